#include "config_xml/ConfigExtendedMethods.h"

#include <algorithm>
#include <cmath>
#include <array>
#include <bit>
#include <cstring>
#include <memory>
#include <map>
#include <mutex>
#include <unordered_map>

#include "config_xml/XmlParse.h"
#include "core/Logger.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace configxml {

using text::Indent;

namespace {

bool HasLt(std::string_view s) { return s.find('<') != std::string_view::npos; }

std::string Utf8(char16_t c) {
    std::string out;
    auto u = static_cast<uint32_t>(c);
    if (u < 0x80) {
        out += static_cast<char>(u);
    } else if (u < 0x800) {
        out += static_cast<char>(0xC0 | (u >> 6));
        out += static_cast<char>(0x80 | (u & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (u >> 12));
        out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (u & 0x3F));
    }
    return out;
}

char16_t FirstChar16(std::string_view s) {
    if (s.empty()) return 0;
    auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return b0;
    if ((b0 & 0xE0) == 0xC0 && s.size() >= 2) return static_cast<char16_t>(((b0 & 0x1F) << 6) | (s[1] & 0x3F));
    if ((b0 & 0xF0) == 0xE0 && s.size() >= 3)
        return static_cast<char16_t>(((b0 & 0x0F) << 12) | ((s[1] & 0x3F) << 6) | (s[2] & 0x3F));
    return 0xFFFD;
}

uint32_t PackColor(const engine::Color& c) {
    auto channel = [](float v) {
        double scaled = static_cast<double>(v) * 255.0;
        if (!std::isfinite(scaled) || std::fabs(scaled) > 2147483647.0) return uint32_t{0};
        return static_cast<uint32_t>(static_cast<int32_t>(scaled)) & 0xFFu;
    };
    return (channel(c.r) << 24) | (channel(c.g) << 16) | (channel(c.b) << 8) | channel(c.a);
}

std::string F(float v) { return text::FormatFloat(v); }
std::string D(double v) { return text::FormatDouble(v); }

std::string Vec3Text(const std::string& x, const std::string& y, const std::string& z, std::string_view node, int depth,
                     bool list) {
    if (!list) return x + "," + y + "," + z;
    return Indent(depth) + "<" + std::string(node) + " x=\"" + x + "\" y=\"" + y + "\" z=\"" + z + "\" />";
}

std::string KeyframeText(const engine::Keyframe& k, std::string_view node, int depth) {
    return Indent(depth) + "<" + std::string(node) + " time=\"" + F(k.time) + "\" value=\"" + F(k.value) +
           "\" inTangent=\"" + F(k.inTangent) + "\" outTangent=\"" + F(k.outTangent) + "\" tangentMode=\"" +
           std::to_string(k.tangentMode) + "\" />";
}

// The scalar kinds' text; texts are written as they are.
std::optional<std::string> ScalarText(const TypeDesc& t, const void* p) {
    switch (t.kind) {
        case Kind::Bool: return std::string(*static_cast<const bool*>(p) ? "1" : "0");
        case Kind::Char16: return Utf8(*static_cast<const char16_t*>(p));
        case Kind::Int8: return std::to_string(*static_cast<const int8_t*>(p));
        case Kind::UInt8: return std::to_string(*static_cast<const uint8_t*>(p));
        case Kind::Int16: return std::to_string(*static_cast<const int16_t*>(p));
        case Kind::UInt16: return std::to_string(*static_cast<const uint16_t*>(p));
        case Kind::Int32: return std::to_string(*static_cast<const int32_t*>(p));
        case Kind::UInt32: return std::to_string(*static_cast<const uint32_t*>(p));
        case Kind::Int64: return std::to_string(*static_cast<const int64_t*>(p));
        case Kind::UInt64: return std::to_string(*static_cast<const uint64_t*>(p));
        case Kind::Float: return F(*static_cast<const float*>(p));
        case Kind::Double: return D(*static_cast<const double*>(p));
        case Kind::String:
            if (t.nullable) {
                const auto& o = *static_cast<const std::optional<std::string>*>(p);
                return o ? *o : std::string();
            }
            return *static_cast<const std::string*>(p);
        case Kind::Enum: return t.enumToString(p);
        default: return std::nullopt;
    }
}

}  // namespace

// ---- writers --------------------------------------------------------------------------

std::string ConfigExtendedMethods::ToXml(const engine::Color& col) { return text::FormatColorValue(PackColor(col)); }

std::optional<std::string> ConfigExtendedMethods::WriteValue(const TypeDesc& t, const void* p, std::string_view node,
                                                             int depth, bool list) {
    if (auto s = ScalarText(t, p)) return s;
    switch (t.kind) {
        case Kind::EVec2: {
            const auto& v = *static_cast<const engine::Vector2*>(p);
            return F(v.x) + "," + F(v.y);
        }
        case Kind::EVec3: {
            const auto& v = *static_cast<const engine::Vector3*>(p);
            return Vec3Text(F(v.x), F(v.y), F(v.z), node, depth, list);
        }
        case Kind::EVec4: {
            const auto& v = *static_cast<const engine::Vector4*>(p);
            return F(v.x) + "," + F(v.y) + "," + F(v.z) + "," + F(v.w);
        }
        case Kind::EQuat: {
            const auto& v = *static_cast<const engine::Quaternion*>(p);
            return F(v.x) + "," + F(v.y) + "," + F(v.z) + "," + F(v.w);
        }
        case Kind::DVec2: {
            const auto& v = *static_cast<const core::Vector2_*>(p);
            return D(v.x()) + "," + D(v.y());
        }
        case Kind::DVec3: {
            const auto& v = *static_cast<const core::Vector3_*>(p);
            return Vec3Text(D(v.x()), D(v.y()), D(v.z()), node, depth, list);
        }
        case Kind::DVec4: {
            const auto& v = *static_cast<const core::Vector4_*>(p);
            return D(v.x()) + "," + D(v.y()) + "," + D(v.z()) + "," + D(v.w());
        }
        case Kind::EColor: return ToXml(*static_cast<const engine::Color*>(p));
        case Kind::EKeyframe: return KeyframeText(*static_cast<const engine::Keyframe*>(p), node, depth);
        case Kind::List:
            if (!t.listPresent(p)) return std::string();
            return WriteList(t, p, node, depth);
        case Kind::Ref: {
            const void* obj = t.refGet(p);
            if (!obj) return std::string();
            return WriteObject(*t.refDynamic(obj), obj, node, depth);
        }
        case Kind::Record: return WriteObject(t, p, node, depth);
        default: return std::string();  // curves held directly, opaque members
    }
}

std::optional<std::string> ConfigExtendedMethods::WriteObject(const TypeDesc& t, const void* obj, std::string_view node,
                                                              int depth) {
    if (t.writeXml) return t.writeXml(obj, node, depth);
    if (t.kind != Kind::Record) return WriteValue(t, obj, node, depth, false);
    if (t.isConfigItem) return WriteItem(t, obj, depth);
    if (t.isConfig) return ToXml(*t.asConstConfig(obj));
    return std::string();
}

std::optional<std::string> ConfigExtendedMethods::WriteList(const TypeDesc& t, const void* p, std::string_view node,
                                                            int depth) {
    const std::size_t count = t.listSize(p);
    if (count == 0) return std::nullopt;
    std::string n(node);
    if (!text::EndsWith(n, "s")) n += "s";
    const std::string member = n.substr(0, n.size() - 1);
    std::string out;
    bool elements = false;
    for (std::size_t i = 0; i < count; ++i) {
        std::optional<std::string> s = WriteValue(*t.element, t.listAt(p, i), member, depth + 1, true);
        if (!elements && s && HasLt(*s)) {
            out += Indent(depth) + "<" + n + ">\r\n";
            elements = true;
        }
        if (s) out += *s;
        out += elements ? "\r\n" : ";";
    }
    if (elements) out += Indent(depth) + "</" + n + ">";
    return out;
}

