// The NPC bond records: the server's list applied (left-out and unknown NPCs dropped), the bond level, stage, star
// and model arithmetic, and the messages that change a record in place.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../player/FeatureFixture.h"
#include "LoggedLines.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/Platform.h"
#include "features/npc/Module_Npc.h"
#include "net/PacketObject.h"
#include "net/messages/Group29_Npc.h"
#include "net/messages/Records.h"

namespace featuretest {
namespace {

using npc::Module_Npc;
using npc::NpcTypeID;

// Runs the bond module on small hand-made tables and checks what its records report. A test loads
// the tables, builds server records with Bond and either wraps one in an NpcMessage to check its
// arithmetic or sends a list through Apply, which hands it to the module as a server message. The
// tables come first, because kinds, thresholds, outfits and names are looked up in them. Lines the
// module logs collect in log, where the last test searches for the reports about NPCs without
// data.
class NpcBondTest : public FeatureTest {
protected:
    void SetUp() override {
        FeatureTest::SetUp();
        // The sink is set before the module is created, so lines logged during creation are caught
        // as well.
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { log.push_back(line); });
        npcs = core::Module::Create<Module_Npc>("module_npc");
    }
    // NPC 1 (model "merchant"), NPC 3 of the left-out kind, NPC 4 whose model follows its outfit (default outfit
    // 39001 with the mesh "wish_girl"); outfit 39002 has no mesh; levels 1..3 at 0, 100, 250; star levels 1 (120)
    // and 2 (0).
    void LoadBondTables() {
        using CEM = configxml::ConfigExtendedMethods;
        AddItem(39001, items::PropType::NpcFashion, 0, {"wish_girl"});
        AddItem(39002, items::PropType::NpcFashion, 0);
        npc::NpcInfos infos;
        infos.name = "config_npcinfos";
        for (auto [id, type, mode] :
             {std::tuple{1, 3, "merchant"}, std::tuple{3, 2, "police"}, std::tuple{4, 1, "wish"}}) {
            auto r = std::make_shared<npc::NpcInfo>();
            r->ID = id;
            r->type = type;
            r->mode = mode;
            // NPC 4 alone has a default outfit; 0 stands for none.
            r->cloth = id == 4 ? 39001 : 0;
            r->stateMachine = 7;
            infos.items.push_back(r);
        }
        npc::NpcGoodFeelingInfos levels;
        levels.name = "config_npcgoodfeelinginfos";
        // The exp values are running totals, so the need for the next level is the difference of
        // neighbours: 100 - 0 from level 1, 250 - 100 = 150 from level 2.
        for (auto [lv, exp] : {std::pair{1, 0u}, std::pair{2, 100u}, std::pair{3, 250u}}) {
            auto r = std::make_shared<npc::NpcGoodFeelingInfo>();
            r->ID = lv;
            r->exp = exp;
            levels.items.push_back(r);
        }
        npc::NpcPerfusionInfos stars;
        stars.name = "config_npcperfusioninfos";
        // The 120 of star level 1 is the divisor of the progress value. The 0 of level 2 is there
        // for the case where a plain division would fail.
        for (auto [lv, exp] : {std::pair{1, 120}, std::pair{2, 0}}) {
            auto r = std::make_shared<npc::NpcPerfusionInfo>();
            r->ID = lv;
            r->Exp = exp;
            stars.items.push_back(r);
        }
        for (int t : {169, 170, 171, 176}) AddTexts(t);  // stage names, the level names of stages 0, 1 and 6
        // One load: a later load replaces the tables of an earlier one.
        itemTable.name = "config_propiteminfos";
        textTable.name = "config_configtexts";
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(itemTable.name, "PropItemInfo", CEM::ToXml(itemTable)),
             std::make_shared<engine::ConfigTableAsset>(textTable.name, "ConfigText", CEM::ToXml(textTable)),
             std::make_shared<engine::ConfigTableAsset>(infos.name, "NpcInfo", CEM::ToXml(infos)),
             std::make_shared<engine::ConfigTableAsset>(levels.name, "NpcGoodFeelingInfo", CEM::ToXml(levels)),
             std::make_shared<engine::ConfigTableAsset>(stars.name, "NpcPerfusionInfo", CEM::ToXml(stars))});
    }
    // The defaults matter to the tests: experience 0 makes a gain readable as the new total, and
    // mood 5 is the value later expected as the previous mood.
    static std::shared_ptr<net::PNpcInfo> Bond(uint16_t id, int8_t lv, uint16_t outfit = 0, uint16_t star = 1,
                                               uint32_t starExp = 0) {
        auto b = net::PacketObject::Create<net::PNpcInfo>();
        b->npcId = id;
        b->currentLv = lv;
        b->currentExp = 0;
        b->mode = outfit;
        b->starStLv = star;
        b->starExp = starExp;
        b->mood = 5;
        b->bobyPower = 0;
        return b;
    }
    // Goes through the packet handler, as a list from the server does. The handler has done its
    // work when Apply returns, so a test can read the records at once.
    void Apply(std::vector<std::shared_ptr<net::PNpcInfo>> bonds) {
        auto m = net::PacketObject::Create<net::ScNpcInfo>();
        m->npcinfos = std::move(bonds);
        npcs->_Packet(*m);
    }

    std::shared_ptr<Module_Npc> npcs;
    std::vector<std::string> log;
};

