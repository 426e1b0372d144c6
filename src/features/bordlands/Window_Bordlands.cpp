/*
 * Runs the window over the bordlands map: it turns pad touches into a key mask for the module,
 * opens the fight, detection and reward panels, and shows the player's own and union scores.
 * Requests go out through Module_Bordlands or the Services hooks, and what comes back arrives as
 * module events in _ME or through listenIntegrals, which then close panels or rewrite texts.
 * OnOpen has to build the panels before it checks for a waiting reward, and the reward comes
 * before the notice that the map is closed. The module holds the lasting state; the window keeps
 * little beyond its panels and last pad key.
 */
#include "features/bordlands/Window_Bordlands.h"

#include <algorithm>
#include <charconv>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/time/Clock.h"
#include "engine/ui/CanvasGroup.h"
#include "features/bordlands/BordlandsCreature.h"
#include "features/bordlands/Level_Bordlands.h"
#include "features/bordlands/Window_Bordrank.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/home/Module_Home.h"
#include "features/items/ItemCells.h"
#include "features/records/ItemTypes.h"
#include "features/records/PropItemInfo.h"
#include "features/pet/Module_Pet.h"
#include "features/player/Module_Player.h"
#include "features/pet/PetCells.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "settings/UIPads.h"
#include "stage/StageInfo.h"
#include "stage/levels/Level_PVE.h"
#include "ui/AtlasHelper.h"
#include "ui/tween/TweenAlpha.h"
#include "ui/widgets/Listeners.h"
#include "ui/window/Window_Alert.h"
#include "util/TimeDate.h"
#include "ui/Shown.h"
#include "ui/Parts.h"
#include "features/bordlands/BordlandsParts.h"

