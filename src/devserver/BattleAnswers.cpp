#include "devserver/Answers.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group13_World.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

// The development content's campaign tasks play the stage of their own number (task 1 plays the sample stage 1).
constexpr int8_t kSuccess = 0;
constexpr uint8_t kAllStars = 3;
// What a won stage gives: a little gold and experience.
constexpr int32_t kRewardCoin = 100, kRewardExp = 50;
// The money kind of gold in the role's money messages.
constexpr int8_t kGold = 1;
// The matchmaker's estimated wait in seconds; nobody is paired, so the lobby's matching runs out and cancels.
constexpr uint16_t kMatchEstimate = 10;
// A role with no ranked match yet: unranked, in the first dan, no score.
constexpr uint8_t kFirstDan = 1;

}  // namespace

void RegisterBattleAnswers(GameServer& server) {
    // A stage's start is granted at once, for its first entry; revivals are not offered.
    server.On<net::CsChaseTaskStart>([&server](Client& c, net::CsChaseTaskStart& m) {
        auto r = Make<net::ScChaseTaskStart>();
        r->result = 0;
        r->stageId = m.taskId;
        r->isFirst = 1;
        c.Send(*r);
        server.Note("chase start " + std::to_string(m.taskId) + " for account " +
                    std::to_string(c.account.value_or(0)));
    });
    // A result is taken as the client reports it: a success wins three stars and the reward, anything else none.
    // The reward is the role's at once: its gold and experience are saved and sent before the result.
    server.On<net::CsChaseTaskOver>([&server](Client& c, net::CsChaseTaskOver& m) {
        auto r = Make<net::ScChaseTaskOver>();
        const bool won = m.state == kSuccess;
        r->result = 0;
        r->overStar = won ? kAllStars : 0;
        if (won) {
            auto reward = Make<net::PReward>();
            reward->coin = kRewardCoin;
            reward->expr = kRewardExp;
            r->reward = reward;
            if (c.role) {
                c.role->coin += kRewardCoin;
                c.role->exp += kRewardExp;
                server.store().UpdateRole(*c.role);
                auto money = Make<net::ScRoleMoneyInfo>();
                money->type = kGold;
                money->num = c.role->coin;
                c.Send(*money);
                auto exp = Make<net::ScRoleExprChange>();
                exp->expr = c.role->exp;
                c.Send(*exp);
            }
        }
        c.Send(*r);
        server.Note("chase over with state " + std::to_string(m.state));
        // What the client reported of the fight, for the road's checks.
        if (const auto& d = m.overData) {
            std::string line = "chase over data health " + std::to_string(static_cast<int>(d->health)) + " combo " +
                               std::to_string(d->combo) + " hits " + std::to_string(d->beHitTimes) + " attack " +
                               std::to_string(d->attack) + " kills";
            for (const auto& k : d->killMonsters)
                if (k) line += " " + std::to_string(k->monsterId) + "x" + std::to_string(k->num);
            server.Note(line);
        }
    });
    // Free and ranked matching are accepted with the estimated wait; a cancel is confirmed.
    server.On<net::CsMatchSingle>([&server](Client& c, net::CsMatchSingle&) {
        auto r = Make<net::ScMatchSingle>();
        r->result = 0;
        r->estimated = kMatchEstimate;
        c.Send(*r);
        server.Note("free matching");
    });
    server.On<net::CsMatchPvprank>([&server](Client& c, net::CsMatchPvprank&) {
        auto r = Make<net::ScMatchPvprank>();
        r->result = 0;
        r->estimated = kMatchEstimate;
        c.Send(*r);
        server.Note("ranked matching");
    });
    server.On<net::CsMatchCancel>([&server](Client& c, net::CsMatchCancel&) {
        auto r = Make<net::ScMatchCancel>();
        r->result = 0;
        c.Send(*r);
        server.Note("matching cancelled");
    });
    // The world ranking: the asking role alone, unranked.
    server.On<net::CsWorldRankInfo>([&server](Client& c, net::CsWorldRankInfo&) {
        auto r = Make<net::ScWorldRankInfo>();
        r->rank = 0;
        r->danLv = kFirstDan;
        r->score = 0;
        if (c.role) {
            auto own = Make<net::PRank>();
            own->roleId = c.role->roleId;
            own->name = c.role->name;
            own->danLv = kFirstDan;
            r->ranks.push_back(own);
        }
        c.Send(*r);
        server.Note("world ranking");
    });
}

}  // namespace devserver
