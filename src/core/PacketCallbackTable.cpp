/*
 * Keeps callbacks in one list per message ID and calls them in list order. Add and Remove identify
 * a callback by receiver and method, ignoring priority. Add appends, so an entry added after
 * SortByPriority stays last, whatever its priority, until the next sort.
 */
#include "core/PacketCallbackTable.h"

#include <algorithm>

#include "core/Module.h"

namespace core {

bool PacketCallbackTable::Add(int32_t id, Module& receiver, const PacketHandlerInfo& handler, int32_t priority) {
    auto& list = m_lists[id];
    for (const auto& c : list)
        if (c.receiver.Is(&receiver) && c.handler->SameMethod(handler)) return false;
    // Only the handler's address is kept, so the PacketHandlerInfo must outlive the entry.
    list.push_back({std::static_pointer_cast<Module>(receiver.shared_from_this()), &handler, priority});
    return true;
}

bool PacketCallbackTable::Remove(int32_t id, const Module& receiver, const PacketHandlerInfo& handler) {
    auto it = m_lists.find(id);
    if (it == m_lists.end()) return false;
    auto& list = it->second;
    for (auto c = list.begin(); c != list.end(); ++c) {
        if (c->receiver.Is(&receiver) && c->handler->SameMethod(handler)) {
            list.erase(c);
            return true;
        }
    }
    return false;
}

void PacketCallbackTable::SortByPriority() {
    for (auto& [id, list] : m_lists)
        std::stable_sort(list.begin(), list.end(),
                         [](const PacketCallback& a, const PacketCallback& b) { return a.priority > b.priority; });
}

void PacketCallbackTable::RemoveReceiver(const Module* receiver) {
    if (!receiver) {
        m_lists.clear();
        return;
    }
    for (auto& [id, list] : m_lists)
        std::erase_if(list, [receiver](const PacketCallback& c) { return c.receiver.Is(receiver); });
}

// Null means no list exists for the ID; one emptied by Remove stays and is returned empty. Adding
// other IDs leaves the pointer valid, but clearing the table does not.
const std::vector<PacketCallback>* PacketCallbackTable::Of(int32_t id) const {
    auto it = m_lists.find(id);
    return it == m_lists.end() ? nullptr : &it->second;
}

void PacketCallbackTable::Dispatch(int32_t id, const std::shared_ptr<void>& message) const {
    const auto* list = Of(id);
    if (!list) return;
    // Read the size afresh: a handler may remove callbacks (a module going away).
    for (std::size_t i = 0; i < list->size(); ++i) {
        // Copied because a handler that adds or removes callbacks can move or overwrite the list's
        // elements during the call.
        const PacketCallback c = (*list)[i];
        if (auto receiver = c.receiver.get(); receiver && c.handler->invoke)
            c.handler->invoke(*c.handler, *receiver, message);
    }
}

std::size_t PacketCallbackTable::size() const {
    std::size_t n = 0;
    for (const auto& [id, list] : m_lists) n += list.size();
    return n;
}

}  // namespace core
