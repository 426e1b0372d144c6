// Friends on the development server, kept per role ("friends"): the friends, the applications received (an
// application's id is the applicant's role id, one per applicant), the roles applied to, the points waiting from
// friends and the friends given points today (the server's day; at its change every role in the game is told). A
// friendship is written into both roles' states; the other side hears of every change while online. A role's card
// (name, level, class, frame, introduction, online state), also the details another player asks for, comes from
// the store: each role notes its account on entering ("friend.card"), and the account gives the role.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Answers.h"
#include "devserver/Checked.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group09_Friend.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

using nlohmann::json;

// One JSON object per role is kept under this key. Load and Save must use the same key, or each
// role would start again with empty lists.
constexpr const char* kStateKey = "friends";
constexpr const char* kCardKey = "friend.card";
constexpr const char* kCoopKey = "coop";  // a role's co-operation tasks, kept by the activity answers
// CoopPartners treats a task as joining two roles while its state is below this: states 0 and 1
// block a deletion, 2 and above do not.
constexpr int kCoopClaimed = 2;
// Checked in Agree alone, for both sides before either list grows; Load does not shorten a longer
// stored list.
constexpr std::size_t kMaxFriends = 80;
constexpr std::size_t kMaxApplications = 50;
constexpr std::size_t kRecommended = 5;
// The amount is fixed when a gift is collected: the stored points list holds the givers' ids and
// no amounts.
constexpr int32_t kPointsPerGift = 5;
// Result codes (the friend texts the client shows for them).
constexpr int8_t kOk = 0;
// The numbers repeat from one answer to another (1 is "already friends" here and "no application"
// below), so a code has meaning only together with its message type.
constexpr int8_t kAlreadyFriends = 1, kNoSuchRole = 2;            // applying
constexpr int8_t kNoApplication = 1, kFull = 2, kTheirsFull = 3;  // agreeing: one's own list, the other's
// Deleting: the client shows one sentence, for result 1, and none for another, so both refusals are 1.
constexpr int8_t kPartnerNow = 1, kNotFriends = 1;
constexpr uint8_t kFriendPointCurrency = 8;
constexpr int8_t kGivenToday = 1, kNotAFriend = 2;  // giving points
constexpr int8_t kNothingToCollect = 1;             // collecting points
// Searching: a friend's card without the add button, no role with that number, one's own number.
constexpr int8_t kFoundFriend = 1, kNotFound = 2, kOwnNumber = 6;

// One role's state in memory. The lists hold unique, non-zero role ids, and several mirror another
// role's: a friendship stands in both friends lists, and an application stands in the target's
// applies and the applicant's sent. Code that changes one side has to load, change and save the
// other as well.
struct Friends {
    std::vector<uint64_t> friends, applies, sent, points, given;
    int64_t day = 0;
    int64_t balance = 0;  // friend points collected
    int64_t assist = 0;   // friend points earned as a partner, not yet told
};

bool Has(const std::vector<uint64_t>& ids, uint64_t id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }
// Keeps the order of arrival, and makes a repeated application or gift leave the list as it was.
void AddOnce(std::vector<uint64_t>& ids, uint64_t id) {
    if (!Has(ids, id)) ids.push_back(id);
}

// Friend data is not cached here: each request loads the states it needs, changes the copies and
// saves them. That is why a temporary book serves for a single read or write, while Tick needs one
// lasting book for its members.
class FriendBook {
public:
    explicit FriendBook(GameServer& server) : m_server(server) {}

