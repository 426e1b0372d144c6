/*
 * Follows buffs through their whole life on two plain creatures, an owner and an enemy: creation
 * and stacking, delay, ticking, triggers, shields, removal and reuse from the pool. Tests build a
 * row, change it as needed and hand it to Give, which initialises it and creates the buff. Time
 * passes only through Step, so the checks can look at the moment between marking a buff and
 * destroying it. Chance comes from a queue of draws that a test fills in the order in which the
 * code will ask for them.
 */
#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "../CombatFixture.h"
#include "combat/buff/Buff.h"
#include "combat/buff/BuffTriggers.h"
#include "combat/damage/BattleRandom.h"
#include "combat/damage/DamageInfo.h"
#include "core/Event.h"

namespace {

using combat::BattleRandom;
using combat::Buff;
using combat::BuffInfo;
using combat::Creature;
using combat::DamageInfo;
using F = combat::CreatureFields;
using E = BuffInfo::EffectTypes;
using TT = BuffInfo::BuffTriggerTypes;
using Apply = BuffInfo::ApplyTypes;

class BuffTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        // Hands out the queued numbers from the front and falls back to 0.5 when the queue is
        // empty, so a test lists only the draws that matter to it.
        BattleRandom::draw.Set([this] {
            if (draws.empty()) return 0.5;
            const double d = draws.front();
            draws.pop_front();
            return d;
        });
        owner = Make();
        enemy = Make();
    }

    // A row with effects (type and parameters each) and an optional trigger.
    static std::shared_ptr<BuffInfo> Row(int32_t id, std::vector<std::pair<E, std::vector<double>>> effects,
                                         TT trigger = TT::Normal, std::vector<double> triggerParams = {}) {
        // The row is returned without being initialised, so that a test can still set priorities,
        // intervals or formulas. Its trigger always exists and is Normal unless another one is
        // asked for.
        auto info = std::make_shared<BuffInfo>();
        info->ID = id;
        info->textID = 1;
        for (auto& [type, params] : effects) {
            auto e = std::make_shared<BuffInfo::BuffEffect>();
            e->type = type;
            e->paramss = params;
            info->buffEffects.push_back(e);
        }
        info->trigger = std::make_shared<BuffInfo::BuffTrigger>();
        info->trigger->type = trigger;
        info->trigger->paramss = triggerParams;
        return info;
    }
    static void Ready(BuffInfo& info) { info.Initialize(); }
    // Initialises on every call, so the same row can be given several times. The default duration
    // of 0 makes a buff that does not run out.
    std::shared_ptr<Buff> Give(const std::shared_ptr<BuffInfo>& info, int32_t duration = 0,
                               std::shared_ptr<Creature> source = nullptr) {
        Ready(*info);
        return Buff::Create(info, owner, source, duration);
    }
    void Step(int32_t ms, int frames = 1) {
        for (int i = 0; i < frames; ++i) owner->UpdateBuffs(ms);
    }
    // The amount is fixed beforehand, unlike in Strike. It comes from the enemy unless another
    // creature is named.
    void Hit(int32_t amount, std::shared_ptr<Creature> from = nullptr) {
        owner->TakeDamage(from ? from : enemy, DamageInfo::CreatePreCalculate(amount));
    }
    // An attack that is not fixed in advance, as hits and buff triggers see them.
    void Strike(int32_t amount) {
        owner->TakeDamage(enemy, DamageInfo::Create(amount, combat::CreatureElementTypes::None, 0, false, nullptr,
                                                    false, false));
    }

    std::deque<double> draws;
    std::shared_ptr<Creature> owner, enemy;
};

