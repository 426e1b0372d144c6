/*
 * Keeps the id, level and star that mark an object and compares them with wanted values. Writes
 * end in the id setter, which alone notifies; the static setters resolve the object to its mark
 * first.
 */
#include "features/guide/BaseRestrain.h"

#include "core/Logger.h"
#include "engine/scene/RectTransform.h"
#include "features/guide/Module_Guide.h"
#include "features/records/PropItemInfo.h"
#include "util/Collections.h"

namespace guide {

void BaseRestrain::restrainId(int32_t value) {
    // Setting the same id again is silent, so a change of level or star alone notifies nobody.
    if (value == m_restrainId) return;
    m_restrainId = value;
    if (onCheckGuideDisable) onCheckGuideDisable(*this);
    if (auto m = Module_Guide::instance()) m->DispatchCheckGuideEnable(this);
}

std::shared_ptr<engine::RectTransform> BaseRestrain::rectTransform() {
    // The cache does not own the transform; once it has expired, the lookup runs again.
    if (auto r = m_rectTransform.lock()) return r;
    auto go = gameObject();
    auto r = go ? go->rectTransform() : nullptr;
    m_rectTransform = r;
    return r;
}

bool BaseRestrain::SameData(const std::optional<std::vector<int32_t>>& runeData) const {
    // Without this check an empty list would read as 0, 0, 0 and match a fresh mark. {5} matches
    // id 5 at level 0, star 0.
    if (!runeData || runeData->empty()) return false;
    const auto* d = &*runeData;
    return m_restrainId == util::CollectionMethods::GetArrayValue(d, 0) &&
           level == util::CollectionMethods::GetArrayValue(d, 1) &&
           star == util::CollectionMethods::GetArrayValue(d, 2);
}

void BaseRestrain::SetRestrainData(BaseRestrain& r, int32_t id, int32_t level, int32_t star) {
    // Level and star go first because a new id runs the callbacks at once, with this object in
    // hand.
    r.level = level;
    r.star = star;
    r.restrainId(id);
}

void BaseRestrain::SetRestrainData(const std::shared_ptr<engine::GameObject>& o, int32_t id, int32_t level,
                                   int32_t star) {
    if (!o) return core::Logger::LogError("set restrain data is wrong,gameObject is null");
    SetRestrainData(*o->GetOrAddComponent<BaseRestrain>(), id, level, star);
}

void BaseRestrain::SetRestrainData(const std::shared_ptr<engine::GameObject>& o, const items::PropItemInfo* itemInfo,
                                   int32_t level, int32_t star) {
    if (!o) return core::Logger::LogError("set restrain data is wrong,gameObject is null");
    if (!itemInfo) return core::Logger::LogError("set restrain data is wrong,PropItemInfo is null");
    SetRestrainData(o, itemInfo->ID, level, star);
}

}  // namespace guide
