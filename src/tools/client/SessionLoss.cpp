/*
 * Turns a lost game session into a sentence the run can end with. A listener on the session marks
 * a loss as heard, another on the global events marks a return to the login, and Step weighs the
 * two: a return cancels the loss, the overlay's message box confirms it and supplies its words.
 * Step has to keep running, because it also moves the listener to a new session and remembers the
 * server's address for the message.
 */
#include "tools/client/SessionLoss.h"

#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"
#include "features/global/Module_Global.h"
#include "features/login/Module_Login.h"
#include "features/overlay/Window_Global.h"
#include "net/Session.h"
#include "tools/client/TerminalScreen.h"

namespace tools {

namespace {

// The bindings get the address of each constant, not its value: two objects have two addresses, so
// the equal zeros still make distinct keys.
const int kLossKey = 0, kReturnKey = 0;

// The overlay's message box while it is up; null otherwise.
std::shared_ptr<engine::GameObject> ShownBox() {
    const auto g = global::Module_Global::instance();
    const auto overlay = std::dynamic_pointer_cast<global::Window_Global>(g ? g->globalWindow() : nullptr);
    const auto box = overlay ? overlay->m_messageBox : nullptr;
    return box && box->activeInHierarchy() ? box : nullptr;
}

// Joins the texts first and the buttons after them in brackets: "Notice" and "Lost" with a button
// "OK" give "Notice | Lost | [OK]", and a box without texts starts at "[OK]".
std::string Words(const engine::GameObject& box) {
    const DialogReading read = ReadDialog(box);
    std::string text;
    for (const auto& line : read.texts) text += (text.empty() ? "" : " | ") + line;
    for (const auto& button : read.buttons) text += (text.empty() ? "[" : " | [") + button + "]";
    return text;
}

}  // namespace

SessionLoss::SessionLoss() {
    // The login's return heard: a loss the game answers by going back to the login is the logout it asked for.
    core::EventManager::AddEventListener(
        core::ModuleEvent::GLOBAL, core::Handler::BindEvent<core::Event_>(this, &kReturnKey, [this](core::Event_& e) {
            const auto* m = dynamic_cast<core::ModuleEvent*>(&e);
            if (m && m->moduleEvent == login::Module_Login::EventReturnToLogin) m_returned = true;
        }));
}

// Both bindings capture this object, so they have to go before it does; the weak pointer skips a
// session that is already gone.
SessionLoss::~SessionLoss() {
    core::EventManager::RemoveEventListener(this);
    if (const auto session = m_session.lock()) session->RemoveEventListener(this);
}

bool SessionLoss::Step() {
    const auto session = net::Session::instance();
    // An expired session locks to null, so a new one counts as different even if it was built at
    // the same address.
    if (session && session != m_session.lock()) {
        if (const auto old = m_session.lock()) old->RemoveEventListener(this);
        m_session = session;
        session->AddEventListener("OnSessionLostConnection", core::Handler::Bind(
                                                                 this, &kLossKey, [this] { Heard(); }, "SessionLoss"));
    }
    // Taken only while connected, so the message can still name the server after the connection is
    // gone.
    if (session && session->connected()) m_server = session->host() + ":" + std::to_string(session->port());
    // With no loss waiting, a return to the login is forgotten; otherwise an ordinary logout would
    // cancel a loss heard much later.
    if (!m_heard) {
        m_returned = false;
        return false;
    }
    // The login's answer came within the loss's own dispatch: its box, or its return to the login. A return hooked
    // on a level's load comes later: judged then.
    if (m_returned) {
        m_heard = m_returned = false;
        return false;
    }
    const auto box = ShownBox();
    // Neither a return nor a box yet: the loss stays heard and the next call judges it again.
    if (!box) return false;
    m_heard = false;
    const auto login = login::Module_Login::instance();
    m_endedByServer = login && login->preventLoginMessage() == 1;
    m_shown = Words(*box);
    return true;
}

std::string SessionLoss::Said() const { return Failure(""); }

// With `during` as "the fight" and a dropped connection it reads "the connection to the game
// server at host:port was lost during the fight: ..."; an empty `during` or an unknown address
// just drops out.
std::string SessionLoss::Failure(const std::string& during) const {
    const std::string server = m_server.empty() ? std::string("the game server") : "the game server at " + m_server;
    const std::string when = during.empty() ? std::string() : " during " + during;
    const std::string what = m_endedByServer ? server + " ended the login" + when
                                             : "the connection to " + server + " was lost" + when +
                                                   ": the server is gone or the network dropped";
    return what + "; the game shows \"" + m_shown + "\"";
}

}  // namespace tools
