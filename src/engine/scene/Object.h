#pragma once
// The base of scene objects and components: an instance ID and the destroyed mark.
//
// Liveness is the one truth test for engine objects: a reference (shared or weak) is live
// when it points at an object that has not been destroyed. Destruction marks the object for
// good; holders keep valid memory and simply see "not live".
#include <cstdint>
#include <memory>

namespace engine {

class Object {
public:
    virtual ~Object() = default;

    // Negative for objects made at run time, positive for loaded assets (templates).
    int32_t GetInstanceID() const { return instanceId_; }
    bool destroyed() const { return destroyed_; }

protected:
    Object();
    // A copy is a new object: it gets its own ID and is not destroyed.
    Object(const Object&) : Object() {}
    Object& operator=(const Object&) { return *this; }

    void MarkAsset();  // gives the object a positive (asset) ID
    void MarkDestroyed() { destroyed_ = true; }

private:
    int32_t instanceId_ = 0;
    bool destroyed_ = false;

    friend class GameObject;
    friend class Engine;
};

template <class T>
bool Live(const T* p) {
    return p != nullptr && !p->destroyed();
}
template <class T>
bool Live(const std::shared_ptr<T>& p) {
    return p != nullptr && !p->destroyed();
}
template <class T>
bool Live(const std::weak_ptr<T>& w) {
    return Live(w.lock());
}

}  // namespace engine
