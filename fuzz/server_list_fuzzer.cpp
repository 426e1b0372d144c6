// Feeds texts to the server list reader.
#include <string>

#include "FuzzInput.h"
#include "boot/launch/ServerConfigInfo.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using boot::ServerConfigInfo;
    ServerConfigInfo::LoadServerInfos(std::string(fuzz::Text(data, size)));
    // Looks up each loaded server by its own ID, so selection runs on whatever records the text
    // produced; a text that yields no servers skips it.
    for (const auto& server : ServerConfigInfo::servers()) (void)ServerConfigInfo::SelectRecord(server.ID);
    return 0;
}