namespace bordlands {

// Union scores come and go through these hooks: the two get hooks send a request, selfIntegral and
// allIntegrals read what is held now, and listenIntegrals reports a change. A value read right
// after a request can therefore still be the earlier one.
core::Hook<void()> Window_Bordlands::Services::getSelfIntegral{"Window_Bordlands::Services::getSelfIntegral"};
core::Hook<void()> Window_Bordlands::Services::getAllIntegrals{"Window_Bordlands::Services::getAllIntegrals"};
core::Hook<std::shared_ptr<net::PUnionIntegralInfo>()> Window_Bordlands::Services::selfIntegral{
    "Window_Bordlands::Services::selfIntegral"};
core::Hook<std::vector<std::shared_ptr<net::PUnionIntegralInfo>>()> Window_Bordlands::Services::allIntegrals{
    "Window_Bordlands::Services::allIntegrals"};
core::Hook<void(const void* owner, std::function<void(bool all)> heard)> Window_Bordlands::Services::listenIntegrals{
    "Window_Bordlands::Services::listenIntegrals"};

namespace {

using boot::ConfigText;
using util::FormatFunctions;
using W = Window_Bordlands;

constexpr int32_t kText = Module_Bordlands::kBordlandsText;
constexpr int32_t kAlertText = 229;
constexpr int32_t kDayTurnHour = 5;

// Takes the row first and the table second, the reverse of GetDefalutString, so that the window's
// own table can be the default.
std::string Text(int32_t row, int32_t table = kText) { return ConfigText::GetDefalutString(table, row); }

using ui::SetShown;
using ui::SetText;
// The control's click, replacing an earlier one: a button's own click (one pointer click presses it once), the
// pointer listener's for any other object.
template <class C>
void OnClick(const std::shared_ptr<C>& c, std::function<void()> click) {
    std::shared_ptr<engine::GameObject> go;
    if constexpr (std::is_same_v<C, engine::GameObject>) go = c;
    else go = c ? c->gameObject() : nullptr;
    if (!go) return;
    // The button serves as the owner of its listener, so binding again removes the earlier click
    // instead of adding a second one that would send a request twice.
    if (const auto button = go->GetComponent<engine::Button>()) {
        button->onClick.RemoveListeners(button.get());
        button->onClick.AddListener(std::move(click), button.get(), "OnClick");
        return;
    }
    ui::EventTriggerListener::Get(go)->onClick = [click = std::move(click)](const auto&) { click(); };
}
void SetAlpha(const std::shared_ptr<engine::Graphic>& g, float a) {
    if (!g) return;
    auto c = g->color();
    c.a = a;
    g->SetColor(c);
}
// Without a player module the balance reads as 0, so a price above 0 counts as too dear.
uint32_t Held(int32_t currency) {
    const auto p = player::Module_Player::instance();
    return p ? p->GetMoneyCount(static_cast<items::CurrencySubType>(currency)) : 0;
}
// The icon of the first grade item, in table order.
void SetGradeIcon(const std::shared_ptr<engine::Image>& image) {
    if (!image) return;
    for (const auto& item : boot::ConfigManager::GetAll<items::PropItemInfo>())
        if (item && item->itemType == items::PropType::BordGrade) {
            ui::AtlasHelper::SetIcons(image, item->icon);
            return;
        }
}

}  // namespace

std::vector<ui::ModuleHandlerInfo> Window_Bordlands::ModuleHandlers() {
    return {UI_ME(Window_Bordlands, Module_Bordlands)};
}

void Window_Bordlands::Widgets(ui::WidgetBinder& b) {
    b(m_oldRoleObj, "top/role");
    b(m_detectBtn, "top/detect_btn");
    b(m_helpBtn, "top/help_btn");
    b(m_returnBtn, "top/exit_btn");
    b(m_chatBtn, "bottom/chat_btn");
    b(m_hidePlayerBtn, "bottom/hide_player_btn");
    b(m_showPlayerBtn, "bottom/show_player_btn");
    b(m_movementPad, "bottom/movementPad");
    b(m_leftCR, "bottom/movementPad/left");
    b(m_rightCR, "bottom/movementPad/right");
    b(m_upCR, "bottom/movementPad/up");
    b(m_bottomCR, "bottom/movementPad/bottom");
    b(m_scoreText, "top/gradegroup/grade/grade_text");
    b(m_gradeRankBtn, "top/rank_btn");
    b(m_gradeIcon, "top/gradegroup/grade/icon");
    b(m_petIcon, "top/sprite_avatar");
    b(m_unionShow, "top/gradegroup/uniongrade");
    b(m_unionScore, "top/gradegroup/uniongrade/grade_text");
    b(m_unionIcon, "top/gradegroup/uniongrade/icon");
    b(m_unionHint, "top/rank_btn/hint");
}

// The panels belong to the nodes of one opening; dropping them makes the next OnOpen start from
// empty fields. The last key is cleared too, or the first push in the same direction would not
// light its arrows.
void Window_Bordlands::PoolReset() {
    m_sanctionPanel.reset();
    m_detectPanel.reset();
    m_rewardPanel.reset();
    m_lastMoveKey = 0;
    ui::Window::PoolReset();
}

// ---- opening ----

void Window_Bordlands::OnOpen() {
    SetCanvasRenderAlpha(0.6f);
    SetHidePlayerBtnVisible();
    const auto root = gameObject();
    // A panel is hidden as soon as it is created. When its node is missing the field stays null,
    // which is why later uses test the panel first.
    const auto make = [&root]<class P>(std::shared_ptr<P>& field, std::string_view path) {
        const auto go = root ? root->Find(path) : nullptr;
        if (go) field = ui::CustomSecondPanel::Create<P>(go->transform());
        if (field) field->SetPanelVisible(false);
    };
    make(m_sanctionPanel, "sanction_panel");
    make(m_detectPanel, "detect_panel");
    make(m_rewardPanel, "reward_panel");

    // The handlers are stored in the window's own controls, so a shared pointer in them would keep
    // the window alive through itself. With the weak one, a call that comes after the window is
    // gone does nothing.
    const std::weak_ptr<W> weak = std::static_pointer_cast<W>(shared_from_this());
    const auto bind = [&weak](void (W::*method)()) {
        return [weak, method] {
            if (auto w = weak.lock()) (w.get()->*method)();
        };
    };
    OnClick(m_detectBtn, [weak] {
        if (auto w = weak.lock(); w && w->m_detectPanel) w->m_detectPanel->SetPanelVisible(true);
    });
    OnClick(m_helpBtn, [] {});
    OnClick(m_returnBtn, bind(&W::OnExitBtnClick));
    OnClick(m_gradeRankBtn, bind(&W::OnGradeBtnClick));
    OnClick(m_chatBtn, bind(&W::OnChatBtnClick));
    OnClick(m_showPlayerBtn, [weak] {
        if (auto w = weak.lock()) w->SetPlayerVisible(true);
    });
    OnClick(m_hidePlayerBtn, [weak] {
        if (auto w = weak.lock()) w->SetPlayerVisible(false);
    });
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
    // Only a notice with all false, the one for the player's own union, changes this window; a
    // notice for the whole list is ignored here.
    Services::listenIntegrals(core::TargetOf(this), [weak](bool all) {
        if (auto w = weak.lock(); w && !all) w->SetUnionIntegral();
    });
    SetShown(m_oldRoleObj, false);
    // The callback is set before the reward panel can open. Closing that panel then repeats the
    // closed-map check, which is skipped while the reward is on show.
    if (m_rewardPanel) m_rewardPanel->OnConfirmClick = bind(&W::CheckOpenQuitPanel);
    CheckOpenRewardPanel();
    CheckOpenQuitPanel();
    InitializeText();
    RefreshGradeIcon();
}

// Without the text table the labels keep the template's wording. A path that leads to no node or
// to a node without a Text is skipped, so one changed label does not stop the rest.
void Window_Bordlands::InitializeText() {
    if (!boot::ConfigManager::Get<ConfigText>(kText)) return;
    const auto root = gameObject();
    const auto set = [&root](std::string_view path, int32_t row, int32_t table = kText) {
        const auto go = root ? root->Find(path) : nullptr;
        if (const auto t = go ? go->GetComponent<engine::Text>() : nullptr) t->SetText(Text(row, table));
    };
    // Rows 13 and 14 are format patterns, not finished labels: the detection panel overwrites
    // cost_number and rest_times with filled-in numbers when it opens. A row number must therefore
    // stay in step with the Text calls further down.
    static constexpr std::pair<const char*, int32_t> kTexts[] = {
        {"top/role/lv_back/lv", 0},
        {"top/exit_btn/Text", 1},
        {"top/help_btn/Text", 2},
        {"top/detect_btn/Text", 3},
        {"top/gradegroup/grade/tip", 31},
        {"top/gradegroup/uniongrade/tip", 32},
        {"bottom/chat_btn/Text", 4},
        {"bottom/show_player_btn/Text", 5},
        {"bottom/hide_player_btn/Text", 6},
        {"sanction_panel/tip_prop/top/equipinfo", 29},
        {"sanction_panel/tip_prop/top/english", 8},
        {"sanction_panel/content", 9},
        {"sanction_panel/sanction_btn/Text", 10},
        {"detect_panel/tip_prop/top/equipinfo", 30},
        {"detect_panel/tip_prop/top/english", 8},
        {"detect_panel/content", 11},
        {"detect_panel/cost/cost", 12},
        {"detect_panel/cost/cost_number", 13},
        {"detect_panel/rest_times", 14},
        {"detect_panel/detect_btn/Text", 15},
        {"quit_panel/tip_prop/top/english", 8},
        {"quit_panel/content", 16},
        {"quit_panel/time", 17},
        {"quit_panel/confirm_btn/Text", 18},
        {"reward_panel/reward_tip/tip2", 19},
        {"reward_panel/reward_show/signsucced/up", 20},
        {"reward_panel/reward_show/reward/item/level_bg/level", 21},
        {"reward_panel/reward_show/reward/item/name", 22},
        {"reward_panel/reward_show/notice", 23},
        {"rule_panel/info/title", 24},
        {"rule_panel/info/inner/wish_rules/Viewport/Content/rulestitle", 25},
        {"rule_panel/info/inner/wish_rules/Viewport/Content/rulescontent", 26},
    };
    for (const auto& [path, row] : kTexts) set(path, row);
    set("top/uniongrade/tip", 11, Module_Bordlands::kRankText);
}

// The own score is at hand in the module, but the union part stays hidden until its answer
// arrives: getSelfIntegral asks, the listener from OnOpen hears the reply, and SetUnionIntegral
// shows it. A player without a league sends no request.
void Window_Bordlands::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(0, false);
    const auto m = M();
    SetText(m_scoreText, std::to_string(m ? m->selfScore() : 0));
    SetShown(m_unionHint, false);
    SetShown(m_unionShow, false);
    if (LeagueId() != 0) Services::getSelfIntegral();
}

