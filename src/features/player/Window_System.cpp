/*
 * Runs the profile page: role details, head frames, renaming, introduction, gift codes, logout and
 * account binding. An action opens its panel, checks the input locally and hands the request to
 * Module_Set or to a hook in Services; the module's results return through _ME, and ClosePopups
 * brings the details back. Module_Set also holds state shared with the page, such as the picked
 * frame, the rename price and the flag that reopens the rename panel. OnOpen loads the text
 * tables, the SDK type and the frame list, so it has to run before the other methods are of use.
 * While the binding panel is up, OnRenderUpdate sets its controls each frame.
 */
#include "features/player/Window_System.h"

#include <algorithm>
#include <any>
#include <optional>

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "core/text/Utf16.h"
#include "engine/input/Input.h"
#include "engine/storage/KeyValueStore.h"
#include "features/global/Module_Global.h"
#include "features/player/Module_Player.h"
#include "features/player/PlayerParts.h"
#include "features/player/PlayerAvatars.h"
#include "net/messages/Records.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "ui/AtlasHelper.h"
#include "util/TextChecks.h"
#include "util/TextLookup.h"
#include "ui/Shown.h"

namespace player {

core::Hook<int32_t()> Window_System::Services::sdkType{"Window_System::Services::sdkType"};
core::Hook<uint64_t()> Window_System::Services::accountId{"Window_System::Services::accountId"};
core::Hook<void(const std::string& name, const std::string& password)> Window_System::Services::bindAccount{
    "Window_System::Services::bindAccount"};
core::Hook<void(const std::string& name)> Window_System::Services::checkRepetName{
    "Window_System::Services::checkRepetName"};
core::Hook<void(bool toLogin)> Window_System::Services::logOut{"Window_System::Services::logOut"};
core::Hook<void()> Window_System::Services::switchAccount{"Window_System::Services::switchAccount"};
core::Hook<std::string(int32_t code)> Window_System::Services::loginResult{"Window_System::Services::loginResult"};
core::Hook<void()> Window_System::Services::openRecharge{"Window_System::Services::openRecharge"};
core::Hook<void(const std::string& title, const std::shared_ptr<net::PReward>& reward)>
    Window_System::Services::showReward{"Window_System::Services::showReward"};

// Characters refused in account names and passwords, compared one UTF-16 unit at a time. The space
// at the end is part of the set, so blanks are refused too; the underscore is not in it and
// passes. Role names follow IsRoleNameText instead.
const std::u16string Window_System::InvalidCustomChars =
    u"'\"~`!@#$%^&*()+=><|{}/\\:;,?.\u3002\uff01\uffe5\uff08\uff09\u2014-\u300a\u300b\u3001\u00b7\uff1b\uff1a\u2019\u201d\u201c\u2018\u3010\u3011 ";

namespace {

// kNameText supplies the placeholder of the name input (entry 4) and the sentence for a sensitive
// word (entry 5); the other three are loaded into members by OnOpen.
constexpr int32_t kPublicText = 200, kFriendText = 218, kLoginText = 217, kNameText = 227;

// The SDK types whose accounts log out through the channel's own screen (no logout button).
bool HidesLogout(int32_t sdk) { return (sdk >= 3 && sdk <= 7) || sdk == 9; }

// A table that cannot be found is logged and replaced by the one emptey returns, so opening the
// page goes on.
std::shared_ptr<boot::ConfigText> TextTable(int32_t id) {
    if (auto t = boot::ConfigManager::Get<boot::ConfigText>(id)) return t;
    core::Logger::LogError("this id can not {0}", id);
    return boot::ConfigText::emptey();
}

using ui::SetShown;

std::string TextOf(const std::shared_ptr<engine::InputField>& input) { return input ? input->text() : std::string(); }

void Clear(const std::shared_ptr<engine::InputField>& input) {
    if (input) input->SetText({});
}

void ToastText(const std::string& text) { global::Module_Global::ShowMessage(text); }

// The role record; an empty one before the player module is up.
const net::PRoleInfo& RoleOrNone() {
    // The reference may point into the module's own record, so read from it at once instead of
    // keeping it.
    static const net::PRoleInfo none;
    auto p = Module_Player::instance();
    return p && p->roleInfo() ? *p->roleInfo() : none;
}

// A module event's result parameter, as the profile module raises it.
int32_t ResultOf(const std::any& a) {
    // any_cast matches the exact type, so both integer widths are tried. Anything else reads as 0,
    // which the handlers take as success; an event must therefore carry its result as one of these
    // two.
    if (const auto* v = std::any_cast<int8_t>(&a)) return *v;
    if (const auto* v = std::any_cast<int32_t>(&a)) return *v;
    return 0;
}

// Counts UTF-16 units and not bytes: a common Chinese character counts 1 like a letter, though it
// takes three bytes in UTF-8.
int32_t Length(const std::string& s) { return static_cast<int32_t>(util::Utf16Length(s)); }

bool HasInvalidChar(const std::string& s) {
    for (char16_t c : util::ToUtf16(s))
        if (Window_System::InvalidCustomChars.find(c) != std::u16string::npos) return true;
    return false;
}

}  // namespace

std::string Window_System::HeadFrameSeenKey(uint64_t roleId, int32_t frameId) {
    // Role 1001 and frame 12 give "1001,12". With the role in the key, several roles on one device
    // keep separate marks.
    return util::FormatFunctions::Format("{0},{1}", roleId, frameId);
}

// The popups sit under "tip_Panel/detail_panel", except head_plane, which stands beside it.
// OpenPopup and ClosePopups depend on that split.
void Window_System::Widgets(ui::WidgetBinder& b) {
    b(m_details, "details");
    b(m_detailPanel, "tip_Panel/detail_panel");
    b(m_headPlane, "tip_Panel/head_plane");
    b(m_changeName, "tip_Panel/detail_panel/changename");
    b(m_sureName, "tip_Panel/detail_panel/surename_plane");
    b(m_moneyless, "tip_Panel/detail_panel/moneyless_plane");
    b(m_account, "tip_Panel/detail_panel/account_plane");
    b(m_award, "tip_Panel/detail_panel/award_plane");
    b(m_introud, "tip_Panel/detail_panel/introud_plane");
    b(m_logout, "tip_Panel/detail_panel/Logout_plane");
    b(m_nameText, "details/playerInfo_plane/name/Text");
    b(m_levelText, "details/playerInfo_plane/level");
    b(m_accountText, "details/playerInfo_plane/account");
    b(m_introduceText, "details/playerInfo_plane/introducte_btn/introduce_myself");
    b(m_logoutBtn, "details/Logout_btn");
    b(m_bindBtn, "details/iphone_btn");
    b(m_nameInput, "tip_Panel/detail_panel/changename/inputname");
    b(m_freeChange, "tip_Panel/detail_panel/changename/cnamesurefree");
    b(m_paidChange, "tip_Panel/detail_panel/changename/cnamesuremoney");
    b(m_freeSure, "tip_Panel/detail_panel/surename_plane/surefree");
    b(m_paidSure, "tip_Panel/detail_panel/surename_plane/suremoney");
    b(m_introudInput, "tip_Panel/detail_panel/introud_plane/InputField");
    b(m_awardInput, "tip_Panel/detail_panel/award_plane/InputField");
    b(m_registerName, "tip_Panel/detail_panel/account_plane/registerAccount");
    b(m_registerPassword, "tip_Panel/detail_panel/account_plane/registerPassword");
    b(m_surePassword, "tip_Panel/detail_panel/account_plane/surePassword");
    b(m_checkBtn, "tip_Panel/detail_panel/account_plane/checkBtn");
    b(m_registerBtn, "tip_Panel/detail_panel/account_plane/registerBtn");
    b(m_passwordRight, "tip_Panel/detail_panel/account_plane/registerPassword/right");
    b(m_passwordWrong, "tip_Panel/detail_panel/account_plane/registerPassword/wrong");
    b(m_sureRight, "tip_Panel/detail_panel/account_plane/surePassword/right");
    b(m_sureWrong, "tip_Panel/detail_panel/account_plane/surePassword/wrong");
    b(m_headList, "tip_Panel/head_plane/scrollView");
}

// --- texts ---

std::string Window_System::Text(const std::shared_ptr<boot::ConfigText>& table, int32_t index) const {
    // The tables are null from PoolReset until the next OnOpen; a text asked for in between comes
    // back empty.
    return table ? (*table)[index] : std::string();
}

void Window_System::Toast(const std::shared_ptr<boot::ConfigText>& table, int32_t index) {
    ToastText(Text(table, index));
}

// Does nothing when the path or its text component is missing, so layouts may leave labels out.
void Window_System::SetLabel(const std::string& path, const std::shared_ptr<boot::ConfigText>& table, int32_t index) {
    auto go = gameObject() ? gameObject()->Find(path) : nullptr;
    if (auto text = go ? go->GetComponent<engine::Text>() : nullptr) text->SetText(Text(table, index));
}

std::string Window_System::SignText(const std::string& introduction) const {
    // An empty introduction shows a stock sentence. It is for display and is not written into the
    // role's record.
    return introduction.empty() ? Text(system_txt, 72) : introduction;
}

// --- opening and showing ---

void Window_System::OnOpen() {
    // Read once per opening; the logout button, the binding button and the choice made in
    // ConfirmLogout depend on it.
    _sdkType = Services::sdkType();
    isFullScreen = false;
    isClickRegisterBtn = false;
    system_txt = TextTable(kSetText);
    public_txt = TextTable(kPublicText);
    friend_txt = TextTable(kFriendText);
    login_txt = TextTable(kLoginText);

    const std::pair<const char*, int32_t> labels[] = {
        {"details/playerInfo_plane/bg/anguan_text", 38},
        {"tip_Panel/detail_panel/surename_plane/Text", 3},
        {"tip_Panel/detail_panel/moneyless_plane/Text", 4},
        {"tip_Panel/detail_panel/Logout_plane/tip_txt", 7},
        {"tip_Panel/detail_panel/account_plane/account", 8},
        {"tip_Panel/detail_panel/account_plane/password", 9},
        {"tip_Panel/head_plane/equip_prop/top/equipinfo", 0},
        {"tip_Panel/detail_panel/account_plane/surePassWord", 10},
        {"tip_Panel/detail_panel/surename_plane/surefree/free", 2},
        {"tip_Panel/detail_panel/changename/cnamesurefree/free", 2},
        {"tip_Panel/detail_panel/moneyless_plane/shopsure/Text", 5},
        {"details/Logout_btn/Gameset_text", 44},
        {"details/iphone_btn/click", 45},
        {"details/award_btn/click", 46},
        {"details/Gameset_btn/Gameset_text", 47},
        {"tip_Panel/detail_panel/changename/notice", 48},
        {"tip_Panel/detail_panel/award_plane/InputField/placeholder", 49},
        {"tip_Panel/detail_panel/changename/cnamesuremoney/xiaohao", 50},
        {"tip_Panel/detail_panel/bg/equip_prop/top/equipinfo", 51},
        {"tip_Panel/detail_panel/account_plane/equip_prop/equipinfo", 52},
        {"tip_Panel/detail_panel/account_plane/registerAccount/Placeholder", 53},
        {"tip_Panel/detail_panel/account_plane/registerPassword/Placeholder", 54},
        {"tip_Panel/detail_panel/account_plane/surePassword/Placeholder", 55},
        {"tip_Panel/detail_panel/award_plane/notice", 49},
        {"details/playerInfo_plane/introducte_btn/introduce_myself", 57}};
    for (const auto& [path, index] : labels) SetLabel(path, system_txt, index);
    SetLabel("details/playerInfo_plane/play_leveltext", friend_txt, 2);
    // These confirm buttons share one caption, entry 4 of the public table.
    for (const char* path :
         {"tip_Panel/detail_panel/award_plane/sure/Text", "tip_Panel/detail_panel/Logout_plane/yes_btn/Text",
          "tip_Panel/detail_panel/surename_plane/suremoney/sure",
          "tip_Panel/detail_panel/account_plane/registerBtn/Text",
          "tip_Panel/detail_panel/introud_plane/introudsure/sure",
          "tip_Panel/detail_panel/changename/cnamesuremoney/sure",
          "tip_Panel/detail_panel/surename_plane/surefree/free_sure",
          "tip_Panel/detail_panel/changename/cnamesurefree/free_sure"})
        SetLabel(path, public_txt, 4);
    // The placeholder has two slots, filled with the shortest and longest name allowed, the same
    // limits that CheckName applies.
    if (auto names = boot::ConfigManager::Get<boot::ConfigText>(kNameText))
        if (auto go = gameObject()->Find("tip_Panel/detail_panel/changename/inputname/placeholder"))
            if (auto text = go->GetComponent<engine::Text>())
                text->SetText(util::FormatFunctions::Format((*names)[4], boot::GeneralConfigInfo::MIN_NAME_LEN(),
                                                            boot::GeneralConfigInfo::MAX_NAME_LEN()));

    // Ties a button path to a member function; a path without a button is skipped.
    auto click = [this](const char* path, void (Window_System::*action)()) {
        auto go = gameObject()->Find(path);
        if (auto b = go ? go->GetComponent<engine::Button>() : nullptr)
            b->onClick.AddListener([this, action] { (this->*action)(); }, this, path);
    };
    if (auto go = gameObject()->Find("details/close"))
        if (auto b = go->GetComponent<engine::Button>())
            b->onClick.AddListener([this] { Hide(false, false, 1.5f); }, this, "close");
    click("details/avatar_back", &Window_System::OpenHeadFrames);
    click("tip_Panel/head_plane/sure", &Window_System::ApplyHeadFrame);
    click("tip_Panel/head_plane/equip_prop/top/button", &Window_System::ClosePopups);
    click("tip_Panel/detail_panel/bg/equip_prop/top/button", &Window_System::ClosePopups);
    click("details/playerInfo_plane/name/Button", &Window_System::OpenRename);
    click("details/playerInfo_plane/introducte_btn", &Window_System::OpenIntroud);
    click("details/award_btn", &Window_System::OpenAward);
    click("details/Logout_btn", &Window_System::OpenLogout);
    click("details/iphone_btn", &Window_System::OpenAccount);
    click("tip_Panel/detail_panel/changename/cnamesurefree", &Window_System::CheckName);
    click("tip_Panel/detail_panel/changename/cnamesuremoney", &Window_System::CheckName);
    click("tip_Panel/detail_panel/surename_plane/surefree", &Window_System::RenameFree);
    click("tip_Panel/detail_panel/surename_plane/suremoney", &Window_System::RenamePaid);
    click("tip_Panel/detail_panel/moneyless_plane/shopsure", &Window_System::GoRecharge);
    click("tip_Panel/detail_panel/introud_plane/introudsure", &Window_System::SubmitIntroud);
    click("tip_Panel/detail_panel/award_plane/sure", &Window_System::SubmitAward);
    click("tip_Panel/detail_panel/Logout_plane/yes_btn", &Window_System::ConfirmLogout);
    for (const char* panel :
         {"moneyless_plane", "changename", "surename_plane", "award_plane", "Logout_plane", "introud_plane"}) {
        const std::string path = std::string("tip_Panel/detail_panel/") + panel + "/cancel";
        // Cancelling a popup just hides it: what was typed stays in the input until the panel's
        // opener clears or refills it.
        click(path.c_str(), &Window_System::ClosePopups);
    }
    if (auto go = gameObject()->Find("details/Gameset_btn"))
        if (auto b = go->GetComponent<engine::Button>())
            b->onClick.AddListener(
                [this] {
                    ShowAsync("window_settings", 1.0f, {}, {}, false, {int32_t(0)});
                    Hide(false, false, 1.0f);
                },
                this, "Gameset");

    // The binding panel's inputs and buttons drop what they had first.
    for (const auto& input : {m_registerName, m_registerPassword, m_surePassword})
        if (input) {
            input->onValueChanged.RemoveAllListeners();
            input->onEndEdit.RemoveAllListeners();
        }
    for (const auto& b : {m_checkBtn, m_registerBtn})
        if (b) b->onClick.RemoveAllListeners();
    if (m_registerName)
        m_registerName->onValueChanged.AddListener([this](const std::string&) {
            // Any edit of the account name makes the check button usable again, since an earlier
            // answer no longer applies to the new text.
            if (m_checkBtn) m_checkBtn->SetInteractable(true);
        });
    if (m_registerPassword) {
        m_registerPassword->onValueChanged.AddListener([this](const std::string& text) {
            // Taking both marks away makes OnRenderUpdate disable the confirmation field and the
            // register button until the edited password has been checked again.
            SetShown(m_passwordRight, false);
            SetShown(m_passwordWrong, false);
            // A confirmation without a password has nothing to be compared with, so it is emptied
            // as well.
            if (text.empty()) Clear(m_surePassword);
        });
        m_registerPassword->onEndEdit.AddListener([this](const std::string& text) { OnPasswordEndEdit(text); });
    }
    if (m_surePassword) {
        m_surePassword->onValueChanged.AddListener([this](const std::string&) {
            SetShown(m_sureRight, false);
            SetShown(m_sureWrong, false);
        });
        m_surePassword->onEndEdit.AddListener([this](const std::string& text) { OnSurePasswordEndEdit(text); });
    }
    if (m_checkBtn) m_checkBtn->onClick.AddListener([this] { CheckAccountName(); }, this, "checkBtn");
    if (m_registerBtn) m_registerBtn->onClick.AddListener([this] { Bind(); }, this, "registerBtn");
    // Types 3 to 7 and 9 hide the button: it is gone for 5, but stays for 0, 8 and 17.
    if (m_logoutBtn)
        if (auto go = m_logoutBtn->gameObject()) go->SetActive(!HidesLogout(_sdkType));

    // The data source shares this vector, so a frame's position here is also its cell index, which
    // RefreshHeadFrame relies on.
    m_headFrames = std::make_shared<std::vector<int32_t>>();
    auto set = Module_Set::instance();
    if (set) {
        set->GetAllHead();
        // Only the IDs are kept; the item record is looked up by ID when a cell is drawn.
        for (const auto& item : set->AllheadItems()) m_headFrames->push_back(item->ID);
    }
    // The first function draws a cell, the second handles a click on it. HeadBoxItme is added to a
    // cell's object if it is not there yet.
    AllHeadData = std::make_unique<ui::DataSource<int32_t>>(
        m_headFrames, m_headList,
        [](const ui::DataSource<int32_t>::Node& node, const int32_t& id) {
            if (auto go = node ? node->gameObject() : nullptr)
                go->GetOrAddComponent<HeadBoxItme>()->RefreshHeadBoxItem(
                    boot::ConfigManager::Get<items::PropItemInfo>(id));
        },
        [this](const ui::DataSource<int32_t>::Node& node, const int32_t& id) { OnHeadCellClick(node, id); });

    // Until the module knows a price, the icons and amounts stay as the layout has them. The entry
    // panel and the confirmation panel each have their own pair.
    if (const auto price = set ? set->spend_num : std::nullopt) {
        for (const char* path : {"tip_Panel/detail_panel/changename/cnamesuremoney/zuan",
                                 "tip_Panel/detail_panel/surename_plane/suremoney/zuan"})
            if (auto go = gameObject()->Find(path))
                ui::AtlasHelper::SetItemIcon(go, boot::ConfigManager::Get<items::PropItemInfo>(price->itemTypeId));
        for (const char* path : {"tip_Panel/detail_panel/changename/cnamesuremoney/kuo",
                                 "tip_Panel/detail_panel/surename_plane/suremoney/kuo"})
            if (auto go = gameObject()->Find(path))
                if (auto text = go->GetComponent<engine::Text>()) text->SetText(std::to_string(price->price));
    }
}

void Window_System::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    // Comes first so that a page shown again starts from its details; the rename panel opened at
    // the end would otherwise be closed at once.
    ClosePopups();
    const auto& role = RoleOrNone();
    if (m_nameText) m_nameText->SetText(role.roleName);
    if (m_levelText) m_levelText->SetText(std::to_string(role.level));
    if (m_accountText) m_accountText->SetText("UID：" + std::to_string(Services::accountId()));
    if (m_introduceText) m_introduceText->SetText(SignText(role.sign));
    auto set = Module_Set::instance();
    // Puts the selection back on the worn frame, dropping one that was picked earlier but not
    // applied. It is set before the redraw so that the cells are drawn with the new selection.
    if (set) set->SelectBoxID = role.headBox;
    if (AllHeadData) AllHeadData->UpdateItems();
    // Binding is offered for SDK type 0 while account_IS is not set; without the module the
    // account counts as not bound.
    if (m_bindBtn)
        if (auto go = m_bindBtn->gameObject()) go->SetActive(!(set && set->account_IS) && _sdkType == 0);
    // A one-time request left by GoRecharge. It is cleared before the panel opens, so the next
    // showing starts normally.
    if (set && set->openChangeName) {
        set->openChangeName = false;
        OpenRename();
    }
}

