// The profile and account window: its panels, the rename checks, the account binding rules, logout by channel, the
// gift code and the way to the settings window.
#include <set>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "engine/assets/AssetObject.h"
#include "engine/storage/KeyValueStore.h"
#include "settings/Window_Settings.h"
#include "features/player/Window_System.h"
#include "ui/window/WindowFixture.h"

namespace featuretest {
namespace {

using player::Window_System;
using Services = Window_System::Services;

class WindowSystemTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // Each text names its table and index ("221:6").
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (int32_t table : {221, 200, 218, 217, 227}) {
            auto t = std::make_shared<boot::ConfigText>();
            t->ID = table;
            std::vector<std::string> rows;
            for (int i = 0; i < 80; ++i) rows.push_back(std::to_string(table) + ":" + std::to_string(i) + (i == 46 ? " {0}-{1}" : ""));
            t->text = rows;
            texts.items.push_back(t);
        }
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", configxml::ConfigExtendedMethods::ToXml(texts))});
        Services::toast.Set([this](const std::string& t) { toasts.push_back(t); });
        Services::roleName.Set([] { return std::string("Hero"); });
        Services::roleLevel.Set([] { return 12; });
        Services::accountId.Set([] { return uint64_t{4321}; });
    }
    std::shared_ptr<Window_System> Open() {
        std::shared_ptr<ui::Window> got;
        ui::Window::ShowAsync(Window_System::kName, [&](const std::shared_ptr<ui::Window>& w) { got = w; });
        EXPECT_TRUE(Until([&] { return got != nullptr; }));
        Settle();
        return std::dynamic_pointer_cast<Window_System>(got);
    }
    std::string LastToast() const { return toasts.empty() ? std::string() : toasts.back(); }
    std::vector<std::string> toasts;
};

TEST_F(WindowSystemTest, TheMainViewAndItsButtonsFollowTheRoleAndTheChannel) {
    Services::sdkType.Set([] { return 4; });
    auto w = Open();
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->isFullScreen);
    EXPECT_EQ(w->m_nameText->text(), "Hero");
    EXPECT_EQ(w->m_levelText->text(), "12");
    EXPECT_EQ(w->m_accountText->text(), "UID：4321");
    EXPECT_EQ(w->m_introduceText->text(), "221:72") << "no introduction yet";
    EXPECT_FALSE(w->m_logoutBtn->gameObject()->activeSelf()) << "channel type 4 logs out on its own screen";
    EXPECT_FALSE(w->m_bindBtn->gameObject()->activeSelf()) << "binding only without a channel SDK";
    EXPECT_TRUE(w->m_details->activeSelf());
    EXPECT_FALSE(w->m_detailPanel->activeSelf());

    // The settings button: the settings window from here, this one hidden.
    w->gameObject()->Find("details/Gameset_btn")->GetComponent<engine::Button>()->Click();
    ASSERT_TRUE(Until([] { return ui::Window::GetOpenedWindow<settings::Window_Settings>() != nullptr; }));
    Settle();
    auto s = ui::Window::GetOpenedWindow<settings::Window_Settings>();
    EXPECT_TRUE(s->m_fromSystem);
    EXPECT_FALSE(w->actived());
}

