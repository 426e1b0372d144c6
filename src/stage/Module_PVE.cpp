/*
 * Carries one PVE stage from its start to its settled result. The mode-specific starts go through
 * OnPVEStart, which wipes the last stage's state before it loads the level, and they write their
 * own first-entry flags, revive data or props only after it returns. The fight then fills the
 * statistics and kill list, which GetPveDatas packs into the over message. SendPVEState chooses
 * the way out: the team connection in team mode, otherwise a server message or a hook picked by
 * the reopen kind. The _Packet replies end the wait, store the settlement and raise module events
 * for listeners. Neighbouring modules are reached through the static hooks.
 */
#include "stage/Module_PVE.h"

#include <cmath>

#include "boot/config/ConfigManager.h"
#include "combat/buff/BuffInfo.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/PacketHandlers.h"
#include "core/text/Format.h"
#include "engine/platform/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "level/LevelInfo.h"
#include "level/battle/BattleServices.h"
#include "net/Session.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group07_TeamRoom.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Group25_Awake.h"
#include "net/messages/Records.h"
#include "stage/Module_PVEEvent.h"

namespace stage {

core::Hook<void(std::shared_ptr<net::PacketObject>)> Module_PVE::send{"Module_PVE::send"};
core::Hook<void(int32_t levelId)> Module_PVE::loadLevel{"Module_PVE::loadLevel"};
core::Hook<void(int32_t homeIcon)> Module_PVE::setHomeAction{"Module_PVE::setHomeAction"};
core::Hook<int32_t()> Module_PVE::homeAction{"Module_PVE::homeAction"};
core::Hook<void()> Module_PVE::openUnionBossWindow{"Module_PVE::openUnionBossWindow"};
core::Hook<void()> Module_PVE::clearSneakSuccess{"Module_PVE::clearSneakSuccess"};
core::Hook<int32_t(int32_t stageId)> Module_PVE::chaseTaskEnterTimes{"Module_PVE::chaseTaskEnterTimes"};
core::Hook<bool()> Module_PVE::lastChaseTaskHasThreeStars{"Module_PVE::lastChaseTaskHasThreeStars"};
core::Hook<void(int32_t overStar)> Module_PVE::onChaseTaskFinish{"Module_PVE::onChaseTaskFinish"};
core::Hook<std::shared_ptr<void>()> Module_PVE::lastChaseTaskInfo{"Module_PVE::lastChaseTaskInfo"};
core::Hook<void()> Module_PVE::clearPetLevelTask{"Module_PVE::clearPetLevelTask"};
core::Hook<void(PVEOverState)> Module_PVE::bordlandsResult{"Module_PVE::bordlandsResult"};
core::Hook<void(PVEOverState)> Module_PVE::labyrinthResult{"Module_PVE::labyrinthResult"};
core::Hook<void(PVEOverState)> Module_PVE::unionResult{"Module_PVE::unionResult"};
core::Hook<void()> Module_PVE::exitAwakeRoom{"Module_PVE::exitAwakeRoom"};
core::Hook<void(int32_t table, int32_t row)> Module_PVE::showText{"Module_PVE::showText"};
core::Hook<void()> Module_PVE::setLevelBehaviourCanDestory{"Module_PVE::setLevelBehaviourCanDestory"};
core::Hook<bool(int32_t itemId)> Module_PVE::isTrapProp{"Module_PVE::isTrapProp"};
core::Hook<std::vector<int32_t>()> Module_PVE::allItemTypeIds{"Module_PVE::allItemTypeIds"};

namespace {

// The caller spells out M, and that picks one of the _Packet overloads; the bare address of an
// overloaded method would be ambiguous.
template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_PVE::*method)(M)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

// The home action after a stage, by reopen kind 0 to 7.
constexpr int32_t kHomeIcons[] = {15, 20, 19, 10, 9, 13, 29, 28};

// Toward zero into 32 bits, negatives to 0.
uint32_t ToUnsigned(float v) {
    // The range is checked before the cast because converting NaN or an out-of-range float to an
    // integer is undefined. The upper limit rounds to 2^32 as a float, so the largest value that
    // reaches the cast is 4294967040, which fits.
    return v <= 0 || std::isnan(v) ? 0u : v >= 4294967295.0f ? 4294967295u : static_cast<uint32_t>(v);
}

}  // namespace

