#pragma once
// A pet's grade table: one entry per grade, in ascending order (entry k is grade k + 1).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "features/records/ItemAttachAttr.h"

namespace pet {

class PetUpGradeInfo : public boot::ConfigItem {
public:
    // The price of evolving from a grade to the next.
    struct UpGradeCost {
        int32_t gold = 0;
        std::optional<std::vector<items::ItemPair>> items;
        template <class V>
        void Fields(V& v) {
            v("gold", gold);
            v("items", items);
        }
    };

    struct UpGradeInfo {
        int32_t level = 0;  // the grade number; the last entry's is the highest grade
        int32_t grade = 0;  // quality tier
        int32_t star = 0;
        std::optional<std::string> mode, fightMode, icon, halfIcon;
        int32_t stateMachine = 0, UIstateMachine = 0;
        std::optional<std::string> fightAction;
        int32_t skillID = 0;
        std::shared_ptr<UpGradeCost> upgradeCost;
        std::optional<std::vector<items::ItemAttachAttr>> attributes;
        template <class V>
        void Fields(V& v) {
            v("level", level);
            v("grade", grade);
            v("star", star);
            v("mode", mode);
            v("fightMode", fightMode);
            v("icon", icon);
            v("halfIcon", halfIcon);
            v("stateMachine", stateMachine);
            v("UIstateMachine", UIstateMachine);
            v("fightAction", fightAction);
            v("skillID", skillID);
            v("upgradeCost", upgradeCost);
            v("attributes", attributes);
        }
    };

    std::vector<std::shared_ptr<UpGradeInfo>> upGradeInfos;

    template <class V>
    void Fields(V& v) {
        v("upGradeInfos", upGradeInfos);
        ConfigItem::Fields(v);
    }
};

class PetUpGradeInfos : public boot::ConfigOf<PetUpGradeInfo> {};

}  // namespace pet