// The result's place differs by event: the introduction and binding events carry it in param1,
// while the gift and name events put their reward or text there and the result in param2.
void Window_System::_ME(core::ModuleEventOf<Module_Set>& e) {
    const std::string& name = e.moduleEvent;
    if (name == Module_Set::EventHeadChange) OnHeadChange();
    else if (name == Module_Set::EventIntroudChange) OnIntroudChange(ResultOf(e.param1));
    else if (name == Module_Set::EventBangAward) {
        // A parameter of another type gives a null pointer, and the reward is then passed on as
        // null.
        const auto* reward = std::any_cast<std::shared_ptr<net::PReward>>(&e.param1);
        OnBangAward(ResultOf(e.param2), reward ? *reward : nullptr);
    } else if (name == Module_Set::EventBindAccount) OnBindAccount(ResultOf(e.param1));
    else if (name == Module_Set::EventNameChange) {
        const auto* text = std::any_cast<std::string>(&e.param1);
        OnNameChange(text ? *text : std::string(), ResultOf(e.param2));
    }
}

// --- panels ---

void Window_System::ClosePopups() {
    // The resting state of the page: details visible, both popup areas and each inner panel
    // hidden. It serves the cancel buttons as well as the successful results.
    SetShown(m_details, true);
    SetShown(m_detailPanel, false);
    SetShown(m_headPlane, false);
    for (const auto& p : {m_changeName, m_sureName, m_moneyless, m_account, m_award, m_introud, m_logout})
        SetShown(p, false);
}

