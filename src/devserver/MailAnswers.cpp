// System mail on the development server, kept per role ("mail"): each mail's id, kind, sender, title, body, send
// time, read and collected flags and attachments, at most 100 a role (a new one pushes out the oldest). A role that
// enters with nothing left to collect is posted the supply mail, so that there is always something to try the
// mailbox on. Collecting gives the attachments once: gold and diamonds to the balances, the rest into the bag by
// the bag's answers. Only the role's own mails are read, collected or deleted, and only finished ones (collected,
// or read without attachments) are deleted.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "devserver/Answers.h"
#include "devserver/Checked.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

using nlohmann::json;

// Keeps one JSON mailbox per role in the store and answers the client's list, read, collect and
// delete requests from it. Each request loads the whole mailbox, changes that copy in memory and,
// unless it only lists, writes the whole copy back. Nothing is cached between requests, so the
// stored state is the only shared state. PostMail does its own load and save, so a caller that
// already holds a loaded mailbox has to load again to see the new mail. RegisterMailAnswers hooks
// the handlers up and sends the list on entry.
constexpr const char* kStateKey = "mail";
constexpr std::size_t kMaxMails = 100;
constexpr std::size_t kMaxIdsPerRequest = 100;
// Result codes of a collect reply. An id that is not in the mailbox is also answered with
// kNothingToCollect.
constexpr int8_t kOk = 0, kNothingToCollect = 1, kCollectedAlready = 2;

struct StoredMail {
    uint64_t id = 0;
    uint8_t type = 0;
    std::string name, title, content;
    uint32_t time = 0;
    bool read = false, got = false;
    // Pairs of item type and count. They stay here after collecting; only the got flag tells that
    // they were handed out.
    std::vector<std::pair<uint16_t, uint32_t>> items;
    // Reading is enough only for a mail without attachments. With one item, read true and got
    // false, this is false and Delete keeps the mail.
    bool finished() const { return items.empty() ? read : got; }
};

struct Mailbox {
    // The id the next mail will get. It starts at 1, so 0 is never a mail's id.
    uint64_t next = 1;
    std::vector<StoredMail> mails;  // oldest first
};

uint32_t Now() {
    const auto s =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    // A clock before 1970 gives 0, and one past the 32-bit range stays at the maximum instead of
    // wrapping round.
    return static_cast<uint32_t>(std::clamp<int64_t>(s, 0, UINT32_MAX));
}

Mailbox Load(GameServer& server, uint64_t roleId) {
    Mailbox box;
    // A role with nothing stored parses as an empty object and gets an empty mailbox without a
    // note. The final false turns parse exceptions off, so broken text comes back as a discarded
    // value.
    json in = json::parse(server.store().LoadState(roleId, kStateKey).value_or("{}"), nullptr, false);
    if (in.is_discarded() || !in.is_object()) {
        server.Note("stored mail of role " + std::to_string(roleId) + " does not read back; it starts afresh");
        return box;
    }
    box.next = StoredNumber<uint64_t>(server, kStateKey, in, "next", 1, 1, UINT64_MAX / 2);
    const auto list = in.find("mails");
    if (list == in.end() || !list->is_array()) return box;
    for (const auto& m : *list) {
        if (!m.is_object()) continue;
        StoredMail s;
        s.id = StoredNumber<uint64_t>(server, kStateKey, m, "id", 0);
        // Every kept id must lie below next, or PostMail would hand it out a second time. With
        // next at 5, a stored mail 5 is dropped because the next post takes 5.
        if (s.id == 0 || s.id >= box.next) continue;
        s.type = StoredNumber<uint8_t>(server, kStateKey, m, "type", 0);
        s.time = StoredNumber<uint32_t>(server, kStateKey, m, "time", 0);
        s.read = StoredNumber<bool>(server, kStateKey, m, "read", false);
        s.got = StoredNumber<bool>(server, kStateKey, m, "got", false);
        const auto text = [&](const char* key) {
            const auto it = m.find(key);
            // A missing or non-string field becomes empty text, and the mail is still kept.
            return it != m.end() && it->is_string() ? it->get<std::string>() : std::string();
        };
        s.name = text("name");
        s.title = text("title");
        s.content = text("content");
        if (const auto items = m.find("items"); items != m.end() && items->is_array())
            for (const auto& i : *items) {
                const auto type = StoredNumber<uint16_t>(server, kStateKey, i, "type", 0);
                const auto num = StoredNumber<uint32_t>(server, kStateKey, i, "num", 0);
                // Entries without a type or count are dropped here as in PostMail, so a mail left
                // with none counts as a plain letter.
                if (type != 0 && num != 0) s.items.emplace_back(type, num);
            }
        box.mails.push_back(std::move(s));
    }
    return box;
}

