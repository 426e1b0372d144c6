/*
 * Pairs waiting roles into two-member rooms and runs each duel from entry to payout. Message
 * handlers look up the sender's room by role and only move its state forward: entering, loading,
 * running, then claims. The tick does the rest, since it empties the queue, relays stored inputs
 * as frames and closes rooms that stall or lose a member. Every room closes through End, which
 * sends the outcome, saves records, pays coins and erases the room, so a room reference is dead
 * once End or Decide returns. Records and bags are read from the store as text whenever they are
 * needed.
 */
#include "devserver/DuelRooms.h"

#include <algorithm>
#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <tuple>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group03_Room.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

// Record writes and RecordOf reads the text under this key, so records saved under another key
// would not be found.
constexpr const char* kRecordKey = "pvp";

// One draw fills the high 32 bits and the other the low 32, where the shifted value has only
// zeros, so the xor merely joins them.
uint64_t Draw64() {
    static std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// A claim the server can read: a health and a share of it for each of the two fighters, in range.
bool Readable(const std::vector<double>& hp, const std::vector<double>& hpPer) {
    // The sizes come from the client's message, so they are checked before the loop below and
    // Decide index slots 0 and 1.
    if (hp.size() != 2 || hpPer.size() != 2) return false;
    // NaN makes every comparison false and would slip past the range tests, hence isfinite first.
    // A share of 1.0 passes, 1.01 does not.
    for (std::size_t i = 0; i < 2; ++i)
        if (!std::isfinite(hp[i]) || hp[i] < 0 || !std::isfinite(hpPer[i]) || hpPer[i] < 0 || hpPer[i] > 1)
            return false;
    return true;
}

}  // namespace

