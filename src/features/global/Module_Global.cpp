#include "features/global/Module_Global.h"

#include <utility>

#include "engine/time/Clock.h"
#include "util/TextLookup.h"

namespace global {

void Module_Global::ShowMessageNextFrame(int32_t text, int32_t index, float duration) {
    auto self = instance();
    if (!self) return;
    auto entry = util::TextLookupFunctions::TryGetEntry(text, index);
    if (!entry) return;
    self->m_pending.push_back({std::move(*entry), duration, engine::Clock::Current().frameCount()});
}

void Module_Global::OnRootUpdate(float) {
    if (m_pending.empty()) return;
    const int64_t frame = engine::Clock::Current().frameCount();
    std::vector<Pending> due;
    std::erase_if(m_pending, [&](Pending& p) {
        if (p.frame >= frame) return false;
        due.push_back(std::move(p));
        return true;
    });
    for (auto& p : due) DispatchModuleEvent(EventShowMessage, std::move(p.text), p.duration);
}

}  // namespace global
