#pragma once
// A player's thumbs for the headless client: starts a campaign stage through the campaign module once the game is
// entered and the task is held (as the campaign window's start button does), then plays it through the combat
// HUD's own pads, walking up to the nearest monster and tapping to swing, and on the settlement presses the
// next-step button, which leads home. It only touches what a player could touch, with a finger's pointer events on
// the pads, so the pads' own rules, the HUD's and the battle's input run as they do for a person.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/Finger.h"

namespace stage {
class Level_PVE;
}

namespace battleui {

class Window_Combat;

class AutoFight {
public:
    // What one frame of thumbs meant to do on the HUD (a pad switched off takes none of it).
    struct Touch {
        int32_t walk = -1;           // the direction walked on the movement pad: 0 left, 1 right, -1 none
        bool swing = false;          // a tap on the touch pad
        bool autoBattleOff = false;  // auto battle was on and got switched off
    };
    // The two thumbs, from frame to frame: one held on the movement pad, one tapping the touch pad.
    struct Thumbs {
        int32_t walk = -1;  // the direction the movement thumb holds: 0 left, 1 right, -1 none
        engine::Finger move{0};
        engine::Finger touch{1};
        // Both thumbs off the pads.
        void Lift();
    };
    // One frame on the HUD's pads: auto battle off when it is on, then a walk toward the nearest monster of the
    // stage, or a tap once it is in reach. A walk is a thumb pressed on the movement pad toward that side and held
    // there; a pad that lets the thumb go (switched off) is pressed again.
    static Touch DrivePads(Window_Combat& hud, const stage::Level_PVE& stage, Thumbs& thumbs);

    struct Options {
        uint16_t task = 1;
    };
    explicit AutoFight(Options options) : m_options(options) {}

    // One step; call once a frame.
    void Step();
    // Back home after the settlement.
    bool done() const { return m_phase == Phase::Done; }
    const std::string& failure() const { return m_failure; }
    // The settlement showed the stage won.
    bool won() const { return m_stageWon; }
    // What a player saw since the last call, one line each.
    std::vector<std::string> TakeLines();

private:
    void Drive();
    void Say(std::string line) { m_lines.push_back(std::move(line)); }

    Options m_options;
    enum class Phase { Start, Waiting, Fighting, Settling, Leaving, Done } m_phase = Phase::Start;
    Thumbs m_thumbs;
    int32_t m_frames = 0;  // frames in the fight
    int32_t m_lastTimer = -1;
    bool m_won = false;  // the settlement shows a won stage, its reward not read yet
    bool m_stageWon = false;
    std::chrono::steady_clock::time_point m_settledAt;
    std::string m_failure;
    std::vector<std::string> m_lines;
};

}  // namespace battleui
