#pragma once
// The flat JSON writer of the channel SDK's texts: objects of text members in the order they were added.
#include <string>
#include <utility>
#include <vector>

namespace login {

// A map that keeps its entries in the order they were added (a key added again keeps its place).
class OrderedMap {
public:
    void Set(const std::string& key, const std::string& value);
    void Clear() { m_entries.clear(); }
    bool empty() const { return m_entries.empty(); }
    const std::string* Find(const std::string& key) const;
    const std::vector<std::pair<std::string, std::string>>& entries() const { return m_entries; }

private:
    std::vector<std::pair<std::string, std::string>> m_entries;
};

struct ParametersTools {
    static std::string GetJsonObjectString(const OrderedMap& map);
    // The empty text for an empty list, not "[]".
    static std::string GetJsonArrayString(const std::vector<OrderedMap>& list);
    // One member, followed by a comma unless isLast.
    static std::string Format(const std::string& key, const std::string& value, bool isLast);
    static std::string Quote(const std::string& text);
};

}  // namespace login