// Does not hide the other inner panels, so it expects none to be open. That holds because the
// buttons that open popups belong to the details, which are hidden while a popup is up.
void Window_System::OpenPopup(const std::shared_ptr<engine::GameObject>& panel) {
    SetShown(m_details, false);
    SetShown(m_headPlane, false);
    SetShown(m_detailPanel, true);
    SetShown(panel, true);
}

// --- head frames ---

void Window_System::RefreshHeadFrame(int32_t frameId) {
    if (!AllHeadData || !m_headFrames) return;
    const auto it = std::find(m_headFrames->begin(), m_headFrames->end(), frameId);
    // Redraws one cell instead of the whole list. An ID that is not in the list, such as that of a
    // role without a frame, is ignored.
    if (it != m_headFrames->end()) AllHeadData->UpdateItem(static_cast<int>(it - m_headFrames->begin()));
}

void Window_System::OpenHeadFrames() {
    SetShown(m_details, false);
    SetShown(m_headPlane, true);
    auto set = Module_Set::instance();
    if (!set) return;
    // Two cells can change here. If frame 12 was picked but not applied and 7 is worn, 12 loses
    // the selection and 7 regains it, so both are redrawn.
    const int32_t before = set->SelectBoxID;
    set->SelectBoxID = RoleOrNone().headBox;
    RefreshHeadFrame(before);
    RefreshHeadFrame(set->SelectBoxID);
}

