/*
 * Runs a scripted lock-step game and room server on the loopback interface. Loading turns the
 * script text into settings, which take effect at once, and a list of steps that run later in
 * order. After Start, one thread owns the connections and alternates between polling sockets and
 * trying the current step. Incoming messages mostly set flags and latest values on their
 * connection, and the waiting steps count those flags to decide whether the script may go on. The
 * script must be loaded before Start, since the steps and settings are read by the thread without
 * a lock; only the log and a few atomics are shared with callers.
 */
#include "tools/RoomServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <sstream>

#include "net/Socket.h"
#include "net/Packet.h"
#include "net/PacketObject.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group03_Room.h"
#include "net/messages/Group07_TeamRoom.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Records.h"

namespace tools {

namespace {

// Shorthand for creating a message or a record. A message made here is given a Destroy call once
// it has been sent, while records placed inside one are just handed over to it.
template <class T>
std::shared_ptr<T> Make() {
    return net::PacketObject::Create<T>();
}

}  // namespace

// Stop joins the thread first; destroying a std::thread that is still joinable would end the
// process.
RoomServer::~RoomServer() { Stop(); }

// The folder is kept with its slash because play lines name their stream relative to the script:
// "runs/a.txt" gives "runs/", and a bare "a.txt" gives an empty folder, so streams then open
// relative to the working directory. It has to be set before Load, which already reads the
// streams.
bool RoomServer::LoadFile(const std::string& path, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::stringstream s;
    s << in.rdbuf();
    const auto slash = path.rfind('/');
    m_folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
    return Load(s.str(), error);
}

// Parses line by line and stops at the first bad one. Blank and comment lines are counted too, so
// the number in an error or a later time-out note matches the line in the script.
bool RoomServer::Load(const std::string& text, std::string& error) {
    m_steps.clear();
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        // Without a '#', find gives npos and substr keeps the whole line.
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        Step step;
        step.line = number;
        if (!(words >> step.command)) continue;
        if (step.command == "mode") {
            std::string kind;
            words >> kind;
            if (kind != "pvp" && kind != "team") {
                error = "line " + std::to_string(number) + ": mode takes pvp or team";
                return false;
            }
            // Settings are applied while parsing and are not steps, so their place among the steps
            // has no effect; when one is repeated the last line wins.
            m_team = kind == "team";
            continue;
        }
        if (step.command == "play") {
            std::string file;
            words >> file;
            int64_t every = 0;
            // The interval may be left out: the extraction then fails at the end of the line and
            // every stays 0. Text that is no number fails before the end, which is how "play f.txt
            // x" is told apart from "play f.txt".
            if (file.empty() || (!(words >> every) && !words.eof()) || every < 0) {
                error = "line " + std::to_string(number) +
                        ": play takes a stream file and the milliseconds between its lines";
                return false;
            }
            // The interval becomes argument 0 of the step, where RunStep looks for it.
            step.args.push_back(every);
            // The stream is read now, so a bad recording fails the load and not the run. Its rows
            // are checked against the number of roles, so the roles line must stand above the play
            // line; with no roles yet, a row that holds an input word is refused.
            if (!LoadStream(m_folder + file, step, error)) {
                error = "line " + std::to_string(number) + ": " + error;
                return false;
            }
            m_steps.push_back(std::move(step));
            continue;
        }
        for (std::string w; words >> w;) {
            try {
                std::size_t used = 0;
                // Base 0 accepts decimal, 0x hex and octal with a leading zero, so "0x10" is 16
                // and "010" is 8.
                step.args.push_back(std::stoll(w, &used, 0));
                // stoll stops quietly at the first character it cannot use: "12x" yields 12 with
                // used at 2 of 3. The throw lands in the handler below, so this gives the same
                // message as text with no digits or a value out of range.
                if (used != w.size()) throw std::invalid_argument(w);
            } catch (...) {
                error = "line " + std::to_string(number) + ": '" + w + "' is not a number";
                return false;
            }
        }
        const std::string& c = step.command;
        // A setting whose value count or range does not fit fails its condition and drops to the
        // step check, where it is reported as an unknown step. "pet 0" ends there too, since 0
        // means no pet.
        if (c == "roles") m_roles.assign(step.args.begin(), step.args.end());
        else if (c == "seed" && step.args.size() == 1) m_seed = static_cast<uint64_t>(step.args[0]);
        else if (c == "timeout" && step.args.size() == 1) m_timeoutSeconds = static_cast<int>(step.args[0]);
        else if (c == "time-limit" && step.args.size() == 1) m_timeLimit = static_cast<int32_t>(step.args[0]);
        else if (c == "stage" && step.args.size() == 1) m_stage = static_cast<int32_t>(step.args[0]);
        else if (c == "proto" && step.args.size() == 1) m_proto = static_cast<int32_t>(step.args[0]);
        else if (c == "pet" && step.args.size() == 1 && step.args[0] > 0 && step.args[0] <= 0xFFFF)
            m_pet = static_cast<uint16_t>(step.args[0]);
        else if (c == "shared") m_shared = true;
        else {
            // Names accepted here are the ones RunStep has a branch for, and both places must
            // change together. play is missing because it was handled above with its file.
            static const char* const kSteps[] = {"await-match",
                                                 "team-room",
                                                 "await-game",
                                                 "await-enter",
                                                 "start-loading",
                                                 "await-loaded",
                                                 "start",
                                                 "frames",
                                                 "frameinput",
                                                 "await-inputs",
                                                 "transport-start",
                                                 "transport-over",
                                                 "reborn",
                                                 "quit",
                                                 "behaviour",
                                                 "await-over",
                                                 "over",
                                                 "end",
                                                 "drop",
                                                 "room-announce",
                                                 "game-frames",
                                                 "await-transported",
                                                 "await-chase-start",
                                                 "chase-start",
                                                 "await-chase-over",
                                                 "chase-over"};
            if (std::find(std::begin(kSteps), std::end(kSteps), c) == std::end(kSteps)) {
                error = "line " + std::to_string(number) + ": unknown step '" + c + "'";
                return false;
            }
            m_steps.push_back(std::move(step));
        }
    }
    // With no roles Members() would be 0, and the steps that wait for the members would pass at
    // once with nobody connected.
    if (m_roles.empty()) {
        error = "the script names no roles";
        return false;
    }
    return true;
}

