// The development server's mail answers met on a game connection: the supply mail a role finds on entering with
// nothing to collect, collecting it into the bag once, refusals for unknown and collected mails, and deleting only
// finished mail, each role's mail its own.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GamePlayer.h"
#include "ServedGame.h"
#include "devserver/DevStore.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Records.h"

namespace {

using devservertest::Player;
using namespace std::chrono_literals;

class MailAnswers : public devservertest::ServedGame {
protected:
    static std::shared_ptr<net::ScSystemMailList> List(Player& p) {
        p.Send<net::CsSystemMailList>([](net::CsSystemMailList&) {});
        return p.Next<net::ScSystemMailList>();
    }
    static std::shared_ptr<net::ScSystemMailReward> Collect(Player& p, std::vector<uint64_t> ids) {
        p.Send<net::CsSystemMailReward>([&](net::CsSystemMailReward& m) { m.mailIds = ids; });
        return p.Next<net::ScSystemMailReward>();
    }
    static uint32_t Held(Player& p, uint16_t type) {
        p.Send<net::CsRoleBagInfo>([](net::CsRoleBagInfo& m) { m.itemType = 0; });
        const auto bag = p.Next<net::ScRoleBagInfo>();
        uint32_t n = 0;
        if (bag)
            for (const auto& i : bag->itemInfo)
                if (i && i->itemTypeId == type) n += i->num;
        return n;
    }
};

TEST_F(MailAnswers, TheSupplyMailIsCollectedIntoTheBagOnceAndDeletedOnlyWhenFinished) {
    Player p(server->port());
    ASSERT_NE(p.Enter(store, "Postie"), 0u);
    const auto list = List(p);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->mailList.size(), 1u);
    const auto mail = list->mailList[0];
    ASSERT_EQ(mail->attachment.size(), 1u);
    EXPECT_EQ(mail->isGet, 0);
    const uint16_t type = mail->attachment[0]->itemTypeId;
    const uint32_t num = mail->attachment[0]->num;
    const uint32_t before = Held(p, type);

    // Not finished yet: deleting it is refused, silently.
    p.Send<net::CsSystemMailDel>([&](net::CsSystemMailDel& m) { m.mailIds = {mail->mailId}; });
    EXPECT_FALSE(p.Next<net::ScSystemMailDel>(300ms));

    // An unknown id, the mail itself (named twice: once), then the mail again.
    p.Send<net::CsSystemMailReward>([&](net::CsSystemMailReward& m) { m.mailIds = {999, mail->mailId, mail->mailId}; });
    const auto unknown = p.Next<net::ScSystemMailReward>();
    const auto got = p.Next<net::ScSystemMailReward>();
    ASSERT_TRUE(unknown && got);
    EXPECT_EQ(unknown->mailId, 999u);
    EXPECT_EQ(unknown->result, 1);
    EXPECT_EQ(got->mailId, mail->mailId);
    EXPECT_EQ(got->result, 0);
    EXPECT_FALSE(p.Next<net::ScSystemMailReward>(300ms)) << "a repeated id is answered once";
    EXPECT_EQ(Held(p, type), before + num);
    const auto again = Collect(p, {mail->mailId});
    ASSERT_TRUE(again);
    EXPECT_EQ(again->result, 2);
    EXPECT_EQ(Held(p, type), before + num) << "collected once only";

    p.Send<net::CsSystemMailDel>([&](net::CsSystemMailDel& m) { m.mailIds = {mail->mailId}; });
    const auto gone = p.Next<net::ScSystemMailDel>();
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->mailId, mail->mailId);
    const auto after = List(p);
    ASSERT_TRUE(after);
    EXPECT_TRUE(after->mailList.empty());
}

TEST_F(MailAnswers, ARoleEnteringWithNothingToCollectFindsANewSupplyMailAndOthersCannotTakeIt) {
    uint64_t first = 0;
    {
        Player p(server->port());
        ASSERT_NE(p.Enter(store, "Keeper"), 0u);
        const auto list = List(p);
        ASSERT_TRUE(list && list->mailList.size() == 1);
        first = list->mailList[0]->mailId;
    }
    {
        // Mail ids are a role's own: another role naming the same id takes its own mail, not the first role's.
        Player other(server->port());
        ASSERT_NE(other.Enter(store, "Thief"), 0u);
        List(other);
        const auto r = Collect(other, {first});
        ASSERT_TRUE(r);
    }
    {
        Player p(server->port());
        ASSERT_TRUE(p.EnterAgain(store, "Keeper"));
        auto list = List(p);
        ASSERT_TRUE(list);
        ASSERT_EQ(list->mailList.size(), 1u) << "still waiting: no second supply";
        EXPECT_EQ(list->mailList[0]->isGet, 0);
        const auto r = Collect(p, {first});
        ASSERT_TRUE(r);
        EXPECT_EQ(r->result, 0);
    }
    Player p(server->port());
    ASSERT_TRUE(p.EnterAgain(store, "Keeper"));
    const auto list = List(p);
    ASSERT_TRUE(list);
    ASSERT_EQ(list->mailList.size(), 2u);
    EXPECT_NE(list->mailList[0]->mailId, first) << "the newest first";
    EXPECT_EQ(list->mailList[0]->isGet, 0);
    EXPECT_EQ(list->mailList[1]->isGet, 1);
}

}  // namespace
