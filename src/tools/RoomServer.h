#pragma once
// The development game and room server for lock-step battles on 127.0.0.1, scripted from a text file. It speaks
// the game protocol on two listening ports (the room on the game port when the script says `shared`), answers pings,
// relays every member's input word to the whole room at once and runs the script's steps in order on its own
// thread; a step that waits gives up after the script's time-out (`timeout SECONDS`, default 20) and the run fails.
//
// Script lines ('#' starts a comment):
//   mode pvp|team        roles R1 R2 ...     seed N     shared     timeout SECONDS     time-limit MS     stage N
//   proto P              the class every role's match and member record names (default 0)
//   pet T                every role's match and member record carries a pet item of type T, grade 1, fighting
//   await-match          every role's game connection asked for a match: ScMatchSingle (0, 3) and ScMatchInfo
//                        (the roles in order, the room on the room port) to each
//   team-room            ScTeamRoom (the room) on every game connection that has connected
//   await-game N         N game connections are up
//   await-enter          every role entered the room with the room key: ScRoomEnter / ScTeamRoomEnter 0 to each
//                        (a wrong key or an unknown role gets result 1); a member's slot is its role's place
//   start-loading        ScRoomStartLoading / ScTeamStartLoading (the members in role order)
//   await-loaded         every member reported 100 (each report is passed on as ScRoomLoading / ScTeamRoomLoading)
//   start                ScRoomStart / ScTeamStart with the seed
//   frames D...          one ScFrameUpdate per length (ms, 0..255)
//   frameinput D         ScFrameUpdateInput with every member's latest word
//   play FILE [MS]       a recorded input stream (FILE beside the script; one frame a line: its length, then each
//                        slot's word in hex), one ScFrameUpdateInput a line with those words, a line every MS ms of
//                        wall time (default 0: all at once); the words become the members' latest ones
//   await-inputs K       K input changes have come since the start (each is relayed as ScInputChanged at once)
//   transport-start | transport-over | reborn G | quit G R | behaviour I...   the team room's frame actions
//   await-transported    every member reported 100 for the scene transport (type 2)
//   await-over           every member sent CsRoomOver / CsTeamRequestEnd
//   over WINNER REASON   ScRoomOver and ScRoomReward;   end RESULT   ScTeamRequestEnd
//   drop                 every room connection closed (with `shared`, the game connections)
//   room-announce        ScMatchInfo and ScTeamRoom naming other hosts over the room connections (a rogue room)
//   game-frames D...     ScFrameUpdate over the game connections that are not the room
//   await-chase-start    a game connection asked to start a campaign task (CsChaseTaskStart)
//   chase-start [STAGE [FIRST]]   ScChaseTaskStart to those (the script's stage unless given)
//   await-chase-over     a game connection reported a stage's result (CsChaseTaskOver)
//   chase-over RESULT STAR        ScChaseTaskOver to those
#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "net/ServerFrames.h"

namespace net {
class PacketObject;
struct PItem;
}  // namespace net

namespace tools {

class RoomServer {
public:
    static constexpr int kNoChaseOver = -1000;
    struct Step {
        std::string command;
        std::vector<int64_t> args;
        int line = 0;
        std::vector<std::vector<int64_t>> rows;  // play: length, then the slots' words
    };

    // Reads a script; false with the reason in `error`.
    bool Load(const std::string& text, std::string& error);
    bool LoadFile(const std::string& path, std::string& error);

    // Listens on 127.0.0.1 (0: an ephemeral port) and runs the script on the server's thread.
    bool Start(int gamePort = 0, int roomPort = 0);
    // Closes everything and joins the thread.
    void Stop();
    ~RoomServer();

    int gamePort() const { return m_gamePort; }
    int roomPort() const { return m_shared ? m_gamePort : m_roomPort; }
    bool finished() const { return m_finished; }
    bool failed() const { return m_failed; }
    uint64_t roomKey() const { return m_roomKey; }
    // Input changes the room took since its start.
    int inputs() const { return m_inputs; }
    // What the server did, one line each.
    std::vector<std::string> log() const;

private:
    struct Connection {
        int fd = -1;
        bool game = false;  // accepted on the game port
        bool room = false;  // has entered the room
        int slot = -1;      // room member slot
        int progress = 0;
        int transport = 0;  // the scene transport's loading percentage
        bool over = false;
        bool matched = false;
        bool chaseStart = false;
        int chaseOver = kNoChaseOver;  // the reported result's state
        int32_t input = 0;
        net::ServerFrames in;
    };

    void Run();
    void Poll(int timeoutMs);
    void Accept(int listener, bool game);
    void Read(Connection& c);
    void Handle(Connection& c, net::PacketObject& message);
    void Send(Connection& c, const net::PacketObject& message);
    void SendRoom(const net::PacketObject& message);
    void Close(Connection& c);
    // Runs one step; false while it waits.
    bool RunStep(const Step& step);
    int Members() const { return static_cast<int>(m_roles.size()); }
    int SlotOf(uint64_t role) const;
    // The script's pet item for a role.
    std::shared_ptr<net::PItem> PetItem(uint64_t role) const;
    void Note(const std::string& line);

    // Reads a play step's stream; false with the reason in `error`.
    bool LoadStream(const std::string& file, Step& step, std::string& error) const;

    std::vector<Step> m_steps;
    std::string m_folder;      // the script's folder, where its streams are
    std::size_t m_played = 0;  // lines of the running play step sent
    std::chrono::steady_clock::time_point m_playAt;
    bool m_team = false;
    bool m_shared = false;
    std::vector<uint64_t> m_roles;
    uint64_t m_seed = 1;
    uint64_t m_roomKey = 0x5EC0DE;
    int m_timeoutSeconds = 20;
    int32_t m_timeLimit = 90000;
    int32_t m_stage = 1;
    int32_t m_proto = 0;
    uint16_t m_pet = 0;  // the pet item type of every role; 0: none

    int m_gameListen = -1, m_roomListen = -1;
    int m_gamePort = 0, m_roomPort = 0;
    std::vector<std::unique_ptr<Connection>> m_connections;
    std::atomic<int> m_inputs{0};
    std::thread m_thread;
    std::atomic<bool> m_stop{false};
    std::atomic<bool> m_finished{false};
    std::atomic<bool> m_failed{false};
    mutable std::mutex m_logMutex;
    std::vector<std::string> m_log;
};

}  // namespace tools
