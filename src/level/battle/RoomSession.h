#pragma once
// What the PVP and the team room sessions share: a session with a connection of its own, or the game session's
// connection when the room server is the game server (same host and port); the room entry once connected; the
// loading percentage sent at most once per engine frame; the logic update switched off while the room runs.
//
// Every room message is handled by the handler table all sessions share, so each handler first asks where the
// message came from: over this room's own connection (its root update is dispatching), or over the game
// connection when the room shares it. Anything else is refused with a warning.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Live.h"
#include "core/TypeName.h"
#include "net/Session.h"
#include "net/messages/Records.h"

namespace level::battle {

class RoomSession : public net::Session {
public:
    RoomSession();

    bool useGameSession() const { return m_useGameSession; }
    const net::PRoomInfo& room() const { return m_room; }
    int8_t progress() const { return m_progress; }
    int8_t lastProgress() const { return m_lastProgress; }

    // Through the game session when shared, else over the own connection (dropped while not connected).
    void Send(std::shared_ptr<net::PacketObject> message) override;
    // A message sent now would go out: the own connection, or the shared game connection, is up.
    bool CanSend() const;
    // The room given up as lost: its own connection closed (the loss is reported at the root update), or, when
    // it shares the game connection, reported lost at once without closing that.
    void DropRoom();
    void OnRootUpdate(float diff) override;
    void OnDestroy() override;

    // The message being handled came over this room's connection.
    bool Delivered() const;
    // Delivered, else the warning "<who>: message [<name>] did not come from the room; refused.".
    bool Delivered(const net::PacketObject& message, const char* who) const;
    // The room session whose own connection is being dispatched right now, or none.
    static const RoomSession* dispatching() { return s_dispatching; }
    // Messages handled outside any room session's dispatch came over the game connection.
    static bool FromGameSession() { return s_dispatching == nullptr; }

protected:
    // Connect: copies the room, then shares the game connection or opens its own. Without a room: the error line.
    void ConnectRoom(const net::PRoomInfo* room, const char* missingRoomError);
    // The room connection is up (own or shared): log, listen to the load progress, send the entry.
    virtual void OnRoomConnected() = 0;
    // The room connection (own, or the shared game connection) was lost.
    virtual void OnRoomLost() = 0;
    // Sent each engine frame the percentage changed while loading.
    virtual bool ReportsProgress() const = 0;
    virtual void SendProgress(int8_t percent) = 0;

    void OnConnected() override;
    void OnLostConnection() override;
    void ListenLoadProgress(bool listen);
    void ListenGameSessionLoss(bool listen);
    void ResetProgress(int8_t value) { m_progress = m_lastProgress = value; }
    // Ping answers of the own connection: the ping time, and the next ping after the interval.
    void TakePing();

    bool m_useGameSession = false;
    bool m_loadingProgress = false;  // the load progress feeds the percentage
    net::PRoomInfo m_room;
    int8_t m_lastProgress = 0;
    int8_t m_progress = 0;

private:
    void OnLoadProgress(float progress);

    int m_key = 0;
    int m_lostKey = 0;
    static inline const RoomSession* s_dispatching = nullptr;
};

// A room session class with one instance: T's construction sets it (a second one fails with "Can not create T
// twice."), its destruction clears it.
template <class T>
class RoomSessionOf : public RoomSession {
public:
    static std::shared_ptr<T> instance() {
        if (!s_instance || !core::IsLive(s_instance)) return nullptr;
        return std::static_pointer_cast<T>(s_instance->shared_from_this());
    }
    RoomSessionOf() {
        if (s_instance) throw std::runtime_error("Can not create " + core::ShortTypeName<T>() + " twice.");
        s_instance = this;
    }
    ~RoomSessionOf() override {
        if (s_instance == this) s_instance = nullptr;
    }
    core::ModuleEventType moduleEventType() const override { return core::ModuleEventTypeOf<T>(); }
    void OnModuleCreated() override {
        if (!s_instance) s_instance = this;  // a pooled instance taken again
        RoomSession::OnModuleCreated();
    }
    void OnDestroy() override {
        RoomSession::OnDestroy();
        if (s_instance == this) s_instance = nullptr;
    }

private:
    static inline RoomSessionOf* s_instance = nullptr;
};

}  // namespace level::battle
