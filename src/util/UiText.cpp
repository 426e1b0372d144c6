/*
 * Puts text on labels, converts colours between packed integers and float channels, and serves
 * currency texts. The three currency getters share one lazily filled cache, which lasts until
 * ClearCurrencyTexts.
 */
#include "util/UiText.h"

#include <vector>

#include "core/Mathd.h"
#include "util/Parse.h"
#include "util/TextAsks.h"

namespace util {

void UiTextFunctions::Apply(const Label& label, const std::optional<std::string>& text) {
    if (!engine::Live(label)) return;
    if (text) TextAsks::Shown(*text);
    // Only these two tags count, so a text with just "<b>" is shown as plain. The flag is written
    // on each call, so a reused label does not keep the last text's setting.
    const bool rich = text && (text->find("<color=") != std::string::npos || text->find("<size=") != std::string::npos);
    label->supportRichText = rich;
    label->SetText(text.value_or(std::string()));
}

engine::Color UiTextFunctions::BuildColor(std::string_view str) {
    // Parsing as signed picks the overload that reinterprets the bits as unsigned: -1 becomes
    // 0xFFFFFFFF, opaque white.
    return BuildColor(ParseFunctions::Parse<int32_t>(str));
}

engine::Color UiTextFunctions::BuildColor(uint32_t val) {
    // Red is the top byte, alpha the lowest: 0xFF800040 gives 1, about 0.502, 0 and about 0.251.
    return {static_cast<float>((val >> 24) & 0xFF) / 255.0f, static_cast<float>((val >> 16) & 0xFF) / 255.0f,
            static_cast<float>((val >> 8) & 0xFF) / 255.0f, static_cast<float>(val & 0xFF) / 255.0f};
}

engine::Color UiTextFunctions::BuildColor(int32_t r, int32_t g, int32_t b, int32_t a) {
    return {static_cast<float>(r) / 255.0f, static_cast<float>(g) / 255.0f, static_cast<float>(b) / 255.0f,
            static_cast<float>(a) / 255.0f};
}

int32_t UiTextFunctions::ColorToInt(const engine::Color& c) {
    auto channel = [](float v) {
        // The mask wraps instead of clamping: 0.5 gives 127, but 1.5 gives 382, which is stored as
        // 126.
        return static_cast<uint32_t>(core::Mathd::ToInt32(static_cast<double>(v * 255.0f))) & 0xFFu;
    };
    return static_cast<int32_t>(channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a));
}

namespace {

// The currency texts, read once from their tables.
struct CurrencyTexts {
    std::optional<std::vector<std::string>> names, shortNames, symbols;
};
CurrencyTexts& Currencies() {
    static CurrencyTexts texts;
    return texts;
}

std::string CurrencyText(int32_t table, std::optional<std::vector<std::string>>& cache, int32_t type) {
    // A table that is not found leaves the cache empty, so the next call tries again; a found one
    // is copied and not looked up again.
    if (!cache)
        if (const auto* texts = TextSource::Find(table)) cache = *texts;
    return TextSource::Ask(table, cache ? &*cache : nullptr, type);
}

}  // namespace

std::string UiTextFunctions::GetChargeCurrencyName(int32_t type) { return CurrencyText(60, Currencies().names, type); }

std::string UiTextFunctions::GetChargeCurrencyShortName(int32_t type) {
    return CurrencyText(61, Currencies().shortNames, type);
}

std::string UiTextFunctions::GetChargeCurrencySymbol(int32_t type) {
    return CurrencyText(62, Currencies().symbols, type);
}

void UiTextFunctions::ClearCurrencyTexts() { Currencies() = {}; }

}  // namespace util
