// The role page on the development server: renaming the role (free the first time, then at the rename price the
// server announces), the introduction line, the head frame (none, or one the role holds) and gift codes (each
// redeemed once per role, with the rewards of data/devserver/giftcodes.xml). The page's state is kept per role
// ("role.page") and the role record carries it on entering.
#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "devserver/Answers.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"
#include "core/text/Utf16.h"

namespace devserver {

namespace {

constexpr const char* kPageKey = "role.page";
// Rename refusals (the role page's texts): 1 the name is taken, 2 a name the server does not take, 3 too little
// to pay the rename.
constexpr int8_t kNameTaken = 1, kNameRefused = 2, kNameUnpaid = 3;
// Gift code refusals: 1 no such code, 2 redeemed already.
constexpr int8_t kNoSuchCode = 1, kRedeemed = 2;
constexpr std::size_t kMaxIntroUnits = 40;  // UTF-16 units of an introduction
// Bounds the codes taken from the table as well as those a client sends.
constexpr std::size_t kMaxCodeBytes = 64;

// The defaults are the page of a role with nothing stored: no rename made, no head frame, an empty
// introduction.
struct Page {
    int32_t renames = 0;
    int32_t headBox = 0;
    std::string sign;
    std::set<std::string> redeemed;
};

// The state's text: "renames <n>", "head <id>", "code <code>" lines and a last "sign <text>" line (the rest of
// the line). A line that does not read is dropped.
std::string Write(const Page& p) {
    std::ostringstream out;
    out << "renames " << p.renames << "\nhead " << p.headBox << "\n";
    // Codes are written bare, one to a line, which works because LoadCodes admits none with a
    // space or line break.
    for (const auto& code : p.redeemed) out << "code " << code << "\n";
    out << "sign " << p.sign << "\n";
    return out.str();
}

// Reads back what Write produced. A field whose line is absent or out of range keeps its default,
// so one bad line does not cost the role the rest of its page.
Page Parse(const std::string& text) {
    Page p;
    std::istringstream in(text);
    std::string line, word;
    while (std::getline(in, line)) {
        std::istringstream l(line);
        if (!(l >> word)) continue;
        if (word == "renames") {
            int32_t n = 0;
            if (l >> n && n >= 0) p.renames = n;
        } else if (word == "head") {
            int32_t id = 0;
            // The upper bound lets Fill narrow the value to int16_t without changing it.
            if (l >> id && id >= 0 && id <= INT16_MAX) p.headBox = id;
        } else if (word == "code") {
            std::string code;
            if (l >> code) p.redeemed.insert(code);
        } else if (word == "sign") {
            // Taken from the raw line, not the word stream, to keep the spaces: "sign hello there"
            // loses its first five characters and gives "hello there", while "sign " with nothing
            // after it gives an empty text.
            p.sign = line.size() > 5 ? line.substr(5) : std::string();
        }
    }
    return p;
}

struct GiftCode {
    int32_t coin = 0, diamond = 0;
    std::vector<std::pair<uint16_t, uint32_t>> items;
};

// A missing folder or unreadable file gives an empty table, and Redeem then answers every code
// with kNoSuchCode.
std::map<std::string, GiftCode> LoadCodes(GameServer& server) {
    std::map<std::string, GiftCode> codes;
    pugi::xml_document doc;
    if (server.dataFolder().empty() || !doc.load_file((server.dataFolder() + "/devserver/giftcodes.xml").c_str()))
        return codes;
    for (const auto& c : doc.child("giftcodes").children("code")) {
        const std::string text = c.attribute("text").as_string();
        // A space inside a code would break the stored state: "code AB CD" reads back as "AB", and
        // the role could redeem the full code again.
        if (text.empty() || text.size() > kMaxCodeBytes || text.find_first_of(" \t\r\n") != std::string::npos) {
            server.Note("gift code table: a code without a usable text skipped");
            continue;
        }
        GiftCode g{std::max(c.attribute("coin").as_int(), 0), std::max(c.attribute("diamond").as_int(), 0), {}};
        for (const auto& i : c.children("item")) {
            const uint32_t type = i.attribute("id").as_uint(), num = i.attribute("num").as_uint();
            // The type is checked against 16 bits before the cast, since a larger ID would wrap
            // into a different item.
            if (type > 0 && type <= 0xFFFF && num > 0) g.items.push_back({static_cast<uint16_t>(type), num});
        }
        // When a text appears twice, the later entry replaces the earlier one.
        codes[text] = std::move(g);
    }
    return codes;
}

// Letters, digits and punctuation of one line: no control characters.
bool ValidIntro(const std::string& text) {
    if (util::Utf16Length(text) > kMaxIntroUnits) return false;
    // The bytes are compared as unsigned, because the bytes of non-ASCII UTF-8 could be negative
    // as plain char and fail the test. Refusing line breaks also keeps the introduction on the
    // single line that Parse reads.
    return std::none_of(text.begin(), text.end(), [](unsigned char c) { return c < 0x20 || c == 0x7F; });
}

// One instance serves every client. It holds the gift code table but no role's page: each call
// loads the page and saves it whole, so a change to one field carries the others along. The
// methods use c.role unchecked; the registered handlers test it first.
class RolePage {
public:
    explicit RolePage(GameServer& server) : m_server(server), m_codes(LoadCodes(server)) {}

