/*
 * Fills and runs the result screen shown after a level: outcome panel, experience bar, rewards,
 * rank score and the ways out. OnOpen gathers the widgets of both outcomes into m_win and m_lose,
 * so one set of refresh methods serves either side. When the window becomes visible,
 * RefreshSettlementPanel branches by kind of level, fills the texts and, except for a union boss,
 * ends in OnInComplete, which runs the bar and then unlocks the background button. A tap there
 * reaches OnOpenNextPanel, which offers the PvP choices or hands PvE to OnPVEExitCallback, where
 * the reopen kind kept by Module_PVE decides what loads next. PoolReset drops widgets, tween and
 * countdown, so the next OnOpen has to fill them again.
 */
#include "features/battleui/Window_Settlement.h"

#include <algorithm>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "combat/creature/CreatureEXPInfo.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Tween.h"
#include "features/battleui/PvpLolInfo.h"
#include "features/battleui/Window_Combat.h"
#include "features/bordlands/Module_Bordlands.h"
#include "features/chase/ChaseStarPanel.h"
#include "features/chase/ChaseTask.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/TaskInfo.h"
#include "features/global/Module_Global.h"
#include "features/guide/Module_Guide.h"
#include "features/items/ItemBinders.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "features/player/SubWindow_LevelUp.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "net/messages/Catalogue.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "stage/Module_PVE.h"
#include "stage/StageInfo.h"
#include "ui/AtlasHelper.h"
#include "util/TextLookup.h"
#include "util/TimeDate.h"
#include "engine/time/Clock.h"
#include "engine/scene/RectTransform.h"
#include "ui/Shown.h"
#include "ui/Parts.h"
#include "features/battleui/BattleUiParts.h"