std::string ConfigExtendedMethods::FieldWalk(const TypeDesc& t, const void* obj, std::string head,
                                             std::string_view closeTag, int depth, const FieldWalkOptions& o) {
    std::string children = "\r\n";
    bool hasChildren = false;
    for (const FieldDesc& f : t.fields) {
        if (f.Hidden()) continue;
        if (o.skipID && f.name == "ID") continue;
        if (o.skipDunder && text::StartsWith(f.name, "__")) continue;
        bool named = false;
        for (auto n : o.skipNames) named = named || n == f.name;
        if (named) continue;
        const void* v = f.At(obj);
        if (o.skipFalseBool && f.type->kind == Kind::Bool && !*static_cast<const bool*>(v)) continue;
        if (o.skip && o.skip(f, v)) continue;
        std::optional<std::string> s = WriteValue(*f.type, v, f.name, depth + 1, false);
        if (!s) continue;
        if (!HasLt(*s)) {
            if (o.attributeAtDepthOne) s = WriteValue(*f.type, v, "", 1, false).value_or(std::string());
            head += " ";
            head += f.name;
            head += "=\"" + text::EscapeAttribute(*s) + "\"";
        } else {
            children += *s + "\r\n";
            hasChildren = true;
        }
    }
    if (!hasChildren) return head + " />";
    return head + ">" + children + Indent(depth) + "</" + std::string(closeTag) + ">";
}

std::string ConfigExtendedMethods::WriteItem(const TypeDesc& t, const void* obj, int depth) {
    const boot::ConfigItem* item = t.asConstConfigItem(obj);
    std::string head = Indent(depth) + "<item ID=\"" + std::to_string(item->ID) + "\"";
    FieldWalkOptions o;
    o.skipDunder = true;
    return FieldWalk(t, obj, std::move(head), "item", depth, o);
}

std::string ConfigExtendedMethods::ToXml(const boot::ConfigItem& item, std::string_view, int depth) {
    const TypeDesc* t = FindDynamic(std::type_index(typeid(item)));
    if (!t) t = &TypeOf<boot::ConfigItem>();
    // Offsets are relative to the most derived object.
    const void* obj = dynamic_cast<const void*>(&item);
    return WriteItem(*t, obj, depth);
}

std::string ConfigExtendedMethods::ToXml(const boot::Config& config) {
    std::string out = "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n";
    out += "<config name=\"" + config.name + "\">\n";
    for (const auto& item : config.GetItemsBase()) {
        if (!item) continue;  // an empty entry has nothing to write
        out += ToXml(*item, "item", 1) + "\n";
    }
    out += "</config>\n";
    return out;
}

// ---- reader ---------------------------------------------------------------------------