    // Returns a copy, so a change is lost unless Save follows. A role with nothing stored gets
    // empty lists and zero amounts.
    Friends Load(uint64_t roleId) {
        // The last argument turns exceptions off: broken text gives a discarded value, which the
        // next test catches, instead of throwing out of a request.
        json in = json::parse(m_server.store().LoadState(roleId, kStateKey).value_or("{}"), nullptr, false);
        if (in.is_discarded() || !in.is_object()) {
            m_server.Note("stored friends of role " + std::to_string(roleId) + " do not read back; they start afresh");
            in = json::object();
        }
        Friends f;
        // Reads one list leniently: a missing or non-array entry gives an empty list, and zeros,
        // negatives, non-numbers and repeats are dropped. Stored [7, 7, 0, -3, "x"] comes back as
        // [7].
        const auto ids = [&](const char* key) {
            std::vector<uint64_t> out;
            const auto it = in.find(key);
            if (it == in.end() || !it->is_array()) return out;
            for (const auto& v : *it)
                if (v.is_number_unsigned() && v.get<uint64_t>() != 0) AddOnce(out, v.get<uint64_t>());
            return out;
        };
        f.friends = ids("friends");
        f.applies = ids("applies");
        f.sent = ids("sent");
        f.points = ids("points");
        f.given = ids("given");
        f.day = StoredNumber<int64_t>(m_server, kStateKey, in, "day", 0);
        // The range 0 to INT32_MAX matches the cap applied wherever these two amounts grow, so
        // they fit the 32-bit message fields.
        f.balance = StoredNumber<int64_t>(m_server, kStateKey, in, "balance", 0, 0, INT32_MAX);
        f.assist = StoredNumber<int64_t>(m_server, kStateKey, in, "assist", 0, 0, INT32_MAX);
        // The reset is made in the copy and reaches the store with the next Save; until then each
        // Load simply repeats it. The points list is left alone, so gifts not yet collected
        // outlive the day.
        if (const int64_t today = ServerDay(m_server); f.day != today) {  // a new day: points may be given again
            f.day = today;
            f.given.clear();
        }
        return f;
    }
    // Replaces the whole stored object. Two copies of the same role must therefore not be changed
    // side by side: the later save would undo the earlier one.
    void Save(uint64_t roleId, const Friends& f) {
        json s = {{"friends", f.friends}, {"applies", f.applies}, {"sent", f.sent},       {"points", f.points},
                  {"given", f.given},     {"day", f.day},         {"balance", f.balance}, {"assist", f.assist}};
        m_server.store().SaveState(roleId, kStateKey, s.dump());
    }

    // Needs c.role to be set. The account number is stored as decimal text, and PlayerCard reads
    // it back to find the role once it is offline.
    void Entered(Client& c) {
        m_server.store().SaveState(c.role->roleId, kCardKey, std::to_string(c.role->accountId));
        // Online friends see the role come online.
        for (uint64_t id : Load(c.role->roleId).friends) TellState(id, c.role->roleId, 1);
    }

    // Roles that left since the last pass: their friends online see them go offline. Once a second: at the
    // server's day change every role in the game hears that points may be given again.
    void Tick() {
        // The steady clock is used for the pace, so setting the system time neither stalls nor
        // hurries the check; the day itself comes from ServerDay.
        if (const auto now = std::chrono::steady_clock::now(); now - m_dayCheck >= std::chrono::seconds(1)) {
            m_dayCheck = now;
            const int64_t today = ServerDay(m_server);
            // A zero m_day means no day has been seen yet: the first check after the start records
            // the day without announcing a change.
            if (m_day != 0 && today != m_day) {
                m_server.Note("friends: a new day; points may be given again");
                for (Client* c : m_server.EnteredClients()) c->Send(*Make<net::ScFriendTimeReset>());
            }
            m_day = today;
        }
        // Departures are the ids of the last pass missing from this one. With {3, 5} before and
        // {5, 9} now, the friends of 3 are told; 9 is new and was announced by Entered. A role
        // that leaves and returns between two passes is not seen as gone.
        std::set<uint64_t> online;
        for (Client* c : m_server.EnteredClients()) online.insert(c->role->roleId);
        for (uint64_t gone : m_online)
            if (!online.count(gone))
                for (uint64_t id : Load(gone).friends) TellState(id, gone, 0);
        // Replaced after the comparison; doing it earlier would leave no departures to find.
        m_online = std::move(online);
    }

