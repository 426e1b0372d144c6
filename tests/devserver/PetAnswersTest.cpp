// The development server's pet answers met on a game connection: feeding only with held pet food and never past
// the role's level, the training start refused for pets that cannot go, the speed-up paid only with the diamonds
// held, and the summon and the stone purchase checked against the stones and diamonds the role holds.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

#include "GamePlayer.h"
#include "ServedGame.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"

namespace {

using devservertest::Player;

// The second number of a row in the bag's record, by which Enter picks out the food's stack.
constexpr uint16_t kFood = 15001;

// Enter must run first in each case, as it fills the ids that Feed and the tests send. Feed and
// Operate each send one request and wait for its answer, so answers are read in the order they
// were asked for.
class PetAnswers : public devservertest::ServedGame {
protected:
    // A new role (its pet, ten pet foods and five stones given on entering) at `level` with `diamond`, entered
    // again.
    std::unique_ptr<Player> Enter(int32_t level, uint32_t diamond) {
        {
            // This connection ends with the block, before the stored role is changed; the second
            // entry below then starts from the changed record.
            Player first(server->port());
            EXPECT_NE(first.Enter(store, "Petter"), 0u);
            first.Send<net::CsPetInfos>([](net::CsPetInfos&) {});
            EXPECT_TRUE(first.Next<net::ScPetInfos>());
        }
        auto role = store.RoleOf(store.Guest("Petter")->id);
        EXPECT_TRUE(role);
        role->level = level;
        role->diamond = diamond;
        store.UpdateRole(*role);
        roleId = role->roleId;
        // The role's id shifted up eight bits, with 1 in the low byte: role 5 gives 5 * 256 + 1 =
        // 1281.
        pet = (roleId << 8) | 1;
        // The food's stack in the bag's record: "next <id>", then "id type num ..." a line.
        std::istringstream in(store.LoadState(roleId, "bag").value_or(""));
        std::string line;
        // Drops the "next" line, so that the loop sees only item rows.
        std::getline(in, line);
        while (std::getline(in, line)) {
            std::istringstream row(line);
            uint64_t id = 0;
            uint32_t type = 0;
            row >> id >> type;
            if (type == kFood) food = id;
        }
        // Still 0 when no row had the food's type; the feeding cases would then name no real
        // stack.
        EXPECT_NE(food, 0u);
        auto p = std::make_unique<Player>(server->port());
        EXPECT_TRUE(p->EnterAgain(store, "Petter"));
        return p;
    }
    // `stack` is the id of a bag stack, not an item type.
    std::shared_ptr<net::ScPetFeed> Feed(Player& p, uint64_t stack, uint16_t num) {
        p.Send<net::CsPetFeed>([&](net::CsPetFeed& m) {
            m.petId = pet;
            auto material = net::PacketObject::Create<net::PMaterial>();
            material->uid = stack;
            material->num = num;
            m.matrials.push_back(material);
        });
        return p.Next<net::ScPetFeed>();
    }
    // Works on task 1 only. As used below, code 1 cancels, 2 speeds up and 3 collects; code 2
    // without `confirm` only asks the price. A missing answer gives 255 and a cost of 0.
    uint8_t Operate(Player& p, uint8_t code, bool confirm, uint16_t* cost = nullptr) {
        p.Send<net::CsPetTaskOperator>([&](net::CsPetTaskOperator& m) {
            m.taskId = 1;
            m.operatorCode = code;
            m.comfirm = confirm;
        });
        const auto r = p.Next<net::ScPetTaskOperator>();
        if (cost) *cost = r ? r->cost : 0;
        return r ? r->response : 255;
    }

    uint64_t roleId = 0, pet = 0, food = 0;
};

TEST_F(PetAnswers, FeedingTakesHeldFoodAndStopsAtTheRolesLevel) {
    auto p = Enter(1, 0);
    auto r = Feed(*p, food, 1);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->response, 2) << "a pet at the role's level takes nothing";
    // Disconnects before the stored level is raised; the new level is met on the next entry.
    p.reset();

