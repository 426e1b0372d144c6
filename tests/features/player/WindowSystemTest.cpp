// The profile and account window on the composed client, with its modules talking to a scripted game server on
// 127.0.0.1: its panels, the rename checks, the account binding rules, logout by channel, the introduction, the gift
// code, the head frames and the way to the settings window.
#include <set>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "engine/assets/AssetObject.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/storage/KeyValueStore.h"
#include "features/global/Module_Global.h"
#include "features/records/PropItemInfo.h"
#include "features/items/Window_ItemTip.h"
#include "features/login/Module_Login.h"
#include "features/login/SdkManager.h"
#include "features/player/Module_Player.h"
#include "features/player/Module_Set.h"
#include "features/player/Window_System.h"
#include "net/ScriptedServer.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group24_Union.h"
#include "settings/Window_Settings.h"
#include "ui/window/WindowFixture.h"

namespace featuretest {
namespace {

using player::Module_Player;
using player::Module_Set;
using player::Window_System;
using Services = Window_System::Services;

// A test clicks in the window, reads the request that reached the server, sends the answer and
// runs frames until its effect shows. Nothing between the window and the socket is replaced, apart
// from the few services a test sets itself.
class WindowSystemTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The tables come before the modules, so that a module can already read them while it is
        // created. The instances fetched below exist only after CreateModules.
        LoadTables();
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        set = Module_Set::instance();
        ASSERT_TRUE(set && Module_Player::instance() && global::Module_Global::instance());
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                                  this, &toasts, [this](core::ModuleEventOf<global::Module_Global>& e) {
                                                      const auto* text = std::any_cast<std::string>(&e.param1);
                                                      // Other events of the global module are ignored. A
                                                      // message whose parameter is not text is kept as an
                                                      // empty string, so it still counts as a toast.
                                                      if (e.moduleEvent == global::Module_Global::EventShowMessage)
                                                          toasts.push_back(text ? *text : std::string());
                                                  }));
        // This run's login: account 4321.
        auto loginModule = login::Module_Login::instance();
        ASSERT_TRUE(loginModule);
        // The account is written straight into the login module in place of a login. The window's
        // UID label reads 4321 from here, not the role id.
        loginModule->account.acc_id = 4321;
        loginModule->hasAccount = true;

        session = net::Session::instance();
        ASSERT_TRUE(session);
        // Connect only starts the connection. The server has to accept it, and frames have to run
        // before the session reports that it is connected.
        session->Connect(server.host(), server.port(), [](net::Session&) {});
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(Until([&] { return session->connected(); }));
    }
    void TearDown() override {
        // The check for null matters when SetUp stopped at an ASSERT before the session was
        // fetched. The shared pointers are dropped before the base class tears the client down.
        if (session) session->Disconnect();
        session.reset();
        set.reset();
        WindowTest::TearDown();
    }

    // Each text names its table and index ("221:6"); head frames 901 to 903; coins (1) and diamonds (2).
    static void LoadTables() {
        // Since a text spells its own table and row, a toast compared with "221:6" proves which
        // row was shown and not just that something was.
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (int32_t table : {1, 221, 200, 218, 217, 227}) {
            auto t = std::make_shared<boot::ConfigText>();
            t->ID = table;
            std::vector<std::string> rows;
            // Row 46 alone carries two placeholders, so a formatted message can be checked too:
            // with limits 2 and 7, "217:46 {0}-{1}" would read "217:46 2-7".
            for (int i = 0; i < 80; ++i)
                rows.push_back(std::to_string(table) + ":" + std::to_string(i) + (i == 46 ? " {0}-{1}" : ""));
            t->text = rows;
            texts.items.push_back(t);
        }
        items::PropItemInfos props;
        props.name = "config_propiteminfos";
        const auto add = [&](int32_t id, items::PropType type, int32_t subType) {
            auto r = std::make_shared<items::PropItemInfo>();
            r->ID = id;
            r->itemType = type;
            r->subType = subType;
            props.items.push_back(r);
        };
        add(1, items::PropType::Currency, 1);
        add(2, items::PropType::Currency, 2);
        for (int32_t id : {901, 902, 903}) add(id, items::PropType::HeadAvatar, 0);
        using CEM = configxml::ConfigExtendedMethods;
        // The records are written out as XML and loaded back through ConfigManager, so the modules
        // get them by way of the real table loading.
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", CEM::ToXml(texts)),
             std::make_shared<engine::ConfigTableAsset>(props.name, "PropItemInfo", CEM::ToXml(props))});
    }

    // The server's role record: "Hero", level 12, role 7 wearing frame 902.
    void SendRole(uint32_t diamonds = 0, uint32_t renames = 0, const std::string& sign = {}) {
        // The defaults describe a role with no diamonds, no rename yet and no introduction. With
        // renames at 0 the next rename is free, and any other number makes it a paid one.
        auto m = net::PacketObject::Create<net::ScRoleInfo>();
        m->role = net::PacketObject::Create<net::PRoleInfo>();
        m->role->roleId = 7;
        m->role->roleName = "Hero";
        m->role->level = 12;
        m->role->headBox = 902;
        m->role->diamond = diamonds;
        m->role->updateNameTimes = renames;
        m->role->sign = sign;
        server.SendMessage(*m);
        // Waits for both modules: the name is read from the player module and changedname from the
        // profile module. If a test sent the same record twice, the condition would already hold
        // and would prove nothing about the second one.
        ASSERT_TRUE(
            Until([&] { return Module_Player::instance()->name_() == "Hero" && set->changedname == (renames != 0); }));
    }
    // A server message, then frames until `done` holds.
    template <class M, class Fill, class Done>
    void Answer(Fill&& fill, Done&& done) {
        // The condition has to be false before the message is sent, or the wait can end before the
        // message is handled. Clear the toasts first when the expected text may already be the
        // last one. A timeout is reported with the message's name and the test goes on.
        auto m = net::PacketObject::Create<M>();
        fill(*m);
        server.SendMessage(*m);
        EXPECT_TRUE(Until(done)) << M::kName << " last toast: " << LastToast();
    }
    // The next request the client sent, pings and the union module's ask on the role record left out, as a whole
    // frame.
    nettest::Bytes NextRequest() {
        // Gives empty bytes when no further frame can be read, so a missing request shows up as a
        // failed comparison. Requests come out in the order they were sent, which is why an
        // unexpected one fails the next comparison.
        uint16_t id = 0;
        nettest::Bytes payload;
        // The skipped messages are sent by the client without any click in this window, so they
        // could turn up in front of the request a test is waiting for.
        while (server.ReadFrame(id, payload))
            if (id != net::CsPing::kID && id != net::CsUnionApplyTimes::kID && id != net::CsUnionInfo::kID)
                return nettest::Frame(id, payload);
        return {};
    }
    // Builds the expected frame from the same message type, so a comparison with NextRequest
    // covers the message id and the whole payload.
    template <class M, class Fill>
    static nettest::Bytes Request(Fill&& fill) {
        auto m = net::PacketObject::Create<M>();
        fill(*m);
        return nettest::FrameOf(*m);
    }

    // The window arrives through a callback, so frames run until it is there. The result is null
    // when it did not come or has another type, which is why callers assert on it before using it.
    std::shared_ptr<Window_System> Open() {
        std::shared_ptr<ui::Window> got;
        ui::Window::ShowAsync(Window_System::kName, [&](const std::shared_ptr<ui::Window>& w) { got = w; });
        EXPECT_TRUE(Until([&] { return got != nullptr; }));
        Settle();
        return std::dynamic_pointer_cast<Window_System>(got);
    }
    // An ASSERT leaves only this function. When the path is wrong the failure is recorded, but the
    // calling test carries on after the click.
    static void Click(const std::shared_ptr<Window_System>& w, const std::string& path) {
        auto go = w->gameObject()->Find(path);
        ASSERT_TRUE(go) << path;
        go->GetComponent<engine::Button>()->Click();
    }
    static std::string Label(const std::shared_ptr<Window_System>& w, const std::string& path) {
        auto go = w->gameObject()->Find(path);
        auto text = go ? go->GetComponent<engine::Text>() : nullptr;
        return text ? text->text() : std::string("<none>");
    }
    std::string LastToast() const { return toasts.empty() ? std::string() : toasts.back(); }
    // The client as built for channel `sdk`, on a device whose activity takes the channel's account switch.
    static void Channel(int32_t sdk) {
        // The handler stands in for the activity's method, so that the bridge call succeeds and
        // can be counted. The build channel is set after Reset and before Start, so the manager
        // starts anew with the channel of this case.
        engine::AndroidBridge::SetStaticHandler(engine::AndroidBridge::kCurrentActivity, "doSdkSwitchAccount",
                                                [](const engine::BridgeArgs&) { return engine::BridgeResult::Of({}); });
        login::SdkManager::Reset();
        login::SdkManager::buildChannel = static_cast<login::SdkTypeEnum>(sdk);
        login::SdkManager::Get().Start();
    }
    // This is a running total that earlier cases have added to. Compare the numbers from before
    // and after a step instead of expecting a fixed count.
    static int AccountSwitches() {
        return engine::AndroidBridge::CallCount(engine::AndroidBridge::kCurrentActivity, "doSdkSwitchAccount");
    }

    // Declared before the session and therefore destroyed after it, since members go in reverse
    // order.
    nettest::ScriptedServer server;
    std::shared_ptr<net::Session> session;
    std::shared_ptr<Module_Set> set;
    std::vector<std::string> toasts;
};