void DuelRooms::Register() {
    GameServer& server = m_server;
    // A fighter's weapon and pet go with its match record, so each client shows and loads the other's with the duel.
    pugi::xml_document items;
    // With no data folder or an unreadable file the three sets stay empty; duels still work, but
    // KitOf then matches nothing and fighters bring no weapon, gun or pet.
    if (!server.dataFolder().empty() &&
        items.load_file((server.dataFolder() + "/bundles/data/config_propiteminfos.xml").c_str()))
        for (const auto& i : items.child("config").children("item")) {
            const std::string type = i.attribute("itemType").as_string();
            // A weapon of sub-type 100 is a gun, worn in the other hand.
            if (type == "Weapon")
                (i.attribute("subType").as_int() == 100 ? m_guns : m_weapons).insert(i.attribute("ID").as_int());
            if (type == "Pet") m_pets.insert(i.attribute("ID").as_int());
        }
    server.On<net::CsMatchSingle>([this](Client& c, net::CsMatchSingle&) {
        auto r = Make<net::ScMatchSingle>();
        // RoomOf needs a slot to write to; here only whether a room exists matters.
        int slot = -1;
        // Only an entered role outside a room waits; a second request keeps its place.
        r->result = c.entered && c.role && !RoomOf(c.role->roleId, slot) ? 0 : 1;
        r->estimated = kEstimate;
        c.Send(*r);
        if (r->result != 0) return;
        const uint64_t role = c.role->roleId;
        // The search keeps a role from standing in the queue twice, which would let Tick take both
        // places and pair the role with itself.
        if (std::find(m_queue.begin(), m_queue.end(), role) == m_queue.end()) m_queue.push_back(role);
        m_server.Note("free matching: role " + std::to_string(role));
    });
    server.On<net::CsMatchCancel>([this](Client& c, net::CsMatchCancel&) {
        // A match already made stands: the room is on its way to both.
        int slot = -1;
        auto r = Make<net::ScMatchCancel>();
        r->result = c.role && RoomOf(c.role->roleId, slot) ? 1 : 0;
        c.Send(*r);
        // Erasing a role that is not waiting does nothing, so a cancel after the match or without
        // a request is harmless.
        if (c.role) std::erase(m_queue, c.role->roleId);
        m_server.Note("matching cancelled");
    });
    // The entry must name the connection's own role and the key of the room it was matched into.
    server.On<net::CsRoomEnter>([this](Client& c, net::CsRoomEnter& m) {
        int slot = -1;
        // A message naming another role finds no room, so one connection cannot enter in the place
        // of another.
        Room* room = c.role && c.role->roleId == m.roleId ? RoomOf(m.roleId, slot) : nullptr;
        const bool ok = room && room->key == m.roomKey && room->phase == Phase::Entering;
        auto r = Make<net::ScRoomEnter>();
        // Slots are 0 and 1, so 255 in a refusal cannot be taken for a fighter.
        r->guid = static_cast<uint8_t>(ok ? slot : 255);
        r->result = ok ? 0 : 1;
        c.Send(*r);
        m_server.Note("room entry of role " + std::to_string(m.roleId) +
                      (ok ? " as slot " + std::to_string(slot) : std::string(" refused")));
        if (!ok) return;
        room->members[static_cast<std::size_t>(slot)].entered = true;
        // The last entry moves the room on. A member entering again before that is accepted and
        // changes nothing; afterwards the phase test above refuses it.
        if (std::all_of(room->members.begin(), room->members.end(), [](const Member& x) { return x.entered; })) {
            room->phase = Phase::Loading;
            SendRoom(*room, *Make<net::ScRoomStartLoading>());
        }
    });
    server.On<net::CsRoomLoading>([this](Client& c, net::CsRoomLoading& m) {
        int slot = -1;
        Room* room = c.role ? RoomOf(c.role->roleId, slot) : nullptr;
        if (!room || room->phase != Phase::Loading) return;
        auto& member = room->members[static_cast<std::size_t>(slot)];
        // The clamp keeps the value within the int8_t sent below: a report of 250 becomes 100 and
        // counts as loaded. The latest report replaces the earlier one, even when it is lower.
        member.progress = std::clamp<int32_t>(m.progress, 0, 100);
        auto r = Make<net::ScRoomLoading>();
        r->guid = static_cast<uint8_t>(slot);
        r->progress = static_cast<int8_t>(member.progress);
        SendRoom(*room, *r);
        if (!std::all_of(room->members.begin(), room->members.end(), [](const Member& x) { return x.progress >= 100; }))
            return;
        room->phase = Phase::Running;
        // Tick counts the frames owed and the time limit from this moment, so it is set together
        // with the running phase.
        room->startedAt = Clock::now();
        auto start = Make<net::ScRoomStart>();
        // Both members get the same seed, which their matching claims at the end depend on.
        start->seed = room->seed;
        SendRoom(*room, *start);
        m_server.Note("duel room started");
    });
    // A word takes effect with the next frame the room cuts, the same frame for every member.
    server.On<net::CsInputChanged>([this](Client& c, net::CsInputChanged& m) {
        int slot = -1;
        Room* room = c.role ? RoomOf(c.role->roleId, slot) : nullptr;
        // The word is only stored here; Tick sends it. Of several words arriving between two
        // frames the last one counts, and one sent before the start is dropped.
        if (room && room->phase == Phase::Running) room->members[static_cast<std::size_t>(slot)].input = m.input;
    });
    server.On<net::CsRoomOver>([this](Client& c, net::CsRoomOver& m) {
        int slot = -1;
        Room* room = c.role ? RoomOf(c.role->roleId, slot) : nullptr;
        if (!room || room->phase != Phase::Running) return;
        auto& member = room->members[static_cast<std::size_t>(slot)];
        if (member.claim) return;  // the first claim stands
        member.claim = Claim{m.hp, m.hpPer};
        m_server.Note("duel claim of role " + std::to_string(member.role));
        // Decide ends and erases the room, so nothing may use room or member after this call.
        if (std::all_of(room->members.begin(), room->members.end(), [](const Member& x) { return x.claim; }))
            Decide(*room);
    });
    // The role's duel record goes out with its role record.
    server.OnRoleInfo([this](Client& c, net::ScRoleInfo& info) {
        if (!c.role || !info.role) return;
        const auto [times, wins] = RecordOf(c.role->roleId);
        info.role->pvpTimes = times;
        info.role->pvpWinTimes = wins;
    });
    // The tick holds a shared pointer, so this object lives as long as the server keeps the
    // callback; the handlers above capture a plain this and lean on that. Register therefore needs
    // an object already owned by a shared_ptr, as shared_from_this throws otherwise.
    server.OnTick([self = shared_from_this()] { self->Tick(); });
}

