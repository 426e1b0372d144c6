// Rune levels, experience and stars; the growth requests and their answers; suits, their bonuses and the red dot;
// the history and the suit gallery.
#include <gtest/gtest.h>

#include "RuneFixture.h"
#include "boot/config/ConfigManager.h"
#include "features/rune/Window_Rune.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group14_History.h"
#include "settings/AudioManager.h"

namespace runetest {
namespace {

using itemtest::ItemList;

TEST_F(RuneTest, LevelsAndExperienceByTheTables) {
    Settings({{40102, 1.5f}, {40103, 1.0f}});
    // Scaled tables: 1.5 turns 100 into 150 and 250 into 375; 1.0 reproduces the base table.
    const auto& scaled = runes->newExpInfo().at(40102);
    ASSERT_EQ(scaled.size(), 5u);
    EXPECT_EQ(scaled[1]->exp, 150u);
    EXPECT_EQ(scaled[2]->exp, 375u);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(runes->newExpInfo().at(40103)[i]->exp, runes->expInfo()[i]->exp);
    auto odd = std::make_shared<rune::LevelExpInfo>();
    odd->exp = 101;
    const std::vector rows{odd};
    EXPECT_EQ(Module_Rune::CopyNewExpInfo(&rows, 1.5f)[0]->exp, 151u);
    EXPECT_TRUE(Module_Rune::CopyNewExpInfo(nullptr, 2.0f).empty());

    const auto rune = Rune(1, 40101, 2, 1, 30);  // star 1: cap level 3
    EXPECT_EQ(runes->GetCanUpLvExp(rune), 120u);
    EXPECT_EQ(runes->GetMaxExp(rune), 120u);
    EXPECT_EQ(runes->GetCurrentLv(rune, 249), 2);  // no rune selected: no cap row
    runes->SetIntentifyItem(rune, false);
    EXPECT_EQ(runes->curMaxLv(), 3u);
    struct Case {
        uint32_t total;
        int32_t level;
    };
    for (const auto [total, level] : {Case{0, 1}, Case{99, 1}, Case{100, 2}, Case{249, 2}, Case{250, 3}, Case{700, 3}})
        EXPECT_EQ(runes->GetCurrentLv(rune, total), level) << total;
    // The scaled table of its type serves for levels and caps, the base one for what it gives when swallowed.
    const auto scaledRune = Rune(2, 40102, 2, 1, 30);
    EXPECT_EQ(runes->GetCanUpLvExp(scaledRune), 195u);
    EXPECT_EQ(runes->GetCurrentLv(scaledRune, 300), 2);
    EXPECT_EQ(runes->GetCurSwallowExp(scaledRune), 115u);  // 50 + 130 x 0.5
    EXPECT_EQ(runes->GetCurSwallowExp(rune), 115u);

    // A record past its level's span gives 0, not a wrapped number; so does a level without a row.
    EXPECT_EQ(runes->GetCanUpLvExp(Rune(3, 40101, 2, 1, 500)), 0u);
    EXPECT_EQ(runes->GetMaxExp(Rune(3, 40101, 2, 1, 500)), 0u);
    EXPECT_EQ(runes->GetCanUpLvExp(Rune(3, 40101, 5)), 0u);
    EXPECT_EQ(runes->GetMaxExp(Rune(3, 40101, 2, 9)), 0u);
    EXPECT_EQ(runes->GetCurSwallowExp(Rune(3, 40101, 9)), 0u);
    // (600 + 0xFFFFFFF0) x 0.5 in single precision; a 32-bit sum would wrap to 584 and give 342.
    EXPECT_GT(runes->GetCurSwallowExp(Rune(3, 40101, 5, 1, 0xFFFFFFF0u)), 2000000000u);

    // A settings message without rates keeps the scaled tables while the base ones reload.
    Settings({});
    EXPECT_EQ(runes->newExpInfo().at(40102)[1]->exp, 150u);
}

TEST_F(RuneTest, CandidatesOfEnhanceAndStarUp) {
    Settings();
    BagInfo({Rune(1, 40103, 3, 3), Rune(2, 40101, 4, 3), Rune(3, 40102, 2, 3), Rune(4, 40104, 1, 1),
             Rune(5, 40105, 2, 2), Rune(6, 40106, 1, 3)});
    runes->GetUpStarDic();  // nothing selected: logged and left alone
    EXPECT_TRUE(runes->UpStarDic().empty());
    runes->SetIntentifyItem(runes->FindRune(1), true);
    EXPECT_TRUE(RuneRaised(Module_Rune::EnterIntentifyPanel));
    EXPECT_EQ(runes->curMaxLv(), 5u);
    runes->GetUpStarDic();
    EXPECT_EQ(Ids(Module_Rune::ListOf(runes->UpStarDic(), RuneType::All)), (std::vector<uint64_t>{6, 3, 2}));
    runes->GetUpLvDic();
    const auto& all = Module_Rune::ListOf(runes->UpLevelDic(), RuneType::All);
    const auto& byPosition = Module_Rune::ListOf(runes->UpLevelDic(), RuneType::One);
    EXPECT_EQ(Ids(all), (std::vector<uint64_t>{4, 5, 6, 3, 2}));
    EXPECT_EQ(Ids(byPosition), (std::vector<uint64_t>{2, 3, 4, 5, 6}));
    // Candidates are copies: marking one leaves the bag's record alone.
    all.front()->isLock = 1;
    EXPECT_EQ(runes->FindRune(4)->isLock, 0);

    // A star row missing keeps the last cap.
    runes->SetIntentifyItem(Rune(9, 40101, 1, 7), false);
    EXPECT_EQ(runes->curMaxLv(), 5u);
    runes->SetIntentifyItem(nullptr, false);
    EXPECT_FALSE(runes->intentifyItem() || runes->beforeIntenItem());
}

TEST_F(RuneTest, RequestsAndTheirAnswers) {
    Settings();
    BagInfo({Rune(1, 40103, 3, 1), Rune(2, 40101)});
    runes->SetIntentifyItem(runes->FindRune(1), false);
    runes->SendSwallowed(1, {2});
    nettest::Bytes payload;
    ASSERT_EQ(NextRequest(&payload), net::CsEquipRuneEnhance::kID);
    EXPECT_EQ(payload, Request<net::CsEquipRuneEnhance>([](net::CsEquipRuneEnhance& m) {
                  m.enhanceId = 1;
                  m.swallowedIdList = {2};
              }));
    runes->SendEvolved(1, {2, 3});
    ASSERT_EQ(NextRequest(&payload), net::CsEquipRuneEvolved::kID);
    EXPECT_EQ(payload, Request<net::CsEquipRuneEvolved>([](net::CsEquipRuneEvolved& m) {
                  m.evolvedId = 1;
                  m.swallowedIdList = {2, 3};
              }));

    struct Case {
        bool evolve;
        int8_t result;
        std::vector<std::string> toasts;
    };
    for (const auto& c : std::vector<Case>{{false, 1, {"209:20"}},
                                           {false, 4, {"209:23"}},
                                           {false, 5, {}},
                                           {true, 1, {"209:24"}},
                                           {true, 7, {"209:30"}},
                                           {true, 8, {}},
                                           {true, -1, {}}}) {
        toasts.clear();
        if (c.evolve) Deliver<net::ScEquipRuneEvolved>([&](net::ScEquipRuneEvolved& m) { m.result = c.result; });
        else Deliver<net::ScEquipRuneEnhance>([&](net::ScEquipRuneEnhance& m) { m.result = c.result; });
        EXPECT_EQ(toasts, c.toasts) << c.evolve << " " << int(c.result);
    }
    runeEvents.clear();
    Deliver<net::ScEquipRuneEvolved>([](net::ScEquipRuneEvolved& m) { m.result = 0; });
    EXPECT_TRUE(runeEvents.empty());
    EXPECT_EQ(runes->FindRune(1)->growAttr->runeAttr->star, 1);

    // The item report of another rune changes only that rune; the selected one's raises the cap.
    Deliver<net::ScRoleItemInfo>([](net::ScRoleItemInfo& m) { m.item = Rune(2, 40101, 2, 1, 5); });
    EXPECT_EQ(runes->FindRune(2)->growAttr->runeAttr->level, 2);
    EXPECT_FALSE(RuneRaised(Module_Rune::IntentifySuccess));
    Deliver<net::ScRoleItemInfo>([](net::ScRoleItemInfo& m) { m.item = Rune(1, 40103, 3, 2); });
    EXPECT_TRUE(RuneRaised(Module_Rune::IntentifySuccess));
    EXPECT_EQ(runes->curMaxLv(), 4u);
    EXPECT_EQ(runes->intentifyItem()->growAttr->runeAttr->star, 2);
    EXPECT_EQ(runes->FindRune(1)->growAttr->runeAttr->star, 2);
    EXPECT_EQ(runes->beforeIntenItem()->growAttr->runeAttr->star, 1);
}

TEST_F(RuneTest, SuitBonusesByTheNumberWorn) {
    struct Case {
        std::vector<uint16_t> worn;
        double bonus;  // attribute 3, add type 1; 0: no entry
    };
    const std::vector<Case> cases = {
        {{40101}, 0},
        {{40101, 40102}, 10},
        {{40101, 40102, 40103, 40104, 40105}, 10},
        {{40101, 40102, 40103, 40104, 40105, 40106}, 20},
        {{40101, 40102, 40203, 40203}, 14},  // two suits of one attribute add up
    };
    for (const auto& c : cases) {
        ItemList worn;
        uint64_t id = 1;
        for (uint16_t type : c.worn) worn.push_back(Rune(id++, type));
        Equipped(worn);
        const auto& effect = runes->runeSuiteEffect();
        if (c.bonus == 0) {
            EXPECT_TRUE(effect.empty()) << c.worn.size();
            continue;
        }
        ASSERT_EQ(effect.size(), 1u);
        EXPECT_EQ(effect[0].first, 1);
        EXPECT_DOUBLE_EQ(effect[0].second.at(3), c.bonus) << c.worn.size();
    }
}

// The attribute face's totals: the random attributes by their growth rows, then the suits' bonuses, a share of the
// role's own attack (500) and an amount both counting on attack.
TEST_F(RuneTest, AttributeTotalsOfTheWornRunesAndSuits) {
    auto worn = Rune(1, 40101);
    for (const auto& [attr, value] : {std::pair{1, 30.0}, std::pair{4, 99.0}}) {
        auto a = net::PacketObject::Create<net::PItemRandomAttr>();
        a->itemAttrId = static_cast<uint16_t>(attr);
        a->attrVal = value;
        worn->growAttr->runeAttr->randAttrs.push_back(a);
    }
    const auto role = [](uint32_t id) { return id == 7 ? 500.0 : 0.0; };
    struct Case {
        rune::SuitCounts suits;
        double attack;
    };
    const std::vector<Case> cases = {
        {{}, 30},                 // attribute 4 has no growth row: not counted
        {{{9, 1}}, 30},           // one piece gives no bonus
        {{{9, 2}}, 80},           // 30 + 500 x 0.1
        {{{9, 6}}, 130},          // six pieces count twice
        {{{9, 2}, {10, 3}}, 85},  // the amount is not lost beside the share
    };
    for (const auto& c : cases) {
        const auto totals = rune::Window_Rune::AttributeTotals({worn}, c.suits, role);
        ASSERT_TRUE(totals.count(7)) << c.suits.size();
        EXPECT_DOUBLE_EQ(totals.at(7), c.attack) << c.suits.size();
        EXPECT_EQ(totals.size(), 1u);
    }
    EXPECT_TRUE(rune::Window_Rune::AttributeTotals({}, {}, role).empty()) << "nothing worn shows only zeros";
}

TEST_F(RuneTest, TheRedDot) {
    Settings();
    // Nothing worn, or an empty bag: off.
    BagInfo({Rune(5, 40101)});
    EXPECT_FALSE(runes->IsShowNotice());
    Equipped({Rune(1, 40103, 2, 1, 30)});
    BagInfo({});
    EXPECT_FALSE(runes->IsShowNotice());
    // One worn rune that the bag can level: on (115 given, 120 needed with two runes; 115 with one is short).
    BagInfo({Rune(5, 40101, 2, 1, 30)});
    EXPECT_FALSE(runes->IsShowNotice());
    BagInfo({Rune(5, 40101, 2, 1, 30), Rune(6, 40102)});
    EXPECT_TRUE(runes->IsShowNotice());

    // At its cap below the top star: four bag runes of its star light it, three do not, whatever they give.
    Equipped({Rune(1, 40103, 3, 1)});
    BagInfo({Rune(5, 40101, 5, 1), Rune(6, 40102, 5, 1), Rune(7, 40104, 5, 1)});
    EXPECT_FALSE(runes->IsShowNotice());
    BagInfo({Rune(5, 40101), Rune(6, 40102), Rune(7, 40104), Rune(8, 40105)});
    EXPECT_TRUE(runes->IsShowNotice());
    // The top star at its cap: never.
    Equipped({Rune(1, 40103, 5, 3)});
    EXPECT_FALSE(runes->IsShowNotice());
    // Experience summed in 64 bits: many runes do not wrap to a small supply.
    ItemList many;
    for (uint64_t id = 10; id < 14; ++id) many.push_back(Rune(id, 40101, 5, 1, 0xFFFFFFF0u));
    Equipped({Rune(1, 40103, 4, 3, 0)});
    BagInfo(many);
    EXPECT_TRUE(runes->IsShowNotice());
}

TEST_F(RuneTest, HistoryAndTheSuitGallery) {
    runes->GetAllRuneList();
    ASSERT_EQ(runes->noneRepetitionRuneList.size(), 3u);
    EXPECT_EQ(runes->noneRepetitionRuneList[0]->ID, 40101);
    EXPECT_EQ(runes->noneRepetitionRuneList[1]->ID, 40203);
    runes->SendHistoryRune();
    EXPECT_EQ(NextRequest(), net::CsHistoryRunes::kID);
    const auto marks = [&] {
        std::vector<bool> m;
        for (const auto& [entry, owned] : runes->refreshBigImageDic) m.push_back(owned);
        return m;
    };
    Deliver<net::ScHistoryRunes>([](net::ScHistoryRunes& m) { m.runes = {40203, 40203}; });
    EXPECT_EQ(runes->haveList, (std::vector<uint16_t>{40203, 40203}));
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
    runeEvents.clear();
    Deliver<net::ScHistoryRunes>([](net::ScHistoryRunes& m) { m.runes = {}; });
    EXPECT_EQ(marks(), (std::vector<bool>{false, true, false}));
    EXPECT_TRUE(RuneRaised(Module_Rune::PrepareDataForBigRune));
    Deliver<net::ScRoleAddItem>([](net::ScRoleAddItem& m) {
        m.itemId = 3;
        m.itemTypeId = 40104;
        m.num = 1;
        m.growAttr = Rune(3, 40104)->growAttr;
    });
    EXPECT_EQ(marks(), (std::vector<bool>{true, true, false}));
}

}  // namespace
}  // namespace runetest