TEST_F(WindowSystemTest, TheMainViewAndItsButtonsFollowTheRoleAndTheChannel) {
    // The channel has to be chosen before the window opens, because it decides which of the two
    // account buttons are shown.
    Channel(4);
    SendRole();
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
    Click(w, "details/Gameset_btn");
    ASSERT_TRUE(Until([] { return ui::Window::GetOpenedWindow<settings::Window_Settings>() != nullptr; }));
    Settle();
    auto s = ui::Window::GetOpenedWindow<settings::Window_Settings>();
    // The settings window is told that it was opened from this one. This window is only hidden,
    // not destroyed, so w can still be asked for its state.
    EXPECT_TRUE(s->m_fromSystem);
    EXPECT_FALSE(w->actived());
}

TEST_F(WindowSystemTest, TheBindButtonShowsForAGuestWithoutAChannel) {
    struct Case {
        bool bound;
        bool shown;
    } cases[] = {{false, true}, {true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bound);
        // Each case gets a new window, so what the button shows comes from this case's account_IS
        // and not from the window before it.
        ui::Window::DestroyWindows();
        set->account_IS = c.bound;
        auto w = Open();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->m_bindBtn->gameObject()->activeSelf(), c.shown);
    }
}

TEST_F(WindowSystemTest, RenameChecksRunInOrderAndTheServerDecides) {
    SendRole();
    auto w = Open();
    ASSERT_TRUE(w);
    Click(w, "details/playerInfo_plane/name/Button");
    EXPECT_TRUE(w->m_changeName->activeSelf());
    EXPECT_FALSE(w->m_details->activeSelf());
    EXPECT_TRUE(w->m_freeChange->activeSelf()) << "the first rename is free";
    EXPECT_FALSE(w->m_paidChange->activeSelf());
    // The limits come from the configuration, so the expected toast and the overlong name below
    // follow them when they change.
    const std::string min = std::to_string(boot::GeneralConfigInfo::MIN_NAME_LEN()),
                      max = std::to_string(boot::GeneralConfigInfo::MAX_NAME_LEN());
    // The order of the checks shows in the toasts. An empty name is also too short, yet it gives
    // row 6 of table 221 and not the length message. A space is refused, while the middle dot and
    // Chinese characters are let through to the confirmation.
    struct Case {
        std::string name, toast;
        bool confirm;
    } cases[] = {{"", "221:6", false},
                 {"x", "217:46 " + min + "-" + max, false},
                 {std::string(static_cast<std::size_t>(boot::GeneralConfigInfo::MAX_NAME_LEN()) + 1, 'x'),
                  "217:46 " + min + "-" + max, false},
                 {"Hero", "221:69", false},
                 {"a b", "221:36", false},
                 {"a\u00b7b", "", true},
                 {"\u52c7\u8005", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so an empty LastToast means that this very name raised nothing.
        toasts.clear();
        w->OpenRename();
        w->m_nameInput->SetText(c.name);
        Click(w, "tip_Panel/detail_panel/changename/cnamesurefree");
        EXPECT_EQ(LastToast(), c.toast);
        EXPECT_EQ(w->m_sureName->activeSelf(), c.confirm);
    }
    // This confirms the name left over from the loop, so the last case in the table has to be one
    // that reaches the confirmation panel.
    Click(w, "tip_Panel/detail_panel/surename_plane/surefree");
    EXPECT_EQ(NextRequest(), Request<net::CsRoleNameUpdate>([](auto& m) { m.newName = "\u52c7\u8005"; }));

    // Refused: the rename panel again, the input cleared; accepted: the new name shown.
    Answer<net::ScRoleNameUpdate>([](auto& m) { m.result = 2; },
                                  [&] { return !toasts.empty() && LastToast() == "221:59"; });
    EXPECT_TRUE(w->m_changeName->activeSelf());
    EXPECT_FALSE(w->m_sureName->activeSelf());
    EXPECT_EQ(w->m_nameInput->text(), "");
    // A refusal does not use up the free rename; the flag turns true only with the accepted answer
    // below.
    EXPECT_FALSE(set->changedname);
    // The accepted name differs on purpose from the one asked for. Window and player module both
    // end up with "Brave", which shows that they take the name from the answer and not from the
    // input field.
    Answer<net::ScRoleNameUpdate>(
        [](auto& m) {
            m.result = 0;
            m.newName = "Brave";
        },
        [&] { return w->m_nameText->text() == "Brave"; });
    EXPECT_TRUE(w->m_details->activeSelf());
    EXPECT_EQ(Module_Player::instance()->name_(), "Brave");
    EXPECT_TRUE(set->changedname);
}

TEST_F(WindowSystemTest, APaidRenameCountsTheCurrencyAndComesBackAfterRecharge) {
    set->spend_num = Module_Set::Price{2, 100};  // no message carries the price yet
    // One rename already made leads to the paid path. The price is 100 of item 2, the diamonds,
    // and the role has 50, so it falls short by 50.
    SendRole(50, 1);
    int recharges = 0;
    Services::openRecharge.Set([&] { ++recharges; });  // the window router is not built
    auto w = Open();
    ASSERT_TRUE(w);
    // The price stands on both panels, the one for typing the name and the one for confirming it.
    EXPECT_EQ(Label(w, "tip_Panel/detail_panel/changename/cnamesuremoney/kuo"), "100");
    EXPECT_EQ(Label(w, "tip_Panel/detail_panel/surename_plane/suremoney/kuo"), "100");
    w->OpenRename();
    EXPECT_TRUE(w->m_paidChange->activeSelf());
    EXPECT_FALSE(w->m_freeChange->activeSelf());
    EXPECT_EQ(Label(w, "tip_Panel/detail_panel/changename/cnamesuremoney/remain"), "221:43");
    w->m_nameInput->SetText("Other");
    // The first button checks the name only and opens the confirmation even though the role cannot
    // pay. The money is counted when the confirmation is clicked.
    Click(w, "tip_Panel/detail_panel/changename/cnamesuremoney");
    ASSERT_TRUE(w->m_sureName->activeSelf());
    Click(w, "tip_Panel/detail_panel/surename_plane/suremoney");
    EXPECT_TRUE(w->m_moneyless->activeSelf()) << "50 diamonds of 100";
    EXPECT_FALSE(w->m_sureName->activeSelf());

    Click(w, "tip_Panel/detail_panel/moneyless_plane/shopsure");
    Settle();
    EXPECT_EQ(recharges, 1);
    // The flag remembers that the rename was interrupted. The next Show reads it, opens the rename
    // panel again and clears it, so a later Show is an ordinary one.
    EXPECT_TRUE(set->openChangeName);
    EXPECT_FALSE(w->actived());
    w->Show(true);
    Settle();
    EXPECT_FALSE(set->openChangeName);
    EXPECT_TRUE(w->m_changeName->activeSelf()) << "opened again after the detour";

    // Money type 2 is the diamonds. The number is the new total, so the role now holds 150 and can
    // pay the 100.
    Answer<net::ScRoleMoneyInfo>(
        [](auto& m) {
            m.type = 2;
            m.num = 150;
        },
        [] { return Module_Player::instance()->roleInfo()->diamond == 150u; });
    w->m_nameInput->SetText("Other");
    // With the name typed again and enough diamonds, the confirmation sends the request instead of
    // opening the panel for missing money.
    w->RenamePaid();
    EXPECT_EQ(NextRequest(), Request<net::CsRoleNameUpdate>([](auto& m) { m.newName = "Other"; }));
}

TEST_F(WindowSystemTest, AccountBindingRules) {
    auto w = Open();
    ASSERT_TRUE(w);
    // The accepted length runs from 6 to 18 characters: 5 gives row 28 and 19 gives row 29 of
    // table 217. The last two names are 7 characters long, so it is the middle dot and the space
    // that row 30 refuses. The dot is allowed in a role name but not here.
    struct NameCase {
        std::string name, toast;
        bool pass;
    } names[] = {{"abcdef", "", true},
                 {std::string(18, 'a'), "", true},
                 {"abcde", "217:28", false},
                 {std::string(19, 'a'), "217:29", false},
                 {"ab\u00b7cdef", "217:30", false},
                 {"abc def", "217:30", false}};
    for (const auto& c : names) {
        SCOPED_TRACE(c.name);
        toasts.clear();
        EXPECT_EQ(w->CheckRegisterName(c.name), c.pass);
        EXPECT_EQ(LastToast(), c.toast);
    }
    // 0 means the password is good and -1 that it is empty. "a b" is both too short and has a
    // space, and it gives 26 and not 23, so the space is looked for before the length. 5
    // characters give 23 and 19 give 27, while 18 still pass.
    struct PasswordCase {
        std::string password;
        int32_t code;
    } passwords[] = {{"", -1},      {std::string(18, 'p'), 0}, {"pass word", 26}, {"a b", 26},
                     {"short", 23}, {std::string(19, 'p'), 27}};
    for (const auto& c : passwords) EXPECT_EQ(Window_System::PasswordCode(c.password), c.code) << c.password;
    // The code is also the row of the text in table 217: 12 turns up below as the toast "217:12".
    EXPECT_EQ(Window_System::SurePasswordCode("secret1", "secret2"), 12);
    EXPECT_EQ(Window_System::SurePasswordCode("secret1", "secret1"), 0);

    // The login module asks the account platform (an HTTP server, not run here): its binding and name check
    // stand in for that round trip.
    std::pair<std::string, std::string> bound;
    std::vector<std::string> checked;
    Services::bindAccount.Set([&](const std::string& n, const std::string& p) { bound = {n, p}; });
    Services::checkRepetName.Set([&](const std::string& n) { checked.push_back(n); });
    Click(w, "details/iphone_btn");
    EXPECT_TRUE(w->m_account->activeSelf());
    w->m_registerName->SetText("player1");
    Click(w, "tip_Panel/detail_panel/account_plane/checkBtn");
    EXPECT_EQ(checked, std::vector<std::string>{"player1"});
    w->m_registerPassword->SetText("secret1");
    // Setting the text alone checks nothing and moves no focus. The end of the edit does that, so
    // the test raises onEndEdit itself.
    EXPECT_FALSE(w->m_surePassword->isFocused());
    w->m_registerPassword->onEndEdit.Invoke("secret1");
    EXPECT_TRUE(w->m_passwordRight->activeSelf());
    EXPECT_TRUE(w->m_surePassword->isFocused()) << "a good password moves the focus to the confirmation";
    w->m_surePassword->SetText("secret2");
    w->m_surePassword->onEndEdit.Invoke("secret2");
    EXPECT_TRUE(w->m_sureWrong->activeSelf());
    EXPECT_EQ(LastToast(), "217:12");
    // The register button is brought up to date as frames run, not at the moment the check fails,
    // so a frame has to pass before its state can be read.
    Frames(1);
    EXPECT_FALSE(w->m_registerBtn->interactable());
    w->m_surePassword->SetText("secret1");
    // Enter runs the field checks again without an onEndEdit. The corrected confirmation changes
    // from wrong to right here, and the button follows one frame later.
    w->OnEnterKey();
    EXPECT_TRUE(w->m_sureRight->activeSelf());
    Frames(1);
    EXPECT_TRUE(w->m_registerBtn->interactable());
    Click(w, "tip_Panel/detail_panel/account_plane/registerBtn");
    EXPECT_EQ(bound, (std::pair<std::string, std::string>{"player1", "secret1"}));

    // The platform's answer comes as the profile module's event.
    set->DispatchModuleEvent(Module_Set::EventBindAccount, std::any(int32_t{3}));
    EXPECT_EQ(LastToast(), "1:5") << "the login module's text for an unknown refusal";
    EXPECT_TRUE(w->m_account->activeSelf()) << "a refusal leaves the panel open";
    EXPECT_FALSE(w->isClickRegisterBtn);
    set->DispatchModuleEvent(Module_Set::EventBindAccount, std::any(int32_t{0}));
    // Despite its name the flag follows the answer and not the click: the button was clicked
    // before the refusal, and the flag was still false after it. Result 0 sets it.
    EXPECT_TRUE(w->isClickRegisterBtn);
    EXPECT_EQ(LastToast(), "221:31");
    EXPECT_FALSE(w->m_bindBtn->gameObject()->activeSelf());
    // After a binding the field checks are off: Enter changes no marks, the name is not checked.
    w->OpenAccount();
    // One character would be too short for a password, so a wrong mark would appear if the checks
    // were still on.
    w->m_registerPassword->SetText("x");
    w->OnEnterKey();
    EXPECT_FALSE(w->m_passwordWrong->activeSelf());
    EXPECT_FALSE(w->m_passwordRight->activeSelf());
    w->m_registerName->SetText("player2");
    w->CheckAccountName();
    // The one entry is "player1" from before the binding; "player2" was not passed on.
    EXPECT_EQ(checked.size(), 1u);
}

TEST_F(WindowSystemTest, TheHeadFramePanelChoosesAndAppliesAFrame) {
    SendRole();
    auto w = Open();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->AllHeadData);
    // Three of the five item records are head frames; the two currencies are left out.
    EXPECT_EQ(w->AllHeadData->count(), 3) << "every head frame of the item table";
    EXPECT_EQ(set->SelectBoxID, 902) << "showing the window selects the worn frame";

    // A selection that was not applied is put here on purpose. Opening the panel drops 901 and
    // goes back to the worn frame 902.
    set->SelectBoxID = 901;
    Click(w, "details/avatar_back");
    EXPECT_TRUE(w->m_headPlane->activeSelf());
    EXPECT_FALSE(w->m_details->activeSelf());
    EXPECT_EQ(set->SelectBoxID, 902);
    // The list needs frames to build its cells, and GetNodeByIndex is of use only after that.
    Frames(2);
    ASSERT_TRUE(w->m_headList);
    // The cells follow the item table, so index 0 is 901, index 1 is 902 and index 2 is 903. With
    // 902 worn, only the middle cell is marked as selected.
    const auto cell = [&](int i) { return w->m_headList->GetNodeByIndex(i)->gameObject(); };
    const auto selected = [&] {
        std::vector<bool> on;
        for (int i = 0; i < 3; ++i) on.push_back(cell(i)->Find("click")->activeSelf());
        return on;
    };
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false}))
        << "each cell drawn with the profile module's selection";

    // Tapping a cell: seen, marked and selected; the old selection's cell redrawn.
    cell(2)->Find("click")->SetActive(false);
    w->OnHeadCellClick(w->m_headList->GetNodeByIndex(2), 903);
    // The tap stores the frame id under role id, comma and frame id. That entry is what keeps the
    // new mark hidden from now on.
    EXPECT_EQ(engine::KeyValueStore::Shared().GetInt(Window_System::HeadFrameSeenKey(7, 903)), 903);
    EXPECT_EQ(Window_System::HeadFrameSeenKey(7, 903), "7,903");
    EXPECT_FALSE(cell(2)->Find("newUnLock")->activeSelf());
    // The tap changes only the client's selection. The server is asked when the sure button is
    // clicked.
    EXPECT_EQ(set->SelectBoxID, 903);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true}));

    // Refused: the profile module's toast, the worn frame stays; accepted: worn, and the panel closes.
    Click(w, "tip_Panel/head_plane/sure");
    EXPECT_EQ(NextRequest(), Request<net::CsRoleHeadChange>([](auto& m) { m.head = 903; }));
    Answer<net::ScRoleHeadChange>([](auto& m) { m.result = 1; }, [&] { return LastToast() == "221:32"; });
    EXPECT_TRUE(w->m_headPlane->activeSelf());
    EXPECT_EQ(Module_Player::instance()->avatarBox(), 902);
    // The refusal leaves 903 selected, so a second click sends the same request without another
    // tap on the cell.
    Click(w, "tip_Panel/head_plane/sure");
    EXPECT_EQ(NextRequest(), Request<net::CsRoleHeadChange>([](auto& m) { m.head = 903; }));
    // Only the result is filled in here. The frame that is put on is the one still selected, 903.
    Answer<net::ScRoleHeadChange>([](auto& m) { m.result = 0; }, [&] { return w->m_details->activeSelf(); });
    EXPECT_FALSE(w->m_headPlane->activeSelf());
    EXPECT_EQ(Module_Player::instance()->avatarBox(), 903);

    // The worn frame is not asked for again: the next request the server sees is the gift code.
    toasts.clear();
    // Frame 903 is now both selected and worn, so applying it ends with a toast and sends nothing.
    w->ApplyHeadFrame();
    EXPECT_EQ(LastToast(), "221:1");
    // Requests are read in order, so a head frame request sent by mistake would come out before
    // this one and fail the comparison.
    set->GetReward("after");
    EXPECT_EQ(NextRequest(), Request<net::CsSystemCodeReward>([](auto& m) { m.code = "after"; }));
    // The store is shared, so the entry is removed; otherwise this frame would count as seen in
    // later tests for role 7.
    engine::KeyValueStore::Shared().DeleteKey(Window_System::HeadFrameSeenKey(7, 903));
}