namespace {

core::Vector4_ ReadVector(std::string_view str) {
    double c[4] = {0, 0, 0, 0};
    if (!HasLt(str)) {
        int n = 0;
        std::size_t i = 0;
        while (i <= str.size() && n < 4) {
            std::size_t comma = str.find(',', i);
            std::string_view piece =
                str.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
            if (!piece.empty()) c[n++] = parse::ParseDouble(piece);
            if (comma == std::string_view::npos) break;
            i = comma + 1;
        }
    } else {
        static constexpr std::string_view kNames[] = {"x", "y", "z", "w"};
        for (int k = 0; k < 4; ++k)
            if (auto m = text::FindAttribute(str, kNames[k])) c[k] = parse::ParseDouble(m->value);
    }
    return core::Vector4_(c[0], c[1], c[2], c[3]);
}

void StoreVector(Kind kind, void* dst, const core::Vector4_& v) {
    auto f = [](double d) { return static_cast<float>(d); };
    switch (kind) {
        case Kind::EQuat: *static_cast<engine::Quaternion*>(dst) = {f(v.x()), f(v.y()), f(v.z()), f(v.w())}; break;
        case Kind::EVec2: *static_cast<engine::Vector2*>(dst) = {f(v.x()), f(v.y())}; break;
        case Kind::EVec3: *static_cast<engine::Vector3*>(dst) = {f(v.x()), f(v.y()), f(v.z())}; break;
        case Kind::EVec4: *static_cast<engine::Vector4*>(dst) = {f(v.x()), f(v.y()), f(v.z()), f(v.w())}; break;
        case Kind::DVec2: *static_cast<core::Vector2_*>(dst) = core::Vector2_(v.x(), v.y()); break;
        case Kind::DVec3: *static_cast<core::Vector3_*>(dst) = core::Vector3_(v.x(), v.y(), v.z()); break;
        default: *static_cast<core::Vector4_*>(dst) = v; break;
    }
}

engine::Color BuildColor(std::string_view str) {
    auto bits = static_cast<uint32_t>(parse::Parse<int32_t>(str));
    auto ch = [&](int shift) { return static_cast<float>(((bits >> shift) & 0xFFu) / 255.0); };
    return engine::Color{ch(24), ch(16), ch(8), ch(0)};
}

void ReadKeyframe(std::string_view str, engine::Keyframe& k) {
    k = engine::Keyframe{};
    if (auto m = text::FindAttribute(str, "time")) k.time = parse::ParseFloat(m->value);
    if (auto m = text::FindAttribute(str, "value")) k.value = parse::ParseFloat(m->value);
    if (auto m = text::FindAttribute(str, "inTangent")) k.inTangent = parse::ParseFloat(m->value);
    if (auto m = text::FindAttribute(str, "outTangent")) k.outTangent = parse::ParseFloat(m->value);
    if (auto m = text::FindAttribute(str, "tangentMode")) k.tangentMode = parse::Parse<int32_t>(m->value);
}

void ReadEnum(const TypeDesc& t, void* dst, std::string_view raw, bool ignoreCase) {
    t.reset(dst);
    std::string decoded;
    std::string_view s = raw;
    if (raw.find('&') != std::string_view::npos) s = decoded = text::Unescape(raw);
    if (s.empty()) return;
    if (!t.enumParse(dst, s, ignoreCase))
        parse::LogError("Util::ParseEnum: " + std::string(s) + " is not a member of enum type " + t.name);
}

// The string rule on raw attribute text: "#" and then "0x" dropped from the front, entities
// decoded. No entity decodes to those prefix characters, so the order of the two does not matter.
// `entities` is false for a text known to hold no '&'.
void AssignText(std::string& out, std::string_view raw, bool entities = true) {
    if (!raw.empty() && (raw[0] == '#' || raw[0] == '0')) {
        bool hex = false;
        raw = util::detail::StripHexPrefixes(raw, hex);
    }
    if (entities && raw.find('&') != std::string_view::npos) out = text::Unescape(raw);
    else {
        // One copy with no test of overlap: the raw text is never the string's own.
        out.clear();
        out.append(raw.data(), raw.size());
    }
}

// Most numbers of a table are short plain integers ("[-]digits", at most 9 digits, so in range):
// read here, in line; every other text takes the shared parse, which gives the same value for these.
// The plain number at p: where it stops (the first character that is not its own), or null when the text there is
// none. `out` is set only with a stop.
[[gnu::always_inline]] inline const char* PlainInt32At(const char* p, const char* end, int32_t& out) {
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    // Up to ten digits are read: a tenth makes the text some other number. Unsigned sums may wrap only there.
    const char* const first = p;
    const char* const stop = end - p > 10 ? p + 10 : end;
    uint32_t v = 0;
    for (; p < stop; ++p) {
        const uint32_t digit = static_cast<uint32_t>(static_cast<unsigned char>(*p)) - '0';
        if (digit > 9) break;
        v = v * 10 + digit;
    }
    const auto digits = p - first;
    if (digits == 0 || digits > 9) return nullptr;
    out = negative ? -static_cast<int32_t>(v) : static_cast<int32_t>(v);
    return p;
}
// A plain number's read of a whole text: true only when the number is all of it, and only then is `out` set.
template <class T, const char* (*At)(const char*, const char*, T&)>
bool WholePlain(std::string_view str, T& out) {
    const char* end = str.data() + str.size();
    T v = 0;
    if (At(str.data(), end, v) != end) return false;
    out = v;
    return true;
}
inline int32_t ParseInt32(std::string_view str) {
    int32_t v = 0;
    return WholePlain<int32_t, PlainInt32At>(str, v) ? v : parse::Parse<int32_t>(str);
}

// Short plain decimals ("[-]digits[.digits]", at most 15 digits): the digits as an integer are
// exact in a double, and so is a power of ten up to 1e15, so one division gives the correctly rounded
// value, the one the shared parse gives. Every other text takes the shared parse.
[[gnu::always_inline]] inline const char* PlainDoubleAt(const char* p, const char* end, double& out) {
    static constexpr double kPow10[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                        1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    // The integer digits, then the fraction's: no test of the point per digit, no division for a whole number.
    // More than 15 digits may wrap `m`; such a text is refused below.
    uint64_t m = 0;
    const char* first = p;
    for (; p < end; ++p) {
        const auto digit = static_cast<uint64_t>(static_cast<unsigned char>(*p)) - '0';
        if (digit > 9) break;
        m = m * 10 + digit;
    }
    const auto whole = p - first;
    if (whole == 0) return nullptr;
    std::ptrdiff_t fraction = 0;
    if (p < end && *p == '.') {
        const char* point = ++p;
        for (; p < end; ++p) {
            const auto digit = static_cast<uint64_t>(static_cast<unsigned char>(*p)) - '0';
            if (digit > 9) break;
            m = m * 10 + digit;
        }
        fraction = p - point;
        if (fraction == 0) return nullptr;
    }
    if (whole + fraction > 15) return nullptr;
    double v = static_cast<double>(m);
    if (fraction > 0) v /= kPow10[fraction];
    out = negative ? -v : v;
    return p;
}
bool PlainDouble(std::string_view str, double& out) { return WholePlain<double, PlainDoubleAt>(str, out); }

float ParseFloat(std::string_view str) {
    double v = 0;
    return PlainDouble(str, v) ? static_cast<float>(v) : parse::ParseFloat(str);
}
double ParseDouble(std::string_view str) {
    double v = 0;
    return PlainDouble(str, v) ? v : parse::ParseDouble(str);
}

void ReadScalar(const TypeDesc& t, void* dst, std::string_view str) {
    switch (t.kind) {
        case Kind::Bool:  // the writer's "1" and "0" in line
            *static_cast<bool*>(dst) =
                str.size() == 1 && (str[0] == '0' || str[0] == '1') ? str[0] == '1' : parse::ParseBool(str);
            break;
        case Kind::Char16: {
            std::string s = parse::ParseStringValue(text::Unescape(str));
            *static_cast<char16_t*>(dst) = FirstChar16(s);
            break;
        }
        case Kind::Int8: *static_cast<int8_t*>(dst) = parse::Parse<int8_t>(str); break;
        case Kind::UInt8: *static_cast<uint8_t*>(dst) = parse::Parse<uint8_t>(str); break;
        case Kind::Int16: *static_cast<int16_t*>(dst) = parse::Parse<int16_t>(str); break;
        case Kind::UInt16: *static_cast<uint16_t*>(dst) = parse::Parse<uint16_t>(str); break;
        case Kind::Int32: *static_cast<int32_t*>(dst) = ParseInt32(str); break;
        case Kind::UInt32: *static_cast<uint32_t*>(dst) = parse::Parse<uint32_t>(str); break;
        case Kind::Int64: *static_cast<int64_t*>(dst) = parse::Parse<int64_t>(str); break;
        case Kind::UInt64: *static_cast<uint64_t*>(dst) = parse::Parse<uint64_t>(str); break;
        case Kind::Float: *static_cast<float*>(dst) = ParseFloat(str); break;
        case Kind::Double: *static_cast<double*>(dst) = ParseDouble(str); break;
        case Kind::String:
            if (t.nullable) {
                auto& o = *static_cast<std::optional<std::string>*>(dst);
                AssignText(o ? *o : o.emplace(), str);
            } else {
                AssignText(*static_cast<std::string*>(dst), str);
            }
            break;
        default: break;
    }
}

bool IsScalar(Kind k) { return k <= Kind::String; }
bool IsVectorKind(Kind k) {
    return k == Kind::EVec2 || k == Kind::EVec3 || k == Kind::EVec4 || k == Kind::EQuat || k == Kind::DVec2 ||
           k == Kind::DVec3 || k == Kind::DVec4;
}

// The read of one value from its attribute text, chosen once per field or element type: the
// common kinds straight to their storage, every other through ReadInto's dispatch.
using ValueRead = void (*)(const ReadContext& ctx, const TypeDesc& t, void* dst, std::string_view str);

void ReadAnyValue(const ReadContext& ctx, const TypeDesc& t, void* dst, std::string_view str) {
    ConfigExtendedMethods::ReadInto(ctx, t, dst, str, {}, {});
}
void ReadInt32Value(const ReadContext&, const TypeDesc&, void* dst, std::string_view str) {
    *static_cast<int32_t*>(dst) = ParseInt32(str);
}
void ReadFloatValue(const ReadContext&, const TypeDesc&, void* dst, std::string_view str) {
    *static_cast<float*>(dst) = ParseFloat(str);
}
void ReadDoubleValue(const ReadContext&, const TypeDesc&, void* dst, std::string_view str) {
    *static_cast<double*>(dst) = ParseDouble(str);
}
void ReadTextValue(const ReadContext&, const TypeDesc&, void* dst, std::string_view str) {
    AssignText(*static_cast<std::string*>(dst), str);
}
void ReadScalarValue(const ReadContext&, const TypeDesc& t, void* dst, std::string_view str) {
    ReadScalar(t, dst, str);
}

// A list of plain numbers or texts with no entity and no element: members split at ";" in one
// pass, as ReadList splits them; any other text goes to ReadList.
template <class E, auto ReadMember>
void ReadPlainListValue(const ReadContext& ctx, const TypeDesc& t, void* dst, std::string_view str) {
    std::size_t count = 0;
    for (char c : str) {
        if (c == ';') ++count;
        else if (c == '&' || c == '<') return ReadAnyValue(ctx, t, dst, str);
    }
    if (!str.empty() && str.back() != ';') ++count;
    E* out = static_cast<E*>(t.listResize(dst, count));
    const char* d = str.data();
    const std::size_t n = str.size();
    for (std::size_t i = 0, k = 0; k < count; ++k) {
        std::size_t j = i;
        while (j < n && d[j] != ';') ++j;
        ReadMember(out[k], std::string_view(d + i, j - i));
        i = j + 1;
    }
}

void ReadInt32Member(int32_t& out, std::string_view s) { out = ParseInt32(s); }

// Short lists of short plain integers ("[-]digits" members, each ended by ';' but the last), the common case, in
// one pass; false for every other text.
constexpr std::size_t kMaxPlainMembers = 16;
// Where the list at p stops (the first character that is neither a member nor its ';'), or null (a member that is
// not plain, or more than kMaxPlainMembers); each member is given to `put` on the way.
template <class Put>
[[gnu::always_inline]] inline const char* PlainInt32ListAt(const char* p, const char* end, Put&& put) {
    std::size_t count = 0;
    while (p < end && (*p == '-' || (*p >= '0' && *p <= '9'))) {
        int32_t v = 0;
        p = PlainInt32At(p, end, v);
        if (!p || count == kMaxPlainMembers) return nullptr;
        ++count;
        put(v);
        if (p == end || *p != ';') return p;
        ++p;
    }
    return p;
}
struct PlainInt32Members {
    int32_t values[kMaxPlainMembers];
    std::size_t count = 0;
    const char* At(const char* p, const char* end) {
        return PlainInt32ListAt(p, end, [this](int32_t v) { values[count++] = v; });
    }
    bool Read(std::string_view str) { return At(str.data(), str.data() + str.size()) == str.data() + str.size(); }
};

// The lists of int32_t the reader fills at once, with no zeroed storage to copy the members over.
enum class Int32List : uint8_t { Other, Vector, Small, OptionalSmall };

// Which of them t describes (a type may be described once in each library, so by name as well).
Int32List Int32ListOf(const TypeDesc& t) {
    if (t.kind != Kind::List || t.element->kind != Kind::Int32 || t.elementSize != sizeof(int32_t))
        return Int32List::Other;
    static const TypeDesc& vector = TypeOf<std::vector<int32_t>>();
    static const TypeDesc& small = TypeOf<core::SmallVector<int32_t>>();
    static const TypeDesc& optionalSmall = TypeOf<std::optional<core::SmallVector<int32_t>>>();
    auto is = [&](const TypeDesc& d) { return &t == &d || (t.nullable == d.nullable && t.name == d.name); };
    if (is(small)) return Int32List::Small;
    if (is(optionalSmall)) return Int32List::OptionalSmall;
    if (is(vector)) return Int32List::Vector;
    return Int32List::Other;
}

template <class L>
void AssignInt32s(void* dst, const PlainInt32Members& members) {
    const int32_t* first = members.values;
    const int32_t* last = members.values + members.count;
    auto& list = *static_cast<L*>(dst);
    if constexpr (detail::IsOptionalT<L>::value) {
        if (list) list->assign(first, last);
        else list.emplace(first, last);
    } else {
        list.assign(first, last);
    }
}

// Such lists in one pass; every other text takes the member-by-member read. L is the list's type where
// Int32ListOf knows it, else void: the members are copied over the list's zeroed storage.
template <class L>
void ReadInt32ListValue(const ReadContext& ctx, const TypeDesc& t, void* dst, std::string_view str) {
    PlainInt32Members members;
    if (!members.Read(str)) return ReadPlainListValue<int32_t, ReadInt32Member>(ctx, t, dst, str);
    if constexpr (!std::is_void_v<L>) {
        AssignInt32s<L>(dst, members);
    } else {
        auto* out = static_cast<int32_t*>(t.listResize(dst, members.count));
        if (members.count > 0) std::memcpy(out, members.values, members.count * sizeof(int32_t));
    }
}

ValueRead ValueReadOf(const TypeDesc& t) {
    switch (Int32ListOf(t)) {
        case Int32List::Vector: return ReadInt32ListValue<std::vector<int32_t>>;
        case Int32List::Small: return ReadInt32ListValue<core::SmallVector<int32_t>>;
        case Int32List::OptionalSmall: return ReadInt32ListValue<std::optional<core::SmallVector<int32_t>>>;
        case Int32List::Other:
            if (t.kind == Kind::List && t.element->kind == Kind::Int32 && t.elementSize == sizeof(int32_t))
                return ReadInt32ListValue<void>;
            break;
    }
    if (t.kind == Kind::List && t.element->kind == Kind::Float && t.elementSize == sizeof(float))
        return ReadPlainListValue<float, [](float& out, std::string_view s) { out = ParseFloat(s); }>;
    if (t.kind == Kind::List && t.element->kind == Kind::String && !t.element->nullable &&
        t.elementSize == sizeof(std::string))
        return ReadPlainListValue<std::string, [](std::string& out, std::string_view s) { AssignText(out, s); }>;
    switch (t.kind) {
        case Kind::Int32: return ReadInt32Value;
        case Kind::Float: return ReadFloatValue;
        case Kind::Double: return ReadDoubleValue;
        case Kind::String: return t.nullable ? ReadScalarValue : ReadTextValue;
        default: return IsScalar(t.kind) ? ReadScalarValue : ReadAnyValue;
    }
}

// The reads of plain values that have no effect beyond their storage (no log line, no object made), taken while a
// row is scanned: a value at p ended by its closing quote and read whole gives that quote; null leaves the value
// untouched, to be found and read as any other.
using PlainScan = const char* (*)(const char* p, const char* end, void* dst);

inline const char* Closed(const char* p, const char* end) { return p && p < end && *p == '"' ? p : nullptr; }
const char* ScanInt32(const char* p, const char* end, void* dst) {
    int32_t v = 0;
    p = Closed(PlainInt32At(p, end, v), end);
    if (p) *static_cast<int32_t*>(dst) = v;
    return p;
}
const char* ScanFloat(const char* p, const char* end, void* dst) {
    double v = 0;
    p = Closed(PlainDoubleAt(p, end, v), end);
    if (p) *static_cast<float*>(dst) = static_cast<float>(v);
    return p;
}
const char* ScanDouble(const char* p, const char* end, void* dst) {
    double v = 0;
    p = Closed(PlainDoubleAt(p, end, v), end);
    if (p) *static_cast<double*>(dst) = v;
    return p;
}
const char* ScanBool(const char* p, const char* end, void* dst) {
    if (end - p < 2 || (*p != '0' && *p != '1') || p[1] != '"') return nullptr;
    *static_cast<bool*>(dst) = *p == '1';
    return p + 1;
}
template <class L>
const char* ScanInt32List(const char* p, const char* end, void* dst) {
    if constexpr (std::is_same_v<L, std::vector<int32_t>>) {
        // Through the buffer: the vector then takes its members in one allocation.
        PlainInt32Members members;
        p = Closed(members.At(p, end), end);
        if (p) AssignInt32s<L>(dst, members);
        return p;
    } else {
        // Straight into the list: a list read in vain holds some members, and the field's own read, which takes
        // the text whole, replaces them.
        core::SmallVector<int32_t>* list = nullptr;
        if constexpr (detail::IsOptionalT<L>::value) {
            auto& maybe = *static_cast<L*>(dst);
            if (!maybe) maybe.emplace();
            list = &*maybe;
        } else {
            list = static_cast<L*>(dst);
        }
        list->clear();
        const char* start = p;
        p = Closed(PlainInt32ListAt(p, end, [list](int32_t v) { list->push_back(v); }), end);
        if constexpr (detail::IsOptionalT<L>::value)
            if (p == start) static_cast<L*>(dst)->reset();  // an empty attribute is an absent list
        return p;
    }
}
// A text's value runs to the first of the stops the row scan takes (FindStop); it must be the quote.
const char* ScanText(const char* p, const char* end, void* dst) {
    const auto n = static_cast<std::size_t>(end - p);
    // An entity is seen on the way, so that a text without one is not searched again for it.
    std::size_t i = text::FindAnyOf(p, 0, n, '"', '/', '<', '>', '&');
    const bool entities = i < n && p[i] == '&';
    if (entities) i = text::FindAnyOf(p, i + 1, n, '"', '/', '<', '>');
    if (i == n || p[i] != '"') return nullptr;
    AssignText(*static_cast<std::string*>(dst), std::string_view(p, i), entities);
    return p + i;
}

PlainScan PlainScanOf(const TypeDesc& t) {
    switch (Int32ListOf(t)) {
        case Int32List::Vector: return ScanInt32List<std::vector<int32_t>>;
        case Int32List::Small: return ScanInt32List<core::SmallVector<int32_t>>;
        case Int32List::OptionalSmall: return ScanInt32List<std::optional<core::SmallVector<int32_t>>>;
        case Int32List::Other: break;
    }
    if (t.nullable) return nullptr;
    switch (t.kind) {
        case Kind::Bool: return ScanBool;
        case Kind::Int32: return ScanInt32;
        case Kind::Float: return ScanFloat;
        case Kind::Double: return ScanDouble;
        case Kind::String: return ScanText;
        default: return nullptr;
    }
}

void ReadList(const ReadContext& ctx, const TypeDesc& t, void* dst, std::string_view str, std::string_view sub,
              std::string_view node) {
    const TypeDesc& e = *t.element;
    struct Piece {
        std::string_view text, content;
    };
    if (!HasLt(str)) {
        // Plain members: counted, then read in place.
        const bool entities = str.find('&') != std::string_view::npos;
        auto eachMember = [&](auto&& use) {
            if (str.empty()) return;
            std::size_t i = 0;
            while (true) {
                std::size_t semi = entities ? text::FindSeparator(str, i) : str.find(';', i);
                // The ";" the writer puts after every member ends the text; no member follows it.
                if (semi == std::string_view::npos && i == str.size() && i > 0) break;
                use(str.substr(i, semi == std::string_view::npos ? std::string_view::npos : semi - i));
                if (semi == std::string_view::npos) break;
                i = semi + 1;
            }
        };
        std::size_t count = 0;
        if (!entities) {
            // No entity: every ";" ends a member, and a last member may follow the last one.
            count = static_cast<std::size_t>(std::count(str.begin(), str.end(), ';'));
            if (!str.empty() && str.back() != ';') ++count;
        } else {
            eachMember([&](std::string_view) { ++count; });
        }
        char* base = static_cast<char*>(t.listResize(dst, count));
        std::size_t k = 0;
        const ValueRead read = ValueReadOf(e);
        eachMember([&](std::string_view piece) { read(ctx, e, base + k++ * t.elementSize, piece); });
        return;
    }
    std::vector<Piece> pieces;
    {
        std::string_view name = node;
        if (text::EndsWith(name, "s")) name.remove_suffix(1);
        std::string_view search = sub;
        if (auto c = text::FindContainer(sub, node)) search = *c;
        if (e.kind == Kind::String) {
            for (auto m = text::FindAttribute(search, name); m; m = text::FindAttribute(search, name, m->end))
                pieces.push_back({m->value, {}});
        } else {
            for (auto m = text::FindElement(search, name, text::ElementForm::Spaced); m;
                 m = text::FindElement(search, name, text::ElementForm::Spaced, m->end))
                pieces.push_back({m->text, m->content});
        }
    }
    char* base = static_cast<char*>(t.listResize(dst, pieces.size()));
    for (std::size_t i = 0; i < pieces.size(); ++i)
        ConfigExtendedMethods::ReadInto(ctx, e, base + i * t.elementSize, pieces[i].text, pieces[i].content, node);
}

// Upper bound of the item elements FindElement can find: each starts at its own "<item".
bool ItemAt(std::string_view s, std::size_t p) {
    return p + 5 <= s.size() && s[p + 1] == 'i' && s[p + 2] == 't' && s[p + 3] == 'e' && s[p + 4] == 'm';
}
std::size_t CountItemStarts(std::string_view s) {
    std::size_t n = 0, i = 0;
    const char* d = s.data();
#if defined(__SSE2__)
    // The '<' of 64 characters at a time, one bit each.
    for (; i + 64 <= s.size(); i += 64) {
        uint64_t lt = 0;
        for (int k = 0; k < 4; ++k) {
            const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 16 * k));
            lt |= uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(x, _mm_set1_epi8('<'))))} << (16 * k);
        }
        for (; lt; lt &= lt - 1)
            if (ItemAt(s, i + static_cast<std::size_t>(std::countr_zero(lt)))) ++n;
    }
