#include "features/global/Module_Global.h"

#include "core/Game.h"
#include "core/ObjectManager.h"

#include <utility>

#include "boot/config/ConfigManager.h"
#include "engine/time/Clock.h"
#include "features/items/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "util/TextLookup.h"

namespace global {

int32_t Module_Global::TargetMatrial::OwnCount() const {
    const auto item = boot::ConfigManager::Get<items::PropItemInfo>(itemId);
    auto player = player::Module_Player::instance();
    if (!item || !player) return 0;
    return static_cast<int32_t>(player->GetCount(itemId));
}

void Module_Global::ShowMessageNextFrame(int32_t text, int32_t index, float duration) {
    auto self = instance();
    if (!self) return;
    auto entry = util::TextLookupFunctions::TryGetEntry(text, index);
    if (!entry) return;
    self->m_pending.push_back({std::move(*entry), duration, engine::Clock::Current().frameCount()});
}

void Module_Global::ShowMessage(const std::string& message, float duration) {
    if (auto self = instance()) self->DispatchModuleEvent(EventShowMessage, message, duration);
}

void Module_Global::ShowMessage(int32_t text, int32_t index, float duration) {
    auto entry = util::TextLookupFunctions::TryGetEntry(text, index);
    ShowMessage(entry ? *entry : std::string(), duration);
}

void Module_Global::ReceiveNotice(const std::string& notice) {
    ++m_noticeIndex;
    if (m_noticPlay) {
        m_noticeStack.push_back(notice);
        return;
    }
    m_noticPlay = true;
    ShowNotice(notice);
}

void Module_Global::ShowNotice(const std::string& notice) { DispatchModuleEvent(EventShownotice, notice); }

void Module_Global::Delay_next() {
    auto self = instance();
    if (!self) return;
    if (self->m_noticeStack.empty()) {
        self->m_noticPlay = false;
        return;
    }
    const std::string next = std::move(self->m_noticeStack.front());
    self->m_noticeStack.pop_front();
    self->ShowNotice(next);
}

void Module_Global::Closenotice() {
    auto self = instance();
    if (!self) return;
    --self->m_noticeIndex;
    if (!self->m_noticeStack.empty() || self->m_noticeIndex > 0) return;
    self->m_noticPlay = false;
    self->DispatchModuleEvent(EventCloseShowNotice);
}

void Module_Global::Hidepao() { DispatchModuleEvent(EventCloseShowNotice); }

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

void Module_Global::OnGamePauseResum() {
    if (core::Game::paused()) {
        if (m_frozeTime) return;
        m_timeScaleBeforePause = core::ObjectManager::timeScale();
        m_frozeTime = true;
        core::ObjectManager::timeScale(0.0);
    } else if (m_frozeTime) {
        m_frozeTime = false;
        core::ObjectManager::timeScale(m_timeScaleBeforePause);
    }
}

void Module_Global::PoolReset() {
    m_timeScaleBeforePause = 1.0;
    m_frozeTime = false;
    m_pending.clear();
    m_noticeStack.clear();
    m_noticPlay = false;
    m_noticeIndex = 0;
    m_targetMatrial = TargetMatrial();
    ModuleOf::PoolReset();
}

}  // namespace global
