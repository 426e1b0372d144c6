/*
 * Drives a login from outside the windows: Step looks at which window is in front and does one
 * piece of work there. The answers come back separately, through two event listeners that write
 * flags and the failure text, and a later Step reads them to move the phase on. Alerts, story
 * masks and role windows are handled before the login phases, since they can stand in front in any
 * phase. A failure text ends the work: Step returns at once while one is present, and nothing here
 * clears it.
 */
#include "features/login/AutoLogin.h"

#include <any>

#include "boot/GeneralConfigInfo.h"
#include "core/EventManager.h"
#include "core/ModuleEvent.h"
#include "features/global/Module_Global.h"
#include "features/login/Module_Login.h"
#include "features/login/RoleWindows.h"
#include "features/login/Window_Login.h"
#include "engine/platform/Random.h"
#include "core/text/Utf16.h"
#include "ui/window/Window_Alert.h"

namespace login {

core::Hook<std::shared_ptr<engine::Button>()> AutoLogin::storyMask{"AutoLogin::storyMask"};

namespace {

const int kKey = 0;
const int kMessageKey = 0;  // a second handler of the same owner needs a key of its own

// True only when the click itself reports success; a missing, hidden or disabled button gives
// false, so callers can simply try again in a later step.
bool Press(const std::shared_ptr<engine::Button>& b) {
    return b && b->gameObject()->activeInHierarchy() && b->interactable() && b->Click();
}

template <class W>
std::shared_ptr<W> Shown() {
    // A window that is still animating counts as not shown, so Step waits a frame or more instead
    // of pressing into a transition.
    auto w = ui::Window::GetOpenedWindow<W>();
    return w && w->actived() && !w->animating() ? w : nullptr;
}

// `name` with four random digits after it, cut (by whole characters) so that the whole keeps to `maxLength`.
std::string WithNumber(std::string name, int32_t maxLength) {
    const std::string digits = std::to_string(engine::Random::Range(1000, 10000));
    // The limit is in UTF-16 units while the name is UTF-8, so a character's continuation bytes go
    // first and then its lead byte. With a limit of 14, a 12-letter name and 4 digits make 16, so
    // two letters are dropped and 10 + 4 fits. An emptied name ends the loop, and the digits alone
    // are returned.
    while (!name.empty() && static_cast<int32_t>(util::Utf16Length(name) + digits.size()) > maxLength) {
        while (!name.empty() && (static_cast<unsigned char>(name.back()) & 0xC0) == 0x80) name.pop_back();
        if (!name.empty()) name.pop_back();
    }
    return name + digits;
}

// any_cast matches the exact type, so an event with no parameter, or with a packet as its
// parameter, gives -1. OnLoginEvent's tests for 1 and for 2 upwards do not match that.
int32_t Code(const std::any& a) {
    if (const auto* v = std::any_cast<int32_t>(&a)) return *v;
    return -1;
}

}  // namespace

AutoLogin::AutoLogin(Options options) : m_options(std::move(options)) {
    // Both handlers capture this and are registered with it as owner, which is how the destructor
    // removes them together; hence the class must not be copied.
    core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                          core::Handler::BindEvent<core::ModuleEventOf<Module_Login>>(
                                              this, &kKey, [this](core::ModuleEventOf<Module_Login>& e) {
                                                  OnLoginEvent(e.moduleEvent, Code(e.param1));
                                              }));
    // The form checks a name or password before it sends anything: its refusal is a message, and no answer comes.
    core::EventManager::AddModuleListener(
        core::ModuleEvent::GLOBAL, core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                       this, &kMessageKey, [this](core::ModuleEventOf<global::Module_Global>& e) {
                                           // Messages shown outside a form press belong to
                                           // something else and are ignored.
                                           if (!m_pressing || e.moduleEvent != global::Module_Global::EventShowMessage)
                                               return;
                                           const auto* text = std::any_cast<std::string>(&e.param1);
                                           if (text && !text->empty() && m_failure.empty())
                                               m_failure = "the login window refused: " + *text;
                                       }));
}

// The message handler runs inside Press, so m_failure already holds a refusal when the result is
// worked out. False therefore means either that the button could not be pressed or that the form
// refused; callers tell them apart by m_failure.
bool AutoLogin::PressForm(const std::shared_ptr<engine::Button>& button) {
    m_pressing = true;
    const bool pressed = Press(button);
    m_pressing = false;
    return pressed && m_failure.empty();
}

AutoLogin::~AutoLogin() { core::EventManager::RemoveEventListener(this); }

bool AutoLogin::entered() const {
    auto m = Module_Login::instance();
    return m && m->ok;
}

// Notes the answers and leaves acting on them to Step. EventFailed with code 1 is passed over
// because it stands for an account without a role yet, which the role windows take care of.
void AutoLogin::OnLoginEvent(const std::string& name, int32_t code) {
    if (name == Module_Login::EventAuth) m_authSeen = true, m_lastAuth = code;
    else if (name == Module_Login::EventRegister) m_registerSeen = true, m_registerCode = code;
    else if (name == Module_Login::EventFailed && code >= 2)
        m_failure = "the game server refused the login (" + std::to_string(code) + ")";
    else if (name == Module_Login::EventConnection && code == 1) m_failure = "the game server cannot be reached";
    else if (name == Module_Login::EventCreatPlayerSuccess) m_createdRole = true, m_nameSent = false;
    else if (name == Module_Login::EventCreatePlayerFailed) m_nameSent = false;
}