// The avatar is filled before it is shown, and it is hidden when no pet is set to fight.
void Window_Bordlands::RefreshGradeIcon() {
    SetGradeIcon(m_gradeIcon);
    const auto pets = pet::Module_Pet::instance();
    const auto fighting = pets ? pets->FightingPet() : nullptr;
    if (fighting && m_petIcon) pet::PetCells::SetPetSimpleInfo(m_petIcon->transform(), fighting.get());
    SetShown(m_petIcon, fighting != nullptr);
}

// ---- pad ----

void Window_Bordlands::SetCanvasRenderAlpha(float alpha) {
    for (const auto& g : {m_leftCR, m_rightCR, m_upCR, m_bottomCR}) SetAlpha(g, alpha);
}

// Each axis is tested alone against the threshold, so a diagonal sets two bits: left and up give 2
// | 1 = 3, right and down give 8 | 4 = 12. A push inside the threshold on both axes gives 0.
void Window_Bordlands::OnMovementPadMove(engine::Vector2 direction, engine::Vector2) {
    const bool left = direction.x<-MOVEPAD_THRESHOLD, right = direction.x> MOVEPAD_THRESHOLD;
    const bool up = direction.y > MOVEPAD_THRESHOLD, down = direction.y < -MOVEPAD_THRESHOLD;
    int32_t key = 0;
    if (left) key |= 2;
    if (right) key |= 8;
    if (up) key |= 1;
    if (down) key |= 4;
    // The module gets the key before the test for an unchanged one, so each move event renews it
    // there; only the repainting of the arrows is saved.
    if (const auto m = M()) m->moveMentKey = key;
    if (key == m_lastMoveKey) return;
    m_lastMoveKey = key;
    if (key == 0) return;  // back in the dead zone: the arrows stay lit until the touch ends
    SetAlpha(m_leftCR, left ? 1.0f : 0.6f);
    SetAlpha(m_rightCR, right ? 1.0f : 0.6f);
    SetAlpha(m_upCR, up ? 1.0f : 0.6f);
    SetAlpha(m_bottomCR, down ? 1.0f : 0.6f);
}