TEST_F(NpcBondTest, TheListKeepsKnownNpcsOfTheBondKinds) {
    LoadBondTables();
    // NPC 3 has the left-out type 2, NPC 6 has no row, and the second record of NPC 1 is a repeat
    // at level 9. That leaves NPC 1 at level 2 and NPC 4, in the order of the list.
    Apply({Bond(1, 2), Bond(3, 1), Bond(6, 1), Bond(4, 1, 39001), Bond(1, 9)});
    ASSERT_EQ(npcs->allNpcs().size(), 2u) << "the left-out kind, an NPC unknown to the tables and a repeat are dropped";
    EXPECT_EQ(npcs->allNpcs()[0]->npcId(), 1);
    EXPECT_EQ(npcs->allNpcs()[0]->fetterLv(), 2) << "the first record of an NPC stands";
    EXPECT_EQ(npcs->allNpcs()[1]->npcType(), NpcTypeID::WishNpc);
    // The map by type must agree with the list: a dropped NPC has no entry there either.
    EXPECT_EQ(npcs->allNpcInfo().count(NpcTypeID::PoliceNpc), 0u);
    // An empty list changes nothing; a data reset empties the module.
    Apply({});
    EXPECT_EQ(npcs->allNpcs().size(), 2u);
    npcs->SetCurNpc(NpcTypeID::None);
    ASSERT_TRUE(npcs->curNpc);
    EXPECT_EQ(npcs->curNpc->npcId(), 1) << "no NPC selects the first";
    npcs->OnGameDataReset();
    EXPECT_TRUE(npcs->allNpcs().empty());
    EXPECT_FALSE(npcs->curNpc);
}

TEST_F(NpcBondTest, LevelsStagesStarsAndModels) {
    LoadBondTables();
    struct Case {
        int8_t lv;
        // A stage spans three levels and counts from 0: levels 1 to 3 give 0, level 4 gives 1, and
        // level 21 gives (21 - 1) / 3 = 6.
        int32_t stage;
        // The text group is 170 plus the stage, the index the place within the stage. Level 21 has
        // stage 6 and remainder 2, hence "176:2".
        const char* levelName;
        int32_t stateStage;
        // Experience between this level's threshold and the next. It is 0 at level 3, the last
        // row, and also at levels 4 and 21, which have no row at all.
        uint32_t toNext;
    } cases[] = {{1, 0, "170:0", 0, 100},
                 {2, 0, "170:1", 0, 150},
                 {3, 0, "170:2", 0, 0},
                 {4, 1, "171:0", 0, 0},
                 {21, 6, "176:2", 3, 0}};
    for (const auto& c : cases) {
        // The record is built straight from the server data, without the module's list, so levels
        // beyond the table can be tried too.
        Module_Npc::NpcMessage record(Bond(1, c.lv));
        EXPECT_EQ(record.fetterStage(), c.stage) << int(c.lv);
        EXPECT_EQ(record.stateStage(), c.stateStage) << int(c.lv);
        EXPECT_EQ(record.toFetterValue(), c.toNext) << int(c.lv);
        EXPECT_EQ(record.curLvName(), c.levelName) << int(c.lv);
        EXPECT_EQ(record.curStageName(), "169:" + std::to_string(c.stage)) << int(c.lv);
    }
    // The top level follows the loaded level table, whose last row is 3.
    EXPECT_EQ(Module_Npc::NpcMessage(Bond(1, 1)).maxFetterLv(), 3);

    // Star level 0 reads as 1; progress is the star experience over the level's.
    EXPECT_EQ(Module_Npc::NpcMessage(Bond(1, 1, 0, 0)).starLv(), 1);
    // 30 of the 120 that star level 1 needs is 0.25.
    EXPECT_FLOAT_EQ(Module_Npc::NpcMessage(Bond(1, 1, 0, 1, 30)).starProcess(), 0.25f);
    EXPECT_FLOAT_EQ(Module_Npc::NpcMessage(Bond(1, 1, 0, 2, 30)).starProcess(), 0.0f) << "a star level needing nothing";

    // The model: the outfit's first mesh, else the NPC's own, else the default.
    EXPECT_EQ(Module_Npc::NpcMessage(Bond(4, 1, 39001)).mode(), "wish_girl");
    EXPECT_EQ(Module_Npc::NpcMessage(Bond(4, 1, 39002)).mode(), "wish");
    // NPC 5 has no row in the tables, so neither an outfit nor a model of its own is found and the
    // last default applies.
    EXPECT_EQ(Module_Npc::NpcMessage(Bond(5, 1)).mode(), "npc_04");
    EXPECT_EQ(Module_Npc::NpcMessage(Bond(5, 1)).uiName(), "HorseCarNpc_npc_04");
    // A record without server data must still answer its getters. It reports NPC 1 but keeps the
    // default model, not the "merchant" that the tables give NPC 1.
    Module_Npc::NpcMessage empty(nullptr);
    EXPECT_TRUE(empty.isNull());
    EXPECT_EQ(empty.npcId(), 1);
    EXPECT_EQ(empty.fetterStage(), 0);
    EXPECT_EQ(empty.mode(), "npc_04");
}

