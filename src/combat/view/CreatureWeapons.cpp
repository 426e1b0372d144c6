// The weapon half of the creature view: part models cached under the weapon root, their effects, their
// binding to bones, their visibility and layers, and the weapon's animation controller.
#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachineKinds.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "combat/view/BindInfo.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/view/render/InvertHelper.h"
#include "core/LevelServices.h"
#include "core/Logger.h"
#include "core/SceneObject.h"
#include "engine/scene/Animator.h"
#include "engine/scene/Transform.h"
#include "util/Parse.h"
#include "util/SceneTree.h"

namespace view {

using core::Logger;

namespace {
// The name prefix is the only thing that tells the hands apart, in m_weapons as well as under the
// weapon root. A main-hand model must therefore not have a name that starts with it.
constexpr char kOffMark = '_';

bool IsOff(const engine::GameObject& o) { return !o.name().empty() && o.name()[0] == kOffMark; }

// "sword" stays "sword" in the main hand and becomes "_sword" in the off hand, so the same asset
// in both hands is cached as two separate models.
std::string PartName(const std::string& model, bool off) { return off ? std::string(1, kOffMark) + model : model; }

// The parent is set first, since the values that follow are local to it.
void PlaceUnder(const std::shared_ptr<engine::GameObject>& child, const std::shared_ptr<engine::GameObject>& parent) {
    child->SetParent(parent, false);
    auto t = child->transform();
    t->SetLocalPosition(engine::Vector3{});
    t->SetLocalRotation(engine::Quaternion::identity());
    t->SetLocalScale(engine::Vector3{1, 1, 1});
}
}  // namespace

std::shared_ptr<engine::GameObject> CreatureBehaviour::weaponRoot() {
    // Held weakly and tested with Live, so a root that was destroyed is looked up or made again.
    if (auto w = m_weapon.lock(); engine::Live(w)) return w;
    auto node = gameObject();
    if (!node) return nullptr;
    auto w = node->FindInDescendants("weapon");
    if (!w) w = engine::GameObject::CreateChild(node, "weapon");
    m_weapon = w;
    return w;
}

const std::vector<std::shared_ptr<EffectInvertHelper>>* CreatureBehaviour::weaponEffects(
    const engine::GameObject& model) const {
    // Null for a model that never went through UpdateWeaponEffects; a model without effects gives
    // an empty list instead.
    auto it = m_weaponEffects.find(model.GetInstanceID());
    return it == m_weaponEffects.end() ? nullptr : &it->second;
}

// Both results are stored before they are combined, so the animator is updated even when a model
// failed.
bool CreatureBehaviour::UpdateWeapon() {
    const bool models = UpdateWeaponModel(2);
    const bool animator = UpdateWeaponAnimator();
    return models && animator;
}

// For 0 only the main hand runs, for 1 only the off hand with the result starting at true, for 2
// both.
bool CreatureBehaviour::UpdateWeaponModel(int type) {
    bool result = type == 1 ? true : UpdateWeaponModel(false);
    // The call stands left of && on purpose: the other way round, a failed main hand would skip
    // the off hand.
    if (type != 0) result = UpdateWeaponModel(true) && result;
    // Has to follow the model update, as models just loaded are not on the weapon layers yet.
    SetWeaponLayer(9, 10);
    if (auto c = m_creature.lock(); c && !c->isDead) {
        c->UpdateInverter(true);
        UpdateWeaponEffectInvert();
    }
    return result;
}

// Swaps one hand's parts: resolve the config, bring the old models back to the root, hide them,
// then show, collect and bind the new ones. When it returns false, the hand's stored config and
// models are as they were before.
bool CreatureBehaviour::UpdateWeaponModel(bool off) {
    auto c = m_creature.lock();
    auto root = weaponRoot();
    if (!c || !root) return false;
    const int32_t weaponID = off ? c->offWeaponID() : c->weaponID();
    const int32_t itemID = off ? c->offWeaponItemID() : c->weaponItemID();
    auto w = action::WeaponInfo::GetWeapon(weaponID, itemID);
    // From here on w is never null; a weapon that was not found is an empty one without parts.
    if (!w) w = Weapon::empty();
    if (off) {
        m_offWeaponInfo = w;
    } else {
        // Only the main hand with an ID up to 99 treats a missing config as an error. Higher IDs
        // and the off hand go on with the empty weapon, which clears the hand.
        if (weaponID <= 99 && w->isEmpty) {
            Logger::LogError("Could not find weapon config [{0}:{1}]", weaponID, itemID);
            return false;
        }
        m_weaponInfo = w;
    }
    // This hand's models go back to the root; the other hand's stay where they hang.
    for (auto it = m_weapons.begin(); it != m_weapons.end();) {
        // The return to the root matters for the cache: the lookup further down searches the
        // root's children, so a part left on a bone would be missed and loaded a second time.
        if (engine::Live(*it) && IsOff(**it) == off) {
            (*it)->SetParent(root, false);
            it = m_weapons.erase(it);
        } else {
            ++it;
        }
    }
    // Works on the root's children, so the old models must be back there by now.
    util::SceneTreeFunctions::DisableAllChildren(root->transform(), kOffMark, off);
    if (w->singleWeapons.empty()) return true;
    action::StateMachineState* state = c->currentState();
    // The off hand follows the current state, and is shown when there is none; the main hand
    // always starts visible.
    const bool shown = off && state ? state->showOffWeapon() : true;
    // A part without a model name or a loadable asset is logged and skipped; the others still
    // appear and the method still returns true.
    for (const auto& sw : w->singleWeapons) {
        if (sw.model.empty()) {
            Logger::LogError("Invalid weapon config [weapon:{0}, itemID:{1}, index:{2}, name:{3}]", w->weaponID,
                             w->weaponItemId, sw.index, w->name);
            continue;
        }
        const std::string n = PartName(sw.model, off);
        auto model = root->FindChild(n);
        if (!model) {
            model = level::LevelServices::getPreloadObject(sw.model, true);
            if (model) {
                model->SetName(n);
                // Runs only for a model that was just loaded. A cached one keeps the effects
                // attached to it the first time.
                UpdateWeaponEffects(model, *w, sw);
            } else {
                Logger::LogError("Could not load weapon model [{0}]", sw.model);
            }
        }
        if (!model) continue;
        model->SetActive(shown);
        // Also puts a fresh model under the root, where the next weapon change will find it. The
        // bind that follows moves it on to its bone.
        PlaceUnder(model, root);
        m_weapons.push_back(model);
    }
    if (off) {
        if (auto offSet = boot::ConfigManager::Get<action::StateMachineInfoOff>(1))
            SetWeaponBind(offSet->defaultWeaponBinds, true);
    } else if (state) {
        // Without a current state the main hand's parts stay at the root until a state binds them.
        SetWeaponBind(state->bindInfo(), false);
    }
    Logger::LogInfo("{2}eapon changed to [{0}: {3}:{1}]", w->weaponID, w->weaponItemId, off ? "Off W" : "W", w->name);
    return true;
}

void CreatureBehaviour::UpdateWeaponEffects(const std::shared_ptr<engine::GameObject>& model, const Weapon& wi,
                                            const action::WeaponInfo::SingleWeapon& sw) {
    if (!model) return;
    // Keyed by the model's instance ID and only appended to, so a second call for the same model
    // would attach its effects twice.
    auto& list = m_weaponEffects[model->GetInstanceID()];
    for (const auto& name : util::ParseFunctions::ParseString<std::string>(sw.effects.value_or(""))) {
        auto eff = level::LevelServices::getPreloadObjectFromPool(name);
        if (!eff) {
            Logger::LogError("Could not load weapon effect [{0}] in weapon [{1}:{2}]", name, wi.weaponID, sw.index);
            continue;
        }
        auto helper = eff->GetComponent<EffectInvertHelper>();
        if (!helper) {
            Logger::LogError("Invalid weapon effect [{0}] in weapon [{1}:{2}]", name, wi.weaponID, sw.index);
            // An effect that cannot be mirrored is not used: it is offered back to the pool, and
            // destroyed when the pool does not take it.
            if (!level::LevelServices::backEffect(eff)) engine::Destroy(eff);
            continue;
        }
        eff->SetName(name);
        eff->SetActive(true);
        // A weapon effect lives as long as its weapon model.
        if (auto autoDestroy = eff->GetComponent<core::AutoDestroy>()) autoDestroy->SetEnabled(false);
        list.push_back(helper);
        PlaceUnder(eff, model);
    }
}

// Covers only the models now in m_weapons. Effects on cached models keep an old facing until the
// model is equipped again, when UpdateWeaponModel calls this for a living creature.
void CreatureBehaviour::UpdateWeaponEffectInvert() {
    auto c = m_creature.lock();
    if (!c) return;
    const bool inverted = !c->isForward();
    for (const auto& model : m_weapons) {
        if (!engine::Live(model)) continue;
        auto it = m_weaponEffects.find(model->GetInstanceID());
        if (it == m_weaponEffects.end()) continue;
        for (const auto& helper : it->second)
            if (engine::Live(helper)) helper->inverted(inverted);
    }
}

bool CreatureBehaviour::UpdateWeaponAnimator() {
    auto c = m_creature.lock();
    if (!c) return false;
    const std::string name = combat::Creature::GetAnimatorName(c->weaponID(), c->gender, !c->isCombat);
    auto asset = level::LevelServices::getPreloadObject(name, false);
    // The preloaded asset serves only as the carrier of a controller; its own animator is never
    // played.
    auto source = asset ? asset->GetComponent<engine::Animator>() : nullptr;
    auto controller = source ? source->controller() : nullptr;
    auto animator = c->animator();
    if (!controller) {
        Logger::LogError("ChangeWeapon: {0}", "Could not load weapon animator [" + name + "]");
        return false;
    }
    // A creature without an animator counts as success, since there is nothing to switch.
    if (!animator) return true;
    animator->SetController(controller);
    if (auto o = gameObject(); o && o->activeInHierarchy()) {
        // Culling is lifted for this one update of zero length, so the new controller's first pose
        // is applied at once even when the creature is off screen.
        animator->cullingMode = engine::Animator::CullingMode::AlwaysAnimate;
        animator->Update(0.0f);
    }
    animator->cullingMode = engine::Animator::CullingMode::CullUpdateTransforms;
    return true;
}

void CreatureBehaviour::SetWeaponBind(const std::vector<WeaponBind>& binds, bool off) {
    for (const auto& b : binds) SetWeaponBind(b.index, b.bindID, off);
}

namespace {
// The model of a hand's part, compared without building its name (state entries look parts up every time).
bool IsPart(const std::string& name, const std::string& model, bool off) {
    if (!off) return name == model;
    // For "_sword" and "sword" the sizes are 6 and 5 + 1, the first character is the mark and the
    // rest from position 1 matches.
    return name.size() == model.size() + 1 && name[0] == kOffMark && name.compare(1, std::string::npos, model) == 0;
}

// Searches the models in use, not the cache under the root, so a part of an earlier weapon is not
// found.
std::shared_ptr<engine::GameObject> FindPart(const std::vector<std::shared_ptr<engine::GameObject>>& weapons,
                                             const std::string& model, bool off) {
    if (model.empty()) return nullptr;
    for (const auto& m : weapons)
        if (engine::Live(m) && IsPart(m->name(), model, off)) return m;
    return nullptr;
}
}  // namespace

// Goes from the part index to the config entry, from its model name to the live model, and from
// the bind ID to a bone. If any link is missing the part stays where it is. An off-hand part that
// is missing is passed over silently, since default binds may name parts the weapon does not have.
void CreatureBehaviour::SetWeaponBind(int32_t index, int32_t bindID, bool off) {
    if (m_weapons.empty()) return;
    const auto& w = off ? m_offWeaponInfo : m_weaponInfo;
    const std::string* model = nullptr;
    if (w)
        for (const auto& sw : w->singleWeapons)
            if (sw.index == index) {
                model = &sw.model;
                break;
            }
    auto m = model ? FindPart(m_weapons, *model, off) : nullptr;
    if (!m) {
        if (!off && w)
            Logger::LogWarning(
                "Set weapon bind failed, could not find weapon index {0} from current weapon [{1}: {3}:{2}]", index,
                w->weaponID, w->weaponItemId, w->name);
        return;
    }
    auto r = boot::ConfigManager::Get<BindInfo>(bindID);
    if (!r) return;
    auto node = gameObject();
    auto bone = node ? node->FindInDescendants(r->bone) : nullptr;
    if (!bone) {
        Logger::LogWarning("CreatureBehaviour::SetWeaponBind: Could not bind weapon, could not find bind config [{0}]",
                           bindID);
        return;
    }
    // The bone becomes the parent first, because position and angles are set relative to it. The
    // configured offset is in tenths: 5 becomes 0.5.
    m->SetParent(bone, true);
    m->transform()->SetLocalPosition(r->offset * 0.1f);
    m->transform()->SetLocalEulerAngles(r->rotation);
}

void CreatureBehaviour::SetWeaponVisibility(int32_t index, bool visible, bool off) {
    const auto& w = off ? m_offWeaponInfo : m_weaponInfo;
    if (!w) return;
    for (const auto& sw : w->singleWeapons) {
        if (index >= 0 && sw.index != index) continue;
        auto m = FindPart(m_weapons, sw.model, off);
        // A single part that has no model ends the call, with a warning for the main hand; when
        // the whole hand is set, missing parts are skipped and the rest still switch.
        if (index >= 0 && !m) {
            if (!off)
                Logger::LogWarning(
                    "Set weapon visibility failed, could not find weapon index {0} from current weapon [{1}: {3}:{2}]",
                    index, w->weaponID, w->weaponItemId, w->name);
            return;
        }
        if (m) m->SetActive(visible);
        if (index >= 0) return;
    }
}

void CreatureBehaviour::SetWeaponLayer(int layer, int layerOff) {
    // Both hands share the list, so the layer is chosen by each model's name mark.
    for (const auto& m : m_weapons)
        if (engine::Live(m)) SetTreeLayer(*m, IsOff(*m) ? layerOff : layer);
}

void SetTreeLayer(engine::GameObject& node, int layer) {
    // Tested before SetLayer, so the Bip001 node itself is left alone too. A weapon hanging on a
    // bone below it is therefore not reached from the model, which is why SetWeaponLayer starts a
    // walk at each weapon.
    if (node.name() == "Bip001") return;  // skeletons keep their layer
    node.SetLayer(layer);
    for (const auto& c : node.children()) SetTreeLayer(*c, layer);
}

}  // namespace view
