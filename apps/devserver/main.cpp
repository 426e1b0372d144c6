// The local development server: serves the data/ launch content over HTTP on 127.0.0.1 as the account platform's
// status and the update server (version text, asset hash list, bundles named by the MD5 of their names, avatars),
// the account platform's login endpoints and a stateful game server (accounts and roles kept under --state).
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

#include <sys/prctl.h>
#include <unistd.h>

#include "devserver/AccountPlatform.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "engine/http/LocalHttpServer.h"
#include "net/Socket.h"
#include "tools/DevContent.h"
#include "tools/RoomServer.h"

namespace fs = std::filesystem;

namespace {

// The handler only sets this flag, because C++ allows very little else inside a signal handler.
// The loop at the end of main polls it, so the shutdown itself runs as ordinary code.
volatile std::sig_atomic_t g_stop = 0;
void OnSignal(int) { g_stop = 1; }

// These values hold when the command line says nothing. Parse overwrites the fields it is given,
// so a repeated option keeps its last value, while each --set adds another entry. No option sets
// platform, which stays as written here.
struct Options {
    fs::path data = "data";
    std::string alias = "dev";
    std::string build = "514";
    std::string platform = "Android";
    std::string version = "1.2.13.0-1.2.13.514";
    int status = 0;
    std::string message;
    std::string urlFile;
    std::string roomScript;
    // Port 0 asks the system for any free port, so the port really used has to be read back from
    // the server after it has started.
    int gamePort = 0;
    int roomPort = 0;
    int standInAfter = 3;
    int chatPort = -1;  // -1: the chat rides on the game connection
    std::string state = "devserver-state";
    std::vector<std::pair<std::string, std::string>> settings;  // --set NAME=VALUE
};

void PrintHelp() {
    std::puts(
        "usage: devserver [--data DIR] [--alias A] [--build N] [--version TEXT] [--status N]\n"
        "                 [--message TEXT] [--url-file FILE] [--state DIR] [--game-port N] [--stand-in-after S]\n"
        "                 [--chat-port N] [--set NAME=VALUE]... [--room-script FILE [--game-port N] [--room-port N]]\n"
        "\n"
        "Serves DIR/bundles (each folder one bundle, packed) on 127.0.0.1 at an ephemeral port:\n"
        "  POST /res/update_info                 the server status (status N, default 0)\n"
        "  GET  /A/version                       the version text (default 1.2.13.0-1.2.13.514)\n"
        "  GET  /A/N/assets/Android/<md5>        the asset hash list and the bundles\n"
        "  GET  /A/N/assets/Avatars/<list>       an empty avatar hash list\n"
        "  POST /user, /user/auth, /user/guest, /user/exist, /user/bind   the account platform\n"
        "The address is printed and, with --url-file, written to FILE. Runs until SIGINT/SIGTERM.\n"
        "Without --room-script it is also the game server on 127.0.0.1 (--game-port, ephemeral unless given): login\n"
        "with the platform's ticket, role creation, entering the game, logout. Accounts (passwords only as salted\n"
        "hashes) and roles live in DIR/devserver.db under --state (default devserver-state); a fresh folder is empty.\n"
        "A player alone on it who asks for a team room gets a stand-in partner after --stand-in-after S seconds\n"
        "(default 3; 0: never, for two clients that must meet each other).\n"
        "--chat-port N serves the chat on a listener of its own on 127.0.0.1 (0: an ephemeral port), which entering\n"
        "announces, so the client opens a chat connection of its own; without it the chat rides on the game connection.\n"
        "--set NAME=VALUE gives the game server's answers a setting: labyrinth.steps=\"2:30,3:1800,4:60,5:10,1:10\"\n"
        "runs the labyrinth's time steps (step:seconds, from the start, round again), labyrinth.times=\"hp:3,move:3,\n"
        "state:20,bomb:20,fuse:10\" its map's pace in seconds.\n"
        "With --room-script it is also a game server and a room server on 127.0.0.1 (ephemeral ports unless given)\n"
        "for lock-step battles, run by the script (matching, room entry and loading, the seeded start, input relay,\n"
        "frames, room over, a dropped room; see src/tools/RoomServer.h and data/devserver/).");
}

// Returns 0 to go on, 1 when the help was printed and 2 for a bad command line. Fields read before
// an error stay changed in o, which does no harm as main ends at once on anything but 0.
int Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            PrintHelp();
            return 1;
        }
        // Every option except the help takes a value, so this test comes before the name is looked
        // at. That is why the message covers two cases: a lone "--bogus" ends here, while "--bogus
        // x" gets as far as the last branch below.
        if (i + 1 >= argc) {
            std::fprintf(stderr, "devserver: unknown option or missing value '%s' (see --help)\n", a.c_str());
            return 2;
        }
        // Moving i on here means a value is never read as an option: "--message --help" sets the
        // message to "--help" and prints no help.
        const std::string v = argv[++i];
        if (a == "--data") o.data = v;
        else if (a == "--alias") o.alias = v;
        else if (a == "--build") o.build = v;
        else if (a == "--version") o.version = v;
        else if (a == "--message") o.message = v;
        else if (a == "--url-file") o.urlFile = v;
        else if (a == "--room-script") o.roomScript = v;
        else if (a == "--state") o.state = v;
        else if (a == "--set") {
            // The split is at the first '=', so a value may hold more of them: "a=b=c" gives the
            // name "a" and the value "b=c". An empty name is refused, an empty value is accepted.
            const auto eq = v.find('=');
            if (eq == std::string::npos || eq == 0) {
                std::fprintf(stderr, "devserver: --set wants NAME=VALUE\n");
                return 2;
            }
            o.settings.emplace_back(v.substr(0, eq), v.substr(eq + 1));
        } else if (a == "--game-port" || a == "--room-port" || a == "--stand-in-after" || a == "--chat-port") {
            // The four fields are all int, so the conditional yields the field itself and one
            // assignment serves them all. std::stoi throws both for text that is no number and for
            // one too large for an int, and both end in the same message.
            try {
                (a == "--game-port"   ? o.gamePort
                 : a == "--room-port" ? o.roomPort
                 : a == "--chat-port" ? o.chatPort
                                      : o.standInAfter) = std::stoi(v);
            } catch (...) {
                std::fprintf(stderr, "devserver: %s wants a number\n", a.c_str());
                return 2;
            }
        } else if (a == "--status") {
            try {
                o.status = std::stoi(v);
            } catch (...) {
                std::fprintf(stderr, "devserver: --status wants a number\n");
                return 2;
            }
        } else {
            std::fprintf(stderr, "devserver: unknown option '%s' (see --help)\n", a.c_str());
            return 2;
        }
    }
    return 0;
}