std::vector<core::PacketHandlerInfo> Module_PVE::PacketHandlers() {
    using T = Module_PVE;
    // A _Packet overload missing from this list is not handed to the packet table; a new reply
    // needs an entry here as well as its method.
    return {HandlerOf<net::ScChaseTaskOver&>(&T::_Packet), HandlerOf<net::ScSpriteTaskOver&>(&T::_Packet),
            HandlerOf<net::ScChaseRoleReborn&>(&T::_Packet), HandlerOf<net::ScChaseBossReward&>(&T::_Packet)};
}

void Module_PVE::ResetHooks() {
    // Any value not above 0 switches the override off, so stageEventId reads the stage's own id
    // again.
    TEST_SCENE_EVENT_ID = -1000;
    send.Set([](std::shared_ptr<net::PacketObject> m) {
        // With no session the message is dropped without a log line, so callers get no sign that
        // nothing was sent.
        if (auto s = net::Session::instance()) s->Send(std::move(m));
    });
    loadLevel.Set([](int32_t id) { core::Game::LoadLevel(id, true); });
}

// ---- stage data ----

void Module_PVE::reopenPanelType(PVEReOpenPanel value) {
    m_reopenPanel = value;
    // Zeroed first so that None (-1) and Count (8), which leave at the range check, end with no
    // home action instead of the last stage's.
    m_homeAction = 0;
    setHomeAction(0);
    const auto i = static_cast<int32_t>(value);
    if (i < 0 || i > 7) return;
    if (value == PVEReOpenPanel::UnionBoss) openUnionBossWindow();
    // The kind's number is the index: Labyrinth is 2 and gives 19, UnionBoss is 6 and gives 29.
    // The range check above must match the table's eight entries, so a new kind needs both
    // changed.
    m_homeAction = kHomeIcons[i];
    setHomeAction(m_homeAction);
}

int32_t Module_PVE::stageEventId() const {
    if (TEST_SCENE_EVENT_ID > 0) return TEST_SCENE_EVENT_ID;
    return currrentStage ? currrentStage->sceneEventId : 0;
}

// A team start whose room has fewer than two members online also counts as standalone. The answer
// can change during a stage, whereas isTeamMode keeps the value given at the start and is what
// decides the route of the result.
bool Module_PVE::isStandalonePVE() const {
    if (!isTeamMode) return true;
    auto team = level::battle::Module_Team::instance();
    return !team || team->onlineMembers.size() < 2;
}

std::shared_ptr<net::PTeamMemberInfo> Module_PVE::roomLeaderRecord() const {
    auto team = level::battle::Module_Team::instance();
    // The check for an empty room also makes front() valid below, where no member is marked as
    // leader.
    if (isStandalonePVE() || !team || team->members().empty()) return nullptr;
    for (const auto& member : team->members())
        if (member && member->teamLeader) return member;
    return team->members().front();
}

// ---- starts ----

void Module_PVE::OnPVEStart(int32_t stageId, PVEReOpenPanel type, bool teamMode) {
    isTeamMode = teamMode;
    // ClearPveCache does not touch the statistics, so they are zeroed separately here.
    InitPveGameData();
    GetLocalAutoBattleRecord();
    ClearPveCache();
    // Has to follow ClearPveCache, which sets both flags to false. The mode-specific starts
    // overwrite them once this method returns.
    isFirstEnterStage = enterForFirstTime = TEST_SCENE_EVENT_ID > 0;
    // Set before the log line and the level check, since stageEventId and both level paths read
    // it. An unknown stage id leaves it null and ends in the error at the bottom.
    currrentStage = boot::ConfigManager::Get<StageInfo>(stageId);
    core::Logger::LogDetail("pve stage start! stage = {0},sceneEventId = {1}", stageId, stageEventId());
    reopenPanelType(type);
    if (currrentStage && !level::LevelInfo::findById(currrentStage->levelInfoId)) {
        // Loading would do nothing: the stage could never be played or finished. Said to the player as well.
        const std::string error =
            util::FormatFunctions::Format("Stage [{0}] cannot start: its level [{1}] is not in the level table.",
                                          stageId, currrentStage->levelInfoId);
        core::Logger::LogError("{0}", error);
        level::battle::RoomServices::showMessage(error);
        // With the stage dropped, stageId() gives 0 and auto battle reads as disabled. The reopen
        // kind and home action set above stay in place.
        currrentStage.reset();
        return;
    }
    // Whatever the hook runs before it returns still sees the provisional first-entry flags and a
    // revive limit of -1, because the mode-specific starts fill those in afterwards.
    if (currrentStage) loadLevel(currrentStage->levelInfoId);
    else core::Logger::LogError("pve ready to start,load stage error ,stageId is {0},please check config", stageId);
}

