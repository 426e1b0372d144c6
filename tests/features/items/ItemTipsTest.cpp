// The small reward and item components on the composed client: the award row and the floating award notice, the
// card reveal, the item detail tip with its countdown, the pet copy task panel of the home menu, the rising
// message and the slot grid.
#include <gtest/gtest.h>

#include "ItemWindowsFixture.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/items/AwardGetSucced.h"
#include "combat/buff/BuffInfo.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "engine/assets/AssetObject.h"
#include "features/items/ExpTipItem.h"
#include "features/items/MesTip.h"
#include "features/items/PropNumber_Panel.h"
#include "features/items/RewardShow.h"
#include "features/pet/PetConfigs.h"
#include "net/messages/Group23_Pet.h"
#include "stage/StageInfo.h"
#include "ui/tween/TweenKinds.h"
#include "util/TimeDate.h"

namespace itemtest {
namespace {

// Template XML: a UI node with its components and children, and a component with its fields.
std::string N(const std::string& name, const std::string& inner = "", bool active = true) {
    // Components and child nodes both go into inner, in the order they are joined. The active
    // attribute is written only for a node that starts hidden. Strings are inserted as they are,
    // so names must already be valid inside an XML attribute.
    return "<node name=\"" + name + "\"" + (active ? "" : " active=\"false\"") +
           "><rect minAnchor=\"0 0\" maxAnchor=\"1 1\" pivot=\"0.5 0.5\" pos=\"0 0\" size=\"0 0\" scale=\"1 1 1\" "
           "r=\"0 0 0\"/>" +
           inner + "</node>";
}
std::string C(const std::string& type, const std::string& fields = "") {
    return "<component type=\"" + type + "\">" + fields + "</component>";
}
std::string F(const std::string& name, const std::string& value) { return "<f n=\"" + name + "\">" + value + "</f>"; }
// The three parts the tests read in a cell: the icon, the count under numberdi and the name.
std::string CellParts() { return N("icon", C("Image")) + N("numberdi", N("count", C("Text"))) + N("name", C("Text")); }
std::string Cell(const std::string& name, bool active = true) { return N(name, C("Image") + CellParts(), active); }

// A missing node or a node without a Text gives "?", which sets a wrong path apart from a label
// that is merely empty.
std::string TextOf(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    auto go = root ? root->Find(path) : nullptr;
    auto t = go ? go->GetComponent<engine::Text>() : nullptr;
    return t ? t->text() : "?";
}
// Looks at the node's own flag, not at its parents: a node under a hidden parent can still count
// as shown. A missing node answers false, the same as a hidden one.
bool Shown(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    auto go = root ? root->Find(path) : nullptr;
    return go && go->activeSelf();
}

class ItemTipsTest : public ItemWindowsTest {};

// --- the award row and the floating notice ---

TEST_F(ItemTipsTest, AnAwardRowFillsItsCellsInOrderAndDropsWhatDoesNotFit) {
    auto row = Make(N("row", Cell("c0") + Cell("c1") + Cell("c2")));
    ASSERT_TRUE(row);
    // The order of this list is the order of filling, whatever the cells are called.
    const items::AwardGetSucced::Cells cells = {row->Find("c0"), row->Find("c1"), row->Find("c2")};
    auto award = row->AddComponent<items::AwardGetSucced>();
    auto reward = net::PacketObject::Create<net::PReward>();
    // Coins and diamonds take cells ahead of the list. With both set, four entries compete for
    // three cells, and the second list item finds no room.
    reward->coin = 100;
    reward->diamond = 5;
    reward->rewardList = {Reward(4001, 2), Reward(4004, 1)};
    award->SetAward(reward, cells, false);
    EXPECT_EQ(award->AwardNum, 2);
    EXPECT_EQ(TextOf(row, "c0/numberdi/count"), "×100");
    EXPECT_EQ(TextOf(row, "c1/numberdi/count"), "×5");
    EXPECT_EQ(TextOf(row, "c2/numberdi/count"), "×2") << "the first item; the second is dropped";

    // Two filled cells centred; a tap shows the item's tip.
    reward->coin = 0;
    // Without coins and diamonds the two list items move up into c0 and c1, so the third cell,
    // filled by the first call, has to be hidden again.
    reward->diamond = 0;
    award->SetAward(reward, cells, true);
    EXPECT_FALSE(cells[2]->activeSelf());
    // The filled cells stand 110 apart around the middle, which puts two of them at -55 and 55.
    EXPECT_FLOAT_EQ(cells[0]->rectTransform()->anchoredPosition().x, -55.0f);
    EXPECT_FLOAT_EQ(cells[1]->rectTransform()->anchoredPosition().x, 55.0f);
    cells[1]->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(GlobalRaised(global::Module_Global::EventUpdateTip));
}

// One notice is used twice, as a pooled object would be: lengthAdd queues lines, showdata lays
// them out, Anima lets the notice rise and fade. When it ends, the notice hides itself and must
// have restored position, opacity, places and an empty queue, because the next use starts from
// exactly that state.
TEST_F(ItemTipsTest, AFloatingNoticeRisesFadesAndComesBackReset) {
    auto notice = Make(
        N("tip", C("CanvasGroup") + N("Text1", C("Text")) + N("Text2", C("Text")) + Cell("item_01") + Cell("item_02")));
    ASSERT_TRUE(notice);
    auto tip = notice->AddComponent<items::AwardTip>();
    const auto item = items::PropItemInfo::Find(4001);
    tip->lengthAdd("Gem ×2", item, engine::Color(1, 0, 0, 1), 3);
    tip->showdata();
    EXPECT_EQ(TextOf(notice, "Text1"), "Gem ×2");
    // A single line has places of its own, -70 for the icon and 80 for the text. They differ from
    // the places the reset restores, so the check after the fade can tell the two apart.
    EXPECT_FLOAT_EQ(notice->Find("item_01")->transform()->localPosition().x, -70.0f);
    EXPECT_FLOAT_EQ(notice->Find("Text1")->transform()->localPosition().x, 80.0f);
    EXPECT_FALSE(Shown(notice, "Text2")) << "one line: the single-line places";

    tip->Anima(50.0f);
    Frames(10, 0.05f);  // 0.5 s: rising (from 0.2 s), fading (from 0.4 s)
    EXPECT_GT(notice->transform()->localPosition().y, 0.0f);
    EXPECT_LT(notice->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    ASSERT_TRUE(Until([&] { return !notice->activeSelf(); }));
    EXPECT_FLOAT_EQ(notice->transform()->localPosition().y, 0.0f);
    EXPECT_FLOAT_EQ(notice->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    // Back at -250, not at the single-line -70, and the queue is empty, so old lines cannot appear
    // in the next notice.
    EXPECT_FLOAT_EQ(notice->Find("item_01")->transform()->localPosition().x, -250.0f);
    EXPECT_TRUE(tip->namenum.empty());

    // Reused with two lines: both show, from the reset places.
    notice->SetActive(true);
    tip->lengthAdd("Gold ×9", items::PropItemInfo::Find(1), engine::Color(0, 1, 0, 1), 1);
    tip->lengthAdd("Gem ×1", item, engine::Color(0, 0, 1, 1), 2);
    tip->showdata();
    EXPECT_EQ(TextOf(notice, "Text1"), "Gold ×9");
    EXPECT_EQ(TextOf(notice, "Text2"), "Gem ×1");
    EXPECT_TRUE(Shown(notice, "item_02"));
    // With two lines the text stays at the reset place, -125, where the single line had moved it
    // to 80.
    EXPECT_FLOAT_EQ(notice->Find("Text1")->transform()->localPosition().x, -125.0f);
}

// --- the card reveal ---

class Claim : public items::ISubRewardShow {
public:
    // Only notes the item and does not call OnBack. The reveal therefore stays on this card until
    // the test calls OnBack itself, which makes the waiting visible.
    void Show(const items::PItem2Ptr& item) override { shown.push_back(item->itemTypeId); }
    std::vector<int32_t> shown;
};

// Cards open from a queue, one at a time. A claimed card hands its item to the registered
// presenter and holds the queue until the presenter reports back. Taps and the finishing event
// depend on the queue having run out, so the test follows that order: tap too early, wait,
// release, tap again, close.
TEST_F(ItemTipsTest, CardsOpenOneAfterAnotherAndAnswerTapsOnlyOnceAllAreOpen) {
    // The tween has autoStart off and lasts 0.2 s, so a card does not begin to open before the
    // reveal starts it. The two effect nodes begin hidden, which is why finding one shown proves
    // that the reveal chose it.
    const std::string card =
        N("Template",
          C("Image") + C("Button") +
              N("card", C("Image") + C("TweenFillAmount", F("autoStart", "false") + F("duration", "0.2"))) +
              N("eff_putong", "", false) + N("eff_jipin", "", false) + CellParts(),
          true);
    auto root = Make(N("reveal", C("RewardShow", F("EffAnimLength", "0")) + N("Content") + card));
    ASSERT_TRUE(root);
    // One frame lets the component start, and that is when the template is hidden.
    Frames(1);
    auto reveal = root->GetComponent<items::RewardShow>();
    ASSERT_TRUE(reveal);
    EXPECT_FALSE(Shown(root, "Template")) << "the template hides when the component starts";
    auto claim = std::make_shared<Claim>();
    // Registered before ShowArray, because the cards are built and their effects chosen in that
    // call: card 1 is already marked as rare right after it.
    reveal->Regirest([](const items::PItem2Ptr& r) { return r->itemTypeId == 4004; }, claim);
    // Three rewards become three children of Content, named "0", "1" and "2" by their position.
    reveal->ShowArray({Reward(4001, 1), Reward(4004, 1), Reward(1, 30)}, false);
    auto content = root->Find("Content");
    ASSERT_EQ(content->childCount(), 3);
    EXPECT_TRUE(Shown(content, "1/eff_jipin")) << "the claimed reward is the rare one";
    EXPECT_TRUE(Shown(content, "0/eff_putong"));

    // A tap before every card is open does nothing.
    content->Find("0")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_FALSE(GlobalRaised(global::Module_Global::EventUpdateItemTip));

    Frames(1);
    EXPECT_TRUE(reveal->isPlaying) << "with no delay the first card opens in the first frame";
    ASSERT_TRUE(Until([&] { return !claim->shown.empty(); }));
    // Twenty more frames are enough for further cards to open if nothing held them back. One entry
    // is still queued, the third reward, so the claimed card is blocking.
    Frames(20);
    EXPECT_TRUE(reveal->isPlaying) << "the claimed card waits for its presentation";
    EXPECT_EQ(reveal->showQueue.size(), 1u);
    // Releases the queue; the last card opens and the reveal finishes.
    claim->OnBack();
    ASSERT_TRUE(Until([&] { return reveal->finished(); }));
    EXPECT_TRUE(GlobalRaised(global::Module_Global::EventGlobalLayerTweenAnimation));
    // The same kind of tap that was ignored before now raises the tip event.
    content->Find("2")->GetComponent<engine::Button>()->onClick.Invoke();
    EXPECT_TRUE(GlobalRaised(global::Module_Global::EventUpdateItemTip));

    bool closed = false;
    reveal->OnClose = [&] { closed = true; };
    // Closing calls OnClose, empties Content and hides the root. The checks follow one frame
    // later.
    reveal->OnReturn();
    Frames(1);
    EXPECT_TRUE(closed);
    EXPECT_EQ(content->childCount(), 0);
    EXPECT_FALSE(root->activeSelf());
}

// --- the item detail tip ---

class DetailTipTest : public ItemTipsTest {
protected:
    // The time row starts hidden, so a visible row shows that RefreshTip turned it on. The
    // component is added after the whole tree exists. A tree that cannot be built gives null,
    // which is why each caller asserts the result first.
    std::shared_ptr<items::ExpTipItem> MakeTip() {
        auto root =
            Make(N("tip", N("top", N("equipinfo", C("Text")) + N("global_tip_button", C("Button"))) +
                              N("text_back", N("detail_viewport", N("detail_content", C("Text")))) + Cell("middle") +
                              N("get_Btn", C("Button")) + N("remainTime", N("time", C("Text")), false)));
        return root ? root->AddComponent<items::ExpTipItem>() : nullptr;
    }
    // Goes straight to the node, so it needs a tip built by MakeTip.
    static bool TimeRow(const items::ExpTipItem& tip) { return tip.gameObject()->Find("remainTime")->activeSelf(); }
};

// The limit counts from the arrival of the bag message. Of 90000 seconds 3600 pass before the tip
// opens, leaving 86400, exactly one day, shown as "1d 0h". One second later 86399 is less than a
// day and the text changes to a plain duration. The test thus sits on both sides of the switch.
TEST_F(DetailTipTest, TheValidityOfATimedItemCountsDownInDaysAndHoursThenAsADuration) {
    auto timed = Item(1, 4001);
    timed->timeLimit = 90000;
    BagInfo({timed});
    // Has to follow BagInfo; time that passes before the item arrives would not shorten its limit.
    eng.Tick(3600.0f);
    auto tip = MakeTip();
    ASSERT_TRUE(tip);
    tip->RefreshTip(4001, ware->GetItemByGUID(1), {}, false);
    EXPECT_EQ(tip->expRemainTime, 86400);
    EXPECT_TRUE(TimeRow(*tip));
    EXPECT_EQ(TextOf(tip->gameObject(), "remainTime/time"), "204:35 1d 0h");
    Frames(1, 1.0f);
    EXPECT_EQ(tip->expRemainTime, 86399);
    EXPECT_EQ(TextOf(tip->gameObject(), "remainTime/time"), util::TimeFunctions::GetTimeMarkedFromSec(86399, true));
}

// The first item had 100 seconds and 3600 have passed; the second has no limit set. Both end up
// with no row and with a remaining time that does not rise above 0, even after two frames of a
// second each.
TEST_F(DetailTipTest, ItemsWithoutTimeLeftShowNoTimeRowAndDoNotCount) {
    auto expired = Item(1, 4001);
    expired->timeLimit = 100;
    BagInfo({expired, Item(2, 4004)});
    eng.Tick(3600.0f);
    auto tip = MakeTip();
    ASSERT_TRUE(tip);
    struct Case {
        uint64_t id;
        const char* what;
    };
    for (const auto& c : {Case{1, "run out"}, Case{2, "unlimited"}}) {
        tip->RefreshTip(ware->GetItemByGUID(c.id)->itemTypeId, ware->GetItemByGUID(c.id), {}, false);
        EXPECT_FALSE(TimeRow(*tip)) << c.what;
        Frames(2, 1.0f);
        EXPECT_LE(tip->expRemainTime, 0) << c.what;
    }
}

// Two stacks of one type hold 2 and 3. Passing the instance shows its own 2, passing a number
// instead shows the type's total, 2 + 3 = 5.
TEST_F(DetailTipTest, AnOwnedInstanceCountsOnlyItselfAndTheDropButtonNeedsASource) {
    BagInfo({Item(1, 4001, 2), Item(2, 4001, 3)});
    auto tip = MakeTip();
    ASSERT_TRUE(tip);
    tip->RefreshTip(4001, ware->GetItemByGUID(1), {}, true);
    EXPECT_EQ(TextOf(tip->gameObject(), "middle/numberdi/count"), "204:30 x2");
    EXPECT_FALSE(Shown(tip->gameObject(), "get_Btn")) << "no drop source: no button";
    int jumped = 0;
    // This call also supplies a jump callback. JumpClick then passes it the id of the item on
    // display, 4001.
    tip->RefreshTip(
        4001, int32_t{3}, [&](int32_t id) { jumped = id; }, false);
    EXPECT_EQ(TextOf(tip->gameObject(), "middle/numberdi/count"), "204:30 x5") << "the type counts every stack";
    tip->JumpClick();
    EXPECT_EQ(jumped, 4001);
}

// The tip first shows a held item, so that its count is visible and the switch to a skill has
// something to hide. The skill refresh then reuses the same tip and must clear the count, the drop
// button and the time row.
TEST_F(DetailTipTest, APetSkillShowsItsIconNameAndBuffDescriptionsOnly) {
    combat::BuffInfos buffs;
    buffs.name = "config_buffinfos";
    auto buff = std::make_shared<combat::BuffInfo>();
    buff->ID = 7;
    buff->textID = 216;
    buffs.items.push_back(buff);
    LoadTables({std::make_shared<engine::ConfigTableAsset>(buffs.name, "BuffInfo",
                                                           configxml::ConfigExtendedMethods::ToXml(buffs))});
    BagInfo({Item(1, 4001, 2)});
    auto tip = MakeTip();
    ASSERT_TRUE(tip);
    tip->RefreshTip(4001, ware->GetItemByGUID(1), {}, false);
    ASSERT_TRUE(Shown(tip->gameObject(), "middle/numberdi"));
    auto skill = std::make_shared<pet::PetSkill::Skill>();
    skill->skillID = 3;
    skill->skillName = 400;
    skill->skillIcon = "pet_skill_3";
    // Buff 7 exists and supplies text 216; buff 99 has no record, so it is logged and leaves no
    // gap in the description.
    skill->buffs = std::vector<int32_t>{7, 99};
    tip->RefreshTip(skill->skillIcon.value_or(""), skill->skillName, skill->GetDesc(1), true);
    EXPECT_EQ(TextOf(tip->gameObject(), "middle/name"), "400:0");
    EXPECT_EQ(TextOf(tip->gameObject(), "text_back/detail_viewport/detail_content"), "216:1")
        << "the buffs' descriptions in order; the missing one adds nothing";
    EXPECT_TRUE(Logged("buff99"));
    EXPECT_TRUE(Shown(tip->gameObject(), "middle/icon"));
    EXPECT_FALSE(Shown(tip->gameObject(), "middle/numberdi")) << "no held count for a skill";
    EXPECT_FALSE(Shown(tip->gameObject(), "get_Btn"));
    EXPECT_FALSE(TimeRow(*tip));
    // The value -1 stands for no countdown.
    EXPECT_EQ(tip->expRemainTime, -1);
}

// --- the pet copy task panel ---

class PetTipTest : public ItemTipsTest {
protected:
    // The base set-up comes first, as the tables and the panel are built on its client. A failed
    // assertion here keeps the test body from running, so the tests can use tips without checking
    // it.
    void SetUp() override {
        ItemTipsTest::SetUp();
        LoadTipTables({TaskTable()});
        tips = Make(
            N("tips", N("tip_01", N("content_tip", C("Text")) + N("progress_txt", C("Text")) +
                                      N("exploreprogress_img", N("progressbar", C("Image"))) +
                                      N("go_btn", C("Button") + N("Text", C("Text"))) +
                                      N("preview", Cell("item_01") + Cell("item_02") + Cell("item_03"))) +
                          N("tip_02", N("bg", N("yes", C("Button")) + N("rest_times", C("Text")) +
                                                  N("xiaohao_tip", N("zuan", C("Image")) + N("remain", C("Text")))))));
        ASSERT_TRUE(tips);
    }
    // Delivers the task state as a server message, the same way the module receives it in play.
    // Remaining times are fixed at 2 and the task at 30; the expend list is empty unless a test
    // passes one.
    void Record(bool open, int8_t progress, std::vector<std::shared_ptr<net::PExpendItem>> cost = {}) {
        auto home = home::Module_Home::instance();
        ASSERT_TRUE(home);
        auto m = net::PacketObject::Create<net::ScPetCopyinfo>();
        m->open = open ? 1 : 0;
        m->times = 2;
        m->progress = progress;
        m->taskid = 30;
        m->expend = std::move(cost);
        Deliver(m);
    }
    // Loads stage 300 with the given reward ids, together with task 30 that points to it, because
    // the panel gets from the task to the rewards through the stage.
    void Preview(std::vector<int32_t> ids) {
        stage::StageInfos stages;
        stages.name = "config_stageinfos";
        auto s = std::make_shared<stage::StageInfo>();
        s->ID = 300;
        s->previewRewardItemId = std::move(ids);
        stages.items.push_back(s);
        LoadTipTables({std::make_shared<engine::ConfigTableAsset>(stages.name, "StageInfo",
                                                                  configxml::ConfigExtendedMethods::ToXml(stages)),
                       TaskTable()});
    }
    // The campaign's task 30 plays stage 300; its description is text 200.
    static std::shared_ptr<engine::AssetObject> TaskTable() {
        return std::make_shared<engine::ConfigTableAsset>(
            "config_taskinfos", "TaskInfo",
            "<config name=\"config_taskinfos\"><item ID=\"30\" descId=\"200\" stageId=\"300\" /></config>");
    }
    // Built again for each test, as the framework creates a new fixture object every time.
    std::shared_ptr<engine::GameObject> tips;
};

// With open at 0 the panel shows tip_02, the opening offer, and hides tip_01. An empty cost list
// must hide the cost row and still leave the button working.
TEST_F(PetTipTest, AClosedTaskOffersTheOpeningEvenWithoutACost) {
    Record(false, 0);
    home::Window_Home::Services::petTipInfo(tips);
    EXPECT_FALSE(Shown(tips, "tip_01"));
    EXPECT_TRUE(Shown(tips, "tip_02"));
    EXPECT_FALSE(Shown(tips, "tip_02/bg/xiaohao_tip")) << "no cost: the cost row hides";
    // Three pieces joined together: entry 10 of text 239, the 2 remaining times, then entry 9.
    EXPECT_EQ(TextOf(tips, "tip_02/bg/rest_times"), "239:102239:9");
    tips->Find("tip_02/bg/yes")->GetComponent<engine::Button>()->onClick.Invoke();
    // Pressing the button sends the opening request.
    EXPECT_EQ(NextRequest(), net::CsPetCopyopen::kID);
}

// The same panel serves all cases in turn. After the second case has filled all three cells, the
// third must empty them again, so the order of the cases matters. Five ids with one for another
// class leave four, and the three cells cut that to three.
TEST_F(PetTipTest, AnOpenTaskShowsItsProgressAndTheUsablePreviewRewards) {
    struct Case {
        std::vector<int32_t> preview;
        std::vector<bool> shown;
        const char* what;
    };
    const Case cases[] = {
        {{-1, 4004}, {true, false, false}, "a leading -1 names only the next id"},
        {{4003, 4001, 4004, 4005, 4006}, {true, true, true}, "another class's reward is left out; three at most"},
        {{-1}, {false, false, false}, "a lone -1 names nothing"},
    };
    for (const auto& c : cases) {
        // The stage is loaded before the task state arrives, so the panel finds this case's
        // rewards when it is filled.
        Preview(c.preview);
        Record(true, 45);
        home::Window_Home::Services::petTipInfo(tips);
        EXPECT_TRUE(Shown(tips, "tip_01")) << c.what;
        EXPECT_EQ(TextOf(tips, "tip_01/content_tip"), "200:0");
        // Progress arrives as a whole percentage and the bar takes a fraction: 45 becomes 0.45.
        EXPECT_FLOAT_EQ(
            tips->Find("tip_01/exploreprogress_img/progressbar")->GetComponent<engine::Image>()->fillAmount(), 0.45f);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(Shown(tips, "tip_01/preview/item_0" + std::to_string(i + 1)),
                      c.shown[static_cast<std::size_t>(i)])
                << c.what << " cell " << i;
    }
    // Progress can also be pushed to the open panel directly, with no new message.
    home::Window_Home::Services::petTipProgress(tips, 80);
    EXPECT_EQ(TextOf(tips, "tip_01/progress_txt"), "239:5 80%");
}

// --- the awakening currencies ---

TEST_F(ItemTipsTest, TheCurrencyCountersFollowTheBagWhileTheirWindowIsHiddenAndOpenTipsWhereAnItemExists) {
    // The panel reads its counts from the bag when it is initialised, so these four are there
    // before it is created.
    BagInfo({Item(1, 7002, 4)});  // four skill beads
    auto w = OpenAndWait<ui::Window>("window_itemTip");
    ASSERT_TRUE(w);
    // Each counter is an image with a button and a text inside it, named by a common prefix; all
    // five have to be present in the panel's tree.
    const auto counter = [](const std::string& name) {
        return N(name + "_Img", C("Image") + C("Button") + N(name + "_Text", C("Text")));
    };
    auto root = Make(N("propNumber_Panel",
                       counter("xinzhu") + counter("jizhu") + counter("tizhu") + counter("huizhu") + counter("xinhun")),
                     w->gameObject());
    ASSERT_TRUE(root);
    auto panel = ui::SubWindowBase::CreateSubWindow<items::PropNumber_Panel>(w, root);
    ASSERT_TRUE(panel && panel->Initialize());
    EXPECT_EQ(panel->skillCoin->text(), "4");
    EXPECT_EQ(panel->heartCoin->text(), "0");

    // The window is hidden before the bag changes. The counter must follow at once, without
    // waiting for the window to be shown again.
    w->Hide(true);
    BagInfo({Item(1, 4001), Item(2, 7002, 6)});
    EXPECT_EQ(panel->skillCoin->text(), "6") << "the bag changed while the window was hidden";

    // The counter without an item is tapped first, while no tip event has been raised; in the
    // other order the event of the skill counter could be mistaken for this one.
    panel->heartCoinButton->onClick.Invoke();
    EXPECT_FALSE(GlobalRaised(global::Module_Global::EventUpdateTip)) << "no heart-bead item: no tip";
    panel->skillCoinButton->onClick.Invoke();
    EXPECT_TRUE(GlobalRaised(global::Module_Global::EventUpdateTip));
}

// --- the rising message and the slot grid ---

TEST_F(ItemTipsTest, AMessageWaitsRisesFadesAndGoesButOnlyOnceArmed) {
    // Two equal messages run through the same frames and only one is armed, so the difference at
    // the end comes from Ins_Mesplay alone.
    auto idle = Make(N("idle", C("CanvasGroup") + C("MesTip")));
    auto armed = Make(N("armed", C("CanvasGroup") + C("MesTip")));
    ASSERT_TRUE(idle && armed);
    armed->GetComponent<items::MesTip>()->Ins_Mesplay();
    // Together with the next 15 frames this makes 33 × 0.05 = 1.65 s. The message stands still for
    // the first second and is then partly up, above 0 but short of 60.
    Frames(18, 0.05f);  // 0.9 s: still waiting
    EXPECT_FLOAT_EQ(armed->transform()->localPosition().y, 0.0f);
    Frames(15, 0.05f);  // about 0.7 s into the one-second rise: the fade began at 0.5 s, before the rise ends
    EXPECT_GT(armed->transform()->localPosition().y, 0.0f);
    EXPECT_LT(armed->transform()->localPosition().y, 60.0f);
    EXPECT_LT(armed->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
    // The test still holds a pointer to the object, so Live is asked whether it has been destroyed
    // instead of comparing the pointer with null.
    ASSERT_TRUE(Until([&] { return !engine::Live(armed); }));
    EXPECT_TRUE(engine::Live(idle)) << "never armed: it stays";
    EXPECT_FLOAT_EQ(idle->GetComponent<engine::CanvasGroup>()->alpha(), 1.0f);
}

TEST_F(ItemTipsTest, TheSlotGridAddsToHeldItemsIgnoresAFullGridAndClosesUp) {
    // The slots hold nothing, 2 gems, nothing and 1 ore. Held items carry a "(Clone)" suffix,
    // which AddItem has to match when it is given the bare name.
    auto grid = Make(N("grid", N("s0") + N("s1", N("gem(Clone)", N("count", C("Text", F("text", "2"))))) + N("s2") +
                                   N("s3", N("ore(Clone)", N("count", C("Text", F("text", "1")))))));
    ASSERT_TRUE(grid);
    auto bag = grid->AddComponent<items::Bag>();
    ASSERT_EQ(bag->gridList.size(), 4u);
    // Adds to the stack in s1, 2 + 3 = 5, although s0 is free and comes first.
    bag->AddItem("gem", 3);
    EXPECT_EQ(TextOf(grid, "s1/gem(Clone)/count"), "5");
    // Tidy moves items forward into the free slots and keeps their order: gem goes to s0, ore to
    // s1, and s3 is left empty.
    bag->Tidy();
    EXPECT_TRUE(grid->Find("s0/gem(Clone)"));
    EXPECT_TRUE(grid->Find("s1/ore(Clone)"));
    EXPECT_FALSE(grid->Find("s3/ore(Clone)"));
    // Full: a new kind finds no slot.
    auto full = Make(N("full", N("s0", N("gem(Clone)", N("count", C("Text", F("text", "1")))))));
    auto small = full->AddComponent<items::Bag>();
    // Ore is not held and the only slot is taken, so the call changes nothing and ends before any
    // resource is looked up.
    small->AddItem("ore", 1);
    EXPECT_EQ(full->Find("s0")->childCount(), 1);
    EXPECT_FALSE(Logged("no resource")) << "a full grid looks nothing up";
}

}  // namespace
}  // namespace itemtest
