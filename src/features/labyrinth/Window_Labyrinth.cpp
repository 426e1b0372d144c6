/*
 * Runs the labyrinth's main screen by passing requests and answers between its widgets, its
 * sub-panels and Module_Labyrinth. Several buttons just send a request; the data comes back later
 * as a module event, and _ME hands it to the panel concerned. Movement goes the other way: the pad
 * writes key bits into the module's moveMentKey. OnOpen has to create the panels before it
 * attaches their callbacks, and a panel whose node is not found stays null, so uses test the
 * pointer first. PoolReset drops the panels and the state of the visit before the window is used
 * again.
 */
#include "features/labyrinth/Window_Labyrinth.h"

#include <algorithm>
#include <cmath>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Game.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "features/labyrinth/LabyrinthCreature.h"
#include "features/labyrinth/LabyrinthUi.h"
#include "features/pet/Module_Pet.h"
#include "features/player/Module_Player.h"
#include "level/LevelInfo.h"
#include "settings/UIPads.h"
#include "ui/AtlasHelper.h"
#include "ui/widgets/Listeners.h"
#include "ui/window/Window_Alert.h"
#include "util/UiExtensions.h"

namespace labyrinth {

namespace {

using boot::ConfigText;
using items::LabyrinthPropSubType;
using util::FormatFunctions;
using namespace labyrinthui;

void SetAlpha(const std::shared_ptr<engine::Graphic>& g, float a) {
    if (!g) return;
    auto c = g->color();
    c.a = a;
    g->SetColor(c);
}
// Passes hours, minutes and seconds as arguments 0 to 2. Hours wrap at a day: 90061 seconds is a
// day, an hour, a minute and a second, and gives 1, 1 and 1 with the day left out.
std::string FormatSpan(const std::string& format, std::chrono::seconds span) {
    const int64_t total = span.count();
    return FormatFunctions::Format(format, total / 3600 % 24, total / 60 % 60, total % 60);
}

}  // namespace

// The arguments are turned round against ConfigText, which takes the table first: Text(6, 229)
// reads row 6 of table 229.
std::string Window_Labyrinth::Text(int32_t row, int32_t table) { return ConfigText::GetDefalutString(table, row); }

std::string Window_Labyrinth::AreaName(EnumLabyrinthArea area) {
    switch (area) {
        case EnumLabyrinthArea::DemotionArea: return Text(15);
        case EnumLabyrinthArea::RelegationArea: return Text(14);
        // Any area other than the two above gets the name in row 13.
        default: return Text(13);
    }
}

std::vector<ui::ModuleHandlerInfo> Window_Labyrinth::ModuleHandlers() {
    return {UI_ME(Window_Labyrinth, Module_Labyrinth)};
}

void Window_Labyrinth::Widgets(ui::WidgetBinder& b) {
    b(roleName, "labyrinth_panel/top/Text");
    b(m_exitBtn, "labyrinth_panel/top/exit");
    b(m_shopBtn, "labyrinth_panel/bottom/shop_btn");
    b(m_testBtn, "labyrinth_panel/bottom/test_btn");
    b(m_chatBtn, "labyrinth_panel/bottom/chat_btn");
    b(m_helpBtn, "labyrinth_panel/bottom/help_btn");
    b(m_showPlayerBtn, "labyrinth_panel/bottom/show_player_btn");
    b(m_hidePlayerBtn, "labyrinth_panel/bottom/hide_player_btn");
    b(m_petIcon, "labyrinth_panel/top/sprite_avatar");
    b(m_healthSlider, "labyrinth_panel/top/role_bg/hp/hp_bar");
    b(m_healthText, "labyrinth_panel/top/role_bg/hp/hp");
    b(m_angerSlider, "labyrinth_panel/top/role_bg/anger/anger_bar");
    b(m_recoveryTip, "labyrinth_panel/top/role_bg/recover_tip");
    b(m_stageInfoText, "stageInfo/stageName_Txt");
    b(m_stageProgressText, "stageInfo/stageLayerNow");
    b(m_curLevelTexts, "stageInfo/stageRankNumber_Txt");
    b(m_stageProgressBar, "stageInfo/stageInfoProgressBar_Img");
    b(m_newStageObj, "stageInfo/newinfo_Img");
    b(m_stateCountdownText, "stateSign/stateSign_Txt");
    b(m_stateImg, "stateSign/stateSign_Txt/stateSignIcon");
    b(m_stateBgImage, "stateSign/Image");
    b(m_movementPad, "movementPad");
    b(m_leftCR, "movementPad/left");
    b(m_rightCR, "movementPad/right");
    b(m_upCR, "movementPad/up");
    b(m_bottomCR, "movementPad/bottom");
}

// ---- opening ----

void Window_Labyrinth::OnOpen() {
    // Kept as a raw format, since FormatSpan fills it anew whenever the recovery countdown
    // changes.
    m_recoveryFormat = Text(2);
    const auto root = gameObject();
    SetShown(m_newStageObj, false);
    if (const auto pets = pet::Module_Pet::instance(); pets && pets->FightingPet()) {
        SetShown(m_petIcon, true);
        // The icon stays shown even if the pet has no item or the item isn't found; its cell is
        // then left as it is.
        if (const auto info = pets->FightingPet(); info->Item) {
            if (auto item = Item(info->Item->itemTypeId); item && m_petIcon)
                util::ItemCellFunctions::SetItemInfoSimple(m_petIcon->gameObject(), item.get());
        }
    } else {
        SetShown(m_petIcon, false);
    }
    SetShown(m_testBtn, false);  // a developer control
    const std::weak_ptr<Window_Labyrinth> weak = std::static_pointer_cast<Window_Labyrinth>(shared_from_this());
    // Wraps a method into a callback that looks the window up again at each call, so a click after
    // the window is gone does nothing. The inner lambda copies the weak pointer, so the callback
    // does not depend on this function's locals.
    const auto bind = [&weak](void (Window_Labyrinth::*method)()) {
        return [weak, method] {
            if (auto w = weak.lock()) (w.get()->*method)();
        };
    };
    OnClick(m_exitBtn, bind(&Window_Labyrinth::OnExitBtnClick));
    OnClick(m_shopBtn, bind(&Window_Labyrinth::OnShopBtnClick));
    OnClick(m_testBtn, bind(&Window_Labyrinth::OnTestBtnClick));
    OnClick(m_chatBtn, bind(&Window_Labyrinth::OnChatClick));
    OnClick(m_hidePlayerBtn, bind(&Window_Labyrinth::OnHidePlayerClick));
    OnClick(m_showPlayerBtn, bind(&Window_Labyrinth::OnShowPlayerClick));
    OnClick(m_helpBtn, bind(&Window_Labyrinth::OnHelpBtnClick));
    // The order of the names matters, because RefreshSelf lights entry i when i is below the
    // number of filled segments. A segment that is missing or has no child is skipped, which moves
    // the later ones up by one. Clearing first keeps a repeated opening from adding the entries
    // twice.
    m_angerEffect.clear();
    for (const char* name : {"fengetiao", "fengetiao2", "fengetiao3"}) {
        const auto segment = Child(root, std::string("labyrinth_panel/top/role_bg/anger/") + name);
        if (segment && segment->transform()->childCount() > 0)
            m_angerEffect.push_back(segment->transform()->GetChild(0)->gameObject());
    }
    IniteText();

    // Creates a panel on the node at `path` and tells whether the field is set, so that the
    // visibility call after it is skipped when there is no panel.
    const auto make = [&root]<class P>(std::shared_ptr<P>& field, std::string_view path) {
        const auto go = Child(root, path);
        if (go) field = ui::CustomSecondPanel::Create<P>(go->transform());
        return field != nullptr;
    };
    if (make(m_playerPanel, "player_panel")) m_playerPanel->SetPanelVisible(true);
    if (make(m_propPanel, "proplist_panel")) m_propPanel->SetPanelVisible(false);
    if (make(m_reportPanel, "battle_report_panel")) m_reportPanel->SetPanelVisible(false);
    if (make(m_userPropPanel, "center/use_prop_panel")) m_userPropPanel->SetPanelVisible(false);
    if (make(m_challengePanel, "enter_labyrinth_panel")) {
        m_challengePanel->LoadLabyrinthImage();
        // The qualified name calls the base class's version directly, so an override in the
        // panel's own class does not run while the window is opening.
        m_challengePanel->ui::CustomSecondPanel::SetPanelVisible(false);
    }
    if (make(m_exitPanel, "center/exit_confirm_panel")) m_exitPanel->SetPanelVisible(false);
    if (make(m_sneakPanel, "center/sneak_confirm_panel")) m_sneakPanel->SetPanelVisible(false);
    if (make(m_dropInfoPanel, "dropInfo")) m_dropInfoPanel->ui::CustomSecondPanel::SetPanelVisible(false);
    if (make(m_mapTipPanel, "tips")) {
        m_mapTipPanel->SetPanelVisible(false);
        // The map tips are filled while still hidden, so they are ready when the panel is shown.
        m_mapTipPanel->RefreshMapItem();
    }
    if (make(m_areaRewardPanel, "preview_panel")) m_areaRewardPanel->SetPanelVisible(false);

    // From here on the panels report back through callbacks. They capture the window weakly,
    // because the window owns the panels and a strong pointer would tie the two together in a
    // cycle.
    if (m_playerPanel) {
        m_playerPanel->onPlayerChoose = [weak](const Player& p) {
            if (auto w = weak.lock()) w->OnPlayerChooseForProp(p);
        };
        m_playerPanel->onPlayerSneak = [weak](const Player& p) {
            if (auto w = weak.lock()) w->OnPlayerSneakCallback(p);
        };
        m_playerPanel->onReportClick = bind(&Window_Labyrinth::OnReportBtnClick);
        m_playerPanel->onPropClick = bind(&Window_Labyrinth::OnPropBtnClick);
        m_playerPanel->onPanelOpenStateChange = [weak](bool open) {
            if (auto w = weak.lock()) w->OnPlayerPanelOpenStateChange(open);
        };
        for (auto& [area, block] : m_playerPanel->areaDic)
            block->onRewardClick = [weak](EnumLabyrinthArea a) {
                if (auto w = weak.lock()) w->OnRewardClick(a);
            };
    }
    if (m_propPanel) {
        m_propPanel->OnPropItemClick = [weak](uint16_t id, LabyrinthPropSubType type) {
            if (auto w = weak.lock()) w->OpenUsePropPanel(id, type);
        };
        m_propPanel->onCancelChoosePlayer = bind(&Window_Labyrinth::OnPropPanelCancle);
    }
    if (m_userPropPanel)
        m_userPropPanel->onCancelClick = [weak](LabyrinthPropSubType type) {
            if (auto w = weak.lock()) w->OnUserPropPanelCancel(type);
        };
    if (m_exitPanel) m_exitPanel->onConfirmClick = bind(&Window_Labyrinth::OnExitCallback);

    // 0.6 is the resting look of the four pad arrows; OnMovementPadMove raises the pressed ones to
    // 1.
    SetCanvasRenderAlpha(0.6f);
    if (m_movementPad) {
        m_movementPad->readKeys = true;  // nothing else on the map reads the movement keys
        m_movementPad->onTouchMove.AddListener(
            [weak](engine::Vector2 dir, engine::Vector2 delta) {
                if (auto w = weak.lock()) w->OnMovementPadMove(dir, delta);
            },
            this, "OnMovementPadMove");
        m_movementPad->onTouchEnd.AddListener(
            [weak](engine::Vector2 pos) {
                if (auto w = weak.lock()) w->OnMovementPadStop(pos);
            },
            this, "OnMovementPadStop");
    }
}

void Window_Labyrinth::IniteText() {
    const auto root = gameObject();
    // Writes a fixed text into the label found by its path under the root, table first and then
    // row. The recover_tip label gets its unfilled format here; SetPlayerRecovery replaces that
    // with a real time while health is below 100.
    const auto set = [&root](std::string_view path, int32_t table, int32_t row) {
        SetText(ChildOf<engine::Text>(root, path), ConfigText::GetDefalutString(table, row));
    };
    set("labyrinth_panel/top/role_bg/recover_tip", 215, 2);
    set("labyrinth_panel/exit/Text", 215, 3);
    set("labyrinth_panel/bottom/shop_btn/Text", 215, 7);
    set("player_panel/left/playerlist/prop_btn/Text", 215, 6);
    set("player_panel/left/playerlist/battle_field_btn/Text", 215, 5);
    set("player_panel/left/open/Text", 215, 8);
    set("player_panel/left/open/Text (1)", 215, 9);
    set("player_panel/left/playerlist/viewport/content/area_0/title/title_top/name", 215, 13);
    set("player_panel/left/playerlist/viewport/content/area_0/title/title_middle/name", 215, 14);
    set("player_panel/left/playerlist/viewport/content/area_0/title/title_buttom/name", 215, 15);
    set("center/tip_prop/top/equipinfo", 200, 25);
    set("center/exit_confirm_panel/tip", 215, 19);
    set("center/exit_confirm_panel/confirm_btn/Text", 215, 31);
    set("center/sneak_confirm_panel/confirm_btn/Text", 215, 18);
    set("center/use_prop_panel/use/tip", 200, 15);
    set("center/use_prop_panel/confirm_btn/Text", 200, 4);
    set("enter_labyrinth_panel/enter_btn/Text", 215, 25);
    set("battle_report_panel/prop_list/title_Txt", 215, 26);
    set("battle_report_panel/nothing/nothing_text", 215, 35);
    set("proplist_panel/prop_list/title_Txt", 215, 33);
    set("proplist_panel/prop_list/info/type_bg/trap/Text", 215, 27);
    set("proplist_panel/prop_list/info/type_bg/attack/Text", 215, 28);
    set("proplist_panel/prop_list/info/type_bg/protect/Text", 215, 29);
    set("proplist_panel/prop_list/ues_button/Text", 200, 23);
    set("proplist_panel/prop_list/close_button/Text", 200, 0);
    set("proplist_panel/middle/mask/tip_bg/tip", 215, 11);
    set("proplist_panel/middle/mask/tip_bg/closetip", 215, 12);
    set("preview_panel/bg/equip_prop/top/equipinfo", 215, 55);
    // The last five only when the labyrinth table exists; a missing row keeps the template's text.
    const auto table = boot::ConfigManager::Get<ConfigText>(215);
    if (!table) return;
    const auto setIf = [&root, &table](std::string_view path, int32_t row) {
        // Read silently: an empty row is not shown.
        const std::string s = util::TextSource::Entry(table->texts(), row);
        if (!s.empty()) SetText(ChildOf<engine::Text>(root, path), s);
    };
    setIf("dropInfo/info/title", 38);
    setIf("dropInfo/info/inner/rulestitle", 39);
    setIf("dropInfo/info/inner/labyrinth_rules/Viewport/Content/rulescontent", 40);
    setIf("dropInfo/info/inner/rewardTitle", 41);
    setIf("tips/top/equipinfo", 42);
}

void Window_Labyrinth::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    if (const auto p = player::Module_Player::instance(); p && p->roleInfo())
        SetText(roleName, p->roleInfo()->roleName);
    const auto m = Labyrinth();
    // Asks for the own data anew each time the window becomes visible. The bars and texts are not
    // filled here but in RefreshSelf, when the self event arrives.
    if (m) m->SendLabyrinthSelfInfo();
    global::Module_Global::ShowGlobalLayerDefault(2, false);
    // Key bits left from before would otherwise stay in the module until the pad next moves or
    // stops.
    if (m) m->moveMentKey = 0;
    SetControlPlayerBtnVisible();
}

