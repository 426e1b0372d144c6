#pragma once
// The role-creation tables: the parts of random names and the professions with their texts.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace login {

class NameConfigInfo : public boot::ConfigItem {
public:
    std::optional<std::vector<std::string>> maleFirstName, maleSecondName, femaleFirstName, femaleSecondName;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("maleFirstName", maleFirstName), v("maleSecondName", maleSecondName);
        v("femaleFirstName", femaleFirstName), v("femaleSecondName", femaleSecondName);
    }
    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<NameConfigInfo>(*this); }

    // A first and a second part for the gender (1 male, anything else female), each drawn uniformly from the
    // engine's general generator; empty without record 0.
    static std::string GetRandomName(int32_t gender);
};
class NameConfigInfos : public boot::ConfigOf<NameConfigInfo> {};

class ProfessionInfo : public boot::ConfigItem {
public:
    int32_t professionNameID = 0;
    int32_t gender = 0;
    std::string descId;  // up to three text IDs, "," or ";" between: identity, voice line, description

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("professionNameID", professionNameID), v("gender", gender), v("descId", descId);
    }
    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<ProfessionInfo>(*this); }

    int32_t identity() const { return DescPart(0); }
    int32_t dub() const { return DescPart(1); }
    int32_t desc() const { return DescPart(2); }
    int32_t vocationType() const { return ID; }
    // Part `index` of descId as a number; 0 when missing or not a number.
    int32_t DescPart(std::size_t index) const;
};
class ProfessionInfos : public boot::ConfigOf<ProfessionInfo> {};

}  // namespace login