// Scans every room, writing slot only on a hit. The pointer leads into the map, whose nodes stay
// in place while other rooms come and go, and holds until End erases this room.
DuelRooms::Room* DuelRooms::RoomOf(uint64_t role, int& slot) {
    for (auto& [key, room] : m_rooms)
        for (std::size_t i = 0; i < room.members.size(); ++i)
            if (room.members[i].role == role) {
                slot = static_cast<int>(i);
                return &room;
            }
    return nullptr;
}

// Members who are offline are skipped, so Tick and End can use this for a room that has just lost
// one.
void DuelRooms::SendRoom(const Room& room, const net::PacketObject& message) {
    for (const auto& m : room.members)
        if (Client* c = m_server.EnteredClient(m.role)) c->Send(message);
}

void DuelRooms::Pair(uint64_t a, uint64_t b) {
    const auto info = OpenRoom(a, b);
    if (!info) return;
    // OpenRoom returns an entry only after finding both clients, which is what allows the
    // unchecked dereference here.
    for (uint64_t role : {a, b}) m_server.EnteredClient(role)->Send(*info);
    m_server.Note("matched roles " + std::to_string(a) + " and " + std::to_string(b) + " into a duel room");
}

std::shared_ptr<net::ScMatchInviteSuccess> DuelRooms::PairFriends(uint64_t inviter, uint64_t invitee) {
    int slot = -1;
    // OpenRoom does not look for existing rooms, so the test must come before it.
    if (RoomOf(inviter, slot) || RoomOf(invitee, slot)) return nullptr;
    const auto info = OpenRoom(inviter, invitee);
    if (!info) return nullptr;
    auto paired = Make<net::ScMatchInviteSuccess>();
    paired->infoList = info->infoList;
    paired->room = info->room;
    m_server.Note("paired friends " + std::to_string(inviter) + " and " + std::to_string(invitee) +
                  " into a duel room");
    return paired;
}

std::shared_ptr<net::ScMatchInfo> DuelRooms::OpenRoom(uint64_t a, uint64_t b) {
    Client* first = m_server.EnteredClient(a);
    Client* second = m_server.EnteredClient(b);
    if (!first || !second) return nullptr;
    Room room;
    // Draws again on zero or on a key in use, since the key is both the map's index and what
    // members must present to enter.
    do room.key = Draw64();
    while (room.key == 0 || m_rooms.count(room.key));
    room.seed = Draw64();
    room.members[0].role = a;
    room.members[1].role = b;
    room.matchedAt = Clock::now();
    auto info = Make<net::ScMatchInfo>();
    info->timeLimit = kTimeLimitMs;
    // Entries follow the order of the slots: the first describes slot 0, the second slot 1.
    for (Client* c : {first, second}) {
        auto p = Make<net::PMatchInfo>();
        p->roleName = c->role->name;
        p->roleId = c->role->roleId;
        p->roleProto = static_cast<uint8_t>(c->role->proto);
        p->gender = static_cast<int8_t>(c->role->gender);
        // The field is one byte, so level 300 is sent as 255 instead of wrapping to 44.
        p->level = static_cast<uint8_t>(std::clamp(c->role->level, 1, 255));
        std::tie(p->pvpTimes, p->pvpWinTimes) = RecordOf(c->role->roleId);
        auto kit = KitOf(c->role->roleId);
        // Without a worn weapon or gun the fashion record stays null.
        if (kit.weapon || kit.gun) {
            p->fashion = Make<net::PFashion>();
            p->fashion->weapon = static_cast<uint16_t>(kit.weapon);
            p->fashion->gun = static_cast<uint16_t>(kit.gun);
        }
        p->pet = std::move(kit.pet);
        info->infoList.push_back(p);
    }
    // The game connection serves the room: its host and port, as the clients reached it.
    info->room = Make<net::PRoomInfo>();
    info->room->room_key = room.key;
    info->room->host = "127.0.0.1";
    info->room->port = static_cast<uint16_t>(m_server.port());
    // The map takes a copy, so the room must be complete by now; later changes to the local one
    // would be lost.
    m_rooms.emplace(room.key, room);
    return info;
}

