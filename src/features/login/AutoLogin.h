#pragma once
// A player at the keyboard for the headless client: presses the login window's own buttons (guest, or a named
// account that is registered first when the platform does not know it), goes through the role-creation windows
// with the first profession and a dice name, and stops once the game is entered. It only presses what a player
// could press, one step a frame, so the windows' own checks and events run as they do for a person.
#include <cstdint>
#include <memory>
#include <string>

#include "core/Hook.h"

namespace engine {
class Button;
}

namespace login {

class AutoLogin {
public:
    struct Options {
        bool guest = true;
        std::string account;
        std::string password;
    };
    explicit AutoLogin(Options options);
    ~AutoLogin();
    AutoLogin(const AutoLogin&) = delete;
    AutoLogin& operator=(const AutoLogin&) = delete;

    // One step; call once a frame.
    void Step();
    bool entered() const;
    // A refusal that a retry will not mend (a wrong password, a refused login): the text of it.
    const std::string& failure() const { return m_failure; }
    bool createdRole() const { return m_createdRole; }

    // The story module: the mask of the theatre story's dialogue in front, when it waits for no window (a click on
    // it reads on); null without one. Unbound: null.
    static core::Hook<std::shared_ptr<engine::Button>()> storyMask;

private:
    void OnLoginEvent(const std::string& name, int32_t code);
    Options m_options;
    enum class Phase { Start, Typing, Waiting, Registering, Done } m_phase = Phase::Start;
    int32_t m_lastAuth = 0;
    bool m_authSeen = false, m_registerSeen = false;
    int32_t m_registerCode = 0;
    static constexpr int32_t kDiceTries = 50;
    // Past these rolls the table's names are mostly taken: a number goes after the rolled name, as a player would
    // add one, so that new roles never run out of names.
    static constexpr int32_t kPlainRolls = 10;
    int32_t m_diceTries = 0;
    bool m_createdRole = false;
    bool m_nameSent = false;  // a role name is with the server: no second press until it answers
    // A login or registration button is being pressed: a message it shows at once is the form's own refusal.
    bool m_pressing = false;
    bool PressForm(const std::shared_ptr<engine::Button>& button);
    std::string m_failure;
};

}  // namespace login
