#pragma once
// A window that follows modules it knows only by name (their class lives in a feature it does not depend on):
// every module event arrives on the one module-event channel, and `onEvent` picks the module by its name.
#include <utility>

#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/ModuleEvent.h"

namespace ui {

template <class Owner, class F>
void ListenToModuleEventsByName(Owner* owner, F&& onEvent) {
    static const int kKey = 0;
    core::EventManager::AddEventListener(core::ModuleEvent::GLOBAL,
                                         core::Handler::BindEvent<core::Event_>(
                                             owner, &kKey,
                                             [on = std::forward<F>(onEvent)](core::Event_& e) {
                                                 if (const auto* me = dynamic_cast<const core::ModuleEvent*>(&e))
                                                     on(*me);
                                             },
                                             "OnFeatureEvent"));
}

}  // namespace ui
