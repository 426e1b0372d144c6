#pragma once
// Plugs the platform facilities into an engine loop: HTTP completions and asset requests are polled at the start
// of the routine phase (so a routine waiting on one resumes in the same frame), and Android callbacks are
// delivered in the event phase; tween runs advance in the tween phase; trigger overlaps are tested in the fixed phase. Installing twice on one engine changes nothing.
namespace engine {

class Engine;

void InstallPlatformHooks(Engine& engine);

}  // namespace engine