// Each kept row is the frame length followed by one word per slot. The length is decimal and the
// words hex, so "33 1 FFFFFFFF" becomes 33, 1, -1.
bool RoomServer::LoadStream(const std::string& file, Step& step, std::string& error) const {
    std::ifstream in(file);
    if (!in) {
        error = "cannot read " + file;
        return false;
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        line = line.substr(0, line.find('#'));
        std::istringstream words(line);
        std::vector<int64_t> row;
        int64_t diff = 0;
        // A line that does not begin with a decimal number, such as a blank or comment-only one,
        // adds no frame.
        if (!(words >> diff)) continue;
        row.push_back(diff);
        // Words are read unsigned and then cut to 32 bits, because FFFFFFFF does not fit a signed
        // 32-bit read but is a valid bit pattern for a negative input.
        for (uint64_t word = 0; words >> std::hex >> word;)
            row.push_back(static_cast<int32_t>(static_cast<uint32_t>(word)));
        // The loop above ends either at the end of the line or at text that is not hex, and eof
        // tells the two apart. The length must fit the one byte it is sent in. With two roles a
        // row may hold up to three values; fewer are allowed and leave the later slots without a
        // word.
        if (diff < 0 || diff > 255 || !words.eof() || row.size() > m_roles.size() + 1) {
            error = file + " line " + std::to_string(number) +
                    ": not a frame length (0..255) and at most one word a member";
            return false;
        }
        step.rows.push_back(std::move(row));
    }
    if (step.rows.empty()) {
        error = file + " holds no frames";
        return false;
    }
    return true;
}

