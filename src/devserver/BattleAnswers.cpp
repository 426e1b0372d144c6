#include "devserver/Answers.h"
#include "net/messages/Group15_Chase.h"
#include "net/messages/Records.h"

namespace devserver {

namespace {

// The development content's campaign tasks play the stage of their own number (task 1 plays the sample stage 1).
constexpr int8_t kSuccess = 0;
constexpr uint8_t kAllStars = 3;
// What a won stage gives: a little gold and experience.
constexpr int32_t kRewardCoin = 100, kRewardExp = 50;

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
        }
        c.Send(*r);
        server.Note("chase over with state " + std::to_string(m.state));
    });
}

}  // namespace devserver
