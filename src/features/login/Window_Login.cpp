/*
 * Drives the login window: which panel shows, which controls react, the local checks on typed
 * text, and the hand-over to an SDK or to the login module. OnOpen reads m_sdkType, on which most
 * later decisions branch, and ShowState turns a state into visible panels and enabled controls.
 * Clicks and edits arrive through the listeners set in BindControls and end in calls on
 * Module_Login or SdkManager. Answers return through _ME and OnGlobalLoginFailed, which re-enable
 * controls and pick the next state. The start-up routine may hold a UI lock, which OnClose has to
 * release.
 */
#include "features/login/Window_Login.h"

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigText.h"
#include "boot/launch/Updater.h"
#include "core/EventManager.h"
#include "core/Logger.h"
#include "core/Root.h"
#include "core/text/Utf16.h"
#include "engine/storage/KeyValueStore.h"
#include "features/global/Module_Global.h"
#include "features/login/CredentialStore.h"
#include "features/login/Module_Login.h"
#include "features/login/ThirdpartyPlatform.h"
#include "ui/window/WindowServices.h"
#include "util/TextLookup.h"
#include "ui/Shown.h"

namespace login {

core::Hook<void(int32_t plot, int32_t storyType, bool unlock)> Window_Login::showStory{"Window_Login::showStory"};
core::Hook<void(bool show)> Window_Login::showGlobalLayer{"Window_Login::showGlobalLayer"};

using core::Logger;

// HasInvalidCustomChar compares these with single UTF-16 units, so an entry must not exceed
// 0xFFFF: a larger one would never match. The array size has to follow the list, since spare
// places would be filled with zeros.
const char32_t Window_Login::InvalidCustomChars[48] = {0x27,   0x22,   0x7E,   0x60,   0x21,   0x40,   0x23,   0x24,
                                                       0x25,   0x5E,   0x26,   0x2A,   0x28,   0x29,   0x2B,   0x3D,
                                                       0x3E,   0x3C,   0x7C,   0x7B,   0x7D,   0x2F,   0x5C,   0x3A,
                                                       0x3B,   0x2C,   0x3F,   0x2E,   0x3002, 0xFF01, 0xFFE5, 0xFF08,
                                                       0xFF09, 0x2014, 0x2D,   0x300A, 0x300B, 0x3001, 0xB7,   0xFF1B,
                                                       0xFF1A, 0x2019, 0x201D, 0x201C, 0x2018, 0x3010, 0x3011, 0x20};

namespace {

constexpr float kToast = 2.5f;

std::string Text217(int32_t entry) { return util::TextLookupFunctions::GetString(217, entry); }
void Toast(const std::string& text, float duration = kToast) { global::Module_Global::ShowMessage(text, duration); }

using ui::SetShown;
// Null is accepted here and in the helpers below, so callers need no check of their own for a
// widget that was not bound.
void Clickable(const std::shared_ptr<engine::Button>& b, bool on) {
    if (b) b->SetInteractable(on);
}
void Clickable(const std::shared_ptr<engine::InputField>& f, bool on) {
    if (f) f->SetInteractable(on);
}
std::string TextOf(const std::shared_ptr<engine::InputField>& f) { return f ? f->text() : std::string(); }
void SetField(const std::shared_ptr<engine::InputField>& f, const std::string& text) {
    if (f) f->SetText(text);
}
std::shared_ptr<engine::GameObject> Go(const std::shared_ptr<engine::Button>& b) {
    return b ? b->gameObject() : nullptr;
}

// Uses fixed ranges and not std::isalnum, whose answer depends on the locale and which is
// undefined for values beyond unsigned char.
bool IsAsciiAlnum(char32_t c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The integer event parameter of a module event, or `fallback`.
int32_t IntParam(const std::any& a, int32_t fallback = 0) {
    // any_cast matches only the exact stored type, so each integer width has to be tried by
    // itself. An empty parameter, or one of another type such as uint32_t, gives the fallback.
    if (const auto* v = std::any_cast<int32_t>(&a)) return *v;
    if (const auto* v = std::any_cast<int8_t>(&a)) return *v;
    return fallback;
}

template <class F>
void Listen(engine::UIEvent<>& e, Window_Login* w, const char* name, F f) {
    // Earlier listeners are dropped first, so binding again when the window is reopened does not
    // make one click run the handler twice. This also removes listeners that other code has added
    // to the event.
    e.RemoveAllListeners();
    e.AddListener(f, w, name);
}
template <class F>
void ListenText(engine::UIEvent<const std::string&>& e, Window_Login* w, const char* name, F f) {
    e.RemoveAllListeners();
    e.AddListener(f, w, name);
}

}  // namespace

// The paths name objects in the window's tree. SetTexts looks up some of the same branches with
// strings of its own, so renaming an object means changing both places.
void Window_Login::Widgets(ui::WidgetBinder& b) {
    b(loginPanel, "loginPanel");
    b(login, "loginPanel/center/loginBtn");
    b(visitorLoginBtn, "loginPanel/center/visitorBtn");
    b(chooseTip, "loginPanel/Image");
    b(inputPanel, "inputPanel");
    b(loginName, "inputPanel/center/account");
    b(loginPassword, "inputPanel/center/password");
    b(registerBtn, "inputPanel/center/registerBtn");
    b(realLoginBtn, "inputPanel/center/loginBtnForInput");
    b(returnToLoginPanel, "inputPanel/center/returnToLoginPanel");
    b(registerPanel, "RegisterPanel");
    b(checkRepetNameBtn, "RegisterPanel/center/checkBtn");
    b(registerName, "RegisterPanel/center/registerAccount");
    b(registerPassword, "RegisterPanel/center/registerPassword");
    b(passRight, "RegisterPanel/center/right");
    b(passWrong, "RegisterPanel/center/wrong");
    b(registerSurePassword, "RegisterPanel/center/surePassword");
    b(sureRight, "RegisterPanel/center/right(1)");
    b(sureWrong, "RegisterPanel/center/wrong(1)");
    b(realRegisterBtn, "RegisterPanel/center/registerBtn");
    b(noRegisterBtn, "RegisterPanel/center/returnToLoginBtn");
    b(loginTip, "loginTip");
    b(loginOut, "loginTip/tip/loginOut");
    b(waitLoginDecription, "loginTip/tip/decription");
}

// --- the remembered account ---

std::string Window_Login::RememberedName() { return engine::KeyValueStore::Shared().GetString(kLoginNameKey); }

std::string Window_Login::RememberedPassword() {
    auto& plain = engine::KeyValueStore::Shared();
    if (plain.HasKey(CredentialStore::kPassword)) {
        // An older client kept it in plain text: moved into the secure store on first read.
        const std::string old = plain.GetString(CredentialStore::kPassword);
        // An empty old value is not copied, so it cannot overwrite a password already in the
        // secure store; a non-empty one replaces it. The plain key goes in both cases, so the move
        // happens once.
        if (!old.empty()) CredentialStore::Set(CredentialStore::kPassword, old);
        plain.DeleteKey(CredentialStore::kPassword);
        plain.Save();
    }
    return CredentialStore::Get(CredentialStore::kPassword);
}

// The name goes to the plain store and the password only to CredentialStore, under the keys that
// RememberedName and RememberedPassword read.
void Window_Login::Remember(const std::string& name, const std::string& password) {
    auto& plain = engine::KeyValueStore::Shared();
    plain.SetString(kLoginNameKey, name);
    plain.Save();
    CredentialStore::Set(CredentialStore::kPassword, password);
}

// --- opening, showing, closing ---

void Window_Login::OnOpen() {
    // Has to come first: the visibility below, ShowState, the buttons and ChannelStartUp all
    // branch on m_sdkType.
    m_sdkType = SdkManager::Get().sdkType();
    const bool noSdk = m_sdkType == SdkTypeEnum::NoSDK;
    SetShown(Go(visitorLoginBtn), noSdk);
    SetShown(chooseTip, noSdk);
    using S = SdkTypeEnum;
    const bool hideLogout = m_sdkType == S::JlSDK || m_sdkType == S::MiSDK || m_sdkType == S::VivoSDK ||
                            m_sdkType == S::OppoSDK || m_sdkType == S::HwSDK || m_sdkType == S::LenovoSDK;
    SetShown(Go(loginOut), !hideLogout);
    BindControls();
    SetField(loginName, RememberedName());
    SetField(loginPassword, RememberedPassword());
    showGlobalLayer(false);
    SetTexts();
    static const int key = 0;
    core::EventManager::RemoveEventListener(SdkManager::EventLoginFailed, core::Handler::Bind(this, &key, [] {}));
    core::EventManager::AddEventListener(SdkManager::EventLoginFailed,
                                         core::Handler::Bind(this, &key, [this] { OnGlobalLoginFailed(); }));
    // The routine runs on the core's host and not on this window, yet it uses the window's
    // members, so OnClose has to stop it. Without a host the automatic SDK login does not start.
    if (auto host = ThirdpartyPlatform::RoutineHost())
        m_channelRoutine = host->StartRoutine(ChannelStartUp(), "Window_Login::ChannelStartUp");
}

void Window_Login::BindControls() {
    // Both login buttons share OnBtnLogin; each passes itself so that the one pressed is disabled
    // after a request.
    if (login) Listen(login->onClick, this, "OnBtnLogin", [this] { OnBtnLogin(login); });
    if (realLoginBtn) Listen(realLoginBtn->onClick, this, "OnBtnLogin", [this] { OnBtnLogin(realLoginBtn); });
    if (visitorLoginBtn) Listen(visitorLoginBtn->onClick, this, "OnBtnVisitor", [this] { OnBtnVisitor(); });
    if (registerBtn) Listen(registerBtn->onClick, this, "ShowRegist", [this] { ShowState(LoginState::RegistInput); });
    if (returnToLoginPanel)
        Listen(returnToLoginPanel->onClick, this, "OnCloseInputPanel", [this] { OnCloseInputPanel(); });
    if (noRegisterBtn)
        Listen(noRegisterBtn->onClick, this, "ShowLoginInput", [this] { ShowState(LoginState::LoginInput); });
    if (realRegisterBtn) Listen(realRegisterBtn->onClick, this, "OnRegisterLogin", [this] { OnRegisterLogin(); });
    if (checkRepetNameBtn)
        Listen(checkRepetNameBtn->onClick, this, "OnCheckName", [this] { OnCheckName(TextOf(registerName)); });
    if (loginOut) Listen(loginOut->onClick, this, "OnBtnLoginOut", [this] { OnBtnLoginOut(); });
    // The edited field is passed along because the character check rewrites the text of that
    // field.
    if (loginName)
        ListenText(loginName->onValueChanged, this, "OnCheckLoginPassWord",
                   [this](const std::string&) { OnCheckLoginPassWord(loginName); });
    if (loginPassword)
        ListenText(loginPassword->onValueChanged, this, "OnCheckLoginPassWord",
                   [this](const std::string&) { OnCheckLoginPassWord(loginPassword); });
    if (registerName)
        ListenText(registerName->onValueChanged, this, "OnNameChanged",
                   [this](const std::string&) { OnNameChanged(); });
    if (registerPassword) {
        ListenText(registerPassword->onValueChanged, this, "OnPassWordValueChaged",
                   [this](const std::string& t) { OnPassWordValueChaged(t); });
        ListenText(registerPassword->onEndEdit, this, "OnPasswordEndEdit",
                   [this](const std::string& t) { OnPasswordEndEdit(t); });
    }
    if (registerSurePassword) {
        ListenText(registerSurePassword->onValueChanged, this, "OnSureWordChanged",
                   [this](const std::string&) { OnSureWordChanged(); });
        ListenText(registerSurePassword->onEndEdit, this, "OnSureWordEndEdit",
                   [this](const std::string& t) { OnSureWordEndEdit(t); });
    }
}

void Window_Login::SetTexts() {
    auto root = gameObject();
    if (!root) return;
    // These labels are found by path and not through bound members. A path that leads nowhere, or
    // to an object without a Text component, is skipped without a message, so a misspelt path
    // shows only as a label that keeps its old text.
    const auto set = [&root](const char* path, const std::string& text) {
        auto go = root->Find(path);
        auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        if (t) t->SetText(text);
    };
    set("bj/tittle/Text", Text217(33));
    set("loginPanel/center/loginBtn/text", Text217(34));
    set("inputPanel/center/loginBtnForInput/Text", Text217(34));
    set("loginPanel/center/visitorBtn/text", Text217(35));
    set("loginPanel/Image/text", Text217(36));
    set("inputPanel/center/equip_prop/equipinfo", Text217(38));
    set("inputPanel/center/account/Placeholder", Text217(39));
    set("RegisterPanel/center/registerAccount/Placeholder", Text217(39));
    set("inputPanel/center/password/Placeholder", Text217(40));
    set("RegisterPanel/center/registerPassword/Placeholder", Text217(40));
    set("RegisterPanel/center/equip_prop/equipinfo", Text217(41));
    set("RegisterPanel/center/surePassword/Placeholder", Text217(42));
    set("RegisterPanel/center/registerBtn/Text", Text217(43));
    set("loginTip/tip/loginOut/Text", Text217(44));
    set("inputPanel/center/registerBtn", Text217(45));
    set("bj/bottom/Text", util::TextLookupFunctions::GetString(11, 0));
    set("bj/bottom/version", boot::Updater::buildVersion());
}

void Window_Login::OnBecameVisible(bool, bool, const ui::WindowArgs&) {
    auto m = Module_Login::instance();
    if (m && m->reLogin) {
        // The flag counts once: it is cleared here, so the next showing starts in the Normal state
        // again.
        m->reLogin = false;
        ShowState(LoginState::LoginInput);
    } else {
        ShowState(LoginState::Normal);
    }
}

void Window_Login::OnClose() {
    static const int key = 0;
    core::EventManager::RemoveEventListener(SdkManager::EventLoginFailed, core::Handler::Bind(this, &key, [] {}));
    if (m_channelRoutine.running()) m_channelRoutine.Stop();
    // Stopping the routine during its wait skips the unlockUI that follows the wait.
    // m_channelLocked tells whether the lock is still held, so it is released here in that case
    // and not a second time after a normal finish.
    if (m_channelLocked) {
        ui::WindowServices::unlockUI();
        m_channelLocked = false;
    }
}

// Returns the members to their starting values for reuse. Clearing m_channelLocked does not
// release the UI lock; that is done in OnClose, which has to run before this.
void Window_Login::PoolReset() {
    isVisitor = false;
    m_state = LoginState::Normal;
    m_sdkType = SdkTypeEnum::NoSDK;
    m_channelRoutine = {};
    m_channelLocked = false;
    m_creatingRole = false;
    ui::Window::PoolReset();
}

// Locks the UI until the SDK reports that it is initialized and then starts its login without a
// click. It ends at once when there is no SDK or no login module, or when isFirstWaitSdkInit is
// set.
engine::Routine Window_Login::ChannelStartUp() {
    auto m = Module_Login::instance();
    if (m_sdkType == SdkTypeEnum::NoSDK || !m || m->isFirstWaitSdkInit) co_return;
    ui::WindowServices::lockUI(std::string(), 0.0f, 0.0f, 0, 7);
    // Set together with the lock and cleared together with the unlock, with no suspension between
    // the two steps, so OnClose sees the true state of the lock.
    m_channelLocked = true;
    co_await engine::WaitUntil([] { return SdkManager::Get().isInitSDK(); });
    ui::WindowServices::unlockUI();
    m_channelLocked = false;
    // This SDK's login starts from the button instead, because OnBtnLogin passes it a platform.
    if (m_sdkType == SdkTypeEnum::TencentSDK) co_return;
    Clickable(login, false);
    SdkManager::Get().SDK_Login();
}

// --- states ---

void Window_Login::ShowState(LoginState state, const std::string& name) {
    m_state = state;
    const bool noSdk = m_sdkType == SdkTypeEnum::NoSDK;
    // Visibility follows from the state alone, apart from the SDK condition on inputPanel.
    // WaitLogin keeps loginPanel shown together with loginTip. LoginInput with an SDK shows none
    // of these four, and the switch below hands over to OnSwitchFromSDK.
    SetShown(loginPanel, state == LoginState::Normal || state == LoginState::WaitLogin);
    SetShown(loginTip, state == LoginState::WaitLogin);
    SetShown(registerPanel, state == LoginState::RegistInput);
    SetShown(inputPanel, state == LoginState::LoginInput && noSdk);
    switch (state) {
        case LoginState::Normal:
            // While a role is being created both buttons stay disabled, even when the Normal state
            // is entered again.
            Clickable(login, !m_creatingRole);
            Clickable(visitorLoginBtn, !m_creatingRole);
            break;
        case LoginState::WaitLogin:
            // The guest text takes no name; the other text gets the name that the caller passed to
            // ShowState.
            if (waitLoginDecription)
                waitLoginDecription->SetText(isVisitor ? Text217(32)
                                                       : util::TextLookupFunctions::GetString(217, 24, name));
            break;
        case LoginState::LoginInput:
            if (!noSdk) {
                OnSwitchFromSDK();
                return;
            }
            // Worked out here as well as in OnCheckLoginPassWord, because the fields may already
            // be filled, by OnOpen or after a registration, without the player editing them.
            Clickable(realLoginBtn, !TextOf(loginName).empty() && !TextOf(loginPassword).empty());
            break;
        case LoginState::RegistInput:
            // Registration opens step by step: a name unlocks the password field and the name
            // check, a password unlocks its confirmation, and all three together unlock the
            // register button.
            HideMarks();
            SetField(registerName, {});
            SetField(registerPassword, {});
            SetField(registerSurePassword, {});
            // Disabling comes after clearing: should clearing a field raise its change event,
            // OnNameChanged would enable the name check again.
            Clickable(registerPassword, false);
            Clickable(registerSurePassword, false);
            Clickable(realRegisterBtn, false);
            Clickable(checkRepetNameBtn, false);
            break;
    }
}

void Window_Login::HideMarks() {
    SetShown(passRight, false), SetShown(passWrong, false), SetShown(sureRight, false), SetShown(sureWrong, false);
}

// Takes the place of the input panel when an SDK is in use, since the account is then chosen in
// the SDK and not in this window's fields.
void Window_Login::OnSwitchFromSDK() {
    if (m_sdkType == SdkTypeEnum::TencentSDK) return;
    Logger::LogDetail("sdk:切换账号回到登录界面再次请求登录");
    SetShown(loginPanel, true);
    Clickable(login, false);
    if (m_sdkType == SdkTypeEnum::QihooSDK || m_sdkType == SdkTypeEnum::MDravikSDK)
        SdkManager::Get().SDK_SwitchAccount();
    else SdkManager::Get().SDK_Login();
}

// --- buttons ---

void Window_Login::OnBtnLogin(const std::shared_ptr<engine::Button>& button) {
    if (m_sdkType != SdkTypeEnum::NoSDK) {
        if (m_sdkType == SdkTypeEnum::TencentSDK) {
            SdkManager::Get().SDK_Tencent(TencentPlatform::QQ);
            return;
        }
        Clickable(login, false);
        SdkManager::Get().SDK_Login();
        return;
    }
    // An empty field opens the input panel instead of sending a request. With no remembered
    // account, the first click on the login button therefore leads to the fields; with one, it
    // logs in directly.
    if (TextOf(loginName).empty() || TextOf(loginPassword).empty()) {
        ShowState(LoginState::LoginInput);
        return;
    }
    // Set before the request, because the EventAuth branch reads it to decide whether to remember
    // the account, and ShowState to choose the waiting text.
    isVisitor = false;
    if (auto m = Module_Login::instance()) m->Login(TextOf(loginName), TextOf(loginPassword), false, false);
    Clickable(button, false);
}

void Window_Login::OnBtnVisitor() {
    isVisitor = true;
    if (auto m = Module_Login::instance()) m->LoginGuest();
}

void Window_Login::OnBtnLoginOut() {
    using S = SdkTypeEnum;
    if (m_sdkType == S::NoSDK || m_sdkType == S::QihooSDK || m_sdkType == S::MDravikSDK) {
        if (auto m = Module_Login::instance()) m->LogOut(true);
    } else {
        SdkManager::Get().SDK_SwitchAccount();
    }
}

void Window_Login::OnCloseInputPanel() {
    const std::string name = RememberedName(), password = RememberedPassword();
    // Leaving the panel with text that differs from a remembered account clears both fields, so
    // the main login button does not send a half-edited pair but opens the panel again. With "ann"
    // and "x1" remembered and "ann" and "x2" typed, both go. When nothing complete is remembered,
    // the typed text stays.
    if (!name.empty() && !password.empty() && (TextOf(loginName) != name || TextOf(loginPassword) != password)) {
        SetField(loginName, {});
        SetField(loginPassword, {});
    }
    ShowState(LoginState::Normal);
}

// Gives back the login button that ChannelStartUp, OnSwitchFromSDK or OnBtnLogin disabled before
// calling the SDK.
void Window_Login::OnGlobalLoginFailed() { Clickable(login, true); }

// --- checks ---

void Window_Login::OnCheckLoginPassWord(const std::shared_ptr<engine::InputField>& field) {
    Clickable(realLoginBtn, !TextOf(loginName).empty() && !TextOf(loginPassword).empty());
    CheckIsHaveInvalidChar(field);
}

// Returns true when the text holds only ASCII letters and digits. Otherwise it removes the first
// other character, shows a toast and returns false, so that callers stop there. One call removes
// one character: "a_b!c" becomes "ab!c".
bool Window_Login::CheckIsHaveInvalidChar(const std::shared_ptr<engine::InputField>& field) {
    if (!field) return false;
    const std::u16string units = util::ToUtf16(field->text());
    for (std::size_t i = 0; i < units.size(); ++i) {
        if (IsAsciiAlnum(units[i])) continue;
        // One character goes: both halves of a surrogate pair.
        const bool pair = units[i] >= 0xD800 && units[i] <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
                          units[i + 1] <= 0xDFFF;
        std::u16string kept = units;
        kept.erase(i, pair ? 2 : 1);
        field->SetText(util::ToUtf8(kept));
        Toast(Text217(47));
        return false;
    }
    return true;
}

// Looser than CheckIsHaveInvalidChar: it refuses only the listed characters, while that one
// removes everything except ASCII letters and digits. Both have to be considered when the
// permitted characters change.
bool Window_Login::HasInvalidCustomChar(const std::string& text) {
    for (char16_t u : util::ToUtf16(text))
        for (char32_t c : InvalidCustomChars)
            if (u == c) return true;
    return false;
}

void Window_Login::OnNameChanged() {
    if (!CheckIsHaveInvalidChar(registerName)) return;
    RefreshRegisterControls();
    // OnCheckName disables this button before it checks anything, so a name that was refused or
    // already asked about cannot be sent again until it is edited.
    Clickable(checkRepetNameBtn, true);
}

void Window_Login::OnPassWordValueChaged(const std::string& text) {
    if (!CheckIsHaveInvalidChar(registerPassword)) return;
    // The marks belong to the text as it was last checked, so any edit takes them away.
    SetShown(passRight, false), SetShown(passWrong, false);
    if (text.empty()) {
        // RefreshRegisterControls is about to disable the confirmation field for an empty
        // password, so its old text is dropped first and cannot linger out of reach.
        SetField(registerSurePassword, {});
        SetShown(sureRight, false), SetShown(sureWrong, false);
    }
    RefreshRegisterControls();
}

void Window_Login::OnSureWordChanged() {
    if (!CheckIsHaveInvalidChar(registerSurePassword)) return;
    RefreshRegisterControls();
    SetShown(sureRight, false), SetShown(sureWrong, false);
}

// Each control depends on the fields before it being non-empty, not on their being valid. With a
// name and no password, the password field is open while the confirmation and the register button
// are closed.
void Window_Login::RefreshRegisterControls() {
    const bool name = !TextOf(registerName).empty(), pass = !TextOf(registerPassword).empty(),
               sure = !TextOf(registerSurePassword).empty();
    Clickable(registerPassword, name);
    Clickable(registerSurePassword, pass);
    Clickable(realRegisterBtn, name && pass && sure);
}

// Returns 0 for an acceptable password, -1 for an empty one, or else the entry in text table 217
// that is shown as the toast. Empty text gets neither mark nor toast. The first broken rule wins:
// a text that is too short and also holds a listed character gives 26, not 23. Length is counted
// in UTF-16 units, so a character outside the basic plane counts as two.
int32_t Window_Login::CheckPassWord(const std::string& text) {
    int32_t answer = 0;
    const auto length = static_cast<int32_t>(util::Utf16Length(text));
    if (text.empty()) answer = -1;
    else if (HasInvalidCustomChar(text)) answer = 26;
    else if (length < registerPassWordMinLength) answer = 23;
    else if (length > registerPassWordLength) answer = 27;
    if (answer > 0) {
        SetShown(passWrong, true);
        Toast(Text217(answer));
    } else if (answer == 0) {
        SetShown(passRight, true);
    }
    return answer;
}

void Window_Login::OnPasswordEndEdit(const std::string& text) {
    // Only an accepted password moves the focus on to the confirmation field.
    if (CheckPassWord(text) == 0 && registerSurePassword) registerSurePassword->ActivateInputField();
}

int32_t Window_Login::CheckSureWord(const std::string& text) {
    // Equality is tested first: a mismatch gives 12 without running CheckPassWord. Equal texts go
    // through the password rules again, so an accepted pair shows both right marks, and two empty
    // fields give -1 without a mark.
    const int32_t answer = text == TextOf(registerPassword) ? CheckPassWord(text) : 12;
    if (answer > 0) {
        SetShown(sureWrong, true);
        Toast(Text217(answer));
    } else if (answer == 0) {
        SetShown(sureRight, true);
    }
    return answer;
}

void Window_Login::OnSureWordEndEdit(const std::string& text) {
    // Without this test, leaving an empty confirmation beside a filled password would be reported
    // as a mismatch.
    if (!text.empty()) CheckSureWord(text);
}

// Here toast is both the text entry and the verdict, with 0 meaning accepted. Unlike
// CheckPassWord, it has no separate case for empty text, which is judged by the minimum length
// like any other.
bool Window_Login::CheckName(const std::string& text) {
    const auto length = static_cast<int32_t>(util::Utf16Length(text));
    int32_t toast = 0;
    if (HasInvalidCustomChar(text)) toast = 30;
    else if (length < registerNameMinLength) toast = 28;
    else if (length > registerNameLength) toast = 29;
    if (toast) Toast(Text217(toast));
    return toast == 0;
}

void Window_Login::OnCheckName(const std::string& text) {
    Clickable(checkRepetNameBtn, false);
    if (!CheckName(text)) return;
    if (auto m = Module_Login::instance()) m->CheckRepetName(text);
}

void Window_Login::OnRegisterLogin() {
    // The checks are repeated because the button only requires non-empty fields and the results of
    // earlier edits are not kept. Each check shows its own toast, and the first failure ends the
    // attempt.
    if (!CheckName(TextOf(registerName))) return;
    if (CheckPassWord(TextOf(registerPassword)) != 0) return;
    if (CheckSureWord(TextOf(registerSurePassword)) != 0) return;
    if (auto m = Module_Login::instance()) m->Register(TextOf(registerName), TextOf(registerPassword), true);
    // Stays disabled until the EventRegister branch enables it, so a second click does not send
    // another registration.
    Clickable(realRegisterBtn, false);
}

// --- the login module's events ---

void Window_Login::_ME(core::ModuleEventOf<Module_Login>& e) {
    const std::string& name = e.moduleEvent;
    auto m = Module_Login::instance();
    if (name == Module_Login::EventFailed) {
        const int32_t result = IntParam(e.param1);
        // The role-creation windows show over this one: a second login from under them would start another.
        m_creatingRole = result == 1;
        // ShowState reads m_creatingRole for the buttons, so the flag has to be set before this
        // call.
        ShowState(LoginState::Normal);
        if (result == 1) {
            showStory(kRoleCreationPlot, kTheatreStory, true);
            return;
        }
        // The reason's entry is 18 + result, so results 2, 3 and 4 use entries 20, 21 and 22, each
        // placed after the common text 19.
        if (result >= 2 && result <= 4) Toast(Text217(19) + Text217(18 + result));
        Clickable(login, true);
        Clickable(realLoginBtn, true);
    } else if (name == Module_Login::EventAuth) {
        // The fallback is -1 because 0 means success: a missing or wrongly typed code must not
        // pass for a login that worked.
        const int32_t code = IntParam(e.param1, -1);
        if (code == 0) {
            // A guest login leaves a remembered named account as it was.
            if (!isVisitor) Remember(TextOf(loginName), TextOf(loginPassword));
            ShowState(LoginState::WaitLogin, TextOf(loginName));
            if (m) m->waitLoginTimer = boot::GeneralConfigInfo::swaitLoginTime();
            return;
        }
        Clickable(login, true);
        Clickable(realLoginBtn, true);
        // Code 1101 empties only the password, while 1102 and 1104 to 1107 empty only the name;
        // the other field keeps its text for the next attempt. Any other code, 1103 included,
        // leaves the fields and the state alone and shows just the toast.
        if (code == 1101) {
            SetField(loginPassword, {});
            ShowState(LoginState::LoginInput);
        } else if (code == 1102 || (code >= 1104 && code <= 1107)) {
            SetField(loginName, {});
            ShowState(LoginState::LoginInput);
        }
        Toast(Text217(19) + Module_Login::Result(code));
    } else if (name == Module_Login::EventConnection) {
        if (IntParam(e.param1) == 1) ShowState(LoginState::Normal);
    } else if (name == Module_Login::EventRegister) {
        const int32_t code = IntParam(e.param1, -1);
        Clickable(realRegisterBtn, true);
        HideMarks();
        if (code == 0) {
            Toast(Text217(18));
            // The new account is copied before the state changes, because ShowState enables the
            // login button according to what these fields hold.
            SetField(loginName, TextOf(registerName));
            SetField(loginPassword, TextOf(registerPassword));
            ShowState(LoginState::LoginInput);
            return;
        }
        // Code 1101 makes the player type both passwords again and keeps the name; every other
        // failure clears the name and keeps the passwords.
        if (code == 1101) {
            SetField(registerPassword, {});
            SetField(registerSurePassword, {});
        } else {
            SetField(registerName, {});
        }
        Toast(Text217(17) + Module_Login::Result(code));
    } else if (name == Module_Login::EventCheckName) {
        const auto* exists = std::any_cast<bool>(&e.param1);
        if (exists && *exists) {
            Toast(Text217(7));
        } else {
            if (registerPassword) registerPassword->ActivateInputField();
            Toast(Text217(25));
        }
    } else if (name == Module_Login::EventReturnToLogin) {
        // Cleared before ShowState, which would otherwise leave the buttons of the Normal state
        // disabled.
        m_creatingRole = false;
        ShowState(m && m->reLogin ? LoginState::LoginInput : LoginState::Normal);
    } else if (name == Module_Login::EventSDKAuthFailed) {
        Clickable(login, true);
        // Elsewhere this text is followed by a reason; here it stands alone, so its last character
        // is dropped. That is done in UTF-16 because removing one byte of UTF-8 could split a
        // character, and an empty text is left alone because pop_back on it is undefined.
        std::u16string text = util::ToUtf16(Text217(19));
        if (!text.empty()) text.pop_back();
        Toast(util::ToUtf8(text), -1.0f);
    } else if (name == Module_Login::EventSDKAuthSuccess) {
        Clickable(login, false);
        if (m) m->waitLoginTimer = boot::GeneralConfigInfo::swaitLoginTime();
        // An SDK login has no name typed into this window, so the waiting text shows the account
        // id.
        ShowState(LoginState::WaitLogin, m ? std::to_string(m->account.acc_id) : std::string());
    }
}

}  // namespace login
