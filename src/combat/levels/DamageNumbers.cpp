#include "combat/levels/DamageNumbers.h"

#include <any>
#include <cstdio>

#include "combat/buff/BuffInfo.h"
#include "combat/creature/Creature.h"
#include "combat/damage/DamageInfo.h"
#include "combat/levels/Level_Battle.h"
#include "core/Event.h"
#include "core/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "level/Level.h"

namespace combat {

void DamageNumber::InitCamera(std::shared_ptr<engine::Camera> battle, std::shared_ptr<engine::Camera> ui) {
    m_battleCamera = std::move(battle);
    m_uiCamera = std::move(ui);
}

void DamageNumber::ResetTransPosition(const std::shared_ptr<Creature>& c, bool buff) {
    creature = c;
    isBuff = buff;
}

void DamageNumber::ShowDamageNumber(const std::shared_ptr<DamageInfo>& info) {
    shownDamage = info ? info->finalDamage : 0;
    ++shows;
    if (auto go = gameObject()) go->SetActive(true);
}

core::Hook<std::shared_ptr<engine::GameObject>(const std::string&)> BattleDamageNumbers::numberTemplate("BattleDamageNumbers::numberTemplate", 
    [](const std::string& name) { return level::Level::GetPreloadObjectStatic(name, false); });

void BattleDamageNumbers::ClearDamageNum() {
    for (const auto& n : m_damageNumbers)
        if (n && n->gameObject() && !n->gameObject()->destroyed()) engine::Destroy(n->gameObject());
    m_damageNumbers.clear();
}

void BattleDamageNumbers::InitDamageNumber(const std::shared_ptr<engine::GameObject>& root) {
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
        std::snprintf(label, sizeof label, "damage_%02d", i);
        copy->SetName(label);
        auto number = copy->GetOrAddComponent<DamageNumber>();
        number->InitCamera(battleCamera, ui);
        m_damageNumbers.push_back(number);
        copy->SetActive(false);
    }
}

std::shared_ptr<DamageNumber> BattleDamageNumbers::GetValidDamageNumber() {
    // A number whose object went with its window is dropped rather than shown.
    while (!m_damageNumbers.empty()) {
        auto n = m_damageNumbers.front();
        m_damageNumbers.pop_front();
        if (!n || !n->gameObject() || n->gameObject()->destroyed() || n->gameObject()->pendingDestroy()) continue;
        n->gameObject()->SetAsLastSibling();
        m_damageNumbers.push_back(n);
        return n;
    }
    return nullptr;
}

void BattleDamageNumbers::ShowDamageNumber(const std::shared_ptr<Creature>& creature, const std::shared_ptr<DamageInfo>& info) {
    if (!creature || !info) return;
    const bool buff = info->buffEffectFlag != BuffInfo::EffectFlags::Unknow;
    if (!buff && creature->isPlayer()) return;
    auto number = GetValidDamageNumber();
    if (!number) {
        core::Logger::LogError("cannot find a valid DamageNumber Componnet!! ");
        return;
    }
    number->ResetTransPosition(creature, buff);
    number->ShowDamageNumber(info);
}

namespace {

template <class T>
std::shared_ptr<T> Param(const std::any& p) {
    const auto* v = std::any_cast<std::shared_ptr<T>>(&p);
    return v ? *v : nullptr;
}

}  // namespace

void BattleDamageNumbers::OnDealCreatureDamage(core::Event_& e) {
    auto creature = Param<Creature>(e.param1);
    auto info = Param<DamageInfo>(e.param2);
    if (!info) return;
    addAttack(static_cast<double>(info->finalDamage));
    ShowDamageNumber(creature, info);
}

void BattleDamageNumbers::OnDealCreatureBuff(core::Event_& e) {
    auto info = Param<DamageInfo>(e.param2);
    if (!info || info->buffEffectFlag == BuffInfo::EffectFlags::Unknow) return;
    ShowDamageNumber(Param<Creature>(e.param1), info);
}

void BattleDamageNumbers::Reset() {
    m_damageNumbers.clear();
}

}  // namespace combat