#endif
    for (i = text::FindAnyOf(d, i, s.size(), '<'); i < s.size(); i = text::FindAnyOf(d, i + 1, s.size(), '<'))
        if (ItemAt(s, i)) ++n;
    return n;
}

bool ReadFieldFrom(const ReadContext& ctx, const FieldDesc& f, void* obj, std::optional<std::string_view> attribute,
                   std::string_view sub);

// The field-driven reading of one record type, compiled once: each field's read chosen by its
// kind, and a table from attribute name to field, so a row's attributes go to their fields as
// the start tag is scanned. It gives what ReadFields gives (same values, same log lines, same
// order of reads).
// Names are short: compared in line rather than through a library call.
bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i]) return false;
    return true;
}

// The first eight characters of a name, packed, so most names compare as one number.
inline uint64_t NameHead(const char* d, std::size_t size) {
    uint64_t h = 0;
    for (std::size_t i = 0; i < size && i < 8; ++i) h |= uint64_t{static_cast<unsigned char>(d[i])} << (8 * i);
    return h;
}
// The same for a name inside a text that runs on to `end`, read as one word when it can be.
[[gnu::always_inline]] inline uint64_t NameHead(const char* d, std::size_t size, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        if (end - d >= 8) {
            uint64_t h;
            std::memcpy(&h, d, 8);
            return size >= 8 ? h : h & ((uint64_t{1} << (8 * size)) - 1);
        }
    }
    return NameHead(d, size);
}