TEST_F(WindowSystemTest, LogoutGoesByTheChannel) {
    // "direct" means that the login module logs out itself, without the channel's account switch.
    // Channel 2 shows the button but takes the switch. Channel 9 hides the button, and its panel
    // is still opened through OpenLogout to check that it takes the switch as well.
    struct Case {
        int32_t sdk;
        bool shown, direct;
    } cases[] = {{17, true, true}, {0, true, true}, {1, true, true}, {2, true, false}, {9, false, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sdk);
        // The old window goes before the channel changes, so the button is set up by a window that
        // opened under the new channel.
        ui::Window::DestroyWindows();
        Channel(c.sdk);
        const int switchesBefore = AccountSwitches();
        auto w = Open();
        ASSERT_TRUE(w);
        EXPECT_EQ(w->m_logoutBtn->gameObject()->activeSelf(), c.shown);
        w->OpenLogout();
        EXPECT_TRUE(w->m_logout->activeSelf());
        Click(w, "tip_Panel/detail_panel/Logout_plane/yes_btn");
        EXPECT_EQ(AccountSwitches() - switchesBefore, c.direct ? 0 : 1);
        EXPECT_TRUE(w->m_details->activeSelf());
        // After an account switch through the channel the test expects no logout request and
        // leaves the connection open, so there is nothing to read and nothing to reconnect.
        if (!c.direct) continue;
        // The login module logs out: it tells the server and drops the game connection; the next case connects
        // again.
        EXPECT_EQ(NextRequest(), Request<net::CsLogout>([](auto&) {}));
        // The server sees the close first, and the client notices it as frames run. Connecting
        // again waits for both, so the next case does not start on a session that still counts as
        // connected.
        EXPECT_TRUE(server.WaitPeerClosed());
        ASSERT_TRUE(Until([&] { return !session->connected(); }));
        session->Connect(server.host(), server.port(), [](net::Session&) {});
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(Until([&] { return session->connected(); }));
    }
}

