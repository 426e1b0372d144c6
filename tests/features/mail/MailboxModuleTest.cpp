// The mail module: the list as the server sends it (the first 100 positions, each id once, newest first), new
// mails with a full mailbox, the attachment summary, the requests and the deletion replies.
#include <gtest/gtest.h>

#include "MailFixture.h"

namespace mailtest {
namespace {

// Ids 1 to 150 get the times 1001 to 1150, so the order sent is oldest first and the module has to
// turn it round.
TEST_F(MailTest, TheListKeepsTheFirstHundredPositionsEachIdOnceNewestFirst) {
    std::vector<std::shared_ptr<net::PMail>> mails;
    for (uint64_t i = 1; i <= 150; ++i) mails.push_back(Mail(i, static_cast<uint32_t>(1000 + i)));
    // Three repeats among the first hundred use up their positions.
    mails[10] = Mail(3, 5000);
    // The repeats replace ids 11, 21 and 31 and carry the time 5000. If a repeat won over the
    // first occurrence, its id would move to the front of the list.
    mails[20] = Mail(4, 5000);
    mails[30] = Mail(5, 5000);
    MailList(mails);
    // 100 positions less 3 repeats leave 97. The freed places are not filled from further down,
    // which is why id 101 is absent below.
    ASSERT_EQ(mailbox->allMails().size(), 97u);
    EXPECT_EQ(Ids().front(), 100u);
    EXPECT_EQ(Ids().back(), 1u);
    EXPECT_EQ(mailbox->FindMail(3)->time, 1003u) << "the first occurrence wins";
    EXPECT_FALSE(mailbox->FindMail(101));
    EXPECT_TRUE(mailEvents.empty()) << "a new list raises nothing";

    MailList({});
    EXPECT_EQ(mailbox->allMails().size(), 97u) << "an empty list leaves the held one";
}

TEST_F(MailTest, ANewMailJoinsOnceAndAFullMailboxGivesUpItsOldest) {
    MailList({Mail(1, 100, {{3003, 2}}), Mail(2, 200)});
    // The same id comes again with a later time and 7 items instead of 2. Had it replaced the
    // listed mail, id 1 would lead the list and the summary would show 7.
    NewMail(Mail(1, 900, {{3003, 7}}));
    EXPECT_EQ(Ids(), (std::vector<uint64_t>{2, 1}));
    EXPECT_EQ(mailbox->FindMail(1)->time, 100u) << "the listed copy stays";
    EXPECT_EQ(Summary(), (Items{{3003, 2}}));

    std::vector<std::shared_ptr<net::PMail>> full;
    for (uint64_t i = 1; i <= 100; ++i) full.push_back(Mail(i, static_cast<uint32_t>(1000 + i)));
    MailList(full);
    // The mailbox holds 100 mails, the oldest being id 1 with time 1001. The new one makes 101,
    // and the lowest time goes.
    NewMail(Mail(500, 9999));
    ASSERT_EQ(mailbox->allMails().size(), 100u);
    EXPECT_EQ(Ids().front(), 500u) << "the newest is shown";
    EXPECT_FALSE(mailbox->FindMail(1)) << "the oldest made room";
    // Time 10 is below that of every held mail, so the mail that has just arrived is itself the
    // one dropped.
    NewMail(Mail(501, 10));
    EXPECT_FALSE(mailbox->FindMail(501)) << "a mail older than all hundred is the oldest itself";
    EXPECT_EQ(mailbox->allMails().size(), 100u);
}

TEST_F(MailTest, TheSummaryMergesByTypeSkipsOtherClassesAndShrinksPerCollectedMail) {
    // Item 3003 adds up to 5 + 5 = 10 over mails 1 and 2. Mail 4 is collected already, so its 9
    // stay out. Mail 3 holds nothing but items of class 1: it adds no entry, yet it is one of the
    // three waiting mails.
    MailList({Mail(1, 300, {{3003, 5}, {3002, 1}}), Mail(2, 200, {{3003, 5}, {4001, 1}}), Mail(3, 100, {{3002, 2}}),
              Mail(4, 50, {{3003, 9}}, 1)});
    EXPECT_EQ(Summary(), (Items{{3003, 10}, {4001, 1}}));
    EXPECT_EQ(mailbox->noGetMailNum, 3) << "a mail of other classes' items still counts";
    // The summary's entries are copies: the mails' attachments stay as sent.
    EXPECT_EQ(mailbox->FindMail(1)->attachment[0]->num, 5u);

    mailbox->OnDeleteRewards(true, 1);
    EXPECT_EQ(Summary(), (Items{{3003, 5}, {4001, 1}}));
    EXPECT_EQ(mailbox->noGetMailNum, 2);
    // Taking off mail 2 brings both entries to 0, and an entry at 0 is removed, not kept with an
    // amount of 0. Mail 3 is what the count of 1 still stands for.
    mailbox->OnDeleteRewards(true, 2);
    EXPECT_EQ(Summary(), (Items{}));
    EXPECT_EQ(mailbox->noGetMailNum, 1);

    // An unknown id and a mail without attachments each leave their own log line.
    mailbox->OnDeleteRewards(true, 77);
    EXPECT_TRUE(Logged("Can Not Find Mail In All MailList Just Now,MailID=[77]"));
    MailList({Mail(5, 10)});
    mailbox->OnDeleteRewards(true, 5);
    EXPECT_TRUE(Logged("This MaiL Have No Rewards,But You Send GetReward Just Now! mailID=[5]"));
}

TEST_F(MailTest, RequestsNameTheirMailsAndDeletingNothingFinishedOnlyToasts) {
    // Newest first: 1 collected, 2 unread without attachments, 3 waiting, 4 read without attachments.
    MailList({Mail(1, 400, {{3003, 1}}, 1, 1), Mail(2, 300), Mail(3, 200, {{3003, 1}}), Mail(4, 100, {}, 1, 1)});
    // isGetAll tells what is in flight: 2 for a batch, 1 for a single mail, 0 for nothing. The
    // window's handling of replies depends on it.
    mailbox->SendGetAllAttachment();
    EXPECT_TRUE(Sent<net::CsSystemMailReward>({2, 3})) << "a mail without attachments counts while isGet is 0";
    EXPECT_EQ(mailbox->isGetAll, 2);
    mailbox->SendGetOneAttachment(3);
    EXPECT_TRUE(Sent<net::CsSystemMailReward>({3}));
    EXPECT_EQ(mailbox->isGetAll, 1);
    mailbox->SendDeleteMails();
    EXPECT_TRUE(Sent<net::CsSystemMailDel>({1, 4}));

    // Mail 5 is unread and mail 6 still has its attachment, so neither may be deleted. The toast
    // takes the place of a request with an empty id list.
    MailList({Mail(5, 100), Mail(6, 90, {{3003, 1}})});
    mailbox->SendDeleteMails();
    EXPECT_EQ(toasts, std::vector<std::string>{"206:2"});
    EXPECT_TRUE(NothingSent());
}

TEST_F(MailTest, ReadingIsAskedOnceAndTheRedDotFollowsUnreadMail) {
    EXPECT_FALSE(mailbox->NeedNotice());
    MailList({Mail(1, 200), Mail(2, 100)});
    EXPECT_TRUE(mailbox->NeedNotice());
    // With no mail chosen yet, this picks the newest one and marks it read locally. No request
    // goes out, and the notice stays on because mail 2 is still unread.
    mailbox->GetTargetMailsList();
    EXPECT_EQ(mailbox->currentMail, mailbox->FindMail(1));
    EXPECT_EQ(mailbox->FindMail(1)->isRead, 1) << "marked read before any reply";
    EXPECT_TRUE(NothingSent());
    EXPECT_TRUE(mailbox->NeedNotice());
    mailbox->currentMail = mailbox->FindMail(2);
    mailbox->SendReadMail(2);
    EXPECT_TRUE(Sent<net::CsSystemMailRead>({2}));
    EXPECT_FALSE(mailbox->NeedNotice());
    // The count covers the whole test, so picking mail 1 and asking to read mail 2 raised the
    // event once between them.
    EXPECT_EQ(Count(Module_Mailbox::ReadMailEvent), 1);
}

TEST_F(MailTest, DeletionRepliesRemoveTheirMailAndTheLastOneLeavesNoMail) {
    MailList({Mail(1, 200), Mail(2, 100)});
    // The id is put in the record of read requests by hand, so that the check below can show the
    // deletion reply clearing it.
    mailbox->AddAlreadySendDic(1);
    Deleted(1);
    EXPECT_EQ(Ids(), std::vector<uint64_t>{2});
    EXPECT_FALSE(mailbox->alreadySendRead().count(1));
    EXPECT_EQ(mailbox->currentMail, mailbox->FindMail(2));
    EXPECT_EQ(Count(Module_Mailbox::AllMailsEvent), 1);
    Deleted(2);
    EXPECT_TRUE(mailbox->allMails().empty());
    EXPECT_EQ(Count(Module_Mailbox::NoMailsEvent), 1);

    // A collection reply passes its result on; the module changes nothing itself.
    MailList({Mail(3, 100, {{3003, 1}})});
    Collected(3);
    // The success event carries the mail id and the failure event the result code. any_cast throws
    // on another type or on an event never raised, so these lines check the parameter's type as
    // well.
    EXPECT_EQ(std::any_cast<uint64_t>(mailParams[Module_Mailbox::GetAttachmentSuccessEvent]), 3u);
    // No window is open in this test. With one open, the same reply does mark the mail collected,
    // so that step belongs to the window.
    EXPECT_EQ(mailbox->FindMail(3)->isGet, 0);
    Collected(3, 2);
    EXPECT_EQ(std::any_cast<int8_t>(mailParams[Module_Mailbox::GetAttachmentFailedEvent]), 2);
}

TEST_F(MailTest, AGameDataResetForgetsEverything) {
    MailList({Mail(1, 200, {{3003, 1}})});
    // These calls first give the module a current mail, a record of read requests and a batch in
    // flight, so that the checks after the reset do not pass on state that was empty anyway.
    mailbox->GetTargetMailsList();
    mailbox->AddAlreadySendDic(1);
    mailbox->SendGetAllAttachment();
    mailbox->OnGameDataReset();
    EXPECT_TRUE(mailbox->allMails().empty());
    EXPECT_FALSE(mailbox->currentMail);
    EXPECT_EQ(mailbox->isGetAll, 0);
    EXPECT_TRUE(mailbox->mailsId.empty());
    EXPECT_TRUE(mailbox->alreadySendRead().empty());
    EXPECT_TRUE(Summary().empty());
    EXPECT_EQ(mailbox->noGetMailNum, 0);
}

}  // namespace
}  // namespace mailtest