void Window_System::OnHeadCellClick(const std::shared_ptr<engine::RectTransform>& cell, int32_t frameId) {
    // The frame is marked as seen for this role in local storage, even if it is not applied
    // afterwards.
    engine::KeyValueStore::Shared().SetInt(HeadFrameSeenKey(RoleOrNone().roleId, frameId), frameId);
    if (auto go = cell ? cell->gameObject() : nullptr) {
        // The clicked cell is changed directly, which leaves just the previously selected one to
        // be redrawn below.
        SetShown(go->Find("click"), true);
        SetShown(go->Find("newUnLock"), false);
    }
    auto set = Module_Set::instance();
    if (!set) return;
    const int32_t before = set->SelectBoxID;
    // The selection is kept in 16 bits, so frame IDs have to stay at or below 32767. Picking
    // changes nothing on the role until ApplyHeadFrame sends it.
    set->SelectBoxID = static_cast<int16_t>(frameId);
    RefreshHeadFrame(before);
}

void Window_System::ApplyHeadFrame() {
    auto set = Module_Set::instance();
    // A request goes out only if the pick differs from the worn frame; otherwise a toast says so
    // and the panel stays open. Without the module the pick counts as 0.
    if (RoleOrNone().headBox != (set ? set->SelectBoxID : 0)) {
        if (set) set->Change_HeadKuang();
        return;
    }
    Toast(system_txt, 1);
}

