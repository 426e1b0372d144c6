/*
 * Connects template data to component settings: for each component type it registers a function
 * that takes a component and a TemplateFields reader and applies the fields it knows by name.
 * Values guarded by a setter are read into a local and passed on only when Read reports success;
 * plain members are read in place. Enums go through a range check first. Fields shared by graphics
 * or by selectables are handled by one helper each, which the widget functions call before reading
 * their own.
 */
#include "engine/ui/EngineComponents.h"

#include "engine/assets/ComponentRegistry.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Camera.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {
void ReadGraphic(Graphic& g, TemplateFields& f) {
    // The local starts from the current colour, and the setter runs only if the template supplied
    // one, so an unset field neither changes the graphic nor triggers the setter.
    Color c = g.color();
    if (f.Read("color", c)) g.SetColor(c);
    float s = g.saturation();
    if (f.Read("saturation", s)) g.SetSaturation(s);
    f.Read("raycastTarget", g.raycastTarget);
}

void ReadSelectable(Selectable& s, TemplateFields& f) {
    bool interactable = s.interactable();
    if (f.Read("interactable", interactable)) s.SetInteractable(interactable);
    f.Read("ignoreInteractable", s.ignoreInteractable);
}

// Reads an enum stored as an integer. The count is one past the highest accepted value, so with a
// count of 4 the values 0 to 3 are taken, while 4 or -1 leaves the member as it was. This relies
// on enumerators numbered from 0 without gaps, and the count must grow with the enum.
template <class E>
void ReadEnum(TemplateFields& f, const char* name, E& out, int count) {
    int v = static_cast<int>(out);
    if (f.Read(name, v) && v >= 0 && v < count) out = static_cast<E>(v);
}
}  // namespace

void RegisterEngineComponents() {
    ComponentRegistry::Register<Text>([](Text& t, TemplateFields& f) {
        // Shared graphic fields come first; the rest is particular to text.
        ReadGraphic(t, f);
        std::string text;
        if (f.Read("text", text)) t.SetText(text);
        f.Read("fontSize", t.fontSize);
        f.Read("font", t.font);
        f.Read("supportRichText", t.supportRichText);
        f.Read("lineSpacing", t.lineSpacing);
        ReadEnum(f, "alignment", t.alignment, 9);
    });
    ComponentRegistry::Register<Image>([](Image& i, TemplateFields& f) {
        ReadGraphic(i, f);
        float fill = i.fillAmount();
        if (f.Read("fillAmount", fill)) i.SetFillAmount(fill);
        ReadEnum(f, "type", i.type, 4);
        ReadEnum(f, "fillMethod", i.fillMethod, 5);
        f.Read("fillOrigin", i.fillOrigin);
        f.Read("fillClockwise", i.fillClockwise);
        f.Read("preserveAspect", i.preserveAspect);
    });
    ComponentRegistry::Register<RawImage>([](RawImage& r, TemplateFields& f) { ReadGraphic(r, f); });
    ComponentRegistry::Register<Button>([](Button& b, TemplateFields& f) { ReadSelectable(b, f); });
    ComponentRegistry::Register<Toggle>([](Toggle& t, TemplateFields& f) {
        ReadSelectable(t, f);
        bool on = t.isOn();
        // Goes through Set with false as its second argument rather than assigning a member, as
        // the on state has no directly writable field here.
        if (f.Read("isOn", on)) t.Set(on, false);
    });
    ComponentRegistry::Register<Slider>([](Slider& s, TemplateFields& f) {
        ReadSelectable(s, f);
        // Both locals are scratch space: they reach the slider only after a successful Read, so
        // these zeros are never applied as settings. That is also why v can be reused for three
        // fields.
        float v = 0;
        bool whole = false;
        if (f.Read("minValue", v)) s.SetMinValue(v);
        if (f.Read("maxValue", v)) s.SetMaxValue(v);
        if (f.Read("wholeNumbers", whole)) s.SetWholeNumbers(whole);
        // The value comes last so that it is set on a slider that already has the template's
        // limits and whole-number mode. Set earlier, it would meet the old ones: a value of 50 for
        // a 0 to 100 slider would arrive while the previous maximum still held.
        if (f.Read("value", v)) s.SetValueWithoutNotify(v);
    });
    ComponentRegistry::Register<CanvasGroup>([](CanvasGroup& g, TemplateFields& f) {
        float a = g.alpha();
        // Uses the setter for its clamp, so a template alpha of 1.5 ends up as 1.
        if (f.Read("alpha", a)) g.SetAlpha(a);
        f.Read("interactable", g.interactable);
        f.Read("blocksRaycasts", g.blocksRaycasts);
        f.Read("ignoreParentGroups", g.ignoreParentGroups);
    });
    ComponentRegistry::Register<Canvas>([](Canvas& c, TemplateFields& f) {
        // Three modes, matching the 0 to 2 range in Canvas::Fields. The world camera and scale
        // factor are not read from templates.
        ReadEnum(f, "renderMode", c.renderMode, 3);
        f.Read("sortingOrder", c.sortingOrder);
        f.Read("overrideSorting", c.overrideSorting);
        f.Read("sortingLayerName", c.sortingLayerName);
        f.Read("planeDistance", c.planeDistance);
    });
    ComponentRegistry::Register<Camera>([](Camera& c, TemplateFields& f) {
        f.Read("depth", c.depth);
        f.Read("cullingMask", c.cullingMask);
        f.Read("orthographic", c.orthographic);
        f.Read("orthographicSize", c.orthographicSize);
        f.Read("fieldOfView", c.fieldOfView);
        f.Read("nearClipPlane", c.nearClipPlane);
        f.Read("farClipPlane", c.farClipPlane);
        f.Read("backgroundColor", c.backgroundColor);
        ReadEnum(f, "clearFlags", c.clearFlags, 4);
    });
    ComponentRegistry::Register<Renderer>([](Renderer& r, TemplateFields& f) {
        f.Read("sortingLayerName", r.sortingLayerName);
        f.Read("sortingOrder", r.sortingOrder);
    });
    ComponentRegistry::Register<Animator>([](Animator& a, TemplateFields& f) {
        f.Read("speed", a.speed);
        // Both counts of 3 admit 0 to 2; other numbers leave the animator's mode unchanged.
        ReadEnum(f, "updateMode", a.updateMode, 3);
        ReadEnum(f, "cullingMode", a.cullingMode, 3);
    });
    ComponentRegistry::Register<ParticleSystem>([](ParticleSystem& p, TemplateFields& f) {
        f.Read("duration", p.duration);
        f.Read("loop", p.loop);
        f.Read("playOnAwake", p.playOnAwake);
        f.Read("simulationSpeed", p.simulationSpeed);
        f.Read("useUnscaledTime", p.useUnscaledTime);
    });
}

}  // namespace engine
