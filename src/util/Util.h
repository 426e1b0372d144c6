#pragma once
// Util: the stateless helpers every subsystem calls (formatting, parsing, text, time, files,
// scene trees, item cells). Each group lives in its own header; Util gathers them so call
// sites read Util::Format(...), Util::Parse<int>(...).
#include "util/Format.h"
#include "util/Parse.h"

namespace util {

struct Util : FormatFunctions, ParseFunctions {
    using FormatFunctions::Format;
    using ParseFunctions::Parse;
};

}  // namespace util
