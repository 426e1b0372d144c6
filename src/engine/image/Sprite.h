#pragma once
// Sprites are the engine's scene records (engine/scene/Texture.h); kept as a header for the image users.
#include "engine/scene/Texture.h"
