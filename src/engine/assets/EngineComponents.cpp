/*
 * Connects the engine's built-in components to templates. RegisterEngineComponents, called by the
 * first template build, fills the component and listener tables. The reader functions cover
 * settings that one typed field read cannot: a controller made of several lists, assets named by
 * text, and references to other objects. Asset lookups search only bundles that are already
 * loaded, so a bundle has to be loaded before the template that names it is built. Object
 * references are queued through ReadObject and set once the whole tree exists.
 */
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
#include "engine/ui/EnhanceScrollView.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Selectable.h"

namespace engine {

namespace {

std::shared_ptr<AssetBundle> LoadedBundle(const std::string& name) {
    for (auto& bundle : AssetBundle::GetAllLoadedAssetBundles())
        if (bundle->name() == name) return bundle;
    return nullptr;
}

}  // namespace

// The field names are fixed here, so the name passed in is ignored. Without states the animator
// keeps the controller it has; behaviours is fetched before that test so that it counts as read
// either way.
void ReadAnimatorController(Animator& animator, TemplateFields& fields, const std::string&) {
    const auto states = fields.List("states");
    const auto behaviours = fields.List("behaviours");
    if (states.empty()) return;
    auto controller = std::make_shared<AnimatorController>();
    for (const auto& line : states) {
        std::istringstream in(line);
        AnimatorStateSpec spec;
        in >> spec.name;
        // A failed extraction can leave 0 in the member, so the default is assigned afterwards. It
        // also blocks the next read: "Run x 3" gives length 1 and layer 0, while "Run -2 3" gives
        // length 1 and layer 3.
        if (!(in >> spec.length) || !std::isfinite(spec.length) || spec.length <= 0.0f) spec.length = 1.0f;
        if (!(in >> spec.layer) || spec.layer < 0 || spec.layer > 15) spec.layer = 0;
        if (!spec.name.empty()) controller->states.push_back(spec);
    }
    // "name [float|int|bool|trigger] [default]": a parameter the controller's transitions or scripts set.
    for (const auto& line : fields.List("params")) {
        std::istringstream in(line);
        AnimatorParameterSpec spec;
        std::string type;
        in >> spec.name >> type;
        // A missing or unrecognised type leaves spec.type as constructed. The type goes by
        // position: "Speed 1.5" takes 1.5 as the type, and the default becomes 0.
        if (type == "float") spec.type = AnimatorParameterSpec::Type::Float;
        else if (type == "int") spec.type = AnimatorParameterSpec::Type::Int;
        else if (type == "trigger") spec.type = AnimatorParameterSpec::Type::Trigger;
        // The default is read as a number whatever the type, so a bool is written 1 or 0; the word
        // true does not parse and gives 0.
        if (!(in >> spec.defaultValue) || !std::isfinite(spec.defaultValue)) spec.defaultValue = 0.0f;
        if (!spec.name.empty()) controller->parameters.push_back(spec);
    }
    for (const auto& name : behaviours) {
        if (auto make = StateMachineBehaviour::Find(name)) controller->behaviours.push_back(make);
        else Console::Warning("Animator: no state behaviour named " + name);
    }
    animator.SetController(std::move(controller));
}

// length and loop are read only when the clip name is present; without it the animation keeps its
// clip. A negative length becomes 0.
void ReadAnimationClip(Animation& animation, TemplateFields& fields, const std::string& name) {
    AnimationClip clip;
    if (!fields.Read(name, clip.name)) return;
    fields.Read("length", clip.length);
    fields.Read("loop", clip.loop);
    if (clip.length < 0.0f) clip.length = 0.0f;
    animation.clip = std::make_shared<const AnimationClip>(std::move(clip));
}

// A missing or empty reference leaves the image's sprite alone; one that cannot be found is logged
// and passes null to SetSprite.
void ReadImageSprite(Image& image, TemplateFields& fields, const std::string& name) {
    std::string reference;
    if (!fields.Read(name, reference) || reference.empty()) return;
    auto sprite = FindLoadedSprite(reference);
    if (!sprite) Console::Warning("Template: sprite [" + reference + "] is not in a loaded bundle");
    image.SetSprite(sprite);
}

void ReadRawImageTexture(RawImage& raw, TemplateFields& fields, const std::string& name) {
    std::string reference;
    if (!fields.Read(name, reference) || reference.empty()) return;
    raw.texture = FindLoadedTexture(reference);
    if (!raw.texture) Console::Warning("Template: texture [" + reference + "] is not in a loaded bundle");
}

// shared_from_this needs a slider that a shared_ptr already owns, which the factory's make_shared
// ensures. The weak pointer lets the queued bind do nothing if the slider is gone by then.
void ReadSliderFillRect(Slider& slider, TemplateFields& fields, const std::string& name) {
    std::weak_ptr<Slider> weak = std::static_pointer_cast<Slider>(slider.shared_from_this());
    fields.ReadObject(name, [weak](const std::shared_ptr<GameObject>& target) {
        auto s = weak.lock();
        if (!s || !target) return;
        // Stored before the check, so a target without a rect leaves fillRect null as well as
        // logging a warning.
        s->fillRect = target->rectTransform();
        if (!target->rectTransform())
            Console::Warning("Template: Slider.fillRect [" + target->name() + "] has no rect");
    });
}

void ReadToggleGroup(Toggle& toggle, TemplateFields& fields, const std::string& name) {
    std::weak_ptr<Toggle> weak = std::static_pointer_cast<Toggle>(toggle.shared_from_this());
    fields.ReadObject(name, [weak](const std::shared_ptr<GameObject>& target) {
        auto t = weak.lock();
        if (!t || !target) return;
        auto group = target->GetComponent<ToggleGroup>();
        // The template is outside every scene, so nothing registers yet: each copy joins its own group when enabled.
        t->group_ = group;
        if (!group) Console::Warning("Template: Toggle.group [" + target->name() + "] has no ToggleGroup");
    });
}

void ReadAudioSourceClip(AudioSource& source, TemplateFields& fields, const std::string& name) {
    std::string clip;
    if (!fields.Read(name, clip)) return;
    const size_t slash = clip.find('/');
    // Only the first slash separates: "sfx/ui/click" means asset "ui/click" in bundle "sfx". If
    // the slash, the bundle or the asset is missing, the source keeps its clip.
    auto bundle = slash == std::string::npos ? nullptr : LoadedBundle(clip.substr(0, slash));
    auto asset = bundle ? bundle->LoadAsset<AudioClipAsset>(clip.substr(slash + 1)) : nullptr;
    if (asset) source.clip = asset->clip;
}

std::shared_ptr<Sprite> FindLoadedSprite(const std::string& reference) {
    size_t first = reference.find('/'), last = reference.rfind('/');
    if (first == std::string::npos || first == last) return nullptr;
    auto bundle = LoadedBundle(reference.substr(0, first));
    // The atlas name lies between the first and last slash and may contain slashes itself.
    // "ui/atlases/main/ok" has them at 2 and 15, so 12 characters from 3 give "atlases/main", and
    // the sprite is "ok".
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

namespace {

std::string BoolText(bool v) { return v ? "true" : "false"; }
// Any other text, the empty one included, counts as false.
bool TextBool(const std::string& a) { return a == "true" || a == "True" || a == "1"; }

// Default stream precision gives six significant digits: 0.5 becomes "0.5" and 0.1234567 becomes
// "0.123457".
std::string FloatText(float v) {
    std::ostringstream out;
    out << v;
    return out.str();
}

// The events and methods persistent listeners of the UI controls use.
void RegisterEngineListeners() {
    using Call = ListenerRegistry::Call;
    // A click carries no value, so the method gets the listener's argument even when it is empty.
    // For SetActive an empty argument means false and turns the object off.
    ListenerRegistry::RegisterEvent<Button>("onClick", [](Button& b, Call call) {
        b.onClick.AddListener([call] { call(std::nullopt); });
    });
    // With no argument of its own, a SetActive listener receives "true" or "false" from here and
    // so follows the toggle.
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
    // ComponentData::Awake treats the name "GameObject" as the object itself and passes a null
    // component, so the pointer must stay unused here.
    ListenerRegistry::RegisterMethod("GameObject", "SetActive",
                                     [](GameObject& o, Component*, const std::string& a) { o.SetActive(TextBool(a)); });
    ListenerRegistry::RegisterMethod<Text>("set_text", [](Text& t, const std::string& a) { t.SetText(a); });
    // A panel's close turns off the tab that opened it, so that the next tap on the tab opens it again.
    ListenerRegistry::RegisterMethod<Toggle>("set_isOn",
                                             [](Toggle& t, const std::string& a) { t.SetIsOn(TextBool(a)); });
}

}  // namespace

// RegisterDefault skips names already taken, so a game's kinds registered earlier stay. Listener
// entries differ: they overwrite an earlier entry for the same type and name. A kind that is
// neither listed here nor registered elsewhere ends up as ComponentData.
void RegisterEngineComponents() {
    RegisterEngineListeners();
    // Each kind reads the settings its field list names.
    ComponentRegistry::RegisterDefault<Text>();
    // No apply function is passed, so a template can set only what the kind's field list covers; a
    // kind without such a list is made with its defaults alone.
    ComponentRegistry::RegisterDefault<Image>();
    ComponentRegistry::RegisterDefault<RawImage>();
    ComponentRegistry::RegisterDefault<Button>();
    ComponentRegistry::RegisterDefault<Toggle>();
    ComponentRegistry::RegisterDefault<InputField>();
    ComponentRegistry::RegisterDefault<LayoutElement>();
    ComponentRegistry::RegisterDefault<HorizontalLayoutGroup>();
    ComponentRegistry::RegisterDefault<ToggleGroup>();
    ComponentRegistry::RegisterDefault<Slider>();
    ComponentRegistry::RegisterDefault<CanvasGroup>();
    ComponentRegistry::RegisterDefault<Canvas>();
    ComponentRegistry::RegisterDefault<CanvasScaler>();
    ComponentRegistry::RegisterDefault<EventSystem>();
    ComponentRegistry::RegisterDefault<PointerInputModule>();
    ComponentRegistry::RegisterDefault<EventTrigger>();
    ComponentRegistry::RegisterDefault<Camera>();
    ComponentRegistry::RegisterDefault<Light>();
    ComponentRegistry::RegisterDefault<AudioSource>();
    ComponentRegistry::RegisterDefault<AudioListenerComponent>();
    ComponentRegistry::RegisterDefault<BoxCollider>();
    ComponentRegistry::RegisterDefault<SphereCollider>();
    ComponentRegistry::RegisterDefault<Rigidbody>();
    ComponentRegistry::RegisterDefault<Renderer>();
    ComponentRegistry::RegisterDefault<Animator>();
    ComponentRegistry::RegisterDefault<Animation>();
    ComponentRegistry::RegisterDefault<GraphicRaycaster>();
    ComponentRegistry::RegisterDefault<ParticleSystem>();
    ComponentRegistry::RegisterDefault<ScrollRect>();
    ComponentRegistry::RegisterDefault<EnhanceScrollView>();
    ComponentRegistry::RegisterDefault<ShowEnhanceItem>();
}

}  // namespace engine
