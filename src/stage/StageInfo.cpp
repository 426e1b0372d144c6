/*
 * Provides a fallback monster record, built once and shared, whose model and buff lists exist but
 * are empty, and a model lookup that tolerates any index.
 */
#include "stage/StageInfo.h"

namespace stage {

const MonsterInfo& MonsterInfo::empty() {
    static const MonsterInfo e = [] {
        MonsterInfo m;
        m.models = std::vector<std::string>{};
        m.initBuffs = std::vector<int32_t>{};
        return m;
    }();
    return e;
}

std::string MonsterInfo::GetModel(int32_t index) const {
    if (!models || index < 0 || static_cast<std::size_t>(index) >= models->size()) return {};
    return (*models)[static_cast<std::size_t>(index)];
}

}  // namespace stage
