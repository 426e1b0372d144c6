/*
 * Swings bones by simulating a tip point for each one and turning the bone towards it.
 * SpringManager gathers bones and colliders from its hierarchy in Initialize, then steps the bones
 * from LateUpdate with a shared ratio and wind force. Each bone integrates its tip, pushes it out
 * of colliders and blends its rotation. Manager, bones and colliders keep parameter sets by weapon
 * ID, and a weapon change copies the matching set into their live fields. Bones need their Awake
 * and Start values, the rest rotation and the spring length, before the first step.
 */
#include "combat/view/render/SpringBones.h"

#include <algorithm>
#include <cmath>

#include "core/Game.h"
#include "core/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Clock.h"

namespace view {

using engine::Quaternion;
using engine::Vector3;

namespace {

// The pointer leads into the vector, so adding or removing a set can invalidate it.
template <class P>
P* FindParam(std::vector<P>& list, int weaponID) {
    for (auto& p : list)
        if (p.weaponID == weaponID) return &p;
    return nullptr;
}

// The set saved under ID 0 is the default. With sets 0 and 3 saved, weapon 5 gets set 0; with just
// set 3 saved it gets null, and callers then keep their live values.
template <class P>
P* ParamOrFallback(std::vector<P>& list, int weaponID) {
    if (auto* p = FindParam(list, weaponID)) return p;
    return FindParam(list, 0);
}

// A negative ID removes all sets.
template <class P>
void RemoveParams(std::vector<P>& list, int weaponID) {
    std::erase_if(list, [weaponID](const P& p) { return weaponID < 0 || p.weaponID == weaponID; });
}

template <class P>
std::vector<int> SavedIDs(const std::vector<P>& list) {
    std::vector<int> ids;
    for (const auto& p : list) ids.push_back(p.weaponID);
    return ids;
}

// Quintic ease from 0 to 1 whose slope and curvature vanish at both ends, so neighbouring noise
// cells join without a kink. At 0.5 it gives 0.125 * (0.5 * -12 + 10) = 0.5.
float Fade(float t) { return t * t * t * (t * (t * 6 - 15) + 10); }

// A fixed gradient per lattice point, from a small integer hash.
float Gradient(int i) {
    // Unsigned arithmetic wraps by definition, so negative lattice points hash without overflow
    // trouble.
    uint32_t h = static_cast<uint32_t>(i) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    // The low 16 bits, 0 to 65535, map to -1 to 1.
    return static_cast<float>(h & 0xFFFF) / 32767.5f - 1.0f;
}

}  // namespace

// ---- colliders -----------------------------------------------------------------------------------------------

void SpringCollider::UpdateParams(int weaponID) {
    if (auto* p = ParamOrFallback(m_weaponParams, weaponID)) radius = p->radius;
}

// A created set starts from the live radius, so saving a new weapon does not change how the
// collider behaves.
SpringCollider::WeaponParam* SpringCollider::GetWeaponParam(int weaponID, bool create) {
    if (auto* p = FindParam(m_weaponParams, weaponID)) return p;
    if (!create) return nullptr;
    m_weaponParams.push_back({weaponID, radius});
    return &m_weaponParams.back();
}

// ---- bones ---------------------------------------------------------------------------------------------------

void SpringBone::Awake() { originRotation = transform()->localRotation(); }

// Setting both tip positions to the same point gives the first step zero velocity. Without a tip
// child nothing is measured.
void SpringBone::Start() {
    auto tipT = child.lock();
    if (!tipT) return;
    m_springLength = Vector3::Distance(transform()->position(), tipT->position());
    m_currTipPos = m_prevTipPos = tipT->position();
}

// Puts the tip back on the sphere of radius m_springLength around the bone at p, keeping its
// direction. With length 2 and p at the origin, a tip at (0, 0, 5) returns to (0, 0, 2).
void SpringBone::KeepLength(const Vector3& p) { m_currTipPos = p + (m_currTipPos - p).normalized() * m_springLength; }

void SpringBone::UpdateSpring(float dynamicRatio, const Vector3& springForce) {
    auto t = transform();
    // Back to the rest pose first, so that r is the rest rotation under the parent's present pose
    // and the previous step's swing does not add up.
    t->SetLocalRotation(originRotation);
    const Quaternion r = t->rotation();
    const Vector3 p = t->position();
    // Velocity is not stored; it is the distance the tip moved in the last step.
    const Vector3 v = m_currTipPos - m_prevTipPos;
    // Stiffness pulls along the rest direction and drag takes away a share of the velocity: with
    // dragForce 0.4, a movement of 0.1 carries on as 0.06. The terms are amounts per call, as no
    // time step enters.
    const Vector3 f = (r * boneAxis) * stiffnessForce - v * dragForce + springForce;
    const Vector3 t0 = m_currTipPos;
    m_currTipPos = m_currTipPos + v + f;
    KeepLength(p);
    // Takes the tip from before this step. The collider pushes that follow move just the current
    // tip, so they count as velocity next time.
    m_prevTipPos = t0;
    for (const auto& w : colliders)
        if (auto c = w.lock()) UpdateColliders(*c, p);
    if (auto c = m_chest.lock()) UpdateColliders(*c, p);
    if (auto c = m_waist.lock()) UpdateColliders(*c, p);
    const Vector3 a = t->TransformDirection(boneAxis);
    // The transform still has its rest rotation here, so q is the turn from the rest direction to
    // the simulated tip.
    const Quaternion q = Quaternion::FromToRotation(a, m_currTipPos - p);
    // A ratio of 0 gives the rest pose and 1 points the bone fully at the tip.
    t->SetRotation(Quaternion::Lerp(r, q * r, dynamicRatio));
}

void SpringBone::UpdateColliders(const SpringCollider& collider, const Vector3& p) {
    auto go = collider.gameObject();
    // A collider whose object is switched off is ignored, which is how SetExtendColliderState
    // takes effect on the bones.
    if (!go || !go->activeSelf()) return;
    const Vector3 c = collider.transform()->position();
    const Vector3 d = m_currTipPos - c;
    const float s = radius + collider.radius;
    // Two spheres: with radii 0.1 and 0.2, a tip 0.25 from the centre is moved out to 0.3.
    // KeepLength then has the last word, so the final distance can differ from 0.3.
    if (d.magnitude() <= s) {
        m_currTipPos = c + d.normalized() * s;
        KeepLength(p);
    }
}

void SpringBone::UpdateParams(int weaponID, const std::shared_ptr<SpringCollider>& chest,
                              const std::shared_ptr<SpringCollider>& waist) {
    // Exclusion is applied even when no parameter set exists for the weapon.
    SetEnabled(!IsWeaponExcluded(weaponID));
    auto* w = ParamOrFallback(m_weaponParams, weaponID);
    if (!w) return;
    radius = w->radius;
    stiffnessForce = w->stiffnessForce;
    dragForce = w->dragForce;
    threshold = w->threshold;
    colliders = w->colliders;
    hasChestCollider = w->hasChestCollider;
    hasWaistCollider = w->hasWaistCollider;
    // An unset flag clears the link, so a collider used with the previous weapon does not linger.
    m_chest = hasChestCollider ? chest : nullptr;
    m_waist = hasWaistCollider ? waist : nullptr;
}

bool SpringBone::IsWeaponExcluded(int weaponID) const {
    return std::find(m_excludeWeapons.begin(), m_excludeWeapons.end(), weaponID) != m_excludeWeapons.end();
}

// Erasing first keeps an ID in the list at most once. The change reaches the bone at its next
// UpdateParams.
void SpringBone::ExculeWeapon(int weaponID, bool exclude) {
    std::erase(m_excludeWeapons, weaponID);
    if (exclude) m_excludeWeapons.push_back(weaponID);
}

SpringBone::WeaponParam* SpringBone::GetWeaponParam(int weaponID, bool create) {
    if (auto* p = FindParam(m_weaponParams, weaponID)) return p;
    if (!create) return nullptr;
    m_weaponParams.push_back({weaponID, radius, stiffnessForce, dragForce, threshold, false, false, colliders});
    return &m_weaponParams.back();
}

// ---- the manager ---------------------------------------------------------------------------------------------

void SpringManager::Awake() {
    // The chest and waist colliders are looked up below the nearest ancestor that has a manager,
    // so a nested manager uses those of the body it hangs on.
    auto parent = SearchParentNode(*this);
    if (auto c = parent->gameObject()->FindInDescendants(COLLIDER_NAME_CHEST))
        m_chest = c->GetComponent<SpringCollider>();
    if (auto w = parent->gameObject()->FindInDescendants(COLLIDER_NAME_WAIST))
        m_waist = w->GetComponent<SpringCollider>();
}

// Runs once; later calls return at the flag. The lists must be filled before the parameters are
// handed out, and that is done directly because the currentWeapon setter ignores an unchanged
// value.
void SpringManager::Initialize() {
    if (m_initialized) return;
    m_initialized = true;
    auto root = SearchRootNode(*this);
    SearchSpringBones(root, root, m_bones);
    SearchSpringColliders(root, root, m_colliders);
    UpdateParams(m_currentWeapon);
    UpdateBonesAndColliders();
}

void SpringManager::LateUpdate() {
    if (!m_initialized || core::Game::paused()) return;
    UpdateBones(engine::Time::time());
}

float SpringManager::Noise(float t) {
    // 1-D gradient noise along t (the second coordinate is 0), mapped into 0..1.
    const int i = static_cast<int>(std::floor(t));
    // Because i is rounded down, f stays within 0 to 1 for negative t too. On a lattice point f is
    // 0 and the result is 0.5; halfway between gradients 1 and -1 both a and b are 0.5, giving 1.
    const float f = t - static_cast<float>(i);
    const float a = Gradient(i) * f, b = Gradient(i + 1) * (f - 1);
    const float n = a + (b - a) * Fade(f);  // within −0.5..0.5
    return std::clamp(n + 0.5f, 0.0f, 1.0f);
}

void SpringManager::UpdateBones(float t) {
    if (dynamicRatio == 0) return;
    // With wind off, springForce keeps whatever value it holds and still acts on the bones.
    if (m_simulateWind) springForce = windStrength * Noise(t);
    for (const auto& w : m_bones) {
        auto b = w.lock();
        // A bone takes part once the ratio reaches its threshold: at ratio 0.3 a bone with
        // threshold 0.5 is skipped and keeps its current rotation.
        if (!b || !b->enabled() || !b->gameObject()->activeInHierarchy() || dynamicRatio < b->threshold) continue;
        b->UpdateSpring(dynamicRatio, springForce);
    }
}

// Choosing the weapon already in force does nothing, so edits to its parameter set are not picked
// up this way.
void SpringManager::currentWeapon(int value) {
    if (value == m_currentWeapon) return;
    core::Logger::LogInfo("Spring manager: Current weapon changed to {0} from {1}.", value, m_currentWeapon);
    m_currentWeapon = value;
    UpdateParams(value);
    UpdateBonesAndColliders();
}

void SpringManager::simulateWind(bool value) {
    if (value == m_simulateWind) return;
    m_simulateWind = value;
    // Clears the last gust, which would otherwise go on pushing the bones as a constant force.
    if (!value) springForce = {};
}

void SpringManager::UpdateParams(int weaponID) {
    if (auto* p = ParamOrFallback(m_weaponParams, weaponID)) {
        dynamicRatio = p->dynamicRatio;
        windStrength = p->windStrength;
    }
}

void SpringManager::UpdateBonesAndColliders() {
    const auto c = chest(), w = waist();
    for (const auto& b : m_bones)
        if (auto bone = b.lock()) bone->UpdateParams(m_currentWeapon, c, w);
    for (const auto& x : m_colliders)
        if (auto col = x.lock()) col->UpdateParams(m_currentWeapon);
    // Chest and waist may belong to an ancestor's hierarchy and be absent from m_colliders, so
    // they are updated separately. If they are in both, the same radius is just assigned again.
    if (c) c->UpdateParams(m_currentWeapon);
    if (w) w->UpdateParams(m_currentWeapon);
}

void SpringManager::SetState(bool enable) {
    if (enabled() == enable) return;
    // Bones return to their rest rotation before the manager stops; otherwise they would stay
    // frozen in mid-swing.
    if (!enable)
        for (const auto& b : m_bones)
            if (auto bone = b.lock()) bone->transform()->SetLocalRotation(bone->originRotation);
    SetEnabled(enable);
}

void SpringManager::SetExtendColliderState(bool enable) {
    if (auto c = chest()) c->gameObject()->SetActive(enable);
    if (auto w = waist()) w->gameObject()->SetActive(enable);
}

// A new set is seeded with the live ratio and wind strength.
SpringManager::WeaponParam* SpringManager::GetWeaponParam(int weaponID, bool create) {
    if (auto* p = FindParam(m_weaponParams, weaponID)) return p;
    if (!create) return nullptr;
    m_weaponParams.push_back({weaponID, dynamicRatio, windStrength});
    return &m_weaponParams.back();
}

// Collects parents before children, so UpdateBones moves a parent first and its child then reads
// the new pose. The walk stops at a node with another manager, whose bones are that manager's own.
void SpringManager::SearchSpringBones(const std::shared_ptr<engine::Transform>& root,
                                      const std::shared_ptr<engine::Transform>& node,
                                      std::vector<std::weak_ptr<SpringBone>>& list) {
    auto go = node->gameObject();
    if (auto m = go->GetComponent<SpringManager>(); m && m->transform() != root) return;
    if (auto b = go->GetComponent<SpringBone>()) list.push_back(b);
    for (int i = 0; i < node->childCount(); ++i) SearchSpringBones(root, node->GetChild(i), list);
}

// Same walk and same border as for the bones.
void SpringManager::SearchSpringColliders(const std::shared_ptr<engine::Transform>& root,
                                          const std::shared_ptr<engine::Transform>& node,
                                          std::vector<std::weak_ptr<SpringCollider>>& list) {
    auto go = node->gameObject();
    if (auto m = go->GetComponent<SpringManager>(); m && m->transform() != root) return;
    if (auto c = go->GetComponent<SpringCollider>()) list.push_back(c);
    for (int i = 0; i < node->childCount(); ++i) SearchSpringColliders(root, node->GetChild(i), list);
}

// Prefers the skeleton under "model", then a direct child "Bip001", and falls back to the
// manager's own node.
std::shared_ptr<engine::Transform> SpringManager::SearchRootNode(const SpringManager& manager) {
    auto go = manager.gameObject();
    if (auto n = go->Find("model/Bip001")) return n->transform();
    if (auto n = go->FindChild("Bip001")) return n->transform();
    return manager.transform();
}

// The search starts above the manager, so its own component does not count; with no managing
// ancestor it returns its own transform.
std::shared_ptr<engine::Transform> SpringManager::SearchParentNode(const SpringManager& manager) {
    for (auto p = manager.gameObject()->parent(); p; p = p->parent())
        if (p->GetComponent<SpringManager>()) return p->transform();
    return manager.transform();
}

// ---- editing the parameter sets ----

void SpringCollider::RemoveWeaponParam(int weaponID) { RemoveParams(m_weaponParams, weaponID); }

void SpringBone::RemoveWeaponParam(int weaponID) { RemoveParams(m_weaponParams, weaponID); }

// Does nothing if the source set is missing; a missing target set is created. Live values stay as
// they are until parameters are next applied.
void SpringBone::CopyParams(int from, int to) {
    if (auto* source = FindParam(m_weaponParams, from)) {
        const WeaponParam copy = *source;  // the target may be appended and move the list
        GetWeaponParam(to, true)->CopyFrom(&copy);
    }
}

std::vector<int> SpringBone::GetSavedWeaponIDs() const { return SavedIDs(m_weaponParams); }

void SpringManager::RemoveWeaponParam(int weaponID) { RemoveParams(m_weaponParams, weaponID); }

void SpringManager::CopyParams(int from, int to) {
    if (auto* source = FindParam(m_weaponParams, from)) {
        // Copied by value because GetWeaponParam may grow the list and leave source dangling.
        const WeaponParam copy = *source;
        GetWeaponParam(to, true)->CopyFrom(&copy);
    }
}

std::vector<int> SpringManager::GetSavedWeaponIDs() const { return SavedIDs(m_weaponParams); }

}  // namespace view
