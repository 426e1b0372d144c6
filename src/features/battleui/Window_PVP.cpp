/*
 * Runs the PVP lobby for friend, free and ranked matches, from waiting through the found opponent
 * to loading the level. The view depends on two values: this window's state (Normal, Matching or
 * MatchSuccess) and the kind of match, which lives in Module_PVP. Module events and clicks change
 * them, SetActive shows the widgets that fit, and OnRenderUpdate runs the one countdown that the
 * waiting states share. The opponent and its pet are built asynchronously, and a version number
 * discards results for an opponent since replaced. Invitation ticks and cool-downs are kept in
 * Module_Match, and the rows are redrawn from there.
 */
#include "features/battleui/Window_PVP.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "boot/config/ConfigManager.h"
#include "combat/creature/Creature.h"
#include "combat/levels/BattleAssets.h"
#include "core/Game.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Clock.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/PvpLolInfo.h"
#include "features/bordlands/RankingItem.h"
#include "features/global/Module_Global.h"
#include "features/home/HomeIcons.h"
#include "features/home/Level_Home.h"
#include "features/home/Module_Home.h"
#include "features/records/PropItemInfo.h"
#include "features/pet/PetAssets.h"
#include "features/pet/PetInfo.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Match.h"
#include "net/messages/Catalogue.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "ui/tween/TweenAlpha.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/UIDynamicImage.h"
#include "features/items/ItemCells.h"
#include "engine/scene/Camera.h"
#include "util/TextLookup.h"
#include "ui/Shown.h"
#include "ui/Parts.h"
#include "features/battleui/BattleUiParts.h"