struct RecordPlan {
    struct Field {
        const FieldDesc* desc;
        std::string_view name;
        uint64_t head;  // NameHead of the name
        std::ptrdiff_t offset;
        const TypeDesc* type;
        ValueRead read;
        PlainScan plain;        // the read while the row is scanned, for a field that alone takes its attribute
        bool skipped;           // left as constructed (the item rule for "__" and "<" names)
        bool hidden;            // always its empty read
        bool canBeAbsent;       // an empty attribute reads as absent
        bool oddName;           // a name the tag scan cannot record: looked up with the attribute search
        bool plainName;         // only name characters: the whole run the tag scan takes for a name
        std::size_t attribute;  // where its attribute is taken: the first field of its name
    };
    std::vector<Field> fields;
    std::vector<uint32_t> read;   // the fields read, in order (the skipped left out)
    std::vector<int32_t> byName;  // open addressing: field index + 1, 0 when free
    std::size_t mask = 0;

    static std::size_t Hash(std::string_view n) {
        std::size_t h = n.size() * 0x9E3779B1u;
        for (char c : n) h = (h ^ static_cast<unsigned char>(c)) * 0x01000193u;
        return h ^ (h >> 15);
    }
    // The first field of that name (as FindField), or -1.
    int32_t Find(std::string_view n) const {
        for (std::size_t i = Hash(n) & mask;; i = (i + 1) & mask) {
            const int32_t k = byName[i];
            if (k == 0) return -1;
            if (SameName(fields[static_cast<std::size_t>(k - 1)].desc->name, n)) return k - 1;
        }
    }

    RecordPlan(const TypeDesc& t, bool skipRule) {
        for (const FieldDesc& f : t.fields) {
            const bool hidden = f.Hidden();
            bool odd = false, plain = true;
            for (char c : f.name) {
                const auto u = static_cast<unsigned char>(c);
                plain = plain && ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                                  u == '_' || u >= 0x80 || u == ':' || u == '-' || u == '.');
            }
            for (char c : f.name)
                odd = odd || c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '=' ||
                      c == '"' || c == '<' || c == '>';
            const bool canBeAbsent = (f.type->kind == Kind::List && f.type->nullable) ||
                                     (f.type->kind == Kind::Ref && f.type->element->kind == Kind::Record);
            fields.push_back({&f, f.name, NameHead(f.name.data(), f.name.size()), f.offset, f.type,
                              ValueReadOf(*f.type), nullptr, skipRule && (text::StartsWith(f.name, "__") || hidden),
                              hidden, canBeAbsent, odd && !hidden, plain && !f.name.empty(), fields.size()});
        }
        for (std::size_t k = 0; k < fields.size(); ++k)
            if (!fields[k].skipped) read.push_back(static_cast<uint32_t>(k));
        std::size_t size = 16;
        while (size < fields.size() * 2) size *= 2;
        byName.assign(size, 0);
        mask = size - 1;
        for (std::size_t k = 0; k < fields.size(); ++k) {
            const Field& f = fields[k];
            if (f.skipped || f.hidden || f.oddName) continue;
            if (const int32_t first = Find(f.desc->name); first >= 0) {
                fields[k].attribute = static_cast<std::size_t>(first);
                continue;
            }
            std::size_t i = Hash(f.desc->name) & mask;
            while (byName[i] != 0) i = (i + 1) & mask;
            byName[i] = static_cast<int32_t>(k + 1);
        }
        std::vector<std::size_t> readers(fields.size(), 0);  // by attribute: the fields read from it
        for (const uint32_t k : read)
            if (!fields[k].hidden && !fields[k].oddName) ++readers[fields[k].attribute];
        // A member that two fields read (under two names) takes the later one's value, in field order, which a read
        // in the row's order would not keep.
        std::map<std::ptrdiff_t, std::size_t> members;  // by offset: the fields read into it
        for (const uint32_t k : read) ++members[fields[k].offset];
        for (const uint32_t k : read) {
            Field& f = fields[k];
            // Of the fields an empty attribute leaves absent, only lists have a scan, and it does the same.
            if (!f.hidden && !f.oddName && (!f.canBeAbsent || f.type->kind == Kind::List) && f.attribute == k &&
                readers[k] == 1 && members[f.offset] == 1)
                f.plain = PlainScanOf(*f.type);
        }
    }
};

// Plans live for the run, like the type descriptions they are built from.
const RecordPlan& PlanOf(const TypeDesc& t, bool skipRule) {
    static std::mutex mutex;
    static auto* plans = new std::unordered_map<const TypeDesc*, std::unique_ptr<RecordPlan>>[2];
    std::lock_guard lock(mutex);
    auto& slot = plans[skipRule ? 1 : 0][&t];
    if (!slot) slot = std::make_unique<RecordPlan>(t, skipRule);
    return *slot;
}