void Window_Labyrinth::OnReturn() {
    // The base version is not called, so a return either closes the open drop panel or has no
    // effect here.
    if (m_dropInfoPanel && m_dropInfoPanel->enable()) m_dropInfoPanel->SetPanelVisible(false);
}

// ---- own status ----

void Window_Labyrinth::RefreshSelf(const net::ScMazeSelfInfo& self) {
    // The rate is a percentage and the fill runs from 0 to 1, so 75 becomes 0.75.
    const float target = self.healthRate * 0.01f;
    if (m_healthSlider && m_healthSlider->fillAmount() != target) {
        // A new value takes over from the bar's run where it stands.
        if (m_healthTween) m_healthTween->Kill();
        const float from = m_healthSlider->fillAmount();
        // The tween's callback holds the bar weakly, so a step that runs after the bar is gone
        // changes nothing.
        std::weak_ptr<engine::Image> bar = m_healthSlider;
        m_healthTween = engine::Tween::To(
            kHealthTweenSeconds,
            [bar, from, target](float p) {
                if (auto b = bar.lock()) b->SetFillAmount(from + (target - from) * p);
            },
            m_healthSlider);
    }
    SetText(m_healthText, FormatFunctions::Format("{0}%", static_cast<int64_t>(std::lround(self.healthRate))));
    // The bar shows progress within one segment of 0.33, and n counts the filled segments. At 50
    // percent n is 1 and f is 0.17 / 0.33, about 0.52: one effect is lit and the bar is half full.
    const float a = self.angerRate * 0.01f;
    const int32_t n = static_cast<int32_t>(a / 0.33f);
    const float f = std::fmod(a, 0.33f) / 0.33f;
    // Just after a segment fills up, the remainder is close to 0 and the bar would look empty, so
    // it is drawn full. At 100 percent f is 0.01 / 0.33, about 0.030, which is below 0.033, and n
    // is 3. The test on n keeps a bar without any filled segment empty.
    if (m_angerSlider) m_angerSlider->SetFillAmount(f < 0.033f && n > 0 ? 1.0f : f);
    for (std::size_t i = 0; i < m_angerEffect.size(); ++i) SetShown(m_angerEffect[i], static_cast<int32_t>(i) < n);
    const auto m = Labyrinth();
    // The rest flag is read from the module's kept record while the numbers come from the message,
    // so the two agree only if the record is updated before the event is raised.
    const auto kept = m ? m->labyrinthSelfInfo() : nullptr;
    SetPlayerRecovery(kept && Module_Labyrinth::HasState(kept->mazeState, EnumLabyrinthPlayerState::ForceRest),
                      self.healthRate);
    SetText(m_stageInfoText, LabyrinthName());
    const int32_t maxLayer = m ? m->mazeMaxLayer() : 0;
    SetText(m_stageProgressText, FormatFunctions::Format(Text(10), self.mazeLayer, maxLayer));
    // Layer 3 of 12 fills a quarter of the bar. A maximum of 0, also used when there is no module,
    // gives an empty bar instead of a division by zero.
    if (m_stageProgressBar)
        m_stageProgressBar->SetFillAmount(maxLayer > 0 ? static_cast<float>(self.mazeLayer) / maxLayer : 0.0f);
    if (m) {
        const uint64_t own = OwnRoleId();
        SetText(m_curLevelTexts,
                FormatFunctions::Format(Text(36), m->GetPlayerRank(own), AreaName(m->GetPlayerArea(own))));
    }
    if (m_propPanel && m_propPanel->enable()) m_propPanel->RefreshLastClickItem();
}