void Module_PVE::OnScRoleStartChase(const net::ScChaseTaskStart& chaseTasks, bool chase) {
    // May be stored before the start because ClearPveCache leaves this field alone.
    assistMemberInfo = chaseTasks.assistInfo;
    OnPVEStart(chaseTasks.stageId, chase ? PVEReOpenPanel::ChasePanel : PVEReOpenPanel::PetPanel, false);
    isFirstEnterStage = chaseTasks.isFirst != 0 || TEST_SCENE_EVENT_ID > 0;
    // The enter count is -1 when the hook is unbound, and that does not count as a first entry: 0
    // gives true, -1 and 3 give false.
    enterForFirstTime = GetChaseTaskEnterTimes(chaseTasks.stageId) == 0 || TEST_SCENE_EVENT_ID > 0;
    // Has to come after OnPVEStart, whose cache clearing sets the revive limit to -1 and empties
    // the item map.
    RefreshRebornData(chaseTasks.rebornTime, chaseTasks.rebornItem);
}

void Module_PVE::OnScRoleStartBordland(int32_t stageId, uint32_t overTimes) {
    OnPVEStart(stageId, PVEReOpenPanel::Borderlands, false);
    isFirstEnterStage = overTimes == 0;
    enterForFirstTime = false;
}

void Module_PVE::OnScLabyrinthChallenge(int32_t stageId, const std::vector<int16_t>& buffProps, uint32_t overTimes) {
    OnPVEStart(stageId, PVEReOpenPanel::Labyrinth, false);
    isFirstEnterStage = overTimes == 0;
    enterForFirstTime = false;
    // The props and the buff table are filled after OnPVEStart because its cache clearing empties
    // both. The 16-bit ids are widened to match the table's 32-bit keys.
    for (int16_t id : buffProps) labyrinthBuffPropIds.push_back(id);
    InitBuffDic();
}

void Module_PVE::InitBuffDic() {
    for (const auto& row : boot::ConfigManager::GetAll<combat::PropToBuffInfo>()) {
        if (!row) continue;
        // emplace leaves an existing entry as it is and reports false, so a repeated prop id is
        // logged without replacing the first row.
        if (!propToBuffDic.emplace(row->propId, row).second)
            core::Logger::LogError("PropToBuffInfo id {0} repeats the prop id {1}; the first row is kept", row->ID,
                                   row->propId);
    }
}

std::vector<std::string> Module_PVE::FillLabyrithBuffAsset() const {
    std::vector<std::string> list;
    if (m_reopenPanel != PVEReOpenPanel::Labyrinth) return list;
    for (int32_t id : labyrinthBuffPropIds) {
        auto it = propToBuffDic.find(id);
        // A carried prop without a buff row adds no assets and is passed over silently. For the
        // others the buff's assets come before the row's own effect.
        if (it == propToBuffDic.end() || !it->second) continue;
        const auto& row = *it->second;
        if (row.buffId > 0)
            if (auto buff = boot::ConfigManager::Get<combat::BuffInfo>(row.buffId)) buff->GetAllAssets(list);
        if (!row.effect.empty()) list.push_back(row.effect);
    }
    return list;
}

std::optional<int32_t> Module_PVE::GetTrapPropId() const {
    for (int32_t id : labyrinthBuffPropIds)
        if (isTrapProp(id)) return id;
    return std::nullopt;
}

