/*
 * Runs a team stage over a room connection: an announcement leads to ConnectRoom, OnRoomConnected
 * sends the entry, and the room's messages then move entered, loading and ended through loading,
 * start and end. The percentage gathered by the base class leaves through SendProgress while
 * loading is set and m_loadingType is not None. The logic update switched off at the start is
 * switched on again at the end, on a lost room and on a data reset. m_members keeps the room's
 * positions, onlineMembers shrinks as members quit, and OnRoomLost clears both.
 */
#include "level/battle/Module_Team.h"

#include <algorithm>

#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/TypeName.h"
#include "level/Level.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Battle.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group07_TeamRoom.h"

namespace level::battle {

namespace {

// M is spelled out at each use because _Packet is overloaded: it selects the overload, and with it
// whether the handler takes a reference or a shared pointer.
template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_Team::*method)(M)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

}  // namespace

Module_Team::Module_Team() {
    // The team room runs its fight on the lock-step frames of the battle rooms' group.
    AcceptMessageGroups({7, 3});
}

std::vector<core::PacketHandlerInfo> Module_Team::PacketHandlers() {
    using T = Module_Team;
    return {HandlerOf<net::ScTeamRoom&>(&T::_Packet),
            HandlerOf<net::ScTeamRoomEnter&>(&T::_Packet),
            HandlerOf<net::ScTeamRoomCancled&>(&T::_Packet),
            HandlerOf<net::ScTeamStartLoading&>(&T::_Packet),
            HandlerOf<std::shared_ptr<net::ScTeamRoomLoading>>(&T::_Packet),
            HandlerOf<net::ScTeamStart&>(&T::_Packet),
            HandlerOf<net::ScTeamRequestEnd&>(&T::_Packet),
            HandlerOf<net::ScTeamQuit&>(&T::_Packet),
            HandlerOf<net::ScPing&>(&T::_Packet)};
}

void Module_Team::OnModuleCreated() {
    m_playerIndex = -1;
    RoomSessionOf::OnModuleCreated();
}

void Module_Team::PoolReset() {
    entered = loading = ended = allowQuit = sendTeamEnd = false;
    result = stage = timeLimit = 0;
    mode = TeamMode::Awake;
    onlineMembers.clear();
    m_members.clear();
    m_playerIndex = -1;
    m_loadingType = EnumPVELoadingType::None;
    m_useGameSession = m_loadingProgress = false;
    m_room = {};
    ResetProgress(0);
    RoomSessionOf::PoolReset();
}

void Module_Team::Connect(const net::PRoomInfo* room) {
    ConnectRoom(room, "Module_Team::Connect: Room can not be null!");
}

void Module_Team::_Packet(net::ScTeamRoom& p) {
    // A room announcement names a host to connect to: only the game server may make it.
    if (!FromGameSession()) {
        core::Logger::LogWarning("Module_Team: message [{0}] did not come from the game server; refused.",
                                 p.packetName());
        return;
    }
    Connect(p.room.get());
}

void Module_Team::OnRoomConnected() {
    core::Logger::LogInfo("Team connected to server [{0}:{1}], use game session: {2}", m_room.host, m_room.port,
                          m_useGameSession);
    // Listening alone does not move the percentage; that waits until a loading start or a
    // transport sets m_loadingProgress.
    ListenLoadProgress(true);
    auto enter = net::PacketObject::Create<net::CsTeamRoomEnter>();
    enter->roleId = RoomServices::roleId();
    enter->roomKey = m_room.room_key;
    Send(enter);
    if (!m_useGameSession) SendPing();
}

void Module_Team::_Packet(net::ScTeamRoomEnter& p) {
    if (!Delivered(p, "Module_Team")) return;
    core::Logger::LogInfo("Enter team room: {0}", p.result);
    // A non-zero result leaves entered false, yet the event below is still dispatched, so its
    // listeners have to read entered. Clearing ended lets the next ScTeamStart through.
    entered = p.result == 0;
    loading = false;
    m_loadingType = EnumPVELoadingType::None;
    ended = false;
    result = -1;
    if (auto battle = Module_Battle::instance()) battle->RoomEntered();
    DispatchModuleEvent(EventTeamRoomConnected);
}

void Module_Team::_Packet(net::ScTeamRoomCancled& p) {
    if (!Delivered(p, "Module_Team")) return;
    DispatchModuleEvent(EventTeamRoomCancled, static_cast<int32_t>(p.reason));
    // Closed after the event, so listeners still find the connection up. A shared room has no
    // connection of its own in use, and the game connection stays open.
    if (!m_useGameSession && connected()) Disconnect();
}

