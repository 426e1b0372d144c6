#pragma once
// The guide's mark on a UI object: the id of what the object shows (and, for item cells, the item's level and
// star), so guide steps can find the cell that shows what they point at. A changed id is announced to the
// non-forced guide panel that follows the object and to the guide module's listeners.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"

namespace engine {
class RectTransform;
}
namespace items {
class PropItemInfo;
}

namespace guide {

class BaseRestrain : public engine::Component {
    ENGINE_COMPONENT(BaseRestrain)
public:
    BaseRestrain() = default;
    BaseRestrain(const BaseRestrain& o) : engine::Component(o) {}

    // Set by the non-forced guide panel while it points at this object.
    std::function<void(BaseRestrain&)> onCheckGuideDisable;
    int32_t level = 0;
    int32_t star = 0;

    int32_t restrainId() const { return m_restrainId; }
    void restrainId(int32_t value);
    std::shared_ptr<engine::RectTransform> rectTransform();

    virtual void OnDestory() { restrainId(0); }
    virtual bool SameData(int32_t id) const { return m_restrainId == id; }
    // Id, level and star must all match; a missing element reads as 0.
    virtual bool SameData(const std::optional<std::vector<int32_t>>& runeData) const;

    static void SetRestrainData(BaseRestrain& r, int32_t id, int32_t level, int32_t star);
    static void SetRestrainData(const std::shared_ptr<engine::GameObject>& o, int32_t id, int32_t level, int32_t star);
    static void SetRestrainData(const std::shared_ptr<engine::GameObject>& o, const items::PropItemInfo* itemInfo,
                                int32_t level, int32_t star);

private:
    int32_t m_restrainId = 0;
    std::weak_ptr<engine::RectTransform> m_rectTransform;
};

}  // namespace guide
