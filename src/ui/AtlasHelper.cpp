/*
 * Turns currency numbers and item types into the atlas and sprite names that the header's setters
 * pass on.
 */
#include "ui/AtlasHelper.h"

namespace ui {

const std::array<std::string, 8> AtlasHelper::icon_currencies = {"", "s_gold", "s_diamond",  "s_hunteremblem",
                                                                 "", "",       "s_praycoin", "s_praycoin"};

const std::string& AtlasHelper::CurrencyIcon(int32_t currency) {
    return icon_currencies[currency >= 0 && currency <= 7 ? static_cast<std::size_t>(currency) : 0];
}

std::pair<std::string, std::string> AtlasHelper::ItemIcon(int32_t itemType, int32_t subType, const std::string& icon) {
    constexpr int32_t kRune = 4, kCurrency = 5;
    // For currency items subType is the currency number: (5, 2, "") gives "atlas_icons" and
    // "s_diamond", while a given icon is kept.
    if (itemType == kCurrency && icon.empty()) return {Icons, CurrencyIcon(subType)};
    return {itemType == kRune ? Rune : Icons, icon};
}

}  // namespace ui
