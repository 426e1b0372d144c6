// The mailbox window from its template bundle: the empty mailbox, the shown mail with its read request, the
// rows' marks, collecting one mail and collecting all, refusals, and the row texts that need arithmetic.
#include <gtest/gtest.h>

#include <filesystem>

#include "MailFixture.h"
#include "engine/scene/RectTransform.h"
#include "features/items/Window_ItemTip.h"
#include "features/mail/Window_Mailbox.h"

namespace mailtest {
namespace {

namespace fs = std::filesystem;
using mail::Window_Mailbox;

// The rows are read through the scene tree by child name, so these helpers depend on the names
// used in the window's template.
class MailboxWindowTest : public MailTest {
protected:
    void SetUp() override {
        MailTest::SetUp();
        Download(fs::path(GAME_SOURCE_DIR) / "data/bundles/window_mailbox", "window_mailbox");
    }
    std::shared_ptr<Window_Mailbox> Open() {
        auto w = OpenAndWait<Window_Mailbox>(Window_Mailbox::kName);
        Frames(3);
        return w;
    }
    // The cell of the list's row showing position i, or null.
    std::shared_ptr<engine::GameObject> Row(const std::shared_ptr<Window_Mailbox>& w, int i) {
        // A row object is named after its position and holds its cell under the name "0". An
        // inactive row counts as none, so a hidden one is not taken for a shown mail.
        const auto content = w && w->view && w->view->content() ? w->view->content()->gameObject() : nullptr;
        const auto row = content ? content->Find(std::to_string(i)) : nullptr;
        return row && row->activeSelf() ? row->Find("0") : nullptr;
    }
    // A missing row or child also reads as not shown. Tests therefore assert that the rows exist
    // before they check that a mark is absent.
    static bool Shown(const std::shared_ptr<engine::GameObject>& row, const char* child) {
        const auto go = row ? row->Find(child) : nullptr;
        return go && go->activeSelf();
    }
    static std::string TextOf(const std::shared_ptr<engine::Text>& t) { return t ? t->text() : "<none>"; }
};

TEST_F(MailboxWindowTest, AnEmptyMailboxShowsNothingAndDisablesBothBottomButtons) {
    auto w = Open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->nothing->activeSelf());
    EXPECT_EQ(TextOf(w->mailNumber), "0/100");
    EXPECT_FALSE(w->getAll->interactable());
    EXPECT_FALSE(w->deleteRead->interactable());
    EXPECT_EQ(TextOf(w->mailTitle), "");
    EXPECT_TRUE(NothingSent());
}

TEST_F(MailboxWindowTest, ShowingSelectsTheNewestAndAsksToReadItOnceUntilAReset) {
    // The newest was read on the server already: it is still asked for once.
    MailList({Mail(1, 100, {{3003, 2}}), Mail(2, 900, {}, 0, 1), Mail(3, 500, {{3003, 1}}, 1, 1)});
    auto w = Open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->nothing->activeSelf());
    EXPECT_EQ(TextOf(w->mailNumber), "3/100");
    EXPECT_EQ(TextOf(w->mailTitle), "title2");
    EXPECT_EQ(TextOf(w->mailContent), "body2");
    EXPECT_TRUE(Sent<net::CsSystemMailRead>({2}));
    EXPECT_FALSE(w->getBtn->gameObject()->activeSelf()) << "nothing to collect on the shown mail";
    EXPECT_TRUE(w->getAll->interactable());
    EXPECT_TRUE(w->deleteRead->interactable());

    // Rows: 0 read and done, 1 read and collected, 2 unread with its attachment count.
    const auto read = Row(w, 0), collected = Row(w, 1), waiting = Row(w, 2);
    ASSERT_TRUE(read && collected && waiting);
    // Mail 2 was sent with isGet 0, but it has no attachments, so its row carries the mark of a
    // collected mail.
    EXPECT_TRUE(Shown(read, "yidu") && Shown(read, "yilingqv") && !Shown(read, "weilingqv"));
    EXPECT_TRUE(Shown(read, "selectImage"));
    EXPECT_TRUE(Shown(collected, "yilingqv") && !Shown(collected, "attachment"));
    EXPECT_FALSE(Shown(collected, "selectImage"));
    EXPECT_TRUE(Shown(waiting, "weidu") && Shown(waiting, "weilingqv") && !Shown(waiting, "yilingqv"));
    EXPECT_TRUE(Shown(waiting, "attachment"));

