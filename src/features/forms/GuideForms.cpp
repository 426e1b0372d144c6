// Tutorial guide steps, success conditions, icons, hot areas and trigger conditions.

#include "config_xml/forms/FormHelpers.h"
#include "core/text/Format.h"
#include "features/forms/FeatureForms.h"
#include "features/guide/GuideInfo.h"

namespace configxml::forms {

namespace {

using namespace guide;
using Names = std::vector<std::string_view>;

// Maps a restrain type to the attribute names of its parameters, in the order the values have in
// restrainParames. The enum's number is the row index, so the rows must stay in step with
// EnumGuideRestrain: value 2 gives runeId, level, star, and value 4 gives protoIds. A number past
// the last row gives the empty list, and so does a negative one, which becomes huge as size_t. The
// lists are static, so callers may keep the reference.
const Names& RestrainNames(EnumGuideRestrain t) {
    static const std::vector<Names> rows = {{}, {"restrainId"}, {"runeId", "level", "star"}, {}, {"protoIds"}};
    static const Names none;
    auto i = static_cast<std::size_t>(t);
    return i < rows.size() ? rows[i] : none;
}

// Gives the attribute names for a trigger type; a name's position is also the index of its value
// in intParames, so for TaskFinish index 0 is TaskId and index 1 is Finish. WriteTrigger and
// ReadTrigger both take their keys from here, so a changed spelling or order no longer fits text
// written before. OpenWindow lands in the default case because its parameter is a string, which
// both callers handle apart.
const Names& TriggerNames(EnumGuideContitionType t) {
    static const Names none;
    static const Names stage{"StageId"}, guideEnd{"GuideId"}, story{"StoryId"}, level{"Level"}, prop{"PropId"},
        taskFinish{"TaskId", "Finish"}, taskChallenge{"TaskId", "Chanllenge"}, pvp{"Chanllenge"};
    switch (t) {
        case EnumGuideContitionType::EnterStage: return stage;
        case EnumGuideContitionType::GuideEnd: return guideEnd;
        case EnumGuideContitionType::StoryEnd: return story;
        case EnumGuideContitionType::PlayerLevel: return level;
        case EnumGuideContitionType::GetProp: return prop;
        case EnumGuideContitionType::TaskFinish: return taskFinish;
        case EnumGuideContitionType::TaskChanllenge: return taskChallenge;
        case EnumGuideContitionType::PVPChanllenge: return pvp;
        default: return none;
    }
}

// An absent list and a list that ListToXml gives no text for both become empty text, so the
// attribute is still written, with nothing in it.
template <class L>
std::string ListText(const L& list) {
    return list ? CEM::ListToXml(*list, "", 1).value_or("") : std::string();
}

// Reads an enum attribute by name. A missing or empty attribute quietly gives the enum's zero
// value; text that doesn't parse gives the same value but is logged, so callers can't tell the
// cases apart from the result.
template <class E>
E EnumAttr(std::string_view str, std::string_view name) {
    E out{};
    auto m = text::FindAttribute(str, name);
    if (!m) return out;
    std::string s = text::Unescape(m->value);
    if (s.empty()) return out;
    if (auto v = ParseEnumText<E>(s, true)) return *v;
    parse::LogError("Util::ParseEnum: " + s + " is not a member of enum type " + std::string(core::EnumTypeName<E>()));
    return out;
}

std::optional<std::string> WriteItem(const GuideInfo::GuideItem& g, std::string_view node, int depth) {
    const auto& params = CEM::guideParames();
    const auto type = static_cast<int32_t>(g.type);
    FieldWalkOptions o;
    o.attributeAtDepthOne = true;
    // Decides which fields are left out. Types 0 and 1 drop the fields named in the parameter
    // lists of types 2 and 3 and keep the rest; types 2 and 3 keep just "type" and the fields of
    // their own list; other types drop nothing. A type 2 item therefore loses a field that is
    // listed only for type 3. The lists must have entries for 2 and 3.
    o.skip = [&](const FieldDesc& f, const void*) {
        auto named = [&](int t) {
            for (const auto& n : params[t])
                if (n == f.name) return true;
            return false;
        };
        if (type == 0 || type == 1) return named(2) || named(3);
        if (type == 2 || type == 3) return f.name != "type" && !named(type);
        return false;
    };
    return CEM::FieldWalk(TypeOf<GuideInfo::GuideItem>(), &g, Indent(depth) + "<" + Q(node) + " ", node, depth, o);
}

std::optional<std::string> WriteSuccess(const GuideInfo::GuideSuccessCondition& c, std::string_view node, int depth) {
    std::string name, list;
    if (c.type == EnumGuideCondition::Position) {
        name = "Position";
        list = ListText(c.floatParams);
    } else if (c.type == EnumGuideCondition::InputKey) {
        name = "InputKey";
        list = ListText(c.intParams);
    } else {
        // Other condition types have no parameter attribute; they yield just the indentation, with
        // no element at all.
        return Indent(depth);
    }
    // The engine's own text of a vector, not the comma form of the other writers.
    std::string tip = util::FormatFunctions::Format("({0:F1}, {1:F1}, {2:F1})", c.tipPos.x, c.tipPos.y, c.tipPos.z);
    // The parameter attribute is named after the condition type, and ReadSuccess looks it up under
    // that same name. tipPos carries one decimal per axis, so finer fractions are lost in a write
    // and read.
    return Indent(depth) + "<" + Q(node) + " type=\"" + core::EnumToString(c.type) + "\" " + name + "=\"" + list +
           "\" tipPos=\"" + tip + "\"/>";
}

// Splits at semicolons and parses the pieces that aren't empty: "3;;5;" gives 3 and 5, and empty
// text gives an empty vector. The loop lets i equal the size because a trailing semicolon leaves
// it there; substr at the end is still valid and yields an empty piece.
template <class T>
std::vector<T> SplitDroppingEmpty(std::string_view v) {
    std::vector<T> out;
    std::size_t i = 0;
    while (i <= v.size()) {
        std::size_t j = v.find(';', i);
        std::string_view piece = v.substr(i, j == std::string_view::npos ? std::string_view::npos : j - i);
        if (!piece.empty()) out.push_back(parse::Parse<T>(piece));
        if (j == std::string_view::npos) break;
        i = j + 1;
    }
    return out;
}

bool ReadSuccess(const ReadContext& ctx, GuideInfo::GuideSuccessCondition& c, std::string_view str, std::string_view,
                 std::string_view) {
    // The type has to be read first, since it selects which parameter attribute is looked for
    // below.
    c.type = EnumAttr<EnumGuideCondition>(str, "type");
    if (auto m = text::FindAttribute(str, "tipPos")) {
        // The writer puts the vector in parentheses; read the numbers inside them.
        std::string_view v = m->value;
        // Each parenthesis is removed only if present, so a plain list of numbers is read as well.
        if (!v.empty() && v.front() == '(') v.remove_prefix(1);
        if (!v.empty() && v.back() == ')') v.remove_suffix(1);
        c.tipPos = CEM::Nested<engine::Vector3>(ctx, v);
    }
    if (c.type == EnumGuideCondition::Position) {
        if (auto m = text::FindAttribute(str, "Position")) c.floatParams = SplitDroppingEmpty<float>(m->value);
    } else if (c.type == EnumGuideCondition::InputKey) {
        if (auto m = text::FindAttribute(str, "InputKey")) c.intParams = SplitDroppingEmpty<int32_t>(m->value);
    }
    return true;
}

std::optional<std::string> WriteIcon(const GuideInfo::GuideIcon& i, std::string_view node, int depth) {
    return Indent(depth) + "<" + Q(node) + A("icon", S(i.icon)) + A("position", CEM::Plain(i.position)) + "/>";
}
bool ReadIcon(const ReadContext& ctx, GuideInfo::GuideIcon& i, std::string_view str, std::string_view,
              std::string_view) {
    CEM::RawAttr(str, "icon", i.icon);
    // Without a position attribute the icon keeps the position it already had.
    if (auto m = text::FindAttribute(str, "position")) i.position = CEM::Nested<engine::Vector3>(ctx, m->value);
    return true;
}

std::optional<std::string> WriteHotArea(const GuideInfo::HotAreaData& h, std::string_view node, int depth) {
    std::string params;
    const Names& names = RestrainNames(h.restrainType);
    // ProtoID puts its whole list into one attribute, as its length is free; the other types
    // spread their values over one attribute per name.
    if (h.restrainType == EnumGuideRestrain::ProtoID) {
        params = P("protoIds", ListText(h.restrainParames));
    } else if (h.restrainParames) {
        // Parameters beyond the type's names have no attribute to go to.
        for (std::size_t i = 0; i < h.restrainParames->size() && i < names.size(); ++i)
            params += P(names[i], std::to_string((*h.restrainParames)[i]));
    }
    // restrainChild is joined straight onto params, so the blank between them has to come from P
    // itself.
    return Indent(depth) + "<" + Q(node) + A("hotWindow", S(h.hotWindow)) + A("hotArea", ListText(h.hotArea)) +
           A("restrainType", core::EnumToString(h.restrainType)) + " " + params + "restrainChild=\"" +
           S(h.restrainChild) + "\"" + A("effect", S(h.effect)) + A("tipHotArea", std::to_string(h.tipHotArea)) +
           A("protoArea", ListText(h.protoArea)) + "/>";
}
bool ReadHotArea(const ReadContext& ctx, GuideInfo::HotAreaData& h, std::string_view str, std::string_view,
                 std::string_view) {
    CEM::RawAttr(str, "hotWindow", h.hotWindow);
    if (auto m = text::FindAttribute(str, "hotArea")) h.hotArea = CEM::Nested<std::vector<std::string>>(ctx, m->value);
    if (auto m = text::FindAttribute(str, "protoArea"))
        h.protoArea = CEM::Nested<std::vector<std::string>>(ctx, m->value);
    // Must come before the parameters, because the type decides their names and form.
    h.restrainType = EnumAttr<EnumGuideRestrain>(str, "restrainType");
    if (h.restrainType != EnumGuideRestrain::ProtoID) {
        const Names& names = RestrainNames(h.restrainType);
        // Replaces the old list with one zero per name, so indexing in the loop stays in range. A
        // type without names ends up with a list that is present but empty, while ProtoID without
        // a protoIds attribute leaves the list alone.
        h.restrainParames.emplace(names.size(), 0);
        for (std::size_t i = 0; i < names.size(); ++i) CEM::Attr(str, names[i], (*h.restrainParames)[i]);
    } else if (auto m = text::FindAttribute(str, "protoIds")) {
        h.restrainParames = CEM::Nested<std::vector<int32_t>>(ctx, m->value);
    }
    CEM::RawAttr(str, "restrainChild", h.restrainChild);
    CEM::RawAttr(str, "effect", h.effect);
    CEM::Attr(str, "tipHotArea", h.tipHotArea);
    return true;
}

std::optional<std::string> WriteTrigger(const GuideInfo::GuideConfigCondition& c, std::string_view node, int depth) {
    std::string params;
    const Names& names = TriggerNames(c.type);
    for (std::size_t i = 0; i < names.size(); ++i) {
        // A value missing from a short or absent list is written as 0: TaskFinish with only {12}
        // gives TaskId 12 and Finish 0. WriteHotArea instead leaves such attributes out.
        int32_t v = c.intParames && i < c.intParames->size() ? (*c.intParames)[i] : 0;
        params += P(names[i], std::to_string(v));
    }
    if (c.type == EnumGuideContitionType::OpenWindow) params += P("WindowName", S(c.strParames));
    return Indent(depth) + "<" + Q(node) + " type=\"" + core::EnumToString(c.type) + "\" " + params + "/>";
}
bool ReadTrigger(const ReadContext&, GuideInfo::GuideConfigCondition& c, std::string_view str, std::string_view,
                 std::string_view) {
    c.type = EnumAttr<EnumGuideContitionType>(str, "type");
    const Names& names = TriggerNames(c.type);
    // Types without named numbers keep intParames as it was, rather than getting an empty list.
    if (!names.empty()) {
        c.intParames.emplace(names.size(), 0);
        for (std::size_t i = 0; i < names.size(); ++i) CEM::Attr(str, names[i], (*c.intParames)[i]);
    }
    if (c.type == EnumGuideContitionType::OpenWindow) CEM::RawAttr(str, "WindowName", c.strParames);
    return true;
}

}  // namespace

// GuideItem is the one type here that pairs its own writer with the generic field reader; the
// others have a hand-written reader that must follow its writer's attribute names.
void RegisterGuideForms() {
    RegisterForm<GuideInfo::GuideConfigCondition, WriteTrigger, ReadTrigger>();
    RegisterForm<GuideInfo::GuideItem, WriteItem, ReadFieldByField<GuideInfo::GuideItem>>();
    RegisterForm<GuideInfo::GuideSuccessCondition, WriteSuccess, ReadSuccess>();
    RegisterForm<GuideInfo::GuideIcon, WriteIcon, ReadIcon>();
    RegisterForm<GuideInfo::HotAreaData, WriteHotArea, ReadHotArea>();
}

}  // namespace configxml::forms
