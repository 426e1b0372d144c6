#include "engine/assets/EngineComponents.h"

#include <cmath>
#include <sstream>

#include "engine/assets/AssetBundle.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Console.h"
#include "engine/scene/Animation.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Light.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Renderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

// A controller written in the template: states as "name length [layer]" and state behaviours by registered name.
void ReadController(Animator& animator, TemplateFields& fields) {
    const auto states = fields.List("states");
    const auto behaviours = fields.List("behaviours");
    if (states.empty()) return;
    auto controller = std::make_shared<AnimatorController>();
    for (const auto& line : states) {
        std::istringstream in(line);
        AnimatorStateSpec spec;
        in >> spec.name;
        if (!(in >> spec.length) || !std::isfinite(spec.length) || spec.length <= 0.0f) spec.length = 1.0f;
        if (!(in >> spec.layer) || spec.layer < 0 || spec.layer > 15) spec.layer = 0;
        if (!spec.name.empty()) controller->states.push_back(spec);
    }
    for (const auto& name : behaviours) {
        if (auto make = StateMachineBehaviour::Find(name)) controller->behaviours.push_back(make);
        else Console::Warning("Animator: no state behaviour named " + name);
    }
    animator.SetController(std::move(controller));
}

}  // namespace
namespace {

std::shared_ptr<AssetBundle> LoadedBundle(const std::string& name) {
    for (auto& bundle : AssetBundle::GetAllLoadedAssetBundles())
        if (bundle->name() == name) return bundle;
    return nullptr;
}

void ReadGraphic(Graphic& graphic, TemplateFields& fields) {
    Color color = graphic.color();
    if (fields.Read("color", color)) graphic.SetColor(color);
    float saturation = graphic.saturation();
    if (fields.Read("saturation", saturation)) graphic.SetSaturation(saturation);
    fields.Read("raycastTarget", graphic.raycastTarget);
}

void ReadSelectable(Selectable& selectable, TemplateFields& fields) {
    bool interactable = true;
    if (fields.Read("interactable", interactable)) selectable.SetInteractable(interactable);
    fields.Read("ignoreInteractable", selectable.ignoreInteractable);
}

// An enum field written as its number; out-of-range numbers leave the value as it was.
template <class E>
void ReadEnum(TemplateFields& fields, const char* name, E& out, int count) {
    int value = static_cast<int>(out);
    if (fields.Read(name, value) && value >= 0 && value < count) out = static_cast<E>(value);
}

}  // namespace

std::shared_ptr<Sprite> FindLoadedSprite(const std::string& reference) {
    size_t first = reference.find('/'), last = reference.rfind('/');
    if (first == std::string::npos || first == last) return nullptr;
    auto bundle = LoadedBundle(reference.substr(0, first));
    auto atlas = bundle ? bundle->LoadAsset<SpriteAtlasAsset>(reference.substr(first + 1, last - first - 1)) : nullptr;
    return atlas ? atlas->GetSprite(reference.substr(last + 1)) : nullptr;
}

std::shared_ptr<Texture2D> FindLoadedTexture(const std::string& reference) {
    size_t slash = reference.find('/');
    if (slash == std::string::npos) return nullptr;
    auto bundle = LoadedBundle(reference.substr(0, slash));
    auto texture = bundle ? bundle->LoadAsset<TextureAsset>(reference.substr(slash + 1)) : nullptr;
    return texture ? texture->texture : nullptr;
}

void ReadTextFields(Text& text, TemplateFields& fields) {
    ReadGraphic(text, fields);
    std::string value;
    if (fields.Read("text", value)) text.SetText(value);
    fields.Read("fontSize", text.fontSize);
    fields.Read("font", text.font);
    fields.Read("supportRichText", text.supportRichText);
    fields.Read("lineSpacing", text.lineSpacing);
    ReadEnum(fields, "alignment", text.alignment, 9);
}

void ReadInputFieldFields(InputField& field, TemplateFields& fields) {
    ReadSelectable(field, fields);
    std::string text;
    if (fields.Read("text", text)) field.SetTextWithoutNotify(text);
}

