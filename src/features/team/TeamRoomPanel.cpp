// The team room panel and its invite panel.
#include <algorithm>

#include "boot/config/ConfigManager.h"
#include "combat/creature/Creature.h"
#include "combat/levels/BattleAssets.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "features/chase/ChaseStarPanel.h"
#include "features/chase/ChaseTaskItem.h"
#include "features/chase/Module_Chase.h"
#include "features/global/Module_Global.h"
#include "features/home/Level_Home.h"
#include "features/home/Module_Home.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/pet/PetAssets.h"
#include "features/team/TeamWindows.h"
#include "level/Level.h"
#include "level/LevelLoading.h"
#include "level/battle/BattleServices.h"
#include "net/messages/Group25_Awake.h"
#include "net/messages/Records.h"
#include "ui/widgets/Binders.h"
#include "util/TextLookup.h"
#include "util/UiExtensions.h"
#include "ui/Parts.h"

namespace team {

namespace {

using chase::TaskType;
using util::TextLookupFunctions;
using util::UiExtensionMethods;
using M = Module_AwakeMatch;

// The scene names of the team-mate's character and pet, which the home keeps shown beside the player's.
const char* const kTeamPlayer = "teamplayer";
// HideOthersBut keeps creatures by these names, so they must match the names given when the
// creatures are made: the character gets its name in CreatTeamCreature, the pet in its CreatePet
// call.
const char* const kTeamPet = "teamFightingPet";

void Show(const Object& go, bool on) {
    if (go) go->SetActive(on);
}
template <class C>
void Show(const std::shared_ptr<C>& c, bool on) {
    if (c && c->gameObject()) c->gameObject()->SetActive(on);
}
using ui::SetText;
void Listen(const std::shared_ptr<engine::Button>& b, std::function<void()> click, const void* receiver) {
    if (b) b->onClick.AddListener(std::move(click), receiver, "OnClick");
}
// Interactable and grey together.
void Enable(const std::shared_ptr<engine::Button>& b, bool on) {
    if (!b) return;
    b->SetInteractable(on);
    UiExtensionMethods::SetGray(b->gameObject() ? b->gameObject()->transform() : nullptr, !on);
}
template <class T>
T* MessageOf(const core::ModuleEvent& e) {
    // Null when there is no message or it is of another type, so callers test the result before
    // they read it.
    return dynamic_cast<T*>(e.msg.get());
}

// Places the player's own home character at member i's place once the home has made it (it may still be loading
// when the room opens).
engine::Routine SetMasterPosition(int32_t i) {
    // Checks once per frame. The wait also ends when the current level is no longer the home, so
    // it does not run on in another level.
    for (;;) {
        const auto home = std::dynamic_pointer_cast<home::Level_Home>(level::Level::current);
        if (!home || core::IsLive(home->master())) break;
        co_await engine::NextFrame();
    }
    const auto m = M::instance();
    // The room may have emptied or shrunk during the wait, so the list and the index are checked
    // only now.
    if (!m || !m->matchInfos || i >= static_cast<int32_t>(m->matchInfos->size())) co_return;
    const auto& member = (*m->matchInfos)[static_cast<std::size_t>(i)];
    auto home = home::Module_Home::instance();
    if (!member || !home) co_return;
    home->DispatchEvent(home::Module_Home::EventSetMasterPosition,
                        core::Event_::PopWith(std::make_shared<ui::ShowCreatureInfo::SizeAndPos>(
                            AwakeWindow_Team::GetTransform(*member, i))),
                        true);
}

}  // namespace

// ---- the room panel ----

std::vector<ui::ModuleHandlerInfo> AwakeWindow_Team::ModuleHandlers() {
    return {UI_ME(AwakeWindow_Team, Module_AwakeMatch)};
}

void AwakeWindow_Team::Widgets(ui::WidgetBinder& b) {
    // The order matters: RefreshTaskDesc lights the entry at position k when the task has at least
    // k + 1 stars.
    b.Array(stars, {"team_panel/awakeMissionImage_scrollView/starframe/star_01",
                    "team_panel/awakeMissionImage_scrollView/starframe/star_02",
                    "team_panel/awakeMissionImage_scrollView/starframe/star_03"});
    b(leftButton, "team_panel/awakeMissionImage_scrollView/changePage_Btn_left");
    b(rightButton, "team_panel/awakeMissionImage_scrollView/changePage_Btn_right");
    b(stageButton, "team_panel/awakeMissionImage_scrollView/template/0/map_Img");
    b(stageName, "team_panel/awakeMissionName_Txt");
    b(captainFrame, "team_panel/captainFrame_Img");
    b(captainLevel, "team_panel/captainFrame_Img/captainLevel_Txt");
    b(captainName, "team_panel/captainFrame_Img/captainName_Txt");
    b(memberFrame, "team_panel/memberFrame_Img");
    b(memberName, "team_panel/memberFrame_Img/Name_Txt");
    b(memberLevel, "team_panel/memberFrame_Img/Level_Txt");
    b(readyMark, "team_panel/memberFrame_Img/ready_Img");
    b(kickButton, "team_panel/memberFrame_Img/TickOut");
    b(inviteButton, "team_panel/invite_Panel");
    b(openToggle, "team_panel/open_Toggle");
    b(remainPanel, "team_panel/remainchallengeCount");
    b(remainCount, "team_panel/remainchallengeCount/remainCount_Txt");
    b(resetButton, "team_panel/remainchallengeCount/resetBtn");
    b(noRewardHint, "team_panel/remainchallengeCount/noRewardHint");
    b(costPanel, "team_panel/costBloodCard");
    b(costCardText, "team_panel/costBloodCard/Image/Text");
    b(startButton, "team_panel/start_Btn");
    b(startText, "team_panel/start_Btn/start_text");
    b(startCost, "team_panel/start_Btn/Text");
    b(readyCost, "team_panel/ready_Btn/Text");
    b(readyButton, "team_panel/ready_Btn");
    b(cancelButton, "team_panel/cancel_Btn");
    b(memberRequire, "team_panel/memberRequire_Txt");
    b(chatButton, "team_panel/chat");
    b(chatNew, "team_panel/chat/newinfo");
    b(invitePanelRoot, "invite_panel");
    b(tipRoot, "tip");
    b(rewardParent, "team_panel/preaward_Panel/parent");
    b(starRewardPanel, "team_panel/starReward_Panel");
}

void AwakeWindow_Team::InitComponent() {
    // Set without notifying, as a change that notifies would look like a click and ask the server
    // to open or close the room.
    if (openToggle && openToggle->isOn()) openToggle->SetIsOnWithoutNotify(false);
    // The layout's own colour marks too few cards. It is read here, before RefreshTimes can paint
    // the text green.
    if (costCardText) notEnoughColor = costCardText->color();
    m_chaseRewardItems = chase::ChaseTaskItem::InitRewardItem(rewardParent);
    if (starRewardPanel) starPanel = starRewardPanel->GetOrAddComponent<chase::ChaseStarPanel>();
}

void AwakeWindow_Team::MultiLanguage() {
    const auto w = WindowCache();
    const auto root = w ? w->gameObject() : nullptr;
    if (!root) return;
    const std::pair<const char*, int32_t> labels[] = {{"team_panel/remainchallengeCount/Text", 1},
                                                      {"team_panel/starReward_panel/starReward_Txt", 2},
                                                      {"team_panel/pre_award_parent/pre_award_Txt", 3},
                                                      {"team_panel/remainchallengeCount/noRewardHint", 46}};
    for (const auto& [path, index] : labels) {
        const auto go = root->Find(path);
        const auto text = go ? go->GetComponent<engine::Text>() : nullptr;
        // A label missing from the layout is passed over, and the rest are still set.
        if (!text) continue;
        if (const auto s = TextLookupFunctions::TryGetEntry(M::kAwakeText, index)) text->SetText(*s);
    }
}

void AwakeWindow_Team::Index(int32_t value) {
    // The position already held redraws nothing. Initialize sets -1 first, so a stage found in the
    // list counts as a change even if it is the one shown last time.
    if (value == m_index) return;
    m_index = value;
    AssertIndex();
}

int32_t AwakeWindow_Team::PositionOf(int32_t stageId) const {
    for (std::size_t i = 0; i < taskList.size(); ++i)
        if (taskList[i] && taskList[i]->taskConfigInfo && taskList[i]->taskConfigInfo->ID == stageId)
            return static_cast<int32_t>(i);
    // -1 means the stage is not in the list; null entries and tasks without a config row do not
    // match.
    return -1;
}

bool AwakeWindow_Team::Initialize(const ui::WindowArgs& p) {
    static const std::vector<std::string> kShown = {"FightingPet", "player", kTeamPlayer, kTeamPet};
    // On a panel that is already initialised only the home's characters are hidden again; the
    // list, the listeners and the sub-windows stay as they are.
    if (!SubWindowBase::Initialize(p)) {
        if (auto home = home::Module_Home::instance()) home->HideOthersBut(kShown);
        return false;
    }
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    m_index = -1;
    const auto m = M::instance();
    const auto task = m ? m->CurrentTask() : nullptr;
    if (!task || !task->taskConfigInfo) return true;
    const auto campaign = chase::Module_Chase::instance();
    // The list is what the page arrows step through, so it holds stages of the current task's
    // kind.
    switch (task->taskType()) {
        case TaskType::Emergency:
            if (campaign) taskList = campaign->emergencyList();
            break;
        case TaskType::Awake: taskList = m->CanEnterList(); break;
        case TaskType::Nightmare:
            if (!campaign) break;
            // This branch appends where the others assign, so the old entries must go first. Only
            // nightmare tasks of the current task's level are kept.
            taskList.clear();
            for (const auto& t : campaign->CanEnterNightmareList)
                if (t && t->taskConfigInfo && t->taskConfigInfo->level == task->taskConfigInfo->level)
                    taskList.push_back(t);
            break;
        default: break;
    }
    // Shows the module's state without notifying, so that opening the panel sends no request.
    if (openToggle) openToggle->SetIsOnWithoutNotify(m->IsOpen);
    // PositionOf searches taskList, so this must come after the list is filled.
    Index(PositionOf(m->StageId()));
    Wire(true);
    // The stage choice ends when the panel is back; from here on hiding the window forward leaves
    // the room again.
    Window_TeamMatch::IsChooseStage = false;
    Show(chatNew, false);
    // The invite and purchase panels are made once and kept, so a later initialisation uses them
    // again.
    if (!inviteWindow && invitePanelRoot)
        inviteWindow = ui::SubWindowBase::CreateSubWindow<AwakeWindow_Invite>(WindowCache(), invitePanelRoot);
    if (!confirmWindow && tipRoot)
        confirmWindow = ui::SubWindowBase::CreateSubWindow<AwakeWindow_BuyTimes>(WindowCache(), tipRoot);
    if (auto home = home::Module_Home::instance()) home->HideOthersBut(kShown);
    RefreshMember();
    return true;
}

void AwakeWindow_Team::Wire(bool on) {
    // The old listeners go even when wiring on, so a second Wire(true) cannot make one click act
    // twice.
    for (const auto& b : {leftButton, rightButton, stageButton, inviteButton, resetButton, startButton, readyButton,
                          cancelButton, kickButton, chatButton})
        if (b) b->onClick.RemoveListeners(this);
    if (openToggle) openToggle->onValueChanged.RemoveListeners(this);
    if (!on) return;
    Listen(
        leftButton, [this] { OnPage(-1); }, this);
    Listen(
        rightButton, [this] { OnPage(1); }, this);
    Listen(
        stageButton, [this] { OnStagePicture(); }, this);
    Listen(
        inviteButton, [this] { OnInvite(); }, this);
    Listen(
        resetButton,
        [this] {
            if (confirmWindow) confirmWindow->Initialize();
        },
        this);
    Listen(
        startButton, [this] { OnStart(); }, this);
    // Ready and cancel share one rule: they need a team-mate and a stage the player may enter. The
    // captain's start does not pass here but through OnStart, which tells the player what is
    // missing.
    const auto ready = [](bool on) {
        const auto m = M::instance();
        if (m && m->HasTeamMember() && m->CanEnter(M::PlayerId(), m->StageId())) m->Request_Readly(on);
    };
    Listen(
        readyButton, [ready] { ready(true); }, this);
    Listen(
        cancelButton, [ready] { ready(false); }, this);
    Listen(
        kickButton,
        [] {
            const auto m = M::instance();
            // Removing the team-mate is an exit request sent with their id instead of the player's
            // own.
            if (m && m->HasTeamMember()) m->Request_ExitRoom(m->TeamFriend());
        },
        this);
    Listen(
        chatButton, [] { M::Services::openTeamChat(); }, this);
    // The click only sends the request. When the reply comes, _ME sets the toggle to the state the
    // module holds.
    if (openToggle)
        openToggle->onValueChanged.AddListener(
            [](bool state) {
                if (auto m = M::instance()) m->Request_OpenRoom(state, false);
            },
            this, "OnOpenRoom");
}

bool AwakeWindow_Team::UnInitialize(bool hide) {
    // Keeps the second of two calls from switching the global layer again; Initialize shows it and
    // this hides it.
    if (!isInit) return false;
    global::Module_Global::ShowGlobalLayerDefault(1, false);
    Wire(false);
    return SubWindowBase::UnInitialize(hide);
}

bool AwakeWindow_Team::OnReturn() {
    // The invite panel lies on top, so going back closes it first and the room stays.
    if (inviteWindow && inviteWindow->isInit) return inviteWindow->OnReturn();
    if (!isInit) return false;
    if (auto m = M::instance()) m->Request_ExitRoom(M::PlayerId());
    // Only the request goes out here. True keeps the window from going back by itself; _ME hides
    // it when the exit is confirmed.
    return true;
}

ui::ShowCreatureInfo::SizeAndPos AwakeWindow_Team::GetTransform(const net::PMatchProcessInfo& info, int32_t i) {
    // The places are stored under roleProto + 10000, one entry for each position in the room:
    // roleProto 3 at position 1 reads entry 1 of row 10003.
    if (const auto row = boot::ConfigManager::Get<ui::ShowCreatureInfo>(info.roleProto + 10000))
        if (const auto entry = row->GetDataByIndex(i);
            entry && entry->data && !entry->data->empty() && entry->data->front())
            return *entry->data->front();
    // Used when the table has no place: normal size, turned by 90 degrees, and 1.65 units further
    // along x for each position, so member 0 stands at x = 0 and member 1 at x = 1.65.
    ui::ShowCreatureInfo::SizeAndPos place;
    place.size = 1;
    place.pos = {static_cast<float>(i) * 1.65f, 0, 0};
    place.rotation = {0, 90, 0};
    return place;
}

void AwakeWindow_Team::DestroyTeamCreatures() {
    ++m_mateVersion;  // a character still loading for the old list is not made
    for (auto* c : {&teamPlayer, &teamPlayerPet}) {
        // The level may have destroyed the creature already, so Destroy is called only on a live
        // one; the pointer is dropped either way.
        if (core::IsLive(*c)) (*c)->Destroy();
        c->reset();
    }
}

void AwakeWindow_Team::CreatTeamCreature(const net::PMatchProcessInfo& info, int32_t i) {
    const auto place = GetTransform(info, i);
    // A member without fashion data gets weapon 0. When the weapon has no item row, no character
    // is made, and the return comes before the screen is locked, so there is no lock to release.
    const uint32_t weapon = info.fashion ? info.fashion->weapon : 0;
    if (!items::PropItemInfo::Find(static_cast<int32_t>(weapon))) return;
    global::Module_Global::LockUI("", 0.5f, 0.0f, 0, 7);
    auto assets = std::make_shared<std::vector<std::string>>();
    combat::BattleAssets::BuildPlayerSimplePreloadAssets(info, *assets);
    // A copy, because the member list may be replaced while the assets load.
    auto copy = std::static_pointer_cast<net::PMatchProcessInfo>(info.Clone());
    // Taken when loading starts and compared when it ends. If this is 4 and DestroyTeamCreatures
    // has raised the panel's number to 5 by then, the character belongs to an old list and is not
    // made.
    const uint32_t version = m_mateVersion;
    // Weak, so that loading does not keep a closed panel alive; the callback stops when the panel
    // is gone.
    std::weak_ptr<AwakeWindow_Team> self = std::static_pointer_cast<AwakeWindow_Team>(shared_from_this());
    // Shared with the callback, which may run before PrepareAssetsStatic returns. The check after
    // the call uses it to avoid releasing the lock a second time.
    auto answered = std::make_shared<bool>(false);
    auto handle = level::Level::PrepareAssetsStatic(*assets, [self, copy, place, version, assets, answered](bool ok) {
        // The lock goes whatever the outcome: a failed preparation never leaves the room stuck.
        *answered = true;
        global::Module_Global::UnLockUI();
        auto w = self.lock();
        auto home = home::Module_Home::instance();
        if (!ok || !w || !home || w->m_mateVersion != version) return;
        auto c = home->CreatePlayer(*copy, place.pos, core::CreatureDirection::FORWARD, false, false);
        if (!c) return;
        c->uiName = kTeamPlayer;
        if (const auto go = c->gameObject()) {
            go->SetName(kTeamPlayer);
            go->transform()->SetLocalEulerAngles(place.rotation);
            go->transform()->SetLocalScale({place.size, place.size, place.size});
        }
        w->teamPlayer = c;
        // The pet starts loading only after its owner stands, and is placed from the same
        // position.
        if (copy->pet && copy->pet->itemTypeId != 0) w->CreatTeamPet(*copy->pet, place.pos);
    });
    // Without a level nothing runs: the lock goes at once.
    if (!*answered && !handle.valid()) global::Module_Global::UnLockUI();
}

void AwakeWindow_Team::CreatTeamPet(const net::PItem& item, const engine::Vector3& at) {
    const auto pet = pet::PetAssets::petOfItem(item);
    if (!pet) return;
    auto assets = std::make_shared<std::vector<std::string>>();
    pet::PetAssets::BuildPetSimplePreloadAssets(pet.get(), *assets, 2);
    // Read after the owner passed its own version check, so it is the number of the same member
    // list.
    const uint32_t version = m_mateVersion;
    std::weak_ptr<AwakeWindow_Team> self = std::static_pointer_cast<AwakeWindow_Team>(shared_from_this());
    level::Level::PrepareAssetsStatic(*assets, [self, pet, at, version, assets](bool ok) {
        auto w = self.lock();
        auto home = home::Module_Home::instance();
        if (!ok || !w || !home || w->m_mateVersion != version) return;
        const auto row = boot::ConfigManager::Get<ui::ShowCreatureInfo>(pet->ID());
        const auto entry = row ? row->GetDataByIndex(0) : nullptr;
        // A character falls back to a computed place, but a pet without a place in the table is
        // logged and not made.
        if (!entry || !entry->data || entry->data->empty() || !entry->data->front()) {
            core::Logger::LogError(
                "没有配置config_showCreatureInfo表。宠物ID = {0}, 没有出生位置信息。宠物模型创建失败", pet->ID());
            return;
        }
        const auto& place = *entry->data->front();
        auto c = home->CreatePet(pet->UpGradeInfo(), kTeamPet, true);
        if (!c) return;
        if (const auto go = c->gameObject()) {
            // The table's position is an offset from the owner: an owner at x = 1.65 and an offset
            // of 0.5 put the pet at x = 2.15.
            go->transform()->SetLocalPosition(at + place.pos);
            go->transform()->SetLocalEulerAngles(place.rotation);
            // The size multiplies the scale the pet already has, whereas the character's scale is
            // replaced.
            go->transform()->SetLocalScale(go->transform()->localScale() * place.size);
        }
        w->teamPlayerPet = c;
    });
}

void AwakeWindow_Team::RefreshMember() {
    const auto m = M::instance();
    // The invite button and the member frame take turns: one shows while the second place is free,
    // the other once it is taken.
    const bool pair = m && m->HasTeamMember();
    if (inviteButton) inviteButton->SetInteractable(!pair);
    Show(inviteButton, !pair);
    Show(memberFrame, pair);
    if (!m || !m->matchInfos) return;
    const auto& members = *m->matchInfos;
    const uint64_t me = M::PlayerId();
    // Must come before the loop, because it raises the version that the loads started below take
    // with them.
    DestroyTeamCreatures();
    const Object frames[] = {captainFrame, memberFrame};
    // The room has two places: position 0 is the captain's, position 1 the member's.
    for (std::size_t i = 0; i < members.size() && i < 2; ++i) {
        const auto& member = members[i];
        if (!member) continue;
        // Only the other player's character is made here. The player's own already belongs to the
        // home and is just moved, by a routine that waits for it to exist.
        if (member->roleId != me) CreatTeamCreature(*member, static_cast<int32_t>(i));
        else if (auto host = level::LevelLoading::RootBehaviour())
            host->StartRoutine(SetMasterPosition(static_cast<int32_t>(i)), "SetMasterPosition");
        if (frames[i]) ui::RoleInfoBinder(frames[i]->transform()).Bind(member);
    }
    if (!members.empty() && members.front()) {
        SetText(captainLevel, std::to_string(members.front()->level));
        SetText(captainName, members.front()->roleName);
    }
    RefreshButtonState();
}

void AwakeWindow_Team::RefreshButtonState() {
    const auto m = M::instance();
    if (!m) return;
    const auto task = m->CurrentTask();
    const bool captain = m->MasterIsCaptain();
    const bool ready = m->MasterIsReady();
    // The size is checked before position 1 is read, so a list with the captain alone gives no
    // mate.
    const auto mate = m->HasTeamMember() && m->matchInfos->size() > 1 ? (*m->matchInfos)[1] : nullptr;
    // Set back to shown and enabled first; the conditions further down then hide or grey it, and
    // no grey is left from an earlier state.
    Show(startButton, true);
    Enable(startButton, true);
    Show(readyMark, mate && mate->state);
    Show(readyButton, !captain && !ready);
    Show(cancelButton, !captain && ready);
    const auto row = task ? task->taskConfigInfo : nullptr;
    // A stage for a single player has nothing to open to others, so the toggle is hidden even from
    // the captain.
    Show(openToggle, captain && row && row->teamType != chase::TeamType::Single);
    Show(kickButton, captain);
    const bool emergency = task && task->taskType() == TaskType::Emergency;
    Show(leftButton, !emergency);
    Show(rightButton, !emergency);
    // The picture leads to the stage choice, which only the awake stages offer.
    if (stageButton) stageButton->SetInteractable(task && task->taskType() == TaskType::Awake);
    if (!emergency) {
        // The arrows stop at the ends of the list and work for the captain only. With three tasks,
        // position 0 has just the right arrow, 1 has both and 2 just the left. The size is cast to
        // a signed value before 1 is taken off, so an empty list gives -1 and does not wrap.
        Enable(leftButton, m_index >= 1 && captain);
        Enable(rightButton, m_index < static_cast<int32_t>(taskList.size()) - 1 && captain);
    }
    if (!captain) {
        Show(startButton, false);
        return;
    }
    const bool alone = row && row->teamType == chase::TeamType::Double && !m->HasTeamMember();
    // Only greyed, not disabled: the click still reaches OnStart, which tells the captain that a
    // team-mate is needed.
    if (alone) UiExtensionMethods::SetGray(startButton ? startButton->gameObject()->transform() : nullptr, true);
    SetText(startText, TextLookupFunctions::GetString(M::kAwakeText, alone ? 17 : 16));
}

void AwakeWindow_Team::RefreshTimes() {
    const auto m = M::instance();
    const auto task = m ? m->CurrentTask() : nullptr;
    if (!task || !task->taskConfigInfo) return;
    const bool emergency = task->taskType() == TaskType::Emergency;
    Show(costPanel, emergency);
    Show(remainPanel, !emergency);
    if (!emergency) {
        // Nightmare tasks and the active task count their runs on the task; the others draw on the
        // module's shared count. AwakeWindow_BuyTimes divides them in the same way.
        const int32_t n =
            task->taskType() == TaskType::Nightmare || m->CurrentTaskIsActive() ? task->canEnterTimes() : m->enterTimes;
        SetText(remainCount, std::to_string(n));
        Show(resetButton, n < 1);
        // The hint shows once the runs are used up, but only on stages that do not set limitEnter.
        Show(noRewardHint, n <= 0 && !task->taskConfigInfo->limitEnter);
        return;
    }
    // The card cost: the second field of the first cost entry.
    int32_t cost = 0;
    if (const auto& c = task->taskConfigInfo->cost; c && !c->empty()) {
        const auto& entry = c->front();
        // The number after the first dash is the cost: "12-5" gives 5. An entry without a dash
        // leaves 0.
        if (const auto dash = entry.find('-'); dash != std::string::npos) {
            // std::stoi throws on text that is not a number and on values too large for an int.
            // The cost then stays 0 and the entry is logged, so one bad row does not stop the
            // panel.
            try {
                cost = std::stoi(entry.substr(dash + 1));
            } catch (...) {
                core::Logger::LogWarning("AwakeWindow_Team: bad cost [{0}]", entry);
            }
        }
    }
    SetText(costCardText, "×" + std::to_string(cost));
    const auto bag = items::Module_Equip::instance();
    // Without the equipment module the panel counts 0 cards, which is still enough for a cost of
    // 0.
    const uint32_t cards = bag ? bag->bloodCardNum() : 0;
    // Held cards against the price, not against the task's run count.
    if (costCardText)
        costCardText->SetColor(static_cast<int64_t>(cards) >= cost ? engine::Color{0, 1, 0, 1} : notEnoughColor);
}

void AwakeWindow_Team::RefreshTaskDesc() {
    const auto m = M::instance();
    const auto task = m ? m->CurrentTask() : nullptr;
    if (task && task->taskConfigInfo) {
        const auto& row = *task->taskConfigInfo;
        SetText(memberRequire, TextLookupFunctions::GetString(M::kRequireText, static_cast<int32_t>(row.teamType)));
        chase::ChaseTaskItem::ShowRewards(&row, m_chaseRewardItems, true, true);
        SetText(stageName, row.name());
        // Start and ready show the same text, because captain and member see different buttons for
        // the same fatigue cost.
        const std::string cost = util::FormatFunctions::Format("(     ×{0})", row.fatigueCount);
        SetText(startCost, cost);
        SetText(readyCost, cost);
    }
    if (task && starPanel) starPanel->RefreshPanel(task, false);
    // With 2 stars, k = 0 and k = 1 are shown and k = 2 is hidden; without a task all are hidden.
    for (std::size_t k = 0; k < stars.size(); ++k) Show(stars[k], task && task->star() >= static_cast<int32_t>(k + 1));
}

void AwakeWindow_Team::AssertIndex() {
    // What is drawn comes from the module's current task, not from taskList at m_index; the
    // position only decides which arrows work. That is why a task change notice can call this
    // directly.
    RefreshButtonState();
    RefreshTimes();
    const auto m = M::instance();
    const auto task = m ? m->CurrentTask() : nullptr;
    if (task && task->taskConfigInfo && stageButton)
        chase::ChaseTaskItem::SetStageIcon(stageButton->gameObject(), task->taskConfigInfo.get());
    RefreshTaskDesc();
}

void AwakeWindow_Team::OnStart() {
    const auto m = M::instance();
    if (!m || !m->MasterIsCaptain()) return;
    // The result is a set of flags, and 0 means the stage can start. A missing team-mate is
    // reported before a single-player limit, so one click shows at most one message.
    const int32_t check = m->CheckTask(m->CurrentTask());
    // The captain starts by reporting ready, with the same request the member's ready button
    // sends.
    if (check == 0) m->Request_Readly(true);
    else if (check & kNeedsMate) global::Module_Global::ShowMessage(M::kAwakeText, 5);
    else if (check & kSingleOnly) global::Module_Global::ShowMessage(M::kAwakeText, 12);
}

void AwakeWindow_Team::OnPage(int32_t step) {
    const auto m = M::instance();
    // An empty list must stop here, as the clamp below would get an upper bound of -1.
    if (!m || taskList.empty()) return;
    // Past an end the position stays on the last valid entry: with three tasks, one step right
    // from 2 gives 2.
    const int32_t at = std::clamp<int32_t>(m_index + step, 0, static_cast<int32_t>(taskList.size()) - 1);
    const auto& t = taskList[static_cast<std::size_t>(at)];
    // m_index is not changed here. It moves when the switch reply arrives in _ME, so a refused
    // switch leaves the position as it was.
    if (t && t->taskConfigInfo) m->Request_SwitchStage(t->taskConfigInfo->ID);
}

void AwakeWindow_Team::OnStagePicture() {
    const auto m = M::instance();
    if (!m || !m->MasterIsCaptain()) return;
    // Must be set before the window hides, because Window_TeamMatch::OnHide reads it to decide
    // whether to leave the room.
    Window_TeamMatch::IsChooseStage = true;
    UnInitialize(false);
    if (auto w = WindowCache()) w->Hide();
}

void AwakeWindow_Team::OnInvite() {
    const auto m = M::instance();
    if (!m || m->HasTeamMember()) return;
    const auto task = m->CurrentTask();
    // On a single-player stage the player gets a message and the invite panel stays closed.
    if (task && task->taskConfigInfo && task->taskConfigInfo->teamType == chase::TeamType::Single) {
        global::Module_Global::ShowMessage(M::kAwakeText, 14);
        return;
    }
    if (inviteWindow) inviteWindow->Initialize();
}

void AwakeWindow_Team::_ME(core::ModuleEventOf<Module_AwakeMatch>& e) {
    const auto m = M::instance();
    if (!m) return;
    const std::string& name = e.moduleEvent;
    if (name == M::Notice_CurrentTaskChange) {
        AssertIndex();
    } else if (name == M::Response_SwitchStage) {
        const auto* r = MessageOf<net::ScTeamPveSwitchStage>(e);
        if (!r) return;
        // A refusal shows its message and keeps the position; only a success moves to the stage
        // named in the reply.
        if (r->result != 0) global::Module_Global::ShowMessage(M::kSwitchErrors, r->result);
        else Index(PositionOf(r->stageId));
    } else if (name == M::Response_ExitRoom) {
        const auto* r = MessageOf<net::ScTeamPveExitRoom>(e);
        // A refused exit changes nothing, and the player stays in the room.
        if (!r || r->result != 0) return;
        // Out of the room: the team-mate no longer stands beside the player.
        DestroyTeamCreatures();
        UnInitialize(false);
        if (auto w = WindowCache()) w->Hide();
    } else if (name == M::Notice_MatchSuccess) {
        const auto* r = MessageOf<net::ScTeamPveMatchSuccess>(e);
        if (!r || r->result != 0) return;
        const auto task = m->CurrentTask();
        const auto campaign = chase::Module_Chase::instance();
        if (task && campaign && task->taskType() == TaskType::Nightmare) taskList = campaign->CanEnterNightmareList;
        else if (task && campaign && task->taskType() == TaskType::Emergency) taskList = campaign->emergencyList();
        else taskList = m->CanEnterList();
        // The members may have changed with the match, so the frames and the team-mate's character
        // are made anew.
        RefreshMember();
    } else if (name == M::Response_OpenRoom) {
        const auto* r = MessageOf<net::ScTeamPveOpenRoom>(e);
        if (r && r->result != 0) global::Module_Global::ShowMessage(M::kOpenErrors, r->result);
        // Done after a refusal as well, so a toggle the player has just flipped goes back to the
        // module's state.
        if (openToggle) openToggle->SetIsOnWithoutNotify(m->IsOpen);
    } else if (name == M::Response_BuyEnterTime) {
        // The purchase panel shows errors and closes itself; here only the figures are redrawn,
        // whatever the result.
        RefreshTimes();
    } else if (name == M::Notice_ReadlyStateChange) {
        RefreshButtonState();
    }
}

void AwakeWindow_Team::OnDestroy() {
    // Also raises the version, so a team-mate still loading is not made for a destroyed panel.
    DestroyTeamCreatures();
    if (inviteWindow) inviteWindow->Destroy();
    if (confirmWindow) confirmWindow->Destroy();
    inviteWindow = nullptr;
    confirmWindow = nullptr;
    ui::SubWindowBase::OnDestroy();
}

void AwakeWindow_Team::PoolReset() {
    taskList.clear();
    m_chaseRewardItems.clear();
    starPanel = nullptr;
    // Only the references are dropped here; DestroyTeamCreatures is what takes the creatures out
    // of the scene.
    teamPlayer = teamPlayerPet = nullptr;
    inviteWindow = nullptr;
    confirmWindow = nullptr;
    m_index = -1;
    ui::SubWindowBase::PoolReset();
}

// ---- the invite panel ----

bool AwakeWindow_Invite::Checked(uint64_t roleId) const {
    // Compared by role id, not by pointer, so two records of the same player count as one.
    return std::any_of(Check.begin(), Check.end(), [roleId](const auto& p) { return p && p->roleId == roleId; });
}

bool AwakeWindow_Invite::Initialize(const ui::WindowArgs& p) {
    // On a panel that is already open nothing is rebuilt, and the player's selection stays.
    if (!SubWindowBase::Initialize(p)) return false;
    Check.clear();
    candidates.clear();
    const uint64_t me = M::PlayerId();
    // Friends come first. Entries with state 0 and the player are left out, here and for the union
    // members below.
    for (const auto& f : level::battle::RoomServices::friendList())
        if (f && f->state != 0 && f->roleId != me) candidates.push_back(f);
    for (const auto& u : M::Services::unionMembers()) {
        if (!u || u->roleId == me || u->state == 0) continue;
        // A union member who is also a friend is listed once, with the friend's record.
        if (std::none_of(candidates.begin(), candidates.end(), [&](const auto& c) { return c->roleId == u->roleId; }))
            candidates.push_back(u);
    }
    DropRows();
    if (rowTemplate && list) {
        // The template stays hidden; only its copies are shown.
        rowTemplate->gameObject()->SetActive(false);
        for (std::size_t i = 0; i < candidates.size(); ++i) {
            auto row = engine::GameObject::Instantiate(rowTemplate->gameObject(), list->gameObject());
            if (!row) continue;
            row->SetActive(true);
            global::Module_Global::Services::friendRow(row, candidates[i], -1, 0, 1, -1, -1);
            // Check was emptied above, so each row starts unselected.
            Show(row->Find("selectbox"), false);
            // The row keeps its index by value and RowClick uses it on candidates, so that list
            // must not change order while the rows stand.
            if (auto b = row->GetComponent<engine::Button>())
                Listen(
                    b, [this, i] { RowClick(i); }, this);
            rows.push_back(row);
        }
    }
    Listen(
        inviteButton, [this] { Invite(); }, this);
    Listen(
        closeButton, [this] { UnInitialize(true); }, this);
    return true;
}

// Returns whether the player is selected afterwards, not whether the call succeeded; RowClick
// shows the row's box by it.
bool AwakeWindow_Invite::Toggle(const std::shared_ptr<net::PPlayerInfo>& player, bool on) {
    if (!player) return false;
    if (!on) {
        std::erase_if(Check, [&](const auto& c) { return c && c->roleId == player->roleId; });
        return false;
    }
    // Must come before the limit check: a player already selected stays selected when the list is
    // full, and is not added twice.
    if (Checked(player->roleId)) return true;
    // At the limit the player is told and the row stays unselected; removing someone makes room
    // again.
    if (Check.size() >= kMaxChecks) {
        global::Module_Global::ShowMessage(M::kInviteFull, 0);
        return false;
    }
    Check.push_back(player);
    return true;
}

void AwakeWindow_Invite::RowClick(std::size_t index) {
    if (index >= candidates.size()) return;
    const auto box = index < rows.size() && rows[index] ? rows[index]->Find("selectbox") : nullptr;
    const bool checked = Checked(candidates[index]->roleId);
    // The click asks for the opposite state, but the box follows the answer, which stays false
    // when the selection is full.
    const bool now = Toggle(candidates[index], !checked);
    Show(box, now);
}

void AwakeWindow_Invite::Invite() {
    // Must come before UnInitialize, which empties Check.
    if (auto m = M::instance()) m->SendInvitations(Check);
    UnInitialize(true);
}

void AwakeWindow_Invite::DropRows() {
    // The copies are objects in the scene, so they are destroyed explicitly; clearing the list
    // alone would only drop the references.
    for (const auto& r : rows)
        if (r) engine::Destroy(r);
    rows.clear();
}

bool AwakeWindow_Invite::UnInitialize(bool hide) {
    if (!isInit) return false;
    // Initialize adds these two listeners each time the panel opens, so leaving them would send
    // the invitations twice after reopening.
    for (const auto& b : {inviteButton, closeButton})
        if (b) b->onClick.RemoveListeners(this);
    DropRows();
    candidates.clear();
    Check.clear();
    return SubWindowBase::UnInitialize(hide);
}

void AwakeWindow_Invite::PoolReset() {
    Check.clear();
    candidates.clear();
    rows.clear();
    ui::SubWindowBase::PoolReset();
}

}  // namespace team
