#pragma once
// Colour choices of the UI by purpose: a colour per condition or per value range.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "core/EnumNames.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

namespace ui {

// clang-format off
#define ColorManagerType_LIST(X)                                                                                   \
    X(IsFightingAttribute, 0) X(IsMatrialEnough, 1) X(IsMoneyEnough, 2) X(TaskSuccessRate, 3) X(TimesUseUp, 4)     \
        X(UnlockPetNameColor, 5) X(PetQuality, 6) X(TaskType, 7) X(PetSummonMatrialEnough, 8) X(SuitActive, 9)     \
            X(NpcAttributeActive, 10)
// clang-format on
CORE_ENUM(ColorManagerType, int32_t, ColorManagerType_LIST)

class ColorGroup {
public:
    struct ValueColorEntry {
        engine::Color Color;
        engine::Vector2 Value;  // inclusive range: x lower, y upper
        template <class V>
        void Fields(V& v) {
            v("Color", Color);
            v("Value", Value);
        }
    };
    struct Entry {
        // Color1 for a true condition, Color2 for a false one.
        engine::Color Get(bool condition) const { return condition ? Color1 : Color2; }
        // The colour of the first segment whose range holds the value, else Color1.
        engine::Color Get(float value) const;

        engine::Color Color1, Color2;
        std::optional<std::vector<ValueColorEntry>> Segments;
        ColorManagerType Type = ColorManagerType::IsFightingAttribute;
        template <class V>
        void Fields(V& v) {
            v("Color1", Color1);
            v("Color2", Color2);
            v("Segments", Segments);
            v("Type", Type);
        }
    };

    std::vector<Entry> Colors;

    // Lookups in the group in force (ColorGroupConfig::Default); white when the purpose has no entry.
    static engine::Color GetColor(ColorManagerType type, bool condition);
    static engine::Color GetColor(ColorManagerType type, float value);
    // Lookups in this group: the first entry of the purpose decides.
    engine::Color _GetColor(ColorManagerType type, bool condition) const;
    engine::Color _GetColor(ColorManagerType type, float value) const;

private:
    const Entry* Find(ColorManagerType type) const;

public:
    template <class V>
    void Fields(V& v) {
        v("Colors", Colors);
    }
};

}  // namespace ui
