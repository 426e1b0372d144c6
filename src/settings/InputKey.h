#pragma once
// Virtual keys: the key config record, its table, and one live key that decides from its type,
// its delay and the time of its last press whether it is fired. Three sources feed a key: the
// keyboard (engine virtual buttons), touch pushes and custom-button pushes.
//
// State codes, the same for every source: 0 none, 1 down (went down now), 2 up (released),
// 3 held (still down). A negative state only clears the key's press time.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "core/EnumNames.h"

namespace settings {

#define InputKeyType_LIST(X) X(Down, 0) X(Up, 1) X(Click, 2) X(DoubleClick, 3) X(Press, 4) X(Hold, 5)
CORE_ENUM(InputKeyType, int32_t, InputKeyType_LIST)

#define TouchID_LIST(X) X(None, 0) X(Movement, 1) X(Touch, 2) X(TouchMove, 3) X(Count, 4)
CORE_ENUM(TouchID, int32_t, TouchID_LIST)

struct InputStates {
    static constexpr int32_t NONE = 0, DOWN = 1, UP = 2, HELD = 3;
};

class InputKeyInfo : public boot::ConfigItem {
public:
    InputKeyType type = InputKeyType::Down;
    TouchID touchID = TouchID::None;
    int32_t touchIndex = 0;
    int32_t delay = 0;  // ms; negative: Press and Hold fire on the press itself
    int32_t value = 0;  // 1..13 action codes, 14 move toward -x, 15 toward +x
    int32_t bindDirection = 0;
    std::string mutexKeys;    // key IDs separated by blanks or ';'
    std::string virtualName;  // the engine virtual button; empty: the row is no key
    std::string name;
    std::string desc;

    // Every record of the table by ID (a later record with the same ID wins).
    void InitializeOnce() override;
    static std::shared_ptr<InputKeyInfo> GetCachedKeyInfo(int32_t id);
    static void ClearCache();

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("touchID", touchID);
        v("touchIndex", touchIndex);
        v("delay", delay);
        v("value", value);
        v("bindDirection", bindDirection);
        v("mutexKeys", mutexKeys);
        v("virtualName", virtualName);
        v("name", name);
        v("desc", desc);
        ConfigItem::Fields(v);
    }
};

class InputKeyInfos : public boot::ConfigOf<InputKeyInfo> {};

class InputKey {
public:
    int32_t ID = -1;
    std::string key;  // the engine virtual button name
    int32_t bindDirection = 0;
    std::string mutexKeys;
    std::string name;
    std::string desc;
    InputKeyType type = InputKeyType::Down;
    TouchID touchID = TouchID::None;
    int32_t touchIndex = 0;
    int32_t value = 0;
    float floatDelay = 0;
    bool isInstant = true;
    bool oneShot = true;

    InputKey() { Set(nullptr); }
    InputKey(int32_t _ID, std::string _key, InputKeyType _type, TouchID _touchID, int32_t _touchIndex, int32_t _delay,
             int32_t _value, std::string _name, std::string _desc) {
        Set(_ID, std::move(_key), _type, _touchID, _touchIndex, _delay, _value, std::move(_name), std::move(_desc));
    }
    explicit InputKey(const std::shared_ptr<InputKeyInfo>& config) { Set(config); }

    void Set(int32_t _ID, std::string _key, InputKeyType _type, TouchID _touchID, int32_t _touchIndex, int32_t _delay,
             int32_t _value, std::string _name, std::string _desc);
    void Set(const std::shared_ptr<InputKeyInfo>& config);

    bool fired() const { return m_customFired || m_fired || m_touchFired; }
    bool customFired() const { return m_customFired; }
    bool keyFired() const { return m_fired; }
    bool touchFired() const { return m_touchFired; }
    int32_t state() const { return m_state; }
    int32_t touchState() const { return m_touchState; }
    int32_t delay() const { return m_delay; }
    void delay(int32_t ms);
    float lastDownTime() const { return m_lastDownTime; }
    float lastTouchDownTime() const { return m_lastTouchDownTime; }
    const std::vector<std::weak_ptr<InputKey>>& mutexList() const { return m_mutexKeys; }

    // Rebuilds the mutex list from `mutexKeys`, looking keys up through `find` (never itself).
    template <class Find>
    void UpdateMutexList(const Find& find);
    // Both states 0, all fired flags false, both press times -1.
    void Reset();
    bool SetFired(bool _fired);
    bool UpdateState(int32_t _state);
    bool UpdateTouchState(int32_t _touchState);
    bool CheckFired(int32_t _state, bool touch) const;
    void UpdateMutexTime(bool touch);
    void ResetLastDownTime(bool touch);

private:
    void Transition(int32_t v, int32_t& state, bool& fired, float& lastDown, bool touch);
    void ClearMutexList() { m_mutexKeys.clear(); }
    std::vector<int32_t> ParseMutexIds() const;

    int32_t m_delay = 0;
    bool m_customFired = false;
    bool m_fired = false;
    int32_t m_state = 0;
    float m_lastDownTime = 0;
    bool m_touchFired = false;
    int32_t m_touchState = 0;
    float m_lastTouchDownTime = 0;
    std::vector<std::weak_ptr<InputKey>> m_mutexKeys;
};

template <class Find>
void InputKey::UpdateMutexList(const Find& find) {
    ClearMutexList();
    for (int32_t id : ParseMutexIds()) {
        if (id == ID) continue;
        if (auto other = find(id)) m_mutexKeys.push_back(other);
    }
}

}  // namespace settings
