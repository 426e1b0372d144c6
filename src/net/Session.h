#pragma once
// The module that owns one TCP connection of the game protocol. The game-server session is
// the first module ("session"); the PVP room, the team room and the chat are subclasses with
// connections of their own.
//
// One handler table serves every session. Each connection only delivers the messages that
// its server may send: the game session takes every message; a subclass session takes its
// own pings and the message groups it declares with AcceptMessageGroups. A ping answer only
// reaches the ping handlers of the session whose connection it came on.
//
// Everything here runs on the main thread: the connect attempt runs on a thread of its own,
// and its completion (state, sender and receiver, first ping, OnConnected,
// "OnSessionConnected", then the callbacks) runs at the next root update.
#include <atomic>
#include <bitset>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "core/Hook.h"
#include "boot/launch/ServerConfigInfo.h"
#include "core/Module.h"
#include "core/PacketCallbackTable.h"
#include "net/PacketObject.h"
#include "net/PacketReceiver.h"
#include "net/PacketSender.h"
#include "net/Socket.h"

namespace net {

struct ScPing;
struct ScSystemSetting;

class Session : public core::Module {
public:
    enum class SessionState : int32_t { INITIALIZED = 0, CONNECTING = 1, CONNECTED = 2, CLOSED = 3 };
    using ConnectCallback = std::function<void(Session&)>;
    static constexpr const char* EventLostConnection = "EventLostConnection";

    // The game-server session; a second one fails with "Can not create Session twice.".
    Session();
    // A room or chat session: no instance test, no ping interval of its own.
    explicit Session(bool guard);
    ~Session() override;

    // Registers the session module and the message registry with the game (start-up).
    static void Register();
    // Empties the handler table every session shares.
    static void ResetHandlers();
    // Every session's connection closed and its connect and receive threads ended and joined: the process-wide
    // reset runs this before it clears anything those threads read (the log sink, the catalogue, hooks).
    static void StopAll();
    // The global overlay's short message: entry `index` of text table `text` on the next frame
    // (bound by the global module; none before it is).
    static core::Hook<void(int32_t text, int32_t index, float duration)> showMessageNextFrame;
    // The game-server session, or nothing before one exists or once it is destroyed.
    static std::shared_ptr<Session> instance();

    SessionState state() const { return m_state; }
    bool connecting() const { return m_state == SessionState::CONNECTING; }
    bool connected() const { return m_state == SessionState::CONNECTED; }
    const std::string& host() const { return m_host; }
    int32_t port() const { return m_port; }
    int32_t ping() const { return m_ping; }
    float pingInterval() const { return m_pingInterval; }
    void pingInterval(float seconds) { m_pingInterval = seconds; }
    float waitPing() const { return m_waitPing; }
    int64_t serverTimeStamp() const { return m_serverTimeStamp; }
    int64_t serverLocalTimeStamp() const { return m_serverLocalTimeStamp; }
    int32_t serverTimeZoneDiff() const { return m_serverTimeZoneDiff; }
    void serverTimeZoneDiff(int32_t seconds);
    const std::shared_ptr<Socket>& socket() const { return m_socket; }
    const PacketSender* sender() const { return m_sender.get(); }
    const PacketReceiver* receiver() const { return m_receiver.get(); }
    // The pending attempt has ended and waits for the next root update to complete it.
    bool attemptEnded() const;

    // Host and port of the server entry; nothing without one.
    void UpdateServer(const std::optional<boot::ServerConfigInfo>& info);
    void UpdateServer(int32_t id);
    void UpdateServer(const std::string& host, int32_t port);
    // Connects to the server entry of that ID; without one only a warning (no callback).
    void Connect(int32_t id, ConnectCallback callback);
    void Connect(const std::string& host, int32_t port, ConnectCallback callback);
    // Starts an attempt, or joins the pending one. Each callback runs once, at a root
    // update, when the attempt ends; Disconnect drops them.
    void Connect(ConnectCallback callback);
    void Disconnect();