// Opens the listeners before the thread starts, so the ports are known and clients can connect as
// soon as this returns true. On failure Stop closes whichever listener did open.
bool RoomServer::Start(int gamePort, int roomPort) {
    net::PacketObject::CollectAllRegisteredPackets();
    m_gameListen = net::Socket::ListenLoopback(gamePort, m_gamePort);
    // In shared mode m_roomListen stays -1, which is how Poll knows that there is no second
    // listener.
    if (!m_shared) m_roomListen = net::Socket::ListenLoopback(roomPort, m_roomPort);
    if (m_gameListen < 0 || (!m_shared && m_roomListen < 0)) {
        Stop();
        return false;
    }
    // The parameter roomPort hides the method of the same name, hence this->. The method gives the
    // game port in shared mode.
    Note("listening: game port " + std::to_string(m_gamePort) + ", room port " + std::to_string(this->roomPort()));
    m_thread = std::thread([this] { Run(); });
    return true;
}

// The order matters: the thread uses the connections and listeners, so it must have ended before
// they are closed. A second call does nothing more, as the thread is no longer joinable and the
// descriptors are -1.
void RoomServer::Stop() {
    m_stop = true;
    if (m_thread.joinable()) m_thread.join();
    for (auto& c : m_connections) Close(*c);
    m_connections.clear();
    for (int* fd : {&m_gameListen, &m_roomListen})
        if (*fd >= 0) {
            ::close(*fd);
            *fd = -1;
        }
}

std::vector<std::string> RoomServer::log() const {
    std::lock_guard lock(m_logMutex);
    return m_log;
}

// The server's thread writes the log while callers may read it, so both sides take the mutex and
// log() hands out a copy.
void RoomServer::Note(const std::string& line) {
    std::lock_guard lock(m_logMutex);
    m_log.push_back(line);
}

std::shared_ptr<net::PItem> RoomServer::PetItem(uint64_t role) const {
    auto pet = Make<net::PItem>();
    // Derives a different id for each role from its number: role 7 gets item 701, role 8 gets 801.
    pet->itemId = role * 100 + 1;
    pet->itemTypeId = m_pet;
    pet->num = 1;
    pet->growAttr = Make<net::PItemGrowAttr>();
    pet->growAttr->petAttr = Make<net::PPetAttr>();
    pet->growAttr->petAttr->level = 1;
    pet->growAttr->petAttr->grade = 1;
    pet->growAttr->petAttr->status = 1;
    return pet;
}

// The place in the roles line is the member's slot: with "roles 11 12", role 12 is slot 1. A role
// listed twice resolves to its first place, and an unknown one gives -1.
int RoomServer::SlotOf(uint64_t role) const {
    for (std::size_t i = 0; i < m_roles.size(); ++i)
        if (m_roles[i] == role) return static_cast<int>(i);
    return -1;
}

// After each poll, steps run back to back until one has to wait, so a row of sending steps goes
// out without a poll in between. Messages are therefore handled only between such runs, never in
// the middle of a step.
void RoomServer::Run() {
    std::size_t next = 0;
    auto since = std::chrono::steady_clock::now();
    while (!m_stop) {
        Poll(5);
        while (next < m_steps.size() && RunStep(m_steps[next])) {
            ++next;
            // The clock restarts with each finished step, so the time-out limits a single step and
            // not the script. A play step counts as one: 1000 lines at 33 ms need about 33 s and
            // would exceed the default 20 s, so such a script has to raise its timeout.
            since = std::chrono::steady_clock::now();
        }
        // The loop goes on after the last step so that pings are still answered and inputs relayed
        // until Stop. The note comes before the flag, so whoever sees finished() finds the line in
        // the log.
        if (next == m_steps.size()) {
            if (!m_finished) Note("script done");
            m_finished = true;
            continue;
        }
        if (std::chrono::steady_clock::now() - since > std::chrono::seconds(m_timeoutSeconds)) {
            Note("line " + std::to_string(m_steps[next].line) + ": '" + m_steps[next].command + "' timed out");
            m_failed = true;
            // Ends the thread but closes nothing; clients stay connected, without answers, until
            // Stop.
            return;
        }
    }
}

