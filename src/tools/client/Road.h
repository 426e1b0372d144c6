#pragma once
// The player's road after the login: from the home, a campaign stage started as the campaign's start button
// starts it, played by the game's own auto battle through the combat window to its result, the settlement with
// its rewards left by its next-step button, and back home, where the bag and the role show what the stage gave.
// It presses only what a player could press (the combat window's auto button, when the game offers it switched
// off; the settlement's button) and watches the fight as a spectator: the damage the player dealt, the kills in
// the order the monsters fell, the health left. A lost stage is tried again from the home, as a player would,
// up to a number of attempts (the fight draws from the device's own generator, so it is not the same each time).
// When the game answers a press with something else than the next step (the vitality purchase panel in place of the
// fight, the hard stage's try purchase, a toast: a locked stage, no tries, a refusal of the server), the road buys
// what the start lacks through the panel's own button while the role can pay, once a try, and otherwise stops at
// once with what the game showed.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace core {
class EventListener;
}
namespace engine {
class Button;
}

namespace tools {

// The home level is in force and loaded, with a window up.
bool AtHome();
// A press on the button while it is shown and takes presses.
bool Tap(const std::shared_ptr<engine::Button>& button);

// One press on the way to a campaign stage, as a player goes: the home's campaign button, the campaign window's
// story part (or, for an event's stage, its event list and the event), the level box and the page of the task, its
// cell, and the start button of the stage preparation window. True once the start button was pressed; false while
// on the way (call again a moment later) or while the campaign's list has not come. A task the role has not opened
// is sought all the same: its level box or its cell answers a press with what opens it. What was pressed is added
// to `pressed`.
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
    // The game seconds the way from the home to the start button may take, and the game's answer to a press of the
    // start or a buy button: beyond them the road stops with what it last did, rather than wait out the run's limit.
    static constexpr double kWaySeconds = 30, kAnswerSeconds = 20;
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
    // Set when the road stopped before a fight: what the game showed and how to go on.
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
    // The text of a toast shown since the last call, once it is on the screen; empty while none.
    std::string NewToast();
    // The press was answered with something else than the next step: what the game showed, and what to do.
    void Refused(const std::string& shown, const std::string& goOn);
    // After the start button: the fight coming, or a purchase panel or a toast in its place.
    void AwaitStart(double gameTime);
    // At home under a forced guide: one tap on what its step asks for, or the window its tap opened closed. True
    // while the guide holds the home (the way waits).
    bool FollowGuide(double gameTime);

    Options m_options;
    enum class Phase { Home, Waiting, Buying, Fighting, Settling, Leaving, Done } m_phase = Phase::Home;
    Report m_report;
    double m_fightStart = 0;
    double m_lastPress = -1;
    bool m_watching = false;
    int32_t m_lost = 0;
    bool m_announced = false;  // this attempt's start was said
    double m_since = -1;       // the game's time the way from the home, the start press or a purchase began
    int32_t m_bought = 0;      // purchases this try made for its start
    std::string m_answer;      // the game's answer to the last of them
    int64_t m_toastsShown = 0, m_toastsRead = 0;          // toasts the overlay was asked for, and those the road read
    std::string m_lastPressed;                            // the road's last press, for a way that leads nowhere
    bool m_guideOpened = false;                           // the window on top came from the guide's tap
    std::shared_ptr<core::EventListener> m_killListener;  // the fight's kills, heard while it is watched
    std::string m_failure;
    std::vector<std::string> m_lines;
};

}  // namespace tools
