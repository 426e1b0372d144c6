#pragma once
// Free PVP matching and live duel rooms on the development game server. Two roles that ask for a free match are
// paired into a room that the game connection itself serves (the room names the game server's host and port):
// each enters with its own role and the room key, reports its loading, and once both have loaded the room starts
// with a drawn seed and cuts a frame every kFrameMs of wall time, each carrying every member's latest input word.
// Each fighter's match entry carries its worn weapon and its pet from its bag. Each client's room-over message is
// a claim (every fighter's health); the room ends when both claims are in and agree, naming the fighter with more
// health left (0, every client a winner, for a draw). Claims that differ or are malformed decide nothing: the room
// ends with no winner. A member who goes offline leaves the room to the other; a room that never starts, or whose
// claims do not come in time, is closed with no winner.
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "devserver/GameServer.h"

namespace net {
struct PItem;
struct ScMatchInfo;
struct ScMatchInviteSuccess;
}  // namespace net

namespace devserver {

class DuelRooms : public std::enable_shared_from_this<DuelRooms> {
public:
    static constexpr int32_t kFrameMs = 33;
    static constexpr int32_t kTimeLimitMs = 60000;  // the duel's own limit, told to the clients
    // The wall time a room may take to be entered and loaded, and the fight beyond its time limit for the claims.
    static constexpr std::chrono::seconds kStartLimit{60}, kClaimGrace{15};
    static constexpr uint16_t kEstimate = 10;          // the matchmaker's estimated wait in seconds
    static constexpr uint64_t kNoWinner = UINT64_MAX;  // no role: every client counts as the loser
    static constexpr int32_t kWinCoin = 100, kLoseCoin = 30;
    // ScRoomOver's reason.
    enum Reason : int8_t { Fought = 0, Offline = 1, Disagreed = 2, Overdue = 3 };

    explicit DuelRooms(GameServer& server) : m_server(server) {}
    // The matching and room answers, the frame clock, and the record on entering; the server keeps the rooms.
    void Register();
    void Tick();
    // A friend duel accepted: the two in a room of their own, the pairing to send both; none when either is offline
    // or in a room already.
    std::shared_ptr<net::ScMatchInviteSuccess> PairFriends(uint64_t inviter, uint64_t invitee);

private:
    using Clock = std::chrono::steady_clock;
    struct Claim {
        std::vector<double> hp, hpPer;
        bool operator==(const Claim&) const = default;
    };
    struct Member {
        uint64_t role = 0;
        bool entered = false;
        int32_t progress = 0;
        int32_t input = 0;
        std::optional<Claim> claim;
    };
    enum class Phase { Entering, Loading, Running };
    struct Room {
        uint64_t key = 0, seed = 0;
        std::array<Member, 2> members;
        Phase phase = Phase::Entering;
        Clock::time_point matchedAt, startedAt;
        int64_t frames = 0;  // cut since the start
    };

    void Pair(uint64_t a, uint64_t b);
    // A new room of the two with their match entries; none when either is offline.
    std::shared_ptr<net::ScMatchInfo> OpenRoom(uint64_t a, uint64_t b);
    // The room the role is in, and its slot there.
    Room* RoomOf(uint64_t role, int& slot);
    void SendRoom(const Room& room, const net::PacketObject& message);
    // Checks both claims, or ends with no winner.
    void Decide(Room& room);
    void End(Room& room, uint64_t winner, Reason reason);
    void Record(uint64_t role, bool won);
    std::pair<uint32_t, uint32_t> RecordOf(uint64_t role);
    // What the role brings to a duel from its bag: the worn weapon's type (0 without one) and the first pet item
    // (none without one).
    struct Kit {
        int32_t weapon = 0, gun = 0;
        std::shared_ptr<net::PItem> pet;
    };
    Kit KitOf(uint64_t role);

    GameServer& m_server;
    std::set<int32_t> m_weapons, m_guns, m_pets;  // the weapon, gun and pet item types of the sample content
    std::vector<uint64_t> m_queue;                // roles waiting for a free match, oldest first
    std::map<uint64_t, Room> m_rooms;             // by key
};

}  // namespace devserver
