#include "net/messages/Catalogue.h"

#include <vector>

// The classes' own code is compiled in the CatalogueShard_*.cpp units.

namespace net {

std::span<const PacketTypeInfo> CatalogueTypes() {
    static const std::vector<PacketTypeInfo> types = {
#define PACKET(Name, ...) MakePacketTypeInfo<Name>(),
#include "net/messages/AllDefs.inc"
#undef PACKET
    };
    return types;
}

}  // namespace net
