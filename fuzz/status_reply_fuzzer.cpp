// Feeds reply bodies to the server status reader.
#include <string>

#include "FuzzInput.h"
#include "boot/launch/ServerStatus.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto reply = boot::ServerStatusRequest::ReadReply(std::string(fuzz::Text(data, size)), error);
    (void)reply;
    return 0;
}
