// The development game server's live duel rooms, met by two raw game connections: free matching pairs two entered
// roles into a room served over the game connection, the entry is checked against the connection's own role and
// the room key, loading is relayed and the seeded start comes once both have loaded, and the frames every member
// receives are the same, each carrying every member's latest word. The two claims of the result decide it only
// when they agree; a member who leaves gives the room to the other.
#include <netinet/in.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "devserver/DevStore.h"
#include "devserver/DuelRooms.h"
#include "devserver/GameServer.h"
#include "net/Packet.h"
#include "net/PacketObject.h"
#include "net/ServerFrames.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group03_Room.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Records.h"

namespace {

namespace fs = std::filesystem;
using devserver::DuelRooms;

// One frame as a member received it: its length and each slot's word.
struct Cut {
    // In milliseconds, as the comparison with kFrameMs shows.
    int diff = 0;
    std::vector<std::pair<int, int32_t>> words;
    // Compares the length and the words in their order, which is what the check for equal frames
    // on both connections rests on.
    bool operator==(const Cut&) const = default;
};

// A game connection that logs in with a ticket and enters with its role.
class Peer {
public:
    // Does the whole login before returning, with a ticket taken straight from the store. The role
    // must exist already. On any failure `info` stays null, so tests check it before using the
    // peer.
    Peer(int port, devserver::DevStore& store, uint32_t account) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // After a failed connect fd is -1: the sends below do nothing and Next returns null at
        // once, so the constructor ends quickly without a role.
        if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) Close();
        auto login = net::PacketObject::Create<net::CsLogin>();
        login->accId = account;
        login->tick = store.IssueTicket(account);
        Send(*login);
        // Sent without waiting for the login's answer, which is not among the kinds Next keeps and
        // is dropped. Success is judged by the two messages awaited below.
        Send(*net::PacketObject::Create<net::CsEnterGame>());
        info = Next<net::ScRoleInfo>();
        // Role info alone is not enough: it is kept only if the message that completes the entry
        // arrives too.
        if (!Next<net::ScEnterGame>()) info.reset();
    }
    ~Peer() { Close(); }
    void Close() {
        if (fd >= 0) ::close(fd);
        fd = -1;
    }
    // A failed send is not reported; the test notices it by the answer that does not come.
    void Send(const net::PacketObject& m) const {
        auto packet = m.BuildPacket();
        packet->Flush();
        const auto bytes = packet->bytes();
        packet->Destroy();
        for (std::size_t sent = 0; sent < bytes.size();) {
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) return;
            sent += static_cast<std::size_t>(n);
        }
    }
    // The next message of type T within the deadline, or null; frames are kept in `cuts` as they come, the other
    // messages the test reads in an inbox until asked for.
    template <class T>
    std::shared_ptr<T> Next(std::chrono::seconds within = std::chrono::seconds(20)) {
        const auto deadline = std::chrono::steady_clock::now() + within;
        while (true) {
            // The inbox is searched before the connection and the deadline are looked at, so a
            // message that came together with the connection's end is still handed out. The oldest
            // of its kind is taken and the others keep their order.
            const auto it =
                std::find_if(inbox.begin(), inbox.end(), [](const auto& m) { return m->packetID() == T::kID; });
            if (it != inbox.end()) {
                auto found = std::static_pointer_cast<T>(*it);
                inbox.erase(it);
                return found;
            }
            if (fd < 0 || std::chrono::steady_clock::now() >= deadline) return nullptr;
            pollfd p{fd, POLLIN, 0};
            // Short waits, so the deadline is checked about every 20 ms on a quiet connection.
            if (::poll(&p, 1, 20) <= 0) continue;
            // One read can bring several messages. Each is filed by Keep, and the next pass of the
            // loop looks for the wanted one.
            const auto status = in.Read(fd, [&](uint16_t id, net::PacketObject* m) {
                if (m)
                    Keep<net::ScRoleInfo, net::ScEnterGame, net::ScMatchInfo, net::ScMatchCancel, net::ScRoomEnter,
                         net::ScRoomStartLoading, net::ScRoomStart, net::ScRoomOver, net::ScRoomReward,
                         net::ScRoomRoleOffline, net::ScFrameUpdateInput>(id, *m);
                return true;
            });
            // Only marks the connection as ended; the next pass still searches the inbox before it
            // gives up.
            if (status != net::ServerFrames::Status::Open) Close();
        }
    }
    // Files a message by its ID: a clone goes to the inbox if the ID is that of a listed type,
    // otherwise the message is dropped. A test that waits for a new kind must add it to the list
    // in Next, or it will wait out the deadline.
    template <class... Ts>
    void Keep(uint16_t id, net::PacketObject& m) {
        // Frames return early and so do not reach the inbox, although their type is in the list;
        // they are found in `cuts` alone.
        if (id == net::ScFrameUpdateInput::kID) {
            const auto& f = static_cast<net::ScFrameUpdateInput&>(m);
            Cut cut{f.diff, {}};
            // Empty entries are skipped, so the number of words tells how many slots had one.
            for (const auto& w : f.inputs)
                if (w) cut.words.emplace_back(w->guid, w->input);
            cuts.push_back(cut);
            return;
        }
        ((id == Ts::kID ? inbox.push_back(static_cast<Ts&>(m).Clone()) : void()), ...);
    }

    int fd = -1;
    net::ServerFrames in;
    std::shared_ptr<net::ScRoleInfo> info;
    // Grows with every frame read until Started clears it for a new duel.
    std::vector<Cut> cuts;
    // Not cleared between duels: a message left unread would be taken for the next duel's by a
    // later Next of the same type.
    std::deque<std::shared_ptr<net::PacketObject>> inbox;
};