void DuelRooms::Tick() {
    // The queue keeps only roles still online; the two oldest are paired.
    std::erase_if(m_queue, [this](uint64_t role) { return !m_server.EnteredClient(role); });
    // With three roles waiting, the first two are paired and the third stays for a later pass.
    while (m_queue.size() >= 2) {
        const uint64_t a = m_queue[0], b = m_queue[1];
        m_queue.erase(m_queue.begin(), m_queue.begin() + 2);
        Pair(a, b);
    }
    const auto now = Clock::now();
    for (auto it = m_rooms.begin(); it != m_rooms.end();) {
        Room& room = it->second;
        ++it;  // End erases the room
        int gone = -1;
        // This runs in every phase, so leaving during loading also ends the duel as Offline. If
        // both are away, gone ends at 1 and slot 0 is named the winner.
        for (std::size_t i = 0; i < room.members.size(); ++i)
            if (!m_server.EnteredClient(room.members[i].role)) gone = static_cast<int>(i);
        if (gone >= 0) {
            SendRoom(room, *Make<net::ScRoomRoleOffline>());
            End(room, room.members[static_cast<std::size_t>(1 - gone)].role, Offline);
            continue;
        }
        // Entering and loading share one limit counted from the match, not one each.
        if (room.phase != Phase::Running) {
            if (now - room.matchedAt > kStartLimit) End(room, kNoWinner, Overdue);
            continue;
        }
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - room.startedAt).count();
        // 60000 ms of fight plus 15000 ms of grace: the room is closed once more than 75000 ms
        // have passed without both claims.
        if (elapsed > kTimeLimitMs + std::chrono::milliseconds(kClaimGrace).count()) {
            End(room, kNoWinner, Overdue);
            continue;
        }
        // A late pass cuts every frame it owes, so the room's clock keeps to the wall's.
        while (room.frames < elapsed / kFrameMs) {
            // At 100 ms, 100 / 33 gives 3 frames owed; if one was already cut, two go out now,
            // both with the inputs as they stand.
            auto frame = Make<net::ScFrameUpdateInput>();
            frame->diff = static_cast<uint8_t>(kFrameMs);
            for (std::size_t i = 0; i < room.members.size(); ++i) {
                auto word = Make<net::ScInputChanged>();
                word->guid = static_cast<uint8_t>(i);
                word->input = room.members[i].input;
                frame->inputs.push_back(word);
            }
            SendRoom(room, *frame);
            ++room.frames;
        }
    }
}

void DuelRooms::Decide(Room& room) {
    // Both claims must be set before the call, as the optionals are dereferenced unchecked.
    // Testing the first for readability is enough, because the second has to equal it.
    const Claim& a = *room.members[0].claim;
    const Claim& b = *room.members[1].claim;
    // Both clients ran the same frames: their claims agree to the bit, or one of them is not the room's fight.
    if (!Readable(a.hp, a.hpPer) || !(a == b)) {
        m_server.Note("duel claims " + std::string(Readable(a.hp, a.hpPer) ? "disagree" : "unreadable") +
                      "; no winner");
        End(room, kNoWinner, Disagreed);
        return;
    }
    // Shares decide, not raw health: 0.5 of a small bar beats 0.3 of a larger one, even with fewer
    // points left. Equal shares give 0, a draw.
    const uint64_t winner = a.hpPer[0] > a.hpPer[1]   ? room.members[0].role
                            : a.hpPer[1] > a.hpPer[0] ? room.members[1].role
                                                      : 0;
    End(room, winner, Fought);
}

