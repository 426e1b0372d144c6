/*
 * Spawns creatures along the x axis and checks which one the nearest-target searches of Util
 * return for a given range, side and camp.
 */
#include <gtest/gtest.h>

#include "FreshProcess.h"
#include "core/LogicObject.h"
#include "core/ObjectManager.h"
#include "core/Vector.h"
#include "game/Composition.h"
#include "util/Util.h"

using util::Util;

namespace {

// A creature as the search sees it: a logic object with a position, a facing and a camp.
class Mob : public core::LogicObject {
public:
    core::Vector3_ position_;
    bool forward = true;
    int camp = 0;
    bool TargetInFront(const Mob& o) const {
        // Both comparisons include equality, so a creature at the same x is in front whichever way
        // this one faces.
        return forward ? o.position_.x() >= position_.x() : o.position_.x() <= position_.x();
    }
    bool SameCampWith(const Mob& o) const { return camp == o.camp; }
};

class NearestTarget : public testing::Test {
protected:
    // Holds each spawned creature so that TearDown can destroy it.
    std::vector<std::shared_ptr<Mob>> mobs;
    std::shared_ptr<Mob> Spawn(double x, int camp, bool forward = true) {
        auto m = core::LogicObject::_Create<Mob>("mob");
        m->position_ = core::Vector3_(x, 0, 0);
        m->camp = camp;
        m->forward = forward;
        mobs.push_back(m);
        return m;
    }
    void TearDown() override {
        for (auto& m : mobs) m->Destroy();
    }
};

// A range of 0 means no limit, and a limit is exclusive: at 5 the creature at 5 is missed and the
// one at 4.999 found. Camp mode 1 picks another camp, 2 the same camp. The steps build on each
// other, as each new spawn changes the later answers.
TEST_F(NearestTarget, DistanceSidesCampsAndTies) {
    auto self = Spawn(0, 1);
    EXPECT_EQ(Util::SelectNearestTarget(self, 0, true, 1), nullptr);
    auto atFive = Spawn(5, 2);
    EXPECT_EQ(Util::SelectFrontNearestTarget(self, 5, 1), nullptr);
    auto near = Spawn(4.999, 2);
    EXPECT_EQ(Util::SelectFrontNearestTarget(self, 5, 1), near);
    auto tie = Spawn(4.999, 2);
    EXPECT_EQ(Util::SelectFrontNearestTarget(self, 0, 1), tie);  // the later one wins a tie
    auto behind = Spawn(-2, 2);
    auto friendBehind = Spawn(-1, 1);
    EXPECT_EQ(Util::SelectBackNearestTarget(self, 0, 1), behind);
    EXPECT_EQ(Util::SelectBackNearestTarget(self, 0, 2), friendBehind);
    EXPECT_EQ(Util::SelectNearestTarget(self, 0, true, 1), tie);  // front first, though behind is nearer
    auto same = Spawn(0, 2);
    EXPECT_EQ(Util::SelectFrontNearestTarget(self, 0, 0), same);  // equal x counts as in front
    // Turning round puts x = -1 and -2 in front, yet the creature at 0 stays nearest.
    self->forward = false;
    EXPECT_EQ(Util::SelectFrontNearestTarget(self, 0, 0), same);
    (void)atFive;
}

}  // namespace
