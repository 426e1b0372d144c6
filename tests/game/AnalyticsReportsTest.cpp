// The analytics reports of the composed client against the development server, the analytics library standing in
// for the outside world: a mail's collected attachments are a reward, a summon stone bought for diamonds and the
// diamond part of a union's founding price are purchases.
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "features/login/Module_TalkingData.h"
#include "features/mail/Module_Mailbox.h"
#include "features/pet/Module_Pet.h"
#include "features/player/Module_Player.h"
#include "features/union/Module_Union.h"
#include "net/messages/Records.h"
#include "util/TextLookup.h"

namespace {

using login::AnalyticsCall;

class AnalyticsAgainstDevServer : public clienttest::DevServerClient {
protected:
    void SetUp() override {
        DevServerClient::SetUp();
        login::TalkingDataManager::library.Set([this](const AnalyticsCall& c) { calls.push_back(c); });
    }
    void TearDown() override {
        login::TalkingDataManager::library.Reset();
        DevServerClient::TearDown();
    }
    // The report of that operation whose first argument is `first`, once it has come.
    bool Reported(const std::string& op, const std::string& first, AnalyticsCall& out) {
        return RunUntil([&] {
            for (const auto& c : calls)
                if (c.op == op && !c.args.empty() && c.args[0] == first) return out = c, true;
            return false;
        });
    }
    static std::string Reason(int32_t index) {
        return util::TextLookupFunctions::GetString(login::Module_TalkingData::kTexts, index);
    }
    std::vector<AnalyticsCall> calls;
};

TEST_F(AnalyticsAgainstDevServer, AMailRewardASummonStoneAndAUnionsFoundingAreReported) {
    ASSERT_TRUE(LogIn());
    const auto mail = mail::Module_Mailbox::instance();
    ASSERT_TRUE(RunUntil([&] { return !mail->allMails().empty(); }));
    const auto first = mail->allMails().front();
    ASSERT_TRUE(first && !first->attachment.empty());
    calls.clear();
    mail->SendGetOneAttachment(first->mailId);
    AnalyticsCall reward;
    ASSERT_TRUE(Reported("reward", "0", reward)) << "the supply mail holds no diamonds: a reward of 0";
    ASSERT_EQ(reward.args.size(), 2u);
    EXPECT_EQ(reward.args[1], Reason(15));

    const auto pets = pet::Module_Pet::instance();
    const uint32_t stones = player::Module_Player::instance()->petSummonStone();
    pets->BuySummonStone(false, 1);
    AnalyticsCall stone;
    ASSERT_TRUE(Reported("purchase", "5", stone)) << ServedLog("pet");
    EXPECT_EQ(stone.args, (std::vector<std::string>{"5", "1", std::to_string(pets->buyStoneCostDiamond)}));
    EXPECT_TRUE(RunUntil([&] { return player::Module_Player::instance()->petSummonStone() == stones + 1; }));

    // The founding price is gold and 0 diamonds: the diamond entry alone is reported.
    const auto unions = guild::Module_Union::instance();
    ASSERT_TRUE(RunUntil([&] { return !unions->createUnionInfo.empty(); }));
    unions->CreateUnion("Herons");
    AnalyticsCall founding;
    ASSERT_TRUE(Reported("purchase", Reason(18), founding)) << ServedLog("union");
    EXPECT_EQ(founding.args, (std::vector<std::string>{Reason(18), "1", "0"}));
}

}  // namespace