// Why a listener on the given ports could not open: a port in use is named as such; the ports are tried again here,
// since a server's own clean-up after the failure leaves errno unreliable.
std::string ListenFailure(const char* what, std::initializer_list<int> ports) {
    std::string line = std::string("cannot listen for the ") + what;
    for (const int port : ports) {
        // Port 0 and the chat's -1 name no particular port, so there is nothing to try again or to
        // report for them.
        if (port <= 0) continue;
        int bound = 0;
        const int fd = net::Socket::ListenLoopback(port, bound);
        // Copied at once, since the calls that follow, building the message among them, may change
        // errno.
        const int error = errno;
        // This port opens now, so it is not the one to name; the probe is closed and the next is
        // tried. With {7000, 7001} and 7001 taken, 7000 is opened and closed again and the message
        // names 7001.
        if (fd >= 0) {
            ::close(fd);
            continue;
        }
        return line + ": port " + std::to_string(port) + " of 127.0.0.1 " +
               (error == EADDRINUSE
                    ? "is in use (another program listens on it; give another port, or 0 for any free one)"
                    : std::string("cannot be opened (") + std::strerror(error) + ")");
    }
    // Reached when the list is empty, when it holds no port above 0, or when each port opened on
    // this second try.
    return line + " on 127.0.0.1";
}

}  // namespace