void Window_System::OnHeadChange() {
    // The whole list is redrawn, because the worn frame has changed as well as the selection.
    if (AllHeadData) AllHeadData->UpdateItems();
    ClosePopups();
}

// --- rename ---

void Window_System::OpenRename() {
    OpenPopup(m_changeName);
    Clear(m_nameInput);
    auto set = Module_Set::instance();
    // changedname decides between the free and the paid way. Without the module the rename counts
    // as free.
    const bool paid = set && set->changedname;
    if (paid)
        if (auto go = gameObject()->Find("tip_Panel/detail_panel/changename/cnamesuremoney/remain"))
            if (auto text = go->GetComponent<engine::Text>())
                text->SetText(util::FormatFunctions::Format(Text(system_txt, 43), RoleOrNone().diamond));
    // Both steps are set here, the entry panel and the confirmation after it, so CheckName can
    // swap the panels without looking at the price again.
    SetShown(m_paidChange, paid);
    SetShown(m_paidSure, paid);
    SetShown(m_freeChange, !paid);
    SetShown(m_freeSure, !paid);
}

// Accepts ASCII letters and digits, the middle dot and the Chinese characters from U+4E00 to
// U+9FA5. Spaces and underscores fail, and so does any character stored as a surrogate pair,
// because neither half lies in these ranges. An empty name fails too.
bool Window_System::IsRoleNameText(const std::string& name) {
    const std::u16string s = util::ToUtf16(name);
    if (s.empty()) return false;
    for (char16_t c : s) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') ||
                        c == u'\u00b7' || (c >= u'\u4e00' && c <= u'\u9fa5');
        if (!ok) return false;
    }
    return true;
}

