/*
 * Builds flat JSON texts from string pairs. The array writer calls the object writer for each map,
 * which passes each pair through Format to Quote, so keys and values are escaped alike and a
 * number goes out as a quoted text.
 */
#include "features/login/ParametersTools.h"

#include <nlohmann/json.hpp>

namespace login {

// A linear search keeps each key unique: with a=1, b=2, setting a to 3 gives a=3, b=2.
void OrderedMap::Set(const std::string& key, const std::string& value) {
    for (auto& [k, v] : m_entries)
        if (k == key) {
            v = value;
            return;
        }
    m_entries.emplace_back(key, value);
}

// The pointer leads into m_entries, so a later Set or Clear can leave it dangling.
const std::string* OrderedMap::Find(const std::string& key) const {
    for (const auto& [k, v] : m_entries)
        if (k == key) return &v;
    return nullptr;
}

std::string ParametersTools::Quote(const std::string& text) {
    // Invalid UTF-8 is replaced rather than thrown on: these texts come from the server and the SDK.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string ParametersTools::Format(const std::string& key, const std::string& value, bool isLast) {
    return Quote(key) + ":" + Quote(value) + (isLast ? "" : ",");
}

std::string ParametersTools::GetJsonObjectString(const OrderedMap& map) {
    std::string out = "{";
    const auto& e = map.entries();
    for (std::size_t i = 0; i < e.size(); ++i) out += Format(e[i].first, e[i].second, i + 1 == e.size());
    return out + "}";
}

std::string ParametersTools::GetJsonArrayString(const std::vector<OrderedMap>& list) {
    if (list.empty()) return {};
    std::string out = "[";
    for (std::size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + GetJsonObjectString(list[i]);
    return out + "]";
}

}  // namespace login