// `enable` decides only whether the tip is seen. The countdown itself is started for any health
// below 100, so its text is already right when the tip is shown later.
void Window_Labyrinth::SetPlayerRecovery(bool enable, float health) {
    SetShown(m_recoveryTip, enable);
    enableUpdate = health < 100;
    m_lastTime = enableUpdate ? engine::Time::realtimeSinceStartup() : 0;
    // An m_lastTime of 0 means that no countdown is running, so a clock reading of exactly 0 is
    // replaced by a tiny positive one.
    if (m_lastTime == 0 && enableUpdate) m_lastTime = 1e-6f;
    if (health >= 100) return;
    const auto m = Labyrinth();
    int32_t unit = m && m->pmazeInfo ? m->pmazeInfo->hpUnitTime : 0;
    // The unit is the number of seconds needed for one percent of health, with 360 used when none
    // is given. At health 75 that makes 25 * 360 = 9000 seconds, shown as 2 hours, 30 minutes and
    // 0 seconds. The longest recovery at this unit is 36000 seconds, or 10 hours.
    if (unit == 0) unit = 360;
    // Rounding up keeps a fraction of a second from being cut off the wait.
    m_recoveryCountDown = std::chrono::seconds(static_cast<int64_t>(std::ceil((100.0 - health) * unit)));
    SetText(m_recoveryTip, FormatSpan(m_recoveryFormat, m_recoveryCountDown));
}

