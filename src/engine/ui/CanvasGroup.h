#pragma once
// Canvases, their scalers and canvas groups as state records.
#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;

    float alpha() const { return alpha_; }
    void SetAlpha(float a);  // clamped to 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the walk up the tree: groups above this one no longer count.
    bool ignoreParentGroups = false;

private:
    float alpha_ = 1.0f;
};

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera, WorldSpace };

    Canvas() = default;
    Canvas(const Canvas&) = default;

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    std::weak_ptr<Camera> worldCamera;
    int sortingOrder = 0;
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    float planeDistance = 100.0f;
    float scaleFactor = 1.0f;

protected:
    void OnCloned(const CloneMap& map) override { map.Remap(worldCamera); }
};

// How a canvas is scaled to the screen; only the settings are kept.
class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.0f;
};

}  // namespace engine
