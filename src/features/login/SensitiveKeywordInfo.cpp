/*
 * Keeps the current sensitive-word record in one function-local static, which starts as an empty
 * built-in record and is replaced by a clone when a record with ID 0 initializes.
 */
#include "features/login/SensitiveKeywordInfo.h"

#include "util/TextChecks.h"

namespace login {

std::shared_ptr<SensitiveKeywordInfo> SensitiveKeywordInfo::BuiltIn() {
    auto r = std::make_shared<SensitiveKeywordInfo>();
    r->approximate = true;
    r->keywords.emplace();
    return r;
}

std::shared_ptr<SensitiveKeywordInfo>& SensitiveKeywordInfo::defaultConfig() {
    static std::shared_ptr<SensitiveKeywordInfo> record = BuiltIn();
    return record;
}

void SensitiveKeywordInfo::Initialize() {
    if (!keywords) keywords.emplace();
    if (ID == 0) defaultConfig() = std::static_pointer_cast<SensitiveKeywordInfo>(Clone());
}

void SensitiveKeywordInfo::BindWordSource() {
    // The record is looked up again on each call, so a table loaded after binding still takes
    // effect.
    util::SensitiveWordSource::words.Set([]() -> const std::vector<std::string>* {
        const auto& record = defaultConfig();
        return record && record->keywords ? &*record->keywords : nullptr;
    });
}

}  // namespace login
