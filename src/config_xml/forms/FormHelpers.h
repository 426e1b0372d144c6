#pragma once
// Small helpers the record forms share. The forms of each record family live with the records
// (src/<layer>/forms/), registered by that layer's start-up.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "config_xml/ConfigExtendedMethods.h"

namespace configxml::forms {

using CEM = ConfigExtendedMethods;
using text::Indent;

inline std::string Q(std::string_view s) { return std::string(s); }

// ` name="value"`
inline std::string A(std::string_view name, const std::string& value) {
    // Appended piece by piece: g++ 12 at -O3 misreads a chain starting from a literal.
    std::string out(1, ' ');
    out += name;
    out += "=\"";
    out += value;
    out += '"';
    return out;
}

// The text of a possibly absent string, as it is.
inline std::string S(const std::string& s) { return s; }
inline std::string S(const std::optional<std::string>& s) { return s ? *s : std::string(); }

inline bool HasLt(std::string_view s) { return s.find('<') != std::string_view::npos; }

inline std::string Head(std::string_view node, int depth) { return Indent(depth) + "<" + Q(node); }
inline std::string Close(std::string_view node, int depth) { return Indent(depth) + "</" + Q(node) + ">"; }
inline std::string Line(std::string_view node, int depth, const std::string& attrs, std::string_view end = "/>") {
    return Indent(depth) + "<" + Q(node) + attrs + std::string(end);
}
inline std::string I(int64_t v) { return std::to_string(v); }
inline std::string F(float v) { return text::FormatFloat(v); }
// `name="value" ` (the parameter lists of typed conditions and behaviours).
inline std::string P(std::string_view name, const std::string& value) { return Q(name) + "=\"" + value + "\" "; }

// The record form of the field walk: "<node " then the fields; with `skipIdAndFalse`
// the field ID and false booleans are left out.
template <class T>
std::optional<std::string> RecordWalk(const T& obj, std::string_view node, int depth, bool skipIdAndFalse) {
    FieldWalkOptions o;
    o.skipID = skipIdAndFalse;
    o.skipFalseBool = skipIdAndFalse;
    o.attributeAtDepthOne = true;
    return CEM::FieldWalk(TypeOf<T>(), &obj, Indent(depth) + "<" + Q(node) + " ", node, depth, o);
}

template <class T>
std::optional<std::string> WalkAll(const T& obj, std::string_view node, int depth) {
    return RecordWalk(obj, node, depth, false);
}
template <class T>
std::optional<std::string> WalkSkipping(const T& obj, std::string_view node, int depth) {
    return RecordWalk(obj, node, depth, true);
}

// The plain walk: "<node " and every field but property storage.
template <class T>
std::optional<std::string> WriteAllFields(const T& obj, std::string_view node, int depth) {
    FieldWalkOptions o;
    o.skipID = false;
    o.skipFalseBool = false;
    return CEM::FieldWalk(TypeOf<T>(), &obj, Indent(depth) + "<" + Q(node) + " ", node, depth, o);
}

// "<node " and the walk without hidden fields, ID and false booleans.
template <class T>
std::string SpacedWalk(const T& obj, std::string_view node, int depth, FieldWalkOptions o = {}) {
    return CEM::FieldWalk(TypeOf<T>(), &obj, Indent(depth) + "<" + Q(node) + " ", node, depth, o);
}

// An enum attribute by name in any letter case; an unknown name is logged and reads as the zero value.
template <class E>
void ReadTypeAnyCase(std::string_view str, std::string_view name, E& out) {
    auto m = text::FindAttribute(str, name);
    if (!m) return;
    std::string s = text::Unescape(m->value);
    if (s.empty()) return;
    if (auto v = ParseEnumText<E>(s, true)) out = *v;
    else {
        parse::LogError("Util::ParseEnum: " + s + " is not a member of enum type " +
                        std::string(core::EnumTypeName<E>()));
        out = E{};
    }
}

}  // namespace configxml::forms