// Both keys go back to 0. If the last key kept 8 after a push to the right, the next push to the
// right would look unchanged and leave its arrow dim.
void Window_Bordlands::OnMovementPadStop(engine::Vector2) {
    SetCanvasRenderAlpha(0.6f);
    if (const auto m = M()) m->moveMentKey = 0;
    m_lastMoveKey = 0;
}

// ---- buttons ----

void Window_Bordlands::SetPlayerVisible(bool visible) {
    // The module must change first, because the buttons are then set from its flag. One of the two
    // is shown at a time: the one that offers the opposite state.
    if (const auto m = M()) m->SetPlayerVisible(visible);
    SetHidePlayerBtnVisible();
}

void Window_Bordlands::SetHidePlayerBtnVisible() {
    const auto m = M();
    // Without a module the players count as visible, so the hide button is the one on show.
    const bool shown = !m || m->playerVisible();
    SetShown(m_showPlayerBtn, !shown);
    SetShown(m_hidePlayerBtn, shown);
}

void Window_Bordlands::OnExitBtnClick() {
    ui::Window_Alert::ShowAlertDefalut(Text(5, kAlertText), [] {
        // The next action is stored before the exit is sent, so it is already in place when
        // leaving leads back to the home screen. Both modules are looked up when the player
        // confirms, not when the alert opens.
        if (const auto home = home::Module_Home::instance()) home->nextAction = home::HomeIcons::Dungeon;
        if (const auto m = M()) m->SendExitBordland();
    });
}

void Window_Bordlands::OnChatBtnClick() { global::Module_Announcement::ShowWorldChat(); }

// The role id is part of the key, so two roles on one device each keep their own daily hint. With
// no role loaded the id is 0.
std::string Window_Bordlands::UnionRankKey() {
    const auto p = player::Module_Player::instance();
    return kUnionRankKey + std::to_string(p && p->roleInfo() ? p->roleInfo()->roleId : 0);
}

bool Window_Bordlands::UnionRankOpenedToday() {
    const std::string stored = engine::KeyValueStore::Shared().GetString(UnionRankKey());
    if (stored.empty()) return false;
    int64_t last = 0;
    // The whole string has to be a number: for "123x" the parse stops before the x, end is not the
    // end of the text, and the value is rejected.
    const auto [end, error] = std::from_chars(stored.data(), stored.data() + stored.size(), last);
    if (error != std::errc() || end != stored.data() + stored.size()) {
        core::Logger::LogWarning("unreadable {0}: {1}", UnionRankKey(), stored);
        return false;  // unreadable counts as never opened
    }
    // The first 05:00 (server-local) after the stored time turns the day.
    auto day = util::TimeFunctions::FromEpochSeconds(last);
    day.hour = kDayTurnHour;
    day.minute = day.second = 0;
    // A rank opened at 03:00 turns at 05:00 the same day. One opened at 10:00 finds 05:00 already
    // past, so a day of 86400 seconds is added; an opening at exactly 05:00 also lasts until the
    // next day.
    int64_t turn = util::TimeFunctions::ToEpochSeconds(day);
    if (turn <= last) turn += 86400;
    return util::TimeFunctions::GetTimeStamp(false, false) < turn;
}