void Window_Labyrinth::OnUpdate(int32_t diff) {
    ui::Window::OnUpdate(diff);
    RecoveryCountDown();
}

void Window_Labyrinth::RecoveryCountDown() {
    // Nothing counts down when no recovery was started or when the bar already shows full health.
    if (m_lastTime == 0 || (m_healthSlider && m_healthSlider->fillAmount() == 1.0f)) return;
    const float now = engine::Time::realtimeSinceStartup();
    // Called each frame, but the text changes at most once a second by the real-time clock. The
    // value is an estimate between two messages: each RefreshSelf computes it again from the
    // health received.
    if (now - m_lastTime < 1.0f) return;
    m_recoveryCountDown -= Module_Labyrinth::ONE_SECOND_TIME_SPAN;
    m_lastTime = now;
    SetText(m_recoveryTip, FormatSpan(m_recoveryFormat, m_recoveryCountDown));
}

// The texts are renewed with each time event, while the pictures are set only when the step
// differs from the last one, which spares setting the same sprites at each tick. PoolReset puts
// the last step back to None, so a reused window takes its first real step as new.
void Window_Labyrinth::UpdateLabyrinthStep(EnumLabyrinthTimeStep step) {
    const auto m = Labyrinth();
    const std::string text = m ? m->GetStepAndTimeString(false) : std::string();
    SetText(m_stateCountdownText, text);
    if (m_mapTipPanel) m_mapTipPanel->RefreshCountDown(text);
    if (m_playerPanel) m_playerPanel->RefreshCountDown(text);
    if (step == m_lastStep) return;
    m_lastStep = step;
    if (m_playerPanel) m_playerPanel->RefreshStateImg();
    SetLabyrinthImgAsCurrent(m_stateImg);
}