// The poll list is the game listener, the room listener if there is one, then the connections in
// their own order. A connection already closed has descriptor -1, which poll ignores.
void RoomServer::Poll(int timeoutMs) {
    std::vector<pollfd> fds;
    fds.push_back({m_gameListen, POLLIN, 0});
    if (m_roomListen >= 0) fds.push_back({m_roomListen, POLLIN, 0});
    for (auto& c : m_connections) fds.push_back({c->fd, POLLIN, 0});
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
    if (fds[0].revents & POLLIN) Accept(m_gameListen, true);
    if (m_roomListen >= 0 && (fds[1].revents & POLLIN)) Accept(m_roomListen, false);
    const std::size_t first = m_roomListen >= 0 ? 2 : 1;
    // Taken from the poll list, because the Accept calls above may have added connections that
    // have no entry in it; those are read from the next poll on.
    const std::size_t count = fds.size() - first;
    for (std::size_t i = 0; i < count && i < m_connections.size(); ++i)
        if (fds[first + i].revents & (POLLIN | POLLHUP | POLLERR)) Read(*m_connections[i]);
    // Closed connections are removed only here, after the loop, because removing one earlier would
    // shift the indices that pair m_connections with fds.
    std::erase_if(m_connections, [](const auto& c) { return c->fd < 0; });
}

void RoomServer::Accept(int listener, bool game) {
    const int fd = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) return;
    // Turns on TCP_NODELAY so that small frame and input messages go out at once and are not held
    // back to be merged.
    int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->game = game;
    m_connections.push_back(std::move(c));
    Note(std::string(game ? "game" : "room") + " connection accepted");
}

// Only marks the connection as closed and leaves it in the list, since Send can end up here while
// a caller is looping over m_connections. Calling it twice is harmless.
void RoomServer::Close(Connection& c) {
    if (c.fd < 0) return;
    ::close(c.fd);
    c.fd = -1;
}

void RoomServer::Read(Connection& c) {
    // The callback runs for each message and reports whether the connection is still open, because
    // answering a message can fail and close it in the middle of a read.
    const auto status = c.in.Read(c.fd, [&](uint16_t, net::PacketObject* message) {
        if (message) Handle(c, *message);
        return c.fd >= 0;
    });
    if (status == net::ServerFrames::Status::PeerClosed) {
        Note(std::string(c.game ? "game" : "room") + " connection closed by the client");
        Close(c);
    } else if (status == net::ServerFrames::Status::BadLength) {
        Note("a frame of length " + std::to_string(c.in.badLength()) + " closes the connection");
        Close(c);
    }
}

void RoomServer::Send(Connection& c, const net::PacketObject& message) {
    if (c.fd < 0) return;
    auto packet = message.BuildPacket();
    packet->Flush();
    const auto bytes = packet->bytes();
    packet->Destroy();
    std::size_t sent = 0;
    // send may take only part of the bytes, so the rest is offered again until none is left.
    // MSG_NOSIGNAL makes a vanished client show up as an error here, where it closes just that
    // connection, and not as a SIGPIPE that would end the process.
    while (sent < bytes.size()) {
        const ssize_t n = ::send(c.fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            Close(c);
            return;
        }
        sent += static_cast<std::size_t>(n);
    }
}

// Goes to the connections that have entered the room, which includes the member whose message is
// being relayed.
void RoomServer::SendRoom(const net::PacketObject& message) {
    for (auto& c : m_connections)
        if (c->room) Send(*c, message);
}

