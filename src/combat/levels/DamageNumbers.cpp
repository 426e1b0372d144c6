/*
 * Shows damage as floating texts drawn from a fixed pool. InitDamageNumber must run first to clone
 * the template into the pool. After that the two event handlers unpack a creature and its damage
 * record, and ShowDamageNumber takes a number from the pool, places it over the creature and lets
 * it fill in its texts. The pool is static and shared by all callers, so a new InitDamageNumber
 * replaces the numbers of the previous one.
 */
#include "combat/levels/DamageNumbers.h"

#include <any>
#include <cstdio>

#include "combat/buff/BuffInfo.h"
#include "combat/creature/Creature.h"
#include "combat/damage/DamageInfo.h"
#include "combat/levels/LevelViews.h"
#include "combat/levels/Level_Battle.h"
#include "core/Event.h"
#include "core/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Camera.h"
#include "engine/scene/RectTransform.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Graphic.h"
#include "ui/tween/TweenBase.h"
#include "level/Level.h"

namespace combat {

core::Hook<std::shared_ptr<engine::Camera>()> BattleDamageNumbers::uiCamera{"BattleDamageNumbers::uiCamera"};
core::Hook<void(double damage)> BattleDamageNumbers::addAttack{"BattleDamageNumbers::addAttack"};

void DamageNumber::InitCamera(std::shared_ptr<engine::Camera> battle, std::shared_ptr<engine::Camera> ui) {
    m_battleCamera = std::move(battle);
    m_uiCamera = std::move(ui);
}

void DamageNumber::InitComponent() {
    // The groups are searched once per number, and the result is kept even when a group is
    // missing; its text list then stays empty and GetTargetText warns on use.
    if (!m_found) {
        m_found = true;
        auto go = gameObject();
        const auto group = [&go](const char* name, std::shared_ptr<engine::GameObject>& parent,
                                 std::vector<std::shared_ptr<engine::Text>>& texts) {
            parent = go ? go->Find(name) : nullptr;
            texts.clear();
            if (!parent) return;
            for (int i = 0; i < parent->childCount(); ++i) {
                auto child = parent->GetChild(i);
                // A child without a text still takes a slot as null, so the index in the list
                // remains the child's index in the group.
                texts.push_back(child ? child->GetComponent<engine::Text>() : nullptr);
            }
        };
        group("attack", attackParent, attackTexts);
        group("element", elementParent, elementTexts);
        group("buff", buffParent, buffTexts);
    }
    // Unlike the groups, a missing tween is looked for again on the next show.
    if (!m_tween)
        if (auto go = gameObject()) m_tween = go->GetComponent<ui::TweenBase>();
    SetDamageParentVisible(0);
}

void DamageNumber::RestartMotion() {
    if (m_tween) m_tween->PlayForward();
}

// The type is a bit mask built from the display type values: 1 attack, 2 element, 4 buff. A mask
// of 3 shows attack and element together, and 0 hides all three groups.
void DamageNumber::SetDamageParentVisible(int32_t type) {
    if (attackParent) attackParent->SetActive((type & 1) != 0);
    if (elementParent) elementParent->SetActive((type & 2) != 0);
    if (buffParent) buffParent->SetActive((type & 4) != 0);
}

// Blanks and hides every look, because a show turns on only the texts it needs. Without this, a
// critical text from the number's previous use would stay visible beside a normal one.
void DamageNumber::InitTextData() {
    for (auto* list : {&attackTexts, &elementTexts, &buffTexts})
        for (const auto& t : *list) {
            if (!t) continue;
            t->SetText({});
            if (auto go = t->gameObject()) go->SetActive(false);
        }
}

std::shared_ptr<engine::Text> DamageNumber::GetTargetText(EnumDamageDisplayType type, int32_t index) {
    // Only a single display type selects a list; None or a combined value leaves it null and ends
    // in the warning below.
    const std::vector<std::shared_ptr<engine::Text>>* list = type == EnumDamageDisplayType::Attack    ? &attackTexts
                                                             : type == EnumDamageDisplayType::Element ? &elementTexts
                                                             : type == EnumDamageDisplayType::Buff    ? &buffTexts
                                                                                                      : nullptr;
    if (!list || index < 0 || static_cast<std::size_t>(index) >= list->size() ||
        !(*list)[static_cast<std::size_t>(index)]) {
        core::Logger::LogWarning("try to get damage number text [type:{0} index:{1}] failed",
                                 static_cast<int32_t>(type), index);
        return nullptr;
    }
    return (*list)[static_cast<std::size_t>(index)];
}

namespace {

void ShowText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (!t) return;
    t->SetText(s);
    if (auto go = t->gameObject()) go->SetActive(true);
}

}  // namespace

