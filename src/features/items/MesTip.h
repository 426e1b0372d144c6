#pragma once
// Two small UI components: a one-shot message label that waits, rises, fades and destroys itself (MesTip), and a
// plain slot grid whose children are slots holding at most one item with a count text (Bag).
#include <memory>
#include <string>
#include <vector>

#include "boot/GeneralConfigInfo.h"
#include "engine/scene/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Tween.h"

namespace items {

class MesTip : public engine::Component {
    ENGINE_COMPONENT(MesTip)
public:
    MesTip() = default;
    MesTip(const MesTip& o) : engine::Component(o) {}

    bool istrue = true;  // idle, or already animating
    float valuetime = 0.0f;
    std::shared_ptr<boot::GeneralConfigInfo> generalInfo;

    // Loads the global constants and arms the tip.
    void Ins_Mesplay();
    void Update() override;

private:
    void Play();
    std::shared_ptr<engine::Tween> m_rise, m_fade;
};

class Bag : public engine::Component {
    ENGINE_COMPONENT(Bag)
public:
    Bag() = default;
    Bag(const Bag& o) : engine::Component(o) {}

    std::vector<std::shared_ptr<engine::Transform>> gridList;

    void Awake() override;
    // Adds to the item of that resource name, else puts a new one in the first empty slot (none: nothing).
    void AddItem(const std::string& itemName, int count);
    static void ModifyCount(const std::shared_ptr<engine::Text>& text, int count);
    // Closes the items up at the start of the grid, in their slot order.
    void Tidy();
};

}  // namespace items
