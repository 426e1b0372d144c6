#pragma once
// Combo spells shown in the settings window, grouped by weapon.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "engine/math/Color.h"
#include "core/SmallVector.h"

namespace settings {

class ComboInputInfo : public boot::ConfigItem {
public:
    class SingleSpell {
    public:
        std::string spellName;
        int32_t rage = 0;
        engine::Color textColor{1, 1, 1, 1};
        engine::Color backColor{1, 1, 1, 1};
        std::optional<core::SmallVector<int32_t>> inputs;
        template <class V>
        void Fields(V& v) {
            v("spellName", spellName);
            v("rage", rage);
            v("textColor", textColor);
            v("backColor", backColor);
            v("inputs", inputs);
        }
    };

    class SpellGroup {
    public:
        std::optional<std::string> group;
        std::optional<std::vector<std::shared_ptr<SingleSpell>>> spells;
        template <class V>
        void Fields(V& v) {
            v("group", group);
            v("spells", spells);
        }
    };

    std::vector<std::shared_ptr<SpellGroup>> groups;

    // After loading: missing lists become empty, group titles become rich text, and a spell
    // without a name is named by the input symbols of its inputs (text table 9205).
    void Initialize() override;
    static constexpr int32_t kInputSymbolsText = 9205;

    template <class V>
    void Fields(V& v) {
        v("groups", groups);
        ConfigItem::Fields(v);
    }
};

class ComboInputInfos : public boot::ConfigOf<ComboInputInfo> {};

}  // namespace settings