void Window_Labyrinth::SetLabyrinthImgAsCurrent(const std::shared_ptr<engine::Image>& img) {
    if (!img) return;
    const auto m = Labyrinth();
    // The picture follows the module's current step, not the step passed to UpdateLabyrinthStep.
    // Any step but the challenge, and a missing module, gets the settlement picture.
    const bool open = m && m->currentLabyrinthStep == EnumLabyrinthTimeStep::Chanllenge;
    ui::AtlasHelper::SetShared(img, open ? "ui_labyrinth_chanllenge" : "ui_labyrinth_settlement");
}

void Window_Labyrinth::SetControlPlayerBtnVisible() {
    const auto m = Labyrinth();
    // One of the two buttons is shown and the other hidden. Without a module the players count as
    // visible, so the hide button is offered.
    const bool visible = !m || m->playerVisible();
    SetShown(m_hidePlayerBtn, visible);
    SetShown(m_showPlayerBtn, !visible);
}

void Window_Labyrinth::SetCanvasRenderAlpha(float alpha) {
    for (const auto& g : {m_leftCR, m_rightCR, m_upCR, m_bottomCR}) SetAlpha(g, alpha);
}

void Window_Labyrinth::OnMovementPadMove(engine::Vector2 dir, engine::Vector2) {
    // Input is ignored while the challenge panel or the alert is open. The module's keys are not
    // cleared by this return, so whoever opens them during a walk has to stop the pad too.
    if ((m_challengePanel && m_challengePanel->enable()) || m_inAlertWindow) return;
    const auto m = Labyrinth();
    if (!m) return;
    int32_t key = 0;
    // Each axis is tested by itself, so a diagonal push sets two bits: right and up give 8 + 1 =
    // 9. A tilt inside the dead zone on both axes gives 0.
    if (dir.x < -kPadDeadZone) key |= PVECreatureBehavior::kKeyA;
    if (dir.x > kPadDeadZone) key |= PVECreatureBehavior::kKeyD;
    if (dir.y > kPadDeadZone) key |= PVECreatureBehavior::kKeyW;
    if (dir.y < -kPadDeadZone) key |= PVECreatureBehavior::kKeyS;
    m->moveMentKey = key;
    // The module gets the key each time, but the arrows are redrawn only when it changes. A stick
    // back in the dead zone keeps the last highlight, until OnMovementPadStop dims all four.
    if (key == m_lastMoveKey) return;
    m_lastMoveKey = key;
    if (key == 0) return;
    SetAlpha(m_leftCR, (key & PVECreatureBehavior::kKeyA) ? 1.0f : 0.6f);
    SetAlpha(m_rightCR, (key & PVECreatureBehavior::kKeyD) ? 1.0f : 0.6f);
    SetAlpha(m_upCR, (key & PVECreatureBehavior::kKeyW) ? 1.0f : 0.6f);
    SetAlpha(m_bottomCR, (key & PVECreatureBehavior::kKeyS) ? 1.0f : 0.6f);
}