    // Keeps the order of the ids and drops those without a card, so the result can be shorter than
    // the input.
    std::vector<std::shared_ptr<net::PPlayerInfo>> Cards(const std::vector<uint64_t>& ids) {
        std::vector<std::shared_ptr<net::PPlayerInfo>> out;
        for (uint64_t id : ids)
            if (auto card = PlayerCard(m_server, id)) out.push_back(card);
        return out;
    }
    // Null when the applicant has no card; both callers then leave the application out of what
    // they send.
    std::shared_ptr<net::PApplyInfo> Application(uint64_t applicant) {
        auto card = PlayerCard(m_server, applicant);
        if (!card) return nullptr;
        auto a = Make<net::PApplyInfo>();
        a->applyId = applicant;
        a->playerInfo = card;
        return a;
    }

    void ApplyList(Client& c) {
        auto r = Make<net::ScFriendApplyList>();
        for (uint64_t id : Load(c.role->roleId).applies)
            if (auto a = Application(id)) r->applyList.push_back(a);
        c.Send(*r);
    }

    void List(Client& c) {
        auto r = Make<net::ScFriendList>();
        r->friends = Cards(Load(c.role->roleId).friends);
        c.Send(*r);
    }

    void Apply(Client& c, uint64_t target) {
        const uint64_t me = c.role->roleId;
        auto r = Make<net::ScFriendAddApply>();
        Friends mine = Load(me);
        // The own id is refused here, before the target's state is loaded. This keeps a role out
        // of its own lists and ensures that mine and theirs below are never two copies of one
        // state.
        if (target == me || !PlayerCard(m_server, target)) {
            r->result = kNoSuchRole;
        } else if (Has(mine.friends, target)) {
            r->result = kAlreadyFriends;
        } else {
            Friends theirs = Load(target);
            // A full list stops new applicants only: with 50 waiting, a role already among them
            // may apply again, since that adds nothing. The refusal reuses the "no such role"
            // code, and the real reason goes to c.Refuse.
            if (!Has(theirs.applies, me) && theirs.applies.size() >= kMaxApplications) {
                r->result = kNoSuchRole;
                c.Refuse("application to role " + std::to_string(target) + ": its applications are full");
            } else {
                AddOnce(theirs.applies, me);
                AddOnce(mine.sent, target);
                Save(target, theirs);
                Save(me, mine);
                r->result = kOk;
                // An offline target misses nothing: the application waits in its state until it
                // asks for its list. An online one is told again when an application is repeated.
                if (Client* to = m_server.EnteredClient(target))
                    if (auto a = Application(me)) {
                        auto detail = Make<net::ScFriendApplyDetail>();
                        detail->applyInfo = a;
                        to->Send(*detail);
                    }
            }
        }
        c.Send(*r);
    }

    // Turns an application into a friendship on both sides. The failures return before anything is
    // changed, so a refused agreement leaves the application waiting.
    void Agree(Client& c, uint64_t applyId) {
        const uint64_t me = c.role->roleId;
        auto r = Make<net::ScFriendAgree>();
        r->applyId = applyId;
        Friends mine = Load(me);
        // The card is looked up first because the success answer must carry it; an applicant
        // without one is treated like a missing application.
        const auto card = Has(mine.applies, applyId) ? PlayerCard(m_server, applyId) : nullptr;
        if (!card) {
            r->result = kNoApplication;
            return c.Send(*r);
        }
        Friends theirs = Load(applyId);
        // Both lists are measured before either changes, since a friendship must fit on both
        // sides. The own list is reported first: 80 and 80 gives kFull, 79 and 80 gives
        // kTheirsFull.
        if (mine.friends.size() >= kMaxFriends || theirs.friends.size() >= kMaxFriends) {
            r->result = mine.friends.size() >= kMaxFriends ? kFull : kTheirsFull;
            return c.Send(*r);
        }
        // Applications are cleared in both directions: if the two roles had applied to each other,
        // one agreement settles both and no stale entry stays behind.
        std::erase(mine.applies, applyId);
        std::erase(mine.sent, applyId);
        std::erase(theirs.applies, me);
        std::erase(theirs.sent, me);
        AddOnce(mine.friends, applyId);
        AddOnce(theirs.friends, me);
        Save(me, mine);
        Save(applyId, theirs);
        r->result = kOk;
        r->friend_ = card;
        c.Send(*r);
        // Each side receives the other's card: the agreeing player in the answer above, the
        // applicant, if online, in this message.
        if (Client* to = m_server.EnteredClient(applyId)) {
            auto added = Make<net::ScFriendAdd>();
            added->friend_ = PlayerCard(m_server, me);
            to->Send(*added);
        }
    }

