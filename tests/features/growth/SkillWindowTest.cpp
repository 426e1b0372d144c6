// The skill window from its template: the worn weapon's panel, the slots of a tab, the detail panel with its costs,
// the learn button's checks and request, the points bar and the countdown.
#include <gtest/gtest.h>

#include "features/guide/BaseRestrain.h"
#include "GrowthFixture.h"
#include "features/growth/Window_Skill.h"
#include "boot/GeneralConfigInfo.h"
#include "net/messages/Group05_System.h"

namespace growthtest {
namespace {

using growth::Window_Skill;

// Opens the real window template from the data bundle over a small skill table. Role level, gold
// and points are set by each test, and the window is then checked through its objects' texts and
// active flags.
class SkillWindowTest : public GrowthTest {
protected:
    // Tab 1: skill 31 at slot 1 (learned, level 1 of 3); skill 32 at slot 2, locked until level 3.
    void SetUp() override {
        GrowthTest::SetUp();
        Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/window_skill", "window_skill");
        Skill(31, SkillType::Click, 1);
        Skill(32, SkillType::Click, 2, 3);
        // The first record is skill 31, added just above. Its two inputs become the two key signs
        // counted under the slot's description.
        skillTable.items[0]->inputs = std::vector<int32_t>{2, 1};
        Level(31, 1, 0, 0, 1);
        // Level 2 needs 100 gold and role level 1, level 3 needs role level 9. A role of level 3
        // can therefore buy the first step but is stopped at the second.
        Level(31, 2, 1, 100, 1);
        Level(31, 3, 2, 300, 9);
        Level(32, 1, 0, 100, 3);
        Level(32, 2, 1, 100, 3);
        Load();
        // A path in a text is written with an entity in the tables; set on the loaded records here.
        for (int32_t id : {31, 32}) boot::ConfigManager::Get<growth::SkillInfo>(id)->skillFrame = "template/skill_slot";
    }
    std::shared_ptr<Window_Skill> Open() {
        auto w = OpenAndWait<Window_Skill>(Window_Skill::kName);
        Settle();
        return w;
    }
    // Finds the slot object created under a frame of the sword panel's first tab. The result is
    // null when nothing was put there, which the spear test uses as its check.
    std::shared_ptr<engine::GameObject> SlotItem(const std::shared_ptr<Window_Skill>& w, int frame) const {
        return w->gameObject()->Find("sword/position_01/frame_0" + std::to_string(frame) + "/skill_slot(Clone)");
    }
    // A missing object or text gives a marker string instead of a null access, so a wrong path
    // shows up as a plain mismatch.
    static std::string Label(const std::shared_ptr<engine::GameObject>& o, const std::string& path) {
        auto go = o ? o->Find(path) : nullptr;
        auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : "<none>";
    }
    // A missing object counts as inactive, and just the object's own flag is read, not those of
    // its parents.
    static bool Active(const std::shared_ptr<engine::GameObject>& o, const std::string& path) {
        auto go = o ? o->Find(path) : nullptr;
        return go && go->activeSelf();
    }
};

TEST_F(SkillWindowTest, TheWornWeaponsPanelShowsTheTabsSkillsAndTheDetailOfAClickedOne) {
    // Level 3 satisfies the unlock level of skill 32 and the level-2 row of skill 31, while 50
    // gold is short of the 100 both ask. That is why the marks below show a level reached but
    // nothing affordable.
    RoleAt(3, 50);
    WearSword();
    SkillList(1, {Learned(31, 1), Learned(32, 0)});
    auto w = Open();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->sword_panel->activeSelf());
    EXPECT_FALSE(w->axe_panel->activeSelf());
    auto learned = SlotItem(w, 1), locked = SlotItem(w, 2);
    ASSERT_TRUE(learned && locked);
    // The guide's marks: each slot names its skill, with the skill's class.
    for (const auto& [slot, id] : {std::pair{learned, 31}, std::pair{locked, 32}}) {
        const auto mark = slot->GetComponent<guide::BaseRestrain>();
        ASSERT_TRUE(mark) << id;
        EXPECT_EQ(mark->restrainId(), id);
        // The mark's level carries the skill's class, 1 here, and not its learned level; its star
        // stays 0.
        EXPECT_EQ(mark->level, 1);
        EXPECT_EQ(mark->star, 0);
    }
    EXPECT_EQ(Label(learned, "level/bg/txt"), "1");
    EXPECT_TRUE(Active(learned, "level/bg/level_up_02")) << "level reached, gold missing";
    EXPECT_FALSE(Active(learned, "level/bg/level_up"));
    EXPECT_EQ(learned->Find("des")->childCount(), 2) << "two keys";
    EXPECT_TRUE(Active(locked, "icon/mask"));
    EXPECT_TRUE(Active(locked, "newLock")) << "learnable at level 3";
    EXPECT_FALSE(Active(locked, "des"));
    EXPECT_TRUE(w->uptipPoints[0] && !w->uptipPoints[0]->activeSelf()) << "nothing affordable with 50 gold";

