// The development server's unions and pets: only managers manage, a union boss takes no more damage than its
// health and the time fought allow, and a role sets only its own pets fighting, one at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>

#include "ServedGame.h"
#include "devserver/Answers.h"
#include "net/messages/Group09_Friend.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Group28_Assist.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Group24_Union.h"

namespace devservertest {
namespace {

// The helpers return values, where gtest's ASSERT macros cannot be used, so a missing or refused
// answer comes back as 0, false or -1 and the calling test asserts on it.
class SocialAnswers : public ServedGame {
protected:
    // A founds "Wolves" and B joins it; the union's id.
    int64_t Share(Player& a, Player& b) {
        // B can join by the id alone because a new union takes applicants at once; once the
        // founder sets approval, joining would wait and this helper would return 0.
        a.Send<net::CsUnionCreate>([](net::CsUnionCreate& m) { m.name = "Wolves"; });
        const auto made = a.Next<net::ScUnionCreate>();
        if (!made || made->result != 0 || !made->baseinfo) return 0;
        const int64_t id = made->baseinfo->id;
        b.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) { m.unionid = id; });
        const auto joined = b.Next<net::ScUnionAdd>();
        return joined && joined->result == 0 ? id : 0;
    }
    // B applies to A and A agrees.
    static bool Befriend(Player& a, uint64_t ra, Player& b) {
        // The application's id is made by the server, so A has to take it from the notice it
        // receives before it can agree.
        b.Send<net::CsFriendAddApply>([&](net::CsFriendAddApply& m) { m.roleId = ra; });
        const auto applied = a.Next<net::ScFriendApplyDetail>();
        if (!applied || !applied->applyInfo) return false;
        a.Send<net::CsFriendAgree>([&](net::CsFriendAgree& m) { m.applyId = applied->applyInfo->applyId; });
        const auto agreed = a.Next<net::ScFriendAgree>();
        return agreed && agreed->result == 0;
    }
    // Asking also uses the points up: a second call with nothing earned in between gives 0. -1
    // stands for no answer, so it cannot pass for an empty balance.
    static int32_t AssistPoints(Player& p) {
        p.Send<net::CsAssistFriendPoint>([](net::CsAssistFriendPoint&) {});
        const auto r = p.Next<net::ScAssistFriendPoint>();
        return r ? r->points : -1;
    }
    static int8_t Delete(Player& p, uint64_t other) {
        p.Send<net::CsFriendDelete>([&](net::CsFriendDelete& m) { m.roleId = other; });
        const auto r = p.Next<net::ScFriendDelete>();
        return r ? r->result : int8_t{-1};
    }
};

// Alice and Bob are friends and Carol is a stranger to both, so the same partner record can be
// sent once by someone entitled to it and once by someone who is not.
TEST_F(SocialAnswers, AFriendTakenAlongAsAStagePartnerEarnsFriendPointsTold) {
    Player a(server->port()), b(server->port()), c(server->port());
    const uint64_t ra = a.Enter(store, "alice"), rb = b.Enter(store, "bob");
    ASSERT_TRUE(ra && rb && c.Enter(store, "carol"));
    ASSERT_TRUE(Befriend(a, ra, b));
    EXPECT_EQ(AssistPoints(a), 0);

    // Bob is offered his friend Alice, takes her along, and she earns the points, told once.
    b.Send<net::CsAssistList>([](net::CsAssistList&) {});
    const auto offers = b.Next<net::ScAssistList>();
    ASSERT_TRUE(offers);
    // The list may offer others besides friends, so Alice is picked by her role id and not by
    // position.
    const auto alice = std::find_if(offers->assistList.begin(), offers->assistList.end(),
                                    [&](const auto& o) { return o->playerInfo && o->playerInfo->roleId == ra; });
    ASSERT_NE(alice, offers->assistList.end());
    EXPECT_EQ((*alice)->type, 2);
    const auto start = [&](Player& p, const std::shared_ptr<net::PAssistInfo>& partner) {
        p.Send<net::CsChaseTaskStart>([&](net::CsChaseTaskStart& m) {
            m.taskId = 1;
            // The message gets its own copy, as the same offered record is sent again later for
            // Carol.
            m.assistInfo = partner->Clone();
        });
        const auto r = p.Next<net::ScChaseTaskStart>();
        return r ? r->result : int8_t{-1};
    };
    ASSERT_EQ(start(b, *alice), 0);
    EXPECT_EQ(AssistPoints(a), devserver::kFriendAssistPoints);
    EXPECT_EQ(AssistPoints(a), 0) << "told once";
    // Carol, no friend of Alice's, cannot name her.
    EXPECT_NE(start(c, *alice), 0);
    // A refused start must also pay nothing, which the result alone would not show.
    EXPECT_EQ(AssistPoints(a), 0);
}

