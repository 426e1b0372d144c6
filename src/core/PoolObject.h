#pragma once
// Base of self-pooling classes: T derives from PoolObject<T>. Create takes an object from
// the pool of T, Destroy puts it back; `version` tells a reused object from its former life.
#include <cstdint>
#include <memory>

#include "core/Live.h"
#include "core/Pool.h"
#include "core/TypeKey.h"

namespace core {

template <class T>
class PoolObject : public std::enable_shared_from_this<T> {
public:
    virtual ~PoolObject() = default;

    static std::shared_ptr<T> Create(bool initialize = true) {
        auto obj = pool().Pop();
        PoolObject& base = *obj;
        base.m_destroyed = false;
        base.m_pendingDestroy = false;
        ++base.m_version;
        if (initialize) base.OnInitialize();
        return obj;
    }

    virtual bool destroyed() const { return m_destroyed; }
    virtual bool pendingDestroy() const { return m_pendingDestroy; }

    virtual void Destroy() {
        if (m_destroyed) return;
        m_destroyed = true;
        m_pendingDestroy = false;
        OnDestroy();
        pool().Back(this->shared_from_this());
    }

    int32_t version() const { return m_version; }
    TypeKey hash() const { return m_hash; }
    explicit operator bool() const { return !m_destroyed; }

    static Pool<T>& pool() {
        static Pool<T> instance;
        return instance;
    }

protected:
    PoolObject() = default;
    virtual void OnDestroy() {}
    virtual void OnInitialize() {}
    void destroyed(bool v) { m_destroyed = v; }
    void pendingDestroy(bool v) { m_pendingDestroy = v; }

private:
    bool m_destroyed = false;
    bool m_pendingDestroy = false;
    int32_t m_version = 0;
    TypeKey m_hash = TypeKeyOf<T>();
};

}  // namespace core
