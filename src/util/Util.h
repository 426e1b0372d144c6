#pragma once
// Util: the stateless helpers every subsystem calls (formatting, parsing, text, time, files,
// scene trees, item cells). Each group lives in its own header; Util gathers them so call
// sites read Util::Format(...), Util::Parse<int>(...).
#include "util/DataFiles.h"
#include "util/Format.h"
#include "util/Merge.h"
#include "util/NearestTarget.h"
#include "util/Parse.h"
#include "util/PurchaseCounts.h"
#include "util/TextChecks.h"
#include "util/TextLookup.h"
#include "util/TimeDate.h"

namespace util {

struct Util : FormatFunctions,
              ParseFunctions,
              TextCheckFunctions,
              TextLookupFunctions,
              FileFunctions,
              TimeFunctions,
              MergeFunctions,
              NearestTargetFunctions,
              PurchaseCountFunctions {
    using FormatFunctions::Format;
    using ParseFunctions::Parse;
};

}  // namespace util