    // The learned skill's detail: its description's two halves joined, the costs of level 2; the button checks
    // the gold before it sends anything.
    boot::ConfigManager::Get<growth::SkillInfo>(31)->skillDesc = std::vector<int32_t>{244};
    // The dash parts the two halves of the description and is gone from the joined text. Text and
    // skill are changed before the click, because the detail is filled by it.
    boot::ConfigManager::Get<boot::ConfigText>(244)->text->at(0) = "now {0}-next {1}";
    boot::GeneralConfigInfo::defaultConfig()->percentAttriIds = std::vector<uint16_t>{};
    ASSERT_TRUE(learned->GetComponent<engine::Button>()->Click());
    EXPECT_EQ(w->skillDesc->text(), "now 0.00 %next 0.00 %");
    EXPECT_TRUE(w->detail_panel->activeSelf());
    EXPECT_EQ(w->expendSkillPoint->text(), "240:30");
    EXPECT_TRUE(w->consumeTran->activeSelf());
    EXPECT_FALSE(w->maxLvTran->activeSelf());
    // With too little gold the button still reacts, so that the click can say what is missing.
    EXPECT_TRUE(w->upBtn->interactable());
    EXPECT_EQ(w->upOrLearnText->text(), "240:18");
    w->upBtn->Click();
    EXPECT_EQ(toasts.back(), "240:24");
    // Gold alone changes, from 50 to 500, with the detail still open. The next click must go by
    // the new amount.
    RoleAt(3, 500);
    w->upBtn->Click();
    nettest::Bytes payload;
    EXPECT_EQ(NextRequest(&payload), net::CsSkillAddPoint::kID);
    // The whole payload is compared, so the request has to name skill 31 and carry nothing
    // unexpected.
    EXPECT_EQ(payload, Request<net::CsSkillAddPoint>([](net::CsSkillAddPoint& m) { m.skillId = 31; }));
    EXPECT_FALSE(w->upBtn->interactable()) << "until the answer";
    // The answer raises the skill to 2, and the open window has to follow by itself: the slot
    // shows the new level and the upgrade effect appears. The button stays off because the role is
    // at level 3 and the next row asks 9.
    Deliver<net::ScSkillAddPoint>([](net::ScSkillAddPoint& m) {
        m.skillId = 31;
        m.curLv = 2;
    });
    EXPECT_TRUE(w->upBtn->interactable() == false) << "level 3 needs role level 9";
    EXPECT_TRUE(w->effectUp->activeSelf());
    EXPECT_EQ(Label(learned, "level/bg/txt"), "2");
}

TEST_F(SkillWindowTest, ASpearShowsNoPanelAndASkillAboveTheRolesLevelOpensNoDetail) {
    RoleAt(1, 0);
    // The worn item's record is turned into a spear after loading, a weapon type for which the
    // window has no panel among the four checked below.
    boot::ConfigManager::Get<items::PropItemInfo>(1003)->subType = static_cast<int32_t>(items::WeaponSubType::Spear);
    Equipped({Item(40, 1003)});
    SkillList(1, {Learned(31, 1), Learned(32, 0)});
    auto w = Open();
    ASSERT_TRUE(w);
    for (const auto& p : {w->fist_panel, w->sword_panel, w->katana_panel, w->axe_panel}) EXPECT_FALSE(p->activeSelf());
    EXPECT_FALSE(SlotItem(w, 1)) << "no tab is filled";
    // With no slot to click, the handler is called directly. Index 1 is skill 32, whose unlock
    // level 3 is above the role's level 1, so a toast comes instead of the detail.
    w->OnSkillClick(skills->skillsDic().at(SkillType::Click)[1]);
    EXPECT_FALSE(w->detail_panel->activeSelf());
    EXPECT_EQ(toasts.back(), "240:33");
}

TEST_F(SkillWindowTest, ThePointsBarShowsTheCapAndTheCountdownInMinutesAndSeconds) {
    RoleAt(1, 0);
    WearSword();
    // The cap of the points bar comes from the system settings, not from the skill list, so it is
    // delivered on its own and before the window opens.
    auto system = net::PacketObject::Create<net::ScSystemSetting>();
    system->skillPointLimit = 10;
    Deliver(system);
    auto w = Open();
    ASSERT_TRUE(w);
    SkillList(4, {Learned(31, 1)});
    EXPECT_EQ(w->sp_text->text(), "4/10");
    boot::ConfigManager::Get<boot::ConfigText>(240)->text->at(38) = "{0}:{1}";
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, and the bar shows the last two parts.
    Deliver<net::ScSkillPointRemainTimes>([](net::ScSkillPointRemainTimes& m) { m.remainTimes = 3725; });
    // A frame of zero length lets the window redraw without the countdown losing time.
    Frames(1, 0.0f);
    EXPECT_EQ(w->remainTime->text(), "02:05") << "whole hours are not shown";
    Deliver<net::ScSkillPointRemainTimes>([](net::ScSkillPointRemainTimes& m) { m.remainTimes = 1; });
    // Forty frames of 0.1 s run about 4 seconds against a count of 1. The module's number goes
    // below zero by then, and the window holds its text at zero.
    Frames(40, 0.1f);
    EXPECT_EQ(w->remainTime->text(), "00:00") << "a late report: the count waits at zero";
    // 10 points of 10 replace the countdown with a fixed text, even though a count was running.
    Deliver<net::ScSkillPointChange>([](net::ScSkillPointChange& m) { m.curSkillPoint = 10; });
    Frames(1, 0.0f);
    EXPECT_EQ(w->remainTime->text(), "240:37") << "at the cap";
    EXPECT_EQ(w->PreviewText(31, 0.1234), "12.34 %");
    // The value 0.1234 reads as a percentage for an ordinary skill. Once the same skill is the
    // module's relive skill, the plain number is shown.
    skills->reliveSkillId = 31;
    EXPECT_EQ(w->PreviewText(31, 0.1234), "0.1234");
}

}  // namespace
}  // namespace growthtest