TEST_F(BuffTest, ApplyTypesReplaceOrStack) {
    auto first = Row(1, {{E::Invincible, {}}});
    first->applyType = Apply::Override;
    first->priority = 2;
    auto a = Give(first);
    auto equal = Row(2, {{E::Invincible, {}}, {E::Rage, {}}});
    equal->applyType = Apply::Override;
    // An equal priority is enough to replace, and the old buff is marked with the reason 3. It
    // stays in the list until the next update.
    equal->priority = 2;
    auto b = Give(equal);
    EXPECT_TRUE(a->pendingDestroy());
    EXPECT_EQ(a->interrupted(), 3);
    auto lower = Row(3, {{E::Rage, {}}});
    lower->applyType = Apply::Override;
    lower->priority = 1;
    auto c = Give(lower);
    EXPECT_FALSE(b->pendingDestroy()) << "a lower priority stays beside it";
    EXPECT_FALSE(c->pendingDestroy());

    auto ex = Row(4, {{E::HawkEye, {}}});
    ex->applyType = Apply::OverrideEx;
    ex->priority = 9;
    auto d = Give(ex);
    // This row leaves its priority unset while the buff in place has 9, so it is the ID alone that
    // decides.
    auto ex2 = Row(4, {{E::HawkEye, {}}});
    ex2->applyType = Apply::OverrideEx;
    auto e = Give(ex2);
    EXPECT_TRUE(d->pendingDestroy()) << "OverrideEx replaces the same ID whatever the priority";
    // Both buffs share this row, so the rule now applies to them too: e has no source and f has
    // the enemy, hence they stand side by side.
    ex2->dependSource = true;
    auto f = Buff::Create(ex2, owner, enemy);
    EXPECT_FALSE(e->pendingDestroy()) << "with dependSource only a buff from the same source";

    auto discard = Row(5, {{E::ClearAttackBox, {}}});
    discard->applyType = Apply::Discard;
    ASSERT_TRUE(Give(discard));
    EXPECT_FALSE(Buff::Create(discard, owner, nullptr)) << "the same ID is not created twice";
    discard->dependSource = true;
    EXPECT_TRUE(Buff::Create(discard, owner, enemy)) << "but from another source it is";

    // Buff 1 was replaced above but only marked, so a search through the list still finds it. The
    // update below destroys it and takes it out.
    EXPECT_TRUE(owner->HasBuff([&](const Buff& x) { return x.ID() == 1; })) << "the first in the list";
    Step(33);
    EXPECT_TRUE(a->destroyed());
    EXPECT_FALSE(owner->HasBuff(1));
    EXPECT_FALSE(owner->GetBuffByID(1));
}

TEST_F(BuffTest, LookupsSeeDestroyedBuffsUntilTheFrameDropsThem) {
    auto row = Row(7, {{E::HawkEye, {}}});
    auto b = Give(row);
    EXPECT_TRUE(owner->HawkEye());
    b->Destroy();  // as the pool would, before the list drops it
    // The lookups differ for a destroyed buff that is still listed: HasBuff by ID and
    // GetBuffsByType skip it, while HasBuffType and GetBuffByID still report it. Check the state
    // of what the latter return.
    EXPECT_FALSE(owner->HasBuff(7));
    EXPECT_TRUE(owner->HasBuffType(E::HawkEye));
    EXPECT_EQ(owner->GetBuffByID(7), b);
    EXPECT_TRUE(owner->GetBuffsByType(E::HawkEye).empty());
    EXPECT_FALSE(owner->HawkEye()) << "its effect was wound down";

    auto element = Row(8, {{E::Rage, {}}});
    Ready(*element);
    auto made = Buff::Create(element, owner, nullptr, 0, 0);
    EXPECT_TRUE(owner->elementAffected());
    // Clearing destroys the buffs and empties the list at once, without waiting for an update.
    owner->ClearBuffs();
    EXPECT_FALSE(owner->elementAffected());
    EXPECT_TRUE(owner->GetBuffList().empty());
    EXPECT_TRUE(made->destroyed());
}

TEST_F(BuffTest, DelayDurationAndEnding) {
    // Raises attack by a share of 0.1, so 200 becomes 220. The fourth parameter, 0, has the gain
    // taken back at the end.
    auto row = Row(10, {{E::ModifyAttribute, {7, 0.1, 1, 0, 0, 0}}});
    row->delay = BuffInfo::DefaultGrowInt(500);
    owner->attack(200);
    auto b = Give(row, 3000);
    EXPECT_EQ(owner->attack(), 200) << "nothing during the delay";
    Step(250);
    EXPECT_EQ(owner->attack(), 200);
    EXPECT_EQ(b->duration, 3000) << "the duration waits for the delay";
    Step(250);
    EXPECT_EQ(owner->attack(), 220);
    // The frame that completes the delay of 500 is also charged in full to the duration: 3000 -
    // 250 = 2750. Eleven more steps of 250 then bring it to exactly 0.
    EXPECT_EQ(b->duration, 3000 - 250) << "activation goes on in the same frame";
    Step(250, 11);
    EXPECT_EQ(b->duration, 0);
    EXPECT_TRUE(b->pendingDestroy());
    EXPECT_FALSE(b->destroyed()) << "it ends at the next update";
    Step(33);
    EXPECT_TRUE(b->destroyed());
    EXPECT_EQ(owner->attack(), 200) << "resetFields with notRest 0 undoes the gain";

    auto keep = Row(11, {{E::ModifyAttribute, {7, 0.1, 1, 1, 0, 0}}});
    auto k = Give(keep, 100);
    // The first step uses up the 100 ms and marks the buff, the second destroys it.
    Step(200, 2);
    EXPECT_TRUE(k->destroyed());
    EXPECT_EQ(owner->attack(), 220) << "notRest keeps it";

    auto forever = Row(12, {{E::HawkEye, {}}});
    auto p = Give(forever);
    EXPECT_TRUE(p->infinity());
    // However much time passes, a buff given with a duration of 0 is not marked by it.
    Step(100000);
    EXPECT_FALSE(p->pendingDestroy());
    p->Remove(1, true);
    EXPECT_TRUE(p->pendingDestroy());
    EXPECT_EQ(p->interrupted(), 1);
}

