/*
 * Ties the interface layer into start-up and into the process-wide reset. RegisterUI goes through
 * the config tables, the component kinds and the window system in that order, then gives the
 * utility layer two callbacks that yield component types. RegisterUIComponents ends by calling
 * RegisterWidgetComponents, so one call covers both component lists. The code keeps no state of
 * its own: it fills registries and hooks shared by the whole process, and ResetUI works on statics
 * that belong to other classes.
 */
#include "ui/UIRegistration.h"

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
#include "ui/forms/UIForms.h"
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

}  // namespace

void RegisterUI() {
    RegisterUIConfigTables();
    RegisterUIComponents();
    RegisterWindowSystem();
    // The utilities' press and key extensions add the framework's own components.
    util::UiComponentTypes::pressButton.Set([] { return &engine::ComponentType::Of<UIPressButton>(); });
    // The hook stores a lambda, so the component type is looked up when a utility asks for it and
    // not while this line runs.
    util::UiComponentTypes::inputListener.Set([] { return &engine::ComponentType::Of<UIInputListener>(); });
}

// Deals with state held in statics, which outlives the windows and objects that used it. The
// tables and component kinds listed below are not registered again here.
void ResetUI() {
    Chathyperlink::ResetHooks();
    UIDynamicImage::Reset();
    ResetWindowSystem();
    UIManager::Reset();
    UICharacter::ResetStatics();
    // The pointer is replaced and the old group is not emptied, so code still holding the earlier
    // group keeps a valid object with its old colours.
    ColorGroupConfig::Default() = std::make_shared<ColorGroup>();
}

// The two tables are registered by type. RegisterUIForms then supplies the functions that turn
// their records into XML and back.
void RegisterUIConfigTables() {
    boot::ConfigManager::RegisterTable<ColorGroupConfigs>();
    boot::ConfigManager::RegisterTable<ShowCreatureInfos>();
    configxml::forms::RegisterUIForms();
}

// Some kinds pass an empty braced argument and others pass none. Keep the form a kind already has
// when moving lines, and choose it on purpose when adding one.
void RegisterUIComponents() {
    ComponentRegistry::RegisterOnce<TweenAlpha>();
    ComponentRegistry::RegisterOnce<TweenColor>();
    ComponentRegistry::RegisterOnce<TweenFillAmount>();
    ComponentRegistry::RegisterOnce<TweenPosition>();
    ComponentRegistry::RegisterOnce<TweenRotation>();
    ComponentRegistry::RegisterOnce<TweenScale>();
    ComponentRegistry::RegisterOnce<TweenSize>();
    ComponentRegistry::RegisterOnce<TweenScrollView>();
    ComponentRegistry::RegisterOnce<UIAtlasTarget>();
    ComponentRegistry::RegisterOnce<UIManager>();
    ComponentRegistry::RegisterOnce<ChangeFont>({});
    ComponentRegistry::RegisterOnce<Delaypaomadeng>({});
    ComponentRegistry::RegisterOnce<Chathyperlink>();
    ComponentRegistry::RegisterOnce<SliderAnimControlCenter>({});
    ComponentRegistry::RegisterOnce<PreviewSliderMono>({});
    ComponentRegistry::RegisterOnce<UIEyeMask>({});
    ComponentRegistry::RegisterOnce<UIEyeTween>();
    ComponentRegistry::RegisterOnce<ArrowLoopAnim>();
    ComponentRegistry::RegisterOnce<CircularMap>();
    ComponentRegistry::RegisterOnce<emojiController>();
    ComponentRegistry::RegisterOnce<SelfRotate>();
    ComponentRegistry::RegisterOnce<RotateOnDrop>();
    ComponentRegistry::RegisterOnce<WeaponRotation>({});
    ComponentRegistry::RegisterOnce<UICharacter>();
    ComponentRegistry::RegisterOnce<SimpleSyncPos>();
    // RegisterUI does not call the widget list itself, so the widgets reach start-up through this
    // line.
    RegisterWidgetComponents();
}

// Besides listing component kinds, this connects UIRandomEvent to the listener registry by name:
// three events can be listened to and two methods can be called. The names are plain strings, so
// renaming a C++ member does not change them, and changing a string breaks whatever refers to it.
void RegisterWidgetComponents() {
    ComponentRegistry::RegisterOnce<ScrollView>();
    ComponentRegistry::RegisterOnce<PageNavigator>();
    ComponentRegistry::RegisterOnce<MultiDropdown>();
    ComponentRegistry::RegisterOnce<ImageShape>();
    ComponentRegistry::RegisterOnce<ScrollViewEx>();
    // The random draw's listeners are set in the template.
    using Call = engine::ListenerRegistry::Call;
    // Call takes text, so the number is converted first: 7 arrives as "7". The inner lambda copies
    // call because it lives on in the event after this function has returned.
    engine::ListenerRegistry::RegisterEvent<UIRandomEvent>("onEventInt", [](UIRandomEvent& r, Call call) {
        r.onEventInt().AddListener([call](int32_t v) { call(std::to_string(v)); });
    });
    // std::to_string writes a float with six decimals, so 0.5 arrives as "0.500000".
    engine::ListenerRegistry::RegisterEvent<UIRandomEvent>("onEventFloat", [](UIRandomEvent& r, Call call) {
        r.onEventFloat().AddListener([call](float v) { call(std::to_string(v)); });
    });
    engine::ListenerRegistry::RegisterEvent<UIRandomEvent>("onEventString", [](UIRandomEvent& r, Call call) {
        r.onEventString().AddListener([call](const std::string& v) { call(v); });
    });
    // Execute takes no argument, so the text handed over by the registry is ignored.
    engine::ListenerRegistry::RegisterMethod<UIRandomEvent>("Execute",
                                                            [](UIRandomEvent& r, const std::string&) { r.Execute(); });
    engine::ListenerRegistry::RegisterMethod<UIRandomEvent>("ExecuteImmediately",
                                                            [](UIRandomEvent& r, const std::string&) {
                                                                r.ExecuteImmediately();
                                                            });
    ComponentRegistry::RegisterOnce<UIRandomEvent>();
    ComponentRegistry::RegisterOnce<UISingleContainer>();
    ComponentRegistry::RegisterOnce<UIOverridePlaneDistance>();
    ComponentRegistry::RegisterOnce<Board>({});
    ComponentRegistry::RegisterOnce<play_controul>();
    ComponentRegistry::RegisterOnce<WindowChangeText>({});
    ComponentRegistry::RegisterOnce<UIDynamicEffect>();
    ComponentRegistry::RegisterOnce<UIDynamicImage>();
    ComponentRegistry::RegisterOnce<EventTriggerListener>({});
    ComponentRegistry::RegisterOnce<OnPointTrigger>({});
    // The same type that the pressButton hook in RegisterUI returns, so templates and utilities
    // work with one component kind.
    ComponentRegistry::RegisterOnce<UIPressButton>();
    ComponentRegistry::RegisterOnce<PassEvent>({});
    ComponentRegistry::RegisterOnce<UIInputListener>({});
    ComponentRegistry::RegisterOnce<OnDragCreature>();
    ComponentRegistry::RegisterOnce<UIDragResizeObject>();
}

}  // namespace ui