TEST_F(WindowSystemTest, TheIntroductionAndTheGiftCodeGoToTheServer) {
    SendRole(0, 0, "hello");
    // The reward is shown in the item tip window, so its bundle has to be in place before the
    // accepted answer asks for that window.
    Download(windowtest::fs::path(GAME_SOURCE_DIR) / "data/bundles/window_itemtip", "window_itemtip");
    // The reward counts as shown when the tip window is active with exactly one entry, 10 of item
    // 2. This is how the 10 diamonds of the answer arrive, turned into an item of the table. An
    // open window with other contents does not end the wait.
    const auto rewardShown = [] {
        auto tip = ui::Window::GetOpenedWindow<items::Window_ItemTip>();
        return tip && tip->actived() && tip->shown().datas.size() == 1 && tip->shown().datas[0]->itemTypeId == 2 &&
               tip->shown().datas[0]->num == 10;
    };
    auto w = Open();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->m_introduceText->text(), "hello");

    Click(w, "details/playerInfo_plane/introducte_btn");
    EXPECT_TRUE(w->m_introud->activeSelf());
    EXPECT_EQ(w->m_introudInput->text(), "hello");
    // An empty text is refused by the window itself and nothing is sent, so the next request the
    // server reads is the one with the real introduction.
    w->m_introudInput->SetText("");
    Click(w, "tip_Panel/detail_panel/introud_plane/introudsure");
    EXPECT_EQ(LastToast(), "221:6");
    w->m_introudInput->SetText("brave and kind");
    Click(w, "tip_Panel/detail_panel/introud_plane/introudsure");
    EXPECT_EQ(NextRequest(), Request<net::CsRoleIntroUpdate>([](auto& m) { m.newIntro = "brave and kind"; }));
    // The answers carry only a result. After a refusal the role keeps "hello"; after acceptance
    // the text from the client's own input becomes the sign.
    Answer<net::ScRoleIntroUpdate>([](auto& m) { m.result = 1; }, [&] { return LastToast() == "221:33"; });
    EXPECT_TRUE(w->m_introud->activeSelf());
    EXPECT_EQ(Module_Player::instance()->roleInfo()->sign, "hello");
    Answer<net::ScRoleIntroUpdate>([](auto& m) { m.result = 0; }, [&] { return w->m_details->activeSelf(); });
    EXPECT_EQ(w->m_introduceText->text(), "brave and kind");
    EXPECT_EQ(Module_Player::instance()->roleInfo()->sign, "brave and kind");

    Click(w, "details/award_btn");
    EXPECT_TRUE(w->m_award->activeSelf());
    // The empty introduction has already raised the same text, so the list is cleared to make sure
    // the toast comes from the empty code.
    toasts.clear();
    Click(w, "tip_Panel/detail_panel/award_plane/sure");
    EXPECT_EQ(LastToast(), "221:6");
    w->m_awardInput->SetText("GIFT-2024");
    Click(w, "tip_Panel/detail_panel/award_plane/sure");
    EXPECT_EQ(NextRequest(), Request<net::CsSystemCodeReward>([](auto& m) { m.code = "GIFT-2024"; }));
    // A refusal empties the input but keeps the panel open, and no reward window may appear. Only
    // result 0 closes the panel.
    Answer<net::ScSystemCodeReward>([](auto& m) { m.result = 5; }, [&] { return LastToast() == "221:64"; });
    EXPECT_TRUE(w->m_award->activeSelf()) << "a refusal leaves the panel open";
    EXPECT_EQ(w->m_awardInput->text(), "");
    EXPECT_FALSE(ui::Window::GetOpenedWindow<items::Window_ItemTip>());
    Answer<net::ScSystemCodeReward>(
        [](auto& m) {
            m.result = 0;
            m.reward = net::PacketObject::Create<net::PReward>();
            m.reward->diamond = 10;
        },
        rewardShown);
    EXPECT_EQ(ui::Window::GetOpenedWindow<items::Window_ItemTip>()->shown().title, "221:70");
    EXPECT_FALSE(w->m_award->activeSelf());
}

}  // namespace
}  // namespace featuretest
