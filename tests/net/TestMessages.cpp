#include "net/TestMessages.h"

namespace nettest {

void RegisterTestMessages() {
    static const net::PacketTypeInfo kTypes[] = {
#define PACKET(Name, ...) net::MakePacketTypeInfo<net::Name>(),
#include "net/TestMessages.def"
    };
    // Once per fresh registry (the process reset empties it).
    if (!net::PacketRegistry::Global().Find(kTypes[0].id)) net::PacketRegistry::Global().Collect(kTypes);
}

}  // namespace nettest
