#include "util/UtilRegistration.h"

#include "util/DataFiles.h"
#include "util/PurchaseCounts.h"
#include "util/TextChecks.h"
#include "util/TextLookup.h"
#include "util/TimeDate.h"
#include "util/UiStandIns.h"
#include "util/UiText.h"

namespace util {

void RegisterUtil() {}

void ResetUtil() {
    UiComponentTypes::pressButton.Reset();
    UiComponentTypes::inputListener.Reset();
    FileFunctions::Reset();
    UiTextFunctions::ClearCurrencyTexts();
    TextSource::find.Reset();
    ServerClockSource::state.Reset();
    SensitiveWordSource::words.Reset();
    SensitiveWordSource::replacement.Reset();
    PurchaseCountFunctions::playerId.Reset();
    ToastSink::show.Reset();
}

}  // namespace util