// Gives each test its own folder, store and running server with two guests who already have roles,
// so that a Peer can enter at once.
class DuelRoomsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "duel-rooms-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir = pattern;
        std::string error;
        ASSERT_TRUE(store.Open(dir.string(), error)) << error;
        for (const char* name : {"ann01", "bob01"}) {
            const auto account = store.Guest(name);
            ASSERT_TRUE(account);
            devserver::Role role;
            role.accountId = account->id;
            role.name = name;
            role.proto = 1;
            ASSERT_EQ(store.CreateRole(role), devserver::DevStore::Result::Ok);
            accounts.push_back(account->id);
            // The ID was filled in by CreateRole.
            roles.push_back(role.roleId);
        }
        server = std::make_unique<devserver::GameServer>(store);
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        // The server goes first, so that it no longer uses the store when the folder is removed.
        server.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }

    // Both peers matched, entered and loaded: the room has started on both connections.
    bool Started(Peer& a, Peer& b) {
        // False means that a peer had no role or an awaited message did not come. The EXPECTs
        // below mark the test as failed but do not change the result.
        if (!a.info || !b.info) return false;
        // Drops the frames of an earlier duel, so that the later comparison covers this one only.
        a.cuts.clear();
        b.cuts.clear();
        // Both ask before either answer is awaited: a match takes two, and waiting for the first
        // peer alone would run into the deadline.
        a.Send(*net::PacketObject::Create<net::CsMatchSingle>());
        b.Send(*net::PacketObject::Create<net::CsMatchSingle>());
        const auto infoA = a.Next<net::ScMatchInfo>();
        const auto infoB = b.Next<net::ScMatchInfo>();
        if (!infoA || !infoB || !infoA->room || !infoB->room) return false;
        EXPECT_EQ(infoA->room->room_key, infoB->room->room_key);
        EXPECT_EQ(infoA->room->port, server->port()) << "the game connection serves the room";
        EXPECT_EQ(infoA->infoList.size(), 2u);
        for (auto* p : {&a, &b}) {
            auto enter = net::PacketObject::Create<net::CsRoomEnter>();
            enter->roleId = p->info->role->roleId;
            enter->roomKey = infoA->room->room_key;
            p->Send(*enter);
            const auto entered = p->Next<net::ScRoomEnter>();
            EXPECT_TRUE(entered && entered->result == 0);
        }
        // A loop of its own, because loading starts only when both have entered; awaited inside
        // the loop above, it would hold up the first peer.
        for (auto* p : {&a, &b}) EXPECT_TRUE(p->Next<net::ScRoomStartLoading>());
        // Likewise both report full progress before either start is awaited.
        for (auto* p : {&a, &b}) {
            auto loaded = net::PacketObject::Create<net::CsRoomLoading>();
            loaded->progress = 100;
            p->Send(*loaded);
        }
        const auto startA = a.Next<net::ScRoomStart>();
        const auto startB = b.Next<net::ScRoomStart>();
        if (!startA || !startB) return false;
        // Both clients must start from the same seed.
        EXPECT_EQ(startA->seed, startB->seed);
        return true;
    }

    // A client's claim of the result: health and share of full health, one entry for each slot.
    // The vectors are passed on unchecked so that a test can also make a malformed claim.
    static std::shared_ptr<net::CsRoomOver> Claim(std::vector<double> hp, std::vector<double> hpPer) {
        auto m = net::PacketObject::Create<net::CsRoomOver>();
        m->hp = std::move(hp);
        m->hpPer = std::move(hpPer);
        return m;
    }

    fs::path dir;
    devserver::DevStore store;
    // Declared after the store it works on, so it is also destroyed before it.
    std::unique_ptr<devserver::GameServer> server;
    // `accounts` and `roles` run in parallel: index 0 is ann01 and index 1 is bob01.
    std::vector<uint32_t> accounts;
    std::vector<uint64_t> roles;
};