// Writes the mailbox whole under one key. The field names must match those Load looks up, or the
// values fall back to their defaults on the next load.
void Save(GameServer& server, uint64_t roleId, const Mailbox& box) {
    json mails = json::array();
    for (const auto& m : box.mails) {
        json items = json::array();
        for (const auto& [type, num] : m.items) items.push_back({{"type", type}, {"num", num}});
        mails.push_back({{"id", m.id},
                         {"type", m.type},
                         {"name", m.name},
                         {"title", m.title},
                         {"content", m.content},
                         {"time", m.time},
                         {"read", m.read},
                         {"got", m.got},
                         {"items", items}});
    }
    server.store().SaveState(roleId, kStateKey, json{{"next", box.next}, {"mails", mails}}.dump());
}

// Builds the wire form of a mail. A collected mail still lists its attachments, with isGet set to
// 1.
std::shared_ptr<net::PMail> Record(uint64_t roleId, const StoredMail& m) {
    auto r = Make<net::PMail>();
    r->type = m.type;
    r->mailId = m.id;
    r->roleId = roleId;
    r->name = m.name;
    r->title = m.title;
    r->content = m.content;
    r->time = m.time;
    r->isRead = m.read ? 1 : 0;
    r->isGet = m.got ? 1 : 0;
    r->attachment.clear();
    for (const auto& [type, num] : m.items) {
        auto item = Make<net::PItem2>();
        item->itemTypeId = type;
        item->level = 0;
        item->star = 0;
        item->num = num;
        item->source = 0;
        r->attachment.push_back(item);
    }
    return r;
}

// The ids of a request once each, at most a mailbox's worth.
std::vector<uint64_t> Ids(Client& c, const std::vector<uint64_t>& asked) {
    std::vector<uint64_t> ids;
    std::set<uint64_t> seen;
    // Keeps the first occurrence of each id in the order asked: 7, 3, 7 becomes 7, 3.
    for (uint64_t id : asked)
        if (seen.insert(id).second) ids.push_back(id);
    // Counted after duplicates are gone, so 150 ids with 60 distinct ones pass without a refusal.
    if (ids.size() > kMaxIdsPerRequest) {
        c.Refuse("asks for " + std::to_string(ids.size()) + " mails; the first " + std::to_string(kMaxIdsPerRequest) +
                 " count");
        ids.resize(kMaxIdsPerRequest);
    }
    return ids;
}

// The pointer leads into box.mails and holds only until that vector grows or shrinks. Null means
// this role has no such mail.
StoredMail* Find(Mailbox& box, uint64_t id) {
    const auto it = std::find_if(box.mails.begin(), box.mails.end(), [id](const StoredMail& m) { return m.id == id; });
    return it == box.mails.end() ? nullptr : &*it;
}

void SendList(Client& c, const Mailbox& box) {
    auto list = Make<net::ScSystemMailList>();
    list->mailList.clear();
    // Stored oldest first, sent newest first.
    for (auto it = box.mails.rbegin(); it != box.mails.rend(); ++it)
        list->mailList.push_back(Record(c.role->roleId, *it));
    c.Send(*list);
}

// The sample item the supply mail brings: a postal stamp, usable by every class.
constexpr uint16_t kSupplyItem = 32001;
constexpr uint32_t kSupplyCount = 3;

// Gold and diamonds go to the role's balances, every other item into the bag.
constexpr uint16_t kGold = 1, kDiamond = 2;
// Sums the currencies first, so several entries end in one GiveMoney call. Gold 100, gold 50 and
// three stamps give one call with 150 gold and 0 diamonds, then one bag call with the stamps.
void Give(GameServer& server, Client& c, const std::vector<std::pair<uint16_t, uint32_t>>& items) {
    int64_t gold = 0, diamonds = 0;
    std::vector<std::pair<uint16_t, uint32_t>> bag;
    for (const auto& [type, num] : items) {
        if (type == kGold) gold += num;
        else if (type == kDiamond) diamonds += num;
        else bag.emplace_back(type, num);
    }
    if (gold > 0 || diamonds > 0) GiveMoney(server, c, gold, diamonds);
    if (!bag.empty()) GiveBagItems(server, c, bag);
}

