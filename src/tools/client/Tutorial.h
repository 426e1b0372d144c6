#pragma once
// The new role's tutorial stage as a player meets it before the home: the story (or the guide) starts it, the
// game's own auto battle fights it, and its script sends the role home once the guard falls. A player only has to
// switch the auto battle on when the stage offers it switched off. At the home a new role's first guides then hold
// the screen under their mask: a player follows them, tapping what each step asks for.
#include <memory>
#include <string>

namespace engine {
class GameObject;
}

namespace tools {

// The tutorial stage (stage 1, alone, with nothing to reopen) is loading or is the level in force.
bool InTutorialStage();

// The role's default guide is not finished (and guides are not skipped): a new role is on its way to the tutorial
// stage, which the guide starts from the home after the opening story; a role logging in is so until its guides
// have come.
bool TutorialAhead();

// One frame of the player in the tutorial stage: the combat window's auto battle switched on when it is off, and
// after a fall the settlement's next step, which goes home. Returns InTutorialStage().
bool StepTutorialStage();

// What the forced guide holds the screen for now, as a player meets it.
struct ForcedGuide {
    enum class Hold {
        None,    // no forced step is current, or it shows no panel
        Waits,   // the guide is resuming or loading its step, or the step shows and takes no tap yet
        Asks,    // a tap on `asks` goes on (GuideAsks), and a finger's tap would land there now
        Hidden,  // the step's panel waits hidden while another window, shown and still, is on top of its own
    };
    Hold hold = Hold::None;
    std::shared_ptr<engine::GameObject> asks;
    std::string window;  // Hidden: the step's own window
};
ForcedGuide GuideHolds();

}  // namespace tools
