#pragma once
// Enters the engine's own component kinds (UI widgets, cameras, renderers, animators,
// particle systems) in the template component registry, with the fields a template may
// set. Called once at start-up, before any template is built.
namespace engine {

void RegisterEngineComponents();

}  // namespace engine
