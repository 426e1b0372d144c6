/*
 * Keeps callbacks in a vector in the order they were added, where a null fn marks a removed entry.
 * Removal during an Invoke only marks, so the indices of the running walk stay put; the outermost
 * Invoke drops the marked entries when it ends. There is no locking, so one thread at a time may
 * use an instance.
 */
#pragma once
// A multicast callback ("onGameStarted", "onLogicUpdate"): callbacks bound to a receiver and
// a method, found again by that identity for removal. Invoking allocates nothing.
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "core/Handler.h"

namespace core {

template <class... Args>
class Multicast {
public:
    // A null receiver or method and a repeated binding are ignored. The receiver is held as a raw
    // pointer and is not kept alive, so it must be removed before it is destroyed.
    template <class O, class C, class R>
        requires std::is_base_of_v<C, O>
    void Add(O* obj, R (C::*method)(Args...)) {
        if (!obj || !method) return;
        Key key = MakeKey(TargetOf(obj), method);
        if (Find(key) >= 0) return;
        C* self = obj;
        m_entries.push_back({key, std::make_shared<std::function<void(Args...)>>(
                                      [self, method](Args... a) { (self->*method)(a...); })});
    }
    // A free callable identified by (target, tag).
    void Add(const void* target, const void* tag, std::function<void(Args...)> fn) {
        if (!fn) return;
        Key key = MakeKey(target, tag);
        // A key already bound keeps its old callable and the new one is dropped. An entry removed
        // during an Invoke no longer matches, so it can be added again, at the end.
        if (Find(key) >= 0) return;
        m_entries.push_back({key, std::make_shared<std::function<void(Args...)>>(std::move(fn))});
    }
    template <class O, class C, class R>
    void Remove(O* obj, R (C::*method)(Args...)) {
        Erase(Find(MakeKey(TargetOf(obj), method)));
    }
    void Remove(const void* target, const void* tag) { Erase(Find(MakeKey(target, tag))); }
    void RemoveAll(const void* target) {
        EraseIf([target](const Entry& e) { return e.key.target == target; });
    }
    void Clear() {
        EraseIf([](const Entry&) { return true; });
    }
    bool empty() const { return Live() == 0; }
    std::size_t size() const { return Live(); }

    // Calls the callbacks present when the call starts, in the order they were added.
    void Invoke(Args... args) {
        const std::size_t count = m_entries.size();
        ++m_invoking;
        // A destructor restores the depth even when a callback throws. In nested calls the inner
        // one leaves it above 0, so only the outermost compacts.
        struct Done {
            Multicast* m;
            ~Done() {
                if (--m->m_invoking == 0) m->Compact();
            }
        } done{this};
        for (std::size_t i = 0; i < count && i < m_entries.size(); ++i) {
            auto fn = m_entries[i].fn;  // stays alive if the callback removes itself
            // An entry removed before its turn has a null fn and is skipped.
            if (fn) (*fn)(args...);
        }
    }
    void operator()(Args... args) { Invoke(args...); }

private:
    // Identity is compared byte by byte. The array starts zeroed, so a shorter pointer, such as a
    // tag filling 8 of 16 bytes on a 64-bit platform, leaves equal bytes behind it.
    struct Key {
        const void* target = nullptr;
        unsigned char method[2 * sizeof(void*)] = {};
    };
    struct Entry {
        Key key;
        std::shared_ptr<std::function<void(Args...)>> fn;
    };
    template <class M>
    static Key MakeKey(const void* target, M method) {
        static_assert(sizeof(M) <= sizeof(Key::method));
        Key k;
        k.target = target;
        std::memcpy(k.method, &method, sizeof method);
        return k;
    }
    int Find(const Key& k) const {
        for (std::size_t i = 0; i < m_entries.size(); ++i)
            if (m_entries[i].fn && m_entries[i].key.target == k.target &&
                std::memcmp(m_entries[i].key.method, k.method, sizeof k.method) == 0)
                return static_cast<int>(i);
        return -1;
    }
    // Accepts the -1 that Find gives for an unknown key, which makes removing an unbound callback
    // harmless.
    void Erase(int i) {
        if (i < 0) return;
        m_entries[static_cast<std::size_t>(i)].fn = nullptr;
        if (m_invoking == 0) Compact();
    }
    // Marks first and compacts once: compacting inside the walk would skip the next entry.
    template <class Pred>
    void EraseIf(Pred pred) {
        for (auto& e : m_entries)
            if (pred(e)) e.fn = nullptr;
        if (m_invoking == 0) Compact();
    }
    void Compact() {
        std::erase_if(m_entries, [](const Entry& e) { return !e.fn; });
    }
    // Skips marked entries, so with three callbacks and one removed during an Invoke it gives 2
    // while the vector still holds 3.
    std::size_t Live() const {
        std::size_t n = 0;
        for (const auto& e : m_entries) n += e.fn ? 1 : 0;
        return n;
    }

    std::vector<Entry> m_entries;
    // Depth of running Invoke calls; entries may be erased from the vector only at 0.
    int m_invoking = 0;
};

}  // namespace core
