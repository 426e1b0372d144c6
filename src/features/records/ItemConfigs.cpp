/*
 * Builds one shared tip record on the first call; later calls return that same object.
 */
#include "features/records/ItemConfigs.h"

namespace items {

const std::shared_ptr<TipInfo>& TipInfo::empty() {
    static const std::shared_ptr<TipInfo> record = [] {
        auto r = std::make_shared<TipInfo>();
        r->color = std::vector<float>{0, 0, 0, 0};
        return r;
    }();
    return record;
}

}  // namespace items