void Window_Bordlands::StoreUnionRankOpened() {
    // The time has to come from the same GetTimeStamp call that UnionRankOpenedToday compares
    // with, or the stored and current times would be on different clocks.
    engine::KeyValueStore::Shared().SetString(UnionRankKey(),
                                              std::to_string(util::TimeFunctions::GetTimeStamp(false, false)));
}

void Window_Bordlands::OnGradeBtnClick() {
    ui::Window::ShowAsync(Window_Bordrank::kName);
    Services::getAllIntegrals();
    const auto self = Services::selfIntegral();
    // The day's hint is used up only when the union has a score above 0. Opening the ranking with
    // a score of 0 stores nothing, so the hint can still appear later that day.
    if (self && LeagueId() != 0 && self->intergl > 0) {
        SetShown(m_unionHint, false);
        StoreUnionRankOpened();
    }
}

void Window_Bordlands::SetUnionIntegral() {
    // Both parts are hidden first, so the early returns for no league or no score leave nothing of
    // an earlier union on screen.
    SetShown(m_unionHint, false);
    SetShown(m_unionShow, false);
    if (LeagueId() == 0) return;
    SetGradeIcon(m_unionIcon);
    const bool firstToday = !UnionRankOpenedToday();
    const auto self = Services::selfIntegral();
    if (!self) return;
    SetShown(m_unionHint, firstToday && self->intergl > 0);
    SetShown(m_unionShow, true);
    SetText(m_unionScore, std::to_string(self->intergl));
}

// ---- reward and quitting ----

void Window_Bordlands::CheckOpenRewardPanel() {
    const auto m = M();
    if (!m || !m->bordlandsSettlementReward || m->bordlandsSettlementReward->rewardList.empty() || !m_rewardPanel)
        return;
    m_rewardPanel->SetPanelVisible(true);
    m_rewardPanel->RefreshReward(m->bordlandsSettlementReward);
    m->bordlandsSettlementReward.reset();
}

// Called on opening, when the server ends the map and after a reward is closed. An open reward
// panel puts the notice off, since its confirm callback comes back here. A missing module counts
// as a closed map.
void Window_Bordlands::CheckOpenQuitPanel() {
    const auto m = M();
    if ((m && m->isValidBordland()) || (m_rewardPanel && m_rewardPanel->enable())) return;
    ui::Window_Alert::ShowAlert(Text(16), true, false, false, [] { level::LevelLoader::goHome(); });
}

// ---- the map ----

void Window_Bordlands::HandleClickMonster(const std::shared_ptr<engine::Component>& component) {
    const auto walker = std::dynamic_pointer_cast<BordlandsCreature>(component);
    // Players use the same walker type, so monsterData tells the two apart: a walker without it is
    // no target. A walker whose creature is gone is passed over as well.
    if (!walker || !walker->liveCreature() || !walker->monsterData()) return;
    if (walker->isInBattle()) {
        global::Module_Global::ShowMessage(kText, 27, -1.0f);
        return;
    }
    if (!m_sanctionPanel) return;
    m_sanctionPanel->SetPanelVisible(true);
    // The panel keeps the record of the tapped monster until its button is pressed;
    // OnSanctionBtnClick takes the uid and the stage from it.
    m_sanctionPanel->monsterData = walker->monsterData();
}

void Window_Bordlands::_ME(core::ModuleEventOf<Module_Bordlands>& e) {
    const std::string_view name = e.moduleEvent;
    if (name == Module_Bordlands::EventDetectMonster) {
        if (m_detectPanel) m_detectPanel->SetPanelVisible(false);
    } else if (name == Module_Bordlands::EventFightMonster) {
        // The panel closes on each answer to a fight request, refused or not; a result other than
        // 0 is only logged.
        if (m_sanctionPanel) m_sanctionPanel->SetPanelVisible(false);
        if (const auto* p = dynamic_cast<const net::ScNmlSceneFightMonster*>(e.msg.get()); p && p->result != 0)
            core::Logger::LogError("fight error ,result is {0}", p->result);
    } else if (name == Module_Bordlands::EventBordlandOver) {
        CheckOpenQuitPanel();
    } else if (name == Module_Bordlands::EventRefreshSelfRank) {
        const auto m = M();
        SetText(m_scoreText, std::to_string(m ? m->selfScore() : 0));
    } else if (name == Module_Bordlands::EventClickScenePlayerSuccess) {
        // The event reaches the window even while it is not active, and a tap must not open the
        // fight panel then.
        if (!actived()) return;
        // The cast matches only a parameter stored as exactly shared_ptr of Component. One stored
        // as a derived walker type would give null, and the tap would be dropped.
        if (const auto* c = std::any_cast<std::shared_ptr<engine::Component>>(&e.param1)) HandleClickMonster(*c);
    }
}