TEST_F(BuffTest, ApplyCountsAndKeyEffects) {
    auto counted = Row(20, {{E::Rage, {1, 1}}});
    // Two applications, 100 ms apart. The second one uses the effect up and so ends the buff long
    // before its 100000 ms.
    counted->buffEffects[0]->interval = BuffInfo::DefaultGrowInt(100);
    counted->buffEffects[0]->applyCount = BuffInfo::DefaultGrowInt(2);
    auto b = Give(counted, 100000);
    int triggers = 0;
    owner->AddEventListener("OnBuffTrigger",
                            core::Handler::BindEvent<core::Event_>(this, "t", [&](core::Event_&) { ++triggers; }));
    Step(100);
    EXPECT_FALSE(b->pendingDestroy());
    Step(100);
    EXPECT_EQ(triggers, 2);
    EXPECT_TRUE(b->pendingDestroy()) << "all effects used up, whatever the duration";
    auto fresh = Row(21, {{E::HawkEye, {}}});
    auto created = Give(fresh);
    // With true as the second argument, Remove passes over a buff from the current frame, so a
    // buff just given survives a removal that follows at once.
    created->Remove(1, true);
    EXPECT_FALSE(created->pendingDestroy()) << "created in this frame";
    Step(33);
    created->Remove(1, true);
    EXPECT_TRUE(created->pendingDestroy()) << "one frame later it goes";
}

TEST_F(BuffTest, ShieldAbsorbsUntilUsedUp) {
    // The shield holds 100. The first strike leaves 100 - 60 = 40, and the second of 70 gets 70 -
    // 40 = 30 through to the health.
    auto row = Row(30, {{E::Shield, {100, 1}}});
    row->buffEffects[0]->keyEffect = true;
    auto b = Give(row);
    Strike(60);
    EXPECT_EQ(owner->health(), 1000) << "fully absorbed";
    EXPECT_DOUBLE_EQ(b->slot(0).maxAmount0, 40);
    Strike(70);
    EXPECT_EQ(owner->health(), 1000 - 30);
    EXPECT_EQ(b->activeEffectCount(), 0) << "a key shield used up ends the buff";
    // Having no active effect left does not mark the buff by itself; the next update does.
    Step(33);
    EXPECT_TRUE(b->pendingDestroy());

    Hit(50);
    owner->health(1000);
    // This shield acts only on a hit above its 100. The strike of 80 passes whole, and the one of
    // 250 costs 100 health and empties the shield.
    auto burst = Row(31, {{E::ShieldForBurst, {100, 1}}});
    auto s = Give(burst);
    owner->health(1000);
    Strike(80);
    EXPECT_EQ(owner->health(), 920) << "a hit below the cap passes";
    Strike(250);
    EXPECT_EQ(owner->health(), 820) << "a burst is cut to 100";
    EXPECT_DOUBLE_EQ(s->slot(0).maxAmount0, 0);
}

