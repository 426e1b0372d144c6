#pragma once
// The player's road after the login: from the home, a campaign stage started as the campaign's start button
// starts it, played by the game's own auto battle through the combat window to its result, the settlement with
// its rewards left by its next-step button, and back home, where the bag and the role show what the stage gave.
// It presses only what a player could press (the combat window's auto button, when the game offers it switched
// off; the settlement's button) and watches the fight as a spectator: the damage the player dealt, the kills in
// the order the monsters fell, the health left. A lost stage is tried again from the home, as a player would,
// up to a number of attempts (the fight draws from the device's own generator, so it is not the same each time).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
}

namespace tools {

// The home level is in force and loaded, with a window up.
bool AtHome();
// A press on the button while it is shown and takes presses.
bool Tap(const std::shared_ptr<engine::Button>& button);

// One press on the way to a campaign stage, as a player goes: the home's campaign button, the campaign window's
// story part, the level box and the page of the task, its cell, and the start button of the stage preparation
// window. True once the start button was pressed; false while on the way (call again a moment later) or while
// the campaign does not hold the task. What was pressed is added to `pressed`.
bool StartCampaignStage(uint16_t task, std::vector<std::string>* pressed = nullptr);

class Road {
public:
    struct Options {
        uint16_t task = 1;
        // A lost stage is tried again; eight tries of 6 fatigue each leave a new role's 100 enough for a second
        // run's eight.
        int32_t attempts = 8;
    };
    // The game seconds one try may take, from the home to the fight's settlement and home again: a run's time
    // limit gives the road this much for each of its tries.
    static constexpr double kAttemptSeconds = 150;
    // What the run showed, for the summary and the road's checks.
    struct Report {
        std::string role;
        int32_t roleLevel = 0;
        uint16_t stage = 0;
        int32_t attempt = 0;  // of the fight below, from 1
        bool won = false;
        double fightSeconds = 0;  // of the game's time, from the combat window to the settlement (the last fight)
        int32_t health = 0, maxHealth = 0;
        int64_t dealt = 0;
        std::vector<int32_t> kills;  // monster ids in the order they fell
        int32_t rewardCoin = 0, rewardExp = 0;
        // The stars this win earned for the first time and the gold and experience their rewards add, as the server
        // paid them.
        int32_t newStars = 0, starCoin = 0, starExp = 0;
        uint32_t coinBefore = 0, coinAfter = 0, expBefore = 0, expAfter = 0;  // before: as the last try started
    };

    explicit Road(Options options);
    ~Road();
    Road(const Road&) = delete;
    Road& operator=(const Road&) = delete;

    // One step; call once a frame after the game is entered.
    void Step(double gameTime);
    bool done() const { return m_phase == Phase::Done; }
    const std::string& failure() const { return m_failure; }
    const Report& report() const { return m_report; }
    const Options& options() const { return m_options; }
    // The tries whose settlement showed the stage lost.
    int32_t lost() const { return m_lost; }
    // What ended the road without a win, or stops it unfinished: "stage 1 lost N times", and the try under way.
    std::string Unfinished() const;
    // The terminal's summary of the run: role, stage, result, time, rewards, and what the bag and role show.
    std::string Summary() const;
    // What a player saw since the last call, one line each.
    std::vector<std::string> TakeLines();

private:
    void Watch();
    void Say(std::string line) { m_lines.push_back(std::move(line)); }

    Options m_options;
    enum class Phase { Home, Waiting, Fighting, Settling, Leaving, Done } m_phase = Phase::Home;
    Report m_report;
    double m_fightStart = 0;
    double m_lastPress = -1;
    bool m_watching = false;
    int32_t m_lost = 0;
    bool m_announced = false;  // this attempt's start was said
    std::string m_failure;
    std::vector<std::string> m_lines;
};

}  // namespace tools
