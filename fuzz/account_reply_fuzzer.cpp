// Feeds reply bodies to the account platform's readers (the bare envelope, the account data, the yes-or-no answer).
#include <string>

#include "FuzzInput.h"
#include "features/login/PlatformRecords.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(fuzz::Text(data, size));
    std::string error;
    (void)login::ReadReply(body, error);
    (void)login::ReadAccountReply(body, error);
    (void)login::ReadBoolReply(body, error);
    return 0;
}
