// The attribute changes a creature record carries (protocol attribute items: a slot and its values).
#include "combat/forms/CombatForms.h"
#include "config_xml/forms/FormHelpers.h"
#include "engine/assets/TemplateNode.h"
#include "net/messages/Records.h"

namespace configxml::forms {

namespace {

std::optional<std::string> WriteAttrItem(const net::PRoleAttrItem& a, std::string_view node, int depth) {
    return Head(node, depth) + A("id", I(a.id)) + A("value", CEM::Plain(a.value)) + " />";
}

// Splits the "value" attribute at semicolons and keeps each part that parses as a number.
// "10;;2.5" gives 10 and 2.5: the empty part is skipped, so later values move up one index.
bool ReadAttrItem(const ReadContext&, net::PRoleAttrItem& a, std::string_view str, std::string_view, std::string_view) {
    a.id = 0;
    // The item may already hold values, and the loop below only appends.
    a.value.clear();
    CEM::Attr(str, "id", a.id);
    std::string values;
    CEM::RawAttr(str, "value", values);
    std::size_t start = 0;
    while (start < values.size()) {
        std::size_t end = values.find(';', start);
        // The last part needs no closing semicolon; start then lands past the end and the loop
        // stops.
        if (end == std::string::npos) end = values.size();
        const std::string_view part(values.data() + start, end - start);
        double v = 0;
        if (!part.empty() && engine::ParseDoubles(part, &v, 1)) a.value.push_back(v);
        start = end + 1;
    }
    return true;
}

}  // namespace

void RegisterCreatureForms() { RegisterForm<net::PRoleAttrItem, WriteAttrItem, ReadAttrItem>(); }

}  // namespace configxml::forms
