// The furnace module on the composed client against a scripted server: its requests and re-raised answers, the
// candidate lists and their orders, the drawings and the top of a suit chain, the quality-hint mask per role and
// what a role change clears; the suit records' three effect lines.
#include <gtest/gtest.h>

#include "ForgingFixture.h"
#include "boot/config/ConfigManager.h"
#include "engine/storage/KeyValueStore.h"
#include "features/forging/GrowAttributeInfo.h"
#include "net/messages/Group04_Role.h"

namespace forgingtest {
namespace {

using forging::DecomposePair;
using forging::FurnaceType;
using itemtest::PItemPtr;

class FurnaceTest : public ForgingTest {
protected:
    static PItemPtr Suited(uint64_t id, uint16_t type, uint16_t suit) {
        auto item = Item(id, type);
        item->growAttr->suitId = suit;
        return item;
    }
};

TEST_F(FurnaceTest, RequestsNameTheChosenItemAndAnswersAreReRaisedWithTheirMessage) {
    BagInfo({Item(51, 1201), Item(52, 19001)});
    // No sublimation item: nothing is sent for item 0.
    furnace->RequestSublimationExcute(52);
    furnace->RequestSoul();
    EXPECT_TRUE(NothingSent());

    furnace->currentSublimationItem(bag->GetProp(uint64_t{51}));
    furnace->RequestSublimationExcute(52);
    nettest::Bytes payload;
    EXPECT_EQ(NextRequest(&payload), net::CsSublimationExcute::kID);
    EXPECT_EQ(payload, Request<net::CsSublimationExcute>([](net::CsSublimationExcute& m) {
                  m.itemId = 51;
                  m.drawingId = 52;
              }));
    furnace->RequestComposeItem({{2, bag->GetProp(uint64_t{51})}, {1, nullptr}});
    EXPECT_EQ(NextRequest(&payload), net::CsItemDecompose::kID);
    EXPECT_EQ(payload, Request<net::CsItemDecompose>([](net::CsItemDecompose& m) {
                  auto p = net::PacketObject::Create<net::PDecomposePair>();
                  p->id = 51;
                  p->count = 2;
                  m.composeArr = {p};
              }));

    Deliver<net::ScSublimationExcute>([](net::ScSublimationExcute& m) {
        m.result = 4;
        m.prevSuitId = 1;
    });
    const auto msg =
        std::dynamic_pointer_cast<net::ScSublimationExcute>(forgeMsgs[Module_Furnace::ResponseSublimationExcute]);
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->result, 4);
    EXPECT_EQ(msg->prevSuitId, 1);
    for (const auto* e : {Module_Furnace::ResponseDecomposeItem, Module_Furnace::ResponseSoul,
                          Module_Furnace::ResponseComfirmSoul, Module_Furnace::ResponseSublimationClear})
        EXPECT_FALSE(ForgeRaised(e)) << e;
    Deliver<net::ScSublimationClear>([](net::ScSublimationClear&) {});
    EXPECT_TRUE(ForgeRaised(Module_Furnace::ResponseSublimationClear));
}

TEST_F(FurnaceTest, CandidatesDrawingsAndTheTopOfTheChain) {
    Equipped({Item(60, 1202)});
    BagInfo({Item(61, 1203), Item(62, 1201), Item(63, 1001), Suited(64, 1201, 1), Item(70, 19001), Item(71, 19002),
             Item(72, 19004), Item(73, 19003)});
    const auto ids = [](const std::vector<PItemPtr>& list) { return itemtest::BagTest::Ids(list); };

    // Decompose: the worn sword is left out unless the caller's test keeps it; lower quality first.
    EXPECT_EQ(ids(furnace->GetAllItems(FurnaceType::Decompose)), (std::vector<uint64_t>{61, 62, 64}));
    EXPECT_EQ(furnace->GetAllItems(FurnaceType::Decompose, [](const PItemPtr&) { return true; }).back()->itemId, 60u);
    // Soul and sublimation: the worn one last although its quality is the highest.
    const auto soul = ids(furnace->GetAllItems(FurnaceType::Soul));
    ASSERT_EQ(soul.size(), 4u);
    EXPECT_EQ(soul.back(), 60u);
    EXPECT_EQ(soul.front() == 62u || soul.front() == 64u, true);
    EXPECT_TRUE(furnace->GetAllItems(static_cast<FurnaceType>(7)).empty());

    // Drawings for an item without a suit: only those of first-tier suits; 19004 has no suit at all.
    EXPECT_EQ(ids(furnace->GetAllCanUseDrawing(nullptr)), (std::vector<uint64_t>{70, 73}));
    EXPECT_EQ(ids(furnace->GetAllCanUseDrawing(bag->GetProp(uint64_t{62}))), (std::vector<uint64_t>{70, 73}));

    const std::pair<uint16_t, bool> tops[] = {{0, false}, {1, false}, {2, true}, {3, true}, {9, false}};
    for (const auto& [suit, top] : tops)
        EXPECT_EQ(Module_Furnace::IsSublimationMax(Suited(1, 1201, suit)), top) << suit;
    EXPECT_FALSE(Module_Furnace::IsSublimationMax(nullptr));
}

TEST_F(FurnaceTest, TheQualityHintMaskIsPerRoleAndStoredOnlyWhenSaved) {
    auto& store = engine::KeyValueStore::Shared();
    store.DeleteKey("QualityHintState1");
    store.DeleteKey("QualityHintState2");
    furnace->OnGameDataReset();
    EXPECT_EQ(furnace->QualityHintStateKey(), "QualityHintState1");
    EXPECT_EQ(furnace->hintMask(), 254u);
    const std::pair<int32_t, bool> hinted[] = {{1, false}, {2, true}, {8, true}, {9, false}, {0, false}, {-3, false}};
    for (const auto& [q, on] : hinted) EXPECT_EQ(furnace->GetQualityHintState(q), on) << q;

    // Out-of-range qualities change nothing; 32 is the top bit, and a bit past it does not exist.
    for (int32_t q : {0, -1, 33, 64}) furnace->SetQualityHintState(q, true);
    EXPECT_EQ(furnace->hintMask(), 254u);
    furnace->SetQualityHintState(32, true);
    furnace->SetQualityHintState(2, false);
    EXPECT_TRUE(furnace->GetQualityHintState(32));
    EXPECT_FALSE(furnace->GetQualityHintState(2));
    EXPECT_FALSE(store.HasKey("QualityHintState1")) << "nothing stored before the save";
    furnace->SaveHintMask();

    // Pairs: an item that left the bag is skipped; a hinted quality asks for the hint.
    BagInfo({Item(61, 1203), Item(62, 1201)});
    const std::vector<DecomposePair> low = {{1, Item(99, 1202)}, {1, bag->GetProp(uint64_t{61})}};
    EXPECT_FALSE(furnace->IsNeedQualityHint(&low));
    const std::vector<DecomposePair> high = {{1, bag->GetProp(uint64_t{62})}};
    EXPECT_TRUE(furnace->IsNeedQualityHint(&high));
    const std::vector<DecomposePair> none;
    EXPECT_FALSE(furnace->IsNeedQualityHint(&none));
    EXPECT_FALSE(furnace->IsNeedQualityHint(nullptr));

    // Another role has its own mask; coming back finds the saved one. The chosen items do not survive the change.
    furnace->currentSoulItem(bag->GetProp(uint64_t{62}));
    furnace->currentSublimationItem(bag->GetProp(uint64_t{62}));
    Role(2, 1);
    furnace->OnGameDataReset();
    EXPECT_EQ(furnace->hintMask(), 254u);
    EXPECT_FALSE(furnace->currentSoulItem());
    EXPECT_FALSE(furnace->currentSublimationItem());
    Role(1, 1);
    furnace->OnGameDataReset();
    EXPECT_TRUE(furnace->GetQualityHintState(32));
    EXPECT_FALSE(furnace->GetQualityHintState(2));
}

TEST_F(FurnaceTest, SuitRecordsCarryTheirThreeEffectLines) {
    const auto suit = boot::ConfigManager::Get<forging::SuitInfo>(3);
    ASSERT_TRUE(suit);
    // One, two, three in that order; a line the data leaves out has no members.
    ASSERT_EQ(suit->buffs.size(), 3u);
    EXPECT_TRUE(!suit->buffs[0] || suit->buffs[0]->empty());
    ASSERT_TRUE(suit->buffs[1]);
    EXPECT_EQ(*suit->buffs[1], std::vector<int32_t>{7});
    EXPECT_TRUE(!suit->attributes[2] || suit->attributes[2]->empty());
    EXPECT_EQ(suit->skillEffects.size(), 3u);
}

TEST(GrowAttributeInfo, ARuneAttributeGrowsLinearlyProportionallyOrNotAtAll) {
    forging::GrowAttributeInfo row;
    // (grow type, factor, value at level L, L, n, value at n)
    const std::tuple<int32_t, double, double, int32_t, int32_t, double> cases[] = {
        {1, 2.0, 10, 3, 5, 14},
        {1, 2.0, 10, 5, 3, 6},
        {2, 0.5, 10, 2, 4, 15},
        {0, 2.0, 10, 3, 5, 10},
        {2, -0.5, 10, 2, 4, 10}};  // the last: a base of 0 would divide by nothing, the value stays
    for (const auto& [type, factor, v, L, n, expected] : cases) {
        row.growType = type;
        row.growValue = factor;
        EXPECT_DOUBLE_EQ(row.ValueAt(v, L, n), expected) << type << " " << factor;
    }
}

}  // namespace
}  // namespace forgingtest
