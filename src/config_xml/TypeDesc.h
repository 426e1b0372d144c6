#pragma once
// Runtime type description of described types, built from their one Fields list.
//
// The compile-time visitor of core/Fields.h drives the codec, Clear and CopyTo. The XML
// reader and writer need more: they dispatch on the declared type of a field (and on the
// dynamic type of a config item), create values of a type, walk fields by name and
// assign them. TypeOf<T>() gives that description, built once from T's Fields list:
//
//   kind       how values of the type are stored (scalars, texts, enums, vectors, lists,
//              shared records, records by value, opaque members)
//   fields     for a record: name, declared type, flags and offset of each field, the
//              type's own fields first, then its base's non-private ones (a derived
//              record calls its base's Fields after its own)
//   hooks      an exact-type XML writer and reader, registered at start-up
//
// Nothing here knows XML; config_xml/ConfigExtendedMethods walks these tables.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "config_xml/ValueKinds.h"
#include "core/EnumNames.h"
#include "core/Fields.h"
#include "core/SmallVector.h"

namespace boot {
class ConfigItem;
class Config;
}  // namespace boot

namespace configxml {

struct TypeDesc;

struct FieldDesc {
    std::string_view name;
    const TypeDesc* type = nullptr;
    unsigned flags = core::kFieldNone;
    std::ptrdiff_t offset = 0;

    void* At(void* obj) const { return static_cast<char*>(obj) + offset; }
    const void* At(const void* obj) const { return static_cast<const char*>(obj) + offset; }
    bool Hidden() const { return !name.empty() && name.front() == '<'; }
};

struct ReadContext {
    int32_t source = 0;
};

// Exact-type XML forms. The writer returns nullopt for "absent"; the reader fills `obj`
// (already holding the type's constructor values) and returns false for "nothing".
using XmlWriteHook = std::optional<std::string> (*)(const void* obj, std::string_view node, int depth);
using XmlReadHook = bool (*)(const ReadContext& ctx, void* obj, std::string_view str, std::string_view sub,
                             std::string_view node);

struct TypeDesc {
    std::string name;        // qualified name, as logs show it
    std::string simpleName;  // last component; config tables match "config_" + its lower case
    Kind kind = Kind::Opaque;
    bool nullable = false;              // optional<string> / optional<vector<T>>
    const TypeDesc* element = nullptr;  // List: element type; Ref: pointee type

    // Storage of one value of this type.
    void (*reset)(void* p) = nullptr;  // the zero value: T{}, null, empty

    // Enum
    std::string (*enumToString)(const void* p) = nullptr;
    bool (*enumParse)(void* p, std::string_view text, bool ignoreCase) = nullptr;

    // List
    bool (*listPresent)(const void* p) = nullptr;
    std::size_t (*listSize)(const void* p) = nullptr;
    const void* (*listAt)(const void* p, std::size_t i) = nullptr;
    void* (*listResize)(void* p, std::size_t n) = nullptr;  // makes present, returns element 0 storage
    std::size_t elementSize = 0;

    // Ref
    const void* (*refGet)(const void* p) = nullptr;
    void* (*refMake)(void* p) = nullptr;                     // stores a new pointee with constructor values
    const TypeDesc* (*refDynamic)(const void* p) = nullptr;  // description of the pointee's class

    // Record
    std::vector<FieldDesc> fields;
    bool autoAttribute = false;  // read field by field, every field
    bool isConfigItem = false;   // a strict subclass of boot::ConfigItem
    bool isConfig = false;       // a strict subclass of boot::Config
    bool checksUsable = false;   // a config item whose class overrides UnusableField
    boot::ConfigItem* (*asConfigItem)(void* obj) = nullptr;
    const boot::ConfigItem* (*asConstConfigItem)(const void* obj) = nullptr;
    boot::Config* (*asConfig)(void* obj) = nullptr;
    const boot::Config* (*asConstConfig)(const void* obj) = nullptr;
    std::shared_ptr<void> (*makeShared)() = nullptr;

    // Exact-type XML forms (set by RegisterRecordForms).
    mutable XmlWriteHook writeXml = nullptr;
    mutable XmlReadHook readXml = nullptr;

