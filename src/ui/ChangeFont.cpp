/*
 * Gives fontless labels a font by name, once the resource proves loadable.
 */
#include "ui/ChangeFont.h"

#include "core/Logger.h"
#include "engine/assets/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace ui {

void ChangeFont::Change() {
    font = engine::Resources::Load(kFontResource) ? kFontResource : "";
    if (font.empty()) core::Logger::LogWarning("ChangeFont: the built-in font {0} is missing.", kFontResource);
    if (auto go = gameObject(); go && !font.empty())
        for (const auto& text : go->GetComponentsInChildren<engine::Text>(true))
            if (text->font.empty()) text->font = font;
    // Comes last because it destroys this component; it runs even when the font is missing.
    engine::DestroyImmediate(std::static_pointer_cast<engine::Component>(shared_from_this()));
}

}  // namespace ui