void Module_PVE::OnScStartAwake(const std::shared_ptr<net::PChaseTask>& data, std::optional<int32_t> taskStageId) {
    // Checked before anything changes, so a bad start leaves the previous stage's state as it was.
    if (!data || !taskStageId) {
        core::Logger::LogError("start a awake task is wrong,task data is null");
        return;
    }
    OnPVEStart(*taskStageId, PVEReOpenPanel::Awake, false);
    isFirstEnterStage = data->dailyOverTimes == 0;
    enterForFirstTime = data->times == 0;
}

void Module_PVE::StartTeamLevel(const net::ScTeamStartLoading& p) {
    auto team = level::battle::Module_Team::instance();
    // A room on the game connection keeps its own socket closed: what counts is that it can send.
    if (!team || !team->CanSend()) {
        core::Logger::LogError("PVE::StartTeamLevel: We are not in team mode!");
        return;
    }
    core::Logger::LogInfo("PVE::StartTeamLevel: Start new team stage [{0}], mode [{1}]", team->stage,
                          core::EnumToString(team->mode));
    // In team mode the kind does not route the result, because SendPVEState returns before its
    // switch. It still sets the home action, 15 for an awakening room and 0 otherwise, and
    // ChasePanel lets the three-star auto battle check ask its hook.
    OnPVEStart(team->stage,
               team->mode == level::battle::TeamMode::Awake ? PVEReOpenPanel::ChasePanel : PVEReOpenPanel::None, true);
    isFirstEnterStage = false;
    // The leader's own first-entry mark decides for the room, so clients given the same message
    // agree. If no member is marked as leader the flag stays false.
    for (const auto& m : p.members)
        if (m && m->teamLeader != 0) {
            isFirstEnterStage = m->isFirst > 0;
            break;
        }
    enterForFirstTime = false;
    RefreshRebornData(p.rebornTime, p.rebornItem);
}

void Module_PVE::RefreshRebornData(int8_t rebornTimes, const std::vector<std::shared_ptr<net::PItem2>>& rebornItems) {
    maxReviveTimes = rebornTimes;
    // Items are keyed by their position in the message, and a null entry keeps its key so that
    // later positions do not shift. They are cloned so that the map does not share objects with
    // the packet.
    for (std::size_t i = 0; i < rebornItems.size(); ++i)
        rebornItemDic[static_cast<int32_t>(i)] = rebornItems[i] ? rebornItems[i]->Clone() : nullptr;
}

// ---- results ----

void Module_PVE::SendPVEState(PVEOverState state) {
    // RoleDead does not end the stage, as the player may still revive. That is why the level is
    // not released for it here, and why no awaited reply is set up for it below.
    if (Module_PVEEvent::isPveLevel() && state != PVEOverState::RoleDead) setLevelBehaviourCanDestory();
    core::Logger::LogDetail("pve end stats is {0}", core::EnumToString(state));
    isSendWin = state == PVEOverState::Success;
    lastSendState = state;
    // A team stage reports through the team module alone. This also holds after the other members
    // have left, since the flag is tested and not isStandalonePVE().
    if (isTeamMode) {
        if (state == PVEOverState::GameOver) exitAwakeRoom();
        if (auto team = level::battle::Module_Team::instance()) team->SendEndRequest(state);
        return;
    }
    switch (m_reopenPanel) {
        case PVEReOpenPanel::ChasePanel:
        case PVEReOpenPanel::Awake: {
            auto msg = net::PacketObject::Create<net::CsChaseTaskOver>();
            msg->state = static_cast<int8_t>(state);
            msg->overData = GetPveDatas();
            // Set before the send: if the reply were handled inside the send call, setting it
            // afterwards would leave a wait that the handler had already ended.
            if (state != PVEOverState::RoleDead) m_awaitedResult.emplace();
            send(msg);
            break;
        }
        case PVEReOpenPanel::PetPanel: {
            auto msg = net::PacketObject::Create<net::CsSpriteTaskOver>();
            msg->overdata = GetPveDatas();
            msg->overState = static_cast<int8_t>(state);
            if (state != PVEOverState::RoleDead) m_awaitedResult.emplace();
            send(msg);
            break;
        }
        case PVEReOpenPanel::Borderlands:
            // This mode's hook does not hear of a death, while the labyrinth and union hooks below
            // receive RoleDead too.
            if (state != PVEOverState::RoleDead) bordlandsResult(state);
            break;
        case PVEReOpenPanel::Labyrinth: labyrinthResult(state); break;
        case PVEReOpenPanel::UnionBoss: unionResult(state); break;
        default: break;  // RunePanel, EquipPanel, None and Count report nothing
    }
}

