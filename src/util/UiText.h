#pragma once
// Label setters (rich text switched on exactly when the text carries colour or size tags),
// colour builders and the recharge currency names.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/text/Format.h"
#include "engine/math/Color.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "util/TextLookup.h"

namespace util {

#define ChargeCurrencyTypes_LIST(X) X(RMB, 0) X(USD, 1)
CORE_ENUM(ChargeCurrencyTypes, int32_t, ChargeCurrencyTypes_LIST)

struct UiTextFunctions {
    using Label = std::shared_ptr<engine::Text>;
    using LabelObject = std::shared_ptr<engine::GameObject>;

    // The text as it stands; a null text clears the label.
    static void SetText(const Label& label, const char* s) {
        Apply(label, s ? std::optional<std::string>(s) : std::nullopt);
    }
    static void SetText(const Label& label, std::string_view s) { Apply(label, std::string(s)); }
    static void SetText(const Label& label, const std::string& s) { Apply(label, s); }
    // A format filled with values.
    template <class... V>
        requires(sizeof...(V) > 0)
    static void SetText(const Label& label, std::string_view s, const V&... values) {
        if (label) Apply(label, FormatFunctions::Format(s, values...));
    }
    // Text `id`, then an entry index and values as Util::GetString takes them.
    template <class... R>
    static void SetText(const Label& label, int32_t id, const R&... rest) {
        if (!label) return;  // an absent label looks nothing up
        Apply(label, TextLookupFunctions::GetString(id, rest...));
    }
    // The same on a scene object's text component; an object without one is left alone.
    template <class... A>
    static void SetText(const LabelObject& o, const A&... args) {
        SetText(o ? o->GetComponent<engine::Text>() : nullptr, args...);
    }

    static engine::Color BuildColor(const engine::Color& color, float alpha) { return color.WithAlpha(alpha); }
    static engine::Color BuildColor(std::string_view str);
    static engine::Color BuildColor(int32_t val) { return BuildColor(static_cast<uint32_t>(val)); }
    static engine::Color BuildColor(uint32_t val);
    static engine::Color BuildColor(int32_t r, int32_t g, int32_t b, int32_t a);
    // Each channel x 255 cut toward zero (saturating), low 8 bits packed as 0xRRGGBBAA.
    static int32_t ColorToInt(const engine::Color& color);

    static std::string GetChargeCurrencyName(int32_t type);
    static std::string GetChargeCurrencyShortName(int32_t type);
    static std::string GetChargeCurrencySymbol(int32_t type);
    static std::string GetChargeCurrencyName(ChargeCurrencyTypes t) {
        return GetChargeCurrencyName(static_cast<int32_t>(t));
    }
    static std::string GetChargeCurrencyShortName(ChargeCurrencyTypes t) {
        return GetChargeCurrencyShortName(static_cast<int32_t>(t));
    }
    static std::string GetChargeCurrencySymbol(ChargeCurrencyTypes t) {
        return GetChargeCurrencySymbol(static_cast<int32_t>(t));
    }
    // Forgets the currency texts read so far.
    static void ClearCurrencyTexts();

private:
    static void Apply(const Label& label, const std::optional<std::string>& text);
};

}  // namespace util
