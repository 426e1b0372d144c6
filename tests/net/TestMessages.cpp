#include "net/TestMessages.h"

namespace nettest {

void RegisterTestMessages() {
    static const net::PacketTypeInfo kTypes[] = {
#define PACKET(Name, ...) net::MakePacketTypeInfo<net::Name>(),
#include "net/TestMessages.def"
    };
    static const bool once = (net::PacketRegistry::Global().Collect(kTypes), true);
    (void)once;
}

}  // namespace nettest