    bool IsRecordLike() const { return kind == Kind::Record; }
    const FieldDesc* FindField(std::string_view n) const {
        for (const auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

// Marks a record type for field-by-field reading of every field ("AutoAttribute").
// A record opts in with:  static constexpr bool kAutoAttribute = true;
template <class T>
concept AutoAttributed = requires {
    requires T::kAutoAttribute;
};

// A record names the base whose Fields it calls with  using FieldsBase = Base;
// config items need not: their base ConfigItem is known.
template <class T>
concept HasFieldsBase = requires {
    typename T::FieldsBase;
};

// Registry of descriptions by C++ type, for dispatch on a dynamic type.
void RegisterDynamic(std::type_index type, const TypeDesc* desc);
const TypeDesc* FindDynamic(std::type_index type);

template <class T>
const TypeDesc& TypeOf();

// Parses an enum text: a name (exactly, or ignoring ASCII letter case), a comma list of
// names, or a number. nullopt when the text names nothing.
template <core::NamedEnum E>
std::optional<E> ParseEnumText(std::string_view text, bool ignoreCase) {
    if (auto v = core::EnumTryParse<E>(text)) return v;
    if (!ignoreCase) return std::nullopt;
    auto lower = [](std::string_view s) {
        std::string out(s);
        for (auto& c : out)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return out;
    };
    std::string wanted = lower(text);
    for (const auto& entry : core::EnumTableOf<E>().entries)
        if (lower(entry.name) == wanted) return entry.value;
    return std::nullopt;
}

namespace detail {

std::string SimpleNameOf(std::string_view qualified);
std::string DemangledName(const std::type_info& info);

// Config bases are described in config_xml/ConfigTypes.h through these.
const TypeDesc& ConfigItemBaseDesc();
bool IsStrictConfigItem(const std::type_info& info);

template <class T>
struct IsSharedPtrT : std::false_type {};
template <class T>
struct IsSharedPtrT<std::shared_ptr<T>> : std::true_type {
    using Elem = T;
};
template <class T>
struct IsVectorT : std::false_type {};
template <class T, class A>
struct IsVectorT<std::vector<T, A>> : std::true_type {
    using Elem = T;
};
template <class T>
struct IsOptionalT : std::false_type {};
template <class T>
struct IsOptionalT<std::optional<T>> : std::true_type {
    using Elem = T;
};
template <class T>
struct ListTraits : std::false_type {};
template <class E, class A>
struct ListTraits<std::vector<E, A>> : std::true_type {
    using Vec = std::vector<E, A>;
    static constexpr bool kNullable = false;
};
template <class E, class A>
struct ListTraits<std::optional<std::vector<E, A>>> : std::true_type {
    using Vec = std::vector<E, A>;
    static constexpr bool kNullable = true;
};
template <class E>
struct ListTraits<core::SmallVector<E>> : std::true_type {
    using Vec = core::SmallVector<E>;
    static constexpr bool kNullable = false;
};
template <class E>
struct ListTraits<std::optional<core::SmallVector<E>>> : std::true_type {
    using Vec = core::SmallVector<E>;
    static constexpr bool kNullable = true;
};

// The field recorder: offsets of members relative to a probe object.
struct FieldRecorder {
    const char* base;
    std::vector<FieldDesc>* out;
    template <class M>
    void operator()(std::string_view name, M& member, unsigned flags = core::kFieldNone) {
        FieldDesc f;
        f.name = name;
        f.type = &TypeOf<std::remove_cv_t<M>>();
        f.flags = flags;
        f.offset = reinterpret_cast<const char*>(&member) - base;
        out->push_back(f);
    }
};

// Config items and tables are recognised by marker types their bases declare, so this
// header needs neither boot header (boot/Config.h includes it).
template <class T>
struct ConfigHooks {
    static constexpr bool kIsItem = requires { typename T::ConfigItemMarker; };
    static constexpr bool kIsTable = requires { typename T::ConfigTableMarker; };
    static constexpr bool kIsStrictItem = [] {
        if constexpr (kIsItem) return !std::is_same_v<T, typename T::ConfigItemMarker>;
        else return false;
    }();
    static constexpr bool kIsStrictTable = [] {
        if constexpr (kIsTable) return !std::is_same_v<T, typename T::ConfigTableMarker>;
        else return false;
    }();
    static void Fill(TypeDesc& d) {
        if constexpr (kIsItem) {
            d.isConfigItem = kIsStrictItem;
            d.asConfigItem = [](void* p) -> boot::ConfigItem* { return static_cast<T*>(p); };
            d.asConstConfigItem = [](const void* p) -> const boot::ConfigItem* { return static_cast<const T*>(p); };
            // &T::UnusableField names the base's own member unless T or a class between declares it.
            using B = typename T::ConfigItemMarker;
            d.checksUsable = !std::is_same_v<decltype(&T::UnusableField), const char* (B::*)() const>;
        }
        if constexpr (kIsTable) {
            d.isConfig = kIsStrictTable;
            d.asConfig = [](void* p) -> boot::Config* { return static_cast<T*>(p); };
            d.asConstConfig = [](const void* p) -> const boot::Config* { return static_cast<const T*>(p); };
        }
    }
    static std::ptrdiff_t BaseOffset(const T& probe) {
        if constexpr (kIsItem) {
            using B = typename T::ConfigItemMarker;
            return reinterpret_cast<const char*>(static_cast<const B*>(&probe)) - reinterpret_cast<const char*>(&probe);
        } else {
            return 0;
        }
    }
};

template <class T>
void FillScalar(TypeDesc& d, Kind k) {
    d.kind = k;
    d.reset = [](void* p) { *static_cast<T*>(p) = T{}; };
}

template <class T>
std::string NameOfType() {
    if constexpr (requires { T::kTypeName; }) return std::string(T::kTypeName);
    else if constexpr (core::NamedEnum<T>) return std::string(core::EnumTypeName<T>());
    else return DemangledName(typeid(T));
}

template <class T>
void Build(TypeDesc& d);

}  // namespace detail

template <class T>
const TypeDesc& TypeOf() {
    static const TypeDesc* desc = [] {
        auto* d = new TypeDesc();  // lives for the run, like the type itself
        detail::Build<T>(*d);
        if constexpr (std::is_class_v<T>) RegisterDynamic(std::type_index(typeid(T)), d);
        return d;
    }();
    return *desc;
}

namespace detail {

template <class T>
void Build(TypeDesc& d) {
    d.name = NameOfType<T>();
    d.simpleName = SimpleNameOf(d.name);
    if constexpr (std::is_same_v<T, bool>) FillScalar<T>(d, Kind::Bool);
    else if constexpr (std::is_same_v<T, char16_t>) FillScalar<T>(d, Kind::Char16);
    else if constexpr (std::is_same_v<T, int8_t>) FillScalar<T>(d, Kind::Int8);
    else if constexpr (std::is_same_v<T, uint8_t>) FillScalar<T>(d, Kind::UInt8);
    else if constexpr (std::is_same_v<T, int16_t>) FillScalar<T>(d, Kind::Int16);
    else if constexpr (std::is_same_v<T, uint16_t>) FillScalar<T>(d, Kind::UInt16);
    else if constexpr (std::is_same_v<T, int32_t>) FillScalar<T>(d, Kind::Int32);
    else if constexpr (std::is_same_v<T, uint32_t>) FillScalar<T>(d, Kind::UInt32);
    else if constexpr (std::is_same_v<T, int64_t>) FillScalar<T>(d, Kind::Int64);
    else if constexpr (std::is_same_v<T, uint64_t>) FillScalar<T>(d, Kind::UInt64);
    else if constexpr (std::is_same_v<T, float>) FillScalar<T>(d, Kind::Float);
    else if constexpr (std::is_same_v<T, double>) FillScalar<T>(d, Kind::Double);
    else if constexpr (std::is_same_v<T, std::string>) FillScalar<T>(d, Kind::String);
    else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        FillScalar<T>(d, Kind::String);
        d.nullable = true;
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(core::NamedEnum<T>, "enum fields need a CORE_ENUM name table");
        FillScalar<T>(d, Kind::Enum);
        d.enumToString = [](const void* p) { return core::EnumToString(*static_cast<const T*>(p)); };
        d.enumParse = [](void* p, std::string_view text, bool ignoreCase) {
            auto v = ParseEnumText<T>(text, ignoreCase);
            if (!v) return false;
            *static_cast<T*>(p) = *v;
            return true;
        };
    } else if constexpr (ValueKindOf<T>::kIsValueKind) {
        FillScalar<T>(d, ValueKindOf<T>::kKind);
    } else if constexpr (ListTraits<T>::value) {
        using V = typename ListTraits<T>::Vec;
        using E = typename V::value_type;
        static_assert(!std::is_same_v<E, bool>, "bool arrays are stored as uint8_t");
        constexpr bool kNullable = ListTraits<T>::kNullable;
        d.kind = Kind::List;
        d.nullable = kNullable;
        d.element = &TypeOf<E>();
        d.elementSize = sizeof(E);
        d.reset = [](void* p) { *static_cast<T*>(p) = T{}; };
        if constexpr (kNullable) {
            d.listPresent = [](const void* p) { return static_cast<const T*>(p)->has_value(); };
            d.listSize = [](const void* p) {
                auto& o = *static_cast<const T*>(p);
                return o ? o->size() : std::size_t{0};
            };
            d.listAt = [](const void* p, std::size_t i) -> const void* { return &(**static_cast<const T*>(p))[i]; };
            d.listResize = [](void* p, std::size_t n) -> void* {
                auto& o = *static_cast<T*>(p);
                o.emplace(n);
                return o->data();
            };
        } else {
            d.listPresent = [](const void*) { return true; };
            d.listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
            d.listAt = [](const void* p, std::size_t i) -> const void* { return &(*static_cast<const T*>(p))[i]; };
            d.listResize = [](void* p, std::size_t n) -> void* {
                auto& v = *static_cast<T*>(p);
                v.assign(n, E{});
                return v.data();
            };
        }
    } else if constexpr (IsSharedPtrT<T>::value) {
        using R = typename IsSharedPtrT<T>::Elem;
        d.kind = Kind::Ref;
        d.element = &TypeOf<R>();
        d.reset = [](void* p) { static_cast<T*>(p)->reset(); };
        d.refGet = [](const void* p) -> const void* { return static_cast<const T*>(p)->get(); };
        if constexpr (std::is_default_constructible_v<R> && !std::is_abstract_v<R>) {
            d.refMake = [](void* p) -> void* {
                auto obj = std::make_shared<R>();
                R* raw = obj.get();
                *static_cast<T*>(p) = std::move(obj);
                return raw;
            };
        }
        d.refDynamic = [](const void* pointee) -> const TypeDesc* {
            if constexpr (std::is_polymorphic_v<R>) {
                if (const TypeDesc* dyn = FindDynamic(std::type_index(typeid(*static_cast<const R*>(pointee)))))
                    return dyn;
            }
            return &TypeOf<R>();
        };
    } else if constexpr (core::Described<T>) {
        d.kind = Kind::Record;
        d.reset = [](void* p) {
            if constexpr (std::is_copy_assignable_v<T>) *static_cast<T*>(p) = T{};
        };
        if constexpr (!std::is_abstract_v<T>)
            d.makeShared = [] { return std::static_pointer_cast<void>(std::make_shared<T>()); };
        if constexpr (AutoAttributed<T>) d.autoAttribute = true;
        ConfigHooks<T>::Fill(d);
        if constexpr (!std::is_abstract_v<T>) {
            T probe{};
            FieldRecorder rec{reinterpret_cast<const char*>(&probe), &d.fields};
            core::VisitFields(probe, rec);
            // Drop the private fields of bases: only a type's own private fields are walked.
            auto dropBasePrivate = [&](const TypeDesc& base, std::ptrdiff_t baseOffset) {
                std::vector<FieldDesc> kept;
                for (const auto& f : d.fields) {
                    bool basePrivate = false;
                    if (f.flags & core::kFieldPrivate)
                        for (const auto& bf : base.fields)
                            if ((bf.flags & core::kFieldPrivate) && bf.name == f.name &&
                                bf.offset + baseOffset == f.offset)
                                basePrivate = true;
                    if (!basePrivate) kept.push_back(f);
                }
                d.fields = std::move(kept);
            };
            if constexpr (HasFieldsBase<T>) {
                using B = typename T::FieldsBase;
                dropBasePrivate(TypeOf<B>(), reinterpret_cast<const char*>(static_cast<const B*>(&probe)) -
                                                 reinterpret_cast<const char*>(&probe));
            } else if constexpr (ConfigHooks<T>::kIsStrictItem) {
                dropBasePrivate(ConfigItemBaseDesc(), ConfigHooks<T>::BaseOffset(probe));
            }
        }
    } else {
        // Members without an XML form (compiled formulas, caches): written empty, read as nothing.
        d.kind = Kind::Opaque;
        d.reset = [](void* p) {
            if constexpr (std::is_default_constructible_v<T> && std::is_copy_assignable_v<T>) *static_cast<T*>(p) = T{};
        };
    }
}

}  // namespace detail

}  // namespace configxml