// ---- sanction ----

void W::SanctionPanel::Widgets(ui::WidgetBinder& b) {
    b(m_sanctionBtn, "sanction_btn");
    b(m_quitBtn, "quit_btn");
}

void W::SanctionPanel::AddEvent() {
    OnClick(m_sanctionBtn, [this] { OnSanctionBtnClick(); });
    OnClick(m_quitBtn, [this] { SetPanelVisible(false); });
}

void W::SanctionPanel::OnSanctionBtnClick() {
    if (!monsterData) return;
    // The stage is looked up before anything is sent, so a monster whose stage has no table row
    // causes a log entry and no request.
    if (!boot::ConfigManager::Get<stage::StageInfo>(monsterData->stageId)) {
        core::Logger::LogError("id = {0} stage info is null ,please check out!!", monsterData->stageId);
        return;
    }
    if (const auto m = M()) {
        m->SendEnterStage(monsterData->uid, monsterData->stageId);
        // The monster is remembered because GetMonsterRewardIndex later picks the reward picture
        // by its type. The panel itself stays open until EventFightMonster arrives.
        m->lastChallengeMonster = monsterData;
    }
}

// ---- detection ----

void W::DetectPanel::Widgets(ui::WidgetBinder& b) {
    b(m_detectBtn, "detect_btn");
    b(m_quitBtn, "quit_btn");
    b(m_costNumText, "cost/cost_number");
    b(m_restNumText, "rest_times");
    b(m_costImage, "cost/Image");
    b(m_remainText, "cost/remain");
}

void W::DetectPanel::InitComponent() {
    m_restNumTip = Text(14);
    m_remainTip = Text(28);
}

void W::DetectPanel::AddEvent() {
    OnClick(m_detectBtn, [this] { OnDetectBtnClick(); });
    OnClick(m_quitBtn, [this] { SetPanelVisible(false); });
}

// The texts are rebuilt on each opening, since the balance, the detections used and the presence
// of a boss can change while the panel is hidden.
void W::DetectPanel::SetPanelVisible(bool visible) {
    ui::CustomSecondPanel::SetPanelVisible(visible);
    if (visible) RefreshText();
}

void W::DetectPanel::RefreshText() {
    const auto m = M();
    // The button starts out disabled, and only the branch with a known price can enable it. The
    // early returns thus leave it off.
    if (m_detectBtn) m_detectBtn->SetInteractable(false);
    if (!m) return;
    const int32_t total = m->detectCostDic ? static_cast<int32_t>(m->detectCostDic->size()) : 0;
    // Each entry of detectCostDic is one detection: with 5 prices and 2 used, 3 are left. The
    // floor of 0 covers a count above the number of prices.
    SetText(m_restNumText, FormatFunctions::Format(m_restNumTip, std::max(0, total - m->currentDetectTimes)));
    // Diamonds are the balance shown when no price is left; with a price at hand, the text is
    // written again below in that price's currency.
    const uint32_t diamonds = Held(static_cast<int32_t>(items::CurrencySubType::Diamond));
    SetText(m_remainText, FormatFunctions::Format(m_remainTip, diamonds));
    const auto priceText = [](uint32_t num, uint32_t held) {
        const std::string text = FormatFunctions::Format(Text(13), num);
        return held < num ? boot::GeneralConfigInfo::GetColorString(text, 0) : text;
    };
    if (const auto cost = m->DetectCost(m->currentDetectTimes)) {
        const auto item = Item(cost->itemTypeId);
        if (!item) {
            core::Logger::LogError("detect cost type error,id = {0}", cost->itemTypeId);
            return;
        }
        if (m_costImage) ui::AtlasHelper::SetIcons(m_costImage, ui::AtlasHelper::CurrencyIcon(item->subType));
        const uint32_t held = Held(item->subType);
        SetText(m_remainText, FormatFunctions::Format(m_remainTip, held));
        // Enabling takes both enough currency and a map without a boss. With a price of 50,
        // holding exactly 50 is enough.
        if (m_detectBtn) m_detectBtn->SetInteractable(held >= cost->num && !m->isHasAnyBoss());
        SetText(m_costNumText, priceText(cost->num, held));
        return;
    }
    // Every detection used: the last price stays shown.
    if (const auto last = m->DetectCost(m->currentDetectTimes - 1))
        SetText(m_costNumText, priceText(last->num, diamonds));
}

