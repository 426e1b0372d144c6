/*
 * Carries lock-step team battles from a started room to a settled or refused result, each held in
 * m_runs under its room key. Enter and Loading gather the members; then CutFrames, driven mainly
 * by Tick, sends the slots' latest input words at the wall clock's pace. A slot's index is the
 * guid the messages carry, so a member who leaves is marked offline and its slot stays.
 * Transports, story steps and departures add frame actions to the same logic clock, against which
 * Judge measures the claims End collects. Decide then judges, settles and closes, which erases the
 * run.
 */
#include "devserver/TeamRuns.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>

#include "devserver/Answers.h"
#include "devserver/Claims.h"
#include "net/messages/Group03_Room.h"
#include "net/messages/Group07_TeamRoom.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

// The step of a frame that carries a frame action, as the clients run it.
constexpr int32_t kActionMs = 30;
// The two load kinds a progress report may name. Loading accepts each in its own phase alone and
// echoes it back in the answer.
constexpr int8_t kInitialLoad = 1, kTransportLoad = 2;
// ScTeamQuit's reason for a member whose connection went.
constexpr uint8_t kDroppedDuringGame = 2, kDroppedDuringLoad = 3;
// The frame action of a story step, the one action a member may relay.
constexpr int32_t kStoryStep = 5;