    // Another mail: its cells and the collect button; its read request goes once.
    ASSERT_TRUE(read->GetComponent<engine::Button>());
    // Row 2 is mail 1. Its read request is the first for that id, so it goes out on selection just
    // as the one for mail 2 did on opening.
    waiting->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(w->selectIndex, 2);
    EXPECT_EQ(TextOf(w->mailTitle), "title1");
    EXPECT_TRUE(w->getBtn->gameObject()->activeSelf());
    EXPECT_TRUE(w->awardGoods->activeSelf());
    EXPECT_EQ(w->awardGoods->childCount(), 1);
    EXPECT_TRUE(Sent<net::CsSystemMailRead>({1}));
    EXPECT_TRUE(Shown(Row(w, 2), "selectImage"));
    EXPECT_FALSE(Shown(Row(w, 0), "selectImage"));

    w->Hide(true, false);
    Frames(2);
    w = Open();
    EXPECT_TRUE(NothingSent()) << "shown again: no second read request";
    // The reset clears the module's record of read requests. Mail 2 comes back marked read as
    // before, so the new request shows that the record decides, not the mail's own read flag.
    mailbox->OnGameDataReset();
    MailList({Mail(2, 900, {}, 0, 1)});
    w->Hide(true, false);
    Frames(2);
    w = Open();
    EXPECT_TRUE(Sent<net::CsSystemMailRead>({2})) << "after a reset it is asked again";
}

TEST_F(MailboxWindowTest, CollectingOneShowsAllItsAttachmentsAndRefusalsToastByResult) {
    MailList({Mail(7, 100, {{3003, 2}, {3002, 1}})});
    auto w = Open();
    ASSERT_TRUE(w);
    // Opening the window has already asked to read mail 7. That request is dropped so that the
    // next one read is the collection.
    Drain();
    EXPECT_EQ(w->awardGoods->childCount(), 1) << "the other class's item gets no cell";
    w->getBtn->Click();
    EXPECT_TRUE(Sent<net::CsSystemMailReward>({7}));
    // The pending tips are shared by all windows of the process, so the check counts from what is
    // there now and not from zero.
    const auto before = items::Window_ItemTip::pending().size();
    Collected(7);
    ASSERT_EQ(items::Window_ItemTip::pending().size(), before + 1);
    EXPECT_EQ(items::Window_ItemTip::pending().back().datas.size(), 2u) << "the tip lists every attachment";
    // The success reply ends the single collection: the open window marks the mail, takes its
    // items out of the summary and hides the collect button. The mail is then read and collected,
    // so deleting becomes possible.
    EXPECT_EQ(mailbox->isGetAll, 0);
    EXPECT_EQ(mailbox->FindMail(7)->isGet, 1);
    EXPECT_TRUE(Summary().empty());
    EXPECT_FALSE(w->getBtn->gameObject()->activeSelf());
    EXPECT_TRUE(w->deleteRead->interactable());

    // The button is disabled by hand, so that finding it enabled at the end shows the replies did
    // it.
    w->getAll->SetInteractable(false);
    Collected(7, 1);
    Collected(7, 2);
    // Results 1 and 2 have a toast each; 9 has none, so three refusals leave two toasts. The
    // earlier success left none either, as it shows a tip instead.
    Collected(7, 9);
    EXPECT_EQ(toasts, (std::vector<std::string>{"206:2", "206:3"}));
    EXPECT_TRUE(w->getAll->interactable());
}

TEST_F(MailboxWindowTest, CollectAllTakesEachMailOutOfTheSummaryAsItsReplyComes) {
    // The summary starts at 10 of item 3003 and 3 of item 4001.
    MailList({Mail(1, 300, {{3003, 5}}), Mail(2, 200, {{3003, 5}, {4001, 1}}), Mail(3, 100, {{4001, 2}})});
    auto w = Open();
    ASSERT_TRUE(w);
    Drain();
    // The first click just opens the notice; the request goes out when it is confirmed.
    w->getAll->Click();
    EXPECT_TRUE(w->noticeTip->activeSelf());
    EXPECT_EQ(TextOf(w->getAllNum), "206:17");
    w->getSureBtn->Click();
    EXPECT_TRUE(Sent<net::CsSystemMailReward>({1, 2, 3}));

    // Replies may come in any order. Mail 2 takes off 5 and 1, leaving 10 - 5 = 5 and 3 - 1 = 2,
    // and the notice stays open because mails 1 and 3 are unanswered.
    Collected(2);
    EXPECT_EQ(Summary(), (Items{{3003, 5}, {4001, 2}})) << "only the answered mail leaves the summary";
    EXPECT_EQ(mailbox->noGetMailNum, 2);
    EXPECT_TRUE(w->noticeTip->activeSelf());
    EXPECT_TRUE(toasts.empty());
    Collected(1, 2);  // refused: the batch no longer waits for it
    // The last answer takes off 2 of item 4001, and that entry goes. The 5 of item 3003 belong to
    // the refused mail 1 and stay. With no mail left to wait for, the notice closes and the
    // closing toast follows the one for the refusal.
    Collected(3);
    EXPECT_EQ(Summary(), (Items{{3003, 5}}));
    EXPECT_FALSE(w->noticeTip->activeSelf());
    EXPECT_EQ(toasts, (std::vector<std::string>{"206:3", "206:0"}));
    EXPECT_EQ(mailbox->isGetAll, 0);

    // A reply with nothing in flight marks its mail and leaves the summary and the toasts alone.
    Collected(1);
    // The batch is over and isGetAll is 0, so the reply sets the mark on the mail but takes
    // nothing off: the 5 remain in the summary.
    EXPECT_EQ(mailbox->FindMail(1)->isGet, 1);
    EXPECT_EQ(Summary(), (Items{{3003, 5}}));
    EXPECT_EQ(toasts.size(), 2u);
}