// Moves the number over the creature by projecting the anchor to the screen with the battle
// camera, then back into the UI's world with the UI camera. Without a battle camera the anchor's
// world position is used directly, and without a UI camera the screen position is.
void DamageNumber::ResetTransPosition(const std::shared_ptr<Creature>& c, bool buff) {
    creature = c;
    isBuff = buff;
    auto go = gameObject();
    const engine::Vector3 anchor = c ? LevelViews::damageAnchor(*c, buff) : engine::Vector3{};
    // Stands in when InitCamera was given no battle camera; once found, the camera is kept for
    // later shows.
    if (!m_battleCamera) m_battleCamera = level::Level::currentMainCamera();
    auto t = go ? go->transform() : nullptr;
    if (!t) return;
    engine::Vector3 pos = anchor;
    if (m_battleCamera) {
        pos = m_battleCamera->WorldToScreenPoint(anchor);
        const auto ownDepth = t->position().z;
        // The projected depth belongs to the battle camera's view, so the number's own z replaces
        // it and its layer in the UI is kept.
        pos.z = ownDepth;
        if (m_uiCamera && m_uiCamera->gameObject()) {
            // Back into the UI's world at the number's own depth in front of the UI camera.
            const auto ray = m_uiCamera->ScreenPointToRay(pos);
            const auto ct = m_uiCamera->gameObject()->transform();
            const auto forward = ct->forward();
            const float along = ray.direction.x * forward.x + ray.direction.y * forward.y + ray.direction.z * forward.z;
            const auto camPos = ct->position();
            // The distance from the UI camera to the number's plane, measured along the camera's
            // forward. With the camera at z -100 looking along +z and the number at z 0, depth is
            // 100; a ray with along 0.8 is followed for 125 units and meets z 0 again.
            const float depth = ownDepth - (camPos.x * forward.x + camPos.y * forward.y + camPos.z * forward.z);
            // A ray that does not run forward never reaches the plane, and dividing by a zero
            // along is avoided too.
            pos = along > 0 ? camPos + ray.direction * (depth / along) : ray.origin;
        }
    }
    t->SetPosition(pos);
}

void DamageNumber::ShowDamageNumber(const std::shared_ptr<DamageInfo>& info) {
    // The amount and the show counter are updated before the null check, so a call without a
    // record still counts as a show, with amount 0.
    shownDamage = info ? info->finalDamage : 0;
    ++shows;
    if (!info) return;
    // The buff look needs both flags; a record with only one of them is shown through its weapon
    // and element damage.
    if (info->fromBuff && info->uiDamage)
        ShowBuffDamageNumber(info->finalDamage, static_cast<int32_t>(info->buffEffectFlag));
    else
        ShowAttDamageNumber(info->realWeaponDamage, info->crit, info->realElementDamage,
                            static_cast<int32_t>(info->elementType));
}

void DamageNumber::ShowAttDamageNumber(int32_t weaponDamage, bool isCritical, int32_t elementDamage, int32_t type) {
    // Has to come first: it finds the texts that InitTextData clears and hides all groups before
    // the mask below opens the needed ones.
    InitComponent();
    if (auto go = gameObject()) go->SetActive(true);
    InitTextData();
    // Weapon damage 120 with element damage 30 gives mask 3; with element damage 0 it gives 1.
    // Amounts of zero or less keep their group hidden.
    SetDamageParentVisible((weaponDamage > 0 ? 1 : 0) | (elementDamage > 0 ? 2 : 0));
    // In the attack group, index 0 is the normal look and index 1 the critical one.
    if (weaponDamage > 0)
        ShowText(GetTargetText(EnumDamageDisplayType::Attack, isCritical ? 1 : 0), std::to_string(weaponDamage));
    if (elementDamage > 0) ShowText(GetTargetText(EnumDamageDisplayType::Element, type), std::to_string(elementDamage));
    RestartMotion();
}

void DamageNumber::ShowBuffDamageNumber(int32_t buffDamage, int32_t flag) {
    InitComponent();
    if (auto go = gameObject()) go->SetActive(true);
    InitTextData();
    SetDamageParentVisible(buffDamage >= 1 ? 4 : 0);
    // A heal of 25 reads "+25", any other effect of 25 reads "25", and an amount of 0 writes no
    // text.
    if (buffDamage != 0)
        ShowText(GetTargetText(EnumDamageDisplayType::Buff, flag),
                 flag == static_cast<int32_t>(BuffInfo::EffectFlags::Heal) ? "+" + std::to_string(buffDamage)
                                                                           : std::to_string(buffDamage));
    RestartMotion();
}

core::Hook<std::shared_ptr<engine::GameObject>(const std::string&)> BattleDamageNumbers::numberTemplate(
    "BattleDamageNumbers::numberTemplate",
    [](const std::string& name) { return level::Level::GetPreloadObjectStatic(name, false); });

