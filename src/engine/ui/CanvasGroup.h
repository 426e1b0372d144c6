/*
 * Holds the settings of canvases, their scalers and canvas groups, with almost no behaviour of its
 * own. Each class lists its named fields in a static Fields template, which passes a name and
 * member pointer to whatever visitor it is given, so one list can serve several uses. State left
 * out of that list, such as a canvas's camera and scale factor, is reached only through the
 * members themselves.
 */
#pragma once
// Canvases, their scalers and canvas groups as state records.
#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"

namespace engine {

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)
public:
    CanvasGroup() = default;
    CanvasGroup(const CanvasGroup&) = default;
    template <class V>
    static void Fields(V& v) {
        // Alpha is passed with its setter as well as its member, because a direct write would skip
        // the clamp to 0..1. The plain flags below have no such rule and go by member alone.
        v("alpha", &CanvasGroup::alpha_, &CanvasGroup::SetAlpha);
        v("interactable", &CanvasGroup::interactable);
        v("blocksRaycasts", &CanvasGroup::blocksRaycasts);
        v("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    }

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
    template <class V>
    static void Fields(V& v) {
        // The range covers the enumerators' values, 0 to 2. A new render mode needs this bound
        // raised, and also the count passed to ReadEnum in EngineComponents.cpp.
        v("renderMode", &Canvas::renderMode, FieldRange{0, 2});
        v("sortingOrder", &Canvas::sortingOrder);
        v("overrideSorting", &Canvas::overrideSorting);
        v("sortingLayerName", &Canvas::sortingLayerName);
        v("planeDistance", &Canvas::planeDistance);
    }

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // Weak, so a canvas does not keep its camera alive; lock it and check for null before use.
    std::weak_ptr<Camera> worldCamera;
    int sortingOrder = 0;
    bool overrideSorting = false;
    std::string sortingLayerName = "Default";
    float planeDistance = 100.0f;
    float scaleFactor = 1.0f;

protected:
    // Copying a canvas copies the weak pointer, so the clone starts out referring to the
    // original's camera. This hook hands that pointer to the clone map, where it can be replaced
    // by the camera's own clone.
    void OnCloned(const CloneMap& map) override { map.Remap(worldCamera); }
};

// How a canvas is scaled to the screen: a root canvas's size is its screen over this scale (RootCanvas.h).
class CanvasScaler : public Component {
    ENGINE_COMPONENT(CanvasScaler)
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize, ConstantPhysicalSize };
    enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

    CanvasScaler() = default;
    CanvasScaler(const CanvasScaler&) = default;
    template <class V>
    static void Fields(V& v) {
        v("uiScaleMode", &CanvasScaler::uiScaleMode, FieldRange{0, 2});
        v("referenceResolution", &CanvasScaler::referenceResolution);
        v("screenMatchMode", &CanvasScaler::screenMatchMode, FieldRange{0, 2});
        v("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    }

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    Vector2 referenceResolution{800.0f, 600.0f};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height.
    float matchWidthOrHeight = 0.0f;
};

}  // namespace engine