TEST_F(MailboxWindowTest, DeletingFinishedMailAsksFirstAndTheReplyRefreshes) {
    // Mail 1 is read and has no attachments, which is enough to count as finished even with isGet
    // 0. Mail 2 still has its item, so the request names mail 1 alone.
    MailList({Mail(1, 300, {}, 0, 1), Mail(2, 200, {{3003, 1}})});
    auto w = Open();
    ASSERT_TRUE(w);
    Drain();
    w->deleteRead->Click();
    EXPECT_TRUE(w->deleteTip->activeSelf());
    // Declining closes the question and sends nothing; the same button then has to open it again.
    w->unsureBtn->Click();
    EXPECT_FALSE(w->deleteTip->activeSelf());
    EXPECT_TRUE(NothingSent());
    w->deleteRead->Click();
    w->sureBtn->Click();
    EXPECT_FALSE(w->deleteTip->activeSelf());
    EXPECT_TRUE(Sent<net::CsSystemMailDel>({1}));
    // The reply, not the request, removes the mail. The window then shows the remaining one and
    // its new count.
    Deleted(1);
    EXPECT_EQ(TextOf(w->mailNumber), "1/100");
    EXPECT_EQ(TextOf(w->mailTitle), "title2");
}

TEST(MailboxRows, TheRemainingTimeIsWhatIsLeftOfTheKeepingDaysNeverBelowNothing) {
    // Part hours are cut off: half an hour into 30 days leaves 29 days and 23.5 hours, shown as 29
    // and 23. One day and 5 hours in leaves 28 and 19. Past the limit both are 0. A mail dated 5
    // hours ahead of the clock counts as just sent, so a limit of 2 days gives 2 and 0, not 2 and
    // 5.
    constexpr int64_t H = 3600, D = 86400;
    const struct {
        int64_t elapsed;
        int32_t limit;
        int64_t days, hours;
    } cases[] = {
        {0, 30, 30, 0},     {H / 2, 30, 29, 23}, {D + 5 * H, 30, 28, 19}, {30 * D - H, 30, 0, 1},
        {30 * D, 30, 0, 0}, {40 * D, 30, 0, 0},  {-5 * H, 2, 2, 0},       {0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        const auto [days, hours] = Window_Mailbox::RemainingDaysHours(1'000'000, 1'000'000 + c.elapsed, c.limit);
        EXPECT_EQ(days, c.days) << c.elapsed << " s of " << c.limit << " days";
        EXPECT_EQ(hours, c.hours) << c.elapsed << " s of " << c.limit << " days";
    }
}

TEST_F(MailboxWindowTest, ALabyrinthBodyOutsideItsFormatShowsAsSentAndAnUnknownLabyrinthIsLogged) {
    // Two parts are too few, and in the next line the first of four is not a number, so both
    // bodies come back unchanged. An empty body gives an empty string, which is still a value.
    EXPECT_EQ(Window_Mailbox::LabyrinthBody("3-120"), "3-120");
    EXPECT_EQ(Window_Mailbox::LabyrinthBody("x-1-2-3"), "x-1-2-3");
    EXPECT_EQ(Window_Mailbox::LabyrinthBody(""), "");
    // This body has the right form, but no labyrinth 999 is configured. The result then holds no
    // value at all, which a caller has to tell apart from an empty text.
    EXPECT_FALSE(Window_Mailbox::LabyrinthBody("999-10-1-4"));
    EXPECT_TRUE(Logged("LabyrinthInfo config id==999 is null"));
}

}  // namespace
}  // namespace mailtest
