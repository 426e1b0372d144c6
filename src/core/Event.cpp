#include "core/Event.h"

#include <unordered_map>

namespace core {

void Event_::Reset() {
    cancle = false;
    inUse = false;
    name.clear();
    sender = nullptr;
    for (std::size_t i = 0; i < 4; ++i) {
        if (m_spare[i]) m_spare[i](param(i));
        else param(i).reset();
        m_spare[i] = nullptr;
    }
}

Pool<Event_>& Event_::defaultPool() {
    static Pool<Event_> pool(40);
    return pool;
}

namespace {
std::unordered_map<std::type_index, std::unique_ptr<Pool<Event_>>>& SubtypePools() {
    static auto* pools = new std::unordered_map<std::type_index, std::unique_ptr<Pool<Event_>>>();
    return *pools;
}
}  // namespace

Pool<Event_>& Event_::MakeSubtypePool(std::type_index type, Pool<Event_>::Factory factory) {
    auto& pools = SubtypePools();
    auto it = pools.find(type);
    if (it == pools.end()) it = pools.emplace(type, std::make_unique<Pool<Event_>>(20, std::move(factory))).first;
    return *it->second;
}

void Event_::ClearPools() {
    defaultPool().Clear();
    for (auto& [type, pool] : SubtypePools()) pool->Clear();
}

Pool<Event_>* Event_::FindSubtypePool(std::type_index type) {
    auto& pools = SubtypePools();
    auto it = pools.find(type);
    return it == pools.end() ? nullptr : it->second.get();
}

std::shared_ptr<Event_> Event_::Pop(std::any p1, std::any p2, std::any p3, std::any p4) {
    auto e = defaultPool().Pop();
    e->SetParams(std::move(p1), std::move(p2), std::move(p3), std::move(p4));
    return e;
}

void Event_::Back(std::shared_ptr<Event_> e) {
    if (!e) return;
    const Event_& event = *e;
    const std::type_index type = typeid(event);
    // An event of a subtype never taken from a pool has no pool to go to: it is let go. One
    // that is let go is reset too, as a caller may still hold it.
    Pool<Event_>* pool = type == typeid(Event_) ? &defaultPool() : FindSubtypePool(type);
    if (!pool || !pool->Back(e)) e->Reset();
}

}  // namespace core