TEST_F(SocialAnswers, TheFriendOfARunningCoOperationTaskIsNotDeleted) {
    Player a(server->port()), b(server->port());
    const uint64_t ra = a.Enter(store, "alice"), rb = b.Enter(store, "bob");
    ASSERT_TRUE(ra && rb && Befriend(a, ra, b));
    // The task is written straight into Alice's saved state, with Bob as partner, so only the
    // state number differs between the cases and no task has to be played.
    const auto task = [&](int state) {
        return "[{\"uid\":9,\"taskId\":1,\"partner\":" + std::to_string(rb) + ",\"state\":" + std::to_string(state) +
               "}]";
    };
    ASSERT_TRUE(store.SaveState(ra, "coop", task(0)));
    // The record lies under Alice only, yet both directions are tried: Bob's request has to be
    // checked against the other role's tasks, not just his own.
    EXPECT_EQ(Delete(a, rb), 1) << "the owner keeps the partner";
    EXPECT_EQ(Delete(b, ra), 1) << "and the partner the owner";
    // Saving under the same key replaces the running task. Both earlier deletions were refused, so
    // the friendship is still there to be deleted now.
    ASSERT_TRUE(store.SaveState(ra, "coop", task(2)));
    EXPECT_EQ(Delete(b, ra), 0) << "a claimed task binds no one";
}

TEST_F(SocialAnswers, OnlyManagersManageTheUnion) {
    Player a(server->port()), b(server->port());
    const uint64_t ra = a.Enter(store, "alice"), rb = b.Enter(store, "bob");
    ASSERT_TRUE(ra && rb);
    ASSERT_TRUE(Share(a, b));

    // Bob is a plain member here. Each of his three requests is well formed and names a real role
    // or his own union, so his rank is what is left to refuse them.
    b.Send<net::CsUnionKicked>([&](net::CsUnionKicked& m) { m.playerid = static_cast<int64_t>(ra); });
    const auto kick = b.Next<net::ScUnionKicked>();
    ASSERT_TRUE(kick);
    EXPECT_NE(kick->result, 0);
    b.Send<net::CsUnionTitleChange>([&](net::CsUnionTitleChange& m) {
        m.playerid = static_cast<int64_t>(rb);
        m.title = 0;
    });
    const auto title = b.Next<net::ScUnionTitleChange>();
    ASSERT_TRUE(title);
    EXPECT_NE(title->result, 0);
    b.Send<net::CsUnionBossOpen>([](net::CsUnionBossOpen&) {});
    const auto open = b.Next<net::ScUnionBossOpen>();
    ASSERT_TRUE(open);
    EXPECT_NE(open->result, 0);

    // The president removes the member, who hears of it.
    a.Send<net::CsUnionKicked>([&](net::CsUnionKicked& m) { m.playerid = static_cast<int64_t>(rb); });
    const auto removed = b.Next<net::ScUnionBeExit>();
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->roleid, static_cast<int64_t>(rb));
}

// Join conditions: automatic 0 lets applicants of the level in at once; automatic 1 (its level then unused, 0)
// makes every application wait for a manager, who accepts it.
TEST_F(SocialAnswers, WithApprovalAnApplicationWaitsForAManager) {
    Player a(server->port()), b(server->port());
    const uint64_t ra = a.Enter(store, "alice"), rb = b.Enter(store, "bob");
    ASSERT_TRUE(ra && rb);
    a.Send<net::CsUnionCreate>([](net::CsUnionCreate& m) { m.name = "Wolves"; });
    const auto made = a.Next<net::ScUnionCreate>();
    ASSERT_TRUE(made && made->baseinfo);
    // A fresh union starts without approval; the change below is what makes Bob's application
    // wait.
    EXPECT_EQ(made->baseinfo->automatic, 0);
    a.Send<net::CsUnionLevelSet>([](net::CsUnionLevelSet& m) {
        m.minlevel = 1;
        m.isopen = 1;
        m.automaticlevel = 0;
    });
    // Reading this answer before Bob applies fixes the order: the two connections are served
    // independently, and an application arriving ahead of the setting would be let in at once.
    const auto set = a.Next<net::ScUnionLevelSet>();
    ASSERT_TRUE(set);
    EXPECT_EQ(set->result, 0);
    const int64_t id = made->baseinfo->id;
    b.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) { m.unionid = id; });
    const auto notice = a.Next<net::ScUnionApplyNotice>();
    ASSERT_TRUE(notice);
    ASSERT_EQ(notice->playerinfo.size(), 1u);
    EXPECT_EQ(notice->playerinfo[0]->roleId, rb);
    a.Send<net::CsUnionApplySolve>([&](net::CsUnionApplySolve& m) {
        // Type 0 accepts the listed applicants; num in the answer counts those settled, here one.
        m.type = 0;
        m.playerid = {static_cast<int64_t>(rb)};
    });
    const auto solved = a.Next<net::ScUnionApplySolve>();
    ASSERT_TRUE(solved);
    EXPECT_EQ(solved->num, 1);
    // This answers Bob's application from before the approval. The count of 2 is the founder and
    // Bob.
    const auto joined = b.Next<net::ScUnionAdd>();
    ASSERT_TRUE(joined && joined->baseinfo);
    EXPECT_EQ(joined->baseinfo->playernum, 2);
}

