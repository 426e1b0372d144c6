/*
 * Turns state codes into fired flags, kept apart for keyboard, touch and custom pushes.
 * UpdateState and UpdateTouchState both go through Transition, which asks CheckFired about the new
 * code and then updates the press time of that source. A press also wipes the press time of the
 * keys in the mutex list, so a delay they were counting is lost. Config records sit in a cache by
 * ID that InitializeOnce fills.
 */
#include "settings/InputKey.h"

#include "boot/config/ConfigManager.h"
#include "engine/time/Clock.h"
#include "util/Parse.h"

namespace settings {
namespace {

std::unordered_map<int32_t, std::shared_ptr<InputKeyInfo>>& Cache() {
    static std::unordered_map<int32_t, std::shared_ptr<InputKeyInfo>> cache;
    return cache;
}

bool IsOneShot(InputKeyType t) {
    return t == InputKeyType::Down || t == InputKeyType::Up || t == InputKeyType::Click ||
           t == InputKeyType::DoubleClick;
}

}  // namespace

void InputKeyInfo::InitializeOnce() {
    auto& cache = Cache();
    cache.clear();
    for (const auto& record : boot::ConfigManager::GetAll<InputKeyInfo>())
        if (record) cache[record->ID] = record;
}

std::shared_ptr<InputKeyInfo> InputKeyInfo::GetCachedKeyInfo(int32_t id) {
    auto it = Cache().find(id);
    return it == Cache().end() ? nullptr : it->second;
}

void InputKeyInfo::ClearCache() { Cache().clear(); }

void InputKey::Set(int32_t _ID, std::string _key, InputKeyType _type, TouchID _touchID, int32_t _touchIndex,
                   int32_t _delay, int32_t _value, std::string _name, std::string _desc) {
    ID = _ID;
    key = std::move(_key);
    type = _type;
    touchID = _touchID;
    touchIndex = _touchIndex;
    delay(_delay);
    value = _value;
    name = std::move(_name);
    desc = std::move(_desc);
    bindDirection = 0;
    oneShot = IsOneShot(type);
    isInstant = type != InputKeyType::Hold;
    m_lastDownTime = m_lastTouchDownTime = 0;
    m_customFired = m_fired = m_touchFired = false;
    mutexKeys.clear();
    ClearMutexList();
}

void InputKey::Set(const std::shared_ptr<InputKeyInfo>& config) {
    if (!config) {
        Set(-1, {}, InputKeyType::Down, TouchID::None, 0, 0, 0, {}, {});
        return;
    }
    Set(config->ID, config->virtualName, config->type, config->touchID, config->touchIndex, config->delay,
        config->value, config->name, config->desc);
    // The call above clears both fields, so they are filled in after it; the mutex list itself
    // stays empty until UpdateMutexList runs.
    bindDirection = config->bindDirection;
    mutexKeys = config->mutexKeys;
}

void InputKey::delay(int32_t ms) {
    m_delay = ms;
    floatDelay = static_cast<float>(ms) * 0.001f;
}

std::vector<int32_t> InputKey::ParseMutexIds() const {
    return util::ParseFunctions::ParseString<int32_t>(mutexKeys, false, " ;");
}

void InputKey::Reset() {
    m_state = m_touchState = 0;
    m_customFired = m_fired = m_touchFired = false;
    m_lastDownTime = m_lastTouchDownTime = -1;
}

// On a down code the time compared here is still that of the previous press. For DoubleClick with
// a delay of 300 ms, a press at 10.0 s followed by one at 10.2 s fires on the second, as 0.2 <=
// 0.3.
bool InputKey::CheckFired(int32_t _state, bool touch) const {
    const float t = touch ? m_lastTouchDownTime : m_lastDownTime;
    const float now = engine::Time::time();
    switch (type) {
        case InputKeyType::Down: return _state == InputStates::DOWN;
        case InputKeyType::Up: return _state == InputStates::UP;
        case InputKeyType::Click: return _state == InputStates::UP && now - t <= floatDelay;
        case InputKeyType::DoubleClick: return _state == InputStates::DOWN && now - t <= floatDelay;
        case InputKeyType::Press:
        case InputKeyType::Hold:
            // A wiped time of -1 fails t > 0, so a key reset by a mutex key cannot fire while it
            // merely stays held.
            if (_state == InputStates::HELD) return t > 0 && (floatDelay < 0 || now - t >= floatDelay);
            if (_state == InputStates::DOWN) return floatDelay < 0;
            return false;
    }
    return false;
}

// The order matters: CheckFired must see the old press time. A fired DoubleClick clears it, so a
// third press begins a new pair; a fired Press clears it, so the next held update no longer fires,
// while Hold stays fired as long as it is held.
void InputKey::Transition(int32_t v, int32_t& state, bool& fired, float& lastDown, bool touch) {
    state = v;
    fired = CheckFired(v, touch);
    const bool pressOrHold = type == InputKeyType::Press || type == InputKeyType::Hold;
    if (v < 0) lastDown = -1;
    else if (v == 0 && pressOrHold) lastDown = -1;
    else if ((type == InputKeyType::DoubleClick || type == InputKeyType::Press) && fired) lastDown = -1;
    else if (v == InputStates::DOWN) lastDown = engine::Time::time();
}

// Returns whether the flag flipped, not whether it is set, so the caller can report a change once.
bool InputKey::UpdateState(int32_t _state) {
    const bool before = m_fired;
    Transition(_state, m_state, m_fired, m_lastDownTime, false);
    if (m_state == InputStates::DOWN) UpdateMutexTime(false);
    return before != m_fired;
}

bool InputKey::UpdateTouchState(int32_t _touchState) {
    const bool before = m_touchFired;
    Transition(_touchState, m_touchState, m_touchFired, m_lastTouchDownTime, true);
    if (m_touchState == InputStates::DOWN) UpdateMutexTime(true);
    return before != m_touchFired;
}

bool InputKey::SetFired(bool _fired) {
    const bool before = m_customFired;
    m_customFired = _fired;
    if (_fired) UpdateMutexTime(false);
    return before != m_customFired;
}

// Wipes the time of the given source only; keys that no longer exist are skipped.
void InputKey::UpdateMutexTime(bool touch) {
    for (const auto& weak : m_mutexKeys)
        if (auto other = weak.lock()) other->ResetLastDownTime(touch);
}

void InputKey::ResetLastDownTime(bool touch) { (touch ? m_lastTouchDownTime : m_lastDownTime) = -1; }

}  // namespace settings
