// The rune codex of the collection: one entry per rune item type by suit, marked by the server's rune history.
#include <gtest/gtest.h>

#include "RuneFixture.h"
#include "features/rune/Module_Collection.h"

namespace runetest {
namespace {

using rune::Module_Collection;

// Adds the collection module and its own event record to the rune fixture, whose runeEvents hold
// only the rune module's events.
class CollectionTest : public RuneTest {
protected:
    void SetUp() override {
        RuneTest::SetUp();
        codex = Module_Collection::instance();
        ASSERT_TRUE(codex);
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<Module_Collection>>(
                                                  this, &codexEvents,
                                                  [this](core::ModuleEventOf<Module_Collection>& e) {
                                                      codexEvents.push_back(e.moduleEvent);
                                                  }));
    }
    // Lists the marked type ids in the order of the codex lists, so a comparison checks order as
    // well as membership.
    std::vector<int32_t> Owned() const {
        std::vector<int32_t> owned;
        for (const auto& [suit, list] : codex->RuneDataInfoList())
            for (const auto& entry : list)
                if (entry->isOwnItem()) owned.push_back(entry->itemtypeId);
        return owned;
    }

    std::shared_ptr<Module_Collection> codex;
    std::vector<std::string> codexEvents;
};

TEST_F(CollectionTest, TheCodexHoldsTheFirstRuneOfEachSuitAndMarksWhatWasOwned) {
    // The second call must rebuild the lists, not append: appending would give 6 entries instead
    // of 3 below, and 12 runes in suit 7 instead of 6.
    codex->InitRuneData();
    codex->InitRuneData();
    const auto& ui = codex->GetUIRuneData();
    ASSERT_EQ(ui.size(), 3u);
    EXPECT_EQ(ui[0]->itemtypeId, 40101);
    EXPECT_EQ(ui[1]->itemtypeId, 40203);
    // 40301 is for class 2 only, yet it still stands for suit 9.
    EXPECT_EQ(ui[2]->itemtypeId, 40301);
    EXPECT_EQ(codex->RuneDataInfoList().at(7).size(), 6u);
    EXPECT_EQ(ui[0], codex->RuneDataInfoList().at(7).front()) << "one object in both lists";
    EXPECT_EQ(ui[0]->fullImage(), "");

    codex->SendHistoryRune();
    EXPECT_EQ(NextRequest(), net::CsHistoryRunes::kID);
    // 999 has no row in the item table, so it must leave no mark and do no harm.
    Deliver<net::ScHistoryRunes>([](net::ScHistoryRunes& m) { m.runes = {40102, 40203, 999}; });
    EXPECT_EQ(Owned(), (std::vector<int32_t>{40102, 40203}));
    EXPECT_FALSE(ui[0]->isOwnItem()) << "the suit's codex entry is another rune";
    // Building the lists again must carry the marks over.
    codex->InitRuneData();
    EXPECT_EQ(Owned(), (std::vector<int32_t>{40102, 40203}));
    EXPECT_TRUE(codexEvents.empty());
    // Up to here no event was raised; the empty answer raises exactly one and takes no mark away.
    Deliver<net::ScHistoryRunes>([](net::ScHistoryRunes& m) { m.runes = {}; });
    EXPECT_EQ(codexEvents, (std::vector<std::string>{Module_Collection::PrepareDataForBigRune}));
    EXPECT_EQ(Owned(), (std::vector<int32_t>{40102, 40203}));

    // The next role does not see this one's marks.
    core::Game::ResetGameData();
    // The codex pointer is the one from SetUp, so the reset must clear the marks in that same
    // object.
    codex->InitRuneData();
    EXPECT_EQ(codex->GetUIRuneData().size(), 3u);
    EXPECT_TRUE(Owned().empty());
}

}  // namespace
}  // namespace runetest