void Window_Labyrinth::OnMovementPadStop(engine::Vector2) {
    SetCanvasRenderAlpha(0.6f);
    if (const auto m = Labyrinth()) m->moveMentKey = 0;
    // Without this reset, pushing the same direction again after a release would count as no
    // change and its arrow would stay dim.
    m_lastMoveKey = 0;
}

// ---- buttons ----

void Window_Labyrinth::OnShopBtnClick() { ui::Window::ShowAsync("window_exchangeshop"); }

void Window_Labyrinth::OnChatClick() { global::Module_Announcement::ShowWorldChat(); }

void Window_Labyrinth::OnHelpBtnClick() {
    if (m_dropInfoPanel) m_dropInfoPanel->SetPanelVisible(true);
}

void Window_Labyrinth::OnShowPlayerClick() {
    // The module holds the setting, and the buttons are then derived from it, so the flag has to
    // be written before they are refreshed.
    if (const auto m = Labyrinth()) m->playerVisible(true);
    SetControlPlayerBtnVisible();
}

void Window_Labyrinth::OnHidePlayerClick() {
    if (const auto m = Labyrinth()) m->playerVisible(false);
    SetControlPlayerBtnVisible();
}

void Window_Labyrinth::OnTestBtnClick() {
    if (const auto m = Labyrinth()) m->SendRequestTestData();
}

void Window_Labyrinth::OnPropBtnClick() {
    // The prop panel is not opened here; it opens when EventRefreshProps brings the table.
    if (const auto m = Labyrinth()) m->SendLabyrinthProps();
}

void Window_Labyrinth::OnReportBtnClick() {
    // The reports reach the report panel later, with EventBattleReport.
    if (const auto m = Labyrinth()) m->SendRequestBattleReports();
}

void Window_Labyrinth::OnPlayerPanelOpenStateChange(bool open) {
    // Opening the player list also requests the battle reports; closing it sends nothing.
    if (open) OnReportBtnClick();
}

void Window_Labyrinth::OnRewardClick(EnumLabyrinthArea area) {
    if (m_areaRewardPanel) m_areaRewardPanel->RefreshRewardPanel(area);
}

// ---- props ----

void Window_Labyrinth::OpenUsePropPanel(uint16_t propId, LabyrinthPropSubType type) {
    // An attack prop needs a target first, so the player list is made clickable and the use panel
    // waits for OnPlayerChooseForProp. The other kinds open the use panel at once, with no player.
    if (type == LabyrinthPropSubType::AttackProp) {
        if (m_playerPanel) {
            m_playerPanel->SetPlayerItemsInteractive(true);
            m_playerPanel->ScrollToTop();
        }
        return;
    }
    if (m_userPropPanel) m_userPropPanel->ShowUserPropPanel(propId, type, nullptr);
}

void Window_Labyrinth::OnPlayerChooseForProp(const Player& player) {
    // clickPropId still holds the prop picked before the target was chosen, so it must not be
    // cleared in between; OnPropPanelCancle sets it back to 0.
    if (m_userPropPanel && m_propPanel)
        m_userPropPanel->ShowUserPropPanel(m_propPanel->clickPropId, LabyrinthPropSubType::AttackProp, player);
}

void Window_Labyrinth::OnUserPropPanelCancel(LabyrinthPropSubType) { OnPropPanelCancle(); }