TEST_F(WindowSystemTest, RenameChecksRunInOrder) {
    auto w = Open();
    ASSERT_TRUE(w);
    w->OpenRename();
    EXPECT_TRUE(w->m_changeName->activeSelf());
    EXPECT_FALSE(w->m_details->activeSelf());
    EXPECT_TRUE(w->m_freeChange->activeSelf()) << "the first rename is free";
    EXPECT_FALSE(w->m_paidChange->activeSelf());
    const std::string min = std::to_string(boot::GeneralConfigInfo::MIN_NAME_LEN()), max = std::to_string(boot::GeneralConfigInfo::MAX_NAME_LEN());
    struct Case {
        std::string name, toast;
        bool confirm;
    } cases[] = {{"", "221:6", false},
                 {"x", "217:46 " + min + "-" + max, false},
                 {std::string(static_cast<std::size_t>(boot::GeneralConfigInfo::MAX_NAME_LEN()) + 1, 'x'), "217:46 " + min + "-" + max, false},
                 {"Hero", "221:69", false},
                 {"a b", "221:36", false},
                 {"a\u00b7b", "", true},
                 {"\u52c7\u8005", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        w->OpenRename();
        w->m_nameInput->SetText(c.name);
        w->CheckName();
        EXPECT_EQ(LastToast(), c.toast);
        EXPECT_EQ(w->m_sureName->activeSelf(), c.confirm);
    }
    std::string asked;
    Services::changeName.Set([&](const std::string& n) { asked = n; });
    w->RenameFree();
    EXPECT_EQ(asked, "\u52c7\u8005");
    // Refused by the server: the rename panel again, the input cleared; accepted: the new name shown.
    w->OnNameChange("", 2);
    EXPECT_EQ(LastToast(), "221:59");
    EXPECT_TRUE(w->m_changeName->activeSelf());
    EXPECT_EQ(w->m_nameInput->text(), "");
    w->OnNameChange("Brave", 0);
    EXPECT_EQ(w->m_nameText->text(), "Brave");
    EXPECT_TRUE(w->m_details->activeSelf());

    // Paid: not enough diamonds shows the recharge offer; the way there reopens the rename next time.
    Services::changedName.Set([] { return true; });
    Services::renamePrice.Set([] { return std::optional<Services::Price>(Services::Price{2, 100}); });
    uint32_t diamonds = 50;
    Services::diamonds.Set([&] { return diamonds; });
    bool reopen = false;
    Services::openChangeName.Set([&] { return reopen; });
    Services::setOpenChangeName.Set([&](bool v) { reopen = v; });
    w->OpenRename();
    EXPECT_TRUE(w->m_paidChange->activeSelf());
    w->m_nameInput->SetText("Other");
    w->CheckName();
    asked.clear();
    w->RenamePaid();
    EXPECT_TRUE(w->m_moneyless->activeSelf());
    EXPECT_TRUE(asked.empty());
    w->GoRecharge();
    Settle();
    EXPECT_TRUE(reopen);
    w->Show(true);
    EXPECT_FALSE(reopen);
    EXPECT_TRUE(w->m_changeName->activeSelf()) << "opened again after the detour";
    diamonds = 150;
    w->m_nameInput->SetText("Other");
    w->RenamePaid();
    EXPECT_EQ(asked, "Other");
}

TEST_F(WindowSystemTest, AccountBindingRules) {
    auto w = Open();
    ASSERT_TRUE(w);
    struct NameCase {
        std::string name, toast;
        bool pass;
    } names[] = {{"abcdef", "", true},           {std::string(18, 'a'), "", true}, {"abcde", "217:28", false},
                 {std::string(19, 'a'), "217:29", false}, {"ab\u00b7cdef", "217:30", false}, {"abc def", "217:30", false}};
    for (const auto& c : names) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        EXPECT_EQ(w->CheckRegisterName(c.name), c.pass);
        EXPECT_EQ(LastToast(), c.toast);
    }
    struct PasswordCase {
        std::string password;
        int32_t code;
    } passwords[] = {{"", -1}, {std::string(18, 'p'), 0}, {"pass word", 26}, {"a b", 26}, {"short", 23}, {std::string(19, 'p'), 27}};
    for (const auto& c : passwords) EXPECT_EQ(Window_System::PasswordCode(c.password), c.code) << c.password;
    EXPECT_EQ(Window_System::SurePasswordCode("secret1", "secret2"), 12);
    EXPECT_EQ(Window_System::SurePasswordCode("secret1", "secret1"), 0);

    std::pair<std::string, std::string> bound;
    Services::bindAccount.Set([&](const std::string& n, const std::string& p) { bound = {n, p}; });
    w->OpenAccount();
    w->m_registerName->SetText("player1");
    w->m_registerPassword->SetText("secret1");
    EXPECT_FALSE(w->m_surePassword->isFocused());
    w->m_registerPassword->onEndEdit.Invoke("secret1");
    EXPECT_TRUE(w->m_passwordRight->activeSelf());
    EXPECT_TRUE(w->m_surePassword->isFocused()) << "a good password moves the focus to the confirmation";
    w->m_surePassword->SetText("secret2");
    w->m_surePassword->onEndEdit.Invoke("secret2");
    EXPECT_TRUE(w->m_sureWrong->activeSelf());
    EXPECT_EQ(LastToast(), "217:12");
    Frames(1);
    EXPECT_FALSE(w->m_registerBtn->interactable());
    w->m_surePassword->SetText("secret1");
    w->OnEnterKey();
    EXPECT_TRUE(w->m_sureRight->activeSelf());
    Frames(1);
    EXPECT_TRUE(w->m_registerBtn->interactable());
    w->Bind();
    EXPECT_EQ(bound, (std::pair<std::string, std::string>{"player1", "secret1"}));
    w->OnBindAccount(0);
    EXPECT_TRUE(w->isClickRegisterBtn);
    EXPECT_EQ(LastToast(), "221:31");
    EXPECT_FALSE(w->m_bindBtn->gameObject()->activeSelf());
    // After a binding the field checks are off: Enter changes no marks.
    w->OpenAccount();
    w->m_registerPassword->SetText("x");
    w->OnEnterKey();
    EXPECT_FALSE(w->m_passwordWrong->activeSelf());
    EXPECT_FALSE(w->m_passwordRight->activeSelf());
}

