// Feeds packed bundle files to the bundle loader and reads every asset they list.
#include <span>

#include "FuzzInput.h"
#include "engine/assets/AssetBundle.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bundle = engine::AssetBundle::LoadFromMemory(std::span<const uint8_t>(data, size));
    if (!bundle) return 0;
    for (const auto& name : bundle->GetAllAssetNames()) (void)bundle->LoadAsset(name);
    bundle->Unload(true);
    return 0;
}