    // Sends when connected; then returns the message to its pool unless dontDestroyOnSend.
    virtual void Send(std::shared_ptr<PacketObject> message);
    void SendPing();

    // The message groups (beside its pings) this session's own connection may deliver.
    void AcceptMessageGroups(std::initializer_list<uint8_t> groups);
    bool Accepts(const PacketObject& message) const;

    // The handler table.
    bool isSession() const override { return true; }
    core::ModuleEventType moduleEventType() const override { return core::ModuleEventTypeOf<Session>(); }
    void RegisterPacketCallBack(core::Module& receiver, const core::PacketHandlerInfo& handler,
                                int32_t priority) override;
    // The first entry of the handler's message ID with this receiver and method.
    void RemovePacketCallBack(core::Module& receiver, const core::PacketHandlerInfo& handler);
    void RemovePacketCallBacks(core::Module* receiver) override;
    // Dispatches one message as one step of the per-frame dispatch.
    void handlePacket(std::shared_ptr<PacketObject> message);
    // Handlers registered for a message ID, in dispatch order (tests and tools).
    std::vector<std::string> HandlerNames(uint16_t id) const;

    void OnModuleCreated() override;
    void OnGameStarted() override;
    // What Disconnect leaves: the server address and the connection last seen.
    void PoolReset() override {
        m_host.clear();
        m_lastSocket.reset();
        core::Module::PoolReset();
    }
    void OnRootUpdate(float diff) override;
    void OnDestroy() override;

    // The game session's own handlers.
    void _Packet(ScPing& p);
    void _Packet(ScSystemSetting& p);

protected:
    virtual void OnConnected() {}
    virtual void OnLostConnection() {}
    virtual void OnCreateSocket(Socket&) {}

private:
    struct Completion {
        std::mutex mutex;
        bool done = false;
        bool ok = false;
        std::string error;
    };

    // Hands the message to its handlers, then releases it through the caller's reference (left
    // empty), unless a handler keeps it.
    void Dispatch(std::shared_ptr<PacketObject>& message);
    // The registered message type a handler takes, or none when it takes no single message.
    static const PacketTypeInfo* HandlerType(const core::PacketHandlerInfo& handler);
    void CompleteConnect();
    // `wait`: join a connect thread that is still running (after its cancel), rather than leave it to end alone.
    void StopConnectAttempt(bool wait = false);
    void RunDelayedCalls();
    // Swaps out what the receive thread queued and dispatches it.
    void DispatchReceived();
    // Disconnects a connection that is still held, then OnLostConnection and the loss events.
    void ReportLoss();
    static int64_t NowMilliseconds();

    bool m_gameSession = false;
    SessionState m_state = SessionState::INITIALIZED;
    SessionState m_lastState = SessionState::INITIALIZED;
    std::shared_ptr<Socket> m_lastSocket;  // the connection seen at the last root update
    int64_t m_serverTimeStamp = 0;
    int32_t m_serverTimeZoneDiff = 0;
    int64_t m_serverLocalTimeStamp = 0;
    int32_t m_ping = 0;
    float m_pingInterval = 0.0f;
    std::string m_host;
    int32_t m_port = 0;
    std::shared_ptr<Socket> m_socket;
    std::unique_ptr<PacketSender> m_sender;
    std::unique_ptr<PacketReceiver> m_receiver;
    std::vector<ConnectCallback> m_onConnect;
    std::vector<ConnectCallback> m_delayCall;
    int64_t m_lastPing = 0;
    float m_waitPing = 0.0f;
    bool m_acceptAll = false;
    std::bitset<256> m_acceptedGroups;

    std::thread m_connectThread;
    std::shared_ptr<std::atomic<bool>> m_connectCancel;
    std::shared_ptr<Completion> m_completion;
    MessageList m_batch;
    std::deque<std::vector<core::PacketCallback>> m_walks;
    std::size_t m_walkDepth = 0;
};

}  // namespace net