TEST_F(WindowSystemTest, TheHeadFramePanelChoosesAndAppliesAFrame) {
    int32_t worn = 902, selected = 0, changes = 0;
    std::vector<int32_t> refreshed;
    Services::roleId.Set([] { return uint64_t{7}; });
    Services::headBox.Set([&] { return worn; });
    Services::collectHeadFrames.Set([] { return std::vector<int32_t>{901, 902, 903}; });
    Services::selectedFrame.Set([&] { return selected; });
    Services::setSelectedFrame.Set([&](int16_t id) { selected = id; });
    Services::changeHeadFrame.Set([&] { ++changes; });
    Services::refreshHeadCell.Set([&](const std::shared_ptr<engine::RectTransform>&, int32_t id) { refreshed.push_back(id); });
    auto w = Open();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->AllHeadData);
    EXPECT_EQ(w->AllHeadData->count(), 3);
    EXPECT_EQ(selected, 902) << "showing the window selects the worn frame";

    selected = 901;
    w->gameObject()->Find("details/avatar_back")->GetComponent<engine::Button>()->Click();
    EXPECT_TRUE(w->m_headPlane->activeSelf());
    EXPECT_FALSE(w->m_details->activeSelf());
    EXPECT_EQ(selected, 902);
    Frames(2);
    ASSERT_TRUE(w->m_headList);
    EXPECT_EQ(std::set<int32_t>(refreshed.begin(), refreshed.end()), (std::set<int32_t>{901, 902, 903}))
        << "the list binds its cells once it shows";
    refreshed.clear();
    selected = 901;
    w->OpenHeadFrames();
    EXPECT_EQ(refreshed, (std::vector<int32_t>{901, 902})) << "the cells of the old and the new selection";

    // Tapping a cell: seen, marked and selected; the old selection's cell redrawn.
    auto cell = w->m_headList->GetNodeByIndex(2);
    ASSERT_TRUE(cell);
    cell->gameObject()->Find("click")->SetActive(false);
    refreshed.clear();
    w->OnHeadCellClick(cell, 903);
    EXPECT_EQ(engine::KeyValueStore::Shared().GetInt(Window_System::HeadFrameSeenKey(7, 903)), 903);
    EXPECT_EQ(Window_System::HeadFrameSeenKey(7, 903), "7,903");
    EXPECT_TRUE(cell->gameObject()->Find("click")->activeSelf());
    EXPECT_FALSE(cell->gameObject()->Find("newUnLock")->activeSelf());
    EXPECT_EQ(selected, 903);
    EXPECT_EQ(refreshed, std::vector<int32_t>{902});

    w->gameObject()->Find("tip_Panel/head_plane/sure")->GetComponent<engine::Button>()->Click();
    EXPECT_EQ(changes, 1);
    worn = 903;
    w->OnHeadChange();
    EXPECT_TRUE(w->m_details->activeSelf());
    EXPECT_FALSE(w->m_headPlane->activeSelf());
    toasts.clear();
    w->ApplyHeadFrame();
    EXPECT_EQ(changes, 1) << "the worn frame is not asked for again";
    EXPECT_EQ(LastToast(), "221:1");
}

TEST_F(WindowSystemTest, LogoutByChannelAndTheGiftCode) {
    struct Case {
        int32_t sdk;
        bool shown, direct;
    } cases[] = {{17, true, true}, {0, true, true}, {2, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sdk);
        ui::Window::DestroyWindows();
        Services::sdkType.Set([&] { return c.sdk; });
        int logouts = 0, switches = 0;
        Services::logOut.Set([&](bool toLogin) { logouts += toLogin; });
        Services::switchAccount.Set([&] { ++switches; });
        auto w = Open();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->m_logoutBtn->gameObject()->activeSelf(), c.shown);
        w->OpenLogout();
        w->ConfirmLogout();
        EXPECT_EQ(logouts, c.direct ? 1 : 0);
        EXPECT_EQ(switches, c.direct ? 0 : 1);
        EXPECT_TRUE(w->m_details->activeSelf());
    }
    auto w = ui::Window::GetOpenedWindow<Window_System>();
    std::string code;
    int rewards = 0;
    Services::getReward.Set([&](const std::string& c) { code = c; });
    Services::showReward.Set([&] { ++rewards; });
    w->OpenAward();
    w->SubmitAward();
    EXPECT_EQ(LastToast(), "221:6");
    w->m_awardInput->SetText("GIFT-2024");
    w->SubmitAward();
    EXPECT_EQ(code, "GIFT-2024");
    w->OnBangAward(5);
    EXPECT_TRUE(w->m_award->activeSelf()) << "a refusal leaves the panel open";
    EXPECT_EQ(rewards, 0);
    w->OnBangAward(0);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(w->m_award->activeSelf());
}

}  // namespace
}  // namespace featuretest
