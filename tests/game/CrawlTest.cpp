// The crawl's checks meet a fault as a player meets it. The tab check: the warehouse's tabs, one choice in their
// group, pass; the same tabs out of their group (as a layout that names no group leaves them) need two taps and
// leave the tab that was on, and the check says so. The value rules: a time or count below zero, a value over a
// cap of 0, a share of 0 % where the record holds one, and one caption on two labels of different meanings fail on
// a few labels of a shown window, and the right values pass.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ContentScan.h"
#include "Crawl.h"
#include "DevServerClient.h"
#include "devserver/GamePlayer.h"
#include "engine/ui/InputField.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/chat/Window_Friend.h"
#include "features/global/Module_Announcement.h"
#include "features/growth/Window_Skill.h"
#include "features/home/Window_Home.h"
#include "features/login/Window_Login.h"
#include "level/Level.h"
#include "ui/window/Window.h"

namespace {

using clienttest::ContentScanner;

struct ValueCase {
    const char* text;
    const char* fault;  // a word of the fault, "" for none
};

TEST(ContentValues, ATimeOrCountBelowZeroAndAValueOverACapOfZeroFail) {
    const ValueCase cases[] = {
        {"Next point in -09:-35", "below zero"},
        {"Next point in 00:-03", "below zero"},
        {"-3", "below zero"},
        {"Tries left: (-1)", "below zero"},
        {"10/0", "cap of 0"},
        {"Endurance 7 / 0", "cap of 0"},
        {"Next point in 09:35", ""},
        {"3", ""},
        {"50-1", ""},  // a stage's number
        {"A-3", ""},   // a name
        {"0/0", ""},   // nothing of nothing
        {"10/100", ""},
        {"1.5/0.5", ""},
        {"Three quick cuts.- Next level: 40 damage.", ""},
    };
    for (const auto& c : cases) {
        const std::string fault = clienttest::ValueFault(c.text);
        if (*c.fault) EXPECT_NE(fault.find(c.fault), std::string::npos) << c.text << ": " << fault;
        else EXPECT_EQ(fault, "") << c.text;
    }
    EXPECT_NE(clienttest::ZeroShareFault("Three quick cuts for 0.00 % damage.", true), "");
    EXPECT_NE(clienttest::ZeroShareFault("0% damage", true), "");
    EXPECT_EQ(clienttest::ZeroShareFault("Three quick cuts for 0.00 % damage.", false), "") << "the record holds none";
    EXPECT_EQ(clienttest::ZeroShareFault("Three quick cuts for 120.00 % damage.", true), "");
    EXPECT_EQ(clienttest::ZeroShareFault("Three quick cuts for 10.00 % damage.", true), "");
}

TEST(ContentValues, OneCaptionOnTwoLabelsOfDifferentMeaningsFails) {
    const auto twice = [](const std::string& t) { return t == "Power" ? size_t{2} : size_t{1}; };
    // The combat power and the base attribute, both "Power" beside their values: a fault.
    EXPECT_EQ(clienttest::SameCaptionFaults({{"top/fight/label", "Power", false, true},
                                             {"attrs/power/name", "Power", false, true}},
                                            twice),
              std::vector<std::string>{"top/fight/label | attrs/power/name"});
    const std::vector<std::vector<clienttest::ShownCaption>> right = {
        {{"top/fight/label", "Combat power", false, true}, {"attrs/power/name", "Power", false, true}},
        // Rows and cells of one list, which say one thing each.
        {{"list/Content/0/name", "Power", false, true}, {"list/Content/1/name", "Power", false, true}},
        {{"cells/cell_1(Clone)/Text", "Power", false, true}, {"cells/cell_2(Clone)/Text", "Power", false, true}},
        {{"stars/one/got/Text", "Power", false, true}, {"stars/two/got/Text", "Power", false, true}},
        // Buttons and tabs, which name what they do.
        {{"top/fight/label", "Power", false, true}, {"tabs/power", "Power", true, true}},
        // A title over its panel repeated inside it names no value.
        {{"info/title", "Power"}, {"info/inner/title", "Power"}},
    };
    for (const auto& shown : right) EXPECT_EQ(clienttest::SameCaptionFaults(shown, twice), std::vector<std::string>{});
    // A word the text tables hold once has one meaning.
    EXPECT_EQ(clienttest::SameCaptionFaults({{"a/label", "Potential", false, true},
                                             {"b/label", "Potential", false, true}},
                                            twice),
              std::vector<std::string>{});
}

class ContentCrawl : public clienttest::DevServerClient {};

TEST_F(ContentCrawl, TabCheckFailsOnATabThatNeedsTwoTaps) {
    ASSERT_TRUE(LogIn());
    constexpr const char* kWarehouse = "window_cangku";
    global::Module_Announcement::instance()->OpenWindow(11, -1);
    std::shared_ptr<ui::Window> w;
    ASSERT_TRUE(RunUntil([&] { return clienttest::Settled(w = ui::Window::GetOpenedWindow(kWarehouse)); }));

    clienttest::ContentScanner grouped;
    clienttest::Crawler(*client, grouped, {}).TapTabs(kWarehouse);
    EXPECT_EQ(grouped.List().find("needs two taps"), std::string::npos) << grouped.List();
    EXPECT_EQ(grouped.List().find("stays on"), std::string::npos) << grouped.List();

    for (const auto& t : w->gameObject()->GetComponentsInChildren<engine::Toggle>())
        if (t->group()) t->SetGroup(nullptr);
    clienttest::ContentScanner loose;
    clienttest::Crawler(*client, loose, {}).TapTabs(kWarehouse);
    EXPECT_NE(loose.List().find(std::string(kWarehouse) + " checkBox/"), std::string::npos) << loose.List();
    EXPECT_NE(loose.List().find("the tab needs two taps to come on"), std::string::npos) << loose.List();
    EXPECT_NE(loose.List().find("another tab of its set stays on"), std::string::npos) << loose.List();
}

// The rules on a shown window's labels, as the scan of a crawl reads them: the warehouse with two labels of its
// own, and the skill window's detail of a skill whose record gives its description a damage value.
TEST_F(ContentCrawl, ValueRulesFailOnAShownWindowsLabelsAndPassOnTheRightValues) {
    ASSERT_TRUE(LogIn());
    constexpr const char* kWarehouse = "window_cangku";
    global::Module_Announcement::instance()->OpenWindow(11, -1);
    std::shared_ptr<ui::Window> w;
    ASSERT_TRUE(RunUntil([&] { return clienttest::Settled(w = ui::Window::GetOpenedWindow(kWarehouse)); }));
    const auto label = [&](const char* name) {
        return engine::GameObject::CreateChild(w->gameObject(), name)->AddComponent<engine::Text>();
    };
    const auto first = label("fixture_first"), second = label("fixture_second");
    // Each names a value shown below it.
    for (const auto& named : {first, second})
        engine::GameObject::CreateChild(named->gameObject(), "value")->AddComponent<engine::Text>()->SetText("12");
    const auto valueFindings = [](const ContentScanner& scan) {
        const std::string list = scan.List();
        const auto at = list.find("== values no game shows");
        return at == std::string::npos ? std::string() : list.substr(at, list.find("\n== ", at + 1) - at);
    };
    struct Shown {
        const char *first, *second, *finding;
    };
    const Shown shown[] = {
        {"Next point in -09:-35", "12", "fixture_first: the caption shows a time or count below zero"},
        {"10/0", "12", "fixture_first: the caption shows a value over a cap of 0"},
        {"Power", "Power", "fixture_first | fixture_second: the same caption"},
        {"Next point in 09:35", "10/20", ""},
        {"Combat power", "Power", ""},
    };
    for (const auto& s : shown) {
        SCOPED_TRACE(std::string(s.first) + ", " + s.second);
        first->SetText(s.first);
        second->SetText(s.second);
        ContentScanner scan;
        scan.Scan();
        const std::string found = valueFindings(scan);
        if (*s.finding) EXPECT_NE(found.find(s.finding), std::string::npos) << scan.List();
        else EXPECT_EQ(found.find("fixture_"), std::string::npos) << found;
    }
    first->gameObject()->SetActive(false);
    second->gameObject()->SetActive(false);
    ASSERT_TRUE(client->Close(w));

    global::Module_Announcement::instance()->OpenWindow(27, -1);
    std::shared_ptr<growth::Window_Skill> skills;
    ASSERT_TRUE(
        RunUntil([&] { return clienttest::Settled(skills = ui::Window::GetOpenedWindow<growth::Window_Skill>()); }));
    std::shared_ptr<engine::Button> slot;
    for (const auto& b : skills->gameObject()->GetComponentsInChildren<engine::Button>())
        if (!slot && b->gameObject()->name() == "skill_slot(Clone)" && b->isActiveAndEnabled()) slot = b;
    ASSERT_TRUE(slot && slot->Click());
    ASSERT_TRUE(RunUntil([&] { return skills->detail_panel->activeInHierarchy() && skills->detaildata; }));
    for (const auto& [text, fault] : {std::pair{"Three quick cuts for 0.00 % damage.", true},
                                      std::pair{"Three quick cuts for 35.00 % damage.", false}}) {
        skills->skillDesc->SetText(text);
        ContentScanner scan;
        scan.Scan();
        const bool found =
            valueFindings(scan).find("content_tip: the caption shows a share of 0 %") != std::string::npos;
        EXPECT_EQ(found, fault) << text << "\n" << scan.List();
    }
}

// The secrets rule on the screens where they are typed and kept: the login form with a password typed passes as the
// layout has it, and fails once its field is of the plain kind or the password shows in a caption; the friend
// search's result keeps the role id found for the code, which fails once it is shown.
TEST_F(ContentCrawl, SecretsRuleFailsOnATypedPasswordOrAKeptRoleIdShown) {
    const auto secrets = [](const ContentScanner& scan) {
        std::string out;
        std::istringstream in(scan.List());
        for (std::string line; std::getline(in, line);)
            if (line.find("password") != std::string::npos || line.find("kept for the code") != std::string::npos)
                out += line + "\n";
        return out;
    };
    std::shared_ptr<login::Window_Login> form;
    ASSERT_TRUE(RunUntil([&] {
        form = ui::Window::GetOpenedWindow<login::Window_Login>();
        return !level::Level::loading && level::Level::currentLevel() == 0 && clienttest::Settled(form);
    }));
    Press(form->login);
    ASSERT_TRUE(RunUntil([&] { return form->loginPassword->gameObject()->activeInHierarchy(); }));
    form->loginName->SetText("player01");
    form->loginPassword->SetText("hunter2x");
    {
        ContentScanner scan;
        scan.Scan();
        EXPECT_EQ(secrets(scan), "");
    }
    form->loginPassword->SetContentType(engine::InputField::ContentType::Standard);
    {
        ContentScanner scan;
        scan.Scan();
        const std::string found = secrets(scan);
        EXPECT_NE(found.find("inputPanel/center/password: the password field shows what is typed"), std::string::npos)
            << found;
    }
    // The password written into a button's caption: the caption and the button's reading show it.
    form->loginPassword->SetContentType(engine::InputField::ContentType::Password);
    const auto caption =
        form->gameObject()->Find("inputPanel/center/loginBtnForInput/Text")->GetComponent<engine::Text>();
    const std::string was = caption->text();
    caption->SetText("hunter2x");
    {
        ContentScanner scan;
        scan.Scan();
        const std::string found = secrets(scan);
        EXPECT_NE(found.find("loginBtnForInput/Text: the caption shows a typed password"), std::string::npos) << found;
        EXPECT_NE(found.find("loginBtnForInput: the selectable reads as the typed password"), std::string::npos)
            << found;
    }
    caption->SetText(was);
    form->loginName->SetText("");
    form->loginPassword->SetText("");
    Press(form->returnToLoginPanel);

    ASSERT_TRUE(LogIn());
    devservertest::Player pal(game->port());
    ASSERT_TRUE(pal.Enter(store, "pal"));
    ASSERT_TRUE(Tap(Menu(), "main/top_left/icons/friend"));
    std::shared_ptr<chat::Window_Friend> friends;
    ASSERT_TRUE(
        RunUntil([&] { return clienttest::Settled(friends = ui::Window::GetOpenedWindow<chat::Window_Friend>()); }));
    ASSERT_TRUE(RunUntil([&] { return friends->addFriend->Click() && friends->addFriend->isOn(); }));
    friends->select_Id->SetText(std::to_string(pal.accountId));
    ASSERT_TRUE(Tap(friends, "fiend_Panel/background/Panle_list/selectfriend/selectback/select"));
    ASSERT_TRUE(RunUntil(
        [&] { return friends->selectok_panel->activeInHierarchy() && !friends->selectok_IDFalse->text().empty(); }));
    {
        ContentScanner scan;
        scan.Scan();
        EXPECT_EQ(secrets(scan), "");
    }
    friends->selectok_IDFalse->gameObject()->SetActive(true);
    ContentScanner scan;
    scan.Scan();
    EXPECT_NE(secrets(scan).find("selectok_panel/selectok/ID: the caption shows the value kept for the code"),
              std::string::npos)
        << scan.List();
}

}  // namespace
