// The development server's rune answers met on a game connection: a new role's first runes, wearing one per slot,
// and enhance and star-up refused unless the rune, its materials, its level and the gold are right; the history
// keeps every rune type the role owned.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "GamePlayer.h"
#include "ServedGame.h"
#include "devserver/DevStore.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group14_History.h"
#include "net/messages/Group16_Equip.h"
#include "net/messages/Records.h"

namespace {

using devservertest::Player;

class RuneAnswers : public devservertest::ServedGame {
protected:
    // A new role (its first runes given on entering) with `coin` gold and one more rune, 40103 at the level cap of
    // its first star, then the `added` runes (type, level; one star), entered again.
    std::unique_ptr<Player> Enter(uint32_t coin, const std::vector<std::pair<uint16_t, uint32_t>>& added = {}) {
        {
            Player first(server->port());
            EXPECT_NE(first.Enter(store, "Runer"), 0u);
        }
        auto role = store.RoleOf(store.Guest("Runer")->id);
        EXPECT_TRUE(role);
        role->coin = coin;
        store.UpdateRole(*role);
        const auto bag = store.LoadState(role->roleId, "bag");
        EXPECT_TRUE(bag);
        std::istringstream in(bag.value_or(""));
        std::string word, line, rest;
        in >> word >> capped;
        std::getline(in, line);
        std::getline(in, rest, '\0');
        // id type num worn lock strength strengthExpr advance level expr star suit
        std::string lines = std::to_string(capped) + " 40103 1 0 0 0 0 0 4 0 1 0\n";
        uint64_t next = capped + 1;
        for (const auto& [type, level] : added)
            lines += std::to_string(next++) + " " + std::to_string(type) + " 1 0 0 0 0 0 " + std::to_string(level) +
                     " 0 1 0\n";
        store.SaveState(role->roleId, "bag", "next " + std::to_string(next) + "\n" + rest + lines);
        auto p = std::make_unique<Player>(server->port());
        EXPECT_TRUE(p->EnterAgain(store, "Runer"));
        return p;
    }
    // The role's runes by the server's bag answer: unworn, then worn.
    std::pair<std::vector<std::shared_ptr<net::PItem>>, std::vector<std::shared_ptr<net::PItem>>> Runes(Player& p) {
        p.Send<net::CsRoleBagInfo>([](net::CsRoleBagInfo& m) { m.itemType = 2; });
        const auto bag = p.Next<net::ScRoleBagInfo>();
        const auto worn = p.Next<net::ScRoleEquipedItems>();
        std::pair<std::vector<std::shared_ptr<net::PItem>>, std::vector<std::shared_ptr<net::PItem>>> runes;
        const auto take = [](const std::vector<std::shared_ptr<net::PItem>>& items, auto& to) {
            for (const auto& i : items)
                if (i && i->growAttr && i->growAttr->runeAttr) to.push_back(i);
        };
        if (bag) take(bag->itemInfo, runes.first);
        if (worn) take(worn->itemInfo, runes.second);
        return runes;
    }
    static std::vector<uint64_t> Ids(const std::vector<std::shared_ptr<net::PItem>>& list, uint16_t type = 0) {
        std::vector<uint64_t> ids;
        for (const auto& r : list)
            if (type == 0 || r->itemTypeId == type) ids.push_back(r->itemId);
        return ids;
    }
    int8_t Enhance(Player& p, uint64_t target, std::vector<uint64_t> materials) {
        p.Send<net::CsEquipRuneEnhance>([&](net::CsEquipRuneEnhance& m) {
            m.enhanceId = target;
            m.swallowedIdList = materials;
        });
        const auto r = p.Next<net::ScEquipRuneEnhance>();
        return r ? r->result : int8_t{-1};
    }
    int8_t Evolve(Player& p, uint64_t target, std::vector<uint64_t> materials) {
        p.Send<net::CsEquipRuneEvolved>([&](net::CsEquipRuneEvolved& m) {
            m.evolvedId = target;
            m.swallowedIdList = materials;
        });
        const auto r = p.Next<net::ScEquipRuneEvolved>();
        return r ? r->result : int8_t{-1};
    }

