/*
 * Feeds the virtual keys from keyboard, touch and custom buttons and reports flips of their fired
 * flags to onInputChanged. The key tables are static, while polling and the on/off switch belong
 * to the single instance, whose host object calls UpdateKeyInput from its update. Until the keys
 * are loaded the count is 0, and loops and lookups find nothing. Keyboard and touch updates
 * collect their flips in m_changedKeys and send them as one batch; a custom push sends its key
 * through slot 0.
 */
#include "settings/InputManager.h"

#include "boot/config/ConfigManager.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/Logger.h"
#include "engine/input/Input.h"
#include "engine/platform/Random.h"
#include "engine/scene/Engine.h"
#include "settings/ManagerHost.h"

namespace settings {

core::Hook<bool()> InputManager::guideHoldsInput{"InputManager::guideHoldsInput"};

void InputManager::Awake() {
    SingletonBehaviourOf<InputManager>::Awake();
    if (refused) return;
    host();
}

void InputManager::OnEngineDestroy() {
    // The callback holds a raw this, so it is cut before the instance goes away.
    if (auto h = m_host.lock()) h->onUpdate = nullptr;
    SingletonBehaviourOf<InputManager>::OnEngineDestroy();
}

std::shared_ptr<ManagerHost> InputManager::host() {
    // Reuses the host while its game object lives; otherwise a new one is made and wired up again.
    auto h = m_host.lock();
    if (!h || !h->gameObject()) {
        h = ManagerHost::Create("_inputManager");
        h->onUpdate = [this] {
            if (m_enabled && instance() == this) UpdateKeyInput();
        };
        m_host = h;
    }
    return h;
}

void InputManager::Reset() {
    if (auto* m = instance()) {
        if (auto h = m->m_host.lock())
            if (auto go = h->gameObject()) engine::DestroyImmediate(go);
        m->OnEngineDestroy();
    }
    m_inputKeys.clear();
    m_changedKeys.clear();
    s_inputKeyCount = 0;
    s_initialized = false;
    s_forceKeyId = 0;
    onInputChanged.Clear();
    onInputEnableDisable.Clear();
    InputKeyInfo::ClearCache();
}

// --- Building the keys ---

void InputManager::Initialize() {
    if (s_initialized) return;
    // Set before loading, so an empty table is reported once and not read again by later calls.
    s_initialized = true;
    LoadInputKeys();
}

void InputManager::LoadInputKeys() {
    const auto records = boot::ConfigManager::GetAll<InputKeyInfo>();
    s_inputKeyCount = static_cast<int32_t>(records.size());
    // Both arrays get one slot per record, so a batch cannot outgrow m_changedKeys. With 5 records
    // of which 2 are skipped, slots 0 to 2 hold keys, slots 3 and 4 stay null, and the count
    // becomes 3.
    m_inputKeys.assign(records.size(), nullptr);
    m_changedKeys.assign(records.size(), nullptr);
    if (records.empty()) {
        core::Logger::LogError(
            "InputManager::Initialize: Could not load input keys from config [config_inputkeyinfos], table is empty!");
        return;
    }
    int32_t built = 0;
    for (const auto& record : records) {
        if (!record) continue;
        if (record->virtualName.empty()) {
            if (record->ID >= 1) {
                core::Logger::LogError("InputManager::Initialize: Invalid input key config:");
                core::Logger::LogError("{0}", configxml::ConfigExtendedMethods::ToXml(*record, "item", 1));
            }
            continue;
        }
        m_inputKeys[static_cast<size_t>(built++)] = std::make_shared<InputKey>(record);
    }
    // The count must be final before the mutex lists are built, because GetKey searches only that
    // many slots. The separate pass lets a key refer to one that stands later in the table.
    s_inputKeyCount = built;
    for (int32_t i = 0; i < built; ++i)
        m_inputKeys[static_cast<size_t>(i)]->UpdateMutexList([](int32_t id) { return GetKey(id); });
    if (built == 0)
        core::Logger::LogError(
            "InputManager::Initialize: Could not load any input key from config [config_inputkeyinfos], all datas are invalid!");
}

// --- Lookups ---

const InputManager::KeyArray& InputManager::GetKeys(int32_t& count) {
    count = s_inputKeyCount;
    return m_inputKeys;
}

std::shared_ptr<InputKey> InputManager::GetKey(int32_t ID) {
    for (int32_t i = 0; i < s_inputKeyCount; ++i)
        if (m_inputKeys[static_cast<size_t>(i)]->ID == ID) return m_inputKeys[static_cast<size_t>(i)];
    return nullptr;
}

std::shared_ptr<InputKey> InputManager::GetKey(std::string_view name) {
    const int32_t index = GetKeyIndex(name);
    return index < 0 ? nullptr : m_inputKeys[static_cast<size_t>(index)];
}

// Compares the name field, not the engine button in key; among equal names the first is found.
int32_t InputManager::GetKeyIndex(std::string_view name) {
    for (int32_t i = 0; i < s_inputKeyCount; ++i)
        if (m_inputKeys[static_cast<size_t>(i)]->name == name) return i;
    return -1;
}

// --- Switching ---

void InputManager::Enable(bool _enable) {
    if (auto* m = instance()) m->SetEnabled(_enable);
}

void InputManager::SetEnabled(bool enable) {
    if (enable == m_enabled) return;
    m_enabled = enable;
    // Keys are released before the switch is announced, so listeners hear of the releases first.
    if (!enable) ResetInputKeys();
    onInputEnableDisable.Invoke(enable);
}

void InputManager::ResetInputKeys() {
    int32_t changed = 0;
    for (int32_t i = 0; i < s_inputKeyCount; ++i) {
        auto& key = m_inputKeys[static_cast<size_t>(i)];
        if (!key->fired()) continue;
        key->Reset();
        m_changedKeys[static_cast<size_t>(changed++)] = key;
    }
    if (changed > 0) OnInputChanged(0, changed);
}

// --- Sources ---

int32_t InputManager::_GetButtonState(const std::string& button) const {
    // The down and up edges are asked before the held state, so a frame in which both are true
    // counts as the edge.
    if (engine::Input::GetButtonDown(button)) return InputStates::DOWN;
    if (engine::Input::GetButtonUp(button)) return InputStates::UP;
    if (engine::Input::GetButton(button)) return InputStates::HELD;
    return InputStates::NONE;
}

// Test input for a key whose button is idle; with both switches off it returns 0. randomKey acts
// on values up to 13 and randomMovement on those from 14, so for a movement key s is still 0 and
// the result is HELD or NONE.
int32_t InputManager::RandomState(const InputKey& key) const {
    int32_t s = 0;
    if (randomKey && key.value <= 13 && engine::Random::value() < static_cast<float>(keyChance))
        s = engine::Random::Range(1, 4);
    if (!randomMovement || key.value < 14) return s;
    if (key.fired()) {
        if (engine::Random::value() < static_cast<float>(turnChance)) return 0;
        if (engine::Random::value() < static_cast<float>(stopChance)) return 0;
        return engine::Random::value() < static_cast<float>(moveChance) ? InputStates::HELD : s;
    }
    return engine::Random::value() < static_cast<float>(moveChance) ? InputStates::HELD : s;
}

void InputManager::UpdateKeyInput() {
    int32_t changed = 0;
    for (int32_t i = 0; i < s_inputKeyCount; ++i) {
        auto& key = m_inputKeys[static_cast<size_t>(i)];
        int32_t state = _GetButtonState(key->key);
        if (state == InputStates::NONE) state = RandomState(*key);
        if (key->UpdateState(state)) m_changedKeys[static_cast<size_t>(changed++)] = key;
    }
    if (changed > 0) OnInputChanged(0, changed);
}

void InputManager::SetTouchState(TouchID id, int32_t state, int32_t index, bool oneShot) {
    if (auto* m = instance()) m->_SetTouchState(id, state, index, oneShot);
}

void InputManager::_SetTouchState(TouchID id, int32_t state, int32_t index, bool oneShot) {
    UpdateTouchInput(id, index, state);
    // A one-shot push is followed at once by state 0, so a Down key gives two reports, fired and
    // then released. A push with a negative index, which reaches the keys of this id at any index,
    // gets no such release.
    if (state != 0 && index >= 0 && oneShot) UpdateTouchInput(id, index, 0);
}

void InputManager::UpdateTouchInput(TouchID id, int32_t index, int32_t state) {
    if (!m_enabled) return;
    if (guideHoldsInput()) return;
    int32_t changed = 0;
    for (int32_t i = 0; i < s_inputKeyCount; ++i) {
        auto& key = m_inputKeys[static_cast<size_t>(i)];
        if (key->touchID != id) continue;
        if (index >= 0 && index != key->touchIndex) continue;
        // A forced key narrows touch input only; the keyboard poll and custom pushes do not look
        // at it.
        if (s_forceKeyId >= 1 && s_forceKeyId != key->ID) continue;
        if (key->UpdateTouchState(state)) m_changedKeys[static_cast<size_t>(changed++)] = key;
    }
    if (changed > 0) OnInputChanged(0, changed);
}

void InputManager::SetCustomButtonState(std::string_view button, bool fired, bool oneShot) {
    const int32_t index = GetKeyIndex(button);
    if (index < 0) return;
    if (auto* m = instance()) m->UpdateCustomInput(index, fired, oneShot);
}

void InputManager::UpdateCustomInput(int32_t index, bool fired, bool oneShot) {
    if (!m_enabled || index < 0 || index >= s_inputKeyCount) return;
    // The copied pointer keeps the key alive while listeners run.
    auto key = m_inputKeys[static_cast<size_t>(index)];
    if (key->SetFired(fired)) {
        m_changedKeys[0] = key;
        OnInputChanged(0, 1);
    }
    if (fired && oneShot) {
        // The release is reported even if the push changed nothing, as with a button already
        // fired. Slot 0 is written again because a listener may have sent other input that reused
        // the array.
        key->SetFired(false);
        m_changedKeys[0] = key;
        OnInputChanged(0, 1);
    }
}

void InputManager::OnInputChanged(int32_t /*type*/, int32_t changed) {
    if (!onInputChanged.empty()) onInputChanged.Invoke(m_changedKeys, changed);
}

}  // namespace settings