void RoomServer::Handle(Connection& c, net::PacketObject& message) {
    // Room entry counts only on a connection meant for the room: one from the room port, or one
    // from the game port in shared mode. On others the request gets no answer.
    const bool roomSide = m_shared || !c.game;
    switch (message.packetID()) {
        case net::CsPing::kID: {
            auto ping = Make<net::ScPing>();
            // The game session takes bit 0, a PVP room bit 1, a team room exactly 4.
            ping->type = static_cast<int8_t>(c.game ? 1 : m_team ? 4 : 2);
            Send(c, *ping);
            ping->Destroy();
            break;
        }
        case net::CsMatchSingle::kID:
        // Just remembered; the answer is sent by the await-match step once enough connections have
        // asked.
        case net::CsMatchPvprank::kID: c.matched = true; break;
        case net::CsRoomEnter::kID:
        case net::CsTeamRoomEnter::kID: {
            if (!roomSide) break;
            uint64_t role = 0, key = 0;
            if (message.packetID() == net::CsRoomEnter::kID) {
                role = static_cast<net::CsRoomEnter&>(message).roleId;
                key = static_cast<net::CsRoomEnter&>(message).roomKey;
            } else {
                role = static_cast<net::CsTeamRoomEnter&>(message).roleId;
                key = static_cast<net::CsTeamRoomEnter&>(message).roomKey;
            }
            const int slot = SlotOf(role);
            // Both the role and the key must fit. A known role with a wrong key is answered with
            // its slot but result 1, an unknown role with guid 255 and result 1, and neither joins
            // the room.
            const bool ok = slot >= 0 && key == m_roomKey;
            Note("role " + std::to_string(role) + (ok ? " entered as slot " + std::to_string(slot) : " refused"));
            if (ok) {
                c.room = true;
                c.slot = slot;
            }
            const int8_t result = ok ? 0 : 1;
            // The kind of answer follows the script's mode and not the kind of request that came
            // in.
            if (m_team) {
                auto r = Make<net::ScTeamRoomEnter>();
                r->guid = static_cast<uint8_t>(slot < 0 ? 255 : slot);
                r->result = result;
                Send(c, *r);
                r->Destroy();
            } else {
                auto r = Make<net::ScRoomEnter>();
                r->guid = static_cast<uint8_t>(slot < 0 ? 255 : slot);
                r->result = result;
                Send(c, *r);
                r->Destroy();
            }
            break;
        }
        case net::CsRoomLoading::kID:
        case net::CsTeamRoomLoading::kID: {
            if (!c.room) break;
            const bool team = message.packetID() == net::CsTeamRoomLoading::kID;
            // Scene transport progress is kept apart from loading progress, so that a 100 reported
            // for one does not satisfy the step that waits for the other.
            const int progress = team ? static_cast<net::CsTeamRoomLoading&>(message).progress
                                      : static_cast<net::CsRoomLoading&>(message).progress;
            // A team room's scene transport reports with type 2.
            (team && static_cast<net::CsTeamRoomLoading&>(message).type == 2 ? c.transport : c.progress) = progress;
            if (team) {
                auto r = Make<net::ScTeamRoomLoading>();
                r->guid = static_cast<uint8_t>(c.slot);
                r->progress = static_cast<int8_t>(progress);
                r->type = static_cast<net::CsTeamRoomLoading&>(message).type;
                SendRoom(*r);
                r->Destroy();
            } else {
                auto r = Make<net::ScRoomLoading>();
                r->guid = static_cast<uint8_t>(c.slot);
                r->progress = static_cast<int8_t>(c.progress);
                SendRoom(*r);
                r->Destroy();
            }
            break;
        }
        case net::CsInputChanged::kID: {
            if (!c.room) break;
            // The word is kept for later frameinput steps and also relayed right away, with the
            // slot taken from the connection and not from the message.
            c.input = static_cast<net::CsInputChanged&>(message).input;
            ++m_inputs;
            auto r = Make<net::ScInputChanged>();
            r->guid = static_cast<uint8_t>(c.slot);
            r->input = c.input;
            SendRoom(*r);
            r->Destroy();
            break;
        }
        case net::CsRoomOver::kID:
        case net::CsTeamRequestEnd::kID:
            if (c.room) c.over = true;
            break;
        case net::CScTeamBehaviour::kID:
            // The same message type serves both directions, so it is passed on unchanged.
            if (c.room) SendRoom(message);
            break;
        case net::CsChaseTaskStart::kID:
            if (!c.game) break;
            c.chaseStart = true;
            Note("chase start asked for task " + std::to_string(static_cast<net::CsChaseTaskStart&>(message).taskId));
            break;
        case net::CsChaseTaskOver::kID:
            if (!c.game) break;
            // The field starts at kNoChaseOver so that a reported state of 0 can be told from no
            // report yet.
            c.chaseOver = static_cast<net::CsChaseTaskOver&>(message).state;
            Note("chase over with state " + std::to_string(c.chaseOver));
            // What the client reported of the fight, for the checks of the client's tests.
            if (const auto& d = static_cast<net::CsChaseTaskOver&>(message).overData) {
                std::string line = "chase over data health " + std::to_string(static_cast<int>(d->health)) + " combo " +
                                   std::to_string(d->combo) + " hits " + std::to_string(d->beHitTimes) + " attack " +
                                   std::to_string(d->attack) + " kills";
                // Each entry is added as id and number: monster 501 with num 3 becomes " 501x3".
                // Empty entries are passed over.
                for (const auto& k : d->killMonsters)
                    if (k) line += " " + std::to_string(k->monsterId) + "x" + std::to_string(k->num);
                Note(line);
            }
            break;
        default: break;
    }
}

