/*
 * Passes enable changes and routine calls to the current Engine, and derives a component's name
 * and running state from its owning object.
 */
#include "engine/scene/Component.h"

#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"

namespace engine {

std::string Component::name() const {
    auto go = gameObject();
    return go ? go->name() : std::string();
}

void Component::SetEnabled(bool enabled) {
    // Setting the value it already has stops here, so the engine is told only of real changes.
    if (!HasEnabledSwitch() || enabled == enabled_ || destroyed()) return;
    enabled_ = enabled;
    Engine::Current().OnEnabledChanged(*this);
}

bool Component::OwnerRunning() const { return !destroyed() && ownerRaw_ && ownerRaw_->running(); }

bool Component::isActiveAndEnabled() const { return enabled_ && OwnerRunning(); }

RoutineHandle Component::StartRoutine(Routine routine, std::string name) {
    // shared_from_this needs a shared_ptr to own the component already, so a constructor can't
    // start routines.
    return Engine::Current().Launch(std::move(routine), std::move(name), shared_from_this());
}

void Component::StopRoutine(const RoutineHandle& handle) { Engine::Current().StopRoutine(handle); }

void Component::StopRoutine(std::string_view name) { Engine::Current().StopRoutineByName(this, name); }

void Component::StopAllRoutines() { Engine::Current().StopRoutinesOf(*this); }

}  // namespace engine