// One item element of a table, found and its start tag's attributes taken in one scan.
class ItemScanner {
public:
    explicit ItemScanner(const RecordPlan* plan) : plan_(plan) {
        if (plan) {
            values_.resize(plan->fields.size());
            stamps_.assign(plan->fields.size(), 0);
            read_.assign(plan->fields.size(), 0);
            next_.assign(plan->fields.size() + 1, Next{});
        }
    }

    struct Item {
        std::string_view text, content;
        std::size_t end = 0;
    };
    // The item element at `p` (a "<item" there) when its start tag is in the writer's form:
    // blanks between name="value" attributes whose values hold no '/', '<' or '>', then "/>" or
    // ">", content and "</item>". Then it is the match the element search gives at `p`, and the
    // attributes are what the attribute list of its start tag holds. False for every other text.
    // With `record` (fresh from its class's constructor) its plain values are read into it on the way; a record
    // scanned in vain may hold some of them.
    bool Scan(std::string_view s, std::size_t p, Item& out, void* record = nullptr) {
        ++stamp_;
        record_ = static_cast<char*>(record);
        scanReads_ = 0;
        const char* d = s.data();
        const std::size_t n = s.size();
        std::size_t i = p + 5;
        if (i >= n || !(Class(d[i]) & kSpace)) return false;
        int32_t last = static_cast<int32_t>(next_.size()) - 1;  // the start, as "previous field"
        while (true) {
            // Attributes are a blank apart: one is passed in line.
            if (i + 1 < n && d[i] == ' ' && !(Class(d[i + 1]) & kSpace)) ++i;
            else
                while (i < n && (Class(d[i]) & kSpace)) ++i;
            if (i >= n) return false;
            const char c = d[i];
            if (c == '/') {
                if (i + 1 >= n || d[i + 1] != '>') return false;
                out = Item{std::string_view(d + p, i + 2 - p), {}, i + 2};
                return true;
            }
            if (c == '>') return WithContent(s, p, i, out);
            const std::size_t nameStart = i;
            // The attribute the last row had here: its name, "=" and the quote, compared at once.
            if (const Next* e = plan_ ? &next_[static_cast<std::size_t>(last)] : nullptr; e && e->plainName) {
                const std::size_t size = e->size;
                if (i + size + 2 <= n && d[i + size] == '=' && d[i + size + 1] == '"' &&
                    NameHead(d + i, size, d + n) == e->head &&
                    (size <= 8 || SameName(e->field->name.substr(8), std::string_view(d + i + 8, size - 8)))) {
                    const int32_t k = e->k;
                    const std::size_t valueStart = i + size + 2;
                    if (record_ && e->plain && stamps_[static_cast<std::size_t>(k)] != stamp_)
                        if (const char* close = e->plain(d + valueStart, d + n, record_ + e->offset)) {
                            i = static_cast<std::size_t>(close - d);
                            Store(last, k, {d + valueStart, i - valueStart});
                            read_[static_cast<std::size_t>(k)] = stamp_;
                            ++scanReads_;
                            ++i;
                            continue;
                        }
                    i = FindStop(d, valueStart, n);
                    if (i >= n || d[i] != '"') return false;
                    Store(last, k, {d + valueStart, i - valueStart});
                    ++i;
                    continue;
                }
            }
            while (i < n && (Class(d[i]) & kName)) ++i;
            if (i == nameStart || i >= n) return false;
            const std::size_t nameEnd = i;
            while (i < n && (Class(d[i]) & kSpace)) ++i;
            if (i >= n || d[i] != '=') return false;
            ++i;
            while (i < n && (Class(d[i]) & kSpace)) ++i;
            if (i >= n || d[i] != '"') return false;
            const std::size_t valueStart = ++i;
            i = FindStop(d, i, n);
            if (i >= n || d[i] != '"') return false;
            if (plan_)
                Take(last, {d + nameStart, nameEnd - nameStart}, NameHead(d + nameStart, nameEnd - nameStart, d + n),
                     {d + valueStart, i - valueStart});
            ++i;
        }
    }

