#pragma once
// Small helpers the record forms share.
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

}  // namespace configxml::forms