// Checks the typed name and, if it passes, moves on to the confirmation; nothing is sent yet. The
// order decides which message appears: empty, length, unchanged, characters, then sensitive words.
void Window_System::CheckName() {
    const std::string name = TextOf(m_nameInput);
    const int32_t min = boot::GeneralConfigInfo::MIN_NAME_LEN(), max = boot::GeneralConfigInfo::MAX_NAME_LEN();
    if (name.empty()) {
        Clear(m_nameInput);
        return Toast(system_txt, 6);
    }
    if (Length(name) < min || Length(name) > max)
        return ToastText(util::FormatFunctions::Format(Text(login_txt, 46), min, max));
    if (name == RoleOrNone().roleName) return Toast(system_txt, 69);
    if (!IsRoleNameText(name)) {
        Clear(m_nameInput);
        return Toast(system_txt, 36);
    }
    if (util::TextCheckFunctions::ContainsSensitiveWord(name)) {
        core::Logger::LogError("包含敏感字符");
        return ToastText(Text(boot::ConfigManager::Get<boot::ConfigText>(kNameText), 5));
    }
    // The panels are swapped but the input keeps its text, which RenameFree reads once the player
    // confirms.
    SetShown(m_changeName, false);
    SetShown(m_sureName, true);
}

void Window_System::RenameFree() {
    if (auto set = Module_Set::instance()) set->Change_Name(TextOf(m_nameInput));
}

void Window_System::RenamePaid() {
    auto set = Module_Set::instance();
    const auto price = set ? set->spend_num : std::nullopt;
    const uint32_t cost = price ? price->price : 0;
    const int32_t item = price ? price->itemTypeId : 0;
    // Prices in item 2 are compared with diamonds and in item 1 with coins. Any other item counts
    // as none owned, so a price above 0 leads to the panel for missing money. An unknown price
    // costs 0 and passes.
    const uint32_t owned = item == 2 ? RoleOrNone().diamond : item == 1 ? RoleOrNone().coin : 0;
    if (owned < cost) {
        SetShown(m_sureName, false);
        SetShown(m_moneyless, true);
        return;
    }
    // Both ways end in the same request, and nothing is deducted here.
    RenameFree();
}