void DuelRooms::End(Room& room, uint64_t winner, Reason reason) {
    auto over = Make<net::ScRoomOver>();
    over->winner = winner;
    over->reason = reason;
    SendRoom(room, *over);
    for (const auto& m : room.members) {
        Client* c = m_server.EnteredClient(m.role);
        // Zero makes both members winners, while kNoWinner matches no role and makes both losers.
        const bool won = winner == 0 || winner == m.role;
        // Saved before the offline check below, so a member who left still gets the loss on
        // record, though no coins.
        if (reason != Overdue && reason != Disagreed) Record(m.role, won);
        if (!c) continue;
        auto reward = Make<net::ScRoomReward>();
        reward->reward = Make<net::PReward>();
        // A room that decided nothing pays nothing.
        reward->reward->coin = reason == Overdue || reason == Disagreed ? 0 : won ? kWinCoin : kLoseCoin;
        if (reward->reward->coin > 0) {
            // The role in memory is raised first, then stored, and the client is told the new
            // total, not the gain. A draw pays each online member 100.
            c->role->coin += static_cast<uint32_t>(reward->reward->coin);
            m_server.store().UpdateRole(*c->role);
            auto money = Make<net::ScRoleMoneyInfo>();
            money->type = 1;
            money->num = c->role->coin;
            c->Send(*money);
        }
        c->Send(*reward);
    }
    m_server.Note("duel room over: winner " + (winner == kNoWinner ? std::string("none") : std::to_string(winner)) +
                  ", reason " + std::to_string(static_cast<int>(reason)) + ", " + std::to_string(room.frames) +
                  " frames");
    // The key is copied because erasing destroys the room that holds it; the log line above reads
    // the room and so has to come earlier.
    const uint64_t key = room.key;
    m_rooms.erase(key);
}

std::pair<uint32_t, uint32_t> DuelRooms::RecordOf(uint64_t role) {
    uint32_t times = 0, wins = 0;
    if (const auto text = m_server.store().LoadState(role, kRecordKey)) {
        std::istringstream in(*text);
        // The text is two numbers, times then wins, as in "12 7". Something like "3 5" is refused,
        // since nobody wins more duels than they fought. The stored text stays as it is until the
        // next Record overwrites it.
        if (!(in >> times >> wins) || wins > times) {
            m_server.Note("the duel record of role " + std::to_string(role) + " is unreadable; it starts again");
            times = wins = 0;
        }
    }
    return {times, wins};
}

DuelRooms::Kit DuelRooms::KitOf(uint64_t role) {
    Kit kit;
    const auto text = m_server.store().LoadState(role, "bag");
    if (!text) return kit;
    std::istringstream in(*text);
    std::string line;
    std::getline(in, line);  // "next <id>"
    while (std::getline(in, line)) {
        std::istringstream l(line);
        uint64_t id = 0;
        int32_t type = 0, worn = 0;
        uint32_t num = 0;
        // Each row starts with id, type, count and worn flag; a row that does not parse is passed
        // over without losing the rest of the bag.
        if (!(l >> id >> type >> num >> worn)) continue;
        // Zero means none found yet, so the first worn match is kept and later ones are ignored.
        // The pet below needs only a count above zero, not the worn flag.
        if (!kit.weapon && worn != 0 && m_weapons.count(type)) kit.weapon = type;
        if (!kit.gun && worn != 0 && m_guns.count(type)) kit.gun = type;
        if (!kit.pet && num > 0 && m_pets.count(type)) {
            // A pet of the first grade and level, out to fight with its owner.
            kit.pet = Make<net::PItem>();
            kit.pet->itemId = id;
            kit.pet->itemTypeId = static_cast<uint16_t>(type);
            kit.pet->num = 1;
            kit.pet->growAttr = Make<net::PItemGrowAttr>();
            kit.pet->growAttr->petAttr = Make<net::PPetAttr>();
            kit.pet->growAttr->petAttr->level = 1;
            kit.pet->growAttr->petAttr->grade = 1;
            kit.pet->growAttr->petAttr->status = 1;
        }
    }
    return kit;
}

// From "12 7" a win saves "13 8" and a loss "13 7". Times rises on every call, which keeps wins
// from passing it, as RecordOf requires.
void DuelRooms::Record(uint64_t role, bool won) {
    auto [times, wins] = RecordOf(role);
    ++times;
    if (won) ++wins;
    m_server.store().SaveState(role, kRecordKey, std::to_string(times) + " " + std::to_string(wins));
}

}  // namespace devserver
