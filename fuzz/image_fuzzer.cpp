// Feeds bytes to the image decoder (PNG and JPEG).
#include <span>

#include "FuzzInput.h"
#include "engine/image/ImageConversion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto image = engine::DecodeImage(std::span<const uint8_t>(data, size));
    (void)image;
    return 0;
}
