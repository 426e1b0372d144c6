// The gift module: a gift's bond experience read from the item's text, the gift list from the bag, the checks before
// a gift is sent, the server's answer and the flags that carry a gift to the NPC's thank-you.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "../player/FeatureFixture.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "features/npc/Module_Gift.h"
#include "features/npc/Module_Npc.h"
#include "features/npc/NpcInfo.h"
#include "net/PacketObject.h"
#include "net/messages/Group29_Npc.h"
#include "net/messages/Records.h"

namespace featuretest {
namespace {

using npc::Module_Gift;
using npc::Module_Npc;

class GiftTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        npcs = core::Module::Create<Module_Npc>("module_npc");
        gift = core::Module::Create<Module_Gift>("module_gift");
        AddItem(801, items::PropType::Sundries, 1)->npcPropExp = "4,20;1,10;";
        AddItem(802, items::PropType::Sundries, 6);  // another sundry: not a gift
        AddTexts(228);
        // One load with the NPC table: a later load replaces the tables of an earlier one.
        using CEM = configxml::ConfigExtendedMethods;
        npc::NpcInfos infos;
        infos.name = "config_npcinfos";
        auto wish = std::make_shared<npc::NpcInfo>();
        wish->ID = 4;
        wish->type = 1;
        wish->mode = "wish";
        infos.items.push_back(wish);
        itemTable.name = "config_propiteminfos";
        textTable.name = "config_configtexts";
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(itemTable.name, "PropItemInfo", CEM::ToXml(itemTable)),
             std::make_shared<engine::ConfigTableAsset>(textTable.name, "ConfigText", CEM::ToXml(textTable)),
             std::make_shared<engine::ConfigTableAsset>(infos.name, "NpcInfo", CEM::ToXml(infos))});
        using Gift = core::ModuleEventOf<Module_Gift>;
        core::EventManager::AddModuleListener(
            Module_Gift::EventGiveGiftSuccess, core::Handler::BindEvent<Gift>(this, &given, [this](Gift& e) {
                given.push_back({std::any_cast<uint16_t>(e.param1), std::any_cast<uint16_t>(e.param2)});
            }));
        using Global = core::ModuleEventOf<global::Module_Global>;
        core::EventManager::AddModuleListener(global::Module_Global::EventShowMessage,
                                              core::Handler::BindEvent<Global>(this, &toasts, [this](Global& e) {
                                                  if (auto* t = std::any_cast<std::string>(&e.param1))
                                                      toasts.push_back(*t);
                                              }));
    }
    void Bond(uint16_t id, int8_t lv) {
        auto b = net::PacketObject::Create<net::PNpcInfo>();
        b->npcId = id;
        b->currentLv = lv;
        auto m = net::PacketObject::Create<net::ScNpcInfo>();
        m->npcinfos.push_back(b);
        npcs->_Packet(*m);
        npcs->SetCurNpc(static_cast<npc::NpcTypeID>(id));
    }
    void Answer(int8_t result) {
        auto m = net::PacketObject::Create<net::ScNpcGift>();
        m->result = result;
        gift->_Packet(*m);
    }

    std::shared_ptr<Module_Npc> npcs;
    std::shared_ptr<Module_Gift> gift;
    std::vector<std::pair<uint16_t, uint16_t>> given;
    std::vector<std::string> toasts;
};

TEST(GiftExp, FirstEntryOfTheNpcWinsMalformedEntriesAreSkipped) {
    for (const auto& [text, npc, exp] : std::vector<std::tuple<std::string, int, int>>{
             {"3,20;5,40;", 5, 40},
             {"3,20;5,40;", 3, 20},
             {"3,20;5,40;", 4, 0},
             {"3,20;;5,40", 5, 40},
             {"5;5,40", 5, 40},  // an entry without "," is skipped
             {"5,40;5,70", 5, 40},
             {"x,9;5,y;5,3", 5, 0},  // a bad number in the NPC's own entry gives nothing
             {"", 5, 0},
         })
        EXPECT_EQ(Module_Gift::ExpFor(text, npc), exp) << text << " npc " << npc;
}

TEST_F(GiftTest, ExperienceAndTheGiftList) {
    EXPECT_EQ(Module_Gift::GetCurrentExp(4, 801), 20);
    EXPECT_EQ(Module_Gift::GetCurrentExp(4, 999), 0);  // unknown item
    int updates = 0;
    using Gift = core::ModuleEventOf<Module_Gift>;
    core::EventManager::AddModuleListener(Module_Gift::EventGiftUpdate,
                                          core::Handler::BindEvent<Gift>(this, &updates,
                                                                         [&updates](Gift&) { ++updates; }));
    Bag({{801, 3}, {802, 2}});
    gift->GetGiftList();
    ASSERT_EQ(gift->gifts().size(), 1u);
    EXPECT_EQ(gift->gifts()[0]->itemTypeId, 801);
    EXPECT_GE(updates, 1);
}

TEST_F(GiftTest, GivingChecksFirstAndTheAnswerIsToldOnce) {
    Bond(4, 1);
    gift->GiveCurrentGift();  // nothing chosen
    EXPECT_FALSE(gift->isClickSend);
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0], "228:5");

    Bag({{801, 3}});
    gift->GetGiftList();
    gift->curGift = gift->gifts().at(0);
    Bond(4, Module_Npc::kDefaultMaxFetterLv);  // at the top level nothing is sent
    gift->GiveCurrentGift();
    EXPECT_FALSE(gift->isClickSend);
    EXPECT_EQ(toasts.back(), "228:6");

    Bond(4, 1);
    gift->GiveCurrentGift();
    EXPECT_TRUE(gift->isClickSend);

    // The bond change that follows turns the sent gift into a thank-you to play.
    auto exp = net::PacketObject::Create<net::ScNpcExpr>();
    exp->npcId = 4;
    exp->addExpr = 20;
    npcs->_Packet(*exp);
    EXPECT_TRUE(gift->isGiveGift);
    EXPECT_FALSE(gift->isClickSend);

    toasts.clear();
    Answer(0);
    Answer(3);
    Answer(1);
    Answer(2);
    ASSERT_EQ(given.size(), 1u);
    EXPECT_EQ(given[0], (std::pair<uint16_t, uint16_t>{4, 801}));
    EXPECT_EQ(toasts, (std::vector<std::string>{"228:10", "228:10", "228:8", "228:9"}));

    // A data reset forgets the list, the choice and a pending send, not the thank-you.
    gift->isClickSend = true;
    gift->OnGameDataReset();
    EXPECT_TRUE(gift->gifts().empty());
    EXPECT_FALSE(gift->curGift);
    EXPECT_FALSE(gift->isClickSend);
    EXPECT_TRUE(gift->isGiveGift);
}

}  // namespace
}  // namespace featuretest
