#pragma once
// The floating damage numbers of the combat window: a ring of twenty pooled numbers under the window's damage
// layer. Showing takes the oldest, draws it on top and puts it back at the end, so with more than twenty at
// once the oldest is reused. Plain damage on a player creature shows no number; buff effects on it do.
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "core/Hook.h"
#include "engine/scene/Component.h"

namespace core {
class Event_;
}
namespace engine {
class Camera;
class GameObject;
class Text;
}  // namespace engine

namespace ui {
class TweenBase;
}

namespace combat {

class Creature;
class DamageInfo;

// One floating number over a creature: the weapon damage (normal or critical look), the element damage in the look
// of its element, or a buff effect's amount in the look of its kind. The template's groups "attack" (2 texts),
// "element" (6) and "buff" (5) each hold one text per look, picked by index; the number never hides itself.
class DamageNumber : public engine::Component {
    ENGINE_COMPONENT(DamageNumber)
public:
    enum class EnumDamageDisplayType : int32_t { None = 0, Attack = 1, Element = 2, Buff = 4 };

    DamageNumber() = default;
    DamageNumber(const DamageNumber& o) : engine::Component(o) {}

    void InitCamera(std::shared_ptr<engine::Camera> battle, std::shared_ptr<engine::Camera> ui);
    void ResetTransPosition(const std::shared_ptr<Creature>& creature, bool isBuff);
    void ShowDamageNumber(const std::shared_ptr<DamageInfo>& info);
    void ShowBuffDamageNumber(int32_t buffDamage, int32_t flag);
    void ShowAttDamageNumber(int32_t weaponDamage, bool isCritical, int32_t elementDamage, int32_t type);
    // The text of a group at an index; none (and a warning) outside the group.
    std::shared_ptr<engine::Text> GetTargetText(EnumDamageDisplayType type, int32_t index);

    std::weak_ptr<Creature> creature;
    bool isBuff = false;
    int32_t shownDamage = 0;
    int32_t shows = 0;
    std::shared_ptr<engine::GameObject> attackParent, elementParent, buffParent;
    std::vector<std::shared_ptr<engine::Text>> attackTexts, elementTexts, buffTexts;

private:
    void InitComponent();
    void SetDamageParentVisible(int32_t type);
    void InitTextData();

    std::shared_ptr<engine::Camera> m_battleCamera, m_uiCamera;
    bool m_found = false;
    // The number's own motion (its template's settings); each show plays it from its beginning.
    std::shared_ptr<ui::TweenBase> m_tween;
    void RestartMotion();
};

class BattleDamageNumbers {
public:
    static constexpr int32_t MAX_DAMAGE_NUMBER_COUNT = 20;

    static void InitDamageNumber(const std::shared_ptr<engine::GameObject>& root);
    static void ClearDamageNum();
    // The combat window forwards the player's dealt damage: counted for the stage, then shown.
    static void OnDealCreatureDamage(core::Event_& e);
    // "OnCreatureTakeDamage" of the player and the stage's monsters: only buff effects show here.
    static void OnDealCreatureBuff(core::Event_& e);
    static void ShowDamageNumber(const std::shared_ptr<Creature>& creature, const std::shared_ptr<DamageInfo>& info);
    static std::shared_ptr<DamageNumber> GetValidDamageNumber();
    static const std::deque<std::shared_ptr<DamageNumber>>& numbers() { return m_damageNumbers; }

    // The number template: the current level's preloaded "damage_number", not cloned.
    static core::Hook<std::shared_ptr<engine::GameObject>(const std::string& name)> numberTemplate;
    // The cameras the numbers follow: the level's main camera and the UI's world camera.
    static core::Hook<std::shared_ptr<engine::Camera>()> uiCamera;
    // The stage statistic Attack raised (the PVE module).
    static core::Hook<void(double damage)> addAttack;

    static void Reset();

private:
    static inline std::deque<std::shared_ptr<DamageNumber>> m_damageNumbers;
};

}  // namespace combat