TEST_F(DuelRoomsTest, EntryNeedsTheOwnRoleAndTheRoomKey) {
    Peer a(server->port(), store, accounts[0]), b(server->port(), store, accounts[1]);
    ASSERT_TRUE(a.info && b.info);
    a.Send(*net::PacketObject::Create<net::CsMatchSingle>());
    b.Send(*net::PacketObject::Create<net::CsMatchSingle>());
    const auto info = a.Next<net::ScMatchInfo>();
    ASSERT_TRUE(info && info->room);
    ASSERT_TRUE(b.Next<net::ScMatchInfo>());
    // A cancel once the match is made leaves it standing.
    a.Send(*net::PacketObject::Create<net::CsMatchCancel>());
    const auto cancel = a.Next<net::ScMatchCancel>();
    ASSERT_TRUE(cancel);
    // Here 1 says that the cancel was refused.
    EXPECT_EQ(cancel->result, 1);
    // Each case breaks one thing only: the right role with a key that differs in a single bit,
    // then the right key with a role that is not this connection's.
    const struct {
        const char* what;
        uint64_t role, key;
    } refused[] = {
        {"a wrong key", roles[0], info->room->room_key ^ 1},
        {"the other member's role", roles[1], info->room->room_key},
    };
    for (const auto& r : refused) {
        auto enter = net::PacketObject::Create<net::CsRoomEnter>();
        enter->roleId = r.role;
        enter->roomKey = r.key;
        a.Send(*enter);
        const auto answer = a.Next<net::ScRoomEnter>();
        ASSERT_TRUE(answer) << r.what;
        EXPECT_EQ(answer->result, 1) << r.what;
    }
    // Shows an absence, so it waits just one second: had a refused entry counted, loading might
    // have begun.
    EXPECT_FALSE(b.Next<net::ScRoomStartLoading>(std::chrono::seconds(1))) << "nobody entered";
}

