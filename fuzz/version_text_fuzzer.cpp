// Feeds texts to the version-text reader and compares what it reads, both ways.
#include <vector>

#include "FuzzInput.h"
#include "boot/launch/Updater.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using boot::Updater;
    std::vector<std::string> pieces;
    const std::string error = Updater::ReadVersionText(std::string(fuzz::Text(data, size)), pieces);
    if (!error.empty()) return 0;
    for (const auto& a : pieces) {
        if (Updater::CompareVersion(a, a) != 0) __builtin_trap();
        for (const auto& b : pieces) (void)Updater::CompareVersion(a, b);
    }
    return 0;
}