void Window_System::GoRecharge() {
    Services::openRecharge();
    Hide(false, false, 1.0f);
    // Makes OnBecameVisible open the rename panel directly when the player comes back from the
    // recharge page.
    if (auto set = Module_Set::instance()) set->openChangeName = true;
}

void Window_System::OnNameChange(const std::string& name, int32_t result) {
    settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->clickToSucc);
    if (result != 0) {
        // Results 1 to 3 have sentences at entries 58 to 60, so result 2 shows entry 59; other
        // failures show no toast.
        if (result >= 1 && result <= 3) Toast(system_txt, 57 + result);
        // A refused name leads back from the confirmation to the entry panel with an empty input,
        // so another can be typed.
        SetShown(m_changeName, true);
        SetShown(m_sureName, false);
        Clear(m_nameInput);
        return;
    }
    // Shows the name carried by the event, not the text of the input.
    if (m_nameText) m_nameText->SetText(name);
    ClosePopups();
}

// --- introduction, gift code, logout ---

void Window_System::OpenIntroud() {
    OpenPopup(m_introud);
    // Filled with the stored introduction itself, so an empty one gives an empty input and not the
    // stock sentence of SignText.
    if (m_introudInput) m_introudInput->SetText(RoleOrNone().sign);
}

// The panel stays open until OnIntroudChange reports success, which matters because that handler
// reads the text from the input again.
void Window_System::SubmitIntroud() {
    const std::string text = TextOf(m_introudInput);
    if (text.empty()) return Toast(system_txt, 6);
    if (util::TextCheckFunctions::ContainsSensitiveWord(text))
        return ToastText(Text(boot::ConfigManager::Get<boot::ConfigText>(kNameText), 5));
    if (auto set = Module_Set::instance()) set->Change_Introud(text);
}

void Window_System::OnIntroudChange(int32_t result) {
    if (result != 0) return Toast(system_txt, 33);
    // The event brings a result but no text, so the accepted introduction is taken from the input.
    const std::string text = TextOf(m_introudInput);
    // Updating the local record keeps the next showing of the page and the next edit in line with
    // what was accepted.
    if (auto p = Module_Player::instance(); p && p->roleInfo()) p->roleInfo()->sign = text;
    if (m_introduceText) m_introduceText->SetText(SignText(text));
    ClosePopups();
}

void Window_System::OpenAward() {
    OpenPopup(m_award);
    Clear(m_awardInput);
}

void Window_System::SubmitAward() {
    const std::string code = TextOf(m_awardInput);
    if (code.empty()) return Toast(system_txt, 6);
    if (auto set = Module_Set::instance()) set->GetReward(code);
}

void Window_System::OnBangAward(int32_t result, const std::shared_ptr<net::PReward>& reward) {
    // The code is cleared after a failure as well, while the panel stays open for another try.
    Clear(m_awardInput);
    if (result != 0) return;  // the profile module has shown its failure
    Services::showReward(util::TextLookupFunctions::GetString(kSetText, 70), reward);
    ClosePopups();
}

void Window_System::OpenLogout() { OpenPopup(m_logout); }

void Window_System::ConfirmLogout() {
    // Types 0, 1 and 17 log out through the game's own hook; the others are handed to the account
    // switch.
    if (_sdkType == 0 || _sdkType == 1 || _sdkType == 17) Services::logOut(true);
    else Services::switchAccount();
    ClosePopups();
}

// --- account binding ---

void Window_System::OpenAccount() {
    // Starts each attempt with empty inputs, so no name or password from an earlier one remains.
    OpenPopup(m_account);
    Clear(m_registerName);
    Clear(m_registerPassword);
    Clear(m_surePassword);
}

bool Window_System::CheckRegisterName(const std::string& name) {
    // The comma runs the toast first and then returns false. Characters are checked before length,
    // so a short name with a barred character gets the message about the character.
    if (HasInvalidChar(name)) return Toast(login_txt, 30), false;
    if (Length(name) < registerNameMinLength) return Toast(login_txt, 28), false;
    if (Length(name) > registerNameLength) return Toast(login_txt, 29), false;
    return true;
}

// Returns -1 for an empty password, 0 for an acceptable one, and otherwise the entry of the login
// table that explains the refusal. ShowMarks depends on this coding.
int32_t Window_System::PasswordCode(const std::string& password) {
    if (password.empty()) return -1;
    if (HasInvalidChar(password)) return 26;
    if (Length(password) < registerPassWordMinLength) return 23;
    if (Length(password) > registerPassWordLength) return 27;
    return 0;
}