    auto role = store.RoleOf(store.Guest("Petter")->id);
    role->level = 3;
    store.UpdateRole(*role);
    p = std::make_unique<Player>(server->port());
    ASSERT_TRUE(p->EnterAgain(store, "Petter"));
    ASSERT_TRUE((r = Feed(*p, food + 1000, 1)));
    EXPECT_EQ(r->response, 1) << "a stack the role does not hold";
    // Refused as a whole, not cut down to ten: the feeds of three and seven below still find all
    // ten foods.
    ASSERT_TRUE((r = Feed(*p, food, 11)));
    EXPECT_EQ(r->response, 1) << "more than the stack holds";
    // Three foods of 60: level 1 (100) passed, 80 into level 2.
    ASSERT_TRUE((r = Feed(*p, food, 3)));
    EXPECT_EQ(r->response, 0);
    EXPECT_EQ(r->level, 2);
    EXPECT_EQ(r->exp, 80u);
    // Seven more (420): level 2 (150) passed, then the role's level 3 stops the rest.
    ASSERT_TRUE((r = Feed(*p, food, 7)));
    EXPECT_EQ(r->response, 0);
    EXPECT_EQ(r->level, 3);
    // 80 + 420 = 500, less 150 leaves 350, which is dropped at the role's level and not kept as
    // experience.
    EXPECT_EQ(r->exp, 0u);
    // The pet is at the role's level here too, yet the answer is 1 and not 2: the held food is
    // checked before the level.
    ASSERT_TRUE((r = Feed(*p, food, 1)));
    EXPECT_EQ(r->response, 1) << "the foods are spent";
}

TEST_F(PetAnswers, TrainingIsCheckedAndTheSpeedUpPaidFromTheDiamondsHeld) {
    auto p = Enter(5, 5);
    // Only sends. The caller picks the answer to wait for, since a refusal comes as
    // ScPetTaskOperator and a start as ScPetTaskInfoChange.
    const auto start = [&](std::vector<uint64_t> pets) {
        p->Send<net::CsPetTaskStart>([&](net::CsPetTaskStart& m) {
            m.taskId = 1;
            m.trainPetId = pets;
        });
    };
    start({pet + 7});
    auto refused = p->Next<net::ScPetTaskOperator>();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->response, 2) << "not the role's pet";
    start({pet, pet});
    ASSERT_TRUE((refused = p->Next<net::ScPetTaskOperator>()));
    EXPECT_EQ(refused->response, 2) << "one pet twice";
    EXPECT_EQ(Operate(*p, 1, false), 4) << "nothing runs to cancel";

    start({pet});
    const auto started = p->Next<net::ScPetTaskInfoChange>();
    ASSERT_TRUE(started && started->info);
    EXPECT_EQ(started->info->state, 1);
    EXPECT_EQ(started->info->restTime, 3600u);
    start({pet});
    ASSERT_TRUE((refused = p->Next<net::ScPetTaskOperator>()));
    EXPECT_EQ(refused->response, 1) << "the task runs already";

    uint16_t cost = 0;
    EXPECT_EQ(Operate(*p, 2, false, &cost), 0);
    // The refusal below depends on this: a price of five or less could be paid with the diamonds
    // held.
    EXPECT_GT(cost, 5) << "the price of the time left";
    EXPECT_EQ(Operate(*p, 2, true), 3) << "five diamonds do not pay it";
    // Also shows that the unpaid speed-up left the task running, as cancelling with nothing
    // running answers 4.
    EXPECT_EQ(Operate(*p, 1, false), 0) << "cancelled";
    EXPECT_EQ(Operate(*p, 3, false), 5) << "a cancelled task has nothing to collect";
}

TEST_F(PetAnswers, SummonsAndStonePurchasesFollowTheStonesAndDiamondsHeld) {
    auto p = Enter(1, 120);
    const auto summon = [&](uint8_t times) {
        p->Send<net::CsPetSummon>([&](net::CsPetSummon& m) { m.summonTimes = times; });
        return p->Next<net::ScPetSummon>();
    };
    // Gives the response code, 0 when bought, or 255 when no answer comes.
    const auto buy = [&](uint32_t count) {
        p->Send<net::CsBuySummon>([&](net::CsBuySummon& m) { m.count = count; });
        const auto r = p->Next<net::ScBuySummon>();
        return r ? r->response : 255;
    };
    auto r = summon(5);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->response, 1) << "once or ten times only";
    ASSERT_TRUE((r = summon(10)));
    EXPECT_EQ(r->response, 2) << "five stones for ten summons";
    EXPECT_TRUE(r->itemList.empty());
    EXPECT_EQ(buy(0), 2);
    EXPECT_EQ(buy(3), 1) << "150 diamonds for three stones, 120 held";
    // Two stones at 50 cost 100 of the 120 diamonds, so this passes only if the refused purchase
    // took nothing.
    EXPECT_EQ(buy(2), 0);
    ASSERT_TRUE((r = summon(1)));
    EXPECT_EQ(r->response, 0);
    EXPECT_EQ(r->itemList.size(), 1u);
}

}  // namespace