void Module_PVE::SendPVEAwake() {
    auto msg = net::PacketObject::Create<net::CsAwakeUse>();
    msg->use = true;
    send(msg);
}

void Module_PVE::SendReborn() { send(net::PacketObject::Create<net::CsChaseRoleReborn>()); }

void Module_PVE::Toast(int32_t table, int32_t result) const {
    // A negative code from the server names no row; the table's first row stands for it.
    showText(table, result < 0 ? 0 : result);
}

void Module_PVE::StoreSettlement(const std::shared_ptr<net::PReward>& reward, uint8_t overStar) {
    // A missing reward keeps the one already stored, which is null when a start has just cleared
    // the cache. The clone keeps the settlement independent of the packet.
    if (reward) settlementReward = reward->Clone();
    // Once this is non-null, needShowStar() is true. It shares the task record instead of copying
    // it, so later changes to that record show through.
    settlementTask = lastChaseTaskInfo();
    settlementStar = overStar;
}

void Module_PVE::_Packet(net::ScChaseTaskOver& p) {
    // The wait ends on any answer, including a refusal; otherwise a failed result would keep
    // counting as unanswered.
    m_awaitedResult.reset();
    if (p.result != 0) {
        Toast(402, p.result);
    } else {
        StoreSettlement(p.reward, p.overStar);
        settlementStarRewards = p.overStarRewards;
        addFriendPoint = p.friendPoint;
        onChaseTaskFinish(p.overStar);
    }
    // Raised for failures too, so listeners must cope with a null reward. The payload is a shared
    // pointer to net::PReward, and an any_cast has to name exactly that type.
    DispatchModuleEvent(EventGameOverSettlement, std::any(settlementReward));
}

void Module_PVE::_Packet(net::ScSpriteTaskOver& p) {
    m_awaitedResult.reset();
    if (p.result != 0) {
        // Unlike the campaign reply, a successful answer without a reward skips the settlement and
        // the finish call altogether, though the event below still goes out.
        Toast(402, p.result);
    } else if (p.reward) {
        StoreSettlement(p.reward, p.overStar);
        onChaseTaskFinish(p.overStar);
    }
    // Runs after StoreSettlement has read the task record, and for failed results as well.
    clearPetLevelTask();
    DispatchModuleEvent(EventGameOverSettlement, std::any(settlementReward));
}

void Module_PVE::SetPVESettlement(const std::shared_ptr<net::PReward>& reward, std::shared_ptr<void> chanllengeTask,
                                  int32_t overStar, int32_t friendPoint) {
    // Stores a settlement that did not come through the two over replies. No event is raised and
    // the campaign's finish is not called; a caller that needs them has to do so itself.
    if (reward) settlementReward = reward->Clone();
    addFriendPoint = friendPoint;
    settlementStar = overStar;
    settlementTask = std::move(chanllengeTask);
}

void Module_PVE::_Packet(net::ScChaseRoleReborn& p) {
    // Listeners get a plain bool, true for a granted revive, and they get it before any error text
    // is shown. The revive count is not changed here.
    DispatchModuleEvent(EventRebornState, std::any(p.result == 0));
    core::Logger::LogWarning("recv reborn msg, result is {0} ", p.result);
    if (p.result != 0) Toast(403, p.result);
}

