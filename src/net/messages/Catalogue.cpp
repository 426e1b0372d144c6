#include "net/messages/Catalogue.h"

#include <vector>

// The classes' own code is compiled one .def file per unit, in units the build generates from
// Instantiate.cpp.in.

namespace net {

std::span<const PacketTypeInfo> CatalogueTypes() {
    static const std::vector<PacketTypeInfo> types = {
#define PACKET(Name, ...) MakePacketTypeInfo<Name>(),
#include "net/messages/AllDefs.inc"
    };
    return types;
}

}  // namespace net