void AutoLogin::Step() {
    if (entered() || !m_failure.empty()) return;
    // An alert in front (the role windows' confirmations) is confirmed.
    if (auto alert = Shown<ui::Window_Alert>(); alert && alert->gameObject()->activeInHierarchy()) {
        Press(alert->m_confirmBtn);
        return;
    }
    // A story's dialogue in front is read on, a click on its mask at a time; a window it opened comes next.
    if (auto mask = storyMask()) {
        Press(mask);
        return;
    }
    if (auto w = Shown<Window_Name>()) {
        // Until the server answers, the name window is left alone; either creation event clears
        // the flag.
        if (m_nameSent) return;
        // Rolling and confirming take separate steps: an empty field is rolled now, and the next
        // step finds it filled and confirms it. The counter rises before the test, so rolls 1 to
        // 10 stay plain and roll 11 is the first to get a number.
        if (w->roleName && w->roleName->text().empty() && m_diceTries < kDiceTries) {
            ++m_diceTries;
            Press(w->rollName);
            if (m_diceTries > kPlainRolls && !w->roleName->text().empty())
                w->roleName->SetText(WithNumber(w->roleName->text(), boot::GeneralConfigInfo::MAX_NAME_LEN()));
        } else if (w->roleName && w->roleName->text().empty()) {
            // Every rolled name taken or none rolled: said at once rather than waiting on the window for ever.
            m_failure = "no free role name after " + std::to_string(kDiceTries) + " rolls";
        } else if (w->roleName && !w->roleName->text().empty()) {
            // The text is read again after the press: if the press emptied the field, the name
            // does not count as sent and the next step rolls another.
            m_nameSent = Press(w->confirmBtn) && w->roleName && !w->roleName->text().empty();
        }
        return;
    }
    if (auto w = Shown<Window_Profession>()) {
        if (!w->toggles.empty() && w->toggles[0])
            if (auto item = w->toggles[0]->gameObject()->GetComponent<VocationItem>()) Press(item->_confirmBtn);
        return;
    }
    if (auto w = Shown<Window_Sex>()) {
        Press(w->m_confirmBtn);
        return;
    }
    auto w = Shown<Window_Login>();
    if (!w) return;
    switch (m_phase) {
        case Phase::Start:
            if (w->state() != LoginState::Normal && w->state() != LoginState::LoginInput) return;
            if (m_options.guest) {
                if (PressForm(w->visitorLoginBtn)) m_phase = Phase::Waiting;
                return;
            }
            if (w->state() == LoginState::Normal) {
                // The start panel's button logs in with what the form holds (the remembered account, typed over).
                if (w->loginName) w->loginName->SetText(m_options.account);
                if (w->loginPassword) w->loginPassword->SetText(m_options.password);
                if (!PressForm(w->login) && !m_failure.empty()) return;
                // If the press opened the input form instead, the phase stays at Start, and the
                // next step falls through to Typing.
                if (w->state() != LoginState::LoginInput) m_phase = Phase::Waiting;
                return;
            }
            m_phase = Phase::Typing;
            [[fallthrough]];
        case Phase::Typing:
            if (w->state() != LoginState::LoginInput || !w->loginName || !w->loginPassword) return;
            w->loginName->SetText(m_options.account);
            w->loginPassword->SetText(m_options.password);
            if (PressForm(w->realLoginBtn)) m_phase = Phase::Waiting;
            return;
        case Phase::Waiting:
            if (!m_authSeen) return;
            // Taken once, so that the answer to a second login after a registration is not
            // confused with this one.
            m_authSeen = false;
            if (m_lastAuth == 0) {
                m_phase = Phase::Done;
            } else if (m_lastAuth == 1102 && !m_options.guest) {
                // Not known to the platform: registered through the form, then logged in again.
                if (!Press(w->registerBtn) || !w->registerName || !w->registerPassword || !w->registerSurePassword) {
                    m_failure = "the account is unknown and the registration form cannot be reached";
                    return;
                }
                w->registerName->SetText(m_options.account);
                w->registerPassword->SetText(m_options.password);
                w->registerSurePassword->SetText(m_options.password);
                // Cleared before the press, so that an old answer is not taken for this one and an
                // answer during the press is kept.
                m_registerSeen = false;
                if (PressForm(w->realRegisterBtn)) m_phase = Phase::Registering;
                else if (m_failure.empty())
                    m_failure = "the account name or password does not pass the registration checks";
            } else {
                m_failure = "the login was refused: " + Module_Login::Result(m_lastAuth) + " (" +
                            std::to_string(m_lastAuth) + ")";
            }
            return;
        case Phase::Registering:
            if (!m_registerSeen) return;
            if (m_registerCode != 0) {
                m_failure = "the registration was refused (" + std::to_string(m_registerCode) + ")";
                return;
            }
            // Back to Typing, which waits until the window shows the login input again and then
            // logs in with the new account.
            m_phase = Phase::Typing;
            return;
        case Phase::Done: return;
    }
}

}  // namespace login
