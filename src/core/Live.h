#pragma once
// The live test of everything that is destroyed once and then pooled (logic objects and every
// other dispatcher, PoolObject<T> records, network messages), and Ref, the reference for a
// holder that may outlive the life of what it holds.
//
//   if (IsLive(module)) ...                   not null, not destroyed, not pending destroy
//   Ref<SceneObject> self(obj);               later: if (auto obj = self.get()) ...
//
// A pooled object goes back to its pool at once on Destroy and may serve as another object
// soon after, so a plain shared_ptr kept across that would see the next life as live. A Ref
// remembers the life it was taken in (a logic object's ID and version, a PoolObject<T>'s
// version) and yields nothing once that life is over.
#include <cstdint>
#include <memory>

namespace core {

template <class T>
bool IsLive(const T* obj) {
    if (!obj) return false;
    if constexpr (requires { obj->destroyed(); }) {
        if (obj->destroyed()) return false;
    } else {
        if (obj->destroyed) return false;  // messages keep it as a plain field
    }
    if constexpr (requires { obj->pendingDestroy(); }) return !obj->pendingDestroy();
    else return true;
}
template <class T>
bool IsLive(const std::shared_ptr<T>& obj) {
    return IsLive(obj.get());
}

// The life an object is in, as one number: the ID and version of a logic object, the version
// of a PoolObject<T>.
template <class T>
uint64_t LifeOf(const T& obj) {
    if constexpr (requires { obj.guid(); }) {
        const auto& g = obj.guid();
        return static_cast<uint64_t>(static_cast<uint32_t>(g.hash)) << 32 | static_cast<uint64_t>(g.id) << 8 |
               g.version;
    } else {
        return static_cast<uint32_t>(obj.version());
    }
}

// Does not keep the object alive. T may be incomplete where a Ref is only declared.
template <class T>
class Ref {
public:
    Ref() = default;
    Ref(const std::shared_ptr<T>& obj) : m_obj(obj), m_identity(obj.get()), m_life(obj ? LifeOf(*obj) : 0) {}

    // The object while the life it was taken in lasts and it is live; else null.
    std::shared_ptr<T> get() const {
        auto obj = m_obj.lock();
        return obj && IsLive(obj) && LifeOf(*obj) == m_life ? obj : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    // Whether this refers to obj in the life obj is in now (live or not).
    bool Is(const T* obj) const { return obj && obj == m_identity && LifeOf(*obj) == m_life; }
    void reset() { *this = Ref(); }

    // The same object in the same life.
    friend bool operator==(const Ref& a, const Ref& b) { return a.m_identity == b.m_identity && a.m_life == b.m_life; }

private:
    std::weak_ptr<T> m_obj;
    const T* m_identity = nullptr;  // compared, never followed
    uint64_t m_life = 0;
};

}  // namespace core