namespace {

std::string BoolText(bool v) { return v ? "true" : "false"; }

std::string FloatText(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The events and methods persistent listeners of the UI controls use.
void RegisterEngineListeners() {
    using Call = ListenerRegistry::Call;
    ListenerRegistry::RegisterEvent<Button>("onClick", [](Button& b, Call call) { b.onClick.AddListener([call] { call(std::nullopt); }); });
    ListenerRegistry::RegisterEvent<Toggle>("onValueChanged", [](Toggle& t, Call call) {
        t.onValueChanged.AddListener([call](bool on) { call(BoolText(on)); });
    });
    ListenerRegistry::RegisterEvent<Slider>("onValueChanged", [](Slider& s, Call call) {
        s.onValueChanged.AddListener([call](float v) { call(FloatText(v)); });
    });
    ListenerRegistry::RegisterEvent<InputField>("onValueChanged", [](InputField& i, Call call) {
        i.onValueChanged.AddListener([call](const std::string& v) { call(v); });
    });
    ListenerRegistry::RegisterEvent<InputField>("onEndEdit", [](InputField& i, Call call) {
        i.onEndEdit.AddListener([call](const std::string& v) { call(v); });
    });
    ListenerRegistry::RegisterMethod("GameObject", "SetActive", [](GameObject& o, Component*, const std::string& a) {
        o.SetActive(a == "true" || a == "True" || a == "1");
    });
    ListenerRegistry::RegisterMethod<Text>("set_text", [](Text& t, const std::string& a) { t.SetText(a); });
}

}  // namespace

void RegisterEngineComponents() {
    RegisterEngineListeners();
    ComponentRegistry::RegisterOnce<Text>(ReadTextFields);
    ComponentRegistry::RegisterOnce<Image>([](Image& image, TemplateFields& fields) {
        ReadGraphic(image, fields);
        std::string reference;
        if (fields.Read("sprite", reference) && !reference.empty()) {
            auto sprite = FindLoadedSprite(reference);
            if (!sprite) Console::Warning("Template: sprite [" + reference + "] is not in a loaded bundle");
            image.SetSprite(sprite);
        }
        float fill = 1.0f;
        if (fields.Read("fillAmount", fill)) image.SetFillAmount(fill);
        fields.Read("preserveAspect", image.preserveAspect);
        ReadEnum(fields, "type", image.type, 4);
        ReadEnum(fields, "fillMethod", image.fillMethod, 5);
        fields.Read("fillOrigin", image.fillOrigin);
        fields.Read("fillClockwise", image.fillClockwise);
    });
    ComponentRegistry::RegisterOnce<RawImage>([](RawImage& raw, TemplateFields& fields) {
        ReadGraphic(raw, fields);
        std::string reference;
        if (fields.Read("texture", reference) && !reference.empty()) {
            raw.texture = FindLoadedTexture(reference);
            if (!raw.texture) Console::Warning("Template: texture [" + reference + "] is not in a loaded bundle");
        }
    });
    ComponentRegistry::RegisterOnce<Button>(ReadSelectable);
    ComponentRegistry::RegisterOnce<Toggle>([](Toggle& toggle, TemplateFields& fields) {
        ReadSelectable(toggle, fields);
        bool on = false;
        if (fields.Read("isOn", on)) toggle.Set(on, false);
    });
    ComponentRegistry::RegisterOnce<InputField>(ReadInputFieldFields);
    ComponentRegistry::RegisterOnce<LayoutElement>([](LayoutElement& e, TemplateFields& fields) {
        fields.Read("ignoreLayout", e.ignoreLayout);
        fields.Read("minWidth", e.minWidth);
        fields.Read("minHeight", e.minHeight);
        fields.Read("preferredWidth", e.preferredWidth);
        fields.Read("preferredHeight", e.preferredHeight);
        fields.Read("flexibleWidth", e.flexibleWidth);
        fields.Read("flexibleHeight", e.flexibleHeight);
        fields.Read("layoutPriority", e.layoutPriority);
    });
    ComponentRegistry::RegisterOnce<ToggleGroup>([](ToggleGroup& group, TemplateFields& fields) {
        fields.Read("allowSwitchOff", group.allowSwitchOff);
    });
    ComponentRegistry::RegisterOnce<Slider>([](Slider& slider, TemplateFields& fields) {
        ReadSelectable(slider, fields);
        float value = 0.0f;
        bool whole = false;
        if (fields.Read("minValue", value)) slider.SetMinValue(value);
        if (fields.Read("maxValue", value)) slider.SetMaxValue(value);
        if (fields.Read("wholeNumbers", whole)) slider.SetWholeNumbers(whole);
        if (fields.Read("value", value)) slider.SetValueWithoutNotify(value);
        std::weak_ptr<Slider> weak = std::static_pointer_cast<Slider>(slider.shared_from_this());
        fields.ReadObject("fillRect", [weak](const std::shared_ptr<GameObject>& target) {
            auto s = weak.lock();
            if (!s || !target) return;
            s->fillRect = target->rectTransform();
            if (!target->rectTransform()) Console::Warning("Template: Slider.fillRect [" + target->name() + "] has no rect");
        });
    });
    ComponentRegistry::RegisterOnce<CanvasGroup>([](CanvasGroup& group, TemplateFields& fields) {
        float alpha = 1.0f;
        if (fields.Read("alpha", alpha)) group.SetAlpha(alpha);
        fields.Read("interactable", group.interactable);
        fields.Read("blocksRaycasts", group.blocksRaycasts);
        fields.Read("ignoreParentGroups", group.ignoreParentGroups);
    });
    ComponentRegistry::RegisterOnce<Canvas>([](Canvas& canvas, TemplateFields& fields) {
        ReadEnum(fields, "renderMode", canvas.renderMode, 3);
        fields.Read("sortingOrder", canvas.sortingOrder);
        fields.Read("overrideSorting", canvas.overrideSorting);
        fields.Read("sortingLayerName", canvas.sortingLayerName);
        fields.Read("planeDistance", canvas.planeDistance);
    });
    ComponentRegistry::RegisterOnce<CanvasScaler>([](CanvasScaler& scaler, TemplateFields& fields) {
        ReadEnum(fields, "uiScaleMode", scaler.uiScaleMode, 3);
        fields.Read("referenceResolution", scaler.referenceResolution);
        ReadEnum(fields, "screenMatchMode", scaler.screenMatchMode, 3);
        fields.Read("matchWidthOrHeight", scaler.matchWidthOrHeight);
    });
    ComponentRegistry::RegisterOnce<EventSystem>({});
    ComponentRegistry::RegisterOnce<PointerInputModule>({});
    ComponentRegistry::RegisterOnce<EventTrigger>({});
    ComponentRegistry::RegisterOnce<Camera>([](Camera& camera, TemplateFields& fields) {
        fields.Read("depth", camera.depth);
        fields.Read("cullingMask", camera.cullingMask);
        fields.Read("orthographic", camera.orthographic);
        fields.Read("orthographicSize", camera.orthographicSize);
        fields.Read("fieldOfView", camera.fieldOfView);
        fields.Read("nearClipPlane", camera.nearClipPlane);
        fields.Read("farClipPlane", camera.farClipPlane);
        fields.Read("backgroundColor", camera.backgroundColor);
        ReadEnum(fields, "clearFlags", camera.clearFlags, 4);
    });
    ComponentRegistry::RegisterOnce<Light>([](Light& light, TemplateFields& fields) {
        ReadEnum(fields, "type", light.type, 4);
        fields.Read("color", light.color);
        fields.Read("intensity", light.intensity);
        fields.Read("range", light.range);
        fields.Read("spotAngle", light.spotAngle);
        ReadEnum(fields, "shadows", light.shadows, 3);
        fields.Read("shadowStrength", light.shadowStrength);
        fields.Read("cullingMask", light.cullingMask);
    });
    ComponentRegistry::RegisterOnce<AudioSource>([](AudioSource& source, TemplateFields& fields) {
        std::string clip;
        if (fields.Read("clip", clip)) {
            const size_t slash = clip.find('/');
            auto bundle = slash == std::string::npos ? nullptr : LoadedBundle(clip.substr(0, slash));
            auto asset = bundle ? bundle->LoadAsset<AudioClipAsset>(clip.substr(slash + 1)) : nullptr;
            if (asset) source.clip = asset->clip;
        }
        fields.Read("volume", source.volume);
        fields.Read("loop", source.loop);
        fields.Read("playOnAwake", source.playOnAwake);
        fields.Read("spatialBlend", source.spatialBlend);
        fields.Read("minDistance", source.minDistance);
        fields.Read("maxDistance", source.maxDistance);
    });
    ComponentRegistry::RegisterOnce<AudioListenerComponent>({});
    ComponentRegistry::RegisterOnce<BoxCollider>([](BoxCollider& box, TemplateFields& fields) {
        fields.Read("isTrigger", box.isTrigger);
        fields.Read("center", box.center);
        fields.Read("size", box.size);
    });
    ComponentRegistry::RegisterOnce<SphereCollider>([](SphereCollider& sphere, TemplateFields& fields) {
        fields.Read("isTrigger", sphere.isTrigger);
        fields.Read("center", sphere.center);
        fields.Read("radius", sphere.radius);
    });
    ComponentRegistry::RegisterOnce<Rigidbody>([](Rigidbody& body, TemplateFields& fields) {
        fields.Read("useGravity", body.useGravity);
        fields.Read("isKinematic", body.isKinematic);
    });
    ComponentRegistry::RegisterOnce<Renderer>([](Renderer& renderer, TemplateFields& fields) {
        fields.Read("sortingLayerName", renderer.sortingLayerName);
        fields.Read("sortingOrder", renderer.sortingOrder);
    });
    ComponentRegistry::RegisterOnce<Animator>([](Animator& animator, TemplateFields& fields) {
        fields.Read("speed", animator.speed);
        ReadEnum(fields, "updateMode", animator.updateMode, 3);
        ReadEnum(fields, "cullingMode", animator.cullingMode, 3);
        ReadController(animator, fields);
    });
    // A clip written as its name, length and loop flag.
    ComponentRegistry::RegisterOnce<Animation>([](Animation& animation, TemplateFields& fields) {
        fields.Read("playAutomatically", animation.playAutomatically);
        fields.Read("speed", animation.speed);
        AnimationClip clip;
        if (!fields.Read("clip", clip.name)) return;
        fields.Read("length", clip.length);
        fields.Read("loop", clip.loop);
        if (clip.length < 0.0f) clip.length = 0.0f;
        animation.clip = std::make_shared<const AnimationClip>(std::move(clip));
    });
    ComponentRegistry::RegisterOnce<GraphicRaycaster>();
    ComponentRegistry::RegisterOnce<ParticleSystem>([](ParticleSystem& particles, TemplateFields& fields) {
        fields.Read("duration", particles.duration);
        fields.Read("loop", particles.loop);
        fields.Read("playOnAwake", particles.playOnAwake);
        fields.Read("simulationSpeed", particles.simulationSpeed);
        fields.Read("useUnscaledTime", particles.useUnscaledTime);
    });
}

}  // namespace engine