TEST_F(NpcBondTest, MessagesChangeRecordsInPlace) {
    LoadBondTables();
    Apply({Bond(1, 1), Bond(4, 1, 39001)});
    // This pointer is kept across the messages below. A handler that put a new record in the list
    // instead of changing this one would leave the old values here.
    auto merchant = npcs->GetTargetNpc(NpcTypeID::TravalShopNpc);
    int32_t gains = 0;
    npcs->AddEventListener(Module_Npc::NpcAddExpSuccessEvent,
                           core::Handler::BindEvent<core::Event_>(this, &gains, [&gains](core::Event_& e) {
                               // The cast must name the exact type stored in the event: any_cast
                               // to int32_t would throw on a uint32_t.
                               gains += static_cast<int32_t>(std::any_cast<uint32_t>(e.param1));
                           }));
    auto exp = net::PacketObject::Create<net::ScNpcExpr>();
    exp->npcId = 1;
    exp->addExpr = 40;
    npcs->_Packet(*exp);
    EXPECT_EQ(merchant->nowFetterValue(), 40);
    EXPECT_EQ(gains, 40);
    exp->addExpr = 0;  // no experience: nothing changes, nothing is told
    npcs->_Packet(*exp);
    EXPECT_EQ(gains, 40);

    // A level message sets both values outright: the 40 gained before is replaced by 5, not added
    // to.
    auto lv = net::PacketObject::Create<net::ScNpcLv>();
    lv->npcId = 1;
    lv->newLv = 2;
    lv->curLvExpr = 5;
    npcs->_Packet(*lv);
    EXPECT_EQ(merchant->fetterLv(), 2);
    EXPECT_EQ(merchant->nowFetterValue(), 5);

    // The old mood, 5 from Bond, moves to lastMood before 9 takes its place.
    auto mood = net::PacketObject::Create<net::ScNpcChangeMood>();
    mood->npcid = 1;
    mood->moodValue = 9;
    npcs->_Packet(*mood);
    EXPECT_EQ(merchant->mood(), 9);
    EXPECT_EQ(merchant->lastMood(), 5);

    // An NPC without data gets the default record (logged), built from its default outfit.
    auto wish = npcs->GetTargetNpc(NpcTypeID::PoliceNpc);
    EXPECT_TRUE(LoggedIn(log, "PoliceNpc"));
    EXPECT_EQ(wish->fetterLv(), 1);
    // Without a config record it wears the built-in default outfit.
    EXPECT_EQ(npcs->GetTargetNpc(NpcTypeID::StoryNpc)->mode(), "wish_girl");
    // StoryNpc has the ID 7 and no row, which is what the log line reports. Its mesh "wish_girl"
    // belongs to outfit 39001, the one outfit in the item table that has a mesh.
    EXPECT_TRUE(LoggedIn(log, "config_npcInfo do not have the msg id==7"));
}

}  // namespace
}  // namespace featuretest