// The conditions are tested again at the press because the panel may have been open for a while,
// for example while a boss appeared. Each refusal has its own message, and the panel closes only
// on EventDetectMonster.
void W::DetectPanel::OnDetectBtnClick() {
    const auto m = M();
    if (!m) return;
    if (m->isHasAnyBoss()) return global::Module_Global::ShowMessage(kText, 34, -1.0f);
    const auto cost = m->DetectCost(m->currentDetectTimes);
    if (!cost) return global::Module_Global::ShowMessage(kText, 35, -1.0f);
    const auto item = Item(cost->itemTypeId);
    if (!item) {
        core::Logger::LogError("detect cost type error,id = {0}", cost->itemTypeId);
        return;
    }
    if (Held(item->subType) >= cost->num) return m->SendRefreshBoss();
    global::Module_Global::ShowMessage(kText, 36, -1.0f);
}

// ---- reward ----

void W::RewardPanel::Widgets(ui::WidgetBinder& b) {
    b(m_getRewardPanel, "reward_tip");
    // One node fills three fields: it takes the tap that closes the panel, holds the alpha and
    // carries the fade-in.
    b(m_rewardShowPanel, "reward_show");
    b(m_rewardShowCG, "reward_show");
    b(m_rewardShowTween, "reward_show");
    b(m_rewardItem, "reward_show/item");
    b(m_rewardParent, "reward_show/reward");
}

void W::RewardPanel::InitComponent() {
    m_rewardAnimList.clear();
    for (const char* name : rewardNames) {
        const auto go = m_getRewardPanel ? m_getRewardPanel->Find(name) : nullptr;
        if (!go) {
            core::Logger::LogError("{0}/{1} connot be finded",
                                   m_getRewardPanel ? m_getRewardPanel->name() : std::string(), name);
            // A missing picture still takes its place as null, so that an index into rewardNames
            // stays valid for this list.
            m_rewardAnimList.push_back(nullptr);
            continue;
        }
        go->SetActive(false);
        m_rewardAnimList.push_back(go);
    }
    SetShown(m_rewardItem, false);
}

void W::RewardPanel::AddEvent() {
    if (m_rewardShowTween) {
        // The panel's own listeners are removed first, so setting up twice still reports the end
        // of the fade-in once.
        m_rewardShowTween->onComplete.RemoveListeners(this);
        m_rewardShowTween->onComplete.AddListener([this](bool reverse) { OnShowRewardAnimationEnd(reverse); }, this,
                                                  "OnShowRewardAnimationEnd");
    }
    OnClick(m_rewardShowPanel, [this] { OnConfirmBtnClick(); });
}

void W::RewardPanel::SetPanelVisible(bool visible) {
    ui::CustomSecondPanel::SetPanelVisible(visible);
    if (!visible) return;
    SetShown(m_getRewardPanel, true);
    const auto index = static_cast<std::size_t>(GetMonsterRewardIndex());
    if (index < m_rewardAnimList.size()) SetShown(m_rewardAnimList[index], true);
    if (m_rewardShowCG) m_rewardShowCG->SetAlpha(0);
    // This has to be cleared before the fade-in starts, because the branch without a tween sets
    // the end time at once and a later reset would block the closing tap for good.
    m_animEndTime = 0;
    // The template has no chest animation to start the list's fade-in: the panel starts it, and a list without
    // one counts as faded in, so that a tap can close the panel.
    if (m_rewardShowTween) m_rewardShowTween->PlayForward();
    else OnShowRewardAnimationEnd(true);
}

int32_t W::RewardPanel::GetMonsterRewardIndex() {
    // A running Level_PVE takes the last picture whatever was fought before. Otherwise BossType
    // gives 1, while other types and an unknown monster give 0.
    if (std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current))
        return static_cast<int32_t>(rewardNames.size()) - 1;
    const auto m = M();
    if (!m || !m->lastChallengeMonster) return 0;
    return m->lastChallengeMonster->type == static_cast<int8_t>(Module_Bordlands::EnumBordlandMonsterType::BossType)
               ? 1
               : 0;
}