    Page Load(Client& c) {
        const auto text = m_server.store().LoadState(c.role->roleId, kPageKey);
        return text ? Parse(*text) : Page{};
    }
    void Save(Client& c, const Page& p) { m_server.store().SaveState(c.role->roleId, kPageKey, Write(p)); }

    void Fill(Client& c, net::PRoleInfo& r) {
        const Page p = Load(c);
        r.updateNameTimes = static_cast<uint32_t>(p.renames);
        r.headBox = static_cast<int16_t>(p.headBox);
        r.sign = p.sign;
    }

    void Rename(Client& c, const std::string& name) {
        Page page = Load(c);
        auto r = Make<net::ScRoleNameUpdate>();
        r->newName = name;
        // Null for the first rename and also when the settings hold no price; both make the cost
        // 0.
        const auto price = page.renames > 0 ? ServerSettings()->updateNamePrice : nullptr;
        const uint32_t cost = price ? price->price : 0;
        // A price in a currency other than gold (1) or diamonds (2) counts as nothing held, so any
        // cost above 0 is refused.
        const uint32_t held = !price                   ? 0
                              : price->itemTypeId == 1 ? c.role->coin
                              : price->itemTypeId == 2 ? c.role->diamond
                                                       : 0;
        if (!GameServer::ValidRoleName(name) || name == c.role->name) r->result = kNameRefused;
        else if (held < cost) r->result = kNameUnpaid;
        if (r->result == 0) {
            // The store is asked after the price check and before the payment: a role that cannot
            // pay keeps its name, and a name already taken costs nothing.
            const auto renamed = m_server.store().RenameRole(c.role->roleId, name);
            if (renamed == DevStore::Result::Exists) r->result = kNameTaken;
            else if (renamed != DevStore::Result::Ok) r->result = kNameRefused;
        }
        if (r->result == 0) {
            // Set before paying, so the role record that the payment hands to the store already
            // has the new name.
            c.role->name = name;
            if (cost > 0 && price->itemTypeId == 1) PayGold(m_server, c, cost);
            if (cost > 0 && price->itemTypeId == 2) PayDiamonds(c, cost);
            ++page.renames;
            Save(c, page);
        }
        m_server.Note("role " + std::to_string(c.role->roleId) + " rename: " + std::to_string(r->result));
        c.Send(*r);
    }

    // An empty text passes the check and clears the introduction.
    void Introduce(Client& c, const std::string& text) {
        auto r = Make<net::ScRoleIntroUpdate>();
        if (!ValidIntro(text)) {
            r->result = 1;
        } else {
            Page page = Load(c);
            page.sign = text;
            Save(c, page);
        }
        m_server.Note("role " + std::to_string(c.role->roleId) + " introduction: " + std::to_string(r->result));
        c.Send(*r);
    }

