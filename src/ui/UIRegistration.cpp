#include "ui/UIRegistration.h"

#include <cstdio>
#include <functional>
#include <string>

#include "boot/config/ConfigManager.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/EngineComponents.h"
#include "ui/ChangeFont.h"
#include "ui/ColorGroup.h"
#include "ui/ColorGroupConfig.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/UIAtlasTarget.h"
#include "ui/UIDynamicImage.h"
#include "ui/UIEffects.h"
#include "ui/devtools/DevTools.h"
#include "ui/UIManager.h"
#include "ui/forms/Forms.h"
#include "ui/preview/PreviewServices.h"
#include "ui/preview/UICharacter.h"
#include "ui/text/Chathyperlink.h"
#include "ui/tween/TweenAlpha.h"
#include "ui/tween/Delaypaomadeng.h"
#include "ui/tween/MotionWidgets.h"
#include "ui/tween/SliderAnim.h"
#include "ui/tween/TweenKinds.h"
#include "ui/tween/TweenScrollView.h"
#include "ui/toolkit/Controls.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/widgets/DisplayComponents.h"
#include "ui/window/WindowRegistration.h"
#include "ui/widgets/Listeners.h"
#include "ui/widgets/Manipulators.h"
#include "util/UiStandIns.h"

namespace ui {

namespace {

using engine::ComponentRegistry;
using engine::TemplateFields;

// A list's settings; the content, viewport and template are paths below the list's object.
void ReadScrollView(ScrollView& v, TemplateFields& f) {
    f.Read("content", v.contentPath);
    f.Read("viewport", v.viewportPath);
    f.Read("template", v.templatePath);
    float padding = v.padding();
    if (f.Read("padding", padding)) v.padding(padding);
    int kind = static_cast<int>(v.scrollType());
    if (f.Read("scrollType", kind) && (kind == 0 || kind == 1)) v.scrollType(static_cast<ScrollView::ScrollType>(kind));
    kind = static_cast<int>(v.movementType);
    if (f.Read("movementType", kind) && kind >= 0 && kind <= 2) v.movementType = static_cast<ScrollView::MovementType>(kind);
    f.Read("elasticity", v.elasticity);
    f.Read("inertia", v.inertia);
    f.Read("decelerationRate", v.decelerationRate);
    f.Read("scrollSensitivity", v.scrollSensitivity);
    bool flag = v.pageView();
    if (f.Read("pageView", flag)) v.pageView(flag);
    f.Read("pageMoveThreshold", v.pageMoveThreshold);
    f.Read("pageMoveDuration", v.pageMoveDuration);
    flag = v.disableDrag();
    if (f.Read("disableDrag", flag)) v.disableDrag(flag);
}

}  // namespace

void RegisterUI() {
    RegisterUIConfigTables();
    RegisterUIComponents();
    RegisterWindowSystem();
    // The utilities' press and key extensions add the framework's own components.
    util::UiComponentTypes::pressButton.Set([] { return &engine::ComponentType::Of<UIPressButton>(); });
    util::UiComponentTypes::inputListener.Set([] { return &engine::ComponentType::Of<UIInputListener>(); });
}

void ResetUI() {
    Chathyperlink::ResetHooks();
    UIDynamicImage::Reset();
    ResetWindowSystem();
    UIManager::Reset();
    UICharacter::ResetStatics();
    ColorGroupConfig::Default() = std::make_shared<ColorGroup>();
}

void RegisterUIConfigTables() {
    boot::ConfigManager::RegisterTable<ColorGroupConfigs>();
    boot::ConfigManager::RegisterTable<ShowCreatureInfos>();
    configxml::forms::RegisterUIForms();
}

void RegisterUIComponents() {
    ComponentRegistry::RegisterOnce<TweenAlpha>();
    ComponentRegistry::RegisterOnce<TweenColor>();
    ComponentRegistry::RegisterOnce<TweenFillAmount>();
    ComponentRegistry::RegisterOnce<TweenPosition>();
    ComponentRegistry::RegisterOnce<TweenRotation>();
    ComponentRegistry::RegisterOnce<TweenScale>();
    ComponentRegistry::RegisterOnce<TweenSize>();
    ComponentRegistry::RegisterOnce<TweenScrollView>();
    ComponentRegistry::RegisterOnce<UIAtlasTarget>([](UIAtlasTarget& t, TemplateFields& f) {
        std::string atlas = t.atlas(), sprite = t.sprite();
        bool native = t.useNativeSize();
        f.Read("atlas", atlas);
        f.Read("sprite", sprite);
        f.Read("useNativeSize", native);
        t.Configure(atlas, sprite, native);
    });
    ComponentRegistry::RegisterOnce<UIManager>([](UIManager& m, TemplateFields& f) { f.Read("fadeDuration", m.fadeDuration); });
    ComponentRegistry::RegisterOnce<ChangeFont>({});
    ComponentRegistry::RegisterOnce<Delaypaomadeng>({});
    ComponentRegistry::RegisterOnce<Chathyperlink>();
    ComponentRegistry::RegisterOnce<SliderAnimControlCenter>({});
    ComponentRegistry::RegisterOnce<PreviewSliderMono>({});
    ComponentRegistry::RegisterOnce<UIEyeMask>({});
    ComponentRegistry::RegisterOnce<UIEyeTween>([](UIEyeTween& t, TemplateFields& f) {
        f.Read("gaussBeginValue", t.gaussBeginValue);
        f.Read("gaussEndValue", t.gaussEndValue);
        f.Read("curve", t.curve);
        f.Read("gaussCurve", t.gaussCurve);
    });
    ComponentRegistry::RegisterOnce<ArrowLoopAnim>([](ArrowLoopAnim& a, TemplateFields& f) {
        f.Read("delta", a.delta);
        f.Read("totalDuraction", a.totalDuraction);
    });
    ComponentRegistry::RegisterOnce<CircularMap>([](CircularMap& m, TemplateFields& f) { f.Read("speed", m.speed); });
    ComponentRegistry::RegisterOnce<emojiController>([](emojiController& e, TemplateFields& f) {
        f.Read("AutoPlay", e.AutoPlay);
        f.Read("FPS", e.FPS);
    });
    ComponentRegistry::RegisterOnce<SelfRotate>([](SelfRotate& r, TemplateFields& f) {
        f.Read("x", r.x);
        f.Read("y", r.y);
        f.Read("z", r.z);
    });
    ComponentRegistry::RegisterOnce<RotateOnDrop>([](RotateOnDrop& r, TemplateFields& f) { f.Read("speed", r.speed); });
    ComponentRegistry::RegisterOnce<WeaponRotation>({});
    ComponentRegistry::RegisterOnce<UICharacter>([](UICharacter& c, TemplateFields& f) {
        f.Read("dragSpeed", c.dragSpeed);
        f.Read("tweenAnimation", c.tweenAnimation);
        f.Read("tweenDuration", c.tweenDuration);
        std::string s;
        if (f.Read("cameraName", s)) c.cameraName(s);
        if (f.Read("dragTargetName", s)) c.dragTargetName(s);
        if (f.Read("excludeLayers", s)) c.excludeLayers(s);
        bool b = false;
        if (f.Read("enableDrag", b)) c.enableDrag(b);
    });
    ComponentRegistry::RegisterOnce<SimpleSyncPos>([](SimpleSyncPos& s, TemplateFields& f) {
        f.Read("syncPosition", s.syncPosition);
        f.Read("syncRotation", s.syncRotation);
        f.Read("syncState", s.syncState);
    });
    RegisterWidgetComponents();
}

void RegisterWidgetComponents() {
    ComponentRegistry::RegisterOnce<ScrollView>(ReadScrollView);
    ComponentRegistry::RegisterOnce<PageNavigator>([](PageNavigator& n, TemplateFields& f) {
        f.Read("allowSwitchOff", n.allowSwitchOff);
        bool flag = n.interactable();
        if (f.Read("interactable", flag)) n.interactable(flag);
        int number = static_cast<int>(n.childrenType());
        if (f.Read("childrenType", number) && (number == 0 || number == 1)) n.childrenType(static_cast<PageNavigator::ChildrenType>(number));
        number = n.limit();
        if (f.Read("limit", number) && number >= 1) n.limit(number);
    });
    ComponentRegistry::RegisterOnce<MultiDropdown>([](MultiDropdown& d, TemplateFields& f) {
        int number = d.allIndex();
        if (f.Read("allIndex", number)) d.allIndex(number);
    });
    ComponentRegistry::RegisterOnce<ImageShape>([](ImageShape& i, TemplateFields& f) {
        f.Read("disableHitTest", i.disableHitTest);
        f.Read("inverse", i.inverse);
        for (const auto& text : f.List("cornners")) {
            engine::Vector2 p;
            if (std::sscanf(text.c_str(), "%f,%f", &p.x, &p.y) == 2) i.cornners.push_back(p);
        }
    });
    ComponentRegistry::RegisterOnce<ScrollViewEx>([](ScrollViewEx& v, TemplateFields& f) { ReadScrollView(v, f); });
    // The random draw's listeners are set in the template.
    using Call = engine::ListenerRegistry::Call;
    engine::ListenerRegistry::RegisterEvent<UIRandomEvent>("onEventInt", [](UIRandomEvent& r, Call call) {
        r.onEventInt().AddListener([call](int32_t v) { call(std::to_string(v)); });
    });
    engine::ListenerRegistry::RegisterEvent<UIRandomEvent>("onEventFloat", [](UIRandomEvent& r, Call call) {
        r.onEventFloat().AddListener([call](float v) { call(std::to_string(v)); });
    });
    engine::ListenerRegistry::RegisterEvent<UIRandomEvent>("onEventString", [](UIRandomEvent& r, Call call) {
        r.onEventString().AddListener([call](const std::string& v) { call(v); });
    });
    engine::ListenerRegistry::RegisterMethod<UIRandomEvent>("Execute", [](UIRandomEvent& r, const std::string&) { r.Execute(); });
    engine::ListenerRegistry::RegisterMethod<UIRandomEvent>("ExecuteImmediately",
                                                            [](UIRandomEvent& r, const std::string&) { r.ExecuteImmediately(); });
    ComponentRegistry::RegisterOnce<UIRandomEvent>([](UIRandomEvent& r, TemplateFields& f) {
        f.Read("min", r.min);
        f.Read("max", r.max);
        f.Read("autoStart", r.autoStart);
        f.Read("oneShot", r.oneShot);
        f.Read("isInteger", r.isInteger);
        f.Read("delay", r.delay);
    });
    ComponentRegistry::RegisterOnce<UISingleContainer>([](UISingleContainer& c, TemplateFields& f) {
        c.alwaysVisible = f.List("alwaysVisible");
        std::string current;
        if (f.Read("currentVisible", current)) c.currentVisible(current);
    });
    ComponentRegistry::RegisterOnce<UIOverridePlaneDistance>([](UIOverridePlaneDistance& o, TemplateFields& f) {
        f.Read("m_opd", o.m_opd);
    });
    ComponentRegistry::RegisterOnce<Board>({});
    ComponentRegistry::RegisterOnce<play_controul>([](play_controul& p, TemplateFields& f) {
        f.Read("replaytime", p.replaytime);
        f.Read("isloop", p.isloop);
        f.Read("rotate1", p.rotate1);
    });
    ComponentRegistry::RegisterOnce<WindowChangeText>({});
    ComponentRegistry::RegisterOnce<UIDynamicEffect>([](UIDynamicEffect& e, TemplateFields& f) {
        std::string name = e.effectName(), layer = e.sortingLayer();
        int order = e.sortingOrder();
        bool realtime = e.realtime();
        f.Read("effectName", name);
        f.Read("sortingLayer", layer);
        f.Read("sortingOrder", order);
        f.Read("realtime", realtime);
        e.Configure(name, layer, order, realtime);
    });
    ComponentRegistry::RegisterOnce<UIDynamicImage>([](UIDynamicImage& d, TemplateFields& f) {
        std::string name;
        if (f.Read("image", name)) d.UpdateImage(name, UIDynamicImage::Texture{}, false);
        bool native = false;
        if (f.Read("useNativeSize", native)) d.useNativeSize(native);
        f.Read("timeout", d.timeout);
    });
    ComponentRegistry::RegisterOnce<EventTriggerListener>({});
    ComponentRegistry::RegisterOnce<OnPointTrigger>({});
    ComponentRegistry::RegisterOnce<UIPressButton>([](UIPressButton& b, TemplateFields& f) { f.Read("pressDelay", b.pressDelay); });
    ComponentRegistry::RegisterOnce<PassEvent>({});
    ComponentRegistry::RegisterOnce<UIInputListener>({});
    ComponentRegistry::RegisterOnce<OnDragCreature>([](OnDragCreature& d, TemplateFields& f) {
        f.Read("leftMax", d.leftMax);
        f.Read("rightMax", d.rightMax);
        f.Read("upMax", d.upMax);
        f.Read("downMax", d.downMax);
        f.Read("inertia", d.inertia);
        f.Read("caSensitivity", d.caSensitivity);
        f.Read("ctSensitivity", d.ctSensitivity);
        f.Read("stopTime", d.stopTime);
    });
    ComponentRegistry::RegisterOnce<UIDragResizeObject>([](UIDragResizeObject& d, TemplateFields& f) {
        f.Read("draggble", d.draggble);
        f.Read("resizable", d.resizable);
        f.Read("resizeEdge", d.resizeEdge);
        f.Read("maxSize", d.maxSize);
        f.Read("minSize", d.minSize);
        f.Read("clampEdge", d.clampEdge);
    });
}

}  // namespace ui