    // Unlike Agree, this needs no card, so an application whose applicant cannot be shown can
    // still be removed. An application the refusing role itself sent to the applicant stays in
    // place.
    void Refuse(Client& c, uint64_t applyId) {
        const uint64_t me = c.role->roleId;
        Friends mine = Load(me);
        if (!Has(mine.applies, applyId)) return c.Refuse("refusal of an unknown application");
        std::erase(mine.applies, applyId);
        Friends theirs = Load(applyId);
        std::erase(theirs.sent, me);
        Save(me, mine);
        Save(applyId, theirs);
        auto r = Make<net::ScFriendRefuse>();
        // The same message goes to both sides: target 0 for the role that refused, 1 for the one
        // refused. In each, applyId is the other role's id.
        r->target = 0;
        r->applyId = applyId;
        c.Send(*r);
        if (Client* to = m_server.EnteredClient(applyId)) {
            auto told = Make<net::ScFriendRefuse>();
            told->target = 1;
            told->applyId = me;
            to->Send(*told);
        }
    }

    // Ends the friendship on both sides. The given lists are kept, so becoming friends again on
    // the same day does not allow a second gift.
    void Delete(Client& c, uint64_t other) {
        const uint64_t me = c.role->roleId;
        auto r = Make<net::ScFriendDelete>();
        r->roleId = other;
        Friends mine = Load(me);
        if (!Has(mine.friends, other)) {
            r->result = kNotFriends;
            return c.Send(*r);
        }
        if (CoopPartners(me, other)) {
            c.Refuse("deleting role " + std::to_string(other) + ": a co-operation task joins them");
            r->result = kPartnerNow;
            return c.Send(*r);
        }
        Friends theirs = Load(other);
        std::erase(mine.friends, other);
        // Waiting gifts go with the friendship. Collect looks at the points list and not at the
        // friends, so an id left here could still be collected.
        std::erase(mine.points, other);
        std::erase(theirs.friends, me);
        std::erase(theirs.points, me);
        Save(me, mine);
        Save(other, theirs);
        r->result = kOk;
        c.Send(*r);
        if (Client* to = m_server.EnteredClient(other)) {
            auto removed = Make<net::ScFriendRemove>();
            removed->roleId = me;
            to->Send(*removed);
        }
    }

    // Players online who are neither the role nor its friends.
    void Recommend(Client& c) {
        // Takes players in the order of EnteredClients until five cards are found; one without a
        // card uses up no place. Roles already applied to can still appear.
        const Friends mine = Load(c.role->roleId);
        auto r = Make<net::ScFriendRecommend>();
        for (Client* other : m_server.EnteredClients()) {
            if (r->playerInfo.size() >= kRecommended) break;
            const uint64_t id = other->role->roleId;
            if (id == c.role->roleId || Has(mine.friends, id)) continue;
            if (auto card = PlayerCard(m_server, id)) r->playerInfo.push_back(card);
        }
        c.Send(*r);
    }

    void Search(Client& c, uint32_t accountId) {
        auto r = Make<net::ScFriendSearch>();
        // The search goes by account number, not role id; 0 skips the store and ends as not found.
        const auto role = accountId ? m_server.store().RoleOf(accountId) : std::nullopt;
        if (role && role->roleId == c.role->roleId) {
            r->result = kOwnNumber;
            return c.Send(*r);
        }
        r->playerInfo = role ? PlayerCard(m_server, role->roleId) : nullptr;
        // A missing card decides first, whether the account has no role or the role gives no card.
        // A friend's card is sent too, with kFoundFriend instead of kOk.
        r->result = !r->playerInfo ? kNotFound : Has(Load(c.role->roleId).friends, role->roleId) ? kFoundFriend : kOk;
        c.Send(*r);
    }

