#pragma once
// The base of everything in the frame loop: pooled per class, given a fresh 16-bit ID and a
// higher version at each initialisation, stepped by ObjectManager. Destroying one returns it
// to its pool at once; holders that kept a reference tell the reuse apart by the live test
// and by guid (ID and version).
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/BlockMemory.h"
#include "core/EventDispatcher.h"
#include "core/LogicClass.h"
#include "core/Pool.h"

namespace core {

struct ObjectGUID {
    int32_t hash = 0;
    uint16_t id = 0;
    uint8_t version = 0;

    ObjectGUID() = default;
    ObjectGUID(uint16_t id_, uint8_t version_) : id(id_), version(version_) {}
    void Set(uint16_t id_) { id = id_; }
    void Set(uint16_t id_, uint8_t version_) {
        id = id_;
        version = version_;
    }
    explicit operator bool() const { return id != 0; }
    friend bool operator==(const ObjectGUID&, const ObjectGUID&) = default;
    bool Equals(const ObjectGUID& o) const { return *this == o; }
    std::size_t GetHashCode() const {
        return static_cast<std::size_t>(hash) * 31u * 31u + static_cast<std::size_t>(id) * 31u + version;
    }
    std::string ToString(bool format = false) const;
};

class Module;

class LogicObject : public EventDispatcher, public std::enable_shared_from_this<LogicObject> {
public:
    LogicObject();
    ~LogicObject() override;

    std::string name;
    bool enableUpdate = false;
    bool updating = false;
    int32_t frameTime = 0;
    uint16_t frameCount = 0;
    float createTime = 0.0f;

    uint16_t id() const { return m_guid.id; }
    uint8_t version() const { return m_guid.version; }
    const ObjectGUID& guid() const { return m_guid; }
    void guid(const ObjectGUID& g) { m_guid = g; }
    double localTimeScale() const { return m_localTimeScale; }
    void localTimeScale(double value);
    // The key of the object's own class; selects the pool it returns to.
    TypeKey classKey() const { return m_hash; }
    const LogicClass* logicClass() const { return m_class; }

    // Live: not destroyed and not pending destroy (a null reference is not live either).
    explicit operator bool() const { return !destroyed() && !pendingDestroy(); }

    void Initialize();
    void Destroy() override;
    void Update(int32_t diff);

    // The pool's reset (see Pool.h): each class that adds members a fresh object holds empty
    // empties them here and calls its base's.
    virtual void PoolReset();

    virtual void OnInitialized() {}
    virtual void OnDestroy() {}
    virtual void OnLocalTimeScaleChanged() {}
    virtual void EnterFrame();
    virtual void OnRootUpdate(float) {}
    virtual void OnUpdate(int32_t) {}
    virtual void QuitFrame();

    // Taken from the class's pool (made on first use with room for 256), named ("" for
    // none), initialised when asked, registered with ObjectManager.
    template <class T>
    static std::shared_ptr<T> _Create(std::string_view name = {}, bool initialize = true) {
        return std::static_pointer_cast<T>(_Create(name, LogicClassOf<T>(), initialize));
    }
    static std::shared_ptr<LogicObject> _Create(std::string_view name, const LogicClass& type, bool initialize);
    static Pool<LogicObject>& PoolOf(const LogicClass& type);
    // Every class's idle objects dropped (the process reset: the next ones are made new).
    static void ClearPools();

    // The modules in creation order, by their slot (see ModuleTable.h); null until created.
    static std::shared_ptr<Module> GetModule(int slot);
    static std::shared_ptr<Module> session();
    static void CreateModules();
    static bool modulesCreated();

    // Shared event for "OnEnterFrame" and "OnQuitFrame" while no dispatch holds it.
    static std::shared_ptr<Event_>& globalEvent();

private:
    template <class T>
    friend const LogicClass& LogicClassOf();
    friend class ObjectManager;
    friend class Game;

    void DispatchFrameEvent(std::string_view name);

    ObjectGUID m_guid;
    int32_t m_listIndex = -1;  // position in ObjectManager's list; -1 when not in it
    TypeKey m_hash = 0;
    const LogicClass* m_class = nullptr;
    double m_localTimeScale = 1.0;
};

template <class T>
const LogicClass& LogicClassOf() {
    static const LogicClass cls = [] {
        LogicClass c;
        c.key = TypeKeyOf<T>();
        c.type = &typeid(T);
        c.m_name = ShortTypeName<T>();
        if constexpr (std::is_base_of_v<LogicObject, T> && !std::is_abstract_v<T> &&
                      std::is_default_constructible_v<T>) {
            c.construct = []() -> std::shared_ptr<LogicObject> {
                auto obj = MakeBlockShared<T>();
                obj->m_hash = TypeKeyOf<T>();
                obj->m_class = &LogicClassOf<T>();
                return obj;
            };
        }
        c.thrower = [] { throw static_cast<T*>(nullptr); };
        return c;
    }();
    return cls;
}

}  // namespace core
