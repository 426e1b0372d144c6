#pragma once
// The one start-up path of the client. apps/client and every test fixture compose the game through here, so the
// client that runs is the client the tests drive; a test replaces a provider only where it stands in for the
// outside world (servers, the device, time).
//
// Each subsystem has one registration and one reset (engine, core, util, config_xml, boot, net, ui, settings,
// level, combat, stage: the fight's logic, LogicComposition.h; then the fight's presentation and the features), and
// the stand-ins of the subsystems not built yet come last (StandIns.h), then this system's answers to the device's
// calls (Desktop.h). Registration binds every service whose
// provider exists; reset gives back the process-wide state of a freshly started process.
#include <string>

namespace engine {
class Engine;
}

namespace game {

// The logic's registrations (RegisterLogic), the presentation's, the features', the stand-ins, then the desktop's
// answers to the device's calls. Once per run
// (again after ResetAll).
void RegisterAll();
// Every reset, in the reverse order.
void ResetAll();
// The platform's and the asset manager's frame work, hooked into the engine that runs the frames.
void Install(engine::Engine& engine);
// The update and status server: `url` (e.g. "http://127.0.0.1:40123/") as the one entry of the server list,
// aliased "dev"; empty: the built-in server list and its selected entry.
void UseServer(const std::string& url);

}  // namespace game