void Module_PVE::SendBossReward(int32_t bossId) {
    if (isTeamMode) {
        core::Logger::LogError("组队模式不能请求随机boss奖励,stage is {0} boss id = {1}", stageId(), bossId);
        return;
    }
    // Pauses the level while the reward is requested, unless it is paused already. A refused or
    // empty reply lifts the pause in the handler; a successful one leaves it in force.
    if (auto engine = Module_PVEEvent::instance(); engine && !engine->pauseEvent()) engine->PauseWithoutCheck();
    // Cleared before the send, so that a reply handled at once is not taken as already asked to be
    // displayed.
    m_hasDisplayBossReward = false;
    auto msg = net::PacketObject::Create<net::CsChaseBossReward>();
    msg->bossId = static_cast<uint16_t>(bossId);
    send(msg);
}

void Module_PVE::_Packet(net::ScChaseBossReward& p) {
    if (p.result == 0 && !p.reward.empty()) {
        bossRewards.clear();
        // Null entries are kept, so the stored list has the same length and order as the reply.
        for (const auto& r : p.reward) bossRewards.push_back(r ? r->Clone() : nullptr);
        DispatchModuleEvent(EventRecvBossReward, std::any(p.reward));
        // The display event needs both the rewards and a DisplayBossReward call. If that call came
        // first, its flag is set and the event goes out here; otherwise DisplayBossReward raises
        // it when called. This event carries the clones, the one before it the packet's own items.
        if (m_hasDisplayBossReward) DispatchModuleEvent(EventDisplayBossReward, std::any(bossRewards));
        return;
    }
    core::Logger::LogError("获取随机boss奖励异常，result is {0} reward is {1}", p.result,
                           std::string(p.reward.empty() ? "invalid" : "valid"));
    // Resumes only a level that is paused, undoing the pause made by SendBossReward.
    if (auto engine = Module_PVEEvent::instance(); engine && engine->pauseEvent()) engine->pauseEvent(false);
}

// ---- developer operations ----

void Module_PVE::SendStatrPVETeam() { send(net::PacketObject::Create<net::CsTeamPveStart>()); }

void Module_PVE::TestSendPveStartAsLeader() { SendStatrPVETeam(); }

void Module_PVE::TestSendPveStartAsMember() {
    auto m = net::PacketObject::Create<net::CsSystemSetEvn>();
    m->key = "team_member";
    m->value = "team_member";
    send(std::move(m));
}

void Module_PVE::TestBossReward() {
    const auto types = allItemTypeIds();
    // An empty list has to stop here, since there would be no valid index to draw.
    if (types.empty()) {
        core::Logger::LogWarning("Module_PVE::TestBossReward: there are no item records to draw from");
        return;
    }
    auto reply = net::PacketObject::Create<net::ScChaseBossReward>();
    reply->result = 0;
    for (int i = 0; i < 3; ++i) {
        auto item = net::PacketObject::Create<net::PItem2>();
        // The upper bound of Range is excluded: with 5 types the index runs from 0 to 4, so it
        // never reaches past the end.
        item->itemTypeId = static_cast<uint16_t>(
            types[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int32_t>(types.size())))]);
        item->num = static_cast<uint32_t>(engine::Random::Range(1, 10));
        reply->reward.push_back(std::move(item));
    }
    // Calls the handler directly, so no message crosses the network while storage and events
    // behave as for a real reply.
    _Packet(*reply);
}

void Module_PVE::DisplayBossReward() {
    // Stays set until the next SendBossReward, so a reply that arrives later is displayed at once.
    m_hasDisplayBossReward = true;
    if (!bossRewards.empty()) DispatchModuleEvent(EventDisplayBossReward, std::any(bossRewards));
}

// ---- statistics ----

bool Module_PVE::InvalidPveCollection(EnumPVEDataType type) const {
    auto engine = Module_PVEEvent::instance();
    const auto i = static_cast<int32_t>(type);
    // Once the level's engine has ended, every type is invalid: writes are ignored and reads give
    // 0. The over data must therefore be packed before isEnd is set. Without an engine only the
    // index range, 0 to 7, is checked.
    return (engine && engine->isEnd) || i < 0 || i > 7;
}

void Module_PVE::SetPveGameData(EnumPVEDataType type, double value) {
    if (!InvalidPveCollection(type)) m_pveGameDatas[static_cast<std::size_t>(type)] = value;
}

void Module_PVE::AddPveGameData(EnumPVEDataType type, double value) {
    if (!InvalidPveCollection(type)) m_pveGameDatas[static_cast<std::size_t>(type)] += value;
}