TEST_F(DuelRoomsTest, AgreeingClaimsDecideTheDuelAndOthersDecideNothing) {
    const struct {
        const char* what;
        // What each peer claims, by slot. With both fighters standing the larger share wins: 0.1
        // against 0.9 gives slot 1. In the last case the two claims agree, but a share of 1.5 is
        // impossible and so decides nothing.
        std::vector<double> hpA, perA, hpB, perB;
        int winner;  // the slot, -1: 0 (every client), -2: no winner
        int8_t reason;
    } cases[] = {
        {"agreed: the second fighter fell", {600, 0}, {0.5, 0}, {600, 0}, {0.5, 0}, 0, DuelRooms::Fought},
        {"agreed: the first has less left", {100, 900}, {0.1, 0.9}, {100, 900}, {0.1, 0.9}, 1, DuelRooms::Fought},
        {"agreed: a draw", {500, 500}, {0.5, 0.5}, {500, 500}, {0.5, 0.5}, -1, DuelRooms::Fought},
        {"the claims differ", {600, 0}, {0.5, 0}, {0, 600}, {0, 0.5}, -2, DuelRooms::Disagreed},
        {"one fighter's health only", {600}, {0.5}, {600}, {0.5}, -2, DuelRooms::Disagreed},
        {"a share above the whole", {600, 0}, {1.5, 0}, {600, 0}, {1.5, 0}, -2, DuelRooms::Disagreed},
    };
    // Expected totals for the record checked at the end. Of the six cases three are decided, and
    // the first member is credited with two: the win and the draw.
    uint32_t decided = 0, wonA = 0;
    // The same two connections play all the duels in turn, so each room must let its members go
    // before the next match can be made.
    Peer a(server->port(), store, accounts[0]), b(server->port(), store, accounts[1]);
    for (const auto& c : cases) {
        ASSERT_TRUE(Started(a, b)) << c.what;
        // A word changed by the first member rides on the frames cut after it, for both.
        auto word = net::PacketObject::Create<net::CsInputChanged>();
        word->input = 0x1234;
        a.Send(*word);
        for (auto* p : {&a, &b}) {
            // Looks at the first word of each frame, which belongs to slot 0, the first member.
            const auto carried = [p] {
                return std::any_of(p->cuts.begin(), p->cuts.end(),
                                   [](const Cut& cut) { return !cut.words.empty() && cut.words[0].second == 0x1234; });
            };
            // No result is due yet: Next is called for its side effect of reading the connection
            // and filing frames in `cuts`. Each try waits up to a second, for 20 at most.
            for (int i = 0; i < 20 && !carried(); ++i) p->Next<net::ScRoomOver>(std::chrono::seconds(1));
            EXPECT_TRUE(carried()) << c.what;
        }
        // Both claims go out before a result is awaited, since the room compares the two.
        a.Send(*Claim(c.hpA, c.perA));
        b.Send(*Claim(c.hpB, c.perB));
        const auto overA = a.Next<net::ScRoomOver>();
        const auto overB = b.Next<net::ScRoomOver>();
        ASSERT_TRUE(overA && overB) << c.what;
        // Turns the table's code into what the message carries: a role ID for a slot, 0 for a draw
        // and kNoWinner when nothing was decided.
        const uint64_t winner = c.winner >= 0    ? roles[static_cast<std::size_t>(c.winner)]
                                : c.winner == -1 ? 0
                                                 : DuelRooms::kNoWinner;
        EXPECT_EQ(overA->winner, winner) << c.what;
        EXPECT_EQ(overB->winner, winner) << c.what;
        EXPECT_EQ(overA->reason, c.reason) << c.what;
        const auto reward = a.Next<net::ScRoomReward>();
        ASSERT_TRUE(reward && reward->reward) << c.what;
        // A draw counts as a win here, for the coins as well as for the record.
        const bool aWon = c.winner == 0 || c.winner == -1;
        EXPECT_EQ(reward->reward->coin, c.winner == -2 ? 0
                                        : aWon         ? DuelRooms::kWinCoin
                                                       : DuelRooms::kLoseCoin)
            << c.what;
        if (c.winner != -2) ++decided, wonA += aWon ? 1 : 0;
        // Both members got the same frames, each of length 33 with both words.
        b.Next<net::ScRoomReward>();
        // The peers may have read different numbers of frames by now, so only the common beginning
        // is compared: with 40 and 38 frames, the first 38.
        const std::size_t n = std::min(a.cuts.size(), b.cuts.size());
        EXPECT_TRUE(std::equal(a.cuts.begin(), a.cuts.begin() + static_cast<std::ptrdiff_t>(n), b.cuts.begin()))
            << c.what;
        for (const auto& cut : a.cuts) {
            EXPECT_EQ(cut.diff, DuelRooms::kFrameMs);
            // Asserted before the words are indexed, since a shorter list would be read past its
            // end.
            ASSERT_EQ(cut.words.size(), 2u);
            EXPECT_EQ(cut.words[0].first, 0);
            EXPECT_EQ(cut.words[1].first, 1);
        }
    }
    // The decided duels are the role's record, sent with its role record on entering.
    Peer again(server->port(), store, accounts[0]);
    // A new connection is needed because the role record is sent on entering.
    ASSERT_TRUE(again.info && again.info->role);
    // 3 for the table above: undecided duels do not count.
    EXPECT_EQ(again.info->role->pvpTimes, decided);
    EXPECT_EQ(again.info->role->pvpWinTimes, wonA);
}

