/*
 * Makes the window components, the animator state behaviour and three built-in windows known by
 * type or name, and passes a reset on to Window.
 */
#include "ui/window/WindowRegistration.h"

#include "engine/assets/ComponentRegistry.h"
#include "ui/window/LinkedWindowBehaviour.h"
#include "ui/window/Window.h"
#include "ui/window/WindowServices.h"
#include "ui/window/Window_Alert.h"
#include "ui/window/Window_DefaultLoading.h"
#include "ui/window/Window_UltimateMask.h"

namespace ui {

void RegisterWindowSystem() {
    using engine::ComponentRegistry;
    ComponentRegistry::RegisterOnce<WindowBehaviour>();
    ComponentRegistry::RegisterOnce<BindWidgetBehavior>();
    ComponentRegistry::RegisterOnce<LinkedWindowBehaviour>();
    // The factory makes a new object on each call, as a UIAnimatorState holds the link to one
    // window.
    engine::StateMachineBehaviour::Register("UIAnimatorState", [] { return std::make_shared<UIAnimatorState>(); });
    // ShowAlert asks for its window by this same constant, so the two names cannot drift apart.
    RegisterWindow<Window_Alert>(Window_Alert::kName);
    RegisterWindow<Window_DefaultLoading>(Window_DefaultLoading::defaultName);
    RegisterWindow<Window_UltimateMask>(Window_UltimateMask::kName);
}

void ResetWindowSystem() { Window::ResetWindows(); }

}  // namespace ui