void Module_Team::_Packet(net::ScTeamStartLoading& p) {
    if (!Delivered(p, "Module_Team")) return;
    core::Logger::LogInfo("Team room start loading! Stage: [{0}]", p.stage);
    loading = true;
    m_loadingProgress = true;
    m_loadingType = EnumPVELoadingType::Initialize;
    // Both percentages become 0, so 0 itself is not reported; a first load value of 0.25 sends 25.
    ResetProgress(0);
    mode = static_cast<TeamMode>(p.type);
    stage = p.stage;
    timeLimit = p.timeLimit;
    allowQuit = p.allowQuit;
    m_members.clear();
    onlineMembers.clear();
    for (const auto& m : p.members) {
        auto copy = m ? m->Clone() : nullptr;
        // A null entry is kept so that indexes match the room's positions: for A, null, B the list
        // has three entries, B has index 2 and two members are online. Both lists share the same
        // copies.
        m_members.push_back(copy);
        if (copy) onlineMembers.push_back(copy);
    }
    m_playerIndex = GetMemberIndex(RoomServices::roleId());
    core::Logger::LogDetail("Player roomIndex: {0}", m_playerIndex);
    if (auto battle = Module_Battle::instance()) battle->roomSize(static_cast<int32_t>(m_members.size()));
    DispatchModuleEvent(EventTeamLoadingStart);
    RoomServices::startTeamStage(p);
    // Set once more so that loading holds whatever startTeamStage did to the flag.
    loading = true;
}

// Called from the root update when the percentage has changed; type tells the room whether it
// belongs to the stage load (1) or to a scene transport (2).
void Module_Team::SendProgress(int8_t percent) {
    auto msg = net::PacketObject::Create<net::CsTeamRoomLoading>();
    msg->progress = percent;
    msg->type = static_cast<int8_t>(m_loadingType);
    Send(msg);
    if (percent == 100) RoomServices::setWaitLoadingText(8, 0);
}

void Module_Team::_Packet(std::shared_ptr<net::ScTeamRoomLoading> p) {
    if (!p || !Delivered(*p, "Module_Team")) return;
    core::Logger::LogInfo("Player {0}'s loading progress update to: {1} type is {2}", p->guid, p->progress, p->type);
    DispatchModuleEvent(EventTeamLoadingProgress, std::static_pointer_cast<net::PacketObject>(p->Clone()));
}

void Module_Team::_Packet(net::ScTeamStart& p) {
    if (!Delivered(p, "Module_Team")) return;
    // A late start would switch the logic update off again after the end had switched it on.
    if (ended) {
        core::Logger::LogWarning("Module_Team: room start after the room is over refused.");
        return;
    }
    core::Logger::LogInfo("Team loading completed!");
    loading = false;
    m_loadingProgress = false;
    m_loadingType = EnumPVELoadingType::None;
    Level::levelTime = 0;
    core::ObjectManager::enableUpdate(false);
    DispatchModuleEvent(EventTeamStart);
}

void Module_Team::StartTransportScene() { Send(net::PacketObject::Create<net::CsTeamTransportScene>()); }

// Listeners of the start event still see loading as it was before; afterwards started() is false
// until TransportOver, and the percentage counts from 0 again.
void Module_Team::HandleStartTransportFrameEvent() {
    DispatchModuleEvent(EventTransportStart);
    loading = true;
    m_loadingProgress = true;
    m_loadingType = EnumPVELoadingType::TransportScene;
    ResetProgress(0);
}

// The flags are cleared before the event, so its listeners already see started() true in an
// entered room and no further percentage is sent.
void Module_Team::TransportOver() {
    m_loadingType = EnumPVELoadingType::None;
    loading = false;
    m_loadingProgress = false;
    DispatchModuleEvent(EventTransportOver);
}

void Module_Team::DispatchReborn(const std::shared_ptr<net::PTeamMemberInfo>& member) {
    DispatchModuleEvent(EventMemberReborn, std::any(member));
}

void Module_Team::SendStoryStep(int32_t id, int32_t index, int32_t step) {
    auto msg = net::PacketObject::Create<net::CScTeamBehaviour>();
    // The receiver tells the parameters apart by position: the action first, then id, index and
    // step.
    msg->intParams = {static_cast<int32_t>(Module_Battle::FrameAction::StoryChangeStep), id, index, step};
    Send(msg);
}