    // True when the last Scan read every field of the plan on its way.
    bool ReadWhole() const { return scanReads_ == plan_->read.size(); }
    // The record read by the plan from the attributes of the last Scan.
    void Read(const ReadContext& ctx, void* obj, const Item& item) const {
        if (ReadWhole()) return;
        const bool children = item.content.find('<') != std::string_view::npos;
        for (const uint32_t k : plan_->read) {
            const RecordPlan::Field& f = plan_->fields[k];
            void* slot = static_cast<char*>(obj) + f.offset;
            if (f.oddName) {
                ConfigExtendedMethods::ReadField(ctx, *f.desc, obj, item.text, item.content);
            } else if (!f.hidden && stamps_[f.attribute] == stamp_) {
                if (read_[f.attribute] == stamp_) continue;  // read by the scan
                const std::string_view value = values_[f.attribute];
                if (f.canBeAbsent && value.empty()) f.type->reset(slot);
                else f.read(ctx, *f.type, slot, value);
            } else if (children && !f.hidden) {
                ReadFieldFrom(ctx, *f.desc, obj, std::nullopt, item.content);
            } else {
                f.read(ctx, *f.type, slot, {});
            }
        }
    }

private:
    enum : uint8_t { kName = 1, kSpace = 2 };
    static uint8_t Class(char c) {
        static constexpr auto kClass = [] {
            std::array<uint8_t, 256> t{};
            for (int c = 0; c < 256; ++c) {
                const auto u = static_cast<unsigned char>(c);
                const bool word =
                    (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' || u >= 0x80;
                const bool name = word || u == ':' || u == '-' || u == '.';
                const bool space = u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f' || u == '\v';
                t[static_cast<std::size_t>(c)] = static_cast<uint8_t>((name ? kName : 0) | (space ? kSpace : 0));
            }
            return t;
        }();
        return kClass[static_cast<unsigned char>(c)];
    }

    // A start tag ending at `gt`: the content runs to the first "</item>", unless a "/>" before the
    // next '<' makes the whole a self-closing match, which the element search handles.
    static bool WithContent(std::string_view s, std::size_t p, std::size_t gt, Item& out) {
        const std::size_t c = gt + 1;
        const std::size_t lt = s.find('<', c);
        const std::size_t slash = s.substr(0, lt == std::string_view::npos ? s.size() : lt).find('/', c);
        if (slash != std::string_view::npos || lt == std::string_view::npos) return false;
        const std::size_t e = s.find("</item>", lt);
        if (e == std::string_view::npos || e == c) return false;
        out = Item{s.substr(p, c - p), s.substr(c, e - c), e + 7};
        return true;
    }

    // The first '"', '/', '<' or '>' at or after i (n when none).
    static std::size_t FindStop(const char* d, std::size_t i, std::size_t n) {
        return text::FindAnyOf(d, i, n, '"', '/', '<', '>');
    }

    // An attribute to its field: the field that followed the previous one in the last row is tried
    // first, since rows repeat their attribute order. Only the first of a repeated name counts.
    void Take(int32_t& last, std::string_view name, uint64_t head, std::string_view value) {
        int32_t k = next_[static_cast<std::size_t>(last)].k;
        auto expected = [&](const RecordPlan::Field& f) {
            return f.head == head && f.name.size() == name.size() &&
                   (name.size() <= 8 || SameName(f.name.substr(8), name.substr(8)));
        };
        if (k < 0 || !expected(plan_->fields[static_cast<std::size_t>(k)])) {
            k = plan_->Find(name);
            if (k < 0) return;
            const RecordPlan::Field& f = plan_->fields[static_cast<std::size_t>(k)];
            next_[static_cast<std::size_t>(last)] = {k, f.plainName, f.name.size(), f.head, f.plain, f.offset, &f};
        }
        Store(last, k, value);
    }
    void Store(int32_t& last, int32_t k, std::string_view value) {
        last = k;
        const auto i = static_cast<std::size_t>(k);
        if (stamps_[i] == stamp_) return;
        stamps_[i] = stamp_;
        values_[i] = value;
    }

    const RecordPlan* plan_;
    std::vector<std::string_view> values_;
    std::vector<uint32_t> stamps_;
    std::vector<uint32_t> read_;  // by field: stamped when the scan read its value
    // By field (and the start, last): the field whose attribute came next, with what its name is compared by (all
    // in one place: the scan's path runs through these).
    struct Next {
        int32_t k = -1;
        bool plainName = false;
        std::size_t size = 0;
        uint64_t head = 0;
        PlainScan plain = nullptr;
        std::ptrdiff_t offset = 0;
        const RecordPlan::Field* field = nullptr;
    };
    std::vector<Next> next_;
    uint32_t stamp_ = 0;
    char* record_ = nullptr;
    std::size_t scanReads_ = 0;  // fields the last scan read
};

// The first field of a read record holding a number no row may hold: NaN anywhere, an infinity in a vector
// (positions, directions, scales) or in a speed. Nested records and lists are looked into; "" when all is well.
bool SpeedName(std::string_view name) {
    std::string lower = text::ToLowerAscii(name);
    return lower.find("speed") != std::string::npos;
}
std::string BadNumberField(const TypeDesc& t, const void* obj, int depth);
std::string BadValue(const TypeDesc& t, const void* p, std::string_view name, int depth) {
    const auto finite = [](auto... v) { return (std::isfinite(static_cast<double>(v)) && ...); };
    const auto notNaN = [](auto... v) { return (!std::isnan(static_cast<double>(v)) && ...); };
    switch (t.kind) {
        case Kind::Float: {
            const float v = *static_cast<const float*>(p);
            return notNaN(v) && (finite(v) || !SpeedName(name)) ? std::string() : std::string(name);
        }
        case Kind::Double: {
            const double v = *static_cast<const double*>(p);
            return notNaN(v) && (finite(v) || !SpeedName(name)) ? std::string() : std::string(name);
        }
        case Kind::EVec2: {
            const auto& v = *static_cast<const engine::Vector2*>(p);
            return finite(v.x, v.y) ? std::string() : std::string(name);
        }
        case Kind::EVec3: {
            const auto& v = *static_cast<const engine::Vector3*>(p);
            return finite(v.x, v.y, v.z) ? std::string() : std::string(name);
        }
        case Kind::EVec4: {
            const auto& v = *static_cast<const engine::Vector4*>(p);
            return finite(v.x, v.y, v.z, v.w) ? std::string() : std::string(name);
        }
        case Kind::EQuat: {
            const auto& v = *static_cast<const engine::Quaternion*>(p);
            return finite(v.x, v.y, v.z, v.w) ? std::string() : std::string(name);
        }
        case Kind::DVec2: {
            const auto& v = *static_cast<const core::Vector2_*>(p);
            return finite(v.x(), v.y()) ? std::string() : std::string(name);
        }
        case Kind::DVec3: {
            const auto& v = *static_cast<const core::Vector3_*>(p);
            return finite(v.x(), v.y(), v.z()) ? std::string() : std::string(name);
        }
        case Kind::DVec4: {
            const auto& v = *static_cast<const core::Vector4_*>(p);
            return finite(v.x(), v.y(), v.z(), v.w()) ? std::string() : std::string(name);
        }
        case Kind::List: {
            if (!t.element || !t.listPresent || !t.listPresent(p)) return {};
            const std::size_t n = t.listSize(p);
            for (std::size_t i = 0; i < n; ++i)
                if (auto bad = BadValue(*t.element, t.listAt(p, i), name, depth); !bad.empty())
                    return bad + "[" + std::to_string(i) + "]";
            return {};
        }
        case Kind::Ref: {
            const void* pointee = t.refGet ? t.refGet(p) : nullptr;
            if (!pointee || !t.element) return {};
            const TypeDesc* dynamic = t.refDynamic ? t.refDynamic(pointee) : nullptr;
            auto bad = BadNumberField(dynamic ? *dynamic : *t.element, pointee, depth + 1);
            return bad.empty() ? bad : std::string(name) + "." + bad;
        }
        case Kind::Record: {
            auto bad = BadNumberField(t, p, depth + 1);
            return bad.empty() ? bad : std::string(name) + "." + bad;
        }
        default: return {};
    }
}
std::string BadNumberField(const TypeDesc& t, const void* obj, int depth) {
    if (depth > 8) return {};
    for (const FieldDesc& f : t.fields) {
        if (!f.type || f.Hidden()) continue;
        if (auto bad = BadValue(*f.type, f.At(obj), f.name, depth); !bad.empty()) return bad;
    }
    return {};
}

// False for a type whose values BadValue never finds fault with (integers, texts, enums, lists of them): a
// table's rows are checked only in the fields that can hold a bad number.
bool CanHoldBadNumber(const TypeDesc& t) {
    switch (t.kind) {
        case Kind::Float:
        case Kind::Double:
        case Kind::Ref:
        case Kind::Record: return true;
        case Kind::List: return t.element && t.listPresent && CanHoldBadNumber(*t.element);
        default: return IsVectorKind(t.kind);
    }
}
// The fields of a row type that BadNumberField looks at and that can hold a bad number, in its order.
std::vector<const FieldDesc*> NumberFields(const TypeDesc& t) {
    std::vector<const FieldDesc*> out;
    for (const FieldDesc& f : t.fields)
        if (f.type && !f.Hidden() && CanHoldBadNumber(*f.type)) out.push_back(&f);
    return out;
}

// A row with a number it may not hold is refused: an empty entry, as a row its form reads as nothing.
// `fields` are the row type's NumberFields.
void RefuseBadNumbers(boot::Config& table, const TypeDesc& itemType, void* item, std::string_view tableName,
                      const std::vector<const FieldDesc*>& fields) {
    std::string bad;
    for (const FieldDesc* f : fields) {
        // A finite decimal, the usual value, is checked in line.
        const void* value = f->At(item);
        if (f->type->kind == Kind::Float && std::isfinite(*static_cast<const float*>(value))) continue;
        if (f->type->kind == Kind::Double && std::isfinite(*static_cast<const double*>(value))) continue;
        if (bad = BadValue(*f->type, value, f->name, 0); !bad.empty()) break;
    }
    // Only a class that overrides UnusableField can find a fault beyond the numbers.
    if (bad.empty() && !itemType.checksUsable) return;
    const boot::ConfigItem* record = itemType.asConstConfigItem ? itemType.asConstConfigItem(item) : nullptr;
    if (const char* out = bad.empty() && record ? record->UnusableField() : nullptr) bad = out;
    if (bad.empty()) return;
    core::Logger::LogWarning("Config table [{0}]: row {1} refused: field [{2}] holds no usable number.", tableName,
                             record ? std::to_string(record->ID) : std::string("?"), bad);
    table.DropLastItem();
}

bool ReadTable(const ReadContext& ctx, const TypeDesc& t, void* obj, std::string_view str, std::string_view node) {
    boot::Config* table = t.asConfig(obj);
    auto name = text::FindConfigName(str);
    if (!name) return true;
    if (text::ToLowerAscii(*name) != "config_" + text::ToLowerAscii(t.simpleName)) return true;
    const TypeDesc& itemType = table->itemType();
    const std::vector<const FieldDesc*> numberFields = NumberFields(itemType);
    table->BeginItems(CountItemStarts(str));
    // Items read by their fields (as ReadObject would) take the type's compiled reading.
    const bool planned = itemType.autoAttribute || (itemType.isConfigItem && !itemType.readXml);
    const RecordPlan* plan = planned ? &PlanOf(itemType, !itemType.autoAttribute) : nullptr;
    ItemScanner scanner(plan);
    // A plain decimal is always finite: a row the scan read whole needs no number check when its only numbers are
    // decimals the plan reads and its class has no check of its own.
    const bool plainNumbersOnly = plan && !itemType.checksUsable &&
                                  std::all_of(numberFields.begin(), numberFields.end(), [&](const FieldDesc* f) {
                                      const auto k = static_cast<std::size_t>(f - itemType.fields.data());
                                      return (f->type->kind == Kind::Float || f->type->kind == Kind::Double) &&
                                             k < plan->fields.size() && !plan->fields[k].skipped;
                                  });
    ItemScanner::Item scanned;
    std::size_t from = 0;
    while (true) {
        // Rows are a line apart: the next '<' is a few characters on.
        std::size_t p = from;
        for (const std::size_t near = std::min(str.size(), from + 16); p < near && str[p] != '<';) ++p;
        if (p == str.size()) break;
        if (str[p] != '<') p = str.find('<', p);
        if (p == std::string_view::npos) break;
        if (!ItemAt(str, p)) {
            from = p + 1;
            continue;
        }
        // A class that cannot be made gives an empty entry; so does a record its form reads as nothing.
        // A planned record is made first, for the scan to read its plain values into.
        void* ahead = planned ? table->AddItem() : nullptr;
        if (scanner.Scan(str, p, scanned, ahead)) {
            from = scanned.end;
            void* item = planned ? ahead : table->AddItem();
            if (!item) continue;
            if (planned) {
                if (!itemType.autoAttribute) itemType.asConfigItem(item)->___source = ctx.source;
                scanner.Read(ctx, item, scanned);
                if (!plainNumbersOnly || !scanner.ReadWhole())
                    RefuseBadNumbers(*table, itemType, item, *name, numberFields);
            } else if (!ConfigExtendedMethods::ReadObject(ctx, itemType, item, scanned.text, scanned.content, node)) {
                table->DropLastItem();
            } else {
                RefuseBadNumbers(*table, itemType, item, *name, numberFields);
            }
            continue;
        }
        if (planned) table->RemoveLastItem();
        auto m = text::FindElement(str, "item", text::ElementForm::Item, p);
        if (!m) {
            // A table cut short (an item never closed) would load shorter without a word.
            core::Logger::LogWarning(
                "Config table [{0}]: the item at byte {1} is not closed; the rows after it are not read.", *name, p);
            break;
        }
        // The item search passes over a start tag it cannot read (a raw '/' in a value, which the writer
        // escapes as "&#47;"): say which row is lost.
        if (m->text.data() != str.data() + p)
            core::Logger::LogWarning(
                "Config table [{0}]: the item at byte {1} cannot be read (a value holds '/', "
                "'<' or '>'); it is skipped.",
                *name, p);
        from = m->end;
        void* item = table->AddItem();
        if (item && !ConfigExtendedMethods::ReadObject(ctx, itemType, item, m->text, m->content, node))
            table->DropLastItem();
        else if (item) RefuseBadNumbers(*table, itemType, item, *name, numberFields);
    }
    table->name = std::string(*name);
    return true;
}

}  // namespace