// Answers each distinct id with its own result, so one unknown or already collected mail does not
// stop the others.
void Collect(GameServer& server, Client& c, const std::vector<uint64_t>& asked) {
    Mailbox box = Load(server, c.role->roleId);
    std::vector<std::shared_ptr<net::ScSystemMailReward>> replies;
    for (uint64_t id : Ids(c, asked)) {
        auto r = Make<net::ScSystemMailReward>();
        r->mailId = id;
        StoredMail* m = Find(box, id);
        if (!m) {
            r->result = kNothingToCollect;
        } else if (m->got) {
            r->result = kCollectedAlready;
        } else if (m->items.empty()) {
            // A plain letter among the mails of a collect-all: nothing to give, and it is done with.
            m->got = true;
            m->read = true;
            r->result = kOk;
        } else {
            Give(server, c, m->items);
            m->got = true;
            m->read = true;
            r->result = kOk;
        }
        replies.push_back(r);
    }
    // The flags are stored once for the whole request, before the client hears of any result.
    Save(server, c.role->roleId, box);
    for (const auto& r : replies) c.Send(*r);
}

// Sends no reply, and ids not in the mailbox are passed over.
void Read(GameServer& server, Client& c, const std::vector<uint64_t>& asked) {
    Mailbox box = Load(server, c.role->roleId);
    for (uint64_t id : Ids(c, asked))
        if (StoredMail* m = Find(box, id)) m->read = true;
    Save(server, c.role->roleId, box);
}

void Delete(GameServer& server, Client& c, const std::vector<uint64_t>& asked) {
    Mailbox box = Load(server, c.role->roleId);
    std::vector<uint64_t> gone;
    for (uint64_t id : Ids(c, asked)) {
        const StoredMail* m = Find(box, id);
        if (!m) continue;
        if (!m->finished()) {
            c.Refuse("mail " + std::to_string(id) + " is not finished; it stays");
            continue;
        }
        gone.push_back(id);
    }
    // Erased in one go after the checks, so the pointers from Find are never used on a shifted
    // vector.
    std::erase_if(box.mails, [&](const StoredMail& m) { return std::count(gone.begin(), gone.end(), m.id) > 0; });
    Save(server, c.role->roleId, box);
    // Only mails really removed are confirmed, one message each.
    for (uint64_t id : gone) {
        auto r = Make<net::ScSystemMailDel>();
        r->type = 0;
        r->mailId = id;
        c.Send(*r);
    }
}

}  // namespace

// Works for a role that is not on the server too: the mail is stored either way, and only an
// entered client is told at once. Returns the new mail's id.
uint64_t PostMail(GameServer& server, uint64_t roleId, const Mail& mail) {
    Mailbox box = Load(server, roleId);
    StoredMail m;
    m.id = box.next++;
    m.type = mail.type;
    m.name = mail.sender;
    m.title = mail.title;
    m.content = mail.content;
    m.time = Now();
    for (const auto& [type, num] : mail.items)
        if (type != 0 && num != 0) m.items.emplace_back(type, num);
    // Copied, not moved, because m is still needed for the client's message and the returned id.
    box.mails.push_back(m);
    // With 101 mails, end minus 100 is the second one, so just the oldest goes, collected or not.
    if (box.mails.size() > kMaxMails) box.mails.erase(box.mails.begin(), box.mails.end() - kMaxMails);
    Save(server, roleId, box);
    if (Client* c = server.EnteredClient(roleId)) {
        auto r = Make<net::ScSystemMailNew>();
        r->mail = Record(roleId, m);
        c->Send(*r);
    }
    return m.id;
}

void RegisterMailAnswers(GameServer& server) {
    // Requests from a client that has not entered with a role are dropped without an answer.
    const auto entered = [](Client& c) { return c.entered && c.role; };
    server.OnEnter([&server](Client& c) {
        Mailbox box = Load(server, c.role->roleId);
        // Plain letters don't count as waiting, even unread ones.
        const bool waiting = std::any_of(box.mails.begin(), box.mails.end(),
                                         [](const StoredMail& m) { return !m.items.empty() && !m.got; });
        if (!waiting) {
            PostMail(server, c.role->roleId,
                     Mail{0,
                          "Quartermaster",
                          "Supplies",
                          "A few stamps for the road. Collect them below.",
                          {{kSupplyItem, kSupplyCount}}});
            // PostMail changed its own copy, so without this reload the list sent below would lack
            // the supply mail.
            box = Load(server, c.role->roleId);
        }
        SendList(c, box);
    });
    server.On<net::CsSystemMailList>([&server, entered](Client& c, net::CsSystemMailList&) {
        if (entered(c)) SendList(c, Load(server, c.role->roleId));
    });
    server.On<net::CsSystemMailRead>([&server, entered](Client& c, net::CsSystemMailRead& m) {
        if (entered(c)) Read(server, c, m.mailIds);
    });
    server.On<net::CsSystemMailReward>([&server, entered](Client& c, net::CsSystemMailReward& m) {
        if (entered(c)) Collect(server, c, m.mailIds);
    });
    server.On<net::CsSystemMailDel>([&server, entered](Client& c, net::CsSystemMailDel& m) {
        if (entered(c)) Delete(server, c, m.mailIds);
    });
}

}  // namespace devserver