void Module_Team::_Packet(net::ScTeamQuit& p) {
    if (!Delivered(p, "Module_Team")) return;
    core::Logger::LogDetail("guid = {0} Quit team, reason: {1}", p.guid, p.reason);
    if (p.reason == static_cast<uint8_t>(EnumTeamQuitState::QuitFailed)) return;
    // guid is a position in m_members, not a role id: with three members, 2 is the last one and 3
    // finds nobody.
    auto member = p.guid < m_members.size() ? m_members[p.guid] : nullptr;
    if (!member) {
        core::Logger::LogError("Team member [{0}] cannot be finded", p.guid);
        return;
    }
    const auto it = std::find_if(onlineMembers.begin(), onlineMembers.end(),
                                 [&](const auto& m) { return m && m->roleId == member->roleId; });
    // Only the online list shrinks. The entry in m_members stays, so the positions of the others,
    // which later quit messages use, do not shift.
    if (it != onlineMembers.end()) onlineMembers.erase(it);
    core::Logger::LogInfo("after memember quit , current online member count has {0}", onlineMembers.size());
    DispatchModuleEvent(EventTeamQuit, std::any(member), static_cast<int32_t>(p.reason));
}

void Module_Team::SendEndRequest(PVEOverState state) {
    // From here on QuitTeam sends nothing, even when forced, until the room is lost or the module
    // is reset for the pool.
    sendTeamEnd = true;
    auto msg = net::PacketObject::Create<net::CsTeamRequestEnd>();
    // The state travels as one byte, so None (-1) goes out as 255 and Success as 0.
    msg->pveState = static_cast<uint8_t>(static_cast<int32_t>(state));
    msg->overData = RoomServices::pveOverData();
    Send(msg);
}

void Module_Team::_Packet(net::ScTeamRequestEnd& p) {
    if (!Delivered(p, "Module_Team")) return;
    result = p.result;
    ended = true;
    core::Logger::LogInfo("Team Battle End: result: {0}", p.result);
    // The lock-step run is over, so the core's own update resumes before listeners react to the
    // end.
    core::ObjectManager::enableUpdate(true);
    DispatchModuleEvent(EventTeamEnd);
}

void Module_Team::QuitTeam(bool force) {
    if (!force && !allowQuit) {
        RoomServices::showMessage("当前队伍不允许主动离队");
        return;
    }
    // force skips only the allowQuit check above; the team mode and a pending end request still
    // decide whether the message goes out.
    if (RoomServices::pveTeamMode() && !sendTeamEnd) Send(net::PacketObject::Create<net::CsTeamQuit>());
}

void Module_Team::_Packet(net::ScPing& p) {
    if (p.type != 4) return;
    TakePing();
}

std::shared_ptr<net::PTeamMemberInfo> Module_Team::GetMember(int32_t index) const {
    if (m_members.empty()) return nullptr;
    // A negative index means the own member: with m_playerIndex 2, GetMember(-1) returns entry 2.
    // If the own role was not found, the index is still -1 and the next check returns null.
    if (index < 0) index = m_playerIndex;
    if (index < 0 || static_cast<std::size_t>(index) >= m_members.size()) return nullptr;
    return m_members[static_cast<std::size_t>(index)];
}

int32_t Module_Team::GetMemberIndex(uint64_t roleId) const {
    for (std::size_t i = 0; i < m_members.size(); ++i)
        if (m_members[i] && m_members[i]->roleId == roleId) return static_cast<int32_t>(i);
    return -1;
}

bool Module_Team::IsOnlineMember(uint64_t roleId) const {
    // Outside team mode, or with no online list, every role counts as online, so callers need no
    // separate case for a solo run.
    if (onlineMembers.empty() || !RoomServices::pveTeamMode()) return true;
    return std::any_of(onlineMembers.begin(), onlineMembers.end(),
                       [&](const auto& m) { return m && m->roleId == roleId; });
}

// Reached when the own connection or the shared game connection is lost, and from DropRoom.
// Running it twice ends in the same state, but dispatches the event again.
void Module_Team::OnRoomLost() {
    entered = loading = false;
    m_loadingProgress = false;
    m_loadingType = EnumPVELoadingType::None;
    stage = -1;
    allowQuit = true;
    timeLimit = -1;
    // Equal values leave nothing to report; loading is off here as well.
    ResetProgress(1);
    m_playerIndex = -1;
    m_members.clear();
    onlineMembers.clear();
    result = -1;
    sendTeamEnd = false;
    core::ObjectManager::enableUpdate(true);
    ListenGameSessionLoss(false);
    ListenLoadProgress(false);
    if (auto battle = Module_Battle::instance(); battle && battle->teamMode() && !battle->isPvP())
        battle->ResetTeamData();
    DispatchModuleEvent(EventTeamRoomLostConnection);
    // Cleared last, so listeners of the loss event can still ask useGameSession() which kind of
    // room was lost.
    m_useGameSession = false;
}

void Module_Team::OnGameDataReset() {
    // Only an own connection is closed here; a shared one belongs to the game session. The update
    // is switched on at once instead of waiting for the loss to be reported.
    if (!m_useGameSession && (connected() || connecting())) Disconnect();
    core::ObjectManager::enableUpdate(true);
}

}  // namespace level::battle
