#pragma once
// A free PVP duel after the login: from the home the PVP lobby is opened as its button opens it, a free match asked
// for by the lobby's fast-match button (again whenever the lobby's matching runs out), the duel level loaded when
// the room starts loading, and the fight left to the game's own AI for both fighters on every client (as a robot
// match plays its robot): the AI acts only in the room's lock-step frames and draws only from the room's generator,
// so each client fights the same fight. The result is the server's answer to both clients' claims; the
// settlement's exit button leads home. With a digest file, one `INDEX HASH` line is written per room frame (the
// lock-step state digest, see docs/desync.md), for comparing the clients.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tools {

class Duel {
public:
    struct Options {
        std::string digest;  // the digest file; empty: none
    };
    struct Report {
        std::string role, opponent;
        bool won = false;
        int32_t frames = 0;  // room frames run up to the result
        int32_t health = 0, maxHealth = 0, opponentHealth = 0, opponentMaxHealth = 0;
        int32_t rewardCoin = 0;
        uint32_t coinBefore = 0, coinAfter = 0;
    };

    explicit Duel(Options options);
    ~Duel();
    Duel(const Duel&) = delete;
    Duel& operator=(const Duel&) = delete;

    // One step; call once a frame after the game is entered.
    void Step();
    bool done() const { return m_phase == Phase::Done; }
    // From the match on the room keeps the time: a fast run waits for it in real time.
    bool paced() const;
    const std::string& failure() const { return m_failure; }
    const Report& report() const { return m_report; }
    std::string Summary() const;
    std::vector<std::string> TakeLines();

private:
    void OnRoomStarted();
    void Say(std::string line) { m_lines.push_back(std::move(line)); }

    Options m_options;
    enum class Phase { Home, Lobby, Fighting, Settling, Leaving, Done } m_phase = Phase::Home;
    Report m_report;
    bool m_asked = false;  // the lobby's matching is running
    bool m_decided = false;
    std::ofstream m_digest;
    std::string m_failure;
    std::vector<std::string> m_lines;
};

}  // namespace tools
