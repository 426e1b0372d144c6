/*
 * Holds its member toggles weakly and keeps one of them on, remembering the choice by name rather
 * than by pointer. NotifyToggleOn switches the other members off and then raises the hook and
 * events, while registration and SetOne apply the remembered name.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/log/Console.h"
#include "engine/scene/GameObject.h"

namespace engine {

// Returns strong references in registration order, skipping dead members. Callers loop over this
// copy, so a callback may register or unregister toggles without breaking the loop.
std::vector<std::shared_ptr<Toggle>> ToggleGroup::toggles() const {
    std::vector<std::shared_ptr<Toggle>> out;
    for (const auto& w : m_Toggles)
        if (auto t = w.lock()) out.push_back(std::move(t));
    return out;
}

void ToggleGroup::NotifyToggleOn(const std::shared_ptr<Toggle>& toggle, bool sendCallback) {
    const bool member = toggle && std::any_of(m_Toggles.begin(), m_Toggles.end(),
                                              [&](const std::weak_ptr<Toggle>& w) { return w.lock() == toggle; });
    if (!member) {
        Console::Error("Toggle " + (toggle ? toggle->name() : std::string("(none)")) + " is not part of ToggleGroup " +
                       name());
        return;
    }
    for (const auto& other : toggles())
        if (other != toggle) other->Set(false, sendCallback);
    OnToggleOn(toggle);
    m_onAnyToggleOn.Invoke(std::dynamic_pointer_cast<RectTransform>(toggle->transform()));
    m_onAnyToggleStateOn.Invoke(toggle);
    // Stored last: a listener that reads actived() during the events above still sees the previous
    // name.
    m_actived = toggle->name();
}

void ToggleGroup::RegisterToggle(const std::shared_ptr<Toggle>& toggle) {
    if (!toggle) return;
    std::erase_if(m_Toggles, [](const std::weak_ptr<Toggle>& w) { return w.expired(); });
    const bool known = std::any_of(m_Toggles.begin(), m_Toggles.end(),
                                   [&](const std::weak_ptr<Toggle>& w) { return w.lock() == toggle; });
    if (!known) m_Toggles.push_back(toggle);
    // The group overrides the state the toggle came with: it goes on only if its name is the
    // remembered one, and off otherwise.
    toggle->Set(m_actived && toggle->name() == *m_actived, true);
}

void ToggleGroup::UnregisterToggle(const std::shared_ptr<Toggle>& toggle) {
    std::erase_if(m_Toggles, [&](const std::weak_ptr<Toggle>& w) {
        auto t = w.lock();
        return !t || t == toggle;
    });
    if (toggle && m_actived && *m_actived == toggle->name()) m_actived.reset();
}

void ToggleGroup::SetOne(const std::string& name) {
    // The name is kept even when no member carries it, so a toggle of that name registered later
    // comes on.
    m_actived = name;
    for (const auto& t : toggles()) {
        if (t->name() != name) continue;
        t->Set(true, true);
        return;
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    const auto all = toggles();
    return std::any_of(all.begin(), all.end(), [](const std::shared_ptr<Toggle>& t) { return t->isOn(); });
}

std::vector<std::shared_ptr<Toggle>> ToggleGroup::ActiveToggles() const {
    auto all = toggles();
    std::erase_if(all, [](const std::shared_ptr<Toggle>& t) { return !t->isOn(); });
    return all;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    const bool old = allowSwitchOff;
    // Switching off is allowed only for the length of this loop, then the old setting returns. The
    // remembered name stays.
    allowSwitchOff = true;
    for (const auto& t : toggles()) t->Set(false, sendCallback);
    allowSwitchOff = old;
}

void ToggleGroup::EnsureValidState() {
    const auto all = toggles();
    if (!allowSwitchOff && !AnyTogglesOn() && !all.empty()) {
        all.front()->Set(true, true);
        NotifyToggleOn(all.front());
    }
}

}  // namespace engine
