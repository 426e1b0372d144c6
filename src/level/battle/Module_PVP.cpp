/*
 * Takes a PVP room from connection to result: enter, load, start, over, reward. The handlers first
 * ask Delivered whether a room message may be taken, then update the flags and raise an event for
 * the listeners. From room start to room end the ordinary object update is switched off, because
 * Module_Battle then replays the room's frames as logic updates; the room's end, a lost connection
 * and a game data reset each switch it back on.
 */
#include "level/battle/Module_PVP.h"

#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/TypeName.h"
#include "level/Level.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Battle.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group03_Room.h"

namespace level::battle {

namespace {

// M is the whole parameter type here, reference or shared_ptr, since the loading handler takes its
// message by shared pointer and the others by reference.
template <class M>
core::PacketHandlerInfo HandlerOf(void (Module_PVP::*method)(M)) {
    return core::PacketHandlerTable::Handle("_Packet", method);
}

}  // namespace

Module_PVP::Module_PVP() { AcceptMessageGroups({3}); }

std::vector<core::PacketHandlerInfo> Module_PVP::PacketHandlers() {
    using P = Module_PVP;
    return {HandlerOf<net::ScRoomEnter&>(&P::_Packet),
            HandlerOf<net::ScRoomStartLoading&>(&P::_Packet),
            HandlerOf<std::shared_ptr<net::ScRoomLoading>>(&P::_Packet),
            HandlerOf<net::ScRoomStart&>(&P::_Packet),
            HandlerOf<net::ScRoomRoleOffline&>(&P::_Packet),
            HandlerOf<net::ScRoomOver&>(&P::_Packet),
            HandlerOf<net::ScRoomReward&>(&P::_Packet),
            HandlerOf<net::ScPing&>(&P::_Packet)};
}

void Module_PVP::PoolReset() {
    m_reward.reset();
    entered = loading = ended = isWinner = isMatchAgain = isInvation = false;
    opType = OpenWhichPvP::None;
    m_useGameSession = m_loadingProgress = false;
    m_room = {};
    ResetProgress(0);
    RoomSessionOf::PoolReset();
}

void Module_PVP::Connect(const net::PRoomInfo* room) { ConnectRoom(room, "Stream::Connect: Invalid room!"); }

// The connection alone does not join the room: the server needs the role and the room key, so
// CsRoomEnter goes out first. Pings are started here only on a connection of the room's own, not
// when the game session carries the room.
void Module_PVP::OnRoomConnected() {
    core::Logger::LogInfo("Stream connected to server [{0}:{1}], use game session: {2}", m_room.host, m_room.port,
                          m_useGameSession);
    ListenLoadProgress(true);
    auto enter = net::PacketObject::Create<net::CsRoomEnter>();
    enter->roleId = RoomServices::roleId();
    enter->roomKey = m_room.room_key;
    Send(enter);
    if (!m_useGameSession) SendPing();
}

void Module_PVP::_Packet(net::ScRoomEnter& p) {
    if (!Delivered(p, "Module_PVP")) return;
    core::Logger::LogInfo("Enter room: {0}", p.result);
    // The event below is raised for a refused entry too, so listeners must read this flag.
    entered = p.result == 0;
    loading = ended = false;
    m_reward.reset();
    // Lifts the battle's refusal left by the previous room's end; without it the next room start
    // would not be taken.
    if (auto battle = Module_Battle::instance()) battle->RoomEntered();
    DispatchModuleEvent(EventEnterMatchRoom);
}

void Module_PVP::_Packet(net::ScRoomStartLoading& p) {
    if (!Delivered(p, "Module_PVP")) return;
    loading = true;
    m_loadingProgress = true;
    ResetProgress(0);
    core::Logger::LogInfo("Room start loading!");
    DispatchModuleEvent(EventLoadingStart);
}

void Module_PVP::SendProgress(int8_t percent) {
    auto msg = net::PacketObject::Create<net::CsRoomLoading>();
    msg->progress = percent;
    Send(msg);
}

void Module_PVP::_Packet(std::shared_ptr<net::ScRoomLoading> p) {
    // The null test must come first, as Delivered gets the dereferenced message.
    if (!p || !Delivered(*p, "Module_PVP")) return;
    core::Logger::LogInfo("Player {0}'s loading progress update to: {1}", p->guid, p->progress);
    DispatchModuleEvent(EventLoadingProgress, std::static_pointer_cast<net::PacketObject>(p->Clone()));
}

void Module_PVP::_Packet(net::ScRoomStart& p) {
    if (!Delivered(p, "Module_PVP")) return;
    if (ended) {
        // The logic update was switched back on at the room's end: a late start must not switch it off again.
        core::Logger::LogWarning("Module_PVP: room start after the room is over refused.");
        return;
    }
    core::Logger::LogInfo("PVP loading completed!");
    loading = false;
    m_loadingProgress = false;
    DispatchModuleEvent(EventLoadingComplete);
    // From here the room's frames drive the logic. Each way out of the room has to undo this, or
    // objects would stay frozen.
    core::ObjectManager::enableUpdate(false);
    // Level time starts from zero with the room, not from whatever loading took on this client.
    Level::levelTime = 0;
}

void Module_PVP::_Packet(net::ScRoomRoleOffline& p) {
    if (!Delivered(p, "Module_PVP")) return;
    DispatchModuleEvent(EventRoleOffLine);
}

void Module_PVP::_Packet(net::ScRoomOver& p) {
    if (!Delivered(p, "Module_PVP")) return;
    // Winner 0 counts as a win for everyone; otherwise only the role named has won.
    isWinner = p.winner == 0 || p.winner == RoomServices::roleId();
    ended = true;
    core::Logger::LogInfo("Battle End: isWinner: {0}, reason: {1}", isWinner, p.reason);
    core::ObjectManager::enableUpdate(true);
    DispatchModuleEvent(EventRoomOver);
}

void Module_PVP::_Packet(net::ScRoomReward& p) {
    if (!Delivered(p, "Module_PVP")) return;
    // A message without a reward clears the one held before.
    m_reward = p.reward ? p.reward->Clone() : nullptr;
}

void Module_PVP::_Packet(net::ScPing& p) {
    // Tests one bit: types 2 and 3 pass, type 1 is ignored.
    if ((p.type & 2) == 0) return;
    TakePing();
}

// Leaves ended, isWinner and the reward alone, so the result of a finished room can still be read
// after its connection closes.
void Module_PVP::OnRoomLost() {
    entered = loading = false;
    m_loadingProgress = false;
    ResetProgress(1);
    core::ObjectManager::enableUpdate(true);
    ListenGameSessionLoss(false);
    ListenLoadProgress(false);
    // The frames of a room that is gone can never be completed.
    if (auto battle = Module_Battle::instance(); battle && battle->isPvP()) battle->ResetTeamData();
    // Raised after the flags, the updates and the battle's queue are restored, so listeners find
    // the room already gone.
    DispatchModuleEvent(EventRoomLostConnection);
    m_useGameSession = false;
}

void Module_PVP::Enter(OpenWhichPvP type) {
    // Stored before the time check, so it names the requested mode even when ranked PVP is closed
    // and no window opens.
    opType = type;
    if (type == OpenWhichPvP::LolPvP && !RoomServices::isRankedPvpTime()) {
        RoomServices::showText(223, 13);
        return;
    }
    RoomServices::openPvpWindow();
}

void Module_PVP::OnGameDataReset() {
    m_reward.reset();
    isMatchAgain = isInvation = false;
    opType = OpenWhichPvP::None;
    // A reset in the middle of a room would otherwise leave the object update switched off.
    core::ObjectManager::enableUpdate(true);
}

}  // namespace level::battle
