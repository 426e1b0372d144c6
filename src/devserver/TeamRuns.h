#pragma once
// The live lock-step runs of started team rooms on the development game server, served on the game connection
// itself (the room names the game server's host and port). Each member enters with its own role and the room key,
// reports its loading, and once every member has loaded the run starts with a drawn seed and cuts a frame every
// kFrameMs of wall time, each carrying every slot's latest input word. A stand-in partner is a slot of the run
// like any member: its word comes from the room (it never changes), and it counts as entered and loaded at once.
//
// A scene transport asked for by a member goes to every member as a frame action; the clock stops until every
// member has loaded the next scene, then the transport is over for all. A leader's story step is relayed to all
// as a frame action (the leader: the first member still online); anyone else's is dropped. Each member's end
// request is a claim: the run is decided once every online member has claimed, and stands when the claims agree
// (the same end and the same battle time, to the bit) and fit the room's clock (no more battle time than the
// frames cut); see Judge. A won run stands only for a fight its stage could have held: the kills every won claim
// names, and the members' damage together (see Claims.h; a stand-in helps as a pet does). A member who goes offline leaves the run to the others; a run that never starts, or whose
// claims do not come in time, is closed with nothing paid.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "devserver/GameServer.h"

namespace net {
struct CsTeamRoomEnter;
struct CsTeamRoomLoading;
struct CsTeamRequestEnd;
struct CScTeamBehaviour;
struct PPveOverData;
}  // namespace net

namespace devserver {

class TeamRuns {
public:
    static constexpr int32_t kFrameMs = 33;
    static constexpr int32_t kTimeLimitMs = 300000;  // told to the clients
    // The wall time a run may take to be entered and loaded (and each transport), and its grace for the claims.
    static constexpr std::chrono::seconds kStartLimit{60}, kClaimGrace{15};
    // A claim's battle time may run this far ahead of the frames cut (the clients' float sum of frame steps).
    static constexpr double kClockSlackSeconds = 0.5;
    // ScTeamRequestEnd's result: the run stands, or it decided nothing.
    static constexpr uint8_t kStands = 0, kRefused = 1;
    // The end states a claim may name.
    static constexpr uint8_t kSuccess = 0, kGameOver = 2;
    // A member's report that its character fell: no end of the run.
    static constexpr uint8_t kRoleDead = 1;

    struct Member {
        uint64_t role = 0;
        std::string name;
        uint8_t proto = 0, level = 1;
        uint16_t weapon = 0, gun = 0;  // the worn weapon's and gun's item types, 0: none
        bool standIn = false;
    };
    // A decided run: the task, whether it was won, and the members it stands for (the stand-ins left out).
    using Settle = std::function<void(int32_t task, bool won, const std::vector<uint64_t>& roles)>;

    TeamRuns(GameServer& server, Settle settle) : m_server(server), m_settle(std::move(settle)) {}

    // A started room becomes a run: the members (captain first) are told to enter it.
    void Open(uint64_t key, int32_t task, int32_t stage, std::vector<Member> members);
    // The role is out of the run it is a member of (it went for another room); a run with nobody left goes.
    void Drop(uint64_t role);

    void Enter(GameServer::Client& c, const net::CsTeamRoomEnter& m);
    void Loading(GameServer::Client& c, const net::CsTeamRoomLoading& m);
    void Input(GameServer::Client& c, int32_t word);
    void Transport(GameServer::Client& c);
    void Behaviour(GameServer::Client& c, const net::CScTeamBehaviour& m);
    void End(GameServer::Client& c, const net::CsTeamRequestEnd& m);
    void Quit(GameServer::Client& c);
    void Tick();

    // A claim, as the server reads it: the end state and the battle time in seconds.
    struct Claim {
        uint8_t state = 0;
        float gameTime = 0;
    };
    // The result the claims of one run give after `clockMs` of logic time sent, and in `won` whether the run was
    // won. Each member claims its own end: one whose character fell for good claims the run lost at its own battle
    // time and is out, so lost claims may name different times; a won claim is the stage's clear, a frame every
    // member runs alike, so won claims agree to the bit, and no member's loss comes after it. kStands only when there
    // is a claim and every claim names an end, fits the clock and keeps to those rules.
    static uint8_t Judge(const std::vector<Claim>& claims, int64_t clockMs, bool& won);

private:
    using Clock = std::chrono::steady_clock;
    enum class Phase { Entering, Loading, Running, Transporting };
    struct Slot {
        Member member;
        bool entered = false, online = true;
        int32_t progress = 0;
        int32_t input = 0;
        std::optional<Claim> claim;
        std::shared_ptr<const net::PPveOverData> stats;  // the claim's
    };
    struct Run {
        uint64_t key = 0, seed = 0;
        int32_t task = 0, stage = 0;
        std::vector<Slot> slots;  // captain first
        Phase phase = Phase::Entering;
        Clock::time_point since;  // the phase's start (the clock's last start, while running)
        int64_t cut = 0;          // frames cut since `since`, while running
        int64_t frames = 0;       // frames cut since the run started, those of frame actions too
        int64_t clockMs = 0;      // the logic time sent: the frames' and the frame actions' steps
    };

    // The run the role is an online member of, and its slot there.
    Run* RunOf(uint64_t role, int& slot);
    // The slot whose story steps the run relays; -1 when nobody is online.
    static int LeaderSlot(const Run& run);
    void SendRun(const Run& run, const net::PacketObject& message);
    void StartLoading(Run& run);
    bool AllLoaded(const Run& run) const;
    void CutFrames(Run& run, Clock::time_point now);
    // A frame action goes out: the clients run a frame of its own for it.
    static void AddAction(Run& run);
    void Decide(Run& run);
    // Why the won run's claims cannot be true of its stage; empty when they can.
    std::string ImpossibleWin(const Run& run) const;
    void Close(uint64_t key, uint8_t result, const char* why);

    GameServer& m_server;
    Settle m_settle;
    std::map<uint64_t, Run> m_runs;  // by room key
};

}  // namespace devserver
