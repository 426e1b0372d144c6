// A run's task is kept from its start to its finish: when the campaign window forgets its last task while the
// stage runs (a forward hide clears it), the server's end of the run still reaches the guide and the settlement.
#include "ChaseFixture.h"
#include "features/guide/GuideConditions.h"
#include "features/guide/Module_Guide.h"
#include "stage/Module_PVE.h"

namespace chasetest {
namespace {

TEST_F(ChaseTest, ARunEndedAfterTheWindowForgotItsTaskReachesTheGuideAndTheSettlement) {
    Load({{1, 1}});
    Info({Task(1)});
    auto guide = guide::Module_Guide::instance();
    auto pve = stage::Module_PVE::instance();
    ASSERT_TRUE(guide && pve);
    const auto challenged = [&] {
        for (const auto& c : guide->cacheConditions())
            if (c->type == guide::EnumGuideContitionType::TaskChanllenge && c->GetIntParames(0) == 1)
                return c->GetIntParames(1) > 0;
        return false;
    };
    ASSERT_FALSE(challenged());
    chase->SendStartChase(Held(1), nullptr);
    chase->ClearDataOnReturn();
    ASSERT_EQ(chase->lastStartChase, nullptr);
    pve->isSendWin = true;
    Deliver<net::ScChaseTaskOver>([](net::ScChaseTaskOver& m) {
        m.result = 0;
        m.reward = net::PacketObject::Create<net::PReward>();
        m.overStar = 1;
    });
    EXPECT_EQ(Held(1)->taskData->times, 1u);
    EXPECT_TRUE(challenged()) << "the guide heard that the task was entered";
    EXPECT_EQ(std::static_pointer_cast<chase::ChaseTask>(pve->settlementTask), Held(1))
        << "the settlement shows the run's task";
}

}  // namespace
}  // namespace chasetest
