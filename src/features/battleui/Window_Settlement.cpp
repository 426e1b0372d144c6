#include "features/battleui/Window_Settlement.h"

#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "combat/creature/CreatureEXPInfo.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Tween.h"
#include "features/battleui/Window_Combat.h"
#include "features/global/Module_Global.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "level/LevelInfo.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "net/messages/Catalogue.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "stage/Module_PVE.h"
#include "util/TextLookup.h"

namespace battleui {

namespace {

using level::battle::Module_PVP;
using level::battle::OpenWhichPvP;
using stage::Module_PVE;
using stage::PVEReOpenPanel;

// Home icons the settlement's exits ask the home screen to invoke; rune and equipment gate the shortcuts.
constexpr int32_t kHomePvp = 17, kHomeMatch = 18, kHomeLabyrinth = 19, kHomeRune = 10, kHomeEquipment = 9;
constexpr int32_t kBordlandsLevel = 6, kLabyrinthLevel = 9;

void SetShown(const std::shared_ptr<engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
void ShowParent(const std::shared_ptr<engine::Text>& t, bool on) {
    if (t && t->gameObject() && t->gameObject()->parent()) t->gameObject()->parent()->SetActive(on);
}
void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
bool ActiveInHierarchy(const std::shared_ptr<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

void OnClick(const std::shared_ptr<engine::Button>& b, const void* receiver, const char* method,
             std::function<void()> fn) {
    if (!b) return;
    b->onClick.RemoveAllListeners();
    b->onClick.AddListener(std::move(fn), receiver, method);
}

std::shared_ptr<net::PRoleInfo> Role() {
    auto p = player::Module_Player::instance();
    return p ? p->roleInfo() : nullptr;
}

float ExpProcess() {
    auto login = login::Module_Login::instance();
    return login ? login->expProcess() : 0.0f;
}

}  // namespace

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
}

void Window_Settlement::OnOpen() {
    m_win = {win_Panel, win_levelText,  win_expAddText, win_expShowText,   win_goldAddText, win_expbar,
             win_score, win_last_score, win_add_score,  win_current_danLv, win_logos_parent};
    m_lose = {lose_Panel, lose_levelText,  lose_expAddText, lose_expShowText,   lose_goldAddText, lose_expbar,
              lose_score, lose_last_score, lose_add_score,  lose_current_danLv, lose_logos_parent};
    if (auto root = gameObject())
        if (auto tip = root->Find("end_btn/text_tip"))
            if (auto t = tip->GetComponent<engine::Text>()) t->SetText(util::TextLookupFunctions::GetString(200, 29));
    OnClick(tipCancleBtn, this, "OnClickTipCancle", [this] { OnClickTipCancle(); });
    OnClick(lose_runeBtnForPvE, this, "OnOpenRuneWindow", [this] { OnOpenRuneWindow(); });
    OnClick(lose_weaponBtnForPvE, this, "OnOpenWeaponWindow", [this] { OnOpenWeaponWindow(); });
}

void Window_Settlement::SetBgInteractable(bool on) {
    if (bgBtn) bgBtn->SetInteractable(on);
}

void Window_Settlement::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    SetBgInteractable(false);
    RefreshSettlementPanel();
}

void Window_Settlement::RefreshSettlementPanel() {
    const auto& level = level::Level::current;
    if (level && level->isPvE()) {
        auto pve = Module_PVE::instance();
        ShowNormalPVESettlement(pve ? pve->settlementReward : nullptr);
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
    if (invitation) {
        RefreshReward(nullptr, win);
        RefreshNoGain(win);
    } else {
        RefreshReward(pvp ? pvp->reward() : nullptr, win);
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

void Window_Settlement::ShowNormalPVESettlement(const std::shared_ptr<net::PReward>& reward) {
    OpenExceptChasePanel(reward);
    OnInComplete();
    if (m_againBtn && m_againBtn->gameObject()) m_againBtn->gameObject()->SetActive(false);
}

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

void Window_Settlement::RefreshNoGain(bool isWin) {
    auto& p = PanelOf(isWin);
    auto role = Role();
    SetText(p.levelText, std::to_string(role ? role->level : 0));
    if (p.expbar) p.expbar->SetFillAmount(ExpProcess());
    SetText(p.expAddText, "+0");
    RefreshExpTextState(p.expShowText);
    ShowParent(p.goldAddText, false);
}

std::string Window_Settlement::ExpText(int32_t level, uint32_t expr) {
    const auto records = boot::ConfigManager::GetAll<combat::CreatureEXPInfo>();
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
    const uint32_t within = expr >= from->exp ? expr - from->exp : 0;
    const uint32_t span = to->exp >= from->exp ? to->exp - from->exp : 0;
    return util::FormatFunctions::Format("{0}/{1}", within, span);
}

void Window_Settlement::RefreshExpTextState(const std::shared_ptr<engine::Text>& text) {
    if (!text) return;
    auto role = Role();
    const auto s = ExpText(role ? role->level : 0, role ? role->expr : 0);
    if (!s.empty()) text->SetText(s);
}

void Window_Settlement::RefreshReward(const std::shared_ptr<net::PReward>& reward, bool isWin) {
    RefreshNoGain(isWin);
    auto& p = PanelOf(isWin);
    auto role = Role();
    auto login = login::Module_Login::instance();
    SetText(p.levelText, std::to_string(role ? role->level : 0));
    if (p.expbar) p.expbar->SetFillAmount(login ? login->lastExpProcess : 0.0f);
    RefreshExpTextState(p.expShowText);
    SetShown(p.score, false);
    if (isWin) SetShown(rewardParent, reward != nullptr);
    if (!reward) return;
    if (isWin && rewardParent)
        for (int i = 0; i < rewardParent->childCount(); ++i)
            if (auto c = rewardParent->GetChild(i)) c->SetActive(false);
    SetText(p.expAddText, reward->expr < 1 ? std::string("+0") : util::FormatFunctions::Format("+{0}", reward->expr));
    ShowParent(p.goldAddText, reward->coin > 0);
    SetText(p.goldAddText, util::FormatFunctions::Format("+{0}", reward->coin));
    if (isWin ? reward->score >= 1 : reward->score < 0) RefreshScore(p, *reward, isWin);
    if (!isWin || !rewardParent || !rewardTemp) return;
    const auto addCell = [this](int32_t itemId, uint32_t count) {
        auto cell = engine::GameObject::Instantiate(rewardTemp, rewardParent, false);
        if (!cell) return;
        cell->SetName("item_" + std::to_string(itemId));
        cell->SetActive(true);
        if (auto c = cell->Find("numberdi/count"))
            if (auto t = c->GetComponent<engine::Text>()) t->SetText("×" + std::to_string(count));
    };
    if (reward->diamond > 0) addCell(2, static_cast<uint32_t>(reward->diamond));
    for (const auto& item : reward->rewardList)
        if (item && item->num != 0) addCell(item->itemTypeId, item->num);
}

void Window_Settlement::RefreshScore(Panel& p, const net::PReward& reward, bool isWin) {
    auto match = level::battle::Module_Match::instance();
    const auto rank = match ? match->rankInfo() : nullptr;
    SetShown(p.score, true);
    const int64_t score = rank ? static_cast<int64_t>(rank->score) : 0;
    SetText(p.lastScore, std::to_string(score - reward.score));
    SetText(p.addScore, isWin ? util::FormatFunctions::Format("+{0}", reward.score) : std::to_string(reward.score));
    const int32_t danLv = rank ? rank->danLv : 0;
    SetText(p.currentDanLv, std::to_string(danLv));
    if (p.logos)
        for (int i = 0; i < p.logos->childCount(); ++i)
            if (auto c = p.logos->GetChild(i)) c->SetActive(i + 1 == danLv);
}

void Window_Settlement::OnInComplete() {
    OnClick(bgBtn, this, "OnOpenNextPanel", [this] { OnOpenNextPanel(); });
    Panel* p = ActiveInHierarchy(win_Panel) ? &m_win : ActiveInHierarchy(lose_Panel) ? &m_lose : nullptr;
    if (!p || !p->expbar) {
        SetBgInteractable(p != nullptr);
        return;
    }
    auto login = login::Module_Login::instance();
    const float last = login ? login->lastExpProcess : 0.0f, exp = ExpProcess();
    std::weak_ptr<engine::Image> bar = p->expbar;
    const auto fill = [bar](float from, float to) {
        return [bar, from, to](float t) {
            if (auto b = bar.lock()) b->SetFillAmount(from + (to - from) * t);
        };
    };
    const auto done = [this, exp] {
        m_expTween.reset();
        if (auto l = login::Module_Login::instance()) l->lastExpProcess = exp;
        SetBgInteractable(true);
    };
    p->expbar->SetFillAmount(last);
    if (m_expTween) m_expTween->Kill();
    if (exp > last) {
        m_expTween = engine::Tween::To(0.5f, fill(last, exp), gameObject());
        m_expTween->SetDelay(p->delay).OnComplete(done);
    } else if (exp < last) {
        // A level was gained: to the full bar, then from empty to the new share.
        m_expTween = engine::Tween::To(0.25f, fill(last, 1.0f), gameObject());
        m_expTween->SetDelay(p->delay).OnComplete([this, fill, exp, done] {
            if (const auto& a = settings::AudioInLogicInfo::audioConst())
                settings::AudioManager::PlaySound(a->sliderToFull);
            m_expTween = engine::Tween::To(0.25f, fill(0.0f, exp), gameObject());
            m_expTween->OnComplete([this, done] {
                done();
                SetShown(m_uplvPanel, true);
            });
        });
    } else {
        m_expTween = engine::Tween::To(0.5f, fill(0.0f, exp), gameObject());
        m_expTween->SetDelay(p->delay).OnComplete([this] {
            m_expTween.reset();
            SetBgInteractable(true);
        });
    }
}

// ---------------------------------------------------------------- exits

void Window_Settlement::HideBattleWindows() {
    ui::Window::Hide(Window_Combat::kName, false);
    ui::Window::Hide(kName, false);
}

void Window_Settlement::OnOpenNextPanel() {
    SetShown(btnPanel, true);
    const auto& level = level::Level::current;
    const bool pvp = level && level->isPvP();
    SetShown(pvpBtnParentPanel, pvp);
    if (pvp) {
        auto m = Module_PVP::instance();
        auto role = Role();
        if (aginBtnForPvP) aginBtnForPvP->SetInteractable(m && !m->isInvation && role && role->pvpTimes > 1);
        OnClick(aginBtnForPvP, this, "OnOnceAgain", [this] { OnOnceAgain(); });
        OnClick(overBtnForPvP, this, "OnPvPOver", [this] { OnPvPOver(); });
        return;
    }
    if (level && level->isPvE()) OnPVEExitCallback();
}

void Window_Settlement::OnPVEExitCallback() {
    auto pve = Module_PVE::instance();
    const auto kind = pve ? pve->reopenPanelType() : PVEReOpenPanel::None;
    if (kind == PVEReOpenPanel::Borderlands) {
        pve->reopenPanelType(PVEReOpenPanel::None);
        core::Game::LoadLevel(kBordlandsLevel, true);
        return;
    }
    if (kind == PVEReOpenPanel::Labyrinth) {
        if (!ActiveInHierarchy(gameObject()) || !pve->isSendWin) {
            pve->reopenPanelType(PVEReOpenPanel::None);
            core::Game::LoadLevel(kLabyrinthLevel, true);
            return;
        }
        SetShown(labyrinthBtnParentPanel, true);
        SetShown(win_Panel, false);
        SetShown(lose_Panel, false);
        const auto layers = labyrinthLayers();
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
    level::LevelLoader::goHome();
}

void Window_Settlement::OnContinue() { challengeLabyrinth(); }

void Window_Settlement::OnRest() {
    Hide(true, false, 1.0f);
    if (auto pve = Module_PVE::instance()) pve->reopenPanelType(PVEReOpenPanel::None);
    core::Game::LoadLevel(kLabyrinthLevel, true);
}

void Window_Settlement::LeavePvp(bool again) {
    auto pvp = Module_PVP::instance();
    if (pvp) {
        pvp->isInvation = false;
        const bool lobby = pvp->opType == OpenWhichPvP::FreePvP || pvp->opType == OpenWhichPvP::FriendPvP;
        Module_PVE::setHomeAction(lobby ? kHomePvp : kHomeMatch);
        pvp->isMatchAgain = again;
    }
    if (!again)
        if (auto match = level::battle::Module_Match::instance()) match->isbaning = true;
    HideBattleWindows();
    level::LevelLoader::goHome();
}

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

void Window_Settlement::OpenShortcut(bool rune) {
    if (!global::Module_Global::Services::isActiveFunction.Or(true, rune ? kHomeRune : kHomeEquipment)) {
        global::Module_Global::ShowMessage(223, 12);
        return;
    }
    if (auto pve = Module_PVE::instance())
        pve->reopenPanelType(rune ? PVEReOpenPanel::RunePanel : PVEReOpenPanel::EquipPanel);
    HideBattleWindows();
    OnPVEExitCallback();
    Module_PVE::exitAwakeRoom();
}

void Window_Settlement::PoolReset() {
    if (m_expTween) m_expTween->Kill();
    m_expTween.reset();
    m_win = {};
    m_lose = {};
    m_countedLevel = nullptr;
    m_countedLife = 0;
    Window::PoolReset();
}

}  // namespace battleui
