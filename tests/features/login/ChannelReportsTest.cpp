// The channel's role reports on the composed client: the Android side stands in for the channel SDK and records
// the role texts it is sent.
#include <gtest/gtest.h>

#include "FreshProcess.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "engine/assets/AssetObject.h"
#include "core/Game.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/storage/KeyValueStore.h"
#include "features/login/Module_Sdk.h"
#include "features/login/SdkManager.h"
#include "features/player/Module_Player.h"
#include "game/Composition.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Records.h"

namespace {

using login::Module_Sdk;
using login::SdkManager;
using login::SdkTypeEnum;

// Checks which role reports a channel gets and the exact text of each, with the player and channel
// modules running without a server. A test starts one channel, then feeds in the creation answer
// and the role record, and the Android handler collects the texts sent out. The creation answer
// carries no role here, so its report can only follow once the role record arrives.
class ChannelReportsTest : public ::testing::Test {
protected:
    // Called by each test instead of SetUp because the channel differs and has to be set before
    // the bridge starts.
    void Start(SdkTypeEnum channel) {
        game::RegisterAll();
        engine::AndroidBridge::SetStaticHandler(engine::AndroidBridge::kCurrentActivity, "doSdkSendRoleInfo",
                                                [this](const engine::BridgeArgs& a) {
                                                    std::vector<std::string> texts;
                                                    // Only string arguments are kept, so each entry in
                                                    // reports is the list of texts of one call, and the
                                                    // tests read the first of them.
                                                    for (const auto& v : a)
                                                        if (const auto* s = std::get_if<std::string>(&v))
                                                            texts.push_back(*s);
                                                    reports.push_back(texts);
                                                    return engine::BridgeResult::Of({});
                                                });
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        auto t = std::make_shared<boot::ConfigText>();
        t->ID = 247;
        std::vector<std::string> rows;
        // The ten texts name their own index, "247:0" to "247:9", so an expected "247:4" shows at
        // once which entry the code picked.
        for (int i = 0; i < 10; ++i) rows.push_back("247:" + std::to_string(i));
        t->text = rows;
        texts.items.push_back(t);
        // The table is written to XML and loaded back, so it goes through the same reading as a
        // table asset.
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText",
                                                        configxml::ConfigExtendedMethods::ToXml(texts))});
        SdkManager::buildChannel = channel;
        SdkManager::Get().Start();
        // The player module is created before the channel module and released after it.
        player = core::Module::Create<player::Module_Player>("module_player");
        player->Initialize();
        sdk = core::Module::Create<Module_Sdk>("module_sdk");
        sdk->Initialize();
    }
    void TearDown() override {
        sdk.reset();
        player.reset();
        game::ResetAll();
    }
    // The record goes to the player module first, so a report that reads the player's data already
    // finds this role there. Both handlers get the same packet.
    void RoleArrives(uint64_t roleId) {
        auto info = net::PacketObject::Create<net::ScRoleInfo>();
        info->role = net::PacketObject::Create<net::PRoleInfo>();
        info->role->roleId = roleId;
        info->role->roleName = "Ann";
        info->role->level = 3;
        info->role->diamond = 40;
        player->_Packet_999(*info);
        sdk->_Packet(*info);
    }
    // Only a result of 0 is sent, which marks the creation as successful; the tests call this
    // before the role arrives.
    void Created() {
        auto created = net::PacketObject::Create<net::ScCreateRole>();
        created->result = 0;
        sdk->_Packet(*created);
    }

    std::shared_ptr<player::Module_Player> player;
    std::shared_ptr<Module_Sdk> sdk;
    std::vector<std::vector<std::string>> reports;
};

TEST_F(ChannelReportsTest, ANewRoleIsReportedEnteringThenCreatedAndItsCreationTimeIsKept) {
    Start(SdkTypeEnum::ZavroSDK);
    Created();
    RoleArrives(10001);
    // One role record gives two reports here: entering, with role_type 1, and then creation, with
    // role_type 2.
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[0][0].find(R"("role_type":"1")"), std::string::npos) << reports[0][0];
    EXPECT_NE(reports[1][0].find(R"("role_type":"2")"), std::string::npos);
    EXPECT_NE(reports[0][0].find(R"("role_id":"10001")"), std::string::npos);
    EXPECT_NE(reports[0][0].find(R"("roleBalence":"40")"), std::string::npos);
    const int32_t created = Module_Sdk::CreationTime(10001);
    EXPECT_GT(created, 0);
    // The time is kept on the device under a key that ends in the role id, so each role has its
    // own entry and CreationTime reads back the same number.
    EXPECT_EQ(engine::KeyValueStore::Shared().GetInt("creatRole10001"), created);

    // A later role record reports entering only; a level-up reports; the quit report is not the channel's.
    reports.clear();
    // No creation answer came before this record, so it adds one report only. The level-up adds
    // the second, and the count of two shows that the quit call added none.
    RoleArrives(10001);
    auto up = net::PacketObject::Create<net::ScRoleLevelUp>();
    sdk->_Packet(*up);
    sdk->ReportQuit();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_NE(reports[1][0].find(R"("role_type":"3")"), std::string::npos);
}

TEST_F(ChannelReportsTest, EachChannelTakesItsOwnKindsAndTexts) {
    Start(SdkTypeEnum::UcSDK);
    Created();
    RoleArrives(7);
    ASSERT_EQ(reports.size(), 1u) << "the creation report is not the channel's";
    // The whole text is compared, so key names and their order are fixed too. The zone name is
    // text 4 of the table, and roleCTime is 0 in this entering report even though the role was
    // just created.
    EXPECT_EQ(reports[0][0],
              R"({"roleId":"7","roleName":"Ann","roleLevel":"3","zoneId":"1","zoneName":"247:4","roleCTime":"0"})");

    auto& bridge = SdkManager::Get();
    EXPECT_EQ(SdkManager::GetTypeTime(0), "enterServer");
    EXPECT_EQ(SdkManager::GetTypeTime(4), "exitServer");
    // With no friends the answer is a plain text, entry 4, and not an empty list.
    EXPECT_EQ(bridge.Get360Friends({}), "247:4");
    // Each friend id becomes one object, here 5 and 9, and both share the same nexusid and the
    // name from entry 5.
    EXPECT_EQ(
        bridge.Get360Friends({5, 9}),
        R"([{"roleid":"5","intimacy":"0","nexusid":"6","nexusname":"247:5"},{"roleid":"9","intimacy":"0","nexusid":"6","nexusname":"247:5"}])");
    EXPECT_EQ(bridge.Get360Rankings(true), "");
    // The name and level come from the role that arrived above, and the text is available although
    // another channel is running.
    EXPECT_EQ(bridge.GetHwRoleInfo(), R"({"roleName":"Ann","level":"3","area":"1","sociaty":""})");
}

}  // namespace
