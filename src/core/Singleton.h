#pragma once
// Single-instance bases. Singleton<T>: a plain dispatcher made on first use, never destroyed.
// SingletonBehaviour<T>: an engine component that is a dispatcher, with one live instance
// per class; the engine binding calls Awake when it creates the component and
// OnEngineDestroy when it destroys it.
#include <memory>
#include <string>

#include "core/EventDispatcher.h"
#include "core/EventManager.h"
#include "core/Logger.h"
#include "core/TypeName.h"

namespace core {

template <class T>
class Singleton : public EventDispatcher {
public:
    static T& instance() {
        static T* obj = new T();  // lives for the whole run
        return *obj;
    }

protected:
    Singleton() { m_canBeDestroyed = false; }
};

class SingletonBehaviour : public EventDispatcher {
public:
    // Where the component's engine object sits, as the engine binding reports it.
    enum class Placement { Root, UnderSingleton, UnderOther };

    ~SingletonBehaviour() override = default;

    // The engine created the component.
    virtual void Awake() { EventManager::RegisterDispatcher(this); }
    // The engine destroyed the component.
    virtual void OnEngineDestroy() { DestroyDispatcher(); }
    // Set by the engine binding: the component is marked to survive scene loads.
    bool dontDestroyOnLoad = false;
    Placement placement = Placement::Root;
    // Set when the component refused itself (a second instance or a bad placement).
    bool refused = false;

    void Destroy() override {}  // components are destroyed by the engine, not by game code

protected:
    SingletonBehaviour() : EventDispatcher(NoRegister{}) {}
};

template <class T>
class SingletonBehaviourOf : public SingletonBehaviour {
public:
    static T* instance() { return s_instance; }

    // The live instance; when the scene has none (tests, tools), a stand-in is made and woken
    // here. It serves until a scene's own component wakes and takes its place.
    static T& Running() {
        if (s_instance) return *s_instance;
        static std::unique_ptr<T> made;
        if (!made || made->destroyed()) {
            made = std::make_unique<T>();
            s_standIn = made.get();
            made->Awake();
        }
        return *made;
    }

    void Awake() override {
        const bool replacesStandIn = s_instance && s_instance == s_standIn && s_instance != this;
        if (s_instance && !s_instance->destroyed() && !replacesStandIn) {
            Logger::LogError("Could not create SingletonBehaviour<{0}> component twice, ignore.", ShortTypeName<T>());
            Refuse();
            return;
        }
        if (placement == Placement::UnderOther) {
            Logger::LogException(
                "SingletonBehaviour<{0}> works only on an object at the root of the scene or under an object that carries a single-instance "
                "component, ignored.",
                ShortTypeName<T>());
            Refuse();
            return;
        }
        // The stand-in steps aside: only its dispatcher is torn down (no application exit or
        // other teardown of its own); what it held stays with it.
        if (replacesStandIn) s_instance->SingletonBehaviour::OnEngineDestroy();
        if (placement == Placement::Root) dontDestroyOnLoad = true;
        SingletonBehaviour::Awake();
        s_instance = static_cast<T*>(this);
    }

    void OnEngineDestroy() override {
        SingletonBehaviour::OnEngineDestroy();
        if (s_instance == this) s_instance = nullptr;
    }

protected:
    void Refuse() {
        refused = true;
        DestroyDispatcher();
    }

private:
    static inline T* s_instance = nullptr;
    static inline T* s_standIn = nullptr;  // the one Running() made, while it lives
};

// A component whose Init runs exactly once: at the engine's creation step or at the first
// AssertInit, whichever comes first.
class AssertOnceBehaviour {
public:
    virtual ~AssertOnceBehaviour() = default;
    void Awake() { AssertInit(); }
    void AssertInit() {
        if (isInited) return;
        isInited = true;
        Init();
    }
    bool isInited = false;

protected:
    virtual void Init() {}
};

}  // namespace core
