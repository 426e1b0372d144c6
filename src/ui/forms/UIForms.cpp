// The UI framework's config records: character display places and the colour groups read by
// their fields.
#include "config_xml/forms/FormHelpers.h"
#include "ui/ColorGroup.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/forms/UIForms.h"

namespace configxml::forms {

namespace {

using ui::ShowCreatureInfo;

// Writes the record as a single element with three attributes. ReadSizeAndPos looks for the same
// names, so both must change together.
std::optional<std::string> WriteSizeAndPos(const ShowCreatureInfo::SizeAndPos& s, std::string_view node, int depth) {
    return Line(node, depth, A("size", F(s.size)) + A("pos", CEM::Plain(s.pos)) + A("rotation", CEM::Plain(s.rotation)),
                " />");
}
bool ReadSizeAndPos(const ReadContext& ctx, ShowCreatureInfo::SizeAndPos& s, std::string_view str, std::string_view,
                    std::string_view) {
    CEM::Attr(str, "size", s.size);
    // When pos or rotation is missing, the record keeps the value it already had, and the function
    // still reports success.
    if (auto m = text::FindAttribute(str, "pos")) s.pos = CEM::Nested<engine::Vector3>(ctx, m->value);
    if (auto m = text::FindAttribute(str, "rotation")) s.rotation = CEM::Nested<engine::Vector3>(ctx, m->value);
    return true;
}

}  // namespace

// The two character display records get a writer and a reader, the three colour types a reader
// only. SizeAndPos has its own pair of functions because it sits in the attributes of one element.
void RegisterUIForms() {
    RegisterForm<ShowCreatureInfo::CreatureOrNpcData, WalkAll<ShowCreatureInfo::CreatureOrNpcData>,
                 ReadFieldByField<ShowCreatureInfo::CreatureOrNpcData>>();
    RegisterForm<ShowCreatureInfo::SizeAndPos, WriteSizeAndPos, ReadSizeAndPos>();
    RegisterReader<ui::ColorGroup, ReadFieldByField<ui::ColorGroup>>();
    RegisterReader<ui::ColorGroup::Entry, ReadFieldByField<ui::ColorGroup::Entry>>();
    RegisterReader<ui::ColorGroup::ValueColorEntry, ReadFieldByField<ui::ColorGroup::ValueColorEntry>>();
}

}  // namespace configxml::forms