TEST_F(SocialAnswers, BossDamageCountsInFullWithinWhatAFightSinceTheGrantCouldDealAndIsRefusedBeyond) {
    // Shared with the server, which may read it until it stops.
    const auto seconds = std::make_shared<std::atomic<int>>(0);
    // The base time is taken once, when the lambda is made, so the server's clock stands still and
    // moves only when the test changes the seconds. How fast the test runs then has no effect on
    // the damage allowed.
    server->SetClock(
        [seconds, base = std::chrono::steady_clock::now()] { return base + std::chrono::seconds(seconds->load()); });
    Player a(server->port()), b(server->port());
    ASSERT_TRUE(a.Enter(store, "alice") && b.Enter(store, "bob"));
    ASSERT_TRUE(Share(a, b));
    a.Send<net::CsUnionBossOpen>([](net::CsUnionBossOpen&) {});
    const auto open = a.Next<net::ScUnionBossOpen>();
    ASSERT_TRUE(open && open->bossinfo);
    ASSERT_EQ(open->result, 0);
    // The boss's health before any damage; all later amounts are reckoned from it.
    const int32_t full = open->bossinfo->remianblood;

    // Damage outside a fight is refused; inside, more than the role could deal since the grant is refused and counts
    // nothing, while a fast client's damage, ahead of the wall clock, counts in full.
    b.Send<net::CsUnionBossHurt>([](net::CsUnionBossHurt& m) { m.myhurt = 10; });
    b.Send<net::CsUnionBossKill>([&](net::CsUnionBossKill& m) { m.bossid = open->bossinfo->bossid; });
    const auto fight = b.Next<net::ScUnionBossKill>();
    ASSERT_TRUE(fight);
    ASSERT_EQ(fight->result, 0);
    b.Send<net::CsUnionBossHurt>([](net::CsUnionBossHurt& m) { m.myhurt = 2000000000; });
    b.Send<net::CsUnionBossHurt>([&](net::CsUnionBossHurt& m) { m.myhurt = full / 2; });
    // The first hurt answer Bob sees must already show half the health gone, so neither refused
    // claim was counted or answered. With a health of 101, the half is 50 and 51 remain; had the
    // 10 counted, it would be 41.
    const auto first = b.Next<net::ScUnionBossHurt>();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->remiablood, full - full / 2);
    // The refused claim came earlier on the same connection than the one just answered, so its log
    // line is already written.
    const auto lines = server->log();
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("boss damage 2000000000 of role") != std::string::npos;
    }));

    // Long enough later, the boss takes no more than it has left and closes.
    *seconds = 600;
    b.Send<net::CsUnionBossHurt>([&](net::CsUnionBossHurt& m) { m.myhurt = full; });
    const auto last = b.Next<net::ScUnionBossHurt>();
    ASSERT_TRUE(last);
    EXPECT_EQ(last->remiablood, 0);
    // Alice dealt no damage, yet hears of the closing as a member of the union.
    const auto closed = a.Next<net::ScUnionBossClose>();
    ASSERT_TRUE(closed);
    // The recorded damage must be what the boss really lost, not what was claimed. With a health
    // of 101, Bob is credited 50 and then 51, which makes 101, although his claims add up to 151.
    int64_t total = 0;
    for (const auto& h : closed->player) total += h->hurt;
    EXPECT_EQ(total, full);
}

TEST_F(SocialAnswers, ARoleSetsOnlyItsOwnPetFighting) {
    Player a(server->port()), b(server->port());
    ASSERT_TRUE(a.Enter(store, "alice") && b.Enter(store, "bob"));
    a.Send<net::CsPetInfos>([](net::CsPetInfos&) {});
    const auto pets = a.Next<net::ScPetInfos>();
    ASSERT_TRUE(pets);
    // A new role owns exactly one pet, which gives the test an id that is real but not Bob's.
    ASSERT_EQ(pets->pets.size(), 1u);
    const uint64_t mine = pets->pets[0]->itemId;

    b.Send<net::CsPetStatus>([&](net::CsPetStatus& m) {
        m.petId = mine;
        m.status = 1;
    });
    const auto refused = b.Next<net::ScPetStatus>();
    ASSERT_TRUE(refused);
    EXPECT_NE(refused->response, 0);
    // The refusal carries no status list, so Bob's client has nothing to apply.
    EXPECT_TRUE(refused->petStatus.empty());

    a.Send<net::CsPetStatus>([&](net::CsPetStatus& m) {
        m.petId = mine;
        m.status = 1;
    });
    const auto set = a.Next<net::ScPetStatus>();
    ASSERT_TRUE(set);
    EXPECT_EQ(set->response, 0);
    // Only the pet that changed is listed, as no other was fighting before.
    ASSERT_EQ(set->petStatus.size(), 1u);
    EXPECT_EQ(set->petStatus[0]->status, 1);
    // Asked again because the answer above could merely echo the request; the fresh list shows
    // that the server kept the status.
    a.Send<net::CsPetInfos>([](net::CsPetInfos&) {});
    const auto again = a.Next<net::ScPetInfos>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->pets[0]->growAttr->petAttr->status, 1);
}

}  // namespace
}  // namespace devservertest