namespace battleui {

// The labyrinth, sneak and union boss features are reached through these hooks rather than through
// their headers. Those returning an optional also answer whether the case applies: an empty result
// makes the caller take its ordinary path.
core::Hook<void()> Window_Settlement::challengeLabyrinth{"Window_Settlement::challengeLabyrinth"};
core::Hook<std::optional<std::pair<int32_t, int32_t>>()> Window_Settlement::labyrinthLayers{
    "Window_Settlement::labyrinthLayers"};
// Read through Or(9) by both places that load the labyrinth, so level 9 is the fallback when the
// hook gives no answer.
core::Hook<int32_t()> Window_Settlement::labyrinthLevel{"Window_Settlement::labyrinthLevel"};
// The value inside tells success from failure; an empty optional means the run was no sneak at
// all. Testing the optional alone would therefore take a failed sneak for a won one.
core::Hook<std::optional<bool>()> Window_Settlement::sneakResult{"Window_Settlement::sneakResult"};
core::Hook<void()> Window_Settlement::sneakSettled{"Window_Settlement::sneakSettled"};
core::Hook<std::optional<Window_Settlement::UnionBossResult>()> Window_Settlement::unionBossResult{
    "Window_Settlement::unionBossResult"};
core::Hook<void()> Window_Settlement::unionBossLeft{"Window_Settlement::unionBossLeft"};

namespace {

using level::battle::Module_PVP;
using level::battle::OpenWhichPvP;
using stage::Module_PVE;
using stage::PVEReOpenPanel;

// Home icons the settlement's exits ask the home screen to invoke; rune and equipment gate the shortcuts.
constexpr int32_t kHomePvp = 17, kHomeMatch = 18, kHomeRune = 10, kHomeEquipment = 9;

using ui::SetShown;
// Switches the parent, not the text itself, so that whatever sits beside the number goes with it.
// For win_goldAddText, bound at gold_reward/number_text, the whole gold_reward row appears or
// vanishes.
void ShowParent(const std::shared_ptr<engine::Text>& t, bool on) {
    if (t && t->gameObject() && t->gameObject()->parent()) t->gameObject()->parent()->SetActive(on);
}
using ui::SetText;
// Being active itself is not enough: an object under a hidden parent counts as not showing.
// OnInComplete relies on this to find which outcome panel is really on screen.
bool ActiveInHierarchy(const std::shared_ptr<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

// The current share of the level's experience, used directly as a fill amount. Without a login
// module it is 0, which draws an empty bar.
float ExpProcess() {
    auto login = login::Module_Login::instance();
    return login ? login->expProcess() : 0.0f;
}

}  // namespace

// The paths must match the layout exactly. The two outcomes are not mirror images: the winning
// score block hangs under content/preaward/pvpPanel and the losing one under
// content/pvpPanel/score, so a path for one side cannot be had by swapping the panel name.
void Window_Settlement::Widgets(ui::WidgetBinder& b) {
    b(bgBtn, "end_btn");
    b(m_againBtn, "again");
    b(win_Panel, "win_panel", false);
    b(win_levelText, "win_panel/content/center/exp/level");
    b(win_expbar, "win_panel/content/center/exp/Fill Area/Fill");
    b(win_expAddText, "win_panel/content/center/wxpreward/number_txt");
    b(win_expShowText, "win_panel/content/center/exp/expcharactor");
    b(win_goldAddText, "win_panel/content/preaward/gold_reward/number_text");
    b(rewardParent, "win_panel/content/preaward/reward");
    b(rewardTemp, "win_panel/content/preaward/reward/item_01", false);
    b(win_score, "win_panel/content/preaward/pvpPanel");
    b(win_last_score, "win_panel/content/preaward/pvpPanel/add_text/addscore");
    b(win_add_score, "win_panel/content/preaward/pvpPanel/add_text/addscore/addscore_text");
    b(win_current_danLv, "win_panel/content/preaward/pvpPanel/bg/currentrank");
    b(win_logos_parent, "win_panel/content/preaward/pvpPanel/logo");
    b(win_dis_nextScore, "win_panel/content/preaward/pvpPanel/remain_text/remainscore");
    b(lose_Panel, "lose_panel", false);
    b(lose_pve, "lose_panel/content/pvePanel", false);
    b(lose_runeBtnForPvE, "lose_panel/content/pvePanel/rune_btn");
    b(lose_weaponBtnForPvE, "lose_panel/content/pvePanel/weapon_btn");
    b(lose_pvp, "lose_panel/content/pvpPanel", false);
    b(lose_levelText, "lose_panel/content/center/exp/level");
    b(lose_expbar, "lose_panel/content/center/exp/Fill Area/Fill");
    b(lose_expAddText, "lose_panel/content/center/arrow1/exp_text");
    b(lose_expShowText, "lose_panel/content/center/exp/expcharactor");
    b(lose_goldAddText, "lose_panel/content/preaward/gold_reward/number_text");
    b(lose_score, "lose_panel/content/pvpPanel/score");
    b(lose_last_score, "lose_panel/content/pvpPanel/score/add_text/addscore");
    b(lose_add_score, "lose_panel/content/pvpPanel/score/add_text/addscore/addscore_text");
    b(lose_current_danLv, "lose_panel/content/pvpPanel/score/currentrank");
    b(lose_logos_parent, "lose_panel/content/pvpPanel/score/logo");
    b(lose_dis_nextScroe, "lose_panel/content/pvpPanel/score/remain_text/remainscore");
    b(chaseStarpanelObj, "starDesc", false);
    b(upDanlvPanel, "integralUpPanel", false);
    b(currentlolLv, "integralUpPanel/nowLol");
    b(currentScore, "integralUpPanel/nowIntegral");
    b(nextLv, "integralUpPanel/nextLol");
    b(nextScore, "integralUpPanel/nextIntegral");
    b(upDanLvPanelLogos, "integralUpPanel/logo");
    b(upDanLvPanelLogosTo, "integralUpPanel/logo_to");
    b(m_uplvPanel, "upLvPanel", false);
    b(beforeLv, "upLvPanel/dengji/Text");
    b(currentLv, "upLvPanel/dengji/Text1");
    b(btnPanel, "tips", false);
    b(tipCancleBtn, "tips/top/button");
    b(pvpBtnParentPanel, "tips/pvp", false);
    b(aginBtnForPvP, "tips/pvp/continue_btn");
    b(overBtnForPvP, "tips/pvp/exit_btn");
    b(labyrinthBtnParentPanel, "tips/migong_win", false);
    b(labyContinueBtn, "tips/migong_win/continue_btn");
    b(labyRestBtn, "tips/migong_win/exit_btn");
    b(m_labyProcessText, "tips/migong_win/progress_Txt");
    b(m_bossWin, "winBoss_panel", false);
    b(m_myWinHurt, "winBoss_panel/content/center/arrow1/damage01_text");
    b(m_allWinHurt, "winBoss_panel/content/preaward/arrow2/damage02_text");
    b(m_WinValueBar, "winBoss_panel/content/center/bossHpBarFilled_Img");
    b(m_bossLose, "loseBoss_panel", false);
    b(m_myLoseHurt, "loseBoss_panel/content/center/arrow1/exp_text");
    b(m_allLoseHurt, "loseBoss_panel/content/preaward/gold_reward/number_text");
    b(m_loseValueBar, "loseBoss_panel/content/center/bossHpBarFilled_Img");
    b(m_lossTime, "loseBoss_panel/content/timeremain/gold_reward/number_text");
    b(m_lossRune, "loseBoss_panel/content/pvePanel/rune_btn");
    b(m_lossForing, "loseBoss_panel/content/pvePanel/weapon_btn");
    b(targetObj, "win_panel/content/target");
    b(addPointValue, "win_panel/content/preaward/friendshipPoint_reward/number_text");
    b(addPointIcon, "win_panel/content/preaward/friendshipPoint_reward/number_text/gold");
    b(addPointName, "win_panel/content/preaward/friendshipPoint_reward/number_text/text");
}

// Writes the captions that do not depend on the result, looked up by table and index. One entry
// may serve several places, as 220/6 does on four labels, so a changed table entry shows up in all
// of them. A new fixed caption needs just another row.
void Window_Settlement::SetFixedTexts() {
    auto root = gameObject();
    if (!root) return;
    struct Label {
        int32_t table, index;
        const char* path;
    };
    // Paths the layout lacks are skipped.
    static constexpr Label kLabels[] = {
        {200, 6, "tips/top/equipinfo"},
        {200, 22, "integralUpPanel/text"},
        {200, 22, "upLvPanel/text"},
        {200, 29, "end_btn/text_tip"},
        {220, 0, "win_panel/content/center/arrow1/Text"},
        {220, 0, "lose_panel/content/center/arrow1/Text"},
        {220, 1, "win_panel/content/preaward/arrow2/Text"},
        {220, 2, "lose_panel/content/preaward/gold_reward/number_text/text"},
        {220, 2, "win_panel/content/preaward/gold_reward/number_text/text"},
        {220, 3, "win_panel/content/pvpPanel/add_text"},
        {220, 3, "lose_panel/content/pvpPanel/score/add_text"},
        {220, 4, "win_panel/content/pvpPanel/remain_text"},
        {220, 4, "lose_panel/content/pvpPanel/score/remain_text"},
        {220, 5, "win_panel/content/pvpPanel/remain_text/remainscore/addscore_text"},
        {220, 5, "lose_panel/content/pvpPanel/score/remain_text/remainscore/addscore_text"},
        {220, 6, "lose_panel/content/pvpPanel/score/currentrank/Text"},
        {220, 6, "integralUpPanel/nowLol_text"},
        {220, 6, "integralUpPanel/nextLol_text"},
        {220, 6, "win_panel/content/pvpPanel/bg/currentrank/Text"},
        {220, 7, "lose_panel/content/preaward/arrow2/Text"},
        {220, 8, "integralUpPanel/bg/description"},
        {220, 10, "tips/pvp/migong_text"},
        {220, 11, "tips/pvp/exit_btn/Text"},
        {220, 12, "tips/pvp/continue_btn/Text"},
        {220, 13, "tips/migong_win/migong_text"},
        {220, 14, "tips/migong_win/exit_btn/Text"},
        {220, 15, "tips/migong_win/continue_btn/Text"},
        {220, 17, "upLvPanel/dengji/dengjishangxain"},
        {220, 18, "upLvPanel/qiannengdian/dengjishangxain"},
        {220, 21, "lose_panel/content/pvePanel/rune_btn/Text"},
        {220, 21, "loseBoss_panel/content/pvePanel/rune_btn/Text"},
        {220, 22, "lose_panel/content/pvePanel/weapon_btn/Text"},
        {220, 22, "loseBoss_panel/content/pvePanel/weapon_btn/Text"},
        {220, 23, "upLvPanel/bg/description"},
        {220, 24, "upLvPanel/bg/description_01"},
        {220, 28, "win_panel/content/target/arrow3/Text"},
        {220, 29, "win_panel/content/target/get_txt"},
        {220, 30, "win_panel/content/target/need_txt"},
        {220, 31, "again/text_tip"},
        {212, 2, "upLvPanel/liliang/dengjishangxain"},
        {212, 3, "upLvPanel/jiqiao/dengjishangxain"},
        {212, 4, "upLvPanel/tili/dengjishangxain"},
        {242, 162, "loseBoss_panel/content/timeremain/arrow2/Text"},
        {242, 163, "winBoss_panel/content/center/arrow1/Text"},
        {242, 163, "loseBoss_panel/content/center/arrow1/Text"},
        {242, 164, "winBoss_panel/content/preaward/arrow2/Text"},
        {242, 164, "loseBoss_panel/content/preaward/arrow2/Text"},
        {242, 165, "winBoss_panel/content/notice_Img/notice_Txt"},
    };
    // A row takes effect when its path is found and the object there carries a Text; otherwise the
    // loop goes on to the next row without a message.
    for (const auto& l : kLabels)
        if (auto go = root->Find(l.path))
            if (auto t = go->GetComponent<engine::Text>())
                t->SetText(util::TextLookupFunctions::GetString(l.table, l.index));
}

// Has to run before any refresh, since m_win and m_lose are filled here and PoolReset empties
// them. Click handlers whose target does not depend on the result are bound here; those of the
// background and the again button are bound later, by the kind of settlement.
void Window_Settlement::OnOpen() {
    // The values are matched to Panel's fields by position, so both lists must keep the same order
    // as each other and as the struct. Two neighbours of the same type swapped here would still
    // compile and show a number in the wrong place.
    m_win = {win_Panel, win_levelText,  win_expAddText, win_expShowText,   win_goldAddText,   win_expbar,
             win_score, win_last_score, win_add_score,  win_current_danLv, win_dis_nextScore, win_logos_parent};
    m_lose = {lose_Panel, lose_levelText,  lose_expAddText, lose_expShowText,   lose_goldAddText,   lose_expbar,
              lose_score, lose_last_score, lose_add_score,  lose_current_danLv, lose_dis_nextScroe, lose_logos_parent};
    if (chaseStarpanelObj) chaseStarpanel = chaseStarpanelObj->GetOrAddComponent<chase::ChaseStarPanel>();
    if (targetObj) target = targetObj->GetOrAddComponent<items::TargetMatrialBehaviour>();
    SetFixedTexts();
    OnClick(tipCancleBtn, this, "OnClickTipCancle", [this] { OnClickTipCancle(); });
    OnClick(lose_runeBtnForPvE, this, "OnOpenRuneWindow", [this] { OnOpenRuneWindow(); });
    OnClick(lose_weaponBtnForPvE, this, "OnOpenWeaponWindow", [this] { OnOpenWeaponWindow(); });
    OnClick(m_lossRune, this, "OnOpenRuneWindow", [this] { OnOpenRuneWindow(); });
    OnClick(m_lossForing, this, "OnOpenWeaponWindow", [this] { OnOpenWeaponWindow(); });
    // The defeat panel of the union boss uses its gold_reward row for the total damage
    // (m_allLoseHurt is bound to that number_text), so the gold icon and the caption next to it
    // are hidden.
    if (auto root = gameObject())
        for (const char* hidden : {"loseBoss_panel/content/preaward/gold_reward/gold",
                                   "loseBoss_panel/content/preaward/gold_reward/number_text/text"})
            if (auto go = root->Find(hidden)) go->SetActive(false);
    m_boss = false;
}

// The background button is the way on from the result. It stays locked while the bar runs and is
// locked again once a PvE exit has begun.
void Window_Settlement::SetBgInteractable(bool on) {
    if (bgBtn) bgBtn->SetInteractable(on);
}

// The lock comes first because the refresh may release it again: a union boss result or the star
// panel makes the background tappable at once. Locking after the refresh would leave those two
// screens without a way on.
void Window_Settlement::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    SetBgInteractable(false);
    RefreshSettlementPanel();
    RefreshFriendPoint();
}

// The whole friendship row is hidden for zero points, and the remaining texts are then left as
// they were, since nobody sees them. A missing PVE module counts as zero points.
void Window_Settlement::RefreshFriendPoint() {
    auto pve = Module_PVE::instance();
    const int32_t points = pve ? pve->addFriendPoint : 0;
    ShowParent(addPointValue, points > 0);
    if (points <= 0) return;
    SetText(addPointValue, util::FormatFunctions::Format("+{0}", points));
    const auto item = items::PropItemInfo::FriendPointProp();
    SetText(addPointName, item ? item->itemName : std::string());
    if (item && addPointIcon) ui::AtlasHelper::SetIcons(addPointIcon, item->icon);
}

// True when a material hunt is in progress and its target drops in the stage just played. A
// default DropInfo stands for no target and ends the test before the task is looked up by its
// chaseId. The answer decides whether targetObj is shown, which OnPVEExitCallback later checks
// before it goes straight home.
bool Window_Settlement::HuntsThisStage() {
    auto g = global::Module_Global::instance();
    if (!g || !g->targetMatrial().isProcess || g->targetMatrial().dropInfo == global::DropInfo{}) return false;
    const auto task = boot::ConfigManager::Get<chase::TaskInfo>(g->targetMatrial().dropInfo.chaseId);
    auto pve = Module_PVE::instance();
    return task && pve && task->stageId == pve->stageId();
}

// Picks the settlement for the level just played. In PvE the special cases are asked first, sneak
// and then union boss, and the normal settlement is what remains. A level that is neither PvE nor
// PvP, or no level, changes nothing beyond the hunt display.
void Window_Settlement::RefreshSettlementPanel() {
    SetShown(targetObj, HuntsThisStage());
    const auto& level = level::Level::current;
    if (level && level->isPvE()) {
        auto pve = Module_PVE::instance();
        const auto reward = pve ? pve->settlementReward : nullptr;
        if (const auto sneak = sneakResult()) ShowSneakSettlement(reward, *sneak);
        else if (const auto boss = unionBossResult()) ShowUnionBossSettlement(*boss);
        else ShowNormalPVESettlement(reward);
        return;
    }
    if (!level || !level->isPvP()) return;
    auto pvp = Module_PVP::instance();
    const bool win = pvp && pvp->isWinner;
    const bool invitation = pvp && pvp->isInvation;
    SetShown(lose_Panel, !win);
    SetShown(lose_pvp, !win);
    SetShown(lose_pve, false);
    SetShown(win_Panel, win);
    // The record counts a match once, however often the result is shown again.
    const bool counted = m_countedLevel == level.get() && m_countedLife == core::LifeOf(*level);
    m_countedLevel = level.get();
    m_countedLife = core::LifeOf(*level);
    auto role = Role();
    // An invitation match shows no gain and leaves the role's record untouched: the null reward
    // makes RefreshReward stop after its +0 texts, and the counters are raised in the other
    // branch.
    if (invitation) {
        RefreshReward(nullptr, win);
        RefreshNoGain(win);
    } else {
        RefreshReward(pvp ? pvp->reward() : nullptr, win);
        // The counters go up for free PvP, and before the again button below reads pvpTimes. A
        // first match raises it from 0 to 1 and the button stays hidden; the second raises it to 2
        // and the button appears.
        if (!counted && role && pvp->opType == OpenWhichPvP::FreePvP) {
            if (win) ++role->pvpWinTimes;
            ++role->pvpTimes;
        }
    }
    OnInComplete();
    if (m_againBtn && m_againBtn->gameObject()) {
        m_againBtn->gameObject()->SetActive(!invitation && role && role->pvpTimes > 1);
        OnClick(m_againBtn, this, "OnOnceAgain", [this] { OnOnceAgain(); });
    }
}

// Shows the result of an ordinary stage, preceded by the star panel when a won challenge has stars
// to show. In that case the panels stay unfilled until the tap, so the reward is captured by the
// handler and kept alive with it.
void Window_Settlement::ShowNormalPVESettlement(const std::shared_ptr<net::PReward>& reward) {
    auto pve = Module_PVE::instance();
    if (pve && pve->isSendWin && pve->needShowStar() && chaseStarpanel) {
        // The stars of the challenge task first; one tap on the background goes on to the result.
        SetBgInteractable(true);
        SetShown(chaseStarpanelObj, true);
        // The cast is unchecked, so settlementTask has to be a ChaseTask whenever needShowStar()
        // holds. The pointer is also used at once, without a test for null.
        chaseStarpanel->RefreshPanel(std::static_pointer_cast<chase::ChaseTask>(pve->settlementTask)->taskConfigInfo,
                                     pve->settlementStar, false);
        // The lock has to come before OnInComplete, which releases the background itself: at once
        // if the panel has no bar, otherwise when the bar is done. In the reverse order a panel
        // without a bar would stay locked. OnInComplete also binds the background to
        // OnOpenNextPanel, which makes the next tap the exit.
        OnClick(bgBtn, this, "OnStarPanelClick", [this, reward] {
            OpenExceptChasePanel(reward);
            SetShown(chaseStarpanelObj, false);
            SetBgInteractable(false);
            OnInComplete();
        });
    } else {
        OpenExceptChasePanel(reward);
        OnInComplete();
    }
    if (m_againBtn && m_againBtn->gameObject()) {
        auto chase = chase::Module_Chase::instance();
        // Three things must hold: the stage permits a repeat, the chase module exists, and the
        // last started chase still meets its conditions, for instance after this run has been
        // charged to it.
        const bool again = pve && pve->currrentStage && pve->currrentStage->again && chase &&
                           chase->CheckChaseCondition(chase->lastStartChase);
        m_againBtn->gameObject()->SetActive(again);
        OnClick(m_againBtn, this, "OnChaseAgain", [this] { OnChaseAgain(); });
    }
}

// This settlement has its own pair of panels, so the four ordinary ones are hidden. There is no
// experience bar to wait for: the background is tappable at once and OnInComplete is not called,
// which is why the exit is bound here.
void Window_Settlement::ShowUnionBossSettlement(const UnionBossResult& boss) {
    for (const auto& go : {lose_Panel, win_Panel, lose_pvp, lose_pve}) SetShown(go, false);
    SetBgInteractable(true);
    // The countdown is stopped before moving on, or OnRenderUpdate would keep rewriting the time
    // text under the exit.
    OnClick(bgBtn, this, "OnOpenNextPanel", [this] {
        m_boss = false;
        OnOpenNextPanel();
    });
    auto pve = Module_PVE::instance();
    const bool won = pve && pve->isSendWin;
    SetShown(m_bossWin, won);
    SetShown(m_bossLose, !won);
    SetBossInfo(boss, won);
    if (m_againBtn && m_againBtn->gameObject()) m_againBtn->gameObject()->SetActive(false);
}

// Collects the children of both health bars as markers and hides them all; SetBossInfo then
// switches on as many as it needs. The lists are cleared first, so showing the result twice does
// not gather the same markers again.
void Window_Settlement::BossObjList() {
    const auto fill = [](const std::shared_ptr<engine::Image>& bar,
                         std::vector<std::shared_ptr<engine::GameObject>>& list) {
        list.clear();
        const auto go = bar ? bar->gameObject() : nullptr;
        for (int i = 0; go && i < go->childCount(); ++i)
            if (auto c = go->GetChild(i)) {
                c->SetActive(false);
                list.push_back(c);
            }
    };
    fill(m_WinValueBar, m_winList);
    fill(m_loseValueBar, m_loseList);
}

void Window_Settlement::SetTime(int32_t seconds, const std::shared_ptr<engine::Text>& text) {
    SetText(text, util::TimeFunctions::GetTimeMarkedFromSec(seconds, true));
}

// Fills the union boss panel of the given outcome. With bossHP 1000 and 250 health left the bar
// stands at 0.25 and the total damage reads 750.
void Window_Settlement::SetBossInfo(const UnionBossResult& boss, bool won) {
    BossObjList();
    const auto& bar = won ? m_WinValueBar : m_loseValueBar;
    // A boss without its full health shows an empty bar rather than dividing by zero.
    if (bar) bar->SetFillAmount(boss.bossHP > 0 ? static_cast<float>(boss.remianblood) / boss.bossHP : 0.0f);
    // Widened before the subtraction, so the difference is taken in 64 bits whatever the sizes of
    // the two health values.
    const int64_t total = static_cast<int64_t>(boss.bossHP) - boss.remianblood;
    if (won) {
        // The final blow may exceed the health there was to take, so the player's own damage is
        // capped at the boss's full health: 1200 dealt to a boss of 1000 shows as 1000.
        SetText(m_myWinHurt, std::to_string(std::min(boss.thisHurt, boss.bossHP)));
        SetText(m_allWinHurt, std::to_string(total));
    } else {
        // With less than a second left a fixed text stands in for the time and the countdown is
        // not started. Otherwise the first value is written here, because OnRenderUpdate writes
        // its first one a second later.
        if (boss.secondsLeft < 1) {
            SetText(m_lossTime, util::TextLookupFunctions::GetString(242, 160, 0));
        } else {
            m_boss = true;
            m_bossTime = 0.0f;
            m_bossLossTime = boss.secondsLeft;
            SetTime(m_bossLossTime, m_lossTime);
        }
        SetText(m_myLoseHurt, std::to_string(boss.thisHurt));
        SetText(m_allLoseHurt, std::to_string(total));
        auto guide = guide::Module_Guide::instance();
        // The rune and forge buttons are closed during a guide task. With no guide module there is
        // no guide to protect, so they stay open.
        const bool shortcuts = !guide || !guide->IsGuideTask();
        for (const auto& b : {m_lossRune, m_lossForing})
            if (b) b->SetInteractable(shortcuts);
    }
    // A marker per reward box at its threshold along the bar; boxes beyond the markers get none.
    const auto& markers = won ? m_winList : m_loseList;
    for (std::size_t i = 0; i < boss.conditions.size() && i < markers.size(); ++i) {
        const auto& marker = markers[i];
        marker->SetActive(true);
        if (auto t = marker->GetComponentInChildren<engine::Text>(true))
            t->SetText(std::to_string(boss.conditions[i]) + "%");
        // The threshold is a percentage turned into a horizontal offset on a length of 403: a
        // condition of 50 puts its marker at x = 201.5, with y fixed at 17.
        if (auto rt = marker->rectTransform())
            rt->SetAnchoredPosition({static_cast<float>(boss.conditions[i]) / 100.0f * 403.0f, 17.0f});
    }
}

// Drives the union boss countdown, and does nothing else while m_boss is false. The base call
// comes before that test, so the window's own update runs in either case.
void Window_Settlement::OnRenderUpdate() {
    Window::OnRenderUpdate();
    if (!m_boss) return;
    // A second is taken off the gathered time, so the count keeps to real time.
    m_bossTime += engine::Time::unscaledDeltaTime();
    // At most one second is taken per frame and the remainder stays. With 0.9 gathered, a frame of
    // 0.3 gives 1.2: the display drops by one and 0.2 is carried over. After a frame of 3.5
    // seconds the following frames make up the rest one at a time.
    if (m_bossTime <= 1.0f) return;
    m_bossTime -= 1.0f;
    --m_bossLossTime;
    SetTime(m_bossLossTime, m_lossTime);
    // The zero has already been written by now, so the text stays at zero time when the countdown
    // ends.
    if (m_bossLossTime <= 0) m_boss = false;
}

void Window_Settlement::OnChaseAgain() {
    if (auto chase = chase::Module_Chase::instance()) chase->SendStartChase(chase->lastStartChase, nullptr);
}

// A sneak uses the ordinary panels, and its failure shows the lose_pvp block rather than the PvE
// one with the rune and weapon buttons. Repeating is not offered.
void Window_Settlement::ShowSneakSettlement(const std::shared_ptr<net::PReward>& reward, bool ok) {
    SetShown(lose_Panel, !ok);
    SetShown(lose_pvp, !ok);
    SetShown(lose_pve, false);
    SetShown(win_Panel, ok);
    RefreshNoGain(ok);
    RefreshReward(reward, ok);
    // Called once the panels hold the result, so whatever the hook does to the sneak's state comes
    // after the values have been read.
    sneakSettled();
    OnInComplete();
    if (m_againBtn && m_againBtn->gameObject()) m_againBtn->gameObject()->SetActive(false);
}

// Chooses the ordinary PvE panel. The reward is handed on for a win; a defeat gets the +0 texts of
// RefreshNoGain, whatever reward was passed in.
void Window_Settlement::OpenExceptChasePanel(const std::shared_ptr<net::PReward>& reward) {
    auto pve = Module_PVE::instance();
    const bool won = pve && pve->isSendWin;
    SetShown(lose_Panel, !won);
    SetShown(lose_pve, !won);
    SetShown(lose_pvp, false);
    SetShown(win_Panel, won);
    if (won) {
        RefreshReward(reward, true);
        return;
    }
    RefreshNoGain(false);
    for (const auto& b : {lose_runeBtnForPvE, lose_weaponBtnForPvE})
        if (b) b->SetInteractable(true);
}

// Writes the state of no gain: current level and share, +0 experience and no gold row.
// RefreshReward starts from it too, so a null reward still leaves a complete panel.
void Window_Settlement::RefreshNoGain(bool isWin) {
    auto& p = PanelOf(isWin);
    auto role = Role();
    SetText(p.levelText, std::to_string(role ? role->level : 0));
    if (p.expbar) p.expbar->SetFillAmount(ExpProcess());
    SetText(p.expAddText, "+0");
    RefreshExpTextState(p.expShowText);
    ShowParent(p.goldAddText, false);
}

// Gives the progress inside the level as "gained/needed", from records that hold running totals.
// If level 5 starts at 1000 and level 6 at 1500, a role with 1200 shows 200/500. At the highest
// level or above a fixed text is returned instead, and an empty string means that no span could be
// worked out.
std::string Window_Settlement::ExpText(int32_t level, uint32_t expr) {
    const auto records = boot::ConfigManager::GetAll<combat::CreatureEXPInfo>();
    // Found by scanning the IDs, so the order and number of the records do not matter. The
    // constant applies when the table is empty; with a table the search starts from 0.
    int32_t highest = records.empty() ? kHighestLevelWithoutTable : 0;
    for (const auto& r : records)
        if (r) highest = std::max(highest, r->ID);
    if (level >= highest) return util::TextLookupFunctions::GetString(209, 16);
    // By level ID: a level without its record or the next one's (level 0, a gap) shows no span.
    const auto from = boot::ConfigManager::Get<combat::CreatureEXPInfo>(level);
    const auto to = boot::ConfigManager::Get<combat::CreatureEXPInfo>(level + 1);
    if (!from || !to) {
        core::Logger::LogWarning("Window_Settlement: no experience records for level {0}", level);
        return {};
    }
    // Both differences are unsigned and would wrap to huge numbers if they went below zero, so a
    // total under the level's start, or a next record lower than this one, gives 0.
    const uint32_t within = expr >= from->exp ? expr - from->exp : 0;
    const uint32_t span = to->exp >= from->exp ? to->exp - from->exp : 0;
    return util::FormatFunctions::Format("{0}/{1}", within, span);
}

void Window_Settlement::RefreshExpTextState(const std::shared_ptr<engine::Text>& text) {
    if (!text) return;
    auto role = Role();
    const auto s = ExpText(role ? role->level : 0, role ? role->expr : 0);
    // An empty result means missing records, and the text then keeps what it showed before rather
    // than going blank.
    if (!s.empty()) text->SetText(s);
}

// Fills the outcome panel from the reward. RefreshNoGain sets the base, and the steps after it
// overwrite what was gained. The item cells belong to the winning side; experience, gold and score
// are written for either.
void Window_Settlement::RefreshReward(const std::shared_ptr<net::PReward>& reward, bool isWin) {
    RefreshNoGain(isWin);
    auto& p = PanelOf(isWin);
    auto role = Role();
    auto login = login::Module_Login::instance();
    SetText(p.levelText, std::to_string(role ? role->level : 0));
    // The bar is put back to the share shown before this level, replacing the current one set by
    // RefreshNoGain, so OnInComplete has a distance to run.
    if (p.expbar) p.expbar->SetFillAmount(login ? login->lastExpProcess : 0.0f);
    RefreshExpTextState(p.expShowText);
    SetShown(p.score, false);
    if (isWin) SetShown(rewardParent, reward != nullptr);
    if (!reward) return;
    if (auto g = global::Module_Global::instance(); isWin && target && g && g->targetMatrial().isProcess)
        target->Init(reward, g->targetMatrial());
    // Cells from an earlier showing are hidden rather than destroyed. The template is itself a
    // child of rewardParent and is hidden with them; its copies are switched on one by one in
    // AddRewardCell.
    if (isWin && rewardParent)
        for (int i = 0; i < rewardParent->childCount(); ++i)
            if (auto c = rewardParent->GetChild(i)) c->SetActive(false);
    SetText(p.expAddText, reward->expr < 1 ? std::string("+0") : util::FormatFunctions::Format("+{0}", reward->expr));
    ShowParent(p.goldAddText, reward->coin > 0);
    SetText(p.goldAddText, util::FormatFunctions::Format("+{0}", reward->coin));
    const bool cells = isWin && rewardParent && rewardTemp;
    if (cells && reward->diamond > 0) {
        const auto diamond = items::PropItemInfo::Find(kDiamondItem);
        if (!diamond) return;
        AddRewardCell(*diamond, 0, static_cast<uint32_t>(reward->diamond), 1);
    }
    // The score block appears for a real change in the direction of the outcome: at least +1 on a
    // win, below zero on a defeat. A score of 0 leaves it hidden, as set above.
    if (isWin ? reward->score >= 1 : reward->score < 0) {
        auto match = level::battle::Module_Match::instance();
        // Must be asked before the flag is lost: RefreshUpDanLvPanel clears isUpDanlv, so the
        // promotion is announced once even if the reward is refreshed again.
        if (isWin && match && match->isUpDanlv) RefreshUpDanLvPanel();
        RefreshScore(p, *reward, isWin);
    }
    if (!cells) return;
    for (const auto& item : reward->rewardList) {
        // Entries that are null, have a count of zero or an item type without a record get no
        // cell.
        const auto info = item && item->num != 0 ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
        if (info) AddRewardCell(*info, item->level, item->num, item->star);
    }
}

// Makes one reward cell as a copy of rewardTemp under rewardParent. The copy is switched on
// explicitly because the template is kept hidden.
void Window_Settlement::AddRewardCell(const items::PropItemInfo& info, int32_t level, uint32_t count, int32_t star) {
    auto cell = engine::GameObject::Instantiate(rewardTemp, rewardParent, false);
    if (!cell) return;
    cell->SetName("item_" + std::to_string(info.ID));
    cell->SetActive(true);
    // A rune shows its level and stars; the diamond its star; any other item its plain view.
    if (info.itemType == items::PropType::Rune) util::ItemCellFunctions::SetItemInfo(cell, &info, level, 0, true, star);
    else if (info.ID == kDiamondItem) util::ItemCellFunctions::SetItemInfo(cell, &info, 0, 0, true, 1);
    else util::ItemCellFunctions::SetItemInfoSimple(cell, &info);
    if (auto c = cell->Find("numberdi/count"))
        if (auto t = c->GetComponent<engine::Text>()) t->SetText("×" + std::to_string(count));
    if (auto button = cell->GetComponent<engine::Button>()) {
        // The ID is copied for the handler because info is a reference to a record owned by the
        // caller, while the button can be tapped long after this call has returned.
        const auto id = static_cast<uint16_t>(info.ID);
        OnClick(button, this, "OnRewardClick", [id] {
            if (auto g = global::Module_Global::instance()) g->UpdateGlobalTip(id, true, false);
        });
    }
}

// The rank already holds the score after the match, so the earlier score is found by taking the
// change back: 1200 with +25 gives 1175, and 1200 with -15 gives 1215. The sign of a loss comes
// from the number itself; a gain gets its plus here.
void Window_Settlement::RefreshScore(Panel& p, const net::PReward& reward, bool isWin) {
    auto match = level::battle::Module_Match::instance();
    const auto rank = match ? match->rankInfo() : nullptr;
    SetShown(p.score, true);
    // Held as a signed 64-bit value because the subtractions here and for the next dan may go
    // below zero, which an unsigned score would wrap.
    const int64_t score = rank ? static_cast<int64_t>(rank->score) : 0;
    SetText(p.lastScore, std::to_string(score - reward.score));
    SetText(p.addScore, isWin ? util::FormatFunctions::Format("+{0}", reward.score) : std::to_string(reward.score));
    const int32_t danLv = rank ? rank->danLv : 0;
    SetText(p.currentDanLv, std::to_string(danLv));
    // The score still to go to the next dan: its record by ID, not by list position.
    const bool below = danLv < HighestDan();
    ShowParent(p.nextScore, below);
    if (below)
        if (const auto next = boot::ConfigManager::Get<PvpLolInfo>(danLv + 1))
            SetText(p.nextScore, std::to_string(static_cast<int64_t>(next->integral) - score));
    // The logos are picked by position, the first child standing for dan 1. Dan 3 lights the child
    // at index 2, and dan 0 lights none.
    if (p.logos)
        for (int i = 0; i < p.logos->childCount(); ++i)
            if (auto c = p.logos->GetChild(i)) c->SetActive(i + 1 == danLv);
}

// Takes the ID of the last record, so it relies on the table ending with the highest dan. The
// constant stands in when the table is empty or its last entry is null.
int32_t Window_Settlement::HighestDan() {
    const auto dans = boot::ConfigManager::GetAll<PvpLolInfo>();
    return dans.empty() || !dans.back() ? kHighestDanWithoutTable : dans.back()->ID;
}

// Shows the step from the previous dan to the one just reached. The rank already carries the new
// dan, so a promotion to 4 reads 3 on the old side and 4 on the new one.
void Window_Settlement::RefreshUpDanLvPanel() {
    auto match = level::battle::Module_Match::instance();
    const auto rank = match ? match->rankInfo() : nullptr;
    const int32_t danLv = rank ? rank->danLv : 0;
    SetShown(upDanlvPanel, true);
    // Here the logos are picked by name, "level" plus the dan, unlike the score block, which goes
    // by position. Renaming these children would leave the panel without a logo.
    const auto showOnly = [](const std::shared_ptr<engine::GameObject>& logos, int32_t dan) {
        if (!logos) return;
        const std::string name = "level" + std::to_string(dan);
        for (int i = 0; i < logos->childCount(); ++i)
            if (auto c = logos->GetChild(i)) c->SetActive(c->name() == name);
    };
    SetText(currentlolLv, std::to_string(danLv - 1));
    showOnly(upDanLvPanelLogos, danLv - 1);
    SetText(currentScore, util::TextLookupFunctions::GetString(220, 19, rank ? rank->score : 0u));
    const auto dans = boot::ConfigManager::GetAll<PvpLolInfo>();
    if (!dans.empty() && dans.back() && dans.back()->ID >= danLv) {
        const auto reached = boot::ConfigManager::Get<PvpLolInfo>(danLv);
        for (const auto& t : {nextLv, nextScore})
            if (t && t->gameObject()) t->gameObject()->SetActive(reached != nullptr);
        SetText(nextLv, std::to_string(danLv));
        if (reached) SetText(nextScore, util::TextLookupFunctions::GetString(220, 20, reached->integral));
    }
    showOnly(upDanLvPanelLogosTo, danLv);
    // Marks the promotion as shown; RefreshReward tests this flag before opening the panel.
    if (match) match->isUpDanlv = false;
}

// Binds the exit to the background and runs the experience bar of whichever outcome panel is
// visible, so it has to be called after the panels are switched. The background opens when the run
// ends; a visible panel without a bar opens it at once, and with neither panel visible it stays
// locked.
void Window_Settlement::OnInComplete() {
    OnClick(bgBtn, this, "OnOpenNextPanel", [this] { OnOpenNextPanel(); });
    Panel* p = ActiveInHierarchy(win_Panel) ? &m_win : ActiveInHierarchy(lose_Panel) ? &m_lose : nullptr;
    if (!p || !p->expbar) {
        SetBgInteractable(p != nullptr);
        return;
    }
    auto login = login::Module_Login::instance();
    const float last = login ? login->lastExpProcess : 0.0f, exp = ExpProcess();
    // The tween's step holds the image weakly, so a running animation does not keep it alive and
    // simply stops drawing once the image is gone.
    std::weak_ptr<engine::Image> bar = p->expbar;
    const auto fill = [bar](float from, float to) {
        return [bar, from, to](float t) {
            if (auto b = bar.lock()) b->SetFillAmount(from + (to - from) * t);
        };
    };
    // The remembered share moves up to the present one only when the run is complete. A result
    // shown again before that starts from the old share once more.
    const auto done = [this, exp] {
        m_expTween.reset();
        if (auto l = login::Module_Login::instance()) l->lastExpProcess = exp;
        SetBgInteractable(true);
    };
    p->expbar->SetFillAmount(last);
    // A run still under way from an earlier call is ended first, or two tweens would write the
    // same fill amount by turns.
    if (m_expTween) m_expTween->Kill();
    // The shares alone tell the case. From 0.3 to 0.7 the bar grows in one run of half a second;
    // from 0.8 to 0.2 the share fell, so it fills from 0.8 to 1 and then from 0 to 0.2, a quarter
    // of a second each.
    if (exp > last) {
        m_expTween = engine::Tween::To(0.5f, fill(last, exp), gameObject());
        m_expTween->SetDelay(p->delay).OnComplete(done);
    } else if (exp < last) {
        // A level was gained: to the full bar, then from empty to the new share.
        m_expTween = engine::Tween::To(0.25f, fill(last, 1.0f), gameObject());
        // The second half is started from the end of the first, and the level-up panel follows
        // only after it, so the panel does not cover a moving bar.
        m_expTween->SetDelay(p->delay).OnComplete([this, fill, exp, done] {
            if (const auto& a = settings::AudioInLogicInfo::audioConst())
                settings::AudioManager::PlaySound(a->sliderToFull);
            m_expTween = engine::Tween::To(0.25f, fill(0.0f, exp), gameObject());
            m_expTween->OnComplete([this, done] {
                done();
                ShowLevelUp();
            });
        });
    } else {
        // An unchanged share is drawn as a run from empty to its value. The remembered share
        // already equals it, so there is nothing to store at the end.
        m_expTween = engine::Tween::To(0.5f, fill(0.0f, exp), gameObject());
        m_expTween->SetDelay(p->delay).OnComplete([this] {
            m_expTween.reset();
            SetBgInteractable(true);
        });
    }
}

// ---------------------------------------------------------------- exits

void Window_Settlement::HideBattleWindows() {
    // The fight is left: the HUD under the result is no window to come back to, or hiding the result would show it
    // again.
    if (auto hud = ui::Window::GetOpenedWindow(Window_Combat::kName)) {
        if (hud != ui::Window::current()) ui::Window::RemoveFirst(hud.get());
        hud->Hide(false, false, 1.0f);
    }
    ui::Window::Hide(kName, false);
}

// The background's exit. The tips panel is opened for either kind of level because it also holds
// the labyrinth buttons that OnPVEExitCallback may show. PvP waits for a choice; PvE goes on
// without one.
void Window_Settlement::OnOpenNextPanel() {
    SetShown(btnPanel, true);
    const auto& level = level::Level::current;
    const bool pvp = level && level->isPvP();
    SetShown(pvpBtnParentPanel, pvp);
    if (pvp) {
        auto m = Module_PVP::instance();
        auto role = Role();
        // The same condition as for the again button on the result, except that here the button
        // stays visible and is merely disabled.
        if (aginBtnForPvP) aginBtnForPvP->SetInteractable(m && !m->isInvation && role && role->pvpTimes > 1);
        OnClick(aginBtnForPvP, this, "OnOnceAgain", [this] { OnOnceAgain(); });
        OnClick(overBtnForPvP, this, "OnPvPOver", [this] { OnPvPOver(); });
        return;
    }
    if (level && level->isPvE()) OnPVEExitCallback();
}

// Decides where a finished PvE level leads. The checks run in order of precedence: a completed
// hunt goes home, then the bordlands and labyrinth kinds get their own levels, and whatever is
// left goes home. Reached from the background tap and from OpenShortcut.
void Window_Settlement::OnPVEExitCallback() {
    // The way out is taken once: the result stays up while the next level loads, and a second tap would find the
    // reopen kind cleared (the bordlands, the labyrinth) and send the player home instead.
    SetBgInteractable(false);
    // Reported before any of the returns below, so the union boss is left whichever way out is
    // taken.
    if (unionBossResult()) unionBossLeft();
    // Enough of the hunted material: home at once, where the hunt's windows come back.
    if (auto g = global::Module_Global::instance(); ActiveInHierarchy(targetObj) && g && g->targetMatrial().isFinish) {
        level::LevelLoader::goHome();
        return;
    }
    auto pve = Module_PVE::instance();
    const auto kind = pve ? pve->reopenPanelType() : PVEReOpenPanel::None;
    if (kind == PVEReOpenPanel::Borderlands) {
        // Back to the map only while it is open or holds a reward; a closed map sends the player home.
        const auto bord = bordlands::Module_Bordlands::instance();
        if (!bord || (!bord->isValidBordland() && !bord->bordlandsSettlementReward))
            return level::LevelLoader::goHome();
        // The kind is cleared before loading, so a later settlement does not return to the map by
        // mistake. On the way home above it is left as it stands.
        pve->reopenPanelType(PVEReOpenPanel::None);
        core::Game::LoadLevel(kBordlandsLevel, true);
        return;
    }
    if (kind == PVEReOpenPanel::Labyrinth) {
        // The choice between going on and resting is offered after a win on a visible window.
        // After a defeat, or with the window hidden, nobody can choose, so the labyrinth level
        // loads directly.
        if (!ActiveInHierarchy(gameObject()) || !pve->isSendWin) {
            pve->reopenPanelType(PVEReOpenPanel::None);
            core::Game::LoadLevel(labyrinthLevel.Or(9), true);
            return;
        }
        SetShown(labyrinthBtnParentPanel, true);
        SetShown(win_Panel, false);
        SetShown(lose_Panel, false);
        const auto layers = labyrinthLayers();
        // The pair is compared as current against last layer: 3 of 10 allows going on, while 10 of
        // 10, or no answer from the hook, disables the button and hides the progress text.
        const bool more = layers && layers->first < layers->second;
        if (labyContinueBtn) labyContinueBtn->SetInteractable(more);
        if (m_labyProcessText) {
            if (auto go = m_labyProcessText->gameObject()) go->SetActive(more);
            if (layers)
                m_labyProcessText->SetText(
                    util::TextLookupFunctions::GetString(220, 25, layers->first, layers->second));
        }
        OnClick(labyContinueBtn, this, "OnContinue", [this] { OnContinue(); });
        OnClick(labyRestBtn, this, "OnRest", [this] { OnRest(); });
        return;
    }
    // RunePanel and EquipPanel also end here, with the reopen kind still set.
    level::LevelLoader::goHome();
}

// The reopen kind is left untouched here, unlike in OnRest, so the labyrinth is still the place to
// return to after the next layer.
void Window_Settlement::OnContinue() { challengeLabyrinth(); }

// Leaves the result and returns to the labyrinth level. The reopen kind is cleared before the load
// because the return it asked for is being carried out here.
void Window_Settlement::OnRest() {
    Hide(true, false, 1.0f);
    if (auto pve = Module_PVE::instance()) pve->reopenPanelType(PVEReOpenPanel::None);
    core::Game::LoadLevel(labyrinthLevel.Or(9), true);
}

// Both ways out of a PvP result meet here, and again tells them apart. What the home screen needs,
// the icon to invoke and isMatchAgain, is stored before goHome starts the change of level.
void Window_Settlement::LeavePvp(bool again) {
    auto pvp = Module_PVP::instance();
    if (pvp) {
        pvp->isInvation = false;
        // Free and friend matches return to the PvP icon, 17; other kinds of match return to icon
        // 18.
        const bool lobby = pvp->opType == OpenWhichPvP::FreePvP || pvp->opType == OpenWhichPvP::FriendPvP;
        Module_PVE::setHomeAction(lobby ? kHomePvp : kHomeMatch);
        pvp->isMatchAgain = again;
    }
    // isbaning is raised when the player stops, and left alone when another match is wanted.
    if (!again)
        if (auto match = level::battle::Module_Match::instance()) match->isbaning = true;
    HideBattleWindows();
    level::LevelLoader::goHome();
}

// Sets the outcome panels behind the tip by kind of level: PvP brings back the side given by
// isWinner, while PvE keeps both hidden.
void Window_Settlement::OnClickTipCancle() {
    const auto& level = level::Level::current;
    if (level && level->isPvP()) {
        auto pvp = Module_PVP::instance();
        const bool win = pvp && pvp->isWinner;
        SetShown(win_Panel, win);
        SetShown(lose_Panel, !win);
    } else if (level && level->isPvE()) {
        SetShown(win_Panel, false);
        SetShown(lose_Panel, false);
    }
}

// True means that the rune and forge shortcuts may be used. It is false in one case: the stage is
// on the forbidden list, the guide is not being skipped, and the task's state is not 2 or its data
// is absent. No chase, or a chase without a config, counts as free.
bool Window_Settlement::GetChaseGuideOver() {
    auto chase = chase::Module_Chase::instance();
    const auto task = chase ? chase->lastStartChase : nullptr;
    if (!task || !task->taskConfigInfo) return true;
    if (!boot::GeneralConfigInfo::NeedForbideRuneAndForgeWhenSettlement(task->taskConfigInfo->ID)) return true;
    if (guide::Module_Guide::skipGuide()) return true;
    return task->taskData && task->taskData->state == 2;
}

// Leaves the result for the rune or the equipment window. The two refusals show a message and
// change nothing, so the player stays on the result.
void Window_Settlement::OpenShortcut(bool rune) {
    // A guide's stage that teaches the fight keeps the player on its result.
    if (!GetChaseGuideOver()) {
        global::Module_Global::ShowMessage(220, rune ? 26 : 27);
        return;
    }
    // Without an answer from the service the function counts as open; otherwise the home icon's ID
    // decides, 10 for runes and 9 for equipment.
    if (!global::Module_Global::Services::isActiveFunction.Or(true, rune ? kHomeRune : kHomeEquipment)) {
        global::Module_Global::ShowMessage(223, 12);
        return;
    }
    // Must be set before OnPVEExitCallback reads it. It replaces a bordlands or labyrinth kind, so
    // the exit passes those branches and goes home, where the chosen panel is asked for.
    if (auto pve = Module_PVE::instance())
        pve->reopenPanelType(rune ? PVEReOpenPanel::RunePanel : PVEReOpenPanel::EquipPanel);
    HideBattleWindows();
    OnPVEExitCallback();
    Module_PVE::exitAwakeRoom();
}

// Opens the level-up panel after the bar has run over. The role's isLevelUp has the last word,
// since a falling share by itself does not prove a new level.
void Window_Settlement::ShowLevelUp() {
    auto role = player::Module_Player::instance();
    if (!role || !role->isLevelUp || !m_uplvPanel) return;
    // Created at the first level-up and then reused; Initialize refreshes it each time. PoolReset
    // destroys it, so the next use of the window builds a new one.
    if (!m_levelUp)
        m_levelUp = ui::SubWindowBase::CreateSubWindow<player::SubWindow_LevelUp>(std::static_pointer_cast<ui::Window>(
                                                                                      shared_from_this()),
                                                                                  m_uplvPanel);
    if (m_levelUp) m_levelUp->Initialize();
}

// Undoes what OnOpen and the refreshes stored, before the base class resets its own part. The
// widget references go as well, which is why OnOpen has to refill m_win and m_lose.
void Window_Settlement::PoolReset() {
    if (m_levelUp) m_levelUp->Destroy();
    m_levelUp.reset();
    // The tween's callbacks hold a plain pointer to this window, so it is ended before the state
    // they touch is cleared.
    if (m_expTween) m_expTween->Kill();
    m_expTween.reset();
    m_win = {};
    m_lose = {};
    // Cleared together with the life number, since the two are compared as a pair. The stored
    // address is only compared and does not keep the level alive.
    m_countedLevel = nullptr;
    m_countedLife = 0;
    chaseStarpanel.reset();
    m_winList.clear(), m_loseList.clear();
    m_boss = false;
    m_bossTime = 0.0f;
    m_bossLossTime = 0;
    Window::PoolReset();
}

}  // namespace battleui
