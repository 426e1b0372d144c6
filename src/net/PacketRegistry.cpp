/*
 * Keeps one stored copy of each accepted type entry and two indexes of pointers to it, by ID and
 * by C++ class. Collect fills them together and the lookups just read them, so registration has to
 * finish before other threads look anything up.
 */
#include "net/PacketRegistry.h"

#include <string>

#include "net/NetLog.h"

namespace net {

PacketRegistry& PacketRegistry::Global() {
    // Allocated and not deleted, so a thread still running at program exit can go on using it.
    static auto* registry = new PacketRegistry();
    return *registry;
}

std::size_t PacketRegistry::Collect(std::span<const PacketTypeInfo> types) {
    std::size_t added = 0;
    for (const PacketTypeInfo& type : types) {
        if (type.id == 0) {
            LogError("PacketObject::CollectAllRegisteredPackets: Packet [" + std::string(type.name) +
                     "] has invalid packet definition, ID can not be zero.");
            continue;
        }
        if (const PacketTypeInfo* old = m_byId[type.id]) {
            LogError("PacketObject::CollectAllRegisteredPackets: Packet [" + std::to_string(type.id) + ":" +
                     std::string(type.name) + "] has duplicated packet ID. Old packet: [" + std::string(old->name) +
                     "]");
            continue;
        }
        m_types.push_back(type);
        // Both indexes point into the deque, whose push_back leaves existing elements in place; a
        // vector could move them and leave these pointers dangling.
        m_byId[type.id] = &m_types.back();
        if (type.type) m_byType.emplace(*type.type, &m_types.back());
        ++added;
    }
    return added;
}

std::string_view PacketRegistry::NameOf(uint16_t id) const {
    const PacketTypeInfo* type = m_byId[id];
    return type ? type->name : std::string_view("Undefined");
}

const PacketTypeInfo* PacketRegistry::FindType(const std::type_info& type) const {
    auto it = m_byType.find(type);
    return it == m_byType.end() ? nullptr : it->second;
}

void PacketRegistry::Clear() {
    m_byId.fill(nullptr);
    m_byType.clear();
    m_types.clear();
}

std::string_view DefinedPacketName(uint16_t id) { return PacketRegistry::Global().NameOf(id); }

}  // namespace net
