#pragma once
// Binders that fill one kind of item cell from game data: a material slot of the pet feeding panel, a reward card,
// the wanted material after a battle and a weapon card of the forging list.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Global.h"
#include "features/records/PropItemInfo.h"
#include "net/messages/Records.h"
#include "ui/window/LinkedWindowBehaviour.h"
#include "ui/window/Window.h"

namespace boot {
class ConfigText;
}

namespace items {

// One material slot: owned count, count to add, selection frame.
class MatrialBehavior : public ui::BindWidgetBehavior {
    ENGINE_COMPONENT(MatrialBehavior)
public:
    MatrialBehavior() = default;
    MatrialBehavior(const MatrialBehavior& o) : ui::BindWidgetBehavior(o) {}

    std::shared_ptr<net::PItem> ItemCache;
    std::shared_ptr<PropItemInfo> PropItem;
    int32_t AddNumber = 0;
    std::shared_ptr<engine::Text> numberText, addNumberText;
    std::shared_ptr<engine::Transform> addNumberRoot, selectBox;
    std::shared_ptr<engine::Button> _button;  // set in the template

    void Widgets(ui::WidgetBinder& b) override;
    void Start() override { SetAddNumber(1); }

    void SetAddNumber(int32_t rValue);
    // The owned count ("0" and the slot greyed without an item).
    void Bind(const std::shared_ptr<net::PItem>& pItem, const std::shared_ptr<PropItemInfo>& configItem);
    void SetSelect(bool bSelect);
};

// One reward cell from a reward item.
class NormalTemplateBind {
public:
    void Bind(const std::shared_ptr<engine::Transform>& rRoot, const std::shared_ptr<net::PItem2>& rItem);
};

// The wanted material of a farming target after a battle: icon, count gained, owned/target.
class TargetMatrialBehaviour : public engine::Component {
    ENGINE_COMPONENT(TargetMatrialBehaviour)
public:
    TargetMatrialBehaviour() = default;
    TargetMatrialBehaviour(const TargetMatrialBehaviour& o) : engine::Component(o) {}

    std::shared_ptr<engine::Transform> IconRoot;  // "item"
    std::shared_ptr<engine::Text> GetCount;       // "get_txt/number_txt"
    std::shared_ptr<engine::Text> OwnCount;       // "need_txt/number_txt"
    bool isInitComponent = false;

    void Awake() override { InitComponent(); }
    void InitComponent();
    // Marks the target finished when enough is owned.
    void Init(const std::shared_ptr<net::PReward>& reward, global::Module_Global::TargetMatrial& target);
};

// One weapon card of the forging list: the locked or the owned face.
class WeaponBaseInfo : public engine::Component {
    ENGINE_COMPONENT(WeaponBaseInfo)
public:
    WeaponBaseInfo() = default;
    WeaponBaseInfo(const WeaponBaseInfo& o) : engine::Component(o) {}

    std::shared_ptr<engine::GameObject> nothing_plane, weapon_plane;
    std::shared_ptr<engine::RectTransform> Weapon_icon;
    std::shared_ptr<engine::Text> Weaponname, attacknum, elementnum, WeaponLevel;
    std::shared_ptr<engine::Button> Btn;
    std::shared_ptr<engine::Text> m_id, EleType;
    std::shared_ptr<engine::GameObject> Hight_back, Gary;
    std::function<void(const std::shared_ptr<engine::GameObject>&)> objlick;
    std::shared_ptr<boot::ConfigText> Foring_Text;
    std::vector<std::shared_ptr<engine::GameObject>> IConType;  // weapon sub-type i + 1 at i

    void Get();
    void Click(std::function<void(const std::shared_ptr<engine::GameObject>&)> btnclick);
    void SetInfo(const PropItemInfo& Info, const std::string& weaponAttack, const std::string& eleAttck,
                 const std::string& weaLevel, bool use);
    // The name of element type 1 to 5; empty for any other.
    std::string Show(int32_t type) const;
    void Have(bool have, int32_t idid);
    void ObjClick();
    void ClockOpen();
    void Clock();

private:
    void ListenClick();
};

}  // namespace items
