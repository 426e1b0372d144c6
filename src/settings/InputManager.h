#pragma once
// The one table of virtual keys every battle input passes through. The keys are built once from
// the key config table; touch pushes (on-screen pads), custom-button pushes (combat buttons) and
// the once-a-frame keyboard poll feed them, and every change of fired state is reported at once
// to the listeners in one batch, through one shared scratch array.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Hook.h"
#include "core/Multicast.h"
#include "core/Singleton.h"
#include "settings/InputKey.h"

namespace settings {

class ManagerHost;

class InputManager : public core::SingletonBehaviourOf<InputManager> {
public:
    using KeyArray = std::vector<std::shared_ptr<InputKey>>;

    // (changedKeys, count): entries 0..count-1 changed; the array is reused by the next report.
    static inline core::Multicast<const KeyArray&, int32_t> onInputChanged;
    static inline core::Multicast<bool> onInputEnableDisable;
    // True while the tutorial guide holds the touch source (its condition-check time).
    static core::Hook<bool()> guideHoldsInput;

    // Random test input (off by default).
    bool randomMovement = false;
    bool randomKey = false;
    double keyChance = 0.04;
    double moveChance = 0.03;
    double stopChance = 0.01;
    double turnChance = 0.02;

    void Awake() override;
    void OnEngineDestroy() override;

    // Builds the keys the first time; later calls do nothing.
    static void Initialize();
    static void LoadInputKeys();
    static void Enable(bool _enable);
    static const KeyArray& GetKeys(int32_t& count);
    static std::shared_ptr<InputKey> GetKey(int32_t ID);
    static std::shared_ptr<InputKey> GetKey(std::string_view name);
    static int32_t GetKeyIndex(std::string_view name);
    static void SetTouchState(TouchID id, int32_t state, int32_t index, bool oneShot);
    static void SetCustomButtonState(std::string_view button, bool fired, bool oneShot);

    static int32_t forceKeyId() { return s_forceKeyId; }
    static void forceKeyId(int32_t id) { s_forceKeyId = id; }
    static int32_t inputKeyCount() { return s_inputKeyCount; }
    static bool initialized() { return s_initialized; }

    bool enabled() const { return m_enabled; }
    void ResetInputKeys();
    // Once per engine frame while on.
    void UpdateKeyInput();
    void _SetTouchState(TouchID id, int32_t state, int32_t index, bool oneShot);
    int32_t _GetButtonState(const std::string& button) const;
    void UpdateTouchInput(TouchID id, int32_t index, int32_t state);
    void UpdateCustomInput(int32_t index, bool fired, bool oneShot);
    void OnInputChanged(int32_t type, int32_t changed);

    // Keys, cache and flags back to their start (tests only).
    static void Reset();

private:
    void SetEnabled(bool enable);
    int32_t RandomState(const InputKey& key) const;
    std::shared_ptr<ManagerHost> host();

    static inline KeyArray m_inputKeys;
    static inline KeyArray m_changedKeys;
    static inline int32_t s_inputKeyCount = 0;
    static inline bool s_initialized = false;
    static inline int32_t s_forceKeyId = 0;

    bool m_enabled = true;
    std::weak_ptr<ManagerHost> m_host;
};

}  // namespace settings
