#pragma once
// Util: the stateless helpers every subsystem calls (formatting, parsing, text, time, files,
// scene trees, item cells). Each group lives in its own header; Util gathers them so call
// sites read Util::Format(...), Util::Parse<int>(...).
#include "util/DataFiles.h"
#include "util/Format.h"
#include "util/ItemCells.h"
#include "util/Merge.h"
#include "util/NearestTarget.h"
#include "util/Parse.h"
#include "util/PurchaseCounts.h"
#include "util/TextChecks.h"
#include "util/TextLookup.h"
#include "util/SceneTree.h"
#include "util/TimeDate.h"
#include "util/UiText.h"

namespace util {

struct Util : FormatFunctions,
              ParseFunctions,
              TextCheckFunctions,
              TextLookupFunctions,
              FileFunctions,
              TimeFunctions,
              MergeFunctions,
              NearestTargetFunctions,
              PurchaseCountFunctions,
              SceneTreeFunctions,
              UiTextFunctions,
              ItemCellFunctions {
    using FormatFunctions::Format;
    using ParseFunctions::Parse;
    using SceneTreeFunctions::AddChild;
    using SceneTreeFunctions::FindChild;
    using SceneTreeFunctions::SetLayer;
    using ItemCellFunctions::SetItemInfo;
};

}  // namespace util