TEST_F(DuelRoomsTest, AMemberWhoLeavesGivesTheRoomToTheOther) {
    Peer a(server->port(), store, accounts[0]), b(server->port(), store, accounts[1]);
    ASSERT_TRUE(Started(a, b));
    // Reads until the first frame has arrived, again using Next only for its side effect.
    for (int i = 0; i < 20 && a.cuts.empty(); ++i) a.Next<net::ScRoomOver>(std::chrono::seconds(1));
    ASSERT_FALSE(a.cuts.empty()) << "the room cuts frames while both are in";
    // The member leaves by closing the connection, without sending any message first.
    b.Close();
    EXPECT_TRUE(a.Next<net::ScRoomRoleOffline>());
    const auto over = a.Next<net::ScRoomOver>();
    ASSERT_TRUE(over);
    // The one who stayed wins without either side having made a claim.
    EXPECT_EQ(over->winner, roles[0]);
    EXPECT_EQ(over->reason, DuelRooms::Offline);
}

}  // namespace

TEST_F(DuelRoomsTest, EachEntryCarriesTheFightersWornWeaponAndPetFromItsBag) {
    // The server of the sample content knows the weapon and pet items.
    server.reset();
    // The fixture's server was given no data folder, so a new one takes its place. The folder is
    // set before Start.
    server = std::make_unique<devserver::GameServer>(store);
    server->SetDataFolder((fs::path(GAME_SOURCE_DIR) / "data").string());
    ASSERT_TRUE(server->Start());
    // Ann wears the sword and the gun and keeps two pets (the first comes along); Bob's bag holds a pet with none
    // left.
    ASSERT_TRUE(store.SaveState(roles[0], "bag",
                                "next 5\n1 1001 1 1 0 0 0 0 0 0 0 0\n2 2001 1 0 0 0 0 0 0 0 0 0\n"
                                "3 2001 1 0 0 0 0 0 0 0 0 0\n4 1101 1 1 0 0 0 0 0 0 0 0\n"));
    // The third number of a line is how many are left: 0 here, where Ann's pets have 1.
    ASSERT_TRUE(store.SaveState(roles[1], "bag", "next 2\n1 2001 0 0 0 0 0 0 0 0 0 0\n"));
    // Both bags are in the store before either role enters, so it does not matter at which point
    // the server reads them.
    Peer a(server->port(), store, accounts[0]), b(server->port(), store, accounts[1]);
    ASSERT_TRUE(a.info && b.info);
    a.Send(*net::PacketObject::Create<net::CsMatchSingle>());
    b.Send(*net::PacketObject::Create<net::CsMatchSingle>());
    // Both peers must be told the same about both fighters, so every check runs on each one's
    // message.
    for (auto* p : {&a, &b}) {
        const auto info = p->Next<net::ScMatchInfo>();
        ASSERT_TRUE(info);
        ASSERT_EQ(info->infoList.size(), 2u);
        // The order of the entries is not assumed; each fighter is found by role ID.
        const auto& ann = info->infoList[0]->roleId == roles[0] ? info->infoList[0] : info->infoList[1];
        const auto& bob = info->infoList[0]->roleId == roles[0] ? info->infoList[1] : info->infoList[0];
        ASSERT_TRUE(ann->fashion && ann->pet);
        EXPECT_EQ(ann->fashion->weapon, 1001);
        EXPECT_EQ(ann->fashion->gun, 1101) << "the gun goes in its own hand";
        EXPECT_EQ(ann->pet->itemTypeId, 2001);
        // Ann's pets, items 2 and 3, are of the same type, so only the item ID shows that the
        // first was chosen.
        EXPECT_EQ(ann->pet->itemId, 2u);
        ASSERT_TRUE(ann->pet->growAttr && ann->pet->growAttr->petAttr);
        EXPECT_EQ(ann->pet->growAttr->petAttr->status, 1) << "out to fight";
        // Having nothing to show is a missing record, not an empty one.
        EXPECT_FALSE(bob->fashion);
        EXPECT_FALSE(bob->pet);
    }
}