float Module_PVE::GetPveGameData(EnumPVEDataType type) const {
    if (InvalidPveCollection(type)) return 0;
    const double v = m_pveGameDatas[static_cast<std::size_t>(type)];
    // These two are stored as fractions and read as whole percents. Under the default rounding
    // mode nearbyint takes halves to the even number: 0.456 gives 46, while 0.125 gives 12.5 and
    // then 12.
    if (type == EnumPVEDataType::Health || type == EnumPVEDataType::Rage)
        return static_cast<float>(std::nearbyint(static_cast<double>(static_cast<float>(v) * 100.0f)));
    return static_cast<float>(v);
}

std::shared_ptr<net::PPveOverData> Module_PVE::GetPveDatas() const {
    auto d = net::PacketObject::Create<net::PPveOverData>();
    d->health = GetPveGameData(EnumPVEDataType::Health);
    d->anger = GetPveGameData(EnumPVEDataType::Rage);
    d->gameTime = GetPveGameData(EnumPVEDataType::GameTime);
    // The protocol's 16-bit fields take the low bits, as the server reads them.
    d->combo = static_cast<uint16_t>(ToUnsigned(GetPveGameData(EnumPVEDataType::Combo)));
    // For example, 70000 hits arrive as 70000 - 65536 = 4464.
    d->beHitTimes = static_cast<uint16_t>(ToUnsigned(GetPveGameData(EnumPVEDataType::BeHitedTimes)));
    d->ultimateTimes = static_cast<uint16_t>(ToUnsigned(GetPveGameData(EnumPVEDataType::UltimateTimes)));
    d->executionTimes = static_cast<uint16_t>(ToUnsigned(GetPveGameData(EnumPVEDataType::ExecutionTimes)));
    // Read straight from the double array, because the float returned by GetPveGameData would turn
    // 16777217 into 16777216. Going around that method means its validity check has to be repeated
    // here.
    const double attack = InvalidPveCollection(EnumPVEDataType::Attack) ? 0 : m_pveGameDatas[7];
    // Held within 32 bits before the cast, which is undefined for a double out of range; larger
    // totals are sent as 4294967295.
    d->attack = attack <= 0 ? 0u : attack >= 4294967295.0 ? 4294967295u : static_cast<uint32_t>(attack);
    d->killMonsters.clear();
    for (const auto& [id, count] : totalMonsterDeathDic) {
        auto m = net::PacketObject::Create<net::PMonsterData>();
        m->monsterId = static_cast<uint32_t>(id);
        m->num = static_cast<uint16_t>(count);
        d->killMonsters.push_back(m);
    }
    return d;
}

void Module_PVE::RefreshTotalDeathMonster(int32_t deathMonsterId, int32_t count) {
    // A zero count must not create an entry, or the result would list a monster with no kills and
    // fix its place in the order too early.
    if (count == 0) return;
    for (auto& [id, kills] : totalMonsterDeathDic)
        if (id == deathMonsterId) {
            kills += count;
            return;
        }
    totalMonsterDeathDic.emplace_back(deathMonsterId, count);
}

int32_t Module_PVE::KilledCount(int32_t monsterId) const {
    for (const auto& [id, kills] : totalMonsterDeathDic)
        if (id == monsterId) return kills;
    return 0;
}

// ---- auto battle ----

EnumPVEAutoBattleState Module_PVE::GetAutoBattleState() const {
    // Without a stage record, or outside a PVE level, there is no rule to read, so auto battle is
    // off.
    if (!currrentStage || !Module_PVEEvent::isPveLevel()) return EnumPVEAutoBattleState::Disable;
    switch (currrentStage->autoFight) {
        case EnumPVEAutoBattleType::NoCondition: return EnumPVEAutoBattleState::Enable;
        case EnumPVEAutoBattleType::StageClear:
            // A first entry means the stage has not been cleared before, so the answer names the
            // unmet condition instead of plain Disable.
            return isFirstEnterStage ? EnumPVEAutoBattleState::EnableNotStageClear : EnumPVEAutoBattleState::Enable;
        case EnumPVEAutoBattleType::ThreeStars:
            return CheckThreeStarsAutoBattle() ? EnumPVEAutoBattleState::Enable
                                               : EnumPVEAutoBattleState::EnableNotThreeStars;
        default: return EnumPVEAutoBattleState::Disable;
    }
}

