#pragma once
// Util: the stateless helpers every subsystem calls (formatting, parsing, text, time, files,
// scene trees, experience bars). Each group lives in its own header; Util gathers them so call
// sites read Util::Format(...), Util::Parse<int>(...). The item-cell helpers read the item
// records, so they live with them (features/items/ItemCells.h: ItemCellFunctions).
#include "core/text/Format.h"
#include "util/DataFiles.h"
#include "util/ExpBars.h"
#include "util/Merge.h"
#include "util/NearestTarget.h"
#include "util/Parse.h"
#include "util/PurchaseCounts.h"
#include "util/SceneTree.h"
#include "util/TextChecks.h"
#include "util/TextLookup.h"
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
              ExpBarFunctions {
    using FormatFunctions::Format;
    using ParseFunctions::Parse;
    using SceneTreeFunctions::AddChild;
    using SceneTreeFunctions::FindChild;
    using SceneTreeFunctions::SetLayer;
};

}  // namespace util