std::shared_ptr<net::PItem2> W::RewardPanel::GetMoneyPitem(int64_t money, uint16_t currency) {
    // An amount of 0 or less gives no item, so the reward list gets no empty currency cell.
    if (money < 1) return nullptr;
    auto item = net::PacketObject::Create<net::PItem2>();
    item->itemTypeId = currency;
    item->num = static_cast<uint32_t>(money);
    return item;
}

void W::RewardPanel::RefreshReward(const std::shared_ptr<net::PReward>& settleReward) {
    if (!settleReward) return;
    std::vector<std::shared_ptr<net::PItem2>> list;
    // Currencies are turned into item stacks and put in front of the items: 500 coins, no diamonds
    // and two items give three entries, coins first.
    if (auto gold = GetMoneyPitem(settleReward->coin, 1)) list.push_back(gold);
    if (auto diamond = GetMoneyPitem(settleReward->diamond, 2)) list.push_back(diamond);
    for (const auto& item : settleReward->rewardList)
        if (item) list.push_back(item);
    RefreshReward(list);
}

void W::RewardPanel::RefreshReward(const std::vector<std::shared_ptr<net::PItem2>>& rewards) {
    if (!m_rewardItem || !m_rewardParent) return;
    for (const auto& stack : rewards) {
        // Empty stacks and ids without an item record are left out, so there can be fewer cells
        // than rewards.
        if (!stack || stack->num == 0) continue;
        const auto info = Item(stack->itemTypeId);
        if (!info) continue;
        auto cell = engine::GameObject::Instantiate(m_rewardItem, m_rewardParent);
        if (!cell) continue;
        cell->transform()->SetLocalPosition(engine::Vector3{});
        cell->transform()->SetLocalEulerAngles(engine::Vector3{});
        cell->transform()->SetLocalScale(engine::Vector3{1, 1, 1});
        // InitComponent switched the template off and its copies start the same way, so each one
        // has to be switched on.
        cell->SetActive(true);
        const bool currency = info->itemType == items::PropType::Currency;
        // A rune's stars belong to the single stack the player gets; for other items the quality
        // from the item table is used.
        const int32_t star = info->itemType == items::PropType::Rune ? stack->star : info->quality;
        util::ItemCellFunctions::SetItemInfo(cell, info.get(), 0, 0, !currency, star);
        SetShown(cell->Find("name"), true);
        if (const auto count = cell->Find("numberdi/count"))
            SetText(count->GetComponent<engine::Text>(), FormatFunctions::Format(Text(13), stack->num));
    }
}

std::vector<W::Object> W::RewardPanel::cells() const {
    std::vector<Object> out;
    if (!m_rewardParent) return out;
    // Only active children count, so a switched-off cell under the parent is not returned.
    for (int i = 0; i < m_rewardParent->transform()->childCount(); ++i)
        if (auto go = m_rewardParent->transform()->GetChild(i)->gameObject(); go && go->activeSelf()) out.push_back(go);
    return out;
}

void W::RewardPanel::OnShowRewardAnimationEnd(bool) {
    // Real time is used here and in OnConfirmBtnClick, so the wait before closing does not depend
    // on the game's time scale.
    m_animEndTime = engine::Time::realtimeSinceStartup();
    if (m_animEndTime == 0) m_animEndTime = 1e-6f;  // 0 means "not faded in yet"
}

void W::RewardPanel::OnConfirmBtnClick() {
    // Taps are ignored during the fade-in and for REWARD_SHOW_TIME after it, so a hasty tap cannot
    // close the reward unseen.
    if (m_animEndTime == 0 || engine::Time::realtimeSinceStartup() - m_animEndTime < REWARD_SHOW_TIME) return;
    // Hiding comes before OnConfirmClick: CheckOpenQuitPanel returns early while this panel is
    // enabled, and the closed-map notice would not appear.
    SetPanelVisible(false);
    m_animEndTime = 0;
    // Only on the map itself are the settlement and the fought monster forgotten; when the panel
    // closes in another level, both stay in the module.
    if (std::dynamic_pointer_cast<Level_Bordlands>(level::Level::current))
        if (const auto m = M()) {
            m->bordlandsSettlementReward.reset();
            m->lastChallengeMonster.reset();
        }
    if (OnConfirmClick) OnConfirmClick();
}

}  // namespace bordlands
