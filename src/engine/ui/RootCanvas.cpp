/*
 * Works out a root canvas's size as the pixels it draws on divided by a scale factor. The scale
 * comes from an enabled scaler that follows the screen size, or else from the canvas itself, and
 * falls back to 1 when unusable. Nothing is cached except which canvas was last warned about.
 */
#include "engine/ui/RootCanvas.h"

#include <cmath>
#include <string>

#include "engine/log/Console.h"
#include "engine/math/Mathf.h"
#include "engine/platform/Platform.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

std::optional<float> ScreenScaleFactor(const CanvasScaler& scaler, Vector2 size) {
    if (scaler.uiScaleMode != CanvasScaler::ScaleMode::ScaleWithScreenSize) return std::nullopt;
    // A zero reference size makes a ratio infinite or NaN; the finite check at the end turns such
    // a scale into none.
    const float rx = size.x / scaler.referenceResolution.x, ry = size.y / scaler.referenceResolution.y;
    float scale = 0.0f;
    switch (scaler.screenMatchMode) {
        case CanvasScaler::ScreenMatchMode::MatchWidthOrHeight: {
            // Blending logarithms makes doubling and halving cancel: ratios 2 and 0.5 at match 0.5
            // give log values 1 and -1, so a scale of 1, where a plain average gives 1.25. A match
            // that is not finite counts as 0, the width alone.
            const float match =
                std::isfinite(scaler.matchWidthOrHeight) ? Mathf::Clamp01(scaler.matchWidthOrHeight) : 0.0f;
            // The ends exactly: one ratio alone, whatever the other is.
            scale = match == 0.0f   ? rx
                    : match == 1.0f ? ry
                                    : std::exp2(Mathf::LerpUnclamped(std::log2(rx), std::log2(ry), match));
            break;
        }
        case CanvasScaler::ScreenMatchMode::Expand: scale = Mathf::Min(rx, ry); break;
        case CanvasScaler::ScreenMatchMode::Shrink: scale = Mathf::Max(rx, ry); break;
    }
    if (!std::isfinite(scale) || scale <= 0.0f) return std::nullopt;
    return scale;
}

bool IsRootCanvas(const Canvas& canvas) {
    const auto go = canvas.gameObject();
    // The walk starts at the parent, so the canvas's own object never counts against it. A canvas
    // above counts even when disabled, and a canvas without an object is a root.
    for (auto node = go ? go->parent() : nullptr; node; node = node->parent())
        if (node->GetComponent<Canvas>()) return false;
    return true;
}

Vector2 CanvasRenderingSize(const Canvas& canvas) {
    if (canvas.renderMode == Canvas::RenderMode::ScreenSpaceCamera)
        if (const auto camera = canvas.worldCamera.lock(); Live(camera)) return camera->pixelRect().size();
    const auto& screen = Platform::screen();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

float CanvasScaleFactor(const Canvas& canvas) {
    std::optional<float> scale = canvas.scaleFactor;
    // The scaler's answer replaces scaleFactor even when it is none, so a scaler that fails leads
    // to 1 and not back to the canvas's own factor.
    if (const auto scaler = canvas.GetComponent<CanvasScaler>();
        scaler && scaler->enabled() && scaler->uiScaleMode == CanvasScaler::ScaleMode::ScaleWithScreenSize)
        scale = ScreenScaleFactor(*scaler, CanvasRenderingSize(canvas));
    if (scale && std::isfinite(*scale) && *scale > 0.0f) return *scale;
    // Once for a canvas in a row: the size is read many times a frame.
    static std::weak_ptr<const Component> warned;
    const auto self = canvas.shared_from_this();
    // The weak pointer remembers the canvas without keeping it alive.
    if (warned.lock() != self) {
        warned = self;
        const Vector2 size = CanvasRenderingSize(canvas);
        Console::Warning("Canvas '" + canvas.name() + "': no usable scale factor for a " +
                         std::to_string(static_cast<int>(size.x)) + " x " + std::to_string(static_cast<int>(size.y)) +
                         " view, 1 taken.");
    }
    return 1.0f;
}

std::optional<Vector2> RootCanvasSize(const GameObject& object) {
    const auto canvas = object.GetComponent<Canvas>();
    if (!Live(canvas) || canvas->renderMode == Canvas::RenderMode::WorldSpace || !IsRootCanvas(*canvas))
        return std::nullopt;
    const Vector2 size = CanvasRenderingSize(*canvas);
    const float scale = CanvasScaleFactor(*canvas);
    // A 1920 x 1080 view at scale 2 measures 960 x 540 units. CanvasScaleFactor returns only
    // positive finite values, so the division is sound.
    return Vector2{size.x / scale, size.y / scale};
}

}  // namespace engine