    uint64_t capped = 0;
};

TEST_F(RuneAnswers, RunesAreWornOnePerSlotAndGrowOnlyByTheServersChecks) {
    auto p = Enter(100);
    auto [bag, worn] = Runes(*p);
    ASSERT_EQ(bag.size(), 10u) << "nine first runes and the one added";
    EXPECT_TRUE(worn.empty());
    // The last first rune starts at its first star's cap, so a new role can try the star-up.
    for (const auto& r : bag) {
        if (r->itemTypeId == 40201) {
            EXPECT_EQ(r->growAttr->runeAttr->level, 4) << r->itemId;
        }
    }
    const auto ones = Ids(bag, 40101);
    ASSERT_EQ(ones.size(), 3u);
    const uint64_t three = Ids(bag, 40103).front(), two = Ids(bag, 40102).front();
    ASSERT_NE(three, capped);

    // Wearing a rune of a slot takes off the one worn there.
    for (uint64_t id : {three, capped}) {
        p->Send<net::CsEquipChange>([&](net::CsEquipChange& m) { m.itemIds = {id}; });
        const auto r = p->Next<net::ScEquipChange>();
        ASSERT_TRUE(r && r->result == 0);
    }
    std::tie(bag, worn) = Runes(*p);
    EXPECT_EQ(Ids(worn), (std::vector<uint64_t>{capped}));
    p->Send<net::CsEquipChange>([&](net::CsEquipChange& m) { m.itemIds = {three}; });
    ASSERT_EQ(p->Next<net::ScEquipChange>()->result, 0);

    struct Case {
        uint64_t target;
        std::vector<uint64_t> materials;
        int8_t result;
    };
    const uint64_t a = ones[0], b = ones[1], c = ones[2];
    for (const auto& k : std::vector<Case>{{9999, {b}, 1},
                                           {a, {}, 1},
                                           {a, {a}, 1},
                                           {a, {b, b}, 1},
                                           {a, {three}, 1},  // worn
                                           {a, {2}, 1},      // no rune
                                           {capped, {b}, 2}}) {
        SCOPED_TRACE(testing::PrintToString(k.materials));
        EXPECT_EQ(Enhance(*p, k.target, k.materials), k.result);
    }
    // 40 experience from one rune at two gold a point: the first is paid, the second is not.
    // The spent rune and the grown one are reported before the answer.
    p->Send<net::CsEquipRuneEnhance>([&](net::CsEquipRuneEnhance& m) {
        m.enhanceId = a;
        m.swallowedIdList = {b};
    });
    const auto spent = p->Next<net::ScRoleConsumeItem>();
    EXPECT_TRUE(spent && spent->itemId == b);
    const auto grown = p->Next<net::ScRoleItemInfo>();
    const auto answer = p->Next<net::ScEquipRuneEnhance>();
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->result, 0);
    ASSERT_TRUE(grown && grown->item && grown->item->growAttr->runeAttr);
    EXPECT_EQ(grown->item->growAttr->runeAttr->expr, 40u);
    EXPECT_EQ(Enhance(*p, a, {c}), 3);

    // Star-up: the rune at its cap, four unworn runes of its star, and the price.
    const auto others = Ids(bag, 40104);
    ASSERT_FALSE(others.empty());
    const std::vector<uint64_t> four = {c, two, others[0], Ids(bag, 40105).front()};
    EXPECT_EQ(Evolve(*p, a, four), 2) << "below its cap";
    EXPECT_EQ(Evolve(*p, capped, {c, two, others[0]}), 4);
    EXPECT_EQ(Evolve(*p, capped, {c, two, others[0], three}), 4) << "a worn material";
    EXPECT_EQ(Evolve(*p, capped, four), 5) << "20 gold left of 100";

    // The history keeps the consumed rune's type.
    p->Send<net::CsHistoryRunes>([](net::CsHistoryRunes&) {});
    const auto history = p->Next<net::ScHistoryRunes>();
    ASSERT_TRUE(history);
    for (uint16_t type : {40101, 40102, 40103, 40104, 40105, 40106, 40201})
        EXPECT_NE(std::find(history->runes.begin(), history->runes.end(), type), history->runes.end()) << type;
}

// A rune's random attribute by its growth row: at level 1 its initial value exactly, above it grown by the row's rule
// and kept to the ten-thousandth. The odd slots grow linearly (2 a level), the even ones by a tenth of the level-1
// value a level; the initial value varies with the type.
TEST_F(RuneAnswers, ARunesAttributeIsItsInitialValueAtLevelOneAndGrowsByItsRow) {
    struct Case {
        uint16_t type;
        uint32_t level;
        double initial, value;
    };
    const std::vector<Case> cases = {
        {40102, 1, 120, 120}, {40102, 4, 120, 152.7273}, {40104, 1, 100, 100}, {40105, 3, 15, 19}, {40101, 1, 10, 10}};
    std::vector<std::pair<uint16_t, uint32_t>> added;
    for (const auto& k : cases) added.emplace_back(k.type, k.level);
    auto p = Enter(100, added);
    const auto bag = Runes(*p).first;
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const auto& k = cases[i];
        SCOPED_TRACE(testing::Message() << k.type << " at level " << k.level);
        const uint64_t id = capped + 1 + i;
        const auto at = std::find_if(bag.begin(), bag.end(), [&](const auto& r) { return r->itemId == id; });
        ASSERT_NE(at, bag.end());
        const auto& attrs = (*at)->growAttr->runeAttr->randAttrs;
        ASSERT_EQ(attrs.size(), 1u);
        EXPECT_EQ(attrs[0]->initVal, k.initial);
        EXPECT_EQ(attrs[0]->attrVal, k.value);
    }
}

}  // namespace
