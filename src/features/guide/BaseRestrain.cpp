#include "features/guide/BaseRestrain.h"

#include "core/Logger.h"
#include "features/items/PropItemInfo.h"

namespace guide {

void BaseRestrain::SetRestrainData(const std::shared_ptr<engine::GameObject>& o, const items::PropItemInfo* itemInfo,
                                   int32_t level, int32_t star) {
    if (!o) {
        core::Logger::LogError("set restrain data is wrong,gameObject is null");
        return;
    }
    if (!itemInfo) {
        core::Logger::LogError("set restrain data is wrong,PropItemInfo is null");
        return;
    }
    auto r = o->GetOrAddComponent<BaseRestrain>();
    r->level = level;
    r->star = star;
    if (r->restrainID != itemInfo->ID) {
        r->restrainID = itemInfo->ID;
        ++r->idChanges;
    }
}

}  // namespace guide