// Ends the choice of a target as a whole: the prop is forgotten, the mask goes away and the player
// list stops taking clicks. Cancelling in the prop panel and in the use panel both lead here,
// whatever the prop's kind.
void Window_Labyrinth::OnPropPanelCancle() {
    if (m_propPanel) {
        m_propPanel->clickPropId = 0;
        SetShown(m_propPanel->maskPanel, false);
    }
    if (m_playerPanel) m_playerPanel->SetPlayerItemsInteractive(false);
}

// ---- sneak, challenge, exit ----

void Window_Labyrinth::HandleClickPlayer(const std::shared_ptr<LabyrinthCreature>& lc) {
    // The own avatar and creatures without role info are passed over with no message.
    if (!lc || !lc->gameObject() || !lc->roleInfo() ||
        lc->playerType() == LabyrinthCreature::LabyrinthCreatureType::Self)
        return;
    const auto m = Labyrinth();
    if (!m) return;
    const auto& target = lc->roleInfo();
    const auto self = m->labyrinthSelfInfo();
    using S = EnumLabyrinthPlayerState;
    // Row 0 is a real message, so -1 stands for no objection. The first match wins: a target that
    // is both resting and fighting gives row 2. Row 4 turns down targets on the own layer or below
    // it, so from layer 5 a player on layer 5 is refused and one on layer 6 is not.
    int32_t row = -1;
    if (Module_Labyrinth::HasState(target->mazeState, S::ProtectByBell)) row = 0;
    else if (Module_Labyrinth::HasState(target->mazeState, S::SneakProtect)) row = 1;
    else if (Module_Labyrinth::HasState(target->mazeState, S::ForceRest)) row = 2;
    else if (Module_Labyrinth::HasState(target->mazeState, S::Battle)) row = 3;
    else if (self && self->mazeLayer >= target->mazeLayer) row = 4;
    else if (self && Module_Labyrinth::HasState(self->mazeState, S::ForceRest)) row = 5;
    if (row >= 0) {
        global::Module_Global::ShowMessage(10010, row);
        return;
    }
    // With no own info or no health left, the click ends here without a message.
    if (self && self->healthRate > 0 && m_sneakPanel) m_sneakPanel->OpenSneakPanel(target);
}

// A click on the scene object and a hit on its collider go through the same checks as the
// challenge button.
void Window_Labyrinth::HandleClickSceneObj() { OnChanllengeBtnClick(); }

void Window_Labyrinth::OnChanllengeBtnClick() {
    const auto m = Labyrinth();
    if (!m) return;
    const auto self = m->labyrinthSelfInfo();
    // Without own info the layer counts as 0. If the maximum is above 0, IsCanClick then answers
    // false and the alert is shown.
    const int32_t layer = self ? self->mazeLayer : 0;
    // At the highest layer there is nothing further to challenge, so a message takes the place of
    // the panel.
    if (layer >= m->mazeMaxLayer()) {
        global::Module_Global::ShowMessage(10004, 1);
        return;
    }
    if (IsCanClick()) {
        if (m_challengePanel) m_challengePanel->SetPanelVisible(true);
        return;
    }
    // Raised before the alert appears, so that the pad is blocked while it is up. The alert's
    // callback lowers it again, and PoolReset does so for a window that is reused.
    m_inAlertWindow = true;
    const std::weak_ptr<Window_Labyrinth> weak = std::static_pointer_cast<Window_Labyrinth>(shared_from_this());
    ui::Window_Alert::ShowAlert(Text(6, 229), true, false, false, [weak] {
        if (auto w = weak.lock()) w->m_inAlertWindow = false;
    });
}

bool Window_Labyrinth::IsCanClick() const {
    const auto m = Labyrinth();
    const auto self = m ? m->labyrinthSelfInfo() : nullptr;
    // Missing own info counts as not able to enter, just like a forced rest.
    return self && !Module_Labyrinth::HasState(self->mazeState, EnumLabyrinthPlayerState::ForceRest);
}

void Window_Labyrinth::OnPlayerSneakCallback(const Player& player) {
    if (m_sneakPanel) m_sneakPanel->OpenSneakPanel(player);
}

void Window_Labyrinth::OnExitBtnClick() {
    if (!m_exitPanel) return;
    m_exitPanel->SetPanelVisible(true);
    // The panel sits inside a container that may itself be hidden, and then it would not be seen
    // even when switched on, so the parent is shown too.
    if (m_exitPanel->transform && m_exitPanel->transform->parent())
        SetShown(m_exitPanel->transform->parent()->gameObject(), true);
}

void Window_Labyrinth::OnExitCallback() {
    // The follow-up action is stored before the level change, so it is in place when the home
    // level comes up.
    if (const auto home = home::Module_Home::instance()) home->nextAction = home::HomeIcons::Dungeon;
    if (const auto m = Labyrinth()) m->SendExitLabyrinth();
    Hide(true, false, 1.0f);
    level::LevelLoader::goHome();
}