    void ChangeHead(Client& c, int16_t head) {
        auto r = Make<net::ScRoleHeadChange>();
        // Frame 0 takes the frame off and needs no ownership. Negative values are refused before
        // the cast, which would turn -1 into 65535.
        if (head < 0 || (head != 0 && !HoldsHeadFrame(m_server, c, static_cast<uint16_t>(head)))) {
            r->result = 1;
        } else {
            Page page = Load(c);
            page.headBox = head;
            Save(c, page);
        }
        m_server.Note("role " + std::to_string(c.role->roleId) + " head frame " + std::to_string(head) + ": " +
                      std::to_string(r->result));
        c.Send(*r);
    }

    void Redeem(Client& c, const std::string& code) {
        auto r = Make<net::ScSystemCodeReward>();
        Page page = Load(c);
        // The lookup is exact, so case matters.
        const auto it = code.size() <= kMaxCodeBytes ? m_codes.find(code) : m_codes.end();
        if (it == m_codes.end()) r->result = kNoSuchCode;
        else if (page.redeemed.count(code)) r->result = kRedeemed;
        if (r->result == 0) {
            // The code is marked and saved before anything is given, so the reward is never handed
            // out while the stored page still shows the code as unused.
            page.redeemed.insert(code);
            Save(c, page);
            // The reference stays valid because the table is not changed after construction.
            const GiftCode& g = it->second;
            auto reward = Make<net::PReward>();
            reward->coin = g.coin;
            reward->diamond = g.diamond;
            for (const auto& [type, num] : g.items) {
                auto p = Make<net::PItem2>();
                p->itemTypeId = type;
                p->num = num;
                reward->rewardList.push_back(p);
            }
            r->reward = reward;
            // The balances go out ahead of the answer; a code with neither gold nor diamonds sends
            // no money message here.
            GiveMoney(m_server, c, g.coin, g.diamond);
            GiveBagItems(m_server, c, g.items);
        }
        m_server.Note("role " + std::to_string(c.role->roleId) + " gift code: " + std::to_string(r->result));
        c.Send(*r);
    }

private:
    // Inside the class this hides the namespace function of the same name. It takes at most what
    // is held, so a cost of 20 against 15 leaves 0 instead of wrapping; Rename has already
    // compared the two.
    void PayDiamonds(Client& c, uint32_t diamonds) {
        c.role->diamond -= std::min(diamonds, c.role->diamond);
        m_server.store().UpdateRole(*c.role);
        auto m = Make<net::ScRoleMoneyInfo>();
        m->type = 2;
        m->num = c.role->diamond;
        c.Send(*m);
    }

    GameServer& m_server;
    std::map<std::string, GiftCode> m_codes;
};

}  // namespace

// Works from the role ID alone, so no connected client is needed. A role without a stored page has
// frame 0.
int32_t HeadFrame(GameServer& server, uint64_t roleId) {
    const auto text = server.store().LoadState(roleId, kPageKey);
    return text ? Parse(*text).headBox : 0;
}

std::string RoleIntro(GameServer& server, uint64_t roleId) {
    const auto text = server.store().LoadState(roleId, kPageKey);
    return text ? Parse(*text).sign : std::string();
}

void RegisterRolePageAnswers(GameServer& server) {
    // Each handler captures the shared pointer by value, which keeps the page object alive after
    // this function returns.
    auto page = std::make_shared<RolePage>(server);
    server.OnRoleInfo([page](Client& c, net::ScRoleInfo& info) {
        // Unlike the request handlers below, this one does not ask for c.entered, as the record is
        // filled while the role is entering.
        if (c.role && info.role) page->Fill(c, *info.role);
    });
    server.On<net::CsRoleNameUpdate>([page](Client& c, net::CsRoleNameUpdate& m) {
        if (c.entered && c.role) page->Rename(c, m.newName);
    });
    server.On<net::CsRoleIntroUpdate>([page](Client& c, net::CsRoleIntroUpdate& m) {
        if (c.entered && c.role) page->Introduce(c, m.newIntro);
    });
    server.On<net::CsRoleHeadChange>([page](Client& c, net::CsRoleHeadChange& m) {
        if (c.entered && c.role) page->ChangeHead(c, m.head);
    });
    server.On<net::CsSystemCodeReward>([page](Client& c, net::CsSystemCodeReward& m) {
        if (c.entered && c.role) page->Redeem(c, m.code);
    });
}

}  // namespace devserver