// Joins two 32-bit draws into one 64-bit value, the first in the upper half. The device is static,
// so it is constructed once and reused.
uint64_t Draw64() {
    static std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

uint32_t Bits(float f) {
    uint32_t b = 0;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

}  // namespace

// Counts a frame action in the logic clock and the frame total but leaves run.cut alone, because
// cut is compared with wall time and actions come on top of it. Ten cut frames and one action make
// 10 * 33 + 30 = 360 ms and 11 frames.
void TeamRuns::AddAction(Run& run) {
    run.clockMs += kActionMs;
    ++run.frames;
}

// Works in two passes: the first checks each claim alone and finds the clear, the second holds the
// losses against it, since a loss may stand before the clear in the list. With clockMs 60000 the
// limit is 60.5 s. A clear at 55 with a loss at 40 stands as won; a loss at 56 beside it is
// refused, and so is a claim of 60.6.
uint8_t TeamRuns::Judge(const std::vector<Claim>& claims, int64_t clockMs, bool& won) {
    won = false;
    if (claims.empty()) return kRefused;
    const double limit = static_cast<double>(clockMs) / 1000.0 + kClockSlackSeconds;
    const Claim* clear = nullptr;
    for (const Claim& c : claims) {
        if (c.state != kSuccess && c.state != kGameOver) return kRefused;
        // NaN fails each ordered comparison and would slip past the range checks, so isfinite has
        // to be asked as well. The negative test also catches the -1 that End stores for a claim
        // without battle data.
        if (!std::isfinite(c.gameTime) || c.gameTime < 0 || c.gameTime > limit) return kRefused;
        if (c.state != kSuccess) continue;
        if (clear && Bits(c.gameTime) != Bits(clear->gameTime)) return kRefused;
        clear = &c;
    }
    if (clear)
        for (const Claim& c : claims)
            if (c.state == kGameOver && c.gameTime > clear->gameTime) return kRefused;
    won = clear != nullptr;
    return kStands;
}

// Walks the runs in key order and returns the first one where the role is online, so a role still
// online in an older run can hide a newer one. Offline slots do not match, which shuts a departed
// member out of its run. slot is written only on a match. The pointer stays good until that run is
// erased, as map nodes do not move.
TeamRuns::Run* TeamRuns::RunOf(uint64_t role, int& slot) {
    for (auto& [key, run] : m_runs)
        for (std::size_t i = 0; i < run.slots.size(); ++i)
            if (run.slots[i].member.role == role && !run.slots[i].member.standIn && run.slots[i].online) {
                slot = static_cast<int>(i);
                return &run;
            }
    return nullptr;
}

// Looks each client up anew by role on every send, so no client pointer is kept in a run. A member
// without an entered client is passed over here; Tick is what marks it offline.
void TeamRuns::SendRun(const Run& run, const net::PacketObject& message) {
    for (const auto& s : run.slots)
        if (s.online && !s.member.standIn)
            if (Client* c = m_server.EnteredClient(s.member.role)) c->Send(message);
}

// Replaces whatever run was held under the same key. The slots are filled before the announcement,
// because SendRun finds its receivers through them.
void TeamRuns::Open(uint64_t key, int32_t task, int32_t stage, std::vector<Member> members) {
    Run& run = m_runs[key];
    run = Run{};
    run.key = key;
    run.seed = Draw64();
    run.task = task;
    run.stage = stage;
    run.since = Clock::now();
    for (auto& m : members) {
        Slot s;
        s.member = std::move(m);
        s.entered = s.member.standIn;
        run.slots.push_back(std::move(s));
    }
    auto announce = Make<net::ScTeamRoom>();
    announce->room = Make<net::PRoomInfo>();
    announce->room->room_key = key;
    announce->room->host = "127.0.0.1";
    announce->room->port = static_cast<uint16_t>(m_server.port());
    SendRun(run, *announce);
}

// Leaves without a message to the other members. If the departed one was the last whose claim was
// awaited, the next Tick of a running run decides it.
void TeamRuns::Drop(uint64_t role) {
    int slot = -1;
    if (Run* run = RunOf(role, slot)) {
        run->slots[static_cast<std::size_t>(slot)].online = false;
        const bool anyone = std::any_of(run->slots.begin(), run->slots.end(),
                                        [](const Slot& s) { return s.online && !s.member.standIn; });
        if (!anyone) m_runs.erase(run->key);
    }
}

void TeamRuns::Enter(GameServer::Client& c, const net::CsTeamRoomEnter& m) {
    int slot = -1;
    // A role enters only as itself, and only the run it is a member of, by its key.
    Run* run = c.role && m.roleId == c.role->roleId ? RunOf(m.roleId, slot) : nullptr;
    const bool ok = run && run->key == m.roomKey && run->phase == Phase::Entering;
    auto r = Make<net::ScTeamRoomEnter>();
    // 255 stands for no slot in a refused answer; an accepted one tells the client the guid its
    // frames and messages will use.
    r->guid = static_cast<uint8_t>(ok ? slot : 255);
    r->result = ok ? 0 : 1;
    c.Send(*r);
    m_server.Note("team run entry of role " + std::to_string(m.roleId) +
                  (ok ? " as slot " + std::to_string(slot) : std::string(" refused")));
    if (!ok) return;
    run->slots[static_cast<std::size_t>(slot)].entered = true;
    // The last entry starts the loading for the whole run.
    if (std::all_of(run->slots.begin(), run->slots.end(), [](const Slot& s) { return s.entered; })) StartLoading(*run);
}

// Restarts since, so loading gets a full kStartLimit of its own however long the entering took.
void TeamRuns::StartLoading(Run& run) {
    run.phase = Phase::Loading;
    run.since = Clock::now();
    auto load = Make<net::ScTeamStartLoading>();
    load->type = 0;
    load->timeLimit = kTimeLimitMs;
    load->stage = static_cast<uint16_t>(run.stage);
    load->allowQuit = true;
    // Members go out in slot order, so their place in the list matches the guid used elsewhere.
    // The first slot is marked as leader.
    for (std::size_t i = 0; i < run.slots.size(); ++i) {
        const Member& x = run.slots[i].member;
        auto info = Make<net::PTeamMemberInfo>();
        info->roleId = x.role;
        info->roleName = x.name;
        info->roleProto = x.proto;
        info->level = x.level;
        info->teamLeader = i == 0 ? 1 : 0;
        if (x.weapon != 0 || x.gun != 0) {
            info->fashion = Make<net::PFashion>();
            info->fashion->weapon = x.weapon;
            info->fashion->gun = x.gun;
        }
        load->members.push_back(info);
    }
    SendRun(run, *load);
    m_server.Note("team run " + std::to_string(run.key) + " loading stage " + std::to_string(run.stage) + " with " +
                  std::to_string(run.slots.size()) + " members");
}

// Offline members count as loaded, so one who leaves cannot hold up a transport for the rest.
bool TeamRuns::AllLoaded(const Run& run) const {
    return std::all_of(run.slots.begin(), run.slots.end(),
                       [](const Slot& s) { return s.member.standIn || !s.online || s.progress >= 100; });
}

void TeamRuns::Loading(GameServer::Client& c, const net::CsTeamRoomLoading& m) {
    int slot = -1;
    Run* run = c.role ? RunOf(c.role->roleId, slot) : nullptr;
    // A report must fit the phase: a late initial-load report during a transport, or the reverse,
    // is ignored and cannot end the wrong wait.
    const Phase wanted = m.type == kTransportLoad ? Phase::Transporting : Phase::Loading;
    if (!run || run->phase != wanted || (m.type != kInitialLoad && m.type != kTransportLoad)) return;
    Slot& s = run->slots[static_cast<std::size_t>(slot)];
    // Clamped before the cast below: 0 to 100 fits an int8_t, while a raw value such as 200 would
    // not.
    s.progress = std::clamp<int32_t>(m.progress, 0, 100);
    auto r = Make<net::ScTeamRoomLoading>();
    r->guid = static_cast<uint8_t>(slot);
    r->progress = static_cast<int8_t>(s.progress);
    r->type = m.type;
    SendRun(*run, *r);
    if (!AllLoaded(*run)) return;
    for (auto& x : run->slots) x.progress = 0;
    run->phase = Phase::Running;
    // since and cut are reset together, because CutFrames compares cut with the time since
    // `since`. An old since would make the loading time look like owed frames and send them in a
    // burst.
    run->since = Clock::now();
    run->cut = 0;
    if (m.type == kTransportLoad) {
        // The end of a transport is a frame action and takes its step on the clock. The initial
        // start below is not one, so a fresh run begins at 0 ms.
        AddAction(*run);
        SendRun(*run, *Make<net::ScTeamTransportOver>());
        m_server.Note("team run " + std::to_string(run->key) + " transported");
        return;
    }
    auto start = Make<net::ScTeamStart>();
    start->seed = run->seed;
    SendRun(*run, *start);
    m_server.Note("team run " + std::to_string(run->key) + " started");
}

// A word takes effect with the next frame the run cuts, the same frame for every member.
void TeamRuns::Input(GameServer::Client& c, int32_t word) {
    int slot = -1;
    Run* run = c.role ? RunOf(c.role->roleId, slot) : nullptr;
    // Only the latest word is kept: of two that arrive between cuts, the first is never sent. A
    // word given during a transport waits for the first frame after it.
    if (run && (run->phase == Phase::Running || run->phase == Phase::Transporting))
        run->slots[static_cast<std::size_t>(slot)].input = word;
}

// Every member's script asks for the same transport in the same frame: the first asking starts it for all.
void TeamRuns::Transport(GameServer::Client& c) {
    int slot = -1;
    Run* run = c.role ? RunOf(c.role->roleId, slot) : nullptr;
    if (!run || run->phase != Phase::Running) return;
    // The owed frames must go out before the phase changes, as CutFrames does nothing outside
    // Running. They then precede the transport action for every member.
    CutFrames(*run, Clock::now());
    run->phase = Phase::Transporting;
    run->since = Clock::now();
    AddAction(*run);
    // Clears earlier progress, since a leftover 100 would let the transport end before the member
    // had loaded the new scene.
    for (auto& x : run->slots) x.progress = 0;
    SendRun(*run, *Make<net::ScTeamTransportStart>());
    m_server.Note("team run " + std::to_string(run->key) + " transport asked by slot " + std::to_string(slot));
}

// Only the leader's story steps are relayed, as the story step frame action with its three numbers.
void TeamRuns::Behaviour(GameServer::Client& c, const net::CScTeamBehaviour& m) {
    int slot = -1;
    Run* run = c.role ? RunOf(c.role->roleId, slot) : nullptr;
    if (!run || run->phase != Phase::Running) return;
    const std::string of = "team run " + std::to_string(run->key) + ": ";
    if (m.intParams.size() != 4 || m.intParams[0] != kStoryStep) {
        m_server.Note(of + "a behaviour of slot " + std::to_string(slot) + " that is no story step dropped");
        return;
    }
    const std::string step =
        std::to_string(m.intParams[1]) + " " + std::to_string(m.intParams[2]) + " " + std::to_string(m.intParams[3]);
    // The leader is the first member still online: the clients hand the lead on when the leader goes.
    if (slot != LeaderSlot(*run)) {
        m_server.Note(of + "story step " + step + " of slot " + std::to_string(slot) + ", not the leader, dropped");
        return;
    }
    // Frames owed so far go first, so the step falls at the same place in the sequence for each
    // member.
    CutFrames(*run, Clock::now());
    AddAction(*run);
    auto relay = Make<net::CScTeamBehaviour>();
    relay->intParams = m.intParams;
    SendRun(*run, *relay);
    m_server.Note(of + "story step " + step + " relayed");
}

int TeamRuns::LeaderSlot(const Run& run) {
    for (std::size_t i = 0; i < run.slots.size(); ++i)
        if (run.slots[i].online) return static_cast<int>(i);
    return -1;
}

void TeamRuns::End(GameServer::Client& c, const net::CsTeamRequestEnd& m) {
    int slot = -1;
    Run* run = c.role ? RunOf(c.role->roleId, slot) : nullptr;
    if (!run || (run->phase != Phase::Running && run->phase != Phase::Transporting)) return;
    Slot& s = run->slots[static_cast<std::size_t>(slot)];
    // A member whose character fell reports it; the run goes on for the others until it ends.
    if (m.pveState == kRoleDead) {
        m_server.Note("team run " + std::to_string(run->key) + ": slot " + std::to_string(slot) + " fell");
        return;
    }
    if (s.claim) return;  // the first claim stands
    // Without battle data the time becomes -1, which Judge refuses.
    s.claim = Claim{m.pveState, m.overData ? m.overData->gameTime : -1.0f};
    s.stats = m.overData ? m.overData->Clone() : nullptr;
    m_server.Note("team run claim of role " + std::to_string(s.member.role) + ": state " +
                  std::to_string(static_cast<int>(m.pveState)));
    Decide(*run);
}

// Safe to call whenever a claim arrives or a member leaves: it returns without effect until each
// online member has claimed. Otherwise it ends in Close, which erases the run, so callers must not
// touch their Run reference afterwards unless they know the key is still present.
void TeamRuns::Decide(Run& run) {
    std::vector<Claim> claims;
    for (const auto& s : run.slots) {
        if (s.member.standIn || !s.online) continue;
        if (!s.claim) return;  // wait for every online member's
        claims.push_back(*s.claim);
    }
    bool won = false;
    uint8_t result = Judge(claims, run.clockMs, won);
    if (result == kStands && won) {
        if (const auto why = ImpossibleWin(run); !why.empty()) {
            m_server.Note("team run " + std::to_string(run.key) + ": the win cannot be true: " + why);
            result = kRefused;
        }
    }
    std::vector<uint64_t> roles;
    for (const auto& s : run.slots)
        if (!s.member.standIn && s.online) roles.push_back(s.member.role);
    // Copied out before the settle callback and Close, so neither step depends on the run object
    // still being there.
    const int32_t task = run.task;
    const uint64_t key = run.key;
    // The result with its reward comes before the end, so that the settlement the end opens has it.
    if (result == kStands) m_settle(task, won, roles);
    Close(key, result, result == kStands ? (won ? "won" : "lost") : "claims refused");
}

std::string TeamRuns::ImpossibleWin(const Run& run) const {
    FightClaim fight;
    fight.stage = run.stage;
    fight.won = true;
    fight.fighters = 0;
    fight.helpers = 0;
    fight.ownDamage = 0;
    for (const auto& s : run.slots) {
        fight.level = std::max<int32_t>(fight.level, s.member.level);
        // A stand-in helps as a pet does; a member who went offline fought with its pet before it went.
        if (s.member.standIn) ++fight.helpers;
        if (!s.member.standIn && !s.online) fight.helpers += 2;
        if (s.member.standIn || !s.online) continue;
        // Each member fights with its pet.
        ++fight.fighters;
        ++fight.helpers;
        // Damage of online members who claimed a loss is counted as well, since they fought in the
        // same battle.
        fight.ownDamage += s.stats ? s.stats->attack : 0;
    }
    // The room's clock bounds the battle time already; each won claim must name the kills of a clear.
    for (const auto& s : run.slots) {
        if (s.member.standIn || !s.online || !s.claim || s.claim->state != kSuccess) continue;
        if (!s.stats) return "a won claim without statistics";
        fight.stats = s.stats.get();
        if (auto why = ImpossibleFight(FightTablesOf(m_server), fight); !why.empty()) return why;
    }
    return {};
}

// Tells the members still online, then erases the run. An unknown key does nothing. The note reads
// the run's frame count, so it has to come before the erase.
void TeamRuns::Close(uint64_t key, uint8_t result, const char* why) {
    const auto it = m_runs.find(key);
    if (it == m_runs.end()) return;
    auto end = Make<net::ScTeamRequestEnd>();
    end->result = result;
    SendRun(it->second, *end);
    m_server.Note("team run " + std::to_string(key) + " over: " + why + ", " + std::to_string(it->second.frames) +
                  " frames");
    m_runs.erase(it);
}

void TeamRuns::Quit(GameServer::Client& c) {
    int slot = -1;
    Run* run = c.role ? RunOf(c.role->roleId, slot) : nullptr;
    if (!run) return;
    auto quit = Make<net::ScTeamQuit>();
    quit->guid = static_cast<uint8_t>(slot);
    quit->reason = 0;
    // Owed frames are cut first, then the departure counts as a frame action if the run has
    // already started.
    if (run->phase == Phase::Running) CutFrames(*run, Clock::now());
    if (run->phase == Phase::Running || run->phase == Phase::Transporting) AddAction(*run);
    SendRun(*run, *quit);
    // Marked offline only after the send, so the quitting member receives the message too.
    run->slots[static_cast<std::size_t>(slot)].online = false;
    if (std::none_of(run->slots.begin(), run->slots.end(),
                     [](const Slot& s) { return s.online && !s.member.standIn; })) {
        m_runs.erase(run->key);
        return;
    }
    // The one who quit may have been the last without a claim. Decide can erase the run, so
    // nothing may use it after this.
    if (run->phase == Phase::Running) Decide(*run);
}

// A late pass cuts every frame it owes, so the run's clock keeps to the wall's.
void TeamRuns::CutFrames(Run& run, Clock::time_point now) {
    if (run.phase != Phase::Running) return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - run.since).count();
    while (run.cut < elapsed / kFrameMs) {
        auto frame = Make<net::ScFrameUpdateInput>();
        frame->diff = static_cast<uint8_t>(kFrameMs);
        for (std::size_t i = 0; i < run.slots.size(); ++i) {
            auto word = Make<net::ScInputChanged>();
            word->guid = static_cast<uint8_t>(i);
            word->input = run.slots[i].input;
            frame->inputs.push_back(word);
        }
        SendRun(run, *frame);
        ++run.cut;
        ++run.frames;
        run.clockMs += kFrameMs;
    }
}