namespace battleui {

namespace {

using global::Module_Global;
using level::battle::Module_Match;
using level::battle::Module_PVP;
using level::battle::OpenWhichPvP;
using util::TextLookupFunctions;

using ui::SetShown;
using ui::SetText;
// Asks about the hierarchy, so a panel whose own flag is on but whose parent is hidden counts as
// not shown.
bool ShownInHierarchy(const std::shared_ptr<engine::GameObject>& go) { return go && go->activeInHierarchy(); }

// Gives 0 without a player module; MatchSuccessState compares this id with the list to find the
// opponent.
uint64_t OwnId() {
    auto p = player::Module_Player::instance();
    return p ? p->id_() : 0;
}
// The kind is read from the module at each use, not cached, so a change through SetKind is seen by
// the next call. Without the module it is None.
OpenWhichPvP Kind() {
    auto pvp = Module_PVP::instance();
    return pvp ? pvp->opType : OpenWhichPvP::None;
}
void SetKind(OpenWhichPvP kind) {
    if (auto pvp = Module_PVP::instance()) pvp->opType = kind;
}
// Counts as 0 while there is no role data, which keeps the cancel button hidden just as for a
// player with no matches yet.
uint32_t OwnPvpTimes() {
    auto r = Role();
    return r ? r->pvpTimes : 0;
}
std::shared_ptr<net::ScWorldRankInfo> RankInfo() {
    auto m = Module_Match::instance();
    return m ? m->rankInfo() : nullptr;
}
// Passes a null row through as null, so lookups can be chained and a layout without some child is
// skipped by callers that accept null.
std::shared_ptr<engine::GameObject> Child(const std::shared_ptr<engine::GameObject>& row, const char* path) {
    return row ? row->Find(path) : nullptr;
}
template <class T>
std::shared_ptr<T> ChildComponent(const std::shared_ptr<engine::GameObject>& row, const char* path) {
    auto go = Child(row, path);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace

void Window_PVP::Widgets(ui::WidgetBinder& b) {
    b(panel_loading, "panel_loading");
    // Both sides have the same child layout, so one lambda binds either from its root path. A
    // widget added to Side needs its path here once and a matching child under both roots.
    const auto side = [&b](Side& s, const std::string& root) {
        b(s.root, root);
        b(s.name, root + "/name");
        b(s.level, root + "/level");
        b(s.scoreGroup, root + "/score");
        b(s.score, root + "/score/text");
        b(s.matches, root + "/score/matches");
        b(s.wins, root + "/score/wins");
        b(s.rankGroup, root + "/rank");
        b(s.rank, root + "/rank/text");
        b(s.winRate, root + "/winrate");
        b(s.logos, root + "/logos");
    };
    side(mine, "panel_loading/mine");
    side(enemySide, "panel_loading/enemy");
    b(timerFrame, "panel_loading/timer");
    b(countText, "panel_loading/timer/count");
    b(descText, "panel_loading/timer/desc");
    b(cancelBtn, "panel_loading/timer/cancel");
    b(friendCancelBtn, "panel_loading/timer/friend_cancel");
    b(freePanel, "panel_loading/free");
    b(fastBtn, "panel_loading/free/fast");
    b(inviteFriendsBtn, "panel_loading/free/invite_friends");
    b(inviteSub, "panel_loading/free/invite_panel");
    b(inviteBtn, "panel_loading/free/invite_panel/invite");
    b(friendList, "panel_loading/free/invite_panel/list");
    b(friendRowTemp, "panel_loading/free/invite_panel/list/item", false);
    b(vs, "panel_loading/vs");
    b(buttonRow, "panel_loading/buttons");
    b(danBtn, "panel_loading/buttons/dan");
    b(rankingBtn, "panel_loading/buttons/ranking");
    b(descBtn, "panel_loading/buttons/desc");
    b(danPanel, "panel_settlement");
    b(danName, "panel_settlement/mine/name");
    b(danScore, "panel_settlement/mine/score");
    b(danRank, "panel_settlement/mine/rank");
    b(danLogos, "panel_settlement/mine/logos");
    b(danRankingBtn, "panel_settlement/ranking");
    b(rewardList, "panel_settlement/scroll");
    b(rewardRowTemp, "panel_settlement/scroll/row", false);
    b(rankingPanel, "panel_ranking");
    b(rankList, "panel_ranking/scroll");
    b(rankRowTemp, "panel_ranking/scroll/row", false);
}

std::vector<ui::ModuleHandlerInfo> Window_PVP::ModuleHandlers() {
    return {UI_ME(Window_PVP, level::battle::Module_Match), UI_ME(Window_PVP, level::battle::Module_PVP)};
}

// ---------------------------------------------------------------- lifecycle

void Window_PVP::OnOpen() {
    OnClick(cancelBtn, this, "OnCancel", [this] { OnCancel(); });
    OnClick(fastBtn, this, "OnFastMatch", [this] { OnFastMatch(); });
    OnClick(inviteFriendsBtn, this, "OpenInvitePanel", [this] { OpenInvitePanel(); });
    OnClick(inviteBtn, this, "Oncheckfried", [this] { Oncheckfried(); });
    OnClick(danBtn, this, "OnOpenAwardPanel", [this] { OnOpenAwardPanel(); });
    // Shared by the lobby's button and the settlement panel's button. Without the match module it
    // opens the table with no rows.
    const auto ranking = [this] {
        auto m = Module_Match::instance();
        RankingState(m ? m->detailRanking() : std::vector<std::shared_ptr<net::PRank>>{});
    };
    OnClick(rankingBtn, this, "RankingState", ranking);
    OnClick(danRankingBtn, this, "RankingState", ranking);
    // The VS marker fades in as the opponent is found; its end counts down to the fight with a sound.
    if (const auto fade = vs ? vs->GetComponent<ui::TweenAlpha>() : nullptr) {
        // Removing this window's listeners first keeps a second opening from adding another, which
        // would play the sound twice.
        fade->onComplete.RemoveListeners(this);
        fade->onComplete.AddListener(
            [](bool) { settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->countDown); }, this,
            "OnVsFaded");
    }
    // Loaded before the rows are filled, since the table sets their number. DanOfScore and the
    // award panel read this copy later.
    allPvpLolInfo = boot::ConfigManager::GetAll<PvpLolInfo>();
    m_rewardRows.clear();
    FillRows(rewardList, rewardRowTemp, allPvpLolInfo.size(), m_rewardRows);
    // Bounded by both sizes, because FillRows can end with fewer rows than asked for when a
    // template is missing.
    for (size_t i = 0; i < allPvpLolInfo.size() && i < m_rewardRows.size(); ++i)
        if (allPvpLolInfo[i]) OnSetRewardInfo(m_rewardRows[i], *allPvpLolInfo[i]);
    SetShown(friendCancelBtn, false);
    SetShown(enemySide.logos, true);
    if (!util::TextSource::Find(219)) core::Logger::LogError("id not find");
    SetText(fastBtn ? ChildComponent<engine::Text>(fastBtn->gameObject(), "Text") : nullptr,
            TextLookupFunctions::GetString(219, 0));
    SetText(inviteFriendsBtn ? ChildComponent<engine::Text>(inviteFriendsBtn->gameObject(), "Text") : nullptr,
            TextLookupFunctions::GetString(219, 1));
    SetText(cancelBtn ? ChildComponent<engine::Text>(cancelBtn->gameObject(), "Text") : nullptr,
            TextLookupFunctions::GetString(9, 1));
    // The other fixed labels; a label the layout lacks is skipped.
    static constexpr std::pair<const char*, int32_t> kLabels[] = {
        {"panel_loading/timer/note", 7},
        {"panel_loading/free/invite_panel/invite/Text", 9},
        {"panel_loading/buttons/dan/Text", 10},
        {"panel_settlement/title", 10},
        {"panel_settlement/title_shadow", 10},
        {"panel_loading/buttons/ranking/Text", 14},
        {"panel_settlement/ranking/Text", 14},
        {"panel_loading/free/invite_panel/title", 19},
        {"panel_loading/buttons/desc/Text", 20},
        {"panel_settlement/mine/score_caption", 21},
        {"panel_settlement/mine/rank_caption", 22},
        {"panel_ranking/title", 23},
        {"panel_ranking/title_shadow", 23},
        {"panel_ranking/heads/rank", 24},
        {"panel_ranking/heads/dan", 25},
        {"panel_ranking/heads/player", 26},
        {"panel_ranking/heads/score", 27},
        {"panel_ranking/heads/guild", 28},
        {"panel_loading/timer/friend_cancel/Text", 40},
    };
    for (const auto& [path, index] : kLabels)
        SetText(ChildComponent<engine::Text>(gameObject(), path), TextLookupFunctions::GetString(219, index));
}

void Window_PVP::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    Module_Global::ShowGlobalLayerDefault(1, false);
    HideOthers();
    SwitchCamera(false);
    if (auto r = Role()) {
        SetText(mine.name, r->roleName);
        SetText(mine.level, util::FormatFunctions::Format("LV:{0}", r->level));
    }
    // Reset before the kind is looked at, so a state left from the last showing cannot affect the
    // new view.
    state = State::Normal;
    switch (Kind()) {
        case OpenWhichPvP::FriendPvP: InvationISsend(); break;
        case OpenWhichPvP::LolPvP:
            // Ranked play is not drawn here: RefreshLolPvpState draws it when the ranking event
            // arrives. Free play needs no such data and is drawn at once.
            if (auto m = Module_Match::instance()) m->RepareRankData();
            break;
        case OpenWhichPvP::FreePvP: SetFreePvpState(State::Normal, OpenWhichPvP::FreePvP); break;
        default: break;
    }
}

void Window_PVP::OnHide(bool) { SwitchCamera(true); }

// Works in two steps. With a panel open, or during a search or a found match, it only goes back to
// the idle lobby; pressed in the idle lobby, it leaves the window.
void Window_PVP::OnReturn() {
    if (ShownInHierarchy(danPanel) || ShownInHierarchy(inviteSub) || !ShownInHierarchy(freePanel)) {
        if (state == State::Matching) {
            // The view is not changed by this branch itself; the module's cancel event leads to
            // SwitchToDefault.
            if (auto m = Module_Match::instance()) m->CancleMatch();
        } else {
            SwitchToDefault();
        }
        SetShown(inviteSub, false);
        SetShown(danPanel, false);
        return;
    }
    // Tells the home module to go on to the fight entry, and clears the kind before the window
    // hides.
    if (auto home = home::Module_Home::instance()) home->nextAction = home::HomeIcons::Fight;
    SetKind(OpenWhichPvP::None);
    Hide(false, false, 1.0f);
}

void Window_PVP::OnClose() { DestroyEnemy(); }

// Destroys the two creatures only if they are still live, since the scene may have removed them
// already, and drops the references in either case.
void Window_PVP::DestroyEnemy() {
    for (auto* c : {&enemy, &enemyPet}) {
        if (core::IsLive(*c)) (*c)->Destroy();
        c->reset();
    }
}

void Window_PVP::PoolReset() {
    state = State::Normal;
    timeForCountDown = m_remianOne = 0.0f;
    Is_Filed = false;
    enemy.reset();
    enemyPet.reset();
    allPvpLolInfo.clear();
    m_friendRows.clear(), m_rankRows.clear(), m_rewardRows.clear(), m_rankings.clear();
    // Asset preparations still under way hold the old number, so their callbacks find a mismatch
    // and create nothing in a window that was reset.
    ++m_enemyVersion;
    Window::PoolReset();
}

// ---------------------------------------------------------------- module events

void Window_PVP::_ME(core::ModuleEventOf<Module_Match>& e) {
    // Translates match events into the methods of the state machine. A message is cast to the
    // expected packet type first, and one of another type is ignored.
    const auto& name = e.moduleEvent;
    if (name == Module_Match::EventComeBackHomeScence) HideOthers();
    else if (name == Module_Match::EventInvationSend) InvationISsend();
    else if (name == Module_Match::EventInvationFailed || name == Module_Match::EventFriendnMatchCancle)
        InvationFailed();
    else if (name == Module_Match::EventMathchInfo) {
        if (auto info = std::dynamic_pointer_cast<net::ScMatchInfo>(e.msg)) MatchSuccessState(info->infoList);
    } else if (name == Module_Match::EventMatchCancle) SwitchToDefault();
    else if (name == Module_Match::EventMatchFailed) {
        // A failed match is cancelled first; the cancel event then restores the lobby.
        if (auto m = Module_Match::instance()) m->CancleMatch();
    } else if (name == Module_Match::EventDetailRankingForRequest) {
        // Ranking data arriving during another kind of match must not draw the ranked view over
        // it.
        if (Kind() == OpenWhichPvP::LolPvP) RefreshLolPvpState();
    } else if (name == Module_Match::EventInvationsucced) {
        if (auto info = std::dynamic_pointer_cast<net::ScMatchInviteSuccess>(e.msg))
            Invation_succed(info->infoList, info->room);
    } else if (name == Module_Match::EventMatchSuccessed) {
        // any_cast needs exactly uint16_t. A value of any other type, or none, counts as an
        // estimate of 0.
        const auto* wait = std::any_cast<uint16_t>(&e.param1);
        OnMatchStarted(wait ? *wait : 0);
    }
}

void Window_PVP::_ME(core::ModuleEventOf<Module_PVP>& e) {
    if (e.moduleEvent == Module_PVP::EventLoadingStart) {
        // Before the match-found countdown ends the level waits for it (the countdown loads it at its end).
        if (state == State::MatchSuccess && timeForCountDown < 1.0f) {
            // Set before loading, so OnRenderUpdate no longer sees MatchSuccess and cannot load
            // the level a second time.
            state = State::Normal;
            core::Game::LoadLevel(kPvpLevel, true);
        }
    } else if (e.moduleEvent == Module_PVP::EventEnterMatchRoom) {
        auto pvp = e.module();
        // The room was not entered, so the found match is given up and the lobby comes back.
        if (pvp && !pvp->entered) SwitchToDefault();
    }
}

// ---------------------------------------------------------------- the state machine

void Window_PVP::SwitchToDefault() {
    // Redraws the idle view of the current kind. Only ranked and free play have one, which is why
    // callers leaving a friend match change the kind to FreePvP first.
    state = State::Normal;
    if (Kind() == OpenWhichPvP::LolPvP) RefreshLolPvpState();
    else if (Kind() == OpenWhichPvP::FreePvP) SetFreePvpState(State::Normal, OpenWhichPvP::FreePvP);
    Module_Global::ShowGlobalLayerDefault(1, false);
    // Leaves only the player and its pet visible, so an opponent from an abandoned match no longer
    // stands in the scene.
    if (auto home = home::Module_Home::instance()) home->HideOthersBut({"player", "FightingPet"});
}

// Draws the free lobby and, when a rematch was asked for, starts searching straight away.
void Window_PVP::SetFreePvpState(State type, OpenWhichPvP kind) {
    SetActive(type, kind);
    auto pvp = Module_PVP::instance();
    if (pvp && pvp->isMatchAgain && pvp->opType == OpenWhichPvP::FreePvP) {
        // Cleared before the search starts, so one request gives one search and later redraws do
        // not start another.
        pvp->isMatchAgain = false;
        OnFastMatch();
    }
}

// Draws with the current state instead of Normal, because ranking data may arrive while a search
// is running. Without rank data the old texts stay, but the rematch check below still runs.
void Window_PVP::RefreshLolPvpState() {
    SetActive(state, OpenWhichPvP::LolPvP);
    if (auto r = RankInfo()) {
        SetText(mine.score, TextLookupFunctions::GetString(219, 4, r->score));
        SetText(mine.rank, SetTargetRank(r->rank, true));
        ShowOnlyLogo(mine.logos, r->danLv);
    }
    auto pvp = Module_PVP::instance();
    if (pvp && pvp->isMatchAgain && pvp->opType == OpenWhichPvP::LolPvP) {
        pvp->isMatchAgain = false;
        OnFastMatch();
    }
}

// Sets the visibility of the lobby's widgets from state and kind together. For example, Matching
// in free play hides the fast-match button and the opponent and shows the timer, while
// MatchSuccess shows the opponent and the VS marker and hides the timer until OnRenderUpdate
// brings it back.
void Window_PVP::SetActive(State type, OpenWhichPvP kind) {
    const bool n = type == State::Normal, m = type == State::Matching, s = type == State::MatchSuccess;
    const bool friendKind = kind == OpenWhichPvP::FriendPvP, lol = kind == OpenWhichPvP::LolPvP;
    SetShown(freePanel, n);
    SetShown(fastBtn, n);
    SetShown(buttonRow, n);
    SetShown(rankingBtn, n);
    SetShown(danBtn, n);
    SetShown(descBtn, false);
    SetShown(inviteFriendsBtn, n && !lol);
    SetShown(panel_loading, true);
    SetShown(mine.root, true);
    if (auto p = player::Module_Player::instance(); p && mine.root)
        ui::UIDynamicImage::LoadImage(mine.root, util::FormatFunctions::Format(MINE_BG_IMAGE, p->proto()), nullptr);
    SetShown(enemySide.root, s);
    SetShown(mine.scoreGroup, !friendKind && (n || s));
    SetShown(mine.rankGroup, !friendKind && (n || s));
    SetShown(mine.winRate, !lol && (n || s));
    // Emblems belong to ranked play. Dan 0 matches no emblem, so these calls hide them all, and
    // the win record takes their place.
    if (!lol && (n || s)) {
        ShowOnlyLogo(mine.logos, 0);
        ShowOnlyLogo(enemySide.logos, 0);
        Set_MineTextInfo();
    }
    SetShown(timerFrame, m);
    // The timer's note says friends were invited: only a friend match has invited any.
    SetShown(gameObject()->Find("panel_loading/timer/note"), m && friendKind);
    SetShown(danPanel, false);
    SetShown(rankingPanel, false);
    SetShown(vs, s);
    // There is no way back once an opponent is found, and a player without any recorded match is
    // not offered a cancel either.
    SetShown(cancelBtn, !s && OwnPvpTimes() != 0);
}

void Window_PVP::OnMatchStarted(uint16_t estimated) {
    // A start event that arrives late must not throw a found match back into searching.
    if (state == State::MatchSuccess) return;
    state = State::Matching;
    SetActive(State::Matching, Kind());
    // The server's estimate becomes the start value of the countdown, which OnRenderUpdate runs at
    // its own rate while searching.
    timeForCountDown = estimated;
    core::Logger::LogInfo("server match time is {0}", estimated);
    SetShown(cancelBtn, OwnPvpTimes() != 0);
    Module_Global::ShowGlobalLayerDefault(2, false);
    SetText(descText, TextLookupFunctions::GetString(219, 5));
}

// Shows the opponent and starts the wait before the fight. The state is set before SetActive, and
// the kind is read once so the whole view agrees with itself.
void Window_PVP::MatchSuccessState(const std::vector<std::shared_ptr<net::PMatchInfo>>& infoList) {
    Module_Global::ShowGlobalLayerDefault(2, false);
    state = State::MatchSuccess;
    const auto kind = Kind();
    SetActive(State::MatchSuccess, kind);
    timeForCountDown = kMatchFoundWait;
    SetText(descText, TextLookupFunctions::GetString(219, 6));
    const uint64_t own = OwnId();
    // The list holds both players, so the first entry with another id is the opponent. If there is
    // none, the match still counts as found but no opponent is drawn.
    auto it = std::find_if(infoList.begin(), infoList.end(), [own](const auto& p) { return p && p->roleId != own; });
    if (it == infoList.end()) return;
    const auto& info = **it;
    SetText(enemySide.name, info.roleName);
    SetText(enemySide.level, util::FormatFunctions::Format("LV:{0}", info.level));
    if (enemySide.root)
        ui::UIDynamicImage::LoadImage(enemySide.root, util::FormatFunctions::Format(ENEMY_BG_IMAGE, info.roleProto),
                                      nullptr);
    SetShown(mine.scoreGroup, kind != OpenWhichPvP::FriendPvP);
    SetShown(mine.rankGroup, kind != OpenWhichPvP::FriendPvP);
    if (kind == OpenWhichPvP::LolPvP) {
        SetShown(enemySide.scoreGroup, true);
        SetShown(enemySide.rankGroup, true);
        SetText(enemySide.score, TextLookupFunctions::GetString(219, 4, info.score));
        SetText(enemySide.rank, SetTargetRank(info.rank, true));
        SetShown(enemySide.winRate, false);
        // The opponent's emblem is worked out from the score through the tier table, whereas the
        // player's own comes straight from danLv.
        RefreshEnemyLogo(info.score);
    } else if (kind == OpenWhichPvP::FreePvP) {
        SetShown(enemySide.scoreGroup, true);
        SetShown(enemySide.rankGroup, true);
        SetRecord(enemySide, info.pvpTimes, info.pvpWinTimes);
        SetShown(enemySide.winRate, true);
    } else if (kind == OpenWhichPvP::FriendPvP) {
        SetShown(enemySide.scoreGroup, false);
        SetShown(enemySide.rankGroup, false);
        SetShown(enemySide.winRate, false);
    }
    CreatEnemyCreature(info);
}

// Enters the friend match from either side. A player who accepted an invitation already has the
// pairing stored and goes on to the found match; a player who sent one waits for the answer with a
// countdown.
void Window_PVP::InvationISsend() {
    SetKind(OpenWhichPvP::FriendPvP);
    auto m = Module_Match::instance();
    if (m && m->beiInvated && m->Info_sss) {
        // Holds the record by its own reference, because Invation_succed resets the module's
        // pointer while using the list and room.
        auto paired = m->Info_sss;
        Invation_succed(paired->infoList, paired->room);
    } else {
        timeForCountDown = kFriendWait;
        // Marks the countdown as a wait for a friend, so its end calls Friedreplay and not
        // CancleMatch.
        Is_Filed = true;
        state = State::Matching;
        SetActive(State::Matching, OpenWhichPvP::FriendPvP);
        SetText(descText, TextLookupFunctions::GetString(219, 11));
    }
    Module_Global::ShowGlobalLayerDefault(2, false);
}

void Window_PVP::Invation_succed(const std::vector<std::shared_ptr<net::PMatchInfo>>& infoList,
                                 const std::shared_ptr<net::PRoomInfo>& room) {
    // The list and room may belong to the record cleared here.
    const auto players = infoList;
    const auto keptRoom = room;
    if (auto m = Module_Match::instance()) {
        // Clears the used pairing, or the next friend match would take it for a new invitation and
        // skip the wait.
        m->beiInvated = false;
        m->Info_sss.reset();
    }
    auto pvp = Module_PVP::instance();
    if (pvp) pvp->isInvation = true;
    Is_Filed = false;
    state = State::MatchSuccess;
    // A module that can already send gets no second Connect. Otherwise the connection is started
    // before the opponent is shown.
    if (!pvp || pvp->CanSend()) return;
    pvp->Connect(keptRoom.get());
    MatchSuccessState(players);
}

// Falls back to free play. The kind has to change before SwitchToDefault, which has no idle view
// for a friend match and would leave the waiting screen up.
void Window_PVP::InvationFailed() {
    Is_Filed = false;
    SetKind(OpenWhichPvP::FreePvP);
    SwitchToDefault();
}

// Ranked play has its own request; all other kinds use the general one. The view changes only when
// the module answers with an event.
void Window_PVP::OnFastMatch() {
    auto m = Module_Match::instance();
    if (!m) return;
    if (Kind() == OpenWhichPvP::LolPvP) m->SendPvPRankMatch();
    else m->Match();
}

void Window_PVP::OnCancel() {
    auto m = Module_Match::instance();
    if (!m) return;
    // An invitation and a search are cancelled by different calls, so the choice follows the kind.
    // The button serves both.
    if (Kind() == OpenWhichPvP::FriendPvP) m->CancleFriendInvate();
    else m->CancleMatch();
}

// Advances the invitation cool-downs and the shared countdown. In MatchSuccess timeForCountDown is
// the wait before the fight, in Matching the estimated search time; in Normal it is left alone.
void Window_PVP::OnRenderUpdate() {
    const float dt = static_cast<float>(engine::Time::deltaTime());
    InvitationTick(dt);
    if (state == State::MatchSuccess) {
        timeForCountDown -= dt;
        // The timer appears only for the last five seconds. The cast drops the fraction, so 4.7 is
        // shown as 4.
        if (timeForCountDown <= 5.0f) {
            SetShown(timerFrame, true);
            SetText(countText, std::to_string(static_cast<int32_t>(timeForCountDown)));
        }
        if (timeForCountDown < 0.0f) {
            auto pvp = Module_PVP::instance();
            // At the end of the wait the level loads only if the module has reported that loading
            // began. If it reports later, the level does not load from here, as the lobby has been
            // restored.
            if (pvp && pvp->loading) {
                state = State::Normal;
                core::Game::LoadLevel(kPvpLevel, true);
            } else {
                // No room: a failed match leaves the record as the server keeps it.
                Module_Global::ShowMessage(219, 32);
                settings::AudioManager::Pause("");
                // Needed for the same reason as in InvationFailed: the friend kind has no idle
                // view to return to.
                if (Kind() == OpenWhichPvP::FriendPvP) SetKind(OpenWhichPvP::FreePvP);
                SwitchToDefault();
            }
        }
    } else if (state == State::Matching) {
        // Time runs here by kMatchingRate and not by plain seconds, so the number shown is a
        // scaled estimate.
        timeForCountDown += dt * -kMatchingRate;
        SetText(countText, std::to_string(static_cast<int32_t>(timeForCountDown)));
        if (timeForCountDown < 1.0f) {
            // Leaves Matching before calling the module, so the same timeout is not handled again
            // on the next frame.
            state = State::Normal;
            auto m = Module_Match::instance();
            if (Is_Filed) {
                Is_Filed = false;
                if (m) m->Friedreplay();
            } else if (m) {
                m->CancleMatch();
            }
        }
    }
}

// ---------------------------------------------------------------- texts and emblems

std::string Window_PVP::SetTargetRank(uint16_t rank, bool isInMain) {
    // The first hundred places are shown exactly, as a sentence in the lobby or as a bare number
    // elsewhere. The flag has no effect on other ranks.
    if (rank >= 1 && rank <= 100)
        return isInMain ? TextLookupFunctions::GetString(219, 38, rank) : std::to_string(rank);
    // Used for rank 0, which stands for no rank in the counted range.
    std::string shown = "1000";
    if (rank > 100) {
        const std::string digits = std::to_string(rank);
        // Larger ranks are rounded down to their first digit: 3456 becomes "3" followed by three
        // zeros, so 3000 is shown, and 101 gives 100.
        shown = digits.substr(0, 1) + std::string(digits.size() - 1, '0');
    }
    return TextLookupFunctions::GetString(219, 18, shown);
}

// Returns the first tier whose integral lies above the score, so the table must be sorted by
// rising integral. With tiers 1 and 2 at 100 and 200, a score of 50 gives 1 and a score of 100
// gives 2; a score of 200 or more gives the last tier.
int32_t Window_PVP::DanOfScore(uint32_t score) const {
    for (const auto& tier : allPvpLolInfo)
        if (tier && tier->integral > score) return std::max(tier->ID, 1);
    return allPvpLolInfo.empty() || !allPvpLolInfo.back() ? 1 : allPvpLolInfo.back()->ID;
}

void Window_PVP::RefreshEnemyLogo(uint32_t score) { ShowOnlyLogo(enemySide.logos, DanOfScore(score)); }

// Relies on the emblems being children in order of dan, counted from 1: dan 3 shows the child at
// index 2. A value without a child, such as 0, hides them all.
void Window_PVP::ShowOnlyLogo(const std::shared_ptr<engine::GameObject>& logos, int32_t dan) {
    if (!logos) return;
    for (int i = 0; i < logos->childCount(); ++i)
        if (auto c = logos->GetChild(i)) c->SetActive(i + 1 == dan);
}

// A player without matches gets a fixed text, which avoids dividing by zero. One win in four
// matches gives 0.25, which the format turns into a percentage.
std::string Window_PVP::WinRate(uint32_t matches, uint32_t wins) {
    if (matches == 0) return "0 %";
    const float rate = static_cast<float>(wins) / static_cast<float>(matches);
    return util::FormatFunctions::Format("{0:P0}", rate);
}

// Fills the three record texts of either side. The order of the arguments is matches, then wins;
// swapping them would also turn the rate upside down.
void Window_PVP::SetRecord(Side& side, uint32_t matches, uint32_t wins) {
    SetText(side.matches, TextLookupFunctions::GetString(219, 2, matches));
    SetText(side.wins, TextLookupFunctions::GetString(219, 3, wins));
    SetText(side.winRate, TextLookupFunctions::GetString(219, 16, WinRate(matches, wins)));
}

void Window_PVP::Set_MineTextInfo() {
    auto r = Role();
    if (r) SetRecord(mine, r->pvpTimes, r->pvpWinTimes);
}

// ---------------------------------------------------------------- the opponent and the home scene

void Window_PVP::CreatEnemyCreature(const net::PMatchInfo& info) {
    // The opponent's place on the PVP stage by its class, else beside the player facing it.
    engine::Vector3 place{1.3f, 0.0f, 0.0f}, rotation{0.0f, -110.0f, 0.0f};
    if (const auto show = boot::ConfigManager::Get<ui::ShowCreatureInfo>(kEnemyPlaceRecord))
        if (const auto entry = show->GetDataByIndex(info.roleProto);
            entry && entry->data && !entry->data->empty() && entry->data->front()) {
            place = entry->data->front()->pos;
            rotation = entry->data->front()->rotation;
        }
    const uint32_t weapon = info.fashion ? info.fashion->weapon : 0;
    // Without a weapon known to the item table nothing is built, neither the opponent nor its pet,
    // and the lock below is not taken.
    if (!items::PropItemInfo::Find(static_cast<int32_t>(weapon))) return;
    Module_Global::LockUI("", 0.5f, 0.0f, 0, 7);
    auto assets = std::make_shared<std::vector<std::string>>();
    combat::BattleAssets::BuildPlayerSimplePreloadAssets(info, *assets);
    // The callback can run after this method has returned, when the caller's list may be gone, so
    // it keeps a copy of its own.
    auto copy = std::static_pointer_cast<net::PMatchInfo>(info.Clone());
    // Numbers this opponent. A callback with an older number belongs to an opponent that has since
    // been replaced.
    const uint32_t version = ++m_enemyVersion;
    // A weak reference, so a pending load does not keep a closed window alive; the callback ends
    // early when the window is gone.
    std::weak_ptr<Window_PVP> self = std::static_pointer_cast<Window_PVP>(shared_from_this());
    // Shared with the callback, which may already run inside the call below. Without it, the check
    // after the call could release the lock a second time.
    auto answered = std::make_shared<bool>(false);
    auto handle =
        level::Level::PrepareAssetsStatic(*assets, [self, copy, place, rotation, version, assets, answered](bool ok) {
            // The lock is released whatever the outcome, so a failed preparation never leaves the lobby stuck.
            *answered = true;
            Module_Global::UnLockUI();
            auto w = self.lock();
            if (!ok || !w || w->m_enemyVersion != version) return;
            auto home = home::Module_Home::instance();
            if (!home) return;
            // Done only now, when the new model can be built, so the old opponent stays until its
            // replacement is ready.
            if (w->enemy) w->enemy->Destroy();
            w->enemy = home->CreatePlayer(*copy, place, core::CreatureDirection::BACK, false, false);
            if (w->enemy && w->enemy->gameObject()) w->enemy->gameObject()->transform()->SetEulerAngles(rotation);
        });
    // Without a level nothing runs: release the lock at once.
    if (!*answered && !handle.valid()) Module_Global::UnLockUI();
    // Comes after the version was raised, because the pet's load takes the same number and is
    // discarded together with its owner's.
    CreatEnemyPet(info, place);
}

// Loads and places the opponent's pet beside the opponent. It follows the same pattern of weak
// window and version as the opponent, but takes no lock.
void Window_PVP::CreatEnemyPet(const net::PMatchInfo& info, const engine::Vector3& place) {
    // A new opponent's pet replaces the last one's; one without a pet leaves none.
    if (core::IsLive(enemyPet)) enemyPet->Destroy();
    enemyPet.reset();
    if (!info.pet || info.pet->itemTypeId == 0) return;
    const auto pet = pet::PetInfo::Create(*info.pet);
    if (!pet) return;
    auto assets = std::make_shared<std::vector<std::string>>();
    pet::PetAssets::BuildPetSimplePreloadAssets(pet.get(), *assets, 2);
    // Read without raising it: raising it here would discard the opponent that is still loading.
    const uint32_t version = m_enemyVersion;
    std::weak_ptr<Window_PVP> self = std::static_pointer_cast<Window_PVP>(shared_from_this());
    level::Level::PrepareAssetsStatic(*assets, [self, pet, place, version, assets](bool) {
        auto w = self.lock();
        if (!w || w->m_enemyVersion != version) return;
        const auto show = boot::ConfigManager::Get<ui::ShowCreatureInfo>(pet->ID());
        const auto entry = show && !show->forData.empty() ? show->forData.front() : nullptr;
        // The placement record is looked up by the pet's ID. Without one there is no position to
        // use, so the pet is left out and an error is logged.
        if (!entry || !entry->data || entry->data->empty() || !entry->data->front()) {
            core::Logger::LogError(
                "没有配置config_showCreatureInfo表。宠物ID = {0}, 没有出生位置信息。宠物模型创建失败", pet->ID());
            return;
        }
        const auto& at = *entry->data->front();
        auto home = home::Module_Home::instance();
        const auto& level = level::Level::current;
        if (!home || !level) return;
        // The record's position is an offset from the opponent's place: an opponent at x 1.3 and
        // an offset of 0.5 put the pet at x 1.8.
        w->enemyPet =
            home->CreatePet(pet->UpGradeInfo(), place + at.pos, at.rotation, level->startPos(), true, kEnemyPetName);
        if (!w->enemyPet || !w->enemyPet->gameObject()) return;
        const auto& t = w->enemyPet->gameObject()->transform();
        // Multiplies the scale the model came with, so a size of 1 leaves it unchanged.
        t->SetLocalScale(t->localScale() * at.size);
        t->SetEulerAngles(at.rotation);
    });
}

// Prepares the home stage for the lobby: it moves the player to its PVP place and hides the other
// characters. It does nothing when the current level is not the home stage.
void Window_PVP::HideOthers() {
    auto stage = std::dynamic_pointer_cast<home::Level_Home>(level::Level::current);
    if (!stage) return;
    auto home = home::Module_Home::instance();
    if (!home) return;
    // No character of the player yet: the PVP and rank cameras show no characters.
    if (!core::IsLive(stage->master())) {
        // Takes the character layers out of these cameras and leaves their other layers as they
        // were.
        for (const auto& camera : {stage->pvpCamera, stage->rankCamera})
            if (camera) camera->cullingMask &= ~home::Level_Home::kCharacterLayers;
        return;
    }
    // The opponent and its pet are kept by their uiName when they exist, or this call would hide
    // models that were just built.
    std::vector<std::string> keep{"FightingPet", "player"};
    for (const auto& c : {enemy, enemyPet})
        if (c) keep.push_back(c->uiName);
    // The player's place on the PVP stage by its class.
    std::shared_ptr<ui::ShowCreatureInfo::SizeAndPos> place;
    auto p = player::Module_Player::instance();
    if (const auto show = boot::ConfigManager::Get<ui::ShowCreatureInfo>(kMasterPlaceRecord); show && p)
        if (const auto entry = show->GetDataByIndex(p->proto()); entry && entry->data && !entry->data->empty())
            place = entry->data->front();
    home->DispatchEvent(home::Module_Home::EventSetMasterPosition, core::Event_::PopWith(place), true);
    home->HideOthersBut(keep);
}

// Picks the camera for the home stage, or the rank or PVP camera by the current kind. The kind
// must be set before the window appears; on the way out it has no influence.
void Window_PVP::SwitchCamera(bool homeStage) {
    auto home = home::Module_Home::instance();
    if (!home) return;
    const auto type = homeStage
                          ? home::CameraShowType::Home
                          : (Kind() == OpenWhichPvP::LolPvP ? home::CameraShowType::Rank : home::CameraShowType::Pvp);
    home->DispatchParams(home::Module_Home::EventSwitchCameraMode, type);
}

// ---------------------------------------------------------------- the panels

std::vector<std::shared_ptr<engine::GameObject>> Window_PVP::FillRows(
    const std::shared_ptr<engine::GameObject>& list, const std::shared_ptr<engine::GameObject>& temp, size_t count,
    std::vector<std::shared_ptr<engine::GameObject>>& rows) {
    // Without a list or template no rows are made and the existing ones are returned as they are.
    if (!list || !temp) return rows;
    // The rows only ever grow here. A failed Instantiate ends the loop, which would otherwise
    // never finish, so callers check the number of rows as well as the number of entries.
    while (rows.size() < count)
        if (auto row = engine::GameObject::Instantiate(temp, list)) rows.push_back(row);
        else break;
    // Spare rows are switched off, not destroyed, and serve again later: with five rows and three
    // entries, the last two are hidden.
    for (size_t i = 0; i < rows.size(); ++i) rows[i]->SetActive(i < count);
    return rows;
}

void Window_PVP::OnOpenAwardPanel() {
    Module_Global::ShowGlobalLayerDefault(1, false);
    SetShown(danPanel, true);
    if (auto r = Role()) SetText(danName, r->roleName);
    if (auto r = RankInfo()) {
        SetText(danScore, std::to_string(r->score));
        SetText(danRank, SetTargetRank(r->rank, false));
        ShowOnlyLogo(danLogos, r->danLv);
    }
    // Filled again on each opening, because the player's dan may have changed or arrived since
    // OnOpen, and the mark on the current tier depends on it.
    for (size_t i = 0; i < allPvpLolInfo.size() && i < m_rewardRows.size(); ++i)
        if (allPvpLolInfo[i]) OnSetRewardInfo(m_rewardRows[i], *allPvpLolInfo[i]);
}

// Fills one tier's row: its score, the mark for the player's own tier and a cell for each reward.
void Window_PVP::OnSetRewardInfo(const std::shared_ptr<engine::GameObject>& row, const PvpLolInfo& tier) {
    SetText(ChildComponent<engine::Text>(row, "j_frame/Image"), std::to_string(tier.integral));
    auto r = RankInfo();
    SetShown(Child(row, "j_frame/check"), r && tier.ID == r->danLv);
    auto grid = Child(row, "j_frame/grid");
    // The cell template lives beside the rows and not inside them, so it is looked up from the
    // list's parent.
    auto cellTemp = Child(rewardList ? rewardList->parent() : nullptr, "scroll/m_lanel");
    if (!grid) return;
    int cell = 0;
    for (size_t i = 0; i < tier.propIdAndNumber.size(); ++i) {
        const auto& entry = tier.propIdAndNumber[i];
        if (entry.empty()) {
            cell = static_cast<int>(i);
            continue;
        }
        // Takes an existing cell first and creates one only if there is none, so refilling the row
        // does not add its rewards twice.
        auto go = grid->GetChild(cell);
        if (!go && cellTemp) go = engine::GameObject::Instantiate(cellTemp, grid);
        ++cell;
        if (!go) continue;
        go->SetActive(true);
        // An entry has four parts joined by '-'. In "101-1-0-5" the first part, 101, is the item's
        // id and the last, 5, is the text shown on the cell; the two in the middle are not used
        // here.
        std::vector<std::string> parts;
        size_t from = 0;
        for (size_t at; (at = entry.find('-', from)) != std::string::npos; from = at + 1)
            parts.push_back(entry.substr(from, at - from));
        parts.push_back(entry.substr(from));
        if (parts.size() != 4) continue;
        int32_t id = 0;
        const auto [end, ec] = std::from_chars(parts[0].data(), parts[0].data() + parts[0].size(), id);
        // An id that cannot be read gives a null item, and the cell is still passed on with it.
        const auto item = ec == std::errc() ? boot::ConfigManager::Get<items::PropItemInfo>(id) : nullptr;
        util::ItemCellFunctions::SetItemInfoSimple(go, item.get());
        SetText(ChildComponent<engine::Text>(go, "Text"), parts[3]);
    }
}

void Window_PVP::RankingState(const std::vector<std::shared_ptr<net::PRank>>& rankings) {
    Module_Global::ShowGlobalLayerDefault(1, false);
    SetShown(rankingPanel, true);
    // Keeps its own copy of the list, so the shown ranking does not depend on the caller's vector.
    // Null entries leave their row's content untouched.
    m_rankings = rankings;
    FillRows(rankList, rankRowTemp, m_rankings.size(), m_rankRows);
    for (size_t i = 0; i < m_rankings.size() && i < m_rankRows.size(); ++i)
        if (const auto& rank = m_rankings[i])
            if (const auto item = bordlands::RankingItem::Of(m_rankRows[i])) item->RefreshItem(*rank);
}

// Each opening starts with no friend ticked. The rows are drawn at once from what the module holds
// now, and InvitationTick redraws them as newer answers come in.
void Window_PVP::OpenInvitePanel() {
    auto m = Module_Match::instance();
    if (!m) return;
    SetShown(inviteSub, true);
    m->m_invateCheck.clear();
    m->OnlineFriend();
    m->AllRemainTime();
    RefreshFriendRows();
}

void Window_PVP::RefreshFriendRows() {
    auto m = Module_Match::instance();
    if (!m) return;
    FillRows(friendList, friendRowTemp, m->m_friendOnline.size(), m_friendRows);
    for (size_t i = 0; i < m->m_friendOnline.size() && i < m_friendRows.size(); ++i) {
        auto row = m_friendRows[i];
        // The click handler holds the friend's record by shared pointer but the row only weakly. A
        // strong reference would let the row's own button keep the row alive.
        auto info = m->m_friendOnline[i];
        FriendInfo(row, info);
        if (auto b = row->GetComponent<engine::Button>())
            OnClick(b, this, "FriendClick",
                    [this, wrow = std::weak_ptr<engine::GameObject>(row), info] { FriendClick(wrow.lock(), info); });
    }
}

// Draws one friend's row from the module's data, so it can be repeated every second without losing
// ticks or cool-downs.
void Window_PVP::FriendInfo(const std::shared_ptr<engine::GameObject>& row,
                            const std::shared_ptr<net::PPlayerInfo>& info) {
    auto m = Module_Match::instance();
    if (!row || !info || !m) return;
    global::Module_Global::Services::friendRow(row, info, -1, 0, 1, 1, -1);
    auto button = row->GetComponent<engine::Button>();
    if (button) button->SetInteractable(true);
    auto remain = ChildComponent<engine::Text>(row, "remain");
    SetShown(remain, false);
    auto it = m->m_remainTime.find(info->roleId);
    // A friend invited a short while ago shows the time left and cannot be clicked. At 0 or below,
    // the text stays hidden and the row can be used.
    if (it != m->m_remainTime.end() && it->second > 0) {
        SetShown(remain, true);
        SetText(remain, TextLookupFunctions::GetString(219, 39, it->second));
        if (button) button->SetInteractable(false);
    }
    // Compared by role id and not by pointer, since a refreshed friend list may hold new objects
    // for the same players.
    const bool ticked = std::any_of(m->m_invateCheck.begin(), m->m_invateCheck.end(),
                                    [&](const auto& p) { return p && p->roleId == info->roleId; });
    SetShown(Child(row, "checkBg_Img"), ticked);
    SetShown(Child(row, "check_Img"), ticked);
}

void Window_PVP::FriendClick(const std::shared_ptr<engine::GameObject>& row,
                             const std::shared_ptr<net::PPlayerInfo>& info) {
    auto m = Module_Match::instance();
    auto frame = Child(row, "selectbox");
    // A row that no longer exists arrives as null, gives no frame and ends here.
    if (!m || !frame || !info) return;
    auto& ticks = m->m_invateCheck;
    auto it = std::find_if(ticks.begin(), ticks.end(), [&](const auto& p) { return p && p->roleId == info->roleId; });
    // The frame's own flag is the switch: a click inverts it, the check images follow, and the
    // list of ticks is brought into line. Testing the list before changing it keeps a friend from
    // being entered twice.
    const bool on = !frame->activeSelf();
    frame->SetActive(on);
    SetShown(Child(row, "checkBg_Img"), on);
    SetShown(Child(row, "check_Img"), on);
    if (!on && it != ticks.end()) ticks.erase(it);
    else if (on && it == ticks.end()) ticks.push_back(info);
}

void Window_PVP::Oncheckfried() {
    auto m = Module_Match::instance();
    if (!m) return;
    // Between one and five friends can be invited at once; with none or six, a message is shown
    // and nothing is sent.
    if (m->m_invateCheck.empty() || m->m_invateCheck.size() > 5) {
        Module_Global::ShowMessage(219, 31);
        return;
    }
    // Uses an empty list when the service has no friend list to give.
    const auto friends = level::battle::RoomServices::friendList.Or(std::vector<std::shared_ptr<net::PPlayerInfo>>{});
    std::vector<uint64_t> targets;
    for (const auto& tick : m->m_invateCheck) {
        if (!tick) continue;
        auto f =
            std::find_if(friends.begin(), friends.end(), [&](const auto& p) { return p && p->roleId == tick->roleId; });
        // A tick may be out of date by now, so each friend is looked up again and invited only if
        // still listed with state 1.
        if (f != friends.end() && (*f)->state == 1) targets.push_back(tick->roleId);
    }
    m->FriendFree(targets);
}

void Window_PVP::InvitationTick(float dt) {
    auto m = Module_Match::instance();
    // Clearing the timer while the panel is hidden gives the next opening a full second before its
    // first step.
    if (!ShownInHierarchy(inviteSub) || !friendList || !m) {
        m_remianOne = 0.0f;
    } else {
        m_remianOne += dt;
        if (m_remianOne > 1.0f) {
            // Keep the overshoot so the cool-downs follow real time.
            m_remianOne -= 1.0f;
            // Takes one second off each online friend's cool-down. At most one step is made per
            // frame, so after a frame of 3.2 seconds the remaining 2.2 are worked off over the
            // next frames.
            for (const auto& f : m->m_friendOnline)
                if (f) --m->m_remainTime[f->roleId];
            RefreshFriendRows();
        }
    }
    // Runs on every update, panel open or not, so the button follows the ticks without FriendClick
    // having to touch it.
    if (inviteBtn) inviteBtn->SetInteractable(m && !m->m_invateCheck.empty());
}

}  // namespace battleui