// ---- module events ----

void Window_Labyrinth::_ME(core::ModuleEventOf<Module_Labyrinth>& e) {
    // Payloads are read by type: a cast to a pointer gives null for any other type, and most
    // branches then do nothing. The two prop events pass the pointer on as it is, so RefreshProp
    // can receive null.
    const std::string_view name = e.moduleEvent;
    const auto m = Labyrinth();
    if (name == Module_Labyrinth::EventRefreshSelf) {
        if (const auto* self = dynamic_cast<const net::ScMazeSelfInfo*>(e.msg.get())) RefreshSelf(*self);
    } else if (name == Module_Labyrinth::EventRefreshPlayers) {
        if (const auto* areas = std::any_cast<AreaPlayers>(&e.param1); areas && m_playerPanel)
            m_playerPanel->RefreshPlayerPanel(*areas);
    } else if (name == Module_Labyrinth::EventRefreshProps) {
        // This event opens the panel and then fills it, while EventPropChange further down only
        // renews a panel that is already open. The two report events differ in the same way:
        // EventBattleReport is passed on even to a closed panel, EventRefreshReport is not.
        if (!m_propPanel) return;
        m_propPanel->SetPanelVisible(true);
        m_propPanel->RefreshProp(std::any_cast<PropTable>(&e.param1));
    } else if (name == Module_Labyrinth::EventPropChange) {
        if (m_propPanel && m_propPanel->enable()) m_propPanel->RefreshProp(std::any_cast<PropTable>(&e.param1));
    } else if (name == Module_Labyrinth::EventRefreshUseButtonState) {
        if (m_propPanel && m_propPanel->enable()) m_propPanel->RefreshLastClickItem();
    } else if (name == Module_Labyrinth::EventBattleReport) {
        if (const auto* list = std::any_cast<ReportList>(&e.param1); list && m_reportPanel)
            m_reportPanel->RefreshReportPanel(*list);
    } else if (name == Module_Labyrinth::EventRefreshReport) {
        if (const auto* list = std::any_cast<ReportList>(&e.param1); list && m_reportPanel && m_reportPanel->enable())
            m_reportPanel->RefreshReportPanel(*list);
    } else if (name == Module_Labyrinth::EventSneakPlayer) {
        core::Game::LoadLevel(7, true);
    } else if (name == Module_Labyrinth::EventEnterSettlementStep) {
        level::LevelLoader::goHome();
    } else if (name == Module_Labyrinth::EventRefreshSelfAttackProp) {
        if (m_playerPanel) m_playerPanel->RefreshSelfAttackProp();
    } else if (name == Module_Labyrinth::EventTriggerSceneCollider) {
        HandleClickSceneObj();
        // Once the challenge panel or the alert is up, OnMovementPadMove ignores the pad, so
        // without this stop the last keys would stay set in the module.
        OnMovementPadStop({});
    } else if (name == Module_Labyrinth::EventLabyrinthTimeRefresh) {
        if (const auto* step = std::any_cast<EnumLabyrinthTimeStep>(&e.param1)) UpdateLabyrinthStep(*step);
    } else if (name == Module_Labyrinth::EventClickScenePlayerSuccess) {
        // Clicks in the scene count only while this window is active; the collider event above has
        // no such condition.
        if (!actived()) return;
        const auto* c = std::any_cast<std::shared_ptr<engine::Component>>(&e.param1);
        // A component that is not a LabyrinthCreature becomes null here, which HandleClickPlayer
        // ignores.
        HandleClickPlayer(c ? std::dynamic_pointer_cast<LabyrinthCreature>(*c) : nullptr);
    } else if (name == Module_Labyrinth::EventClickSceneObjSuccess) {
        if (actived()) HandleClickSceneObj();
    }
    static_cast<void>(m);
}

void Window_Labyrinth::PoolReset() {
    m_playerPanel.reset();
    m_propPanel.reset();
    m_reportPanel.reset();
    m_userPropPanel.reset();
    m_challengePanel.reset();
    m_exitPanel.reset();
    m_sneakPanel.reset();
    m_dropInfoPanel.reset();
    m_mapTipPanel.reset();
    m_areaRewardPanel.reset();
    m_angerEffect.clear();
    m_recoveryFormat.clear();
    m_recoveryCountDown = std::chrono::seconds(0);
    m_lastTime = 0;
    // The tween is killed before its pointer is dropped, so that a run from the last visit does
    // not go on moving the health bar.
    if (m_healthTween) m_healthTween->Kill();
    m_healthTween.reset();
    m_lastMoveKey = 0;
    m_inAlertWindow = false;
    // Makes the next visit set its state pictures again, even if the step is the same as the last
    // one seen.
    m_lastStep = EnumLabyrinthTimeStep::None;
    ui::Window::PoolReset();
}

}  // namespace labyrinth