// A buff taken again from the pool measures and shields its new owner only: the formula methods and the listeners
// it had in its first life are its own, not its first owner's.
TEST_F(BuffTest, APooledBuffServesItsNextOwnerOnly) {
    auto row = Row(32, {{E::Shield, {}}});
    // The shield's size comes from the formula and is measured on the creature that bears the
    // buff: 100 for an owner with 1000 health, 50 for one with 500.
    row->buffEffects[0]->expression.body = "Owner(27) * 0.1";  // a tenth of the owner's health
    auto first = Give(row);
    EXPECT_DOUBLE_EQ(first->slot(0).maxAmount0, 100);
    first->Remove(0);
    // The removed buff goes back to the pool only once an update has destroyed it.
    Step(33);
    ASSERT_TRUE(first->destroyed());

    enemy->health(500);
    auto second = Buff::Create(row, enemy, nullptr, 0);
    // From here first and second are the same object, so a handle kept from an earlier life shows
    // the new buff's state.
    ASSERT_EQ(second.get(), first.get()) << "the pool hands the same buff out again";
    EXPECT_DOUBLE_EQ(second->slot(0).maxAmount0, 50);
    Strike(30);
    EXPECT_EQ(owner->health(), 970) << "the first owner is no longer shielded";
    enemy->TakeDamage(owner,
                      DamageInfo::Create(30, combat::CreatureElementTypes::None, 0, false, nullptr, false, false));
    EXPECT_EQ(enemy->health(), 500) << "the new one is";
}

// A removal walk whose listeners start another walk of the same list, and give a buff while it runs: each walk
// ends its own buffs, and the buff given meanwhile stays.
TEST_F(BuffTest, NestedRemovalWalks) {
    auto a = Give(Row(50, {{E::Invincible, {}}}));
    auto b = Give(Row(51, {{E::Invincible, {}}}));
    auto laterRow = Row(50, {{E::Invincible, {}}});
    std::vector<std::shared_ptr<Buff>> later;
    std::vector<Buff*> told;
    int32_t receiver = 0;
    // Registered under a receiver of its own, so that it can be taken off again at the end, before
    // the local variables it captures are gone.
    owner->AddEventListener("OnBuffRemove",
                            core::Handler::BindEvent<core::Event_>(&receiver, &receiver, [&](core::Event_& e) {
                                auto removed = std::any_cast<std::shared_ptr<Buff>>(e.param1);
                                told.push_back(removed.get());
                                // Only the end of buff 50 starts the inner walk. Without this
                                // line, the removal of 51 would give more buffs and begin yet
                                // another walk.
                                if (removed != a) return;
                                for (int i = 0; i < 4; ++i)
                                    later.push_back(Give(laterRow));  // the inner walk's copy is longer
                                owner->RemoveBuff(51);
                            }));
    owner->RemoveBuff(50);
    // The outer walk reports a, and the walk started inside it reports b. Each is told once.
    EXPECT_EQ(told, (std::vector<Buff*>{a.get(), b.get()}));
    EXPECT_TRUE(a->pendingDestroy() && b->pendingDestroy());
    for (const auto& l : later) EXPECT_FALSE(l->pendingDestroy()) << "given during the walk, not visited by it";
    owner->RemoveEventListener(&receiver);
}

TEST_F(BuffTest, HealCapsAndDamageOverTime) {
    // Every tick takes 0.05 of 1000, which is 50, out of a total of 120. Two full ticks leave 20
    // for the third, after which the effect is no longer active.
    auto row = Row(40, {{E::Heal, {-0.05, 0, 0, 0, 120, 1}}});
    row->buffEffects[0]->interval = BuffInfo::DefaultGrowInt(1000);
    auto b = Give(row, 100000);
    Step(1000);
    EXPECT_EQ(owner->health(), 950) << "a negative heal deals damage";
    Step(1000);
    EXPECT_EQ(owner->health(), 900);
    Step(1000);
    EXPECT_EQ(owner->health(), 880) << "the third tick is cut to the 20 left";
    EXPECT_DOUBLE_EQ(b->slot(0).maxAmount0, 0);
    EXPECT_FALSE(b->slot(0).actived);

    auto heal = Row(41, {{E::Heal, {300, 1}}});
    Give(heal);
    // The owner stands at 880, so only 120 of the 300 are used.
    EXPECT_EQ(owner->health(), 1000) << "a heal restores only what is missing";
}

