// The developers' GM command lines, run only for the accounts the server was told are GMs (the settings
// "gm.accounts", names separated by commas, and "gm.account-ids", account numbers); every other sender's line is
// refused and logged. The server runs the commands whose state it keeps (items, runes, gold, diamonds, emblems,
// adventure and wish coins, experience, union popularity, a recharge, the day's NPC touches); a feature that keeps
// other state serves its own commands through ServeGmCommand (the shops' refresh, the labyrinth, the campaign, the
// team stages, the pets, the ranking score, the currencies the pets and friends keep); a command whose state is not
// the server's (the rage gauge) is answered by a line saying so; the rest are noted as not served here.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "devserver/Answers.h"
#include "devserver/DevStore.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"

namespace devserver {

namespace {

constexpr int64_t kMaxGrant = 1'000'000;  // one command's most of anything
constexpr uint16_t kGold = 1, kDiamond = 2, kEmblem = 3, kAdventureCoin = 4, kWishCoin = 7;

// A rune item type "4ab0c" (a 0-1, b 1-4, c 1-6), as the rune aids grant.
bool IsRuneType(const std::string& id) {
    return id.size() == 5 && id[0] == '4' && (id[1] == '0' || id[1] == '1') && id[2] >= '1' && id[2] <= '4' &&
           id[3] == '0' && id[4] >= '1' && id[4] <= '6';
}

// "Ns" or "Nl": the number before the one-letter suffix.
std::optional<int64_t> Suffixed(const std::string& word, char suffix, int64_t lo, int64_t hi);

using GmCommand = std::function<bool(Client&, const std::vector<std::string>&)>;

// The commands the features serve, per server (a server registers its answers once, when it is made).
std::map<const GameServer*, std::map<std::string, GmCommand>>& FeatureCommands() {
    static std::map<const GameServer*, std::map<std::string, GmCommand>> commands;
    return commands;
}
std::mutex g_featureCommandsLock;

std::optional<GmCommand> FeatureCommand(const GameServer& server, const std::string& keyword) {
    const std::lock_guard lock(g_featureCommandsLock);
    const auto& all = FeatureCommands();
    const auto at = all.find(&server);
    if (at == all.end()) return std::nullopt;
    const auto it = at->second.find(keyword);
    return it == at->second.end() ? std::nullopt : std::optional<GmCommand>(it->second);
}

}  // namespace

void ServeGmCommand(GameServer& server, const std::string& keyword, GmCommand run) {
    const std::lock_guard lock(g_featureCommandsLock);
    FeatureCommands()[&server][keyword] = std::move(run);
}

bool IsGmAccount(GameServer& server, const Client& c) {
    if (!c.account) return false;
    // Accounts by their numbers too ("gm.account-ids"): a guest has no name that may be told to anyone.
    std::stringstream ids(server.answerSetting("gm.account-ids"));
    for (std::string id; std::getline(ids, id, ',');)
        if (!id.empty() && id.find_first_not_of("0123456789") == std::string::npos && id.size() <= 10 &&
            std::stoull(id) == *c.account)
            return true;
    std::stringstream names(server.answerSetting("gm.accounts"));
    for (std::string name; std::getline(names, name, ',');) {
        const auto account = name.empty() ? std::nullopt : server.store().NamedAccount(name);
        if (account && account->id == *c.account) return true;
    }
    return false;
}

namespace {

// The line's words, split at single blanks; none when it holds a control character or an empty word.
std::optional<std::vector<std::string>> Words(const std::string& line) {
    std::vector<std::string> words(1);
    for (const char ch : line) {
        if (static_cast<unsigned char>(ch) < 0x20 || ch == 0x7f) return std::nullopt;
        if (ch == ' ') words.emplace_back();
        else words.back() += ch;
    }
    for (const auto& w : words)
        if (w.empty()) return std::nullopt;
    return words;
}

// A whole number in [lo, hi]; none otherwise.
std::optional<int64_t> Number(const std::string& word, int64_t lo, int64_t hi) {
    int64_t v = 0;
    std::size_t used = 0;
    try {
        v = std::stoll(word, &used);
    } catch (const std::exception&) {
        return std::nullopt;
    }
    if (used != word.size() || v < lo || v > hi) return std::nullopt;
    return v;
}

std::optional<int64_t> Suffixed(const std::string& word, char suffix, int64_t lo, int64_t hi) {
    if (word.size() < 2 || word.back() != suffix) return std::nullopt;
    return Number(word.substr(0, word.size() - 1), lo, hi);
}

}  // namespace

std::optional<int64_t> GmNumber(const std::string& word, int64_t lo, int64_t hi) { return Number(word, lo, hi); }

void RegisterGmAnswers(GameServer& server) {
    server.On<net::CsSystemGm>([&server](Client& c, net::CsSystemGm& m) {
        if (!c.entered || !c.role) return;
        if (!IsGmAccount(server, c)) return c.Refuse("a GM command from an account that is not a GM");
        const auto words = Words(m.gmStr);
        if (!words) return c.Refuse("a GM command that is not words of printable text");
        const std::string& keyword = words->front();
        const auto arg = [&](std::size_t i, int64_t lo, int64_t hi) {
            return i < words->size() ? Number((*words)[i], lo, hi) : std::nullopt;
        };
        const std::string role = " for role " + std::to_string(c.role->roleId);
        if (keyword == "item" && words->size() == 3) {
            const auto type = arg(1, 1, UINT16_MAX), num = arg(2, 1, kMaxGrant);
            if (!type || !num) return c.Refuse("a GM item command without an item type and a count");
            GiveBagItems(server, c, {{static_cast<uint16_t>(*type), static_cast<uint32_t>(*num)}});
        } else if (keyword == "money" && words->size() == 3) {
            const auto type = arg(1, 1, UINT16_MAX), num = arg(2, 1, kMaxGrant);
            const bool inBag = type && (*type == kEmblem || *type == kAdventureCoin);  // currencies held as items
            // A currency another feature keeps is its own "money N" command.
            const auto feature = type ? FeatureCommand(server, "money " + std::to_string(*type)) : std::nullopt;
            if (!type || !num || (*type != kGold && *type != kDiamond && *type != kWishCoin && !inBag && !feature))
                return c.Refuse("a GM money command without a currency the server keeps and a count");
            if (feature) {
                if (!(*feature)(c, *words)) return c.Refuse("a GM money command whose words do not fit");
            } else if (*type == kWishCoin) GiveWishCoins(server, c, *num);
            else if (inBag) GiveBagItems(server, c, {{static_cast<uint16_t>(*type), static_cast<uint32_t>(*num)}});
            else GiveMoney(server, c, *type == kGold ? *num : 0, *type == kDiamond ? *num : 0);
        } else if (keyword == "rune" && words->size() == 5) {
            // "rune id Ns Nl count": that many runes of the type at that star and level.
            const auto star = Suffixed((*words)[2], 's', 1, 6), level = Suffixed((*words)[3], 'l', 0, 100);
            const auto num = arg(4, 1, 100);
            if (!IsRuneType((*words)[1]) || !star || !level || !num)
                return c.Refuse("a GM rune command without a rune type, a star, a level and a count");
            const auto type = static_cast<uint16_t>(std::stoi((*words)[1]));
            for (int64_t i = 0; i < *num; ++i) {
                GiveBagItems(server, c, {{type, 1}});
                auto bag = BagItems(server, c);
                const auto made =
                    std::find_if(bag.rbegin(), bag.rend(), [&](const BagItem& b) { return b.type == type; });
                if (made == bag.rend()) return c.Refuse("a GM rune command whose rune did not reach the bag");
                made->star = static_cast<uint32_t>(*star);
                made->level = static_cast<uint32_t>(*level);
                SetBagItemGrowth(server, c, *made, true);
            }
        } else if (keyword == "recharge" && words->size() == 2) {
            const auto product = arg(1, 1, UINT16_MAX);
            if (!product || !GmRecharge(server, c, static_cast<uint16_t>(*product)))
                return c.Refuse("a GM recharge command without a product of the catalogue");
        } else if (keyword == "clean_daily" && words->size() == 1) {
            ResetNpcTouches(server, c);
        } else if (keyword == "expr" && words->size() == 2) {
            const auto num = arg(1, 1, kMaxGrant);
            if (!num) return c.Refuse("a GM expr command without an amount");
            GiveRoleExp(server, c, *num);
        } else if (keyword == "lv" && words->size() == 2) {
            // Only upwards, through the level table's experience, as a played level would come.
            const auto level = arg(1, 1, 1000);
            const auto need = level ? RoleExpToLevel(server, c, static_cast<int32_t>(*level)) : std::nullopt;
            if (!need) return c.Refuse("a GM lv command without a higher level of the level table");
            GiveRoleExp(server, c, std::max<int64_t>(*need, 1));
        } else if (keyword == "union_sent" && words->size() == 2) {
            // Popularity for the role's union; a negative amount spends it.
            const auto num = arg(1, -kMaxGrant, kMaxGrant);
            if (!num || *num == 0) return c.Refuse("a GM union_sent command without an amount");
            if (!ChangeUnionSentiment(server, c.role->roleId, *num))
                return c.Refuse("a GM union_sent command outside a union or spending more than it holds");
        } else if (keyword == "clean_bag" && words->size() == 1) {
            for (const auto& item : BagItems(server, c))
                if (!item.worn) TakeBagItem(server, c, item.id, item.num);
        } else if (keyword == "full_anger" && words->size() == 1) {
            // The rage gauge lives in the client's fight; the server holds nothing to fill.
            server.Note("gm: full_anger changes nothing: the rage gauge is the client's own in a fight");
        } else if (keyword == "reset_active_pve_times" && words->size() == 1) {
            server.Note(
                "gm: reset_active_pve_times changes nothing: the server counts no entries of the activity stages");
        } else if (const auto feature =
                       words->size() == 2 ? FeatureCommand(server, keyword + " " + (*words)[1]) : std::nullopt) {
            // A command whose first word names whose it is ("reset_team_pve_times 3").
            if (!(*feature)(c, *words)) return c.Refuse("a GM " + keyword + " command whose words do not fit");
        } else if (const auto feature = FeatureCommand(server, keyword)) {
            if (!(*feature)(c, *words)) return c.Refuse("a GM " + keyword + " command whose words do not fit");
        } else {
            return server.Note("gm: '" + m.gmStr + "' is not served here" + role);
        }
        server.Note("gm: " + m.gmStr + role);
    });

    // The random rune of the rune module's test aid: one rune type "4ab0c" (a 0-1, b 1-4, c 1-6). The labyrinth's
    // grant of the same kind ("id,num") is the labyrinth answers' own.
    server.Also<net::CsRoleGm>([&server](Client& c, net::CsRoleGm& m) {
        if (!c.entered || !c.role || m.gmType != 3 || m.args.size() != 1 || m.args[0].find(',') != std::string::npos)
            return;
        if (!IsGmAccount(server, c)) return c.Refuse("a GM rune grant from an account that is not a GM");
        const std::string& id = m.args[0];
        const bool rune = id.size() == 5 && id[0] == '4' && (id[1] == '0' || id[1] == '1') && id[2] >= '1' &&
                          id[2] <= '4' && id[3] == '0' && id[4] >= '1' && id[4] <= '6';
        if (!rune) return c.Refuse("a GM rune grant without a rune type");
        GiveBagItems(server, c, {{static_cast<uint16_t>(std::stoi(id)), 1}});
        server.Note("gm: rune " + id + " for role " + std::to_string(c.role->roleId));
    });
}

}  // namespace devserver
