#pragma once
// The sensitive-word record: the words a name, an introduction or a notice must not hold.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"

namespace login {

class SensitiveKeywordInfo : public boot::ConfigItem {
public:
    bool approximate = false;  // not consulted: matching is always the loose form
    std::optional<std::vector<std::string>> keywords;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("approximate", approximate);
        v("keywords", keywords);
    }

    std::shared_ptr<boot::ConfigItem> Clone() const override { return std::make_shared<SensitiveKeywordInfo>(*this); }
    // A missing word array becomes an empty one; the record with ID 0 becomes defaultConfig.
    void Initialize() override;

    // Before the table loads: a built-in record with ID 0, approximate and no words.
    static std::shared_ptr<SensitiveKeywordInfo>& defaultConfig();
    static std::shared_ptr<SensitiveKeywordInfo> BuiltIn();
    // Points the utilities' sensitive-word checks at the words of defaultConfig.
    static void BindWordSource();
};

class SensitiveKeywordInfos : public boot::ConfigOf<SensitiveKeywordInfo> {};

}  // namespace login