    // Answers for any role id, friend or not; an unknown role looks the same as an offline one.
    void StateView(Client& c, uint64_t roleId) {
        auto r = Make<net::ScFriendStateView>();
        r->roleId = roleId;
        r->state = m_server.EnteredClient(roleId) ? 1 : 0;
        c.Send(*r);
    }

    // The union invitation's check (UnionInvitation's codes); a player unknown to the server counts as taken.
    void UnionCheck(Client& c, uint64_t roleId) {
        auto r = Make<net::ScFriendUnion>();
        r->result = PlayerCard(m_server, roleId) ? UnionInvitation(m_server, c.role->roleId, roleId) : 1;
        c.Send(*r);
    }

    void AllPoints(Client& c) {
        const Friends mine = Load(c.role->roleId);
        auto r = Make<net::ScFriendAllPoint>();
        // The two lists run in opposite directions: pointInfo names those whose gifts wait for
        // this role, friendId those it has given to today.
        r->pointInfo = mine.points;
        r->friendId = mine.given;
        c.Send(*r);
    }

    void Give(Client& c, uint64_t friendId) {
        const uint64_t me = c.role->roleId;
        auto r = Make<net::ScFriendPoint>();
        Friends mine = Load(me);
        if (!Has(mine.friends, friendId)) {
            r->result = kNotAFriend;
        } else if (Has(mine.given, friendId)) {
            r->result = kGivenToday;
        } else {
            Friends theirs = Load(friendId);
            mine.given.push_back(friendId);
            // At most one gift per friend waits at a time. If yesterday's is still uncollected,
            // today's marks the giver's day as used but adds no second entry, and collecting pays
            // 5, not 10.
            AddOnce(theirs.points, me);
            Save(me, mine);
            Save(friendId, theirs);
            r->result = kOk;
            r->pointInfo = Make<net::PFriendPoint>();
            r->pointInfo->playerId = friendId;
            r->pointInfo->point = kPointsPerGift;
            if (Client* to = m_server.EnteredClient(friendId)) {
                auto received = Make<net::ScFriendPointReceived>();
                received->friendId = me;
                to->Send(*received);
            }
        }
        c.Send(*r);
    }

    void Collect(Client& c, uint64_t friendId) {
        const uint64_t me = c.role->roleId;
        auto r = Make<net::ScFriendPointGet>();
        Friends mine = Load(me);
        if (!Has(mine.points, friendId)) {
            r->result = kNothingToCollect;
        } else {
            std::erase(mine.points, friendId);
            // The sum is made in 64 bits and then capped, so a balance near INT32_MAX stops there
            // instead of overflowing. Removing the gift and raising the balance go into one save,
            // so a gift is not paid twice.
            mine.balance = std::min<int64_t>(mine.balance + kPointsPerGift, INT32_MAX);
            Save(me, mine);
            r->result = kOk;
            r->pointInfo = Make<net::PFriendPoint>();
            r->pointInfo->playerId = friendId;
            r->pointInfo->point = kPointsPerGift;
        }
        c.Send(*r);
    }

    // The points wait in assist rather than in the balance, so the helper may be offline;
    // TellAssist moves them over later.
    void EarnAssist(uint64_t helper) {
        Friends f = Load(helper);
        f.assist = std::min<int64_t>(f.assist + kFriendAssistPoints, INT32_MAX);
        Save(helper, f);
    }

    // The points earned as a partner since the last answer: told once, then counted with the collected ones.
    void TellAssist(Client& c) {
        Friends f = Load(c.role->roleId);
        auto r = Make<net::ScAssistFriendPoint>();
        r->result = 0;
        // Read before assist is cleared below; the cast fits because assist is capped at
        // INT32_MAX. With nothing earned, the answer still goes out with 0.
        r->points = static_cast<int32_t>(f.assist);
        if (f.assist > 0) {
            f.balance = std::min<int64_t>(f.balance + f.assist, INT32_MAX);
            f.assist = 0;
            Save(c.role->roleId, f);
        }
        c.Send(*r);
    }

