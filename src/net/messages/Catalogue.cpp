#include "net/messages/Catalogue.h"

#include <vector>

#if __has_include("net/messages/AllHelpers.inc")
#include "net/messages/AllHelpers.inc"
#endif

namespace net {

#define PACKET(Name, ...) template class PacketObjectOf<Name>;
#include "net/messages/AllDefs.inc"
#undef PACKET

std::span<const PacketTypeInfo> CatalogueTypes() {
    static const std::vector<PacketTypeInfo> types = {
#define PACKET(Name, ...) MakePacketTypeInfo<Name>(),
#include "net/messages/AllDefs.inc"
#undef PACKET
    };
    return types;
}

}  // namespace net
