// Feeds texts to the hash-list reader and checks that the list it reads writes back to a text that reads the same.
#include "FuzzInput.h"
#include "boot/launch/HashListFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using boot::HashListFile;
    const boot::HashList list = HashListFile::ParseAssetHashListData(fuzz::Text(data, size));
    const std::string text = HashListFile::ParseAssetHashListData(list);
    if (HashListFile::ParseAssetHashListData(text).entries() != list.entries()) __builtin_trap();
    return 0;
}
