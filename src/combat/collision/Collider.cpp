/*
 * Keeps a collider's settings, its place in the collision world and the list of partners it
 * touches. Setters that affect the scan end in Sync, which refreshes the padded bounds and copies
 * flags, layer and bounds into the world's slot. The world decides when a touch begins or ends,
 * and the list is changed before the callback runs, so a callback asking Touched sees the new
 * state. TouchUpdate and ClearTouchedColliders walk the list with one shared cursor and count,
 * which EndCollision corrects as it removes entries.
 */
#include "combat/collision/Collider.h"

#include "combat/collision/PhysicsManager.h"
#include "core/Logger.h"
#include "engine/scene/Transform.h"

namespace combat {

Collider_::Collider_(const Collider_& o) : engine::Component(o) { engine::CopyOwnFields(*this, o); }

void Collider_::isTrigger(bool v) {
    m_isTrigger = v;
    Sync();
}

void Collider_::isActive(bool v) {
    m_isActive = v;
    Sync();
}

void Collider_::layer(int32_t v) {
    if (v < 0 || v > PhysicsManager::MAX_LAYER_COUNT) {
        core::Logger::LogError("Layer must in [0 - 31]...");
        return;
    }
    m_layer = v;
    Sync();
}

void Collider_::syncPosition(bool v) {
    m_syncPosition = v;
    PlaceObject();
}

void Collider_::position(const core::Vector3_& v) {
    m_position = v;
    if (m_syncPosition) PlaceObject();
    // The hook must run before Sync: a shape that follows the position has to move first, or the
    // world would receive the old bounds.
    OnPositionChanged();
    Sync();
}

void Collider_::offset(const core::Vector2_& v) {
    m_offset = v;
    OnOffsetChanged();
    Sync();
}

void Collider_::PlaceObject() {
    if (auto t = transform()) t->SetPosition(m_position.ToEngine());
}

void Collider_::AddLayerToTarget(int32_t layer) {
    if (layer < 0 || layer > PhysicsManager::MAX_LAYER_COUNT) return;
    // The shift is done unsigned so that bit 31, the sign bit of the stored mask, can be set too.
    // Layer 3 on an empty mask gives 8.
    m_targetMask = static_cast<int32_t>(static_cast<uint32_t>(m_targetMask) | (1u << layer));
}

void Collider_::RemoveLayerFromTarget(int32_t layer) {
    if (layer < 0 || layer > PhysicsManager::MAX_LAYER_COUNT) return;
    m_targetMask = static_cast<int32_t>(static_cast<uint32_t>(m_targetMask) & ~(1u << layer));
}

int32_t Collider_::FindTouched(const Collider_& other) const {
    for (std::size_t k = 0; k < m_touched.size(); ++k)
        if (m_touched[k].get() == &other) return static_cast<int32_t>(k);
    return -1;
}

bool Collider_::Touched(const Collider_& other) const { return FindTouched(other) >= 0; }

void Collider_::BeginCollision(Collider_& other) {
    if (Touched(other)) return;
    m_touched.push_back(std::static_pointer_cast<Collider_>(other.shared_from_this()));
    OnCollisionBegin(other);
}

void Collider_::EndCollision(Collider_& other) {
    const int32_t place = FindTouched(other);
    if (place < 0) return;
    // The list may hold the last reference.
    const std::shared_ptr<Collider_> keep = m_touched[static_cast<std::size_t>(place)];
    m_touched.erase(m_touched.begin() + place);
    if (place <= m_touchIdx) {
        --m_touchIdx;
        --m_touchCount;
    }
    OnCollisionEnd(other);
}

void Collider_::TouchUpdate(int32_t /*diff*/) {
    m_touchIdx = 0;
    m_touchCount = static_cast<int32_t>(m_touched.size());
    // Ending a partner beyond the cursor shortens the list but not the count, so the list size is
    // tested as well.
    while (m_touchIdx < m_touchCount && m_touchIdx < static_cast<int32_t>(m_touched.size())) {
        if (m_touchIdx < 0) {
            // Ends from a callback stepped the cursor back past the start: the same entries remain.
            m_touchCount -= m_touchIdx;
            m_touchIdx = 0;
        }
        const std::shared_ptr<Collider_> entry = m_touched[static_cast<std::size_t>(m_touchIdx)];
        if (entry->exists()) {
            // The cursor moves on before the callback. With partners A and B, ending A inside its
            // own callback takes the cursor from 1 back to 0, where B now stands.
            ++m_touchIdx;
            OnCollisionTouch(*entry);
        } else {
            m_touched.erase(m_touched.begin() + m_touchIdx);
            --m_touchCount;
        }
    }
}

void Collider_::ClearTouchedColliders() {
    m_touchIdx = 0;
    m_touchCount = static_cast<int32_t>(m_touched.size());
    while (m_touchIdx < m_touchCount) {
        if (m_touchIdx < 0) {
            m_touchCount -= m_touchIdx;
            m_touchIdx = 0;
        }
        if (m_touchIdx >= static_cast<int32_t>(m_touched.size())) break;
        const std::shared_ptr<Collider_> entry = m_touched[static_cast<std::size_t>(m_touchIdx)];
        EndCollision(*entry);
        entry->EndCollision(*this);
        // Undoes the step back that EndCollision made when it removed this entry, so the cursor is
        // again on the next partner.
        ++m_touchIdx;
    }
    m_touched.clear();
    m_touchIdx = m_touchCount = 0;
}

bool Collider_::UpdateSnapshot(int32_t /*idx*/) { return false; }

// The bounds are stored even without a slot, because the world copies m_bounds when the collider
// registers and does not ask the shape.
void Collider_::Sync() {
    m_bounds = Bounds().Padded();
    if (m_world && m_slot >= 0) m_world->SyncSlot(*this);
}

void Collider_::Awake() {
    m_isActive = true;
    if (auto* world = PhysicsManager::instance()) {
        world->Register(*this);
    } else {
        core::Logger::LogWarning("Collider {0} was created with no collision world; it never collides.", name());
    }
    OnCreated();
}

void Collider_::OnEnable() {
    m_running = true;
    Sync();
}

void Collider_::OnDisable() {
    m_running = false;
    Sync();
}

void Collider_::OnDestroy() {
    OnDestroyed();
    // Set before Sync so that the slot loses its exists flag and the next pass drops it. Clearing
    // m_slot afterwards cuts later setters off from the world.
    m_gone = true;
    Sync();
    m_slot = -1;
    m_touched.clear();
    m_touched.shrink_to_fit();
}

}  // namespace combat
