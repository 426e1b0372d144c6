#include "net/Session.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "core/Game.h"
#include "core/PacketCallbackTable.h"
#include "core/TypeName.h"
#include "core/text/Format.h"
#include "net/NetLog.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group05_System.h"
#include "util/DataFiles.h"

namespace net {

core::Hook<void(int32_t text, int32_t index, float duration)> Session::showMessageNextFrame{
    "Session::showMessageNextFrame"};

namespace {

// A message's log text; a signed order is logged by name only, as every field of it goes into the signature.
std::string LogText(const PacketObject& m) {
    if (m.packetName() == "ScSystemUcSign") return std::string(m.packetName()) + "{***}";
    return m.ToLogString();
}

// The handler table shared by every session, touched on the main thread only.
core::PacketCallbackTable& Table() {
    static auto* table = new core::PacketCallbackTable();
    return *table;
}

// The game session's own handlers; the table keeps references to them.
const core::PacketHandlerInfo& PingHandler() {
    static const auto info =
        core::PacketHandlerTable::Handle("_Packet", static_cast<void (Session::*)(ScPing&)>(&Session::_Packet));
    return info;
}
const core::PacketHandlerInfo& SystemSettingHandler() {
    static const auto info =
        core::PacketHandlerTable::Handle("_Packet",
                                         static_cast<void (Session::*)(ScSystemSetting&)>(&Session::_Packet));
    return info;
}

Session* g_instance = nullptr;

// Every session object alive, touched on the main thread only.
std::vector<Session*>& LiveSessions() {
    static auto* sessions = new std::vector<Session*>();
    return *sessions;
}

std::string Address(const std::string& host, int32_t port) { return "[" + host + ":" + std::to_string(port) + "]"; }

}  // namespace

Session::Session() {
    if (g_instance) throw std::runtime_error("Can not create " + core::ShortTypeName<Session>() + " twice.");
    g_instance = this;
    m_gameSession = true;
    m_acceptAll = true;
    m_pingInterval = 5.0f;
    LiveSessions().push_back(this);
}

Session::Session(bool) { LiveSessions().push_back(this); }

Session::~Session() {
    std::erase(LiveSessions(), this);
    StopConnectAttempt();
    if (m_receiver) m_receiver->Destroy();
    if (m_sender) m_sender->Destroy();
    if (g_instance == this) g_instance = nullptr;
}

void Session::Register() {
    // A program that ends with a session still open (its receive thread logging) stops it first, before the
    // statics that thread reads (the logger's hooks, the catalogue) go; those were made before this runs.
    static const bool stopsAtExit = std::atexit([] { StopAll(); }) == 0;
    (void)stopsAtExit;
    core::Game::collectPackets.Set([] { PacketObject::CollectAllRegisteredPackets(); });
    core::Game::RegisterModule<Session>("session");
}

void Session::ResetHandlers() { Table().RemoveReceiver(nullptr); }

void Session::StopAll() {
    for (Session* session : std::vector<Session*>(LiveSessions())) {
        session->StopConnectAttempt(true);
        session->Disconnect();
    }
}

std::shared_ptr<Session> Session::instance() {
    if (!g_instance || !core::IsLive(g_instance)) return nullptr;
    return std::static_pointer_cast<Session>(g_instance->shared_from_this());
}

int64_t Session::NowMilliseconds() {
    // Monotonic: a level load or a clock change never makes a ping negative.
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void Session::serverTimeZoneDiff(int32_t seconds) {
    m_serverTimeZoneDiff = seconds;
    m_serverLocalTimeStamp = m_serverTimeStamp + m_serverTimeZoneDiff;
}

// ---- module lifecycle -----------------------------------------------------------------

void Session::OnModuleCreated() {
    if (m_gameSession && !g_instance) g_instance = this;  // a pooled game session taken again
    m_state = SessionState::INITIALIZED;
    m_lastState = SessionState::INITIALIZED;
    enableUpdate = true;
    if (m_gameSession) {
        PacketObject::CollectAllRegisteredPackets();
        RegisterPacketCallBack(*this, PingHandler(), 0);
        RegisterPacketCallBack(*this, SystemSettingHandler(), 0);
    }
}

void Session::OnGameStarted() { Table().SortByPriority(); }

void Session::OnDestroy() {
    core::Module::OnDestroy();
    Disconnect();
    if (g_instance == this) {
        Table().RemoveReceiver(nullptr);
        g_instance = nullptr;
    }
}

// ---- handler table --------------------------------------------------------------------

const PacketTypeInfo* Session::HandlerType(const core::PacketHandlerInfo& handler) {
    if (handler.paramCount != 1 || !handler.paramType || !handler.invoke) return nullptr;
    PacketObject::CollectAllRegisteredPackets();
    return PacketRegistry::Global().FindType(*handler.paramType);
}

void Session::RegisterPacketCallBack(core::Module& receiver, const core::PacketHandlerInfo& handler, int32_t priority) {
    if (destroyed()) return;
    const PacketTypeInfo* type = HandlerType(handler);
    if (!type) {
        LogWarning("Session::RegisterPacketCallBack: PacketCallBack method has invalid parameters: [module: " +
                   core::ShortTypeName(typeid(receiver)) + ", method: " + handler.method + ", paramCount: " +
                   std::to_string(handler.paramCount) + ", paramType: " + handler.paramTypeName + "]");
        return;
    }
    Table().Add(type->id, receiver, handler, priority);
}

void Session::RemovePacketCallBack(core::Module& receiver, const core::PacketHandlerInfo& handler) {
    if (destroyed()) return;
    if (const PacketTypeInfo* type = HandlerType(handler)) Table().Remove(type->id, receiver, handler);
}

void Session::RemovePacketCallBacks(core::Module* receiver) {
    if (!destroyed()) Table().RemoveReceiver(receiver);
}

std::vector<std::string> Session::HandlerNames(uint16_t id) const {
    std::vector<std::string> names;
    if (const auto* list = Table().Of(id))
        for (const auto& c : *list)
            if (auto receiver = c.receiver.get())
                names.push_back(core::ModuleTypeName(receiver.get()) + "::" + c.handler->method);
    return names;
}

void Session::AcceptMessageGroups(std::initializer_list<uint8_t> groups) {
    for (uint8_t g : groups) m_acceptedGroups.set(g);
}

bool Session::Accepts(const PacketObject& message) const {
    return m_acceptAll || message.packetID() == ScPing::kID || m_acceptedGroups.test(message.packetGroup());
}

void Session::handlePacket(std::shared_ptr<PacketObject> message) {
    if (message) Dispatch(message);
}

void Session::Dispatch(std::shared_ptr<PacketObject>& message) {
    const auto* list = Table().Of(message->packetID());
    if (!list || list->empty() || m_state != SessionState::CONNECTED) {
        PacketObject::Release(message);
        return;
    }
    if (!Accepts(*message)) {
        // Another server's message: not delivered to the game.
        LogWarning("Session: message [" + std::string(message->packetName()) + "] from " + Address(m_host, m_port) +
                   " is not one this connection carries; dropped.");
        PacketObject::Release(message);
        return;
    }
    if (LogEnabled(LogLevel::Recv)) Log(LogLevel::Recv, LogText(*message));

    const bool isPing = message->packetID() == ScPing::kID;
    const std::shared_ptr<void> complete(message, dynamic_cast<void*>(message.get()));
    // A handler may add or remove handlers (itself, or a module going away): walk the list as
    // it was, skipping entries removed meanwhile, also those of a module destroyed and created
    // again (its new life has entries of its own). The walk buffers are kept for reuse, one per
    // nesting level (a handler may dispatch in turn).
    if (m_walks.size() <= m_walkDepth) m_walks.emplace_back();
    auto& walk = m_walks[m_walkDepth];
    walk.assign(list->begin(), list->end());
    ++m_walkDepth;
    struct Leave {
        std::size_t& depth;
        ~Leave() { --depth; }
    } leave{m_walkDepth};
    for (std::size_t i = 0; i < walk.size(); ++i) {
        const core::PacketCallback c = walk[i];
        if (i > 0) {
            const auto* now = Table().Of(message->packetID());  // the table may even be emptied
            if (!now || std::none_of(now->begin(), now->end(), [&](const core::PacketCallback& e) {
                    return e.receiver == c.receiver && e.handler == c.handler;
                }))
                continue;
        }
        const auto receiver = c.receiver.get();
        if (!receiver || !c.handler->invoke) continue;
        // A ping answers the ping of the connection it came on.
        if (isPing && receiver->isSession() && receiver.get() != this) continue;
        try {
            c.handler->invoke(*c.handler, *receiver, complete);
        } catch (const std::exception& ex) {
            LogException("Session: handler " + core::ModuleTypeName(receiver.get()) + "::" + c.handler->method +
                         " of [" + std::string(message->packetName()) + "] failed: " + ex.what());
        } catch (...) {
            LogException("Session: handler " + core::ModuleTypeName(receiver.get()) + "::" + c.handler->method +
                         " of [" + std::string(message->packetName()) + "] failed: Unknow Exception.");
        }
    }
    if (!message->dontDestroyOnRecv) PacketObject::Release(message);
}

// ---- server address and connecting ----------------------------------------------------

void Session::UpdateServer(const std::optional<boot::ServerConfigInfo>& info) {
    if (!info) return;
    m_host = info->host;
    m_port = info->port;
    LogInfo(util::FormatFunctions::Format("Server info update: [id: {0}, host: {1}, port: {2}, isHttp: {3}]", info->ID,
                                          info->host, info->port, info->isHttp()));
}

void Session::UpdateServer(int32_t id) { UpdateServer(boot::ServerConfigInfo::Get(id)); }

void Session::Connect(int32_t id, ConnectCallback callback) {
    auto info = boot::ServerConfigInfo::Get(id);
    if (!info) {
        LogWarning("Could not find server [" + std::to_string(id) + "] from config.");
        return;
    }
    UpdateServer(info);
    Connect(std::move(callback));
}

void Session::UpdateServer(const std::string& host, int32_t port) {
    m_host = host;
    m_port = port;
    LogInfo("Server info update: [id: -1, host: " + host + ", port: " + std::to_string(port) + "]");
}

void Session::Connect(const std::string& host, int32_t port, ConnectCallback callback) {
    UpdateServer(host, port);
    Connect(std::move(callback));
}

void Session::Connect(ConnectCallback callback) {
    if (m_state == SessionState::CONNECTING) {
        m_onConnect.push_back(std::move(callback));
        return;
    }
    Disconnect();
    m_onConnect.clear();
    m_onConnect.push_back(std::move(callback));
    m_state = SessionState::CONNECTING;

    std::vector<std::string> pieces;
    {
        const std::string answer = util::FileFunctions::GetValidHost(m_host);
        std::size_t start = 0;
        while (start <= answer.size()) {
            std::size_t comma = answer.find(',', start);
            if (comma == std::string::npos) comma = answer.size();
            if (comma > start) pieces.push_back(answer.substr(start, comma - start));
            start = comma + 1;
        }
    }
    const bool resolved = pieces.size() == 2 && (pieces[0] == "0" || pieces[0] == "1");
    if (!resolved) {
        LogException("Could not resolve host " + Address(m_host, m_port) +
                     "! Family:" + (pieces.empty() ? std::string("-1") : pieces[0]));
        m_state = SessionState::CLOSED;
        if (showMessageNextFrame) showMessageNextFrame(1, 0, -1.0f);
        LogError("Connect to server " + Address(m_host, m_port) + " failed! Resolve address failed.");
        for (auto& cb : m_onConnect) m_delayCall.push_back(std::move(cb));
        m_onConnect.clear();
        return;
    }
    const AddressFamily family = pieces[0] == "1" ? AddressFamily::IPv6 : AddressFamily::IPv4;
    const std::string& address = pieces[1];
    LogInfo(std::string("Current Address: <b><color=#FAA000>[") +
            (family == AddressFamily::IPv6 ? "InterNetworkV6" : "InterNetwork") + " -- " + address + "]</color></b>");

    m_socket = Socket::Create(family);
    if (!m_socket) {
        LogException("Exception occured while connecting to server " + Address(m_host, m_port) +
                     "! Exception: could not create a socket");
        m_state = SessionState::CLOSED;
        for (auto& cb : m_onConnect) m_delayCall.push_back(std::move(cb));
        m_onConnect.clear();
        return;
    }
    try {
        OnCreateSocket(*m_socket);
    } catch (const std::exception& e) {
        LogException(e.what());
    } catch (...) {
        LogException("Unknow Exception.");
    }
    m_connectCancel = std::make_shared<std::atomic<bool>>(false);
    m_completion = std::make_shared<Completion>();
    m_connectThread = std::thread([socket = m_socket, address, port = m_port, cancel = m_connectCancel,
                                   completion = m_completion, resolve = Socket::lookup.provider()] {
        std::string error;
        const bool ok = socket->Connect(address, port, *cancel, error, resolve);
        std::lock_guard lock(completion->mutex);
        completion->ok = ok;
        completion->error = std::move(error);
        completion->done = true;
    });
}

void Session::StopConnectAttempt(bool wait) {
    if (m_connectCancel) m_connectCancel->store(true, std::memory_order_release);
    if (m_connectThread.joinable()) {
        bool done = wait;
        if (m_completion) {
            std::lock_guard lock(m_completion->mutex);
            done = m_completion->done;
        }
        // An attempt still inside a name lookup that does not answer would hold the main thread;
        // it owns its socket and results, so it may end on its own.
        if (done) m_connectThread.join();
        else m_connectThread.detach();
    }
    m_connectCancel.reset();
    m_completion.reset();
}

bool Session::attemptEnded() const {
    if (!m_completion) return false;
    std::lock_guard lock(m_completion->mutex);
    return m_completion->done;
}

void Session::CompleteConnect() {
    if (!m_completion) return;
    bool ok = false;
    std::string error;
    {
        std::lock_guard lock(m_completion->mutex);
        if (!m_completion->done) return;
        ok = m_completion->ok;
        error = m_completion->error;
    }
    StopConnectAttempt();  // the thread has finished: join it

    std::vector<ConnectCallback> callbacks;
    callbacks.swap(m_onConnect);
    if (!ok && !error.empty())
        LogException("Exception occured while connecting to server " + Address(m_host, m_port) +
                     "! Exception: " + error);
    if (ok && m_socket && m_socket->connected()) {
        m_state = SessionState::CONNECTED;
        LogInfo("Connected to server " + Address(m_host, m_port) + "!");
        m_sender = std::make_unique<PacketSender>(m_socket);
        m_receiver = std::make_unique<PacketReceiver>(m_socket);
        SendPing();
        OnConnected();
        DispatchEvent("OnSessionConnected");
    } else {
        LogError("Connect to server " + Address(m_host, m_port) + " failed!");
        m_state = SessionState::CLOSED;
        Disconnect();
    }
    for (auto& cb : callbacks) m_delayCall.push_back(std::move(cb));
}

void Session::Disconnect() {
    if (m_receiver) {
        m_receiver->Destroy();
        m_receiver.reset();
    }
    if (m_sender) {
        m_sender->Destroy();
        m_sender.reset();
    }
    StopConnectAttempt();
    m_waitPing = 0.0f;
    m_onConnect.clear();
    m_delayCall.clear();
    const SessionState previous = m_state;
    m_state = SessionState::CLOSED;
    if (m_socket) {
        LogInfo(previous == SessionState::CONNECTING  ? "Connecting aborted!"
                : previous == SessionState::CONNECTED ? "Disconnect from server!"
                                                      : "Socket closed.");
        m_socket->Close();
        m_socket.reset();
    }
}

// ---- sending and the ping -------------------------------------------------------------

void Session::Send(std::shared_ptr<PacketObject> message) {
    if (!message) return;
    if (m_state == SessionState::CONNECTED && !message->destroyed && m_sender) {
        if (LogEnabled(LogLevel::Send)) Log(LogLevel::Send, LogText(*message));
        m_sender->Send(message->BuildPacket());
    }
    if (!message->dontDestroyOnSend) message->Destroy();
}

void Session::SendPing() {
    m_lastPing = NowMilliseconds();
    Send(PacketObject::Create<CsPing>());
}

void Session::_Packet(ScPing& p) {
    if ((p.type & 1) == 0) return;
    m_ping = static_cast<int32_t>(NowMilliseconds() - m_lastPing);
    m_serverTimeStamp = p.timestamp;
    m_serverLocalTimeStamp = m_serverTimeStamp + m_serverTimeZoneDiff;
    m_waitPing = m_pingInterval;
}

void Session::_Packet(ScSystemSetting& p) {
    // The offset travels as uint32: negative zones come as its two's complement.
    serverTimeZoneDiff(static_cast<int32_t>(p.serverTimeDiff));
}

// ---- the root update ------------------------------------------------------------------

void Session::RunDelayedCalls() {
    if (m_delayCall.empty()) return;
    std::vector<ConnectCallback> calls;
    calls.swap(m_delayCall);
    for (auto& call : calls)
        if (call) call(*this);
}

void Session::ReportLoss() {
    if (m_socket && m_socket == m_lastSocket) Disconnect();
    m_lastState = SessionState::CLOSED;
    m_lastSocket = nullptr;
    OnLostConnection();
    DispatchEvent("OnSessionLostConnection");
    DispatchModuleEvent(EventLostConnection);
}

void Session::DispatchReceived() {
    if (!m_receiver) return;
    MessageList batch;
    batch.swap(m_batch);  // the session owns the batch: a handler may disconnect
    m_receiver->ReceivedPackets(batch);
    for (auto& message : batch) {
        if (!message) continue;
        if (!m_receiver) message->Destroy();  // disconnected during this batch
        else Dispatch(message);
    }
    batch.clear();
    if (m_batch.empty()) m_batch.swap(batch);
}

void Session::OnRootUpdate(float diff) {
    // A connection closed or replaced since the last root update is reported lost before a
    // new attempt completes, so its loss never follows the new "OnSessionConnected". A socket
    // that dropped by itself is reported after its last messages are dispatched.
    if (m_lastState == SessionState::CONNECTED && m_socket != m_lastSocket) ReportLoss();
    CompleteConnect();
    if (m_sender) m_sender->Pump();
    RunDelayedCalls();

    DispatchReceived();
    // A socket that dropped by itself may have queued its last messages after the swap above: its
    // receive thread is ended first, so they are all delivered before the loss is reported.
    if (m_receiver && m_socket && !m_socket->connected() && m_state == SessionState::CONNECTED) {
        m_receiver->Stop();
        DispatchReceived();
    }

    // A connection that was up at the last root update and is gone now is reported lost,
    // whether the socket dropped or Disconnect (or a new Connect) ended it during this update.
    const bool sameConnection = m_socket && m_socket == m_lastSocket;
    if (m_lastState == SessionState::CONNECTED &&
        !(sameConnection && m_state == SessionState::CONNECTED && m_socket->connected()))
        ReportLoss();
    m_lastState = m_state;
    m_lastSocket = m_state == SessionState::CONNECTED ? m_socket : nullptr;

    if (m_state == SessionState::CONNECTED && m_waitPing > 0.0f) {
        m_waitPing -= diff;
        if (m_waitPing <= 0.0f) SendPing();
    }
}

}  // namespace net
