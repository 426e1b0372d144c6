// Feeds format texts to composite formatting and texts to the typed and enum parses.
// Byte 0 picks the mode; the rest is the text.
#include <string>

#include "FuzzInput.h"
#include "config_xml/SampleTypes.h"
#include "core/text/Format.h"
#include "util/Parse.h"
#include "util/Util.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    const std::string text(fuzz::Text(data + 1, size - 1));
    using util::ParseFunctions;
    switch (data[0] % 4) {
        case 0: {
            // Every argument kind the formatter knows, so each placeholder index finds one.
            std::string out = util::Util::Format(text, 42, -7.25, 0.1f, "text", int64_t{-1}, uint8_t{200}, true, 'c',
                                           uint64_t{1} << 63, -0.0, 1e300, std::string("s"));
            (void)out;
            break;
        }
        case 1:
            (void)ParseFunctions::Parse<int32_t>(text);
            (void)ParseFunctions::Parse<int64_t>(text);
            (void)ParseFunctions::Parse<uint64_t>(text);
            (void)ParseFunctions::Parse<double>(text);
            (void)ParseFunctions::Parse<float>(text);
            (void)ParseFunctions::Parse<bool>(text);
            (void)ParseFunctions::Parse<std::string>(text);
            break;
        case 2:
            (void)ParseFunctions::ParseEnum<sample::SampleMode>(text);
            (void)ParseFunctions::ParseEnum<sample::SampleFlags>(text);
            break;
        default:
            (void)ParseFunctions::ParseString<int32_t>(text, data[0] & 4, ";, ");
            (void)ParseFunctions::ParseString<double>(text, data[0] & 4, ";");
            (void)ParseFunctions::ParseString<std::string>(text, data[0] & 4, "|");
            break;
    }
    return 0;
}