bool ConfigExtendedMethods::ReadObject(const ReadContext& ctx, const TypeDesc& t, void* obj, std::string_view str,
                                       std::string_view sub, std::string_view node) {
    if (t.autoAttribute) {
        ReadFields(ctx, t, obj, str, sub, false);
        return true;
    }
    if (t.kind == Kind::ECurve) {
        auto& curve = *static_cast<engine::AnimationCurve*>(obj);
        std::vector<engine::Keyframe> keys;
        if (auto m = text::FindElement(sub, "keys", text::ElementForm::Plain))
            keys = Nested<std::vector<engine::Keyframe>>(ctx, m->text, m->content, "keys");
        curve = engine::AnimationCurve(std::move(keys));
        return true;
    }
    if (t.readXml) return t.readXml(ctx, obj, str, sub, node);
    if (t.isConfigItem) {
        t.asConfigItem(obj)->___source = ctx.source;
        ReadFields(ctx, t, obj, str, sub, true);
        return true;
    }
    if (t.isConfig) return ReadTable(ctx, t, obj, str, node);
    return false;
}

void ConfigExtendedMethods::ReadInto(const ReadContext& ctx, const TypeDesc& t, void* dst, std::string_view str,
                                     std::string_view sub, std::string_view node) {
    if (t.kind == Kind::Enum) return ReadEnum(t, dst, str, false);
    if (IsScalar(t.kind)) return ReadScalar(t, dst, str);
    if (IsVectorKind(t.kind)) return StoreVector(t.kind, dst, ReadVector(str));
    switch (t.kind) {
        case Kind::EColor: *static_cast<engine::Color*>(dst) = BuildColor(str); return;
        case Kind::EKeyframe: ReadKeyframe(str, *static_cast<engine::Keyframe*>(dst)); return;
        case Kind::ECurve: ReadObject(ctx, t, dst, str, sub, node); return;
        case Kind::List: ReadList(ctx, t, dst, str, sub, node); return;
        case Kind::Ref: {
            const TypeDesc& e = *t.element;
            if (!t.refMake) return t.reset(dst);
            void* obj = t.refMake(dst);
            if (!ReadObject(ctx, e, obj, str, sub, node)) t.reset(dst);
            return;
        }
        case Kind::Record:
            // A value record: its own form, or the zero value.
            t.reset(dst);
            if (!ReadObject(ctx, t, dst, str, sub, node)) t.reset(dst);
            return;
        default: t.reset(dst); return;
    }
}

namespace {

// One field from its attribute's text (if the tag has it), else its child element, else its empty read.
bool ReadFieldFrom(const ReadContext& ctx, const FieldDesc& f, void* obj, std::optional<std::string_view> attribute,
                   std::string_view sub) {
    void* slot = f.At(obj);
    // Property storage has a name no attribute or element can carry: its empty read.
    if (!f.Hidden()) {
        if (attribute) {
            // An absent list or record is written as an empty attribute (an empty list not at
            // all, a record as an element), so the empty attribute reads back as absent.
            const bool canBeAbsent = (f.type->kind == Kind::List && f.type->nullable) ||
                                     (f.type->kind == Kind::Ref && f.type->element->kind == Kind::Record);
            if (canBeAbsent && attribute->empty()) f.type->reset(slot);
            else ConfigExtendedMethods::ReadInto(ctx, *f.type, slot, *attribute, {}, {});
            return true;
        }
        if (sub.find('<') != std::string_view::npos) {
            std::string element(f.name);
            if (f.type->kind == Kind::List && !text::EndsWith(element, "s")) element += "s";
            if (auto m = text::FindElement(sub, element, text::ElementForm::Plain)) {
                ConfigExtendedMethods::ReadInto(ctx, *f.type, slot, m->text, m->content, element);
                return true;
            }
        }
    }
    ConfigExtendedMethods::ReadInto(ctx, *f.type, slot, {}, {}, {});
    return false;
}

}  // namespace

bool ConfigExtendedMethods::ReadField(const ReadContext& ctx, const FieldDesc& f, void* obj, std::string_view str,
                                      std::string_view sub) {
    std::optional<std::string_view> attribute;
    if (!f.Hidden())
        if (auto a = text::FindAttribute(str, f.name)) attribute = a->value;
    return ReadFieldFrom(ctx, f, obj, attribute, sub);
}

bool ConfigExtendedMethods::ReadField(const ReadContext& ctx, const FieldDesc& f, void* obj,
                                      const text::AttributeList& attributes, std::string_view sub) {
    return ReadFieldFrom(ctx, f, obj, f.Hidden() ? std::nullopt : attributes.Value(f.name), sub);
}

void ConfigExtendedMethods::ReadFields(const ReadContext& ctx, const TypeDesc& t, void* obj, std::string_view str,
                                       std::string_view sub, bool skipRule) {
    // The start tag is scanned once for all fields.
    const text::AttributeList attributes(str);
    for (const FieldDesc& f : t.fields) {
        if (skipRule && (text::StartsWith(f.name, "__") || f.Hidden())) continue;
        ReadFieldFrom(ctx, f, obj, f.Hidden() ? std::nullopt : attributes.Value(f.name), sub);
    }
}

bool ConfigExtendedMethods::RawAttr(std::string_view str, std::string_view name, std::string& out) {
    auto m = text::FindAttribute(str, name);
    if (!m) return false;
    out = text::Unescape(m->value);
    return true;
}

bool ConfigExtendedMethods::RawAttr(std::string_view str, std::string_view name, std::optional<std::string>& out) {
    auto m = text::FindAttribute(str, name);
    if (!m) return false;
    out = text::Unescape(m->value);
    return true;
}

const std::vector<std::vector<std::string>>& ConfigExtendedMethods::guideParames() {
    static const std::vector<std::vector<std::string>> table = {{}, {}, {"dialogId"}, {"titleId", "audio"}};
    return table;
}

}  // namespace configxml
