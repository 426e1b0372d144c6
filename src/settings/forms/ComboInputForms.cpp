// The combo table's spells and spell groups.
#include "config_xml/forms/FormHelpers.h"
#include "settings/ComboInputInfo.h"
#include "settings/forms/SettingsForms.h"

namespace configxml::forms {

namespace {

using settings::ComboInputInfo;

std::optional<std::string> WriteSpell(const ComboInputInfo::SingleSpell& s, std::string_view node, int depth) {
    // An unset list and a list that ListToXml returns no text for both end up as the same empty
    // text in the inputs attribute.
    std::string inputs = s.inputs ? CEM::ListToXml(*s.inputs, "", 1).value_or("") : "";
    return Head(node, depth) + A("spellName", S(s.spellName)) + A("rage", I(s.rage)) + A("inputs", inputs) +
           A("textColor", CEM::ToXml(s.textColor)) + A("backColor", CEM::ToXml(s.backColor)) + "/>";
}
bool ReadSpell(const ReadContext& ctx, ComboInputInfo::SingleSpell& s, std::string_view str, std::string_view,
               std::string_view) {
    CEM::RawAttr(str, "spellName", s.spellName);
    CEM::Attr(str, "rage", s.rage);
    // Without the attribute s.inputs keeps what it held. With an empty attribute it becomes a set
    // but empty list, so the two cases stay distinct after reading.
    if (auto m = text::FindAttribute(str, "inputs")) {
        std::vector<int32_t> values;
        std::string_view v = m->value;
        std::size_t i = 0;
        // The bound includes v.size() because a trailing separator leaves i exactly there; substr
        // accepts that position and gives an empty piece, which is skipped. "3; 5;" gives the
        // pieces 3, empty, 5, empty, and so the list {3, 5}.
        while (i <= v.size()) {
            std::size_t j = v.find_first_of(" ;", i);
            std::string_view piece = v.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
            if (!piece.empty()) values.push_back(parse::Parse<int32_t>(piece));
            if (j == std::string_view::npos) break;
            i = j + 1;
        }
        s.inputs = std::move(values);
    }
    if (auto m = text::FindAttribute(str, "textColor")) s.textColor = CEM::Nested<engine::Color>(ctx, m->value);
    if (auto m = text::FindAttribute(str, "backColor")) s.backColor = CEM::Nested<engine::Color>(ctx, m->value);
    return true;
}

std::optional<std::string> WriteSpellGroup(const ComboInputInfo::SpellGroup& g, std::string_view node, int depth) {
    // A group without spells gives no element, so its group name is not written either.
    if (!g.spells || g.spells->empty()) return std::nullopt;
    FieldWalkOptions o;
    o.skipID = false;
    // The group name is already in the head passed to the walk; skipping it here keeps it from
    // being written a second time.
    o.skipNames = {"group"};
    return CEM::FieldWalk(TypeOf<ComboInputInfo::SpellGroup>(), &g, Head(node, depth) + A("group", S(g.group)), node,
                          depth, o);
}
bool ReadSpellGroup(const ReadContext& ctx, ComboInputInfo::SpellGroup& g, std::string_view str, std::string_view sub,
                    std::string_view n) {
    // Empty text counts as a successful read and leaves g untouched.
    if (str.empty()) return true;
    return ReadFieldByField(ctx, g, str, sub, n);
}

}  // namespace

void RegisterComboInputForms() {
    RegisterForm<ComboInputInfo::SingleSpell, WriteSpell, ReadSpell>();
    RegisterForm<ComboInputInfo::SpellGroup, WriteSpellGroup, ReadSpellGroup>();
}

}  // namespace configxml::forms
