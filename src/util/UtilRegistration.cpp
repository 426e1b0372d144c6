/*
 * Connects the formatter's missing-value hook at start-up and clears the utilities' cached state
 * on reset; ResetUtil itself leaves that hook bound.
 */
#include "util/UtilRegistration.h"

#include "util/DataFiles.h"
#include "util/PurchaseCounts.h"
#include "util/TextAsks.h"
#include "util/TextChecks.h"
#include "util/TextLookup.h"
#include "util/TimeDate.h"
#include "util/UiStandIns.h"
#include "util/UiText.h"

namespace util {

void RegisterUtil() { FormatFunctions::missingValue.Set(&TextAsks::Unfilled); }

void ResetUtil() {
    FileFunctions::Reset();
    UiTextFunctions::ClearCurrencyTexts();
    TextAsks::Clear();
}

}  // namespace util
