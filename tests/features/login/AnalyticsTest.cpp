// The analytics reports on the composed client: the library stands in for the deployment's analytics service and
// records every call.
#include <gtest/gtest.h>

#include "FreshProcess.h"
#include "core/Game.h"
#include "engine/storage/Files.h"
#include "engine/storage/TempDir.h"
#include "features/login/CredentialStore.h"
#include "features/login/Module_TalkingData.h"
#include "features/login/PlatformRecords.h"
#include "game/Composition.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Records.h"

namespace {

using login::AnalyticsCall;
using login::Module_TalkingData;
using login::TalkingDataManager;

// Checks the analytics module alone, with no server: tests hand it packets and events directly and
// read back the library calls it makes. The calls are kept as records and flattened to text lines
// for comparison. Account calls are accepted only between an account update and the next game
// reset, so the order of steps within a test matters.
class AnalyticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterAll();
        engine::Folders::SetBase(device.path());  // the guest credential's secure store
        TalkingDataManager::library.Set([this](const AnalyticsCall& c) { calls.push_back(c); });
        td = core::Module::Create<Module_TalkingData>("module_talkingData");
        td->Initialize();
    }
    // The module is released before the registrations it was created from are reset.
    void TearDown() override {
        td.reset();
        game::ResetAll();
    }
    // Writes each call as its operation, then its arguments, then its named values as key=value. A
    // spend of 30 diamonds becomes "event currency_event consume_Diamond=30".
    std::vector<std::string> Ops() const {
        std::vector<std::string> out;
        for (const auto& c : calls) {
            std::string line = c.op;
            for (const auto& a : c.args) line += " " + a;
            for (const auto& [k, v] : c.values) line += " " + k + "=" + std::to_string(v);
            out.push_back(line);
        }
        return out;
    }
    enginetest::TempDir device;
    std::shared_ptr<Module_TalkingData> td;
    std::vector<AnalyticsCall> calls;
};

TEST_F(AnalyticsTest, AccountCallsWaitForTheAccountAndCurrencyEventsNameTheirKind) {
    TalkingDataManager::SetLevel(3);
    EXPECT_TRUE(calls.empty()) << "no account yet: only the error is logged";

    login::AccountData account;
    account.acc_id = 42;
    account.acc_name = "player01";
    account.tick = "secret-ticket";
    // This event opens the way for account calls; the role packet below then adds gender and
    // level. The expected list fixes the order across both steps.
    td->DispatchEvent(Module_TalkingData::EventUpdateAccountData, core::Event_::Pop(account));
    auto info = net::PacketObject::Create<net::ScRoleInfo>();
    info->role = net::PacketObject::Create<net::PRoleInfo>();
    // Gender 0 in the role record is reported as 2, so the value is translated and not passed
    // through.
    info->role->gender = 0;
    info->role->level = 7;
    td->_Packet(*info);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"setAccount 42", "setAccountType 1", "setAccountName player01",
                                               "setGameServer 1", "setGender 2", "setLevel 7"}));
    for (const auto& c : calls)
        for (const auto& a : c.args)
            EXPECT_EQ(a.find("secret"), std::string::npos) << "the ticket never reaches a report";

    calls.clear();
    // The sign picks the prefix and the amount is reported without it: -30 becomes
    // consume_Diamond=30 and 50 becomes get_Gold=50. Zero counts as consumed, and kind 12 appears
    // under its number.
    td->SaveVirtualCoinToTD(1, 0);
    td->SaveVirtualCoinToTD(2, -30);
    td->SaveVirtualCoinToTD(1, 50);
    td->SaveVirtualCoinToTD(12, 1);
    EXPECT_EQ(Ops(), (std::vector<std::string>{"event currency_event consume_Gold=0",
                                               "event currency_event consume_Diamond=30",
                                               "event currency_event get_Gold=50", "event currency_event get_12=1"}));

    // A guest's name is its credential: the report carries the account id instead.
    calls.clear();
    // The same text is stored as the guest name and sent as the account name, which is the case
    // where the name must be replaced.
    login::CredentialStore::Set(login::CredentialStore::kGuestName, "0123456789abcdef0123456789abcdef");
    account.acc_id = 43;
    account.acc_name = "0123456789abcdef0123456789abcdef";
    td->DispatchEvent(Module_TalkingData::EventUpdateAccountData, core::Event_::Pop(account));
    // The third call of an account update is the name, after the id and the type, as in the first
    // list above.
    EXPECT_EQ(Ops()[2], "setAccountName 43");

    // A reset refuses account calls until the next login.
    core::Game::ResetGameData();
    // Cleared after the reset, so only what SetLevel does from here on is checked.
    calls.clear();
    TalkingDataManager::SetLevel(8);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AnalyticsTest, PendingPricesAreUsedOnceAndOnlyDiamondPurchasesCount) {
    auto item = net::PacketObject::Create<net::PItem>();
    item->itemTypeId = 601;
    // The item is remembered here because the answer to its use, as built below, carries only a
    // result.
    td->useItem = item;
    auto used = net::PacketObject::Create<net::ScRoleUseProp>();
    used->result = 0;
    td->_Packet(*used);
    // The same answer again, with no new item stored: the first one used the item up, so this one
    // adds no line.
    td->_Packet(*used);
    EXPECT_EQ(Ops(), std::vector<std::string>{"use 601 1"}) << "a stored item is reported for its own use only";

    calls.clear();
    // Buys 4 of item 30 for 10 in the given currency. The report carries the price of one piece,
    // 10 / 4 = 2.5, so the division must keep its fraction.
    const auto shop = [&](uint16_t currency) {
        auto bought = net::PacketObject::Create<net::PShopItem>();
        bought->itemTypeId = 30;
        bought->num = 4;
        bought->currencyType = currency;
        bought->currencyNum = 10;
        td->DispatchEvent(Module_TalkingData::EventDiamondOnPurchase, core::Event_::Pop(bought));
    };
    // Currency 1 goes first and must leave no line; only the purchase in currency 2, diamonds,
    // appears in the list.
    shop(1);
    shop(2);
    EXPECT_EQ(Ops(), std::vector<std::string>{"purchase 30 4 2.5"});
}

}  // namespace