    // Friend points a GM gave, told as the role's money of that kind.
    void GiveBalance(Client& c, int64_t points) {
        Friends f = Load(c.role->roleId);
        f.balance = std::min<int64_t>(f.balance + points, INT32_MAX);
        Save(c.role->roleId, f);
        auto m = Make<net::ScRoleMoneyInfo>();
        m->type = kFriendPointCurrency;
        // The message carries the new total, not the amount added: a balance of 100 and a gift of
        // 50 sends 150.
        m->num = static_cast<uint32_t>(f.balance);
        c.Send(*m);
    }

private:
    // A co-operation task of either role, not yet claimed, has the other as its partner (the activity answers'
    // "coop" state of its owner).
    bool CoopPartners(uint64_t a, uint64_t b) {
        const auto partnerOf = [&](uint64_t owner, uint64_t partner) {
            // No stored tasks read as an empty list, and text that does not parse is not an array;
            // neither blocks a deletion.
            const json tasks = json::parse(m_server.store().LoadState(owner, kCoopKey).value_or("[]"), nullptr, false);
            if (!tasks.is_array()) return false;
            return std::any_of(tasks.begin(), tasks.end(), [&](const json& t) {
                if (!t.is_object()) return false;
                const auto p = t.find("partner"), st = t.find("state");
                // A missing or non-integer state counts as unclaimed, so a doubtful task keeps the
                // friendship.
                return p != t.end() && p->is_number_unsigned() && p->get<uint64_t>() == partner &&
                       (st == t.end() || !st->is_number_integer() || st->get<int64_t>() < kCoopClaimed);
            });
        };
        // A task is stored with its owner and names only the partner, so both roles' tasks have to
        // be searched.
        return partnerOf(a, b) || partnerOf(b, a);
    }

    // State 1 is online, 0 offline. An offline friend is skipped and nothing is stored for it.
    void TellState(uint64_t friendId, uint64_t roleId, int8_t state) {
        if (Client* to = m_server.EnteredClient(friendId)) {
            auto change = Make<net::ScFriendStateChange>();
            change->roleId = roleId;
            change->state = state;
            to->Send(*change);
        }
    }

    GameServer& m_server;
    // The roles in the game at the last Tick, kept to detect who has left since.
    std::set<uint64_t> m_online;
    std::chrono::steady_clock::time_point m_dayCheck;
    int64_t m_day = 0;
};

}  // namespace

// Tries three sources in turn: the role of a client in the game, the stored role found through its
// noted account, then StrangerCard. The result can be null, so callers have to check it.
std::shared_ptr<net::PPlayerInfo> PlayerCard(GameServer& server, uint64_t roleId) {
    if (roleId == 0) return nullptr;
    std::optional<Role> role;
    bool online = false;
    if (Client* c = server.EnteredClient(roleId)) {
        role = *c->role;
        online = true;
    } else if (const auto account = server.store().LoadState(roleId, kCardKey)) {
        uint32_t id = 0;
        // std::stoul throws on text without a leading number or on one out of range; id then stays
        // 0 and the lookup goes on without a stored role.
        try {
            id = static_cast<uint32_t>(std::stoul(*account));
        } catch (...) {
            server.Note("stored card of role " + std::to_string(roleId) + " does not read back");
        }
        role = id ? server.store().RoleOf(id) : std::nullopt;
    }
    // The campaign's strangers are players no client plays: their cards come from the partners' sample.
    if (!role || role->roleId != roleId) return StrangerCard(server, roleId);
    // From here the role is known to be the one asked for: an account whose role now has another
    // id was turned away above.
    auto p = Make<net::PPlayerInfo>();
    p->accId = role->accountId;
    p->roleId = role->roleId;
    p->name = role->name;
    // The field is a signed byte: level 150 is sent as 127, where a bare cast would give -106.
    p->level = static_cast<int8_t>(std::clamp(role->level, 0, 127));
    p->gender = static_cast<int8_t>(role->gender);
    p->proto = static_cast<int8_t>(role->proto);
    p->headBox = static_cast<uint16_t>(HeadFrame(server, roleId));
    p->intro = RoleIntro(server, roleId);
    p->state = online ? 1 : 0;
    return p;
}

