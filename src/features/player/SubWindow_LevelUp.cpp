#include "features/player/SubWindow_LevelUp.h"

#include "core/text/Format.h"
#include "features/player/Module_Attribute.h"
#include "features/player/Module_Player.h"
#include "net/messages/Records.h"
#include "features/player/PlayerParts.h"

namespace player {

namespace {

template <class T>
void Show(const std::shared_ptr<engine::Text>& t, const T& v) {
    if (t) t->SetText(util::FormatFunctions::Format("{0}", v));
}

}  // namespace

bool SubWindow_LevelUp::Initialize(const ui::WindowArgs& args) {
    if (!SubWindowBase::Initialize(args)) return false;
    // The close click puts the popup away too: the layouts give it no click behaviour of its own.
    if (m_close) m_close->onClick.AddListener([this] { UnInitialize(true); }, this, "OnClose");
    Fill();
    return true;
}

bool SubWindow_LevelUp::UnInitialize(bool hide) {
    const bool done = SubWindowBase::UnInitialize(hide);
    if (done && m_close) m_close->onClick.RemoveAllListeners();
    return done;
}

void SubWindow_LevelUp::Fill() {
    auto player = Module_Player::instance();
    if (!player) return;
    const auto& role = player->roleInfo();
    Show(m_levelBefore, player->oldLv);
    Show(m_levelNow, static_cast<int32_t>(role->level));
    // Points can only have grown by the level-up's grant; a smaller count shows none before.
    const int32_t now = role->attrPoint, before = now >= player->addPoint ? now - player->addPoint : 0;
    Show(m_pointsBefore, before);
    Show(m_pointsNow, now);
    auto attribute = Module_Attribute::instance();
    if (attribute) {
        Show(m_powerBefore, attribute->oldPower);
        Show(m_techniqueBefore, attribute->oldTechnique);
        Show(m_energyBefore, attribute->oldEnergy);
        if (const auto& a = attribute->attrInfo()) {
            Show(m_powerNow, First(a->power));
            Show(m_techniqueNow, First(a->tenacious));
            Show(m_energyNow, First(a->energy));
        }
    }
    player->isLevelUp = false;
}

}  // namespace player
