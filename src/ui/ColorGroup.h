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

#define ColorManagerType_LIST(X)                                                                                   \
    X(IsFightingAttribute, 0) X(IsMatrialEnough, 1) X(IsMoneyEnough, 2) X(TaskSuccessRate, 3) X(TimesUseUp, 4)     \
        X(UnlockPetNameColor, 5) X(PetQuality, 6) X(TaskType, 7) X(PetSummonMatrialEnough, 8) X(SuitActive, 9)     \
            X(NpcAttributeActive, 10)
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

    template <class V>
    void Fields(V& v) {
        v("Colors", Colors);
    }
};

}  // namespace ui
