#pragma once
// A group of toggles of which at most one is on (exactly one unless switching off is allowed), with the game's
// additions: it remembers the name of the toggle that turned on last and turns a registering toggle of that name
// back on (others off), SetOne switches on a toggle by name, and every toggle turning on raises OnToggleOn, then
// onAnyToggleOn with its rectangle and onAnyToggleStateOn with the toggle.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class ToggleGroup : public Component {
    ENGINE_COMPONENT(ToggleGroup)
public:
    using ToggleEvent = UIEvent<const std::shared_ptr<RectTransform>&>;
    using ToggleStateEvent = UIEvent<const std::shared_ptr<Toggle>&>;

    ToggleGroup() = default;
    ToggleGroup(const ToggleGroup& o) : Component(o) { CopyOwnFields(*this, o); }
    template <class V>
    static void Fields(V& v) {
        v("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    }

    bool allowSwitchOff = false;
    ToggleEvent& onAnyToggleOn() { return m_onAnyToggleOn; }
    ToggleStateEvent& onAnyToggleStateOn() { return m_onAnyToggleStateOn; }
    const std::optional<std::string>& actived() const { return m_actived; }

    // A toggle that is not a member is logged and ignored.
    void NotifyToggleOn(const std::shared_ptr<Toggle>& toggle, bool sendCallback = true);
    void RegisterToggle(const std::shared_ptr<Toggle>& toggle);
    void UnregisterToggle(const std::shared_ptr<Toggle>& toggle);
    void SetOne(const std::string& name);
    bool AnyTogglesOn() const;
    std::vector<std::shared_ptr<Toggle>> ActiveToggles() const;
    void SetAllTogglesOff(bool sendCallback = true);
    std::vector<std::shared_ptr<Toggle>> toggles() const;
    void ClearToggles() { m_Toggles.clear(); }

    // Without switching off, the first toggle comes on when none is.
    void Start() override { EnsureValidState(); }
    void EnsureValidState();

protected:
    // A toggle of the group turned on (after the others turned off); nothing in the group itself.
    virtual void OnToggleOn(const std::shared_ptr<Toggle>&) {}

private:
    ToggleEvent m_onAnyToggleOn;
    ToggleStateEvent m_onAnyToggleStateOn;
    std::vector<std::weak_ptr<Toggle>> m_Toggles;
    std::optional<std::string> m_actived;
};

}  // namespace engine