bool Module_PVE::CheckThreeStarsAutoBattle() const {
    // Starts of another kind fail the test without the hook being asked, since the hook speaks of
    // the last campaign task.
    return m_reopenPanel == PVEReOpenPanel::ChasePanel && lastChaseTaskHasThreeStars();
}

void Module_PVE::GetLocalAutoBattleRecord() {
    // A player with nothing stored gets the default of 1, so auto battle starts switched on.
    // OnPVEStart reads this again, so a change that was not saved is lost at the next stage.
    recordAutoBattle = engine::KeyValueStore::Shared().GetInt(AUTO_BATTLE, 1) > 0;
}

void Module_PVE::SaveLocalAutoBattleRecord() const {
    engine::KeyValueStore::Shared().SetInt(AUTO_BATTLE, recordAutoBattle ? 1 : 0);
}

void Module_PVE::DispathTransportSceneToUI(bool begin) {
    // The flag changes first, so the engine and the event's listeners already see the new value
    // when they are called.
    duringTranspostScene = begin;
    if (auto engine = Module_PVEEvent::instance()) engine->OnTransport(begin);
    DispatchModuleEvent(EventTransportSceneToUI, std::any(begin));
}

// ---- lifecycle ----

void Module_PVE::ClearPveCache() {
    // Leaves the stage record, statistics, assist member, boss rewards, team flag and reopen kind
    // alone. OnPVEStart relies on this for the team flag and the statistics, which it sets before
    // calling here.
    m_awaitedResult.reset();
    clearSneakSuccess();
    isSendWin = false;
    lastSendState = PVEOverState::None;
    isFirstEnterStage = enterForFirstTime = false;
    // With -1, canRevive() is false even at zero revives used, so a mode that never calls
    // RefreshRebornData allows none.
    maxReviveTimes = -1;
    rebornItemDic.clear();
    labyrinthBuffPropIds.clear();
    propToBuffDic.clear();
    currentReviveTimes = 0;
    duringTranspostScene = false;
    settlementReward.reset();
    addFriendPoint = 0;
    settlementStar = 0;
    settlementStarRewards.clear();
    settlementTask.reset();
    totalMonsterDeathDic.clear();
}

void Module_PVE::OnGameDataReset() {
    m_awaitedResult.reset();
    core::ModuleOf<Module_PVE>::OnGameDataReset();
    ClearPveCache();
    // Goes beyond the cache clearing: without a stage, stageId() and the scene-event id read 0
    // until the next start, unless the developer override is on.
    currrentStage.reset();
}

// A module taken from the pool again is a new one: nothing of the last stage stays.
void Module_PVE::PoolReset() {
    // The fields are reset one by one instead of through ClearPveCache, so the labyrinth hook is
    // not called from here. A new field has to be given its initial value in this list too.
    m_awaitedResult.reset();
    currrentStage.reset();
    isFirstEnterStage = enterForFirstTime = false;
    maxReviveTimes = -1;
    currentReviveTimes = 0;
    rebornItemDic.clear();
    assistMemberInfo.reset();
    labyrinthBuffPropIds.clear();
    duringTranspostScene = false;
    bossRewards.clear();
    totalMonsterDeathDic.clear();
    settlementReward.reset();
    addFriendPoint = settlementStar = 0;
    settlementStarRewards.clear();
    settlementTask.reset();
    isSendWin = false;
    lastSendState = PVEOverState::None;
    // Only the copy in memory changes; the stored setting remains and is read again by the next
    // OnPVEStart.
    recordAutoBattle = false;
    isTeamMode = false;
    propToBuffDic.clear();
    // Assigned directly, because the setter would call the home action hook.
    m_reopenPanel = PVEReOpenPanel::None;
    m_pveGameDatas.fill(0);
    m_hasDisplayBossReward = false;
    m_homeAction = 0;
    core::ModuleOf<Module_PVE>::PoolReset();
}

}  // namespace stage
