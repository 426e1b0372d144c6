// Feeds markup texts to the rich-text conversion.
#include <string>

#include "FuzzInput.h"
#include "util/TextChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string out = util::TextCheckFunctions::ParseStringTags(fuzz::Text(data, size));
    (void)out;
    return 0;
}
