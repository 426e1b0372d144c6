#pragma once
// The engine's own component kinds in templates (UI widgets, cameras, renderers, animators, particle systems)
// with the fields a template may set. Registered once, before the first template is built.
// Asset references are resolved against the loaded bundles when the template object is built:
// a sprite as "bundle/atlas/sprite", a texture as "bundle/texture".
#include <memory>
#include <string>

#include "engine/scene/Texture.h"

namespace engine {

// Registers each engine kind that nobody registered yet (a game's own factory of the same name stays). A game's
// kind derived from one (a text, an input field) reads the base's settings through the inherited field list.
void RegisterEngineComponents();

std::shared_ptr<Sprite> FindLoadedSprite(const std::string& reference);
std::shared_ptr<Texture2D> FindLoadedTexture(const std::string& reference);

}  // namespace engine