// Exits with 0 after the help or a normal stop, 1 when content, state, script or a listener fails,
// and 2 for a bad command line.
int main(int argc, char** argv) {
    Options o;
    if (const int r = Parse(argc, argv, o); r != 0) return r == 1 ? 0 : 2;
    // A line at a time, as the errors go: a script that reads the log sees each line whole and in its order.
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Both handlers are in place before any server starts and before the parent's death is tied to
    // SIGTERM below. A signal during start-up is therefore remembered, and the loop ends at its
    // first test.
    std::signal(SIGINT, OnSignal);
    std::signal(SIGTERM, OnSignal);
    // A script that starts the server for its own run (scripts/run.sh) asks that it end with the script, however
    // the script ends (kill -9 too): a server left behind would hold the script's build folder and its state.
    if (const char* with = std::getenv("QORB_END_WITH_PARENT"); with && std::string(with) == "1")
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);

    // The store and the game address outlive the HTTP server whose routes use them.
    devserver::DevStore store;
    devserver::GameAddress game;
    engine::LocalHttpServer server(1.0);
    tools::DevContent content;
    content.data = o.data;
    content.alias = o.alias;
    content.build = o.build;
    content.platform = o.platform;
    content.version = o.version;
    content.status = o.status;
    content.message = o.message;
    std::string error;
    const auto served = tools::ServeDevContent(server, content, error);
    if (!served) {
        std::fprintf(stderr, "devserver: %s\n", error.c_str());
        return 1;
    }
    for (const auto& [name, file] : *served) std::printf("devserver: bundle %-14s -> %s\n", name.c_str(), file.c_str());
    std::unique_ptr<devserver::GameServer> gameServer;
    if (o.roomScript.empty()) {
        if (!store.Open(o.state, error)) {
            std::fprintf(stderr, "devserver: %s\n", error.c_str());
            return 1;
        }
        gameServer = std::make_unique<devserver::GameServer>(store);
        // Folder, delay and settings are handed over before Start, so they are in place when the
        // first client connects.
        gameServer->SetDataFolder(o.data.string());
        gameServer->SetStandInAfter(o.standInAfter);
        for (const auto& [name, value] : o.settings) gameServer->SetAnswerSetting(name, value);
        if (!gameServer->Start(o.gamePort)) {
            std::fprintf(stderr, "devserver: %s\n", ListenFailure("game server", {o.gamePort}).c_str());
            return 1;
        }
        // The port really opened, not the one asked for: o.gamePort may be 0.
        game.port = gameServer->port();
        if (o.chatPort >= 0) {
            if (!gameServer->ServeChatApart(o.chatPort)) {
                std::fprintf(stderr, "devserver: %s\n", ListenFailure("chat server", {o.chatPort}).c_str());
                return 1;
            }
            std::printf("devserver: chat server on 127.0.0.1:%d\n", gameServer->chatPort());
        }
        // The order-signing key is the deployment's, never built in; without one each run draws its own.
        if (const char* key = std::getenv("QORB_SIGNING_KEY")) devserver::PlatformSigning::key = key;
        // Called once the port and any signing key are set and before server.Start, so no login
        // can be answered without them.
        devserver::ServeAccountPlatform(server, store, game);
        std::printf("devserver: game server on 127.0.0.1:%d, state in %s\n", game.port, o.state.c_str());
    }
    // Without a room script the game server is already listening here, so whoever reads the
    // address printed below can go on to log in.
    if (!server.Start()) {
        // No port was chosen for this server, so the list is empty and the message names none.
        std::fprintf(stderr, "devserver: %s\n", ListenFailure("update and status server", {}).c_str());
        return 1;
    }
    const std::string url = server.Url("/");
    std::printf("devserver: serving %s at %s\n", o.data.c_str(), url.c_str());
    std::fflush(stdout);
    if (!o.urlFile.empty()) {
        // The stream is a temporary, closed at the end of this statement, so the address is
        // written out before the program goes on.
        std::ofstream(o.urlFile) << url << "\n";
    }
    std::unique_ptr<tools::RoomServer> rooms;
    if (!o.roomScript.empty()) {
        rooms = std::make_unique<tools::RoomServer>();
        // The script is read before Start, so a bad one ends the program before the game and room
        // ports are asked for.
        if (!rooms->LoadFile(o.roomScript, error)) {
            std::fprintf(stderr, "devserver: %s\n", error.c_str());
            return 1;
        }
        // One result stands for two listeners, so both ports go to ListenFailure, which finds the
        // one that fails.
        if (!rooms->Start(o.gamePort, o.roomPort)) {
            std::fprintf(stderr, "devserver: %s\n",
                         ListenFailure("game and room servers", {o.gamePort, o.roomPort}).c_str());
            return 1;
        }
        std::printf("devserver: game server on 127.0.0.1:%d, room server on 127.0.0.1:%d\n", rooms->gamePort(),
                    rooms->roomPort());
        std::fflush(stdout);
    }
    // shown is an index into the room server's log, while gameShown is a line number that is only
    // handed to LogFrom.
    std::size_t shown = 0, gameShown = 0;
    while (!g_stop) {
        // The pause sets how late a log line or a stop can be noticed: about a tenth of a second.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (gameServer) {
            // By line number: the server's log keeps only its newest lines, and this goes on past them.
            for (const auto& line : gameServer->LogFrom(gameShown)) std::printf("devserver: game: %s\n", line.c_str());
            std::fflush(stdout);
        }
        if (!rooms) continue;
        const auto lines = rooms->log();
        for (; shown < lines.size(); ++shown) std::printf("devserver: room: %s\n", lines[shown].c_str());
        std::fflush(stdout);
    }
    // Either pointer may be null, depending on the mode. On return the locals go in reverse order
    // of declaration: the room and game servers, then the HTTP server, and only then the game
    // address and the store.
    if (rooms) rooms->Stop();
    if (gameServer) gameServer->Stop();
    std::printf("devserver: stopped, %zu requests served\n", server.requestTotal());
    return 0;
}
