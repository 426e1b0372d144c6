// Buff effects, buff triggers, their parameter triggers and grow values.
#include <array>

#include "combat/buff/BuffInfo.h"
#include "combat/forms/CombatForms.h"
#include "config_xml/forms/FormHelpers.h"

namespace configxml::forms {

namespace {

using combat::BuffInfo;
using Names = std::vector<std::string_view>;

// The reader's parameter names, by effect type 0..31.
const std::vector<Names>& EffectReadNames() {
    // The row number is the effect type and the position in a row is the slot in paramss. For type
    // 4, "rage" is second and so fills slot 1. Empty rows must stay, or later types would shift,
    // and reordering a row moves values to other slots. The longest rows have six names, which
    // matches the six slots ReadEffect creates.
    static const std::vector<Names> rows = {
        {},
        {"attributeID", "value", "isPercent", "notRest", "isSpecial", "targetAttributeID"},
        {"noRimLight"},
        {"level", "noRimLight"},
        {"health", "rage", "isPercent"},
        {"buffID", "buffType"},
        {"buffID", "toTrigger"},
        {"value", "isValue"},
        {"value", "isValue", "chance"},
        {"damage", "attributeID", "value", "isValue"},
        {"diff", "attributeID", "value", "isValue"},
        {"health", "rage", "isValue"},
        {"chance"},
        {"value", "isValue", "limit", "limitIsValue", "max", "maxIsValue"},
        {"value", "isValue"},
        {"state", "ignoreCooldown", "ignoreCatch"},
        {"stateAir", "stateGround"},
        {},
        {"value", "isValue"},
        {"useCount", "cd"},
        {"level"},
        {"value", "setOrModify", "isPercent", "max"},
        {"value", "scope", "SelectType"},
        {},
        {},
        {"r", "g", "b", "a"},
        {"stateEnter", "stateQuit", "morph"},
        {"alpha", "fade", "global"},
        {"morph"},
        {"propertyType", "value", "isValue", "targetType", "targetValue", "targetIsValue"},
        {"propertyType", "value", "isValue"},
        {},
    };
    return rows;
}

// The writer's names (the effect parameter-name table of the buff code), by type 0..28.
const std::vector<Names>& EffectWriteNames() {
    static const std::vector<Names> rows = [] {
        // The rows start as copies of the reader's, so a change to a reader row carries over to
        // the writer unless that row is replaced below. The names are views of string literals, so
        // copying them is cheap and they stay valid.
        std::vector<Names> r(EffectReadNames().begin(), EffectReadNames().begin() + 29);
        r[1] = {"attributeID", "value", "isPercent", "notRest", "targetAttributeID"};
        r[6] = {"buffID"};
        r[28] = {};
        return r;
    }();
    return rows;
}

const std::vector<Names>& TriggerReadNames() {
    // Laid out like the effect rows, for trigger types 0 to 27. For type 13, "step1" to "step5"
    // fill slots 0 to 4 and "isValue" slot 5. ReadTrigger creates seven slots, so each row here
    // fits.
    static const std::vector<Names> rows = {
        {},
        {},
        {},
        {},
        {"lockTrigger", "actionMask"},
        {},
        {},
        {"value", "isValue"},
        {"value", "isValue"},
        {"value", "isValue"},
        {"value", "isValue"},
        {"attributeID", "value"},
        {"attributeID", "value"},
        {"step1", "step2", "step3", "step4", "step5", "isValue"},
        {"value", "isPercent", "notRest", "damping"},
        {},
        {},
        {"lockTrigger"},
        {"value"},
        {"value"},
        {"propertyType", "value", "isValue"},
        {"actionMask"},
        {},
        {"actionMask", "mark"},
        {},
        {"propertyType", "value", "isValue"},
        {"group"},
        {},
    };
    return rows;
}

const std::vector<Names>& TriggerWriteNames() {
    static const std::vector<Names> rows = [] {
        // Types 0 to 15 share the reader's rows, except that type 4 writes no parameters. For a
        // higher type Row returns the empty row.
        std::vector<Names> r(TriggerReadNames().begin(), TriggerReadNames().begin() + 16);
        r[4] = {};
        return r;
    }();
    return rows;
}

const Names& Row(const std::vector<Names>& rows, int32_t type) {
    static const Names none;
    // A type outside the table, negative ones included, gets a shared empty row, so callers can
    // loop over the result without a check. Returning a reference is fine because the row is
    // static.
    return type >= 0 && static_cast<std::size_t>(type) < rows.size() ? rows[type] : none;
}

// Every name in the row produces an attribute. A slot beyond the list, or a list that is not set,
// is written as 0: the names "value" and "isValue" with the single parameter 5 give 5 and 0.
std::string ParamText(const Names& names, const std::optional<core::SmallVector<double>>& p) {
    std::string out;
    for (std::size_t k = 0; k < names.size(); ++k)
        out += A(names[k], text::FormatDouble(p && k < p->size() ? (*p)[k] : 0.0));
    return out;
}

void ReadParams(std::string_view str, const Names& names, core::SmallVector<double>& p, std::vector<std::string>& sp) {
    // The loop stops at the shorter of the row and p. Only the size of p is checked, so sp must be
    // at least as long; both callers create the two lists with equal sizes.
    for (std::size_t k = 0; k < names.size() && k < p.size(); ++k) {
        auto m = text::FindAttribute(str, names[k]);
        // A missing attribute leaves the slot as the caller prepared it, 0 and an empty text, and
        // the later names keep their own slots.
        if (!m) continue;
        // The text is kept beside the number because a parameter can also be given as a name,
        // which ReadEffect resolves afterwards.
        sp[k] = text::Unescape(m->value);
        p[k] = parse::ParseDouble(m->value);
    }
}

std::optional<std::string> WriteEffect(const BuffInfo::BuffEffect& live, std::string_view node, int depth) {
    // Normalise a copy: writing a record must not change it.
    BuffInfo::BuffEffect e = live;
    e.Normalize();
    // The flag is left out when it is Unknow and keyEffect when it is false, so a plain effect
    // carries neither. Both pieces end in a space because interval follows directly.
    std::string flag = e.flag != BuffInfo::EffectFlags::Unknow ? "flag=\"" + core::EnumToString(e.flag) + "\" " : "";
    std::string key = e.keyEffect ? "keyEffect=\"1\" " : "";
    // The type picks the row of parameter names, and the values come from the normalised copy, not
    // from the live record.
    return Indent(depth) + "<" + Q(node) + " type=\"" + core::EnumToString(e.type) + "\" " + flag + key +
           "interval=\"" + std::to_string(e.interval.value()) + "\" applyCount=\"" +
           std::to_string(e.applyCount.value()) + "\"" +
           ParamText(Row(EffectWriteNames(), static_cast<int32_t>(e.type)), e.paramss) + " />";
}

bool ReadEffect(const ReadContext& ctx, BuffInfo::BuffEffect& e, std::string_view str, std::string_view sub,
                std::string_view) {
    // Both lists get their six slots before anything is read, since ReadParams fills existing
    // slots and never adds one. The fresh lists also drop the parameters of an earlier read.
    e.paramss.emplace(6, 0.0);
    e.sparamss.emplace(6);
    // The type must be known before ReadParams runs below, as it selects the row of attribute
    // names.
    if (auto m = text::FindAttribute(str, "type")) e.type = CEM::Nested<BuffInfo::EffectTypes>(ctx, m->value);
    if (auto m = text::FindAttribute(str, "flag")) e.flag = CEM::Nested<BuffInfo::EffectFlags>(ctx, m->value);
    CEM::Attr(str, "ignoreTrigger", e.ignoreTrigger);
    CEM::Attr(str, "keyEffect", e.keyEffect);
    CEM::Attr(str, "waitKeyEffect", e.waitKeyEffect);
    // Finds a child element by name and reads it as a list of grow values; without the element the
    // list is empty. Captures by reference, so it is usable only during this call.
    auto grows = [&](std::string_view name) {
        if (auto m = text::FindElement(sub, name, text::ElementForm::Plain))
            return CEM::Nested<std::vector<BuffInfo::Grow>>(ctx, m->text, m->content, name);
        return std::vector<BuffInfo::Grow>{};
    };
    // One variable serves both attributes. It is used only when Attr reports success, so the
    // number read for interval cannot end up in applyCount when that attribute is missing.
    int32_t v = 0;
    if (CEM::Attr(str, "interval", v)) e.interval = BuffInfo::DefaultGrowInt(v);
    e.intervalGrow = grows("intervals");
    if (CEM::Attr(str, "applyCount", v)) e.applyCount = BuffInfo::DefaultGrowInt(v);
    e.applyCountGrow = grows("applyCounts");
    // Both branches assign, so a trigger from an earlier read is replaced even when the element is
    // absent. The expression below follows the same pattern.
    if (auto m = text::FindElement(sub, "paramTrigger", text::ElementForm::Plain))
        e.paramTrigger =
            CEM::Nested<std::shared_ptr<BuffInfo::EffectParamTrigger>>(ctx, m->text, m->content, "paramTrigger");
    else e.paramTrigger = CEM::Nested<std::shared_ptr<BuffInfo::EffectParamTrigger>>(ctx, "");
    if (auto m = text::FindElement(sub, "expression", text::ElementForm::Plain))
        e.expression = CEM::Nested<BuffInfo::ExpressionInfo>(ctx, m->text, m->content, "expression");
    else e.expression = CEM::Nested<BuffInfo::ExpressionInfo>(ctx, "");
    ReadParams(str, Row(EffectReadNames(), static_cast<int32_t>(e.type)), *e.paramss, *e.sparamss);
    // Slot 1 of a Dispel effect may name an effect type instead of giving its number. When the
    // number is 0, the kept text is looked up as a name: if it names the type numbered 7, the slot
    // becomes 7.0. An unknown name leaves the 0. This has to come after ReadParams, which fills
    // both lists.
    if (e.type == BuffInfo::EffectTypes::Dispel && (*e.paramss)[1] == 0)
        if (auto named = core::EnumFromName<BuffInfo::EffectTypes>((*e.sparamss)[1]))
            (*e.paramss)[1] = static_cast<double>(*named);
    return true;
}

std::optional<std::string> WriteTrigger(const BuffInfo::BuffTrigger& live, std::string_view node, int depth) {
    // Works on a copy for the same reason as WriteEffect: Normalize may change the record it is
    // called on.
    BuffInfo::BuffTrigger t = live;
    t.Normalize();
    // The chance is written even when it is 1, the value ReadTrigger assumes without the
    // attribute.
    return Indent(depth) + "<" + Q(node) + " type=\"" + core::EnumToString(t.type) + "\" chance=\"" +
           text::FormatDouble(t.chance) + "\"" +
           ParamText(Row(TriggerWriteNames(), static_cast<int32_t>(t.type)), t.paramss) + " />";
}

bool ReadTrigger(const ReadContext& ctx, BuffInfo::BuffTrigger& t, std::string_view str, std::string_view sub,
                 std::string_view) {
    // Seven slots here, against six for effects. ReadParams depends on both lists having the same
    // length.
    t.paramss.emplace(7, 0.0);
    t.sparamss.emplace(7);
    if (auto m = text::FindAttribute(str, "type")) t.type = CEM::Nested<BuffInfo::BuffTriggerTypes>(ctx, m->value);
    // The chance is read as a float and then widened, so it has float precision: a text of 0.1 is
    // stored as about 0.10000000149. A missing attribute means 1.
    float chance = 1;
    CEM::Attr(str, "chance", chance);
    t.chance = static_cast<double>(chance);
    // Both counts are set to 1 before their attributes are looked up, so a missing one means 1 and
    // not whatever the record held.
    t.triggerCount = 1;
    t.followTriggerCount = 1;
    CEM::Attr(str, "triggerCount", t.triggerCount);
    CEM::Attr(str, "followTriggerCount", t.followTriggerCount);
    CEM::Attr(str, "listenSource", t.listenSource);
    // Whether the element exists is remembered in useExpression. Setting it in both branches
    // clears a true left by an earlier read.
    if (auto m = text::FindElement(sub, "expression", text::ElementForm::Plain)) {
        t.useExpression = true;
        t.expression = CEM::Nested<BuffInfo::ExpressionInfo>(ctx, m->text, m->content, "expression");
    } else {
        t.useExpression = false;
        t.expression = CEM::Nested<BuffInfo::ExpressionInfo>(ctx, "");
    }
    // Runs after the type has been read, because the type picks the row; a type beyond the table
    // reads no parameters.
    ReadParams(str, Row(TriggerReadNames(), static_cast<int32_t>(t.type)), *t.paramss, *t.sparamss);
    return true;
}

// The parameters have fixed places here instead of a table row: lockTrigger goes to param0 and
// value to param1, whatever the type.
bool ReadParamTrigger(const ReadContext& ctx, BuffInfo::EffectParamTrigger& p, std::string_view str, std::string_view,
                      std::string_view) {
    if (auto m = text::FindAttribute(str, "type")) p.type = CEM::Nested<BuffInfo::ParamTriggerTypes>(ctx, m->value);
    CEM::Attr(str, "listenSource", p.listenSource);
    CEM::Attr(str, "lockTrigger", p.param0);
    CEM::Attr(str, "value", p.param1);
    return true;
}

template <class T>
bool ReadGrowValue(const ReadContext& ctx, BuffInfo::DefaultGrow<T>& g, std::string_view str, std::string_view,
                   std::string_view) {
    // The whole text is the value, not an attribute: "5" read as int32_t gives a DefaultGrow built
    // from 5. The same code serves the int and the double form.
    g = BuffInfo::DefaultGrow<T>(CEM::Nested<T>(ctx, str));
    return true;
}

bool ReadParamsGrow(const ReadContext& ctx, BuffInfo::ParamsGrow& g, std::string_view str, std::string_view sub,
                    std::string_view node) {
    // Passes text, content and node name on unchanged, so a ParamsGrow is read exactly like a bare
    // list of Grow entries and adds no element level of its own.
    g.Datas = CEM::Nested<std::vector<BuffInfo::Grow>>(ctx, str, sub, node);
    return true;
}

}  // namespace

// Effects and triggers get a writer and a reader, the other types a reader alone. ReadEffect asks
// for nested EffectParamTrigger and Grow values, whose readers are among those registered here.
void RegisterBuffForms() {
    RegisterForm<BuffInfo::BuffEffect, WriteEffect, ReadEffect>();
    RegisterReader<BuffInfo::DefaultGrowInt, ReadGrowValue<int32_t>>();
    RegisterReader<BuffInfo::DefaultGrowDouble, ReadGrowValue<double>>();
    RegisterForm<BuffInfo::BuffTrigger, WriteTrigger, ReadTrigger>();
    RegisterReader<BuffInfo::ParamsGrow, ReadParamsGrow>();
    RegisterReader<BuffInfo::EffectParamTrigger, ReadParamTrigger>();
    RegisterReader<BuffInfo::Grow, ReadFieldByField<BuffInfo::Grow>>();
}

}  // namespace configxml::forms