void TeamRuns::Tick() {
    const auto now = Clock::now();
    for (auto it = m_runs.begin(); it != m_runs.end();) {
        Run& run = it->second;
        ++it;  // Close erases the run
        // A member whose connection went leaves the run to the others.
        for (std::size_t i = 0; i < run.slots.size(); ++i) {
            Slot& s = run.slots[i];
            if (s.member.standIn || !s.online || m_server.EnteredClient(s.member.role)) continue;
            s.online = false;
            auto quit = Make<net::ScTeamQuit>();
            quit->guid = static_cast<uint8_t>(i);
            quit->reason = run.phase == Phase::Running ? kDroppedDuringGame : kDroppedDuringLoad;
            if (run.phase == Phase::Running || run.phase == Phase::Transporting) AddAction(run);
            SendRun(run, *quit);
            m_server.Note("team run " + std::to_string(run.key) + ": slot " + std::to_string(i) + " went offline");
        }
        if (std::none_of(run.slots.begin(), run.slots.end(),
                         [](const Slot& s) { return s.online && !s.member.standIn; })) {
            m_runs.erase(run.key);
            continue;
        }
        if (run.phase != Phase::Running) {
            // Entering, Loading and each transport restart since, so each has its own 60 seconds.
            if (now - run.since > kStartLimit) Close(run.key, kRefused, "overdue");
            else if (run.phase == Phase::Transporting && AllLoaded(run)) {
                run.phase = Phase::Running;
                run.since = now;
                run.cut = 0;
                AddAction(run);
                SendRun(run, *Make<net::ScTeamTransportOver>());
            }
            continue;
        }
        // Measured in logic time, actions included: the limit is 300000 + 15000 = 315000 ms, which
        // cut frames alone pass at the 9546th (9546 * 33 = 315018).
        if (run.clockMs > kTimeLimitMs + std::chrono::milliseconds(kClaimGrace).count()) {
            Close(run.key, kRefused, "overdue");
            continue;
        }
        // Claims of the members still online may now be all there is.
        const bool claimed = std::any_of(run.slots.begin(), run.slots.end(), [](const Slot& s) { return s.claim; });
        if (claimed) {
            const uint64_t key = run.key;
            Decide(run);
            // Decide may have closed the run and left the reference dangling, so the saved key
            // tells whether it still exists before any frame is cut.
            if (!m_runs.count(key)) continue;
        }
        CutFrames(run, now);
    }
}

}  // namespace devserver