// Called again after each poll until it returns true, so a waiting step must change nothing before
// its condition holds. play is the exception and keeps its place in m_played and m_playAt between
// calls.
bool RoomServer::RunStep(const Step& step) {
    const std::string& c = step.command;
    const auto arg = [&](std::size_t i, int64_t fallback = 0) {
        return i < step.args.size() ? step.args[i] : fallback;
    };
    // Counts open connections only, as closed ones can stay in the list until a later poll removes
    // them.
    const auto countOf = [&](auto pred) {
        return static_cast<int>(std::count_if(m_connections.begin(), m_connections.end(),
                                              [&](const auto& x) { return x->fd >= 0 && pred(*x); }));
    };
    // Builds a new record on each call, so room-announce can change the host in one without
    // touching another.
    const auto room = [&] {
        auto r = Make<net::PRoomInfo>();
        r->room_key = m_roomKey;
        r->host = "127.0.0.1";
        r->port = static_cast<uint16_t>(roomPort());
        return r;
    };
    if (c == "await-game") return countOf([](const Connection& x) { return x.game; }) >= arg(0, Members());
    if (c == "await-match") {
        // This counts connections and not roles, since a match request is not tied to a role here.
        if (countOf([](const Connection& x) { return x.game && x.matched; }) < Members()) return false;
        for (auto& conn : m_connections) {
            if (!conn->game || !conn->matched) continue;
            auto single = Make<net::ScMatchSingle>();
            single->estimated = 3;
            Send(*conn, *single);
            single->Destroy();
            auto info = Make<net::ScMatchInfo>();
            info->timeLimit = m_timeLimit;
            // The list keeps the order of the roles line, so a role's position in it equals the
            // slot it gets on entering the room.
            for (uint64_t role : m_roles) {
                auto p = Make<net::PMatchInfo>();
                p->roleId = role;
                p->roleName = "role" + std::to_string(role);
                p->roleProto = static_cast<uint8_t>(m_proto);
                if (m_pet) p->pet = PetItem(role);
                info->infoList.push_back(p);
            }
            info->room = room();
            Send(*conn, *info);
            info->Destroy();
        }
        Note("matched " + std::to_string(Members()) + " roles");
        return true;
    }
    // Does not wait, and a client that connects later gets no message, so scripts place await-game
    // before it.
    if (c == "team-room") {
        for (auto& conn : m_connections) {
            if (!conn->game) continue;
            auto r = Make<net::ScTeamRoom>();
            r->room = room();
            Send(*conn, *r);
            r->Destroy();
        }
        return true;
    }
    if (c == "await-enter") return countOf([](const Connection& x) { return x.room; }) >= Members();
    if (c == "start-loading") {
        if (m_team) {
            auto r = Make<net::ScTeamStartLoading>();
            r->timeLimit = m_timeLimit;
            r->stage = static_cast<uint16_t>(m_stage);
            r->allowQuit = true;
            for (uint64_t role : m_roles) {
                auto m = Make<net::PTeamMemberInfo>();
                m->roleId = role;
                m->roleName = "role" + std::to_string(role);
                m->roleProto = static_cast<uint8_t>(m_proto);
                if (m_pet) m->pet = PetItem(role);
                r->members.push_back(m);
            }
            SendRoom(*r);
            r->Destroy();
        } else {
            auto r = Make<net::ScRoomStartLoading>();
            SendRoom(*r);
            r->Destroy();
        }
        return true;
    }
    if (c == "await-loaded")
        return countOf([](const Connection& x) { return x.room && x.progress >= 100; }) >= Members();
    if (c == "start") {
        // Inputs sent before the start are left out of what await-inputs counts.
        m_inputs = 0;
        if (m_team) {
            auto r = Make<net::ScTeamStart>();
            r->seed = m_seed;
            SendRoom(*r);
            r->Destroy();
        } else {
            auto r = Make<net::ScRoomStart>();
            r->seed = m_seed;
            SendRoom(*r);
            r->Destroy();
        }
        Note("room started with seed " + std::to_string(m_seed));
        return true;
    }
    if (c == "frames") {
        for (int64_t d : step.args) {
            auto r = Make<net::ScFrameUpdate>();
            // Out-of-range lengths are pulled to the nearest end and not refused: 300 is sent as
            // 255 and -5 as 0.
            r->diff = static_cast<uint8_t>(std::clamp<int64_t>(d, 0, 255));
            SendRoom(*r);
            r->Destroy();
        }
        return true;
    }
    if (c == "frameinput") {
        auto r = Make<net::ScFrameUpdateInput>();
        r->diff = static_cast<uint8_t>(std::clamp<int64_t>(arg(0), 0, 255));
        for (auto& conn : m_connections) {
            if (!conn->room || conn->fd < 0) continue;
            auto in = Make<net::ScInputChanged>();
            in->guid = static_cast<uint8_t>(conn->slot);
            in->input = conn->input;
            r->inputs.push_back(in);
        }
        // Connections are stored in the order they were accepted, which need not be slot order. If
        // slot 1 connected first, the list would read 1, 0 without the sort.
        std::sort(r->inputs.begin(), r->inputs.end(), [](const auto& a, const auto& b) { return a->guid < b->guid; });
        SendRoom(*r);
        r->Destroy();
        return true;
    }
    if (c == "play") {
        // One line at a time on the wall clock, so a client that runs fewer frames a second falls behind the room.
        const auto now = std::chrono::steady_clock::now();
        // m_played at 0 means the step has just begun, so the first line is due immediately.
        if (m_played == 0) m_playAt = now;
        while (m_played < step.rows.size() && now >= m_playAt) {
            const auto& row = step.rows[m_played++];
            auto r = Make<net::ScFrameUpdateInput>();
            r->diff = static_cast<uint8_t>(row[0]);
            // A row of 33, 1, -1 gives slot 0 the word 1 and slot 1 the word -1. Slots beyond a
            // short row are left out of the message and keep their earlier word.
            for (std::size_t slot = 0; slot + 1 < row.size(); ++slot) {
                auto in = Make<net::ScInputChanged>();
                in->guid = static_cast<uint8_t>(slot);
                in->input = static_cast<int32_t>(row[slot + 1]);
                r->inputs.push_back(in);
                for (auto& conn : m_connections)
                    if (conn->room && conn->slot == static_cast<int>(slot)) conn->input = in->input;
            }
            SendRoom(*r);
            r->Destroy();
            // The next time is counted from the planned one and not from now, so a late poll does
            // not delay the lines after it; lines that fell due meanwhile go out together. With an
            // interval of 0 the time never moves and the whole stream is sent in one call.
            m_playAt += std::chrono::milliseconds(arg(0));
        }
        if (m_played < step.rows.size()) return false;
        // The counter is shared by the script's play steps, so it must be back at 0 for the next
        // one to start at its first line.
        m_played = 0;
        return true;
    }
    if (c == "await-inputs") return m_inputs >= arg(0);
    if (c == "await-transported")
        return countOf([](const Connection& x) { return x.room && x.transport >= 100; }) >= Members();
    if (c == "transport-start" || c == "transport-over") {
        // Clears old reports, as a 100 left from an earlier transport would let the next
        // await-transported pass at once. That step therefore belongs after transport-start and
        // before transport-over.
        for (auto& conn : m_connections) conn->transport = 0;
        std::shared_ptr<net::PacketObject> r;
        if (c == "transport-start") r = Make<net::ScTeamTransportStart>();
        else r = Make<net::ScTeamTransportOver>();
        SendRoom(*r);
        r->Destroy();
        return true;
    }
    if (c == "reborn") {
        auto r = Make<net::ScTeamReborn>();
        r->guid = static_cast<uint8_t>(arg(0));
        SendRoom(*r);
        r->Destroy();
        return true;
    }
    if (c == "quit") {
        auto r = Make<net::ScTeamQuit>();
        r->guid = static_cast<uint8_t>(arg(0));
        r->reason = static_cast<uint8_t>(arg(1));
        SendRoom(*r);
        r->Destroy();
        return true;
    }
    if (c == "behaviour") {
        auto r = Make<net::CScTeamBehaviour>();
        for (int64_t v : step.args) r->intParams.push_back(static_cast<int32_t>(v));
        SendRoom(*r);
        r->Destroy();
        return true;
    }
    if (c == "await-over") return countOf([](const Connection& x) { return x.room && x.over; }) >= Members();
    if (c == "over") {
        auto r = Make<net::ScRoomOver>();
        r->winner = static_cast<uint64_t>(arg(0));
        r->reason = static_cast<int8_t>(arg(1));
        SendRoom(*r);
        r->Destroy();
        auto reward = Make<net::ScRoomReward>();
        reward->reward = Make<net::PReward>();
        reward->reward->coin = 100;
        SendRoom(*reward);
        reward->Destroy();
        Note("room over");
        return true;
    }
    // One connection is enough here and in await-chase-over, unlike the room steps, which wait for
    // as many as there are roles.
    if (c == "await-chase-start") return countOf([](const Connection& x) { return x.game && x.chaseStart; }) >= 1;
    if (c == "chase-start") {
        for (auto& conn : m_connections) {
            if (conn->fd < 0 || !conn->game || !conn->chaseStart) continue;
            auto r = Make<net::ScChaseTaskStart>();
            r->stageId = static_cast<uint16_t>(arg(0, m_stage));
            r->isFirst = static_cast<int8_t>(arg(1));
            Send(*conn, *r);
            r->Destroy();
        }
        return true;
    }
    if (c == "await-chase-over")
        return countOf([](const Connection& x) { return x.game && x.chaseOver != kNoChaseOver; }) >= 1;
    if (c == "chase-over") {
        for (auto& conn : m_connections) {
            if (conn->fd < 0 || !conn->game || conn->chaseOver == kNoChaseOver) continue;
            auto r = Make<net::ScChaseTaskOver>();
            r->result = static_cast<int8_t>(arg(0));
            r->overStar = static_cast<uint8_t>(arg(1));
            Send(*conn, *r);
            r->Destroy();
        }
        return true;
    }
    if (c == "end") {
        auto r = Make<net::ScTeamRequestEnd>();
        r->result = static_cast<uint8_t>(arg(0));
        SendRoom(*r);
        r->Destroy();
        return true;
    }
    if (c == "room-announce") {
        // What a rogue room server might send: announcements that name another host.
        auto info = Make<net::ScMatchInfo>();
        // Only the host is replaced; the key and the port remain those of the real room.
        info->room = room();
        info->room->host = "10.0.0.1";
        SendRoom(*info);
        info->Destroy();
        auto team = Make<net::ScTeamRoom>();
        team->room = room();
        team->room->host = "10.0.0.2";
        SendRoom(*team);
        team->Destroy();
        return true;
    }
    if (c == "game-frames") {
        for (auto& conn : m_connections) {
            // In shared mode a game connection that has entered the room is the room connection as
            // well, so it is skipped.
            if (!conn->game || conn->room) continue;
            for (int64_t d : step.args) {
                auto r = Make<net::ScFrameUpdate>();
                r->diff = static_cast<uint8_t>(std::clamp<int64_t>(d, 0, 255));
                Send(*conn, *r);
                r->Destroy();
            }
        }
        return true;
    }
    if (c == "drop") {
        // A shut-down side, not a close: what was sent still arrives before the end of the stream.
        for (auto& conn : m_connections)
            if (conn->fd >= 0 && (conn->room || (m_shared && conn->game))) {
                ::shutdown(conn->fd, SHUT_WR);
                // Takes the connection out of later room broadcasts. The descriptor stays open for
                // reading until the client closes its side, and Read then closes it.
                conn->room = false;
            }
        Note("room connections dropped");
        return true;
    }
    // Each name Load accepts has a branch above, so this is reached only if a name is added to its
    // list without one; such a step would pass without doing anything.
    return true;
}

}  // namespace tools
