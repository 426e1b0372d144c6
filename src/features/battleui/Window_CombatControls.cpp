// The combat HUD's pads, buttons and auto battle, and its nested panels.
#include <algorithm>
#include <cmath>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/action/CombatConfig.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/ai/Module_AI.h"
#include "combat/creature/Creature.h"
#include "combat/levels/Level_Sneak.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/Window_Combat.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "combat/buff/Buff.h"
#include "core/Event.h"
#include "net/PacketObject.h"
#include "stage/StageInfo.h"
#include "ui/AtlasHelper.h"
#include "ui/UIDynamicImage.h"
#include "ui/tween/TweenBase.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "level/battle/Module_Battle.h"
#include "settings/InputKey.h"
#include "settings/InputManager.h"
#include "settings/SettingsManager.h"
#include "settings/UIPads.h"
#include "settings/Window_Settings.h"
#include "stage/Module_PVE.h"
#include "stage/Module_PVEEvent.h"
#include "stage/StageInfo.h"
#include "stage/levels/Level_PVE.h"
#include "util/TextLookup.h"
#include "ui/Shown.h"

namespace battleui {

namespace {

using settings::InputManager;
using settings::InputStates;
using settings::TouchID;
using stage::Module_PVE;

// The left and right arrows rest at kRestAlpha and go to 1 while their direction is pressed;
// kPadAlpha is the fixed alpha InitTouchAndMoveAlpha gives to m_moveCR.
constexpr float kRestAlpha = 0.6f, kPadAlpha = 0.5f;
// The revive coin's sub-type among the sundries.
constexpr int32_t kReviveCoinSubType = 6;

using ui::SetShown;
// Accepts a null group, so the pad and awake code can fade optional widgets without testing each
// one.
void SetAlpha(const std::shared_ptr<engine::CanvasGroup>& cg, float a) {
    if (cg) cg->SetAlpha(a);
}
void ShowButton(const std::shared_ptr<engine::Button>& b, bool on) {
    if (b && b->gameObject()) b->gameObject()->SetActive(on);
}

}  // namespace

// Sorts a pad direction by the sign of x alone: 1 for negative, 2 for positive, 0 for exactly
// zero. A drag of (-0.1, 5) is therefore class 1, however steep it is.
int32_t Window_Combat::DirectionClass(engine::Vector2 dir) { return dir.x < 0 ? 1 : dir.x > 0 ? 2 : 0; }

// Turns a swipe into an index: 1 for mostly positive x, 4 for mostly negative x, 2 for upward y
// and 3 for the rest. The direction is normalized first, so the length of the swipe has no effect
// on the choice. With r at 0.7, (4, 3) becomes (0.8, 0.6) and gives 1, while (3, 4) becomes (0.6,
// 0.8) and gives 2.
int32_t Window_Combat::SwipeIndex(engine::Vector2 dir, float splitRatio) {
    const float r = splitRatio * sqrt2;
    const float len = std::sqrt(dir.x * dir.x + dir.y * dir.y);
    // A zero vector stays zero instead of being divided by its length; with a positive r it then
    // falls through to index 3.
    const engine::Vector2 n = len > 0 ? engine::Vector2{dir.x / len, dir.y / len} : engine::Vector2{};
    if (n.x > 0) return n.x >= r ? 1 : n.y > 0 ? 2 : 3;
    return n.x <= -r ? 4 : n.y > 0 ? 2 : 3;
}

// ---------------------------------------------------------------- pads

void Window_Combat::Send(int32_t source, int32_t state, int32_t index, bool oneShot) {
    InputManager::SetTouchState(static_cast<TouchID>(source), state, index, oneShot);
}

// The row of a direction class: the key released, the key pressed (held when asked), and the arrows' alphas.
void Window_Combat::MovementRow(int32_t cls, bool held) {
    // Class 1 releases index 1 and presses index 0; the other classes release 0 and press 1. The
    // release is sent before the press, so the opposite key is let go before the new one goes
    // down.
    const int32_t released = cls == 1 ? 1 : 0, pressed = cls == 1 ? 0 : 1;
    const auto movement = static_cast<int32_t>(TouchID::Movement);
    Send(movement, InputStates::NONE, released, false);
    Send(movement, InputStates::DOWN, pressed, false);
    if (held) Send(movement, InputStates::HELD, pressed, false);
}

void Window_Combat::OnMovementPadBegin(engine::Vector2 dir) {
    if (!m_player.get()) return;
    const int32_t cls = DirectionClass(dir);
    // Sent before the comparison with m_lastMovement, so a new touch presses its key even when the
    // class equals the stored one. Only the arrow fading below is skipped in that case.
    MovementRow(cls, false);
    if (cls == m_lastMovement) return;
    SetAlpha(m_btnLeft, cls == 1 ? 1.0f : kRestAlpha);
    SetAlpha(m_btnRight, cls == 2 ? 1.0f : kRestAlpha);
    m_lastMovement = cls;
}

// Works on changes of class only: a drag that stays on one side sends nothing more. When the class
// changes, MovementRow also sends HELD, because the finger is already down and no new begin will
// follow.
void Window_Combat::OnMovementPadMove(engine::Vector2 dir, engine::Vector2) {
    if (!m_player.get()) return;
    const int32_t cls = DirectionClass(dir);
    if (cls == m_lastMovement) return;
    MovementRow(cls, true);
    SetAlpha(m_btnLeft, cls == 1 ? 1.0f : kRestAlpha);
    SetAlpha(m_btnRight, cls == 2 ? 1.0f : kRestAlpha);
    m_lastMovement = cls;
}

// Has no player test, unlike begin and move, so the release and the arrows' reset still happen
// when the player is gone in mid-drag. Resetting m_lastMovement to 0 lets the next touch light its
// arrow again.
void Window_Combat::OnMovementPadEnd(engine::Vector2) {
    m_lastMovement = 0;
    SetAlpha(m_btnLeft, kRestAlpha);
    SetAlpha(m_btnRight, kRestAlpha);
    Send(static_cast<int32_t>(TouchID::Movement), InputStates::NONE, -1, true);
}

// Opens a touch: m_touchStarted lets the move, stay and end handlers act, and m_touchParsed
// records whether this touch has already become a swipe. Both must be set here, or the state of
// the last touch would leak into this one.
void Window_Combat::OnTouchPadBegin(engine::Vector2) {
    m_touchStarted = true;
    m_touchParsed = false;
    Send(static_cast<int32_t>(TouchID::Touch), InputStates::DOWN, 0, false);
}

void Window_Combat::OnTouchPadMove(engine::Vector2 dir, engine::Vector2) {
    if (!m_touchStarted || m_touchParsed) return;
    m_touchParsed = true;  // a touch gives one swipe at most
    // Sent as a one-shot DOWN with an index from 1 to 4, which keeps it apart from the plain touch
    // that uses index 0.
    Send(static_cast<int32_t>(TouchID::Touch), InputStates::DOWN,
         SwipeIndex(dir, action::CombatConfig::stouchSplitRatio()), true);
}

// Ignores steps shorter than a millisecond and touches that never began. A touch that has already
// swiped still reports HELD, since m_touchParsed is not looked at.
void Window_Combat::OnTouchPadStay(float delta) {
    if (delta < 0.001f || !m_touchStarted) return;
    Send(static_cast<int32_t>(TouchID::Touch), InputStates::HELD, 0, false);
}

void Window_Combat::OnTouchPadEnd(engine::Vector2) {
    if (!m_touchStarted) return;
    m_touchStarted = false;
    // UP is sent only for a touch that made no swipe, so a touch ends either as a tap or as a
    // swipe and not as both.
    if (!m_touchParsed) Send(static_cast<int32_t>(TouchID::Touch), InputStates::UP, 0, true);
}

void Window_Combat::InitTouchAndMoveAlpha() {
    SetAlpha(m_btnLeft, kRestAlpha);
    SetAlpha(m_btnRight, kRestAlpha);
    SetAlpha(m_moveCR, kPadAlpha);
}

// Applies the player's pad settings and can be called repeatedly. Position and size are computed
// from the stored m_movementPos and m_guardSize, not from the current values, so offsets do not
// add up: a base x of 100 with an offset of 30 gives 130 after every call.
void Window_Combat::UpdateInputSettings() {
    if (m_touchPad) m_touchPad->moveFix = std::max(0.0f, settings::SettingsManager::touchSensitivity());
    const auto offsets = action::CombatConfig::smovementTypeOffset();
    // The clamp keeps an out-of-range setting usable: 7 counts as 2 and takes offsets.z, and -1
    // counts as 0 and takes offsets.x.
    const int32_t type = std::clamp(settings::SettingsManager::movementType(), 0, 2);
    const float offset = type == 0 ? offsets.x : type == 1 ? offsets.y : offsets.z;
    if (m_movementPad)
        if (auto rect = m_movementPad->gameObject()->GetComponent<engine::RectTransform>())
            rect->SetAnchoredPosition({m_movementPos.x + offset, m_movementPos.y});
    if (m_touchGuard) m_touchGuard->SetSizeDelta({m_guardSize.x + offset, m_guardSize.y});
}

// ---------------------------------------------------------------- buttons

void Window_Combat::UpdateBurstButtonState() {
    // Without a player the button is both disabled and hidden. With one it is shown, and can be
    // pressed only while the player lives and has at least the configured rage.
    if (!m_btnBurst) return;
    auto p = m_player.get();
    if (!p) {
        m_btnBurst->SetInteractable(false);
        ShowButton(m_btnBurst, false);
        return;
    }
    ShowButton(m_btnBurst, true);
    m_btnBurst->SetInteractable(!p->isDead && p->rage() >= action::CombatConfig::sdefaultBurstButtonRage());
}

void Window_Combat::UpdateShootButtonState() {
    if (!m_btnShoot) return;
    auto p = m_player.get();
    // Training lifts the need for bullets, and even for a player; OnBtnShoot applies the same
    // bullet rule when the button is pressed.
    m_btnShoot->SetInteractable(m_isTrain || (p && p->bulletCount() > 0));
}

// Shows energy on the awake button. The bar follows energyRate, and at 1 or more the button can be
// pressed and both groups take the x alpha of the configured pair; below that they take y.
void Window_Combat::UpdateAwakeButtonState() {
    auto p = m_player.get();
    if (!m_awakeShown || !p || !m_btnAwake) return;
    m_btnAwake->SetEnabled(true);
    const float fill = p->energyRate();
    if (m_awakeBar) m_awakeBar->SetFillAmount(fill);
    const bool ready = fill >= 1.0f;
    m_btnAwake->SetInteractable(ready);
    const auto state = action::CombatConfig::sawakeButtonState();
    SetAlpha(m_awakeCR, ready ? state.x : state.y);
    SetAlpha(m_awakeBarCR, ready ? state.x : state.y);
}

// Shows the awakening running out on the same bar that otherwise shows energy. The event must
// carry the buff as a shared pointer in param2; any other type makes any_cast return null and the
// event is ignored.
void Window_Combat::UpdateAwakeProgress(core::Event_& e) {
    const auto* held = std::any_cast<std::shared_ptr<combat::Buff>>(&e.param2);
    if (!m_awakeShown || !held || !*held || !m_btnAwake) return;
    const auto& buff = *held;
    // An endless buff, or one without a positive length, counts as full, which also avoids a
    // division by zero. The casts keep the fraction: 3000 left of 12000 gives 0.25, where integer
    // division would give 0.
    const float fill = buff->infinity() || buff->length <= 0
                           ? 1.0f
                           : static_cast<float>(buff->duration) / static_cast<float>(buff->length);
    if (m_awakeBar) m_awakeBar->SetFillAmount(fill);
    const bool ended = buff->destroyed();
    // The button stays disabled while the buff lives. Once it is destroyed, UpdateAwakeButtonState
    // takes over and the bar shows energy again.
    m_btnAwake->SetEnabled(ended);
    if (ended) {
        UpdateAwakeButtonState();
        return;
    }
    // A full bar that cannot be pressed while awakened.
    SetAlpha(m_awakeCR, 1.0f);
    SetAlpha(m_awakeBarCR, 1.0f);
}

// Drops the press silently while the player is in a passive state or frozen, or while the guide's
// afterPause is false. Only after these tests is a lack of bullets worth a message, so a player
// who cannot act sees none.
void Window_Combat::OnBtnShoot() {
    auto p = m_player.get();
    if (!p) return;
    const auto* state = p->currentState();
    const auto& machine = p->stateMachine();
    if ((state && state->passive) || (machine && machine->freezing())) return;
    if (auto g = guide::Module_Guide::instance(); g && !g->afterPause()) return;
    if (m_isTrain || p->bulletCount() > 0) InputManager::SetCustomButtonState("O", true, true);
    else global::Module_Global::ShowMessage(9201, 0);
}

void Window_Combat::OnBtnBurst() { InputManager::SetCustomButtonState("Q", true, true); }

void Window_Combat::OnBtnAwake() {
    auto p = m_player.get();
    // The test for a positive maximum matters: without it, a player with no energy at all would
    // pass as 0 >= 0.
    if (p && p->maxEnergy() > 0 && p->energy() >= p->maxEnergy()) InputManager::SetCustomButtonState("E", true, true);
    else global::Module_Global::ShowMessage(9210, 0);
}

// Refuses to pause with a different message for each case: PvP first, then the sneak level, then a
// PVE level that forbids pausing. Otherwise it opens the settings window with the argument 1.
void Window_Combat::OnBtnPause() {
    if (m_isPvP) return global::Module_Global::ShowMessage(9209, 0);
    if (std::dynamic_pointer_cast<combat::Level_Sneak>(level::Level::current))
        return global::Module_Global::ShowMessage(9209, 2);
    auto pve = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
    if (pve && !pve->canPause()) return global::Module_Global::ShowMessage(9209, 1);
    ui::Window::ShowAsync(settings::Window_Settings::kName, {}, {}, false, ui::WindowArgs{std::any(int32_t{1})});
}

// ---------------------------------------------------------------- auto battle

void Window_Combat::InitAutoBattleBtn() {
    // Hidden until the state is known. Without the PVE module the state is Disable, so the buttons
    // stay hidden, as they do outside PVE.
    SetShown(m_autoParent, false);
    auto pve = Module_PVE::instance();
    m_autoBtnState = pve ? pve->GetAutoBattleState() : EnumPVEAutoBattleState::Disable;
    SetShown(m_autoParent, m_autoParent && m_isPvE && m_autoBtnState != EnumPVEAutoBattleState::Disable);
    if (m_autoBattleOnBtn) {
        m_autoBattleOnBtn->SetInteractable(m_autoBtnState == EnumPVEAutoBattleState::Enable);
        m_autoBattleOnBtn->onClick.AddListener([this] { OnAutoOnClick(); }, this, "OnAutoOnClick");
    }
    if (m_autoBattleOffBtn)
        m_autoBattleOffBtn->onClick.AddListener([this] { OnAutoOffClick(); }, this, "OnAutoOffClick");
    // Restores the choice kept in recordAutoBattle, but only when this stage fully allows auto
    // battle. Otherwise the battle starts under manual control.
    ChangeAutoBattle(m_autoBtnState == EnumPVEAutoBattleState::Enable && pve && pve->recordAutoBattle);
}

// Swaps the two buttons so that the visible one offers the opposite choice, then sets the player's
// flag. The flag must be set before ApplyAutoBattle, which reads it back from the player.
void Window_Combat::ChangeAutoBattle(bool useAI) {
    ShowButton(m_autoBattleOffBtn, useAI);
    ShowButton(m_autoBattleOnBtn, !useAI);
    if (auto p = m_player.get()) {
        p->useAI(useAI);
        ApplyAutoBattle();
    }
}

// Makes the AI module match the player's useAI flag: it adds the player's AI and switches on its
// enemy lock, or removes it. In team mode it changes nothing.
void Window_Combat::ApplyAutoBattle() {
    auto p = m_player.get();
    auto battle = level::battle::Module_Battle::instance();
    auto ai = combat::Module_AI::instance();
    if (!p || !ai || (battle && battle->teamMode())) return;
    if (p->useAI()) {
        ai->AddPlayerAI(p);
        ai->ChangeLockEnermy(p, true);
    } else {
        ai->RemovePlayerAI(p);
    }
}

// Turns auto battle on when the stage allows it and stores the choice for InitAutoBattleBtn to
// restore. The two states with an unmet condition only tell the player why.
void Window_Combat::OnAutoOnClick() {
    auto pve = Module_PVE::instance();
    switch (m_autoBtnState) {
        case EnumPVEAutoBattleState::Enable:
            ChangeAutoBattle(true);
            if (pve) pve->recordAutoBattle = true;
            break;
        case EnumPVEAutoBattleState::EnableNotStageClear:
            global::Module_Global::ShowMessage(boot::ConfigText::GetDefalutString(231, 10));
            break;
        case EnumPVEAutoBattleState::EnableNotThreeStars:
            global::Module_Global::ShowMessage(boot::ConfigText::GetDefalutString(231, 11));
            break;
        default: break;
    }
}

void Window_Combat::OnAutoOffClick() {
    ChangeAutoBattle(false);
    if (auto pve = Module_PVE::instance()) pve->recordAutoBattle = false;
}

// ---------------------------------------------------------------- panels

void Window_Combat::PlayerRevivePanel::Widgets(ui::WidgetBinder& b) {
    b(m_reviveBtn, "kuang/fuhuo");
    b(m_cancelBtn, "kuang/fangqi");
    b(m_exitBtn, "kuang/closebutton");
    b(m_costCountText, "kuang/cost/icon/now");
    b(m_costIcon, "kuang/cost/icon");
    b(m_restReviveText, "kuang/fuhuoText");
    b(m_countDownText, "kuang/countdown_Txt");
    b(m_contentText, "kuang/content_tip");
}

// Builds a one-coin price as a packet item, so OpenRevivePanel can treat the coin and the table's
// prices alike. If the item table has no such coin, m_reviveCoinItem stays null and only the
// table's prices apply.
void Window_Combat::PlayerRevivePanel::InitComponent() {
    currentReviveCostCount = 0;
    m_restTime = 0;
    // The revive coin: the first sundry of the coin's sub-type in the item table.
    const auto coin = boot::ConfigManager::Find<items::PropItemInfo>([](const items::PropItemInfo& i) {
        return i.itemType == items::PropType::Sundries && i.subType == kReviveCoinSubType;
    });
    m_reviveCoinItem.reset();
    if (coin) {
        m_reviveCoinItem = net::PacketObject::Create<net::PItem2>();
        m_reviveCoinItem->itemTypeId = static_cast<decltype(m_reviveCoinItem->itemTypeId)>(coin->ID);
        m_reviveCoinItem->num = 1;
    }
}

void Window_Combat::PlayerRevivePanel::AddEvent() {
    if (m_reviveBtn) m_reviveBtn->onClick.AddListener([this] { OnReviveClick(); }, this, "OnReviveClick");
    for (const auto& b : {m_cancelBtn, m_exitBtn})
        if (b) b->onClick.AddListener([this] { OnCancelClick(); }, this, "OnCancelClick");
}

// Treats solo and team play differently. Solo play pauses the stage's countdown while the panel is
// open; a team cannot be paused, so the panel runs its own countdown instead. Hiding clears
// m_restTime, which makes the next opening start from the full time.
void Window_Combat::PlayerRevivePanel::SetPanelVisible(bool visible) {
    CustomSecondPanel::SetPanelVisible(visible);
    auto pve = Module_PVE::instance();
    const bool team = pve && pve->isTeamMode;
    if (!team)
        if (auto events = stage::Module_PVEEvent::instance()) events->pauseCountDown = visible;
    enableUpdate = visible && team;
    if (m_countDownText && m_countDownText->gameObject()) m_countDownText->gameObject()->SetActive(visible && team);
    if (!visible) m_restTime = 0;
}

// Chooses the price of a revival, shows it beside what the player owns, and returns false without
// opening when no revival or price is available.
bool Window_Combat::PlayerRevivePanel::OpenRevivePanel() {
    auto pve = Module_PVE::instance();
    if (!pve || !pve->canRevive() || pve->rebornItemDic.empty()) return false;
    // One owned revive coin pays before the table's price for this revival.
    auto equip = items::Module_Equip::instance();
    const int32_t coins = m_reviveCoinItem && equip ? equip->GetPropCount(m_reviveCoinItem->itemTypeId) : 0;
    std::shared_ptr<net::PItem2> chosen;
    if (coins >= 1) {
        chosen = m_reviveCoinItem;
    } else {
        // The prices are keyed by the number of revivals already used, so each further revival can
        // cost something else.
        const auto it = pve->rebornItemDic.find(pve->currentReviveTimes);
        if (it == pve->rebornItemDic.end() || !it->second) return false;
        chosen = it->second;
    }
    const auto& cost = *chosen;
    currentReviveCostCount = static_cast<int32_t>(cost.num);
    SetPanelVisible(true);
    const auto item = boot::ConfigManager::Get<items::PropItemInfo>(static_cast<int32_t>(cost.itemTypeId));
    const bool currency = item && item->itemType == items::PropType::Currency;
    if (m_costIcon && item) {
        if (currency) ui::AtlasHelper::SetCurrencyIcon(m_costIcon, item->subType);
        else ui::AtlasHelper::SetItemIcon(m_costIcon, item);
    }
    int64_t owned = 0;
    auto player = player::Module_Player::instance();
    if (currency) {
        const auto& role = player ? player->roleInfo() : nullptr;
        // Among currencies, sub-type 2 is paid from diamonds and any other from coins; without
        // role data the player counts as owning none.
        owned = role ? (item->subType == 2 ? role->diamond : role->coin) : 0;
    } else if (item && item->itemType == items::PropType::Sundries && item->subType == kReviveCoinSubType) {
        owned = coins;
    } else if (equip) {
        owned = equip->GetPropCount(static_cast<int32_t>(cost.itemTypeId));
    }
    if (m_contentText)
        m_contentText->SetText(util::TextLookupFunctions::GetString(231, 3, item ? item->itemName : std::string()));
    if (m_restReviveText)
        m_restReviveText->SetText(util::FormatFunctions::Format(boot::ConfigText::GetDefalutString(231, 4),
                                                                pve->maxReviveTimes - pve->currentReviveTimes));
    if (m_costCountText)
        m_costCountText->SetText(
            util::FormatFunctions::Format(boot::ConfigText::GetDefalutString(231, 6), currentReviveCostCount, owned));
    // A price of 50 with 30 owned leaves the button visible but dead, and the text above shows
    // both numbers.
    if (m_reviveBtn) m_reviveBtn->SetInteractable(owned >= currentReviveCostCount);
    if (!pve->isTeamMode)
        if (auto ai = combat::Module_AI::instance()) ai->SetAllAIPauseState(true);
    return true;
}

// Sends the request and stops the panel's updates. It does not hide the panel itself.
void Window_Combat::PlayerRevivePanel::OnReviveClick() {
    if (auto pve = Module_PVE::instance()) pve->SendReborn();
    enableUpdate = false;
}

// Serves the cancel and close buttons and the end of the countdown alike. Updates are switched off
// last, so they are off whatever the callback did.
void Window_Combat::PlayerRevivePanel::OnCancelClick() {
    SetPanelVisible(false);
    if (onCancelClick) onCancelClick();
    enableUpdate = false;
}

void Window_Combat::PlayerRevivePanel::CheckCountDownEnd(double deltaTime) {
    // Zero means "not started", so the first tick loads ALIVE_TIME and later ticks subtract.
    // Rounding up shows 4.2 seconds as 5, and the clamp to 0.0 makes the exact comparison with
    // zero below reliable.
    if (m_restTime <= 0) m_restTime = ALIVE_TIME;
    else m_restTime = std::max(0.0, m_restTime - deltaTime);
    if (m_countDownText)
        m_countDownText->SetText(util::FormatFunctions::Format(boot::ConfigText::GetDefalutString(231, 12),
                                                               static_cast<int32_t>(std::ceil(m_restTime))));
    if (m_restTime == 0) OnCancelClick();
}

void Window_Combat::LabyrinthTipPanel::Widgets(ui::WidgetBinder& b) { b(tipText, "text"); }

// A new tip replaces the text and restarts the time, even if the last one is still showing.
void Window_Combat::LabyrinthTipPanel::RefreshTip(const std::string& text, double duractionTime) {
    aliveTime = duractionTime;
    if (tipText) tipText->SetText(text);
    SetPanelVisible(true);
}

void Window_Combat::LabyrinthTipPanel::CheckCountDownEnd(double deltaTime) {
    aliveTime = std::max(0.0, aliveTime - deltaTime);
    if (aliveTime <= 0) SetPanelVisible(false);
}

void Window_Combat::MonsterTip::Widgets(ui::WidgetBinder& b) {
    b(m_bossTip, "bossarrow");
    b(m_monTip, "monsterarrow");
    b(m_npcObj, "npcarrow");
}

// Reads a bit mask in which each kind of arrow has a left and a right bit: monster 1 and 2, boss 4
// and 8, NPC 16 and 32. A tip of 6 is 4 + 2, so the left instance shows the boss arrow and the
// right one the monster arrow.
void Window_Combat::MonsterTip::SetMonsterTipVisible(int32_t tip) {
    enable(tip != 0);
    SetShown(m_bossTip, (tip & (m_left ? 4 : 8)) != 0);
    SetShown(m_monTip, (tip & (m_left ? 1 : 2)) != 0);
    SetShown(m_npcObj, (tip & (m_left ? 16 : 32)) != 0);
}

void Window_Combat::BossNotice::Widgets(ui::WidgetBinder& b) {
    b.Array(m_names, {"avatars/boss0/bossavatar/name", "avatars/boss1/bossavatar/name"});
    b.Array(m_icons, {"avatars/boss0/bossavatar", "avatars/boss1/bossavatar"});
}

void Window_Combat::BossNotice::InitComponent() {
    m_tween = gameObject ? gameObject->GetComponent<ui::TweenBase>() : nullptr;
    if (m_tween)
        m_tween->onComplete.AddListener([this](bool forward) { OnTweenComplete(!forward); }, this, "OnTweenComplete");
}

// The notice closes itself when its tween completes, in either direction.
void Window_Combat::BossNotice::OnTweenComplete(bool) { SetPanelVisible(false); }

// The first boss decides whether the notice appears at all; a missing second boss only hides its
// own half.
void Window_Combat::BossNotice::RefreshBossNotice(int32_t bossId1, int32_t bossId2) {
    const auto first = boot::ConfigManager::Get<stage::MonsterInfo>(bossId1);
    const auto second = boot::ConfigManager::Get<stage::MonsterInfo>(bossId2);
    SetPanelVisible(first != nullptr);
    const std::shared_ptr<stage::MonsterInfo> infos[2] = {first, second};
    for (std::size_t i = 0; i < m_names.size() && i < 2; ++i) {
        const auto& text = m_names[i];
        // The name sits two levels below its boss entry, as in boss0/bossavatar/name, so the
        // grandparent is what must be hidden to remove a whole avatar.
        auto item = text && text->gameObject() && text->gameObject()->parent() ? text->gameObject()->parent()->parent()
                                                                               : nullptr;
        SetShown(item, infos[i] != nullptr);
        if (text) text->SetText(infos[i] ? infos[i]->name : std::string());
        if (infos[i] && i < m_icons.size() && m_icons[i])
            ui::UIDynamicImage::LoadImage(m_icons[i]->gameObject(), infos[i]->montserLargeIcon(), nullptr);
    }
    if (first && m_tween) m_tween->PlayForward();
}

}  // namespace battleui