int32_t Window_System::SurePasswordCode(const std::string& password, const std::string& confirmation) {
    // A mismatch (entry 12) is reported before anything else. Two empty texts match and give -1,
    // which is neither right nor wrong.
    return confirmation != password ? 12 : PasswordCode(confirmation);
}

void Window_System::CheckAccountName() {
    // Set by a successful binding; from then on the name and password checks stay silent.
    if (isClickRegisterBtn) return;
    const std::string name = TextOf(m_registerName);
    if (!CheckRegisterName(name)) return;
    if (util::TextCheckFunctions::ContainsSensitiveWord(name))
        return ToastText(Text(boot::ConfigManager::Get<boot::ConfigText>(kNameText), 5));
    Services::checkRepetName(name);
}

// Entry 7 tells that the name is taken, entry 25 that it is free.
void Window_System::OnLoginCheckName(bool exists) { Toast(login_txt, exists ? 7 : 25); }

void Window_System::ShowMarks(const std::shared_ptr<engine::GameObject>& right,
                              const std::shared_ptr<engine::GameObject>& wrong, int32_t code) {
    // Code 0 shows the right mark, 23 shows the wrong mark and toasts entry 23, and -1 hides both
    // without a message.
    SetShown(wrong, code > 0);
    SetShown(right, code == 0);
    if (code > 0) Toast(login_txt, code);
}

void Window_System::OnPasswordEndEdit(const std::string& text) {
    if (isClickRegisterBtn) return;
    const int32_t code = PasswordCode(text);
    ShowMarks(m_passwordRight, m_passwordWrong, code);
    // An accepted password moves the input focus on to the confirmation.
    if (code == 0 && m_surePassword) m_surePassword->ActivateInputField();
}

void Window_System::OnSurePasswordEndEdit(const std::string& text) {
    if (isClickRegisterBtn) return;
    // Compared with the password as it stands now, so the outcome holds for that text alone.
    ShowMarks(m_sureRight, m_sureWrong, SurePasswordCode(TextOf(m_registerPassword), text));
}

void Window_System::Bind() {
    const std::string name = TextOf(m_registerName), password = TextOf(m_registerPassword);
    // Checked again although the button needs both right marks: the confirmation's mark may date
    // from before the password was last edited. CheckRegisterName toasts its reason, while a
    // failing password code ends the attempt without a message.
    if (!CheckRegisterName(name) || PasswordCode(password) != 0 ||
        SurePasswordCode(password, TextOf(m_surePassword)) != 0) {
        isClickRegisterBtn = false;
        return;
    }
    Services::bindAccount(name, password);
}

void Window_System::OnBindAccount(int32_t result) {
    // On failure the panel and its inputs stay as they are, so the player can correct them and try
    // again.
    if (result != 0) return ToastText(Services::loginResult(result));
    isClickRegisterBtn = true;
    Toast(system_txt, 31);
    ClosePopups();
    // Hidden here directly, because its visibility is otherwise worked out when the page is shown.
    if (m_bindBtn)
        if (auto go = m_bindBtn->gameObject()) go->SetActive(false);
}

void Window_System::OnEnterKey() {
    if (!m_account || !m_account->activeInHierarchy()) return;
    // Enter checks both fields as if each had just been left. A confirmation still empty beside a
    // filled password counts as a mismatch and toasts entry 12.
    OnPasswordEndEdit(TextOf(m_registerPassword));
    OnSurePasswordEndEdit(TextOf(m_surePassword));
}

void Window_System::OnRenderUpdate() {
    // The remaining work concerns the binding panel, so frames without it end here.
    if (!m_account || !m_account->activeInHierarchy()) return;
    if (engine::Input::GetKeyDown(engine::KeyCode::Return) || engine::Input::GetKeyDown(engine::KeyCode::KeypadEnter))
        OnEnterKey();
    // The visible marks double as the stored outcome of the last checks: ShowMarks turns them on
    // and an edit turns them off. An unbound mark reads as not passed, which keeps the register
    // button disabled.
    const bool passwordRight = m_passwordRight && m_passwordRight->activeSelf();
    const bool sureRight = m_sureRight && m_sureRight->activeSelf();
    if (m_registerBtn)
        m_registerBtn->SetInteractable(!TextOf(m_registerName).empty() && !TextOf(m_registerPassword).empty() &&
                                       !TextOf(m_surePassword).empty() && passwordRight && sureRight);
    // The confirmation can be typed only after the password has been accepted.
    if (m_surePassword) m_surePassword->SetInteractable(!TextOf(m_registerPassword).empty() && passwordRight);
}

void Window_System::PoolReset() {
    _sdkType = 0;
    isClickRegisterBtn = false;
    system_txt = public_txt = friend_txt = login_txt = nullptr;
    // The data source is dropped before the list it draws from; OnOpen builds both again, just as
    // it reloads the text tables.
    AllHeadData.reset();
    m_headFrames.reset();
    ui::Window::PoolReset();
}

}  // namespace player