TEST_F(BuffTest, TriggerChanceUsesTheBattleDraw) {
    auto row = Row(50, {{E::Rage, {5, 1}}}, TT::TakeDamage);
    row->trigger->chance = 0.3;
    Give(row);
    const double rage = owner->rage();
    // The draw must lie below the chance: 0.3 against 0.3 fails and 0.2999 fires.
    draws = {0.3};
    Strike(10);
    EXPECT_EQ(owner->rage(), rage) << "a draw of exactly the chance does not fire";
    draws = {0.2999};
    Strike(10);
    EXPECT_EQ(owner->rage(), rage + 5);
    draws = {0.1};
    Hit(10);
    EXPECT_EQ(owner->rage(), rage + 10) << "fixed amounts are damage too";
}

TEST_F(BuffTest, PercentAndTotalDamageSteps) {
    // Fires once for every 100 damage and carries the rest over, so the 50 left from 350 and the
    // next 50 make the fourth firing.
    auto percent = Row(60, {{E::Rage, {1, 1}}}, TT::PercentDamage, {0, 100, 1});
    Give(percent);
    const double rage = owner->rage();
    Strike(350);
    EXPECT_EQ(owner->rage(), rage + 3) << "350 against 100 fires three times and keeps 50";
    Strike(50);
    EXPECT_EQ(owner->rage(), rage + 4);

    // The first buff has to go, as its rage would mix with the second's, and the steps are counted
    // against a fresh 1000 health.
    owner->ClearBuffs();
    owner->health(1000);
    // The steps are sorted to 0.1, 0.3 and 0.5 and paired with the effects in row order. The
    // damage adds up to 120, 320 and 520, passing one step each time. The gains of 1, 2 and 4 show
    // which effect fired.
    auto total = Row(61, {{E::Rage, {1, 1}}, {E::Rage, {2, 1}}, {E::Rage, {4, 1}}}, TT::TotalDamage, {0.3, 0.1, 0.5});
    Give(total);
    const double before = owner->rage();
    Strike(120);
    EXPECT_EQ(owner->rage(), before + 1);
    Strike(200);
    EXPECT_EQ(owner->rage(), before + 3);
    Strike(200);
    EXPECT_EQ(owner->rage(), before + 7);
}

TEST_F(BuffTest, HealthTriggerSwitchesEffects) {
    owner->attack(100);
    // The negative first parameter makes this a buff for low health: it is active at 200 of 1000
    // and inactive at 800, with 0.3 as the limit.
    auto row = Row(70, {{E::ModifyAttribute, {7, 50, 0, 0, 0, 0}}}, TT::Health, {-0.3, 0});
    auto b = Give(row);
    EXPECT_FALSE(b->actived());
    EXPECT_EQ(owner->attack(), 100);
    // Setting the health switches the effect at once, with no update in between, and the flat 50
    // comes and goes with it.
    owner->health(200);
    EXPECT_TRUE(b->actived());
    EXPECT_EQ(owner->attack(), 150);
    owner->health(800);
    EXPECT_FALSE(b->actived());
    EXPECT_EQ(owner->attack(), 100);
}

TEST_F(BuffTest, ReflectionAndDurationChanges) {
    auto row = Row(80, {{E::ReflectDamage, {0.5, 0, 0.25}}});
    Give(row);
    draws = {0.5, 0.3};  // the trigger's draw, then the reflect chance
    Strike(100);
    EXPECT_EQ(enemy->health(), 1000) << "the drawn number is above 0.25";
    // Here a draw equal to the chance counts, unlike in a trigger's own chance. Half of the 100
    // then goes back to the enemy.
    draws = {0.5, 0.25};
    Strike(100);
    EXPECT_EQ(enemy->health(), 950);

    // The target is 2000 and the buff has 1000, but the last parameter limits the step to 500.
    auto longer = Row(81, {{E::SetDuration, {2000, 0, 0, 500}}});
    auto b = Give(longer, 1000);
    EXPECT_EQ(b->duration, 1500) << "only 500 ms are added";
}

TEST_F(BuffTest, MarksListTheOwnerOnItsSource) {
    auto row = Row(95, {{E::Mark, {}}});
    Ready(*row);
    // The roles are swapped: the enemy bears the buff and the owner is its source. That is why the
    // update below runs on the enemy and not through Step.
    auto mark = Buff::Create(row, enemy, owner, 1000);
    EXPECT_TRUE(owner->Marked(*enemy)) << "the buff's owner joins its source's list";
    EXPECT_FALSE(enemy->Marked(*owner));
    mark->Remove(0);
    enemy->UpdateBuffs(33);
    EXPECT_FALSE(owner->Marked(*enemy)) << "the end takes it off again";
}

}  // namespace
