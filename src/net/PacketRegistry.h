#pragma once
// The registry from message ID to message class, built once at start-up from the catalogue
// table and read without a lock afterwards (by the main thread and every receive thread).
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

namespace net {

class Packet;
class PacketObject;

enum class Direction : uint8_t { ToServer, ToClient, Both, Record };

// One concrete message or record class: its declared ID and group, its name and a factory
// that takes an object from the class's pool.
struct PacketTypeInfo {
    uint16_t id = 0;
    uint8_t group = 0;
    Direction direction = Direction::Record;
    std::string_view name;
    std::shared_ptr<PacketObject> (*create)() = nullptr;
    const std::type_info* type = nullptr;
    // The same object to be read over: its fields left as they were, since reading sets every one.
    std::shared_ptr<PacketObject> (*createToRead)() = nullptr;
    // The message of a received frame: its object taken to be read over and its fields read, in one call.
    std::shared_ptr<PacketObject> (*decode)(Packet& packet) = nullptr;
};

class PacketRegistry {
public:
    static PacketRegistry& Global();

    // Registers the types in order. ID 0 and an ID already taken are refused with an error
    // line; the first class keeps a contested ID. Returns the number registered.
    std::size_t Collect(std::span<const PacketTypeInfo> types);

    const PacketTypeInfo* Find(uint16_t id) const { return m_byId[id]; }
    // The registration of a class, or nothing.
    const PacketTypeInfo* FindType(const std::type_info& type) const;
    // The registered class's name, or "Undefined".
    std::string_view NameOf(uint16_t id) const;
    std::size_t size() const { return m_types.size(); }
    // Forgets every registration (tests build registries of their own).
    void Clear();

private:
    std::deque<PacketTypeInfo> m_types;
    std::array<const PacketTypeInfo*, 65536> m_byId{};
    std::unordered_map<std::type_index, const PacketTypeInfo*> m_byType;
};

// The name of the registered class of a message ID in the global registry, or "Undefined".
std::string_view DefinedPacketName(uint16_t id);

// The catalogue's classes in declaration order (records first), from the .def files.
std::span<const PacketTypeInfo> CatalogueTypes();

}  // namespace net
