#pragma once
// Config records as indented XML text, and back.
//
// Writers turn a table, an item or any described value into text (used to log records);
// the reader builds typed values from such text, directed by the type asked for. Both
// walk the runtime descriptions of config_xml/TypeDesc.h; record types with a form of
// their own register exact-type hooks (config_xml/forms/).
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>
#include <string>
#include <string_view>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "config_xml/TypeDesc.h"
#include "config_xml/XmlText.h"

namespace configxml {

struct FieldWalkOptions {
    bool skipID = true;                       // the field "ID" (written in the head instead)
    bool skipDunder = false;                  // names beginning with "__"
    bool skipFalseBool = true;                // false booleans are left out
    std::vector<std::string_view> skipNames;  // further names written elsewhere (in the head)
    bool attributeAtDepthOne = false;         // an attribute's text is written again with an empty node at depth 1
    // A further test, for walks whose skip set depends on the record.
    std::function<bool(const FieldDesc& field, const void* value)> skip;
};

class ConfigExtendedMethods {
public:
    // Writers. They read the records they are given and never change them.

    // The table document.
    static std::string ToXml(const boot::Config& config);
    // The item element at `depth`, always named item (by the item's dynamic class).
    static std::string ToXml(const boot::ConfigItem& item, std::string_view node, int depth);
    // The item writer for a record class known here (makes the class known for dispatch).
    template <class T>
        requires(std::is_base_of_v<boot::ConfigItem, T> && !std::is_same_v<T, boot::ConfigItem>)
    static std::string ToXml(const T& item, std::string_view node, int depth) {
        (void)TypeOf<T>();
        return ToXml(static_cast<const boot::ConfigItem&>(item), node, depth);
    }
    // The generic value writer, by the value's type (dynamic for records held by reference).
    template <class T>
    static std::string ToXml(const T& obj, std::string_view node, int depth, bool list) {
        return WriteValue(TypeOf<T>(), &obj, node, depth, list).value_or(std::string());
    }
    // The list writer: nullopt ("absent") for a list without members.
    template <class T>
    static std::optional<std::string> ListToXml(const T& list, std::string_view node, int depth) {
        static_assert(detail::ListTraits<T>::value);
        return WriteList(TypeOf<T>(), &list, node, depth);
    }
    static std::string ToXml(const engine::Color& col);

    // Runtime forms of the writers.
    static std::optional<std::string> WriteValue(const TypeDesc& type, const void* obj, std::string_view node,
                                                 int depth, bool list);
    static std::optional<std::string> WriteList(const TypeDesc& type, const void* list, std::string_view node,
                                                int depth);
    // A record whose dynamic description is known: its own form, the item writer, the
    // table writer, or empty text.
    static std::optional<std::string> WriteObject(const TypeDesc& type, const void* obj, std::string_view node,
                                                  int depth);
    static std::string WriteItem(const TypeDesc& type, const void* obj, int depth);
    // The field walk: `head` already written; appends attributes, children and the end.
    static std::string FieldWalk(const TypeDesc& type, const void* obj, std::string head, std::string_view closeTag,
                                 int depth, const FieldWalkOptions& options);
    // Shorthand for record writers: the generic text of a value with an empty node at depth 1.
    template <class T>
    static std::string Plain(const T& v) {
        return WriteValue(TypeOf<T>(), &v, "", 1, false).value_or(std::string());
    }

    // Reader: the value of type T from `str` (its own text or start tag) and `sub` (its
    // element's content). Unknown or mismatching text gives the type's empty value.
    template <class T>
    static T FromXml(int32_t source, std::string_view str, std::string_view sub = {}, std::string_view node = {}) {
        T value{};
        ReadContext ctx{source};
        ReadInto(ctx, TypeOf<T>(), &value, str, sub, node);
        return value;
    }

    static void ReadInto(const ReadContext& ctx, const TypeDesc& type, void* dst, std::string_view str,
                         std::string_view sub, std::string_view node);
    // Reads a freshly created record object (constructor values); false means "nothing".
    static bool ReadObject(const ReadContext& ctx, const TypeDesc& type, void* obj, std::string_view str,
                           std::string_view sub, std::string_view node);
    // The field-driven reading; with `skipRule` names beginning "__" or "<" are skipped.
    static void ReadFields(const ReadContext& ctx, const TypeDesc& type, void* obj, std::string_view str,
                           std::string_view sub, bool skipRule);
    // One field of a field-driven reading: attribute, child element, or its empty read.
    // True when the text held the field (as an attribute or a child).
    static bool ReadField(const ReadContext& ctx, const FieldDesc& field, void* obj, std::string_view str,
                          std::string_view sub);
    // The same, with the start tag scanned once by the caller for all its fields.
    static bool ReadField(const ReadContext& ctx, const FieldDesc& field, void* obj,
                          const text::AttributeList& attributes, std::string_view sub);
    // Typed helpers for record readers.
    template <class T>
    static T Nested(const ReadContext& ctx, std::string_view str, std::string_view sub = {},
                    std::string_view node = {}) {
        T value{};
        ReadInto(ctx, TypeOf<T>(), &value, str, sub, node);
        return value;
    }
    // The typed parse of an attribute's raw text, or `fallback` when it is missing.
    template <class T>
    static bool Attr(std::string_view str, std::string_view name, T& out);
    // Texts assigned straight from an attribute: unescaped, otherwise unchanged.
    static bool RawAttr(std::string_view str, std::string_view name, std::string& out);
    static bool RawAttr(std::string_view str, std::string_view name, std::optional<std::string>& out);

    // Guide parameter names by guide type (NormalGuide, TipGuide, Dialog, Interlude).
    static const std::vector<std::vector<std::string>>& guideParames();
};

// Record families with a form of their own register it at start-up, from the registration of
// the layer that holds the records (src/<layer>/forms/); until then they take the generic form.
//
// Registers an exact-type form for T. W: std::optional<std::string>(const T&, node, depth);
// R: bool(const ReadContext&, T&, str, sub, node).
template <class T, auto W, auto R>
void RegisterForm() {
    const TypeDesc& d = TypeOf<T>();
    d.writeXml = [](const void* obj, std::string_view node, int depth) -> std::optional<std::string> {
        return W(*static_cast<const T*>(obj), node, depth);
    };
    d.readXml = [](const ReadContext& ctx, void* obj, std::string_view str, std::string_view sub,
                   std::string_view node) -> bool { return R(ctx, *static_cast<T*>(obj), str, sub, node); };
}

// Registers only a reader for T (records the writers have no form for).
template <class T, auto R>
void RegisterReader() {
    TypeOf<T>().readXml = [](const ReadContext& ctx, void* obj, std::string_view str, std::string_view sub,
                             std::string_view node) -> bool { return R(ctx, *static_cast<T*>(obj), str, sub, node); };
}

// The field-driven reading of every field, for records read "by their fields".
template <class T>
bool ReadFieldByField(const ReadContext& ctx, T& obj, std::string_view str, std::string_view sub, std::string_view) {
    ConfigExtendedMethods::ReadFields(ctx, TypeOf<T>(), &obj, str, sub, false);
    return true;
}

}  // namespace configxml

#include "config_xml/XmlParse.h"

namespace configxml {

template <class T>
bool ConfigExtendedMethods::Attr(std::string_view str, std::string_view name, T& out) {
    auto m = text::FindAttribute(str, name);
    if (!m) return false;
    if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::optional<std::string>>) {
        out = parse::ParseStringValue(text::Unescape(m->value));
    } else {
        out = parse::Parse<T>(m->value);
    }
    return true;
}

}  // namespace configxml
