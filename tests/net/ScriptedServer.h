#pragma once
// A scripted game server on 127.0.0.1 (or ::1) with an ephemeral port, for one client at a
// time. Every wait is bounded by a time-out.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "net/PacketObject.h"
#include "net/Socket.h"

namespace nettest {

using Bytes = std::vector<uint8_t>;
using namespace std::chrono_literals;

// Polls pred until it holds or the time-out passes; the receive thread delivers on its own.
bool WaitUntil(const std::function<bool()>& pred, std::chrono::milliseconds timeout = 5000ms);

// A whole frame: length (payload + 2), ID, payload.
Bytes Frame(uint16_t id, const Bytes& payload);
// The frame of a message, as the client would send it.
Bytes FrameOf(const net::PacketObject& message);

class ScriptedServer {
public:
    explicit ScriptedServer(bool ipv6 = false);
    ~ScriptedServer();

    int port() const { return m_port; }
    const char* host() const { return m_ipv6 ? "::1" : "127.0.0.1"; }

    // Waits for the next client; false on time-out.
    bool Accept(std::chrono::milliseconds timeout = 5000ms);
    // A client socket connected to this server, accepted on the server side.
    std::shared_ptr<net::Socket> ConnectClient();

    void SendRaw(const Bytes& bytes);
    void SendFrame(uint16_t id, const Bytes& payload) { SendRaw(Frame(id, payload)); }
    void SendMessage(const net::PacketObject& message) { SendRaw(FrameOf(message)); }

    // Reads one whole frame from the client; false on time-out or when the client closed.
    bool ReadFrame(uint16_t& id, Bytes& payload, std::chrono::milliseconds timeout = 5000ms);
    // True once the client has closed or shut down its side.
    bool WaitPeerClosed(std::chrono::milliseconds timeout = 5000ms);
    // Closes the connection to the client.
    void CloseClient();

private:
    bool ReadExactly(uint8_t* out, std::size_t count, std::chrono::milliseconds timeout);

    bool m_ipv6;
    int m_listen = -1;
    int m_client = -1;
    int m_port = 0;
};

}  // namespace nettest
