// Feeds byte streams to the development game server, each over a connection of its own that ends after it and a
// ping: the server must answer and close that connection, and go on serving the next input. Each connection first
// logs a fresh role in and enters the game (so an input reaches the features' answers, with the sample content's
// tables), then sends the input.
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "FuzzInput.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "net/Packet.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"

namespace {

devserver::DevStore* g_store = nullptr;
devserver::GameServer* g_server = nullptr;
std::vector<uint8_t> g_ping;
std::string g_folder;

// The store's temporary folder goes when the run ends.
void Cleanup() {
    if (g_server) g_server->Stop();
    std::error_code ec;
    std::filesystem::remove_all(g_folder, ec);
}

// A refused connect means the server stopped listening (-1); any other failure (the loopback's ports all in use
// after a burst of short connections) is the machine's, and is tried again for a while.
int Connect(int port) {
    for (int tries = 0; tries < 6000; ++tries) {
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (fd < 0) return -1;
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0) {
            // The input and the ping go out at once: without this the ping waits for the server's delayed ack.
            int on = 1;
            ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
            return fd;
        }
        const int error = errno;
        ::close(fd);
        if (error == ECONNREFUSED) return -1;
        ::usleep(10000);
    }
    return -1;
}

std::vector<uint8_t> Bytes(const net::PacketObject& message) {
    auto packet = message.BuildPacket();
    packet->Flush();
    auto bytes = packet->bytes();
    packet->Destroy();
    return bytes;
}

// A login of a fresh role with its ticket and the entering: the frames an input follows. Each input has a role
// of its own, so that what it finds does not depend on the inputs before it.
std::vector<uint8_t> LoggedIn() {
    static uint64_t n = 0;
    const auto account = g_store->Guest("fuzz" + std::to_string(++n));
    if (!account) abort();
    devserver::Role role;
    role.accountId = account->id;
    role.name = "F" + std::to_string(n % 10000000000ull);
    role.proto = 1;
    role.gender = 1;
    role.coin = 100000;
    role.diamond = 10000;
    if (g_store->CreateRole(role) != devserver::DevStore::Result::Ok) abort();
    auto login = net::PacketObject::Create<net::CsLogin>();
    login->accId = account->id;
    login->tick = g_store->IssueTicket(account->id);
    auto enter = net::PacketObject::Create<net::CsEnterGame>();
    auto bytes = Bytes(*login);
    const auto more = Bytes(*enter);
    bytes.insert(bytes.end(), more.begin(), more.end());
    login->Destroy();
    enter->Destroy();
    return bytes;
}

bool WriteAll(int fd, const uint8_t* data, size_t size) {
    for (size_t sent = 0; sent < size;) {
        const ssize_t n = ::send(fd, data + sent, size - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<size_t>(n);
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    // The store syncs every write to disk; in memory (where the machine has it) a run is bound by the server's
    // work, not by the disk's sync latency.
    std::error_code ec;
    const std::filesystem::path shm = "/dev/shm";
    const auto base = std::filesystem::is_directory(shm, ec) && ::access(shm.c_str(), W_OK) == 0
                          ? shm
                          : std::filesystem::temp_directory_path();
    g_folder = (base / "devserver-fuzz-XXXXXX").string();
    if (!::mkdtemp(g_folder.data())) abort();
    std::atexit(Cleanup);
    g_store = new devserver::DevStore();
    std::string error;
    if (!g_store->Open(g_folder, error)) abort();
    g_server = new devserver::GameServer(*g_store);
    g_server->SetDataFolder(GAME_SOURCE_DIR "/data");
    g_server->SetStandInAfter(0);
    if (!g_server->Start()) abort();
    auto ping = net::PacketObject::Create<net::CsPing>();
    auto packet = ping->BuildPacket();
    packet->Flush();
    g_ping = packet->bytes();
    packet->Destroy();
    ping->Destroy();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const int fd = Connect(g_server->port());
    if (fd < 0) __builtin_trap();  // the server stopped listening
    const auto login = LoggedIn();
    const bool open = WriteAll(fd, login.data(), login.size()) && WriteAll(fd, data, size) &&
                      WriteAll(fd, g_ping.data(), g_ping.size());
    ::shutdown(fd, SHUT_WR);  // the end of the stream: the server answers what it could read, then closes
    // A server that does not close within 10 s has hung on the input.
    for (int waited = 0; open; waited += 10) {
        if (waited >= 10000) __builtin_trap();
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 10) <= 0) continue;
        uint8_t buffer[4096];
        if (::recv(fd, buffer, sizeof buffer, 0) <= 0) break;
    }
    ::close(fd);
    return 0;
}
