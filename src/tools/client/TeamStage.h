#pragma once
// A two-player team stage after the login: from the home the team stage selection window is opened (as the
// campaign window's team entry opens it), the newest normal team stage's icon chosen, and the room entry's join
// asked for; the server pairs this client with another that asks for the same stage, or gives it a stand-in
// partner. In the room the captain starts once the member is ready, and a member readies itself. The team stage
// loads when the room starts; every member's character is then played by the game's AI on every client (as a
// robot match plays its robot), acting only in the room's lock-step frames and drawing only from the room's
// generator, so each client plays the same run. The result is the server's answer to the members' claims; the
// settlement's next step leads home. With a digest file, one `INDEX HASH` line is written per room frame up to the
// frame that finished the stage (the lock-step state digest, see docs/desync.md), for comparing the clients. A
// dialogue that stops the fight is tapped on by both clients; each story step the room relays is printed with the
// room frame it came in and the line the dialogue then shows (its step within the line is each client's own).
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace tools {

class TeamStage {
public:
    struct Options {
        std::string digest;  // the digest file; empty: none
    };
    struct Report {
        std::string role, mate;
        int32_t task = 0;
        bool captain = false;
        bool won = false;
        bool passed = false;     // the task's record says passed after the run
        int32_t frames = 0;      // room frames run up to the stage's finish
        int32_t members = 0;     // characters of the run
        int32_t storyTaps = 0;   // taps on a pausing dialogue's mask, the member's too
        int32_t storySteps = 0;  // story steps the room relayed
        uint32_t coinBefore = 0, coinAfter = 0;
    };

    explicit TeamStage(Options options);
    ~TeamStage();
    TeamStage(const TeamStage&) = delete;
    TeamStage& operator=(const TeamStage&) = delete;

    // One step; call once a frame after the game is entered.
    void Step();
    bool done() const { return m_phase == Phase::Done; }
    // From the room's start on the room keeps the time: a fast run waits for it in real time.
    bool paced() const;
    const std::string& failure() const { return m_failure; }
    const Report& report() const { return m_report; }
    std::string Summary() const;
    std::vector<std::string> TakeLines();

private:
    void OnRoomStarted();
    // A dialogue that stops the fight is read on: its mask is tapped whenever a tap counts (the whole line, the next
    // line); on a member's client the taps change nothing, its dialogue follows the steps the room relays.
    void TapDialogue();
    void OnStoryStep(const std::vector<int32_t>& step);
    void Say(std::string line) { m_lines.push_back(std::move(line)); }

    Options m_options;
    enum class Phase { Home, Select, Entry, Matching, Room, Fighting, Settling, Leaving, Done } m_phase = Phase::Home;
    Report m_report;
    bool m_pressedStart = false;
    bool m_finished = false;  // the stage's result was sent: the digest ends
    std::ofstream m_digest;
    std::string m_failure;
    std::vector<std::string> m_lines;
};

}  // namespace tools
