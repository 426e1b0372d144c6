// The union's popularity in the composed client against the development server: a second member raises it (the
// server's GM command), and the client's union window, opened from the home, shows the popularity, the level it
// fills and the member's contribution as the server tells them; spending it lowers the level again and shows the
// popularity spent. An application the client's union leaves unanswered for a day expires: the window's count goes
// with it.
#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "boot/config/ConfigText.h"
#include "devserver/GamePlayer.h"
#include "features/home/Window_Home.h"
#include "features/union/Module_Union.h"
#include "features/union/Window_Union.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group24_Union.h"
#include "util/Util.h"

namespace {

using guild::Module_Union;
using guild::Window_Union;

class UnionPopularityAgainstDevServer : public clienttest::DevServerClient {
protected:
    // The guest logs in and founds "Wolves"; the union module, or null when it could not.
    std::shared_ptr<Module_Union> Found() {
        if (!LogIn()) return nullptr;
        const auto unions = Module_Union::instance();
        if (!unions || !RunUntil([&] { return !unions->createUnionInfo.empty(); })) return nullptr;
        unions->CreateUnion("Wolves");
        return RunUntil([&] { return unions->UnionBaseInfo() != nullptr; }) ? unions : nullptr;
    }
};

std::string U(int32_t index, const std::string& arg) {
    return util::Util::Format(boot::ConfigText::GetDefalutString(242, index), arg);
}

TEST_F(UnionPopularityAgainstDevServer, TheUnionWindowShowsThePopularityAndLevelTheServerTells) {
    const auto unions = Found();
    ASSERT_TRUE(unions) << ServedLog();
    const int64_t id = unions->UnionBaseInfo()->id;

    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    ASSERT_TRUE(Tap(Menu(), "main/middle_right/union"));
    const auto w = Shown<Window_Union>();
    ASSERT_TRUE(w);
    ASSERT_TRUE(RunUntil([&] { return w->m_haveGuild->activeSelf() && w->m_mainPlane->activeSelf(); }));
    // The sample level table fills level 1 with 2000 and level 2 with 4000.
    EXPECT_EQ(w->m_mainLevel->text(), Module_Union::SetUnionLevelTxt(1));
    EXPECT_FALSE(w->m_mainLevel->text().empty());
    EXPECT_EQ(w->m_mainSentiment->text(), U(77, "0/2000"));

    // A second member, a GM, gives popularity.
    devservertest::Player bob(game->port());
    const uint64_t rb = bob.Enter(store, "bob");
    ASSERT_TRUE(rb);
    bob.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) {
        m.unionid = id;
        m.type = 0;
    });
    const auto joined = bob.Next<net::ScUnionAdd>();
    ASSERT_TRUE(joined && joined->result == 0);
    ASSERT_TRUE(RunUntil([&] { return unions->IsUnionMember(rb); })) << ServedLog();
    game->SetAnswerSetting("gm.account-ids", std::to_string(bob.accountId));
    const auto gm = [&](const std::string& line) {
        bob.Send<net::CsSystemGm>([&](net::CsSystemGm& m) { m.gmStr = line; });
    };

    gm("union_sent 1500");
    ASSERT_TRUE(RunUntil([&] { return w->m_mainSentiment->text() == U(77, "1500/2000"); })) << ServedLog();
    EXPECT_FLOAT_EQ(w->m_senValueBar->fillAmount(), 0.75f);
    ASSERT_TRUE(RunUntil([&] { return unions->GetUnionPlayer(rb)->sentiment == 1500; }));

    // Filling the level: the window names the next one, and the union's news tells of the rise.
    gm("union_sent 3000");
    ASSERT_TRUE(RunUntil([&] { return w->m_mainLevel->text() == Module_Union::SetUnionLevelTxt(2); })) << ServedLog();
    EXPECT_EQ(w->m_mainSentiment->text(), U(77, "2500/4000"));
    ASSERT_FALSE(unions->m_unionDynamic().empty());
    EXPECT_EQ(unions->m_unionDynamic().back()->type, static_cast<int32_t>(guild::UnionNoticeType::LevelUp));
    EXPECT_EQ(unions->m_unionDynamic().back()->str, "2");

    // Spending takes the union back to level 1, and the window shows what was spent.
    gm("union_sent -3000");
    ASSERT_TRUE(RunUntil([&] { return unions->m_expendSentiment() == 3000; })) << ServedLog();
    EXPECT_EQ(w->m_mainLevel->text(), Module_Union::SetUnionLevelTxt(1));
    EXPECT_EQ(w->m_mainSentiment->text(), U(77, "1500/2000"));
    EXPECT_EQ(w->m_expendSentiment->text(), U(74, "3000"));
    EXPECT_EQ(w->m_baseConsyme->text(), U(80, "3000"));
    const auto& news = unions->m_unionDynamic();
    ASSERT_GE(news.size(), 2u);
    EXPECT_EQ(news[news.size() - 2]->type, static_cast<int32_t>(guild::UnionNoticeType::LevelDown));
    EXPECT_EQ(news.back()->type, static_cast<int32_t>(guild::UnionNoticeType::PopulaChange));
    EXPECT_EQ(news.back()->str, "3000");
}

TEST_F(UnionPopularityAgainstDevServer, AnExpiredApplicationLeavesTheUnionWindow) {
    // The server's clock, moved on by the test; shared, as the server may read it until it stops.
    const auto later = std::make_shared<std::atomic<int64_t>>(0);
    game->SetClock(
        [later, base = std::chrono::steady_clock::now()] { return base + std::chrono::seconds(later->load()); });
    const auto unions = Found();
    ASSERT_TRUE(unions) << ServedLog();
    unions->SetUnionLevel(1, 1, 0);  // every application waits for a manager
    ASSERT_TRUE(RunUntil([&] { return unions->UnionBaseInfo()->automatic == 1; })) << ServedLog();
    ASSERT_TRUE(RunUntil([] { return Menu() != nullptr; }));
    ASSERT_TRUE(Tap(Menu(), "main/middle_right/union"));
    const auto w = Shown<Window_Union>();
    ASSERT_TRUE(w);

    devservertest::Player bob(game->port());
    const uint64_t rb = bob.Enter(store, "bob");
    ASSERT_TRUE(rb);
    const int64_t id = unions->UnionBaseInfo()->id;
    bob.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) {
        m.unionid = id;
        m.type = 0;
    });
    ASSERT_TRUE(RunUntil([&] { return unions->m_unionApply().size() == 1; })) << ServedLog();
    ASSERT_TRUE(RunUntil([&] { return w->m_unionApply->gameObject()->activeSelf(); }));

    *later = 86400;
    ASSERT_TRUE(RunUntil([&] { return unions->m_unionApply().empty(); })) << ServedLog();
    EXPECT_FALSE(w->m_unionApply->gameObject()->activeSelf());
    EXPECT_EQ(w->m_applyNumAll->text(), util::Util::Format(boot::ConfigText::GetDefalutString(242, 78), 0));
}

}  // namespace