void BattleDamageNumbers::ClearDamageNum() {
    // Objects already destroyed along with their window are passed over; the list is emptied in
    // any case.
    for (const auto& n : m_damageNumbers)
        if (n && n->gameObject() && !n->gameObject()->destroyed()) engine::Destroy(n->gameObject());
    m_damageNumbers.clear();
}

void BattleDamageNumbers::InitDamageNumber(const std::shared_ptr<engine::GameObject>& root) {
    // Runs before the checks below, so a missing template or root leaves the pool empty rather
    // than filled with old numbers.
    ClearDamageNum();
    const std::string name = Level_Battle::BATTLE_UI_ASSET_NAME[0];
    auto original = numberTemplate(name);
    if (!original) {
        core::Logger::LogError("cannot load {0} ,because there is no valid preloaded_asset with name {0}", name);
        return;
    }
    if (!root) return;
    auto battleCamera = level::Level::currentMainCamera();
    auto ui = uiCamera();
    auto parent = engine::GameObject::CreateChild(root, "damage_parent");
    // Stretched over the whole window, so the numbers place themselves in its space.
    if (auto rect = parent->AddComponent<engine::RectTransform>()) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetPivot({0.5f, 0.5f});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition3D({0, 0, 0});
    }
    for (int32_t i = 0; i < MAX_DAMAGE_NUMBER_COUNT; ++i) {
        auto copy = engine::GameObject::Instantiate(original, parent, false);
        if (!copy) continue;
        char label[16];
        // Names run from "damage_00" to "damage_19", nine characters plus the terminator, which
        // fits the buffer.
        std::snprintf(label, sizeof label, "damage_%02d", i);
        copy->SetName(label);
        auto number = copy->GetOrAddComponent<DamageNumber>();
        number->InitCamera(battleCamera, ui);
        m_damageNumbers.push_back(number);
        // Copies wait hidden; ShowAttDamageNumber and ShowBuffDamageNumber switch them on.
        copy->SetActive(false);
    }
}

std::shared_ptr<DamageNumber> BattleDamageNumbers::GetValidDamageNumber() {
    // A number whose object went with its window is dropped rather than shown.
    while (!m_damageNumbers.empty()) {
        // Taken off the front before it is tested, so each unusable number shrinks the pool and
        // the loop ends even when none is left.
        auto n = m_damageNumbers.front();
        m_damageNumbers.pop_front();
        if (!n || !n->gameObject() || n->gameObject()->destroyed() || n->gameObject()->pendingDestroy()) continue;
        n->gameObject()->SetAsLastSibling();
        m_damageNumbers.push_back(n);
        return n;
    }
    return nullptr;
}

void BattleDamageNumbers::ShowDamageNumber(const std::shared_ptr<Creature>& creature,
                                           const std::shared_ptr<DamageInfo>& info) {
    if (!creature || !info) return;
    // Any known effect flag makes this a buff number, which decides the anchor. The look is chosen
    // later by the number itself, from fromBuff and uiDamage.
    const bool buff = info->buffEffectFlag != BuffInfo::EffectFlags::Unknow;
    // Leaves before a number is taken, so a hit that shows nothing does not advance the ring.
    if (!buff && creature->isPlayer()) return;
    auto number = GetValidDamageNumber();
    if (!number) {
        core::Logger::LogError("cannot find a valid DamageNumber Componnet!! ");
        return;
    }
    // Placed first, so the texts and the motion start at the new creature and not where the number
    // was last used.
    number->ResetTransPosition(creature, buff);
    number->ShowDamageNumber(info);
}

namespace {

template <class T>
std::shared_ptr<T> Param(const std::any& p) {
    // The pointer form of any_cast gives null on a type mismatch instead of throwing. The stored
    // type must match exactly: a shared_ptr to a derived class is not found.
    const auto* v = std::any_cast<std::shared_ptr<T>>(&p);
    return v ? *v : nullptr;
}

}  // namespace

void BattleDamageNumbers::OnDealCreatureDamage(core::Event_& e) {
    auto creature = Param<Creature>(e.param1);
    auto info = Param<DamageInfo>(e.param2);
    if (!info) return;
    // Counted before any display rule applies, so damage still adds to the total when no number
    // can be shown for it.
    addAttack(static_cast<double>(info->finalDamage));
    ShowDamageNumber(creature, info);
}

void BattleDamageNumbers::OnDealCreatureBuff(core::Event_& e) {
    auto info = Param<DamageInfo>(e.param2);
    // Plain damage stops here and is left to OnDealCreatureDamage.
    if (!info || info->buffEffectFlag == BuffInfo::EffectFlags::Unknow) return;
    ShowDamageNumber(Param<Creature>(e.param1), info);
}

// Only lets go of the numbers, whereas ClearDamageNum also destroys their objects.
void BattleDamageNumbers::Reset() { m_damageNumbers.clear(); }

}  // namespace combat
