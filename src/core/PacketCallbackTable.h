#pragma once
// The table a session keeps of the modules' message handlers: per message ID, the
// callbacks (receiver, handler, priority) in registration order until the game starts, then
// by descending priority. The priority sort is stable, so handlers of equal priority keep
// their registration order (creation order of the modules).
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "core/Live.h"
#include "core/PacketHandlers.h"

namespace core {

class Module;

struct PacketCallback {
    // A walk over a copy of a list may outlive a module's life: a handler may destroy a module
    // and create it again, and the new life registers callbacks of its own.
    Ref<Module> receiver;
    const PacketHandlerInfo* handler = nullptr;
    int32_t priority = 0;
};

class PacketCallbackTable {
public:
    // False when the same receiver and method are already in the list of that ID.
    bool Add(int32_t id, Module& receiver, const PacketHandlerInfo& handler, int32_t priority);
    // The first callback of that ID with the same receiver and method; false when none.
    bool Remove(int32_t id, const Module& receiver, const PacketHandlerInfo& handler);
    void SortByPriority();
    // Every callback of the receiver from every list; none clears the whole table.
    void RemoveReceiver(const Module* receiver);
    const std::vector<PacketCallback>* Of(int32_t id) const;
    // Calls the handlers of the ID in list order with the message, passed as its complete
    // object (dynamic_cast<void*>) sharing the message's ownership.
    void Dispatch(int32_t id, const std::shared_ptr<void>& message) const;
    std::size_t size() const;

private:
    std::unordered_map<int32_t, std::vector<PacketCallback>> m_lists;
};

}  // namespace core