// A temporary book is enough, since Load reads everything from the store.
std::vector<uint64_t> FriendsOf(GameServer& server, uint64_t roleId) { return FriendBook(server).Load(roleId).friends; }

void RegisterFriendAnswers(GameServer& server) {
    // The handlers share this one book and keep it alive through their captured pointers, so Tick
    // compares against the same m_online and m_day each time.
    auto book = std::make_shared<FriendBook>(server);
    const auto entered = [](Client& c) { return c.entered && c.role; };
    server.OnEnter([book](Client& c) { book->Entered(c); });
    // "money 8 N": friend points.
    ServeGmCommand(server, "money 8", [book, entered](Client& c, const std::vector<std::string>& words) {
        // Needs exactly three words and an amount from 1 to 1,000,000; anything else returns false
        // and changes nothing.
        const auto num = words.size() == 3 ? GmNumber(words[2], 1, 1'000'000) : std::nullopt;
        if (!entered(c) || !num) return false;
        book->GiveBalance(c, *num);
        return true;
    });
    server.OnTick([book] { book->Tick(); });
// The call is pasted into the lambda as text, so it can use c and m by name. The cast keeps m used
// for calls that ignore it. A request from a client not yet in the game is dropped without an
// answer.
#define FRIEND_ANSWER(Message, call)                                      \
    server.On<net::Message>([book, entered](Client& c, net::Message& m) { \
        static_cast<void>(m);                                             \
        if (entered(c)) book->call;                                       \
    })
    FRIEND_ANSWER(CsFriendApplyList, ApplyList(c));
    FRIEND_ANSWER(CsFriendList, List(c));
    FRIEND_ANSWER(CsFriendAddApply, Apply(c, m.roleId));
    FRIEND_ANSWER(CsFriendAgree, Agree(c, m.applyId));
    FRIEND_ANSWER(CsFriendRefuse, Refuse(c, m.applyId));
    FRIEND_ANSWER(CsFriendDelete, Delete(c, m.roleId));
    FRIEND_ANSWER(CsFriendRecommend, Recommend(c));
    FRIEND_ANSWER(CsFriendSearch, Search(c, m.accountId));
    FRIEND_ANSWER(CsFriendStateView, StateView(c, m.roleId));
    FRIEND_ANSWER(CsFriendUnion, UnionCheck(c, m.roleId));
    FRIEND_ANSWER(CsFriendAllPoint, AllPoints(c));
    FRIEND_ANSWER(CsFriendPoint, Give(c, m.friendId));
    FRIEND_ANSWER(CsFriendPointGet, Collect(c, m.friendId));
    // Another player's details, asked for by a touch on that player's head: the stored role's card.
    server.On<net::CsRoleDetailView>([&server, entered](Client& c, net::CsRoleDetailView& m) {
        if (!entered(c)) return;
        auto card = PlayerCard(server, m.roleId);
        if (!card) {
            server.Note("details of role " + std::to_string(m.roleId) + ": no such role; not answered");
            return;
        }
        auto r = Make<net::ScRoleDetailView>();
        r->info = std::move(card);
        c.Send(*r);
    });
    FRIEND_ANSWER(CsAssistFriendPoint, TellAssist(c));
#undef FRIEND_ANSWER
}

void NoteAssist(GameServer& server, uint64_t helper) {
    // Only a role some client plays earns: the campaign's sample strangers keep no friends.
    const auto card = PlayerCard(server, helper);
    // The card alone is not enough, as sample strangers have one too; the noted account is what
    // shows that a client has entered with this role.
    if (!card || !server.store().LoadState(helper, kCardKey)) return;
    FriendBook(server).EarnAssist(helper);
}

}  // namespace devserver
