/*
 * Carries a room's traffic either over its own connection or over the game session's, chosen in
 * ConnectRoom by comparing host and port. m_useGameSession holds that choice and steers sending,
 * the origin check and which connection loss counts. Load events store a percentage in m_progress,
 * and the root update sends it on when it differs from m_lastProgress. During that update
 * s_dispatching names the session whose messages are being handled, which is what Delivered reads.
 */
#include "level/battle/RoomSession.h"

#include <any>
#include <cmath>

#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Logger.h"
#include "net/messages/Group01_Login.h"

namespace level::battle {

namespace {

// A progress parameter as the level pipeline sends it (a float from 0 to 1).
std::optional<double> ProgressOf(const std::any& value) {
    if (const auto* f = std::any_cast<float>(&value)) return *f;
    if (const auto* d = std::any_cast<double>(&value)) return *d;
    return std::nullopt;
}

}  // namespace

RoomSession::RoomSession() : Session(true) { pingInterval(1.0f); }

void RoomSession::Send(std::shared_ptr<net::PacketObject> message) {
    if (!message) return;
    if (m_useGameSession) {
        if (auto game = net::Session::instance()) {
            game->Send(std::move(message));
            return;
        }
        // With no game session to take the message over, it is released here, unless its sender
        // has marked it to be kept.
        if (!message->dontDestroyOnSend) message->Destroy();
        return;
    }
    Session::Send(std::move(message));
}

bool RoomSession::CanSend() const {
    if (!m_useGameSession) return connected();
    const auto game = net::Session::instance();
    return game && game->connected();
}

void RoomSession::DropRoom() {
    if (!m_useGameSession && (connected() || connecting())) {
        Disconnect();
        return;
    }
    OnRoomLost();
}

// A shared room accepts only messages handled outside any room's dispatch, so those of another
// room session are refused.
bool RoomSession::Delivered() const { return s_dispatching == this || (m_useGameSession && s_dispatching == nullptr); }

bool RoomSession::Delivered(const net::PacketObject& message, const char* who) const {
    if (Delivered()) return true;
    core::Logger::LogWarning("{0}: message [{1}] did not come from the room; refused.", who, message.packetName());
    return false;
}

void RoomSession::OnRootUpdate(float diff) {
    const RoomSession* outer = s_dispatching;
    // The previous value is kept for nested updates, and Restore puts it back even if a handler
    // throws; otherwise later game messages would seem to come from this room.
    s_dispatching = this;
    struct Restore {
        const RoomSession* outer;
        ~Restore() { s_dispatching = outer; }
    } restore{outer};
    Session::OnRootUpdate(diff);
    s_dispatching = outer;
    if (ReportsProgress() && m_progress != m_lastProgress) {
        m_lastProgress = m_progress;
        SendProgress(m_progress);
    }
}

void RoomSession::OnDestroy() {
    // Both handlers capture this, so they have to go before the session does.
    ListenLoadProgress(false);
    ListenGameSessionLoss(false);
    Session::OnDestroy();
}

void RoomSession::ConnectRoom(const net::PRoomInfo* room, const char* missingRoomError) {
    if (!room) {
        core::Logger::LogError(missingRoomError);
        return;
    }
    m_room.room_key = room->room_key;
    m_room.host = room->host;
    m_room.port = room->port;
    core::Logger::LogInfo("Server info update: [id: {0}, host: {1}, port: {2}]", -1, m_room.host, m_room.port);
    ListenGameSessionLoss(false);
    m_useGameSession = false;
    auto game = net::Session::instance();
    if (game && game->host() == m_room.host && game->port() == static_cast<int32_t>(m_room.port)) {
        // The old connection's loss is reported at a later root update; m_useGameSession is true
        // by then, so OnLostConnection ignores it and the new room survives.
        if (connected() || connecting()) Disconnect();
        m_useGameSession = true;
        ListenGameSessionLoss(true);
        OnRoomConnected();
        return;
    }
    Session::Connect(m_room.host, m_room.port, nullptr);
}

void RoomSession::OnConnected() { OnRoomConnected(); }

void RoomSession::OnLostConnection() {
    // A shared room hears the game connection's loss instead; its own (unused) connection is not the room.
    if (m_useGameSession) return;
    OnRoomLost();
}

void RoomSession::ListenLoadProgress(bool listen) {
    const auto handler = core::Handler::BindEvent<core::Event_>(this, &m_key, [this](core::Event_& e) {
        if (auto p = ProgressOf(e.param1)) OnLoadProgress(static_cast<float>(*p));
    });
    // Removing first keeps a repeated listen from registering the handler twice.
    core::EventManager::RemoveEventListener("OnSceneLoadProgress", handler);
    if (listen) core::EventManager::AddEventListener("OnSceneLoadProgress", handler);
}

void RoomSession::ListenGameSessionLoss(bool listen) {
    auto game = net::Session::instance();
    if (!game) return;
    const auto handler = core::Handler::Bind(this, &m_lostKey, [this] {
        if (m_useGameSession) OnRoomLost();
    });
    game->RemoveEventListener("OnSessionLostConnection", handler);
    if (listen) game->AddEventListener("OnSessionLostConnection", handler);
}

void RoomSession::OnLoadProgress(float progress) {
    // Once 100 is reached the value stays until ResetProgress, so later load events cannot pull it
    // back.
    if (!m_loadingProgress || m_progress > 99) return;
    const double percent = std::floor(static_cast<double>(progress) * 100.0);
    // Limited before the cast because int8_t ends at 127: 0.5 gives 50, while 1.5 gives 100
    // instead of an unfit 150.
    m_progress = static_cast<int8_t>(percent < 0.0 ? 0.0 : percent > 100.0 ? 100.0 : percent);
}

void RoomSession::TakePing() {
    // The session's own ping answer: the ping time on the monotonic clock, the next ping after the interval.
    net::ScPing answer;
    answer.type = 1;
    Session::_Packet(answer);
}

}  // namespace level::battle
