#pragma once
// The guide's mark on an item cell: which item it shows at which level and star, so guide
// steps can tell whether they apply.
#include <cstdint>
#include <memory>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace items {
class PropItemInfo;
}

namespace guide {

class BaseRestrain : public engine::Component {
    ENGINE_COMPONENT(BaseRestrain)
public:
    int32_t level = 0;
    int32_t star = 0;
    int32_t restrainID = 0;
    // Raised when the restrain ID changes, so the guide re-checks its steps.
    int32_t idChanges = 0;

    static void SetRestrainData(const std::shared_ptr<engine::GameObject>& o, const items::PropItemInfo* itemInfo,
                                int32_t level, int32_t star);
};

}  // namespace guide
