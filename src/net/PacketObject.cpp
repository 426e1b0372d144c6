/*
 * Carries out the steps every message shares: reading from and writing to a packet, turning a
 * received frame into an object, and the way back to the pool. A frame's ID picks a registry
 * entry, whose decoder or factory supplies a pooled object to read over. The registry has to be
 * filled by CollectAllRegisteredPackets first, or no ID is found. The functions at the end serve
 * log text.
 */
#include "net/PacketObject.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cstdio>

namespace net {

void PacketObject::Destroy() {
    if (destroyed) return;
    destroyed = true;
    Clear();
    ReturnToPool();
}

// Emptying the holder comes first, so it ends up empty even when the object was already destroyed;
// that reference is then just dropped, which keeps an object from entering its pool twice.
void PacketObject::Release(std::shared_ptr<PacketObject>&& holder) {
    std::shared_ptr<PacketObject> self = std::move(holder);
    if (!self || self->destroyed) return;
    self->destroyed = true;
    self->Clear();
    self->ReturnToPool(std::move(self));
}

void PacketObject::ReadFromPacket(Packet& packet) {
    detail::ReadVisitor reader(packet);
    ReadWith(reader);
    reader.Finish();
}

void PacketObject::WriteToPacket(Packet& packet) const {
    // A packet that is not writable gets no bytes; Measure only runs its write check for the
    // fields.
    if (!packet.writable()) {
        Measure(&packet);
        return;
    }
    // The writer does not check for room field by field, so WireSize must match what WriteWith
    // then writes.
    detail::WriteVisitor writer(packet, WireSize());
    WriteWith(writer);
    writer.Finish();
}

std::shared_ptr<Packet> PacketObject::BuildPacket() const {
    auto packet = Packet::Build(packetID(), 100);
    WriteToPacket(*packet);
    return packet;
}

std::shared_ptr<PacketObject> PacketObject::Create(Packet& packet) {
    const PacketTypeInfo* type = PacketRegistry::Global().Find(packet.ID());
    if (!type) return nullptr;
    std::shared_ptr<PacketObject> obj;
    if (type->decode) {
        obj = type->decode(packet);
    } else {
        // An object from createToRead may still hold old field values, which the read overwrites.
        obj = type->createToRead ? type->createToRead() : type->create();
        obj->ReadFromPacket(packet);
    }
    if (packet.overBudget()) {  // partly read: never handed on
        obj->Destroy();
        return nullptr;
    }
    return obj;
}

namespace {
bool g_collected = false;
}  // namespace

void PacketObject::CollectAllRegisteredPackets() {
    if (g_collected) return;
    g_collected = true;
    PacketRegistry::Global().Collect(CatalogueTypes());
}

void PacketObject::ForgetRegisteredPackets() {
    g_collected = false;
    PacketRegistry::Global().Clear();
}

// Matches the whole name in any letter case: "RoomKey" is masked, "roomKeys" is not. Entries in
// the list must be lower case.
bool IsSecretFieldName(std::string_view name) {
    // Login tickets, passwords, device identities, room keys (a room's entry credential) and the login's account
    // name (for a guest it is the guest's only credential).
    static constexpr std::array<std::string_view, 19> kSecret = {"tick",      "ticket",        "token",     "password",
                                                                 "passwd",    "pwd",           "pass",      "deviceid",
                                                                 "device_id", "machinenumber", "machineid", "udid",
                                                                 "imei",      "idfa",          "mac",       "sign",
                                                                 "roomkey",   "room_key",      "accname"};
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::find(kSecret.begin(), kSecret.end(), lower) != kSecret.end();
}

namespace detail {

void AppendLogValue(std::string& out, bool v) { out += v ? "true" : "false"; }
void AppendLogValue(std::string& out, int64_t v) { out += std::to_string(v); }
void AppendLogValue(std::string& out, uint64_t v) { out += std::to_string(v); }
void AppendLogValue(std::string& out, double v) {
    char buf[32];
    // Gives the shortest text that reads back as the same double, at most 24 characters; on an
    // error nothing is appended.
    auto [end, ec] = std::to_chars(buf, buf + sizeof(buf), v);
    out.append(buf, ec == std::errc{} ? end : buf);
}
void AppendLogValue(std::string& out, std::string_view v) {
    out += '"';
    out.append(v);
    out += '"';
}

}  // namespace detail

}  // namespace net
