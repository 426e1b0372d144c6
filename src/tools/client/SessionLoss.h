#pragma once
// The game session lost under a run: the game server's connection closed without the game asking for it (the server
// killed or gone, the network dropped, or the server ending the login). Heard as the game hears it, by the game
// session's "OnSessionLostConnection"; what tells it from a logout the game asked for is the game's own answer a
// frame later: outside the login a lost connection leaves the overlay's box up ("The connection to the server was
// lost." with its OK, which returns to the login), where a logout goes back to the login at once. The run shows the
// box's words and ends, or, with a person at the keys, leaves the box to them.
#include <memory>
#include <string>

namespace net {
class Session;
}

namespace tools {

class SessionLoss {
public:
    SessionLoss();
    ~SessionLoss();
    SessionLoss(const SessionLoss&) = delete;
    SessionLoss& operator=(const SessionLoss&) = delete;

    // Once a frame, after the engine's tick: listens on the game session once there is one, and judges a loss heard
    // since the last call by what the game shows now. True from the frame the loss is judged on.
    bool Step();
    bool lost() const { return !m_shown.empty(); }
    // The server ended the login itself (its reason in the box) rather than the connection dropping.
    bool endedByServer() const { return m_endedByServer; }
    // The box's words as the game shows them: "Notice | The connection to the server was lost. | [OK]".
    const std::string& shown() const { return m_shown; }
    // What happened and what the game shows, as the screen's line says it.
    std::string Said() const;
    // The same as the sentence a run ends with, `during` naming what the run was doing.
    std::string Failure(const std::string& during) const;

private:
    void Heard() { m_heard = true; }

    std::weak_ptr<net::Session> m_session;  // the session listened on
    bool m_heard = false;                   // a loss heard, not judged yet
    bool m_returned = false;                // the game went back to the login since
    bool m_endedByServer = false;
    std::string m_server;  // the game server's address, as the session last knew it
    std::string m_shown;
};

}  // namespace tools
