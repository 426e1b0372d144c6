#pragma once
// The engine and core value kinds the XML form knows by exact type.
#include <cstdint>

#include "core/Vector.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

namespace configxml {

enum class Kind : uint8_t {
    Bool,
    Char16,
    Int8,
    UInt8,
    Int16,
    UInt16,
    Int32,
    UInt32,
    Int64,
    UInt64,
    Float,
    Double,
    String,  // std::string, or std::optional<std::string> when nullable
    Enum,
    EVec2,
    EVec3,
    EVec4,
    EQuat,
    EColor,
    EKeyframe,
    ECurve,  // engine value kinds
    DVec2,
    DVec3,
    DVec4,   // double-precision vectors
    List,    // std::vector<T> or core::SmallVector<T>, in std::optional when nullable
    Ref,     // std::shared_ptr<R>: a record held by reference, null = absent
    Record,  // a described type held by value (or the pointee of a Ref)
    Opaque,  // a member the XML form cannot express (compiled formulas, caches)
};

template <class T>
struct ValueKindOf {
    static constexpr bool kIsValueKind = false;
};

#define CONFIGXML_VALUE_KIND_(Type, K)             \
    template <>                                    \
    struct ValueKindOf<Type> {                     \
        static constexpr bool kIsValueKind = true; \
        static constexpr Kind kKind = Kind::K;     \
    };

CONFIGXML_VALUE_KIND_(engine::Vector2, EVec2)
CONFIGXML_VALUE_KIND_(engine::Vector3, EVec3)
CONFIGXML_VALUE_KIND_(engine::Vector4, EVec4)
CONFIGXML_VALUE_KIND_(engine::Quaternion, EQuat)
CONFIGXML_VALUE_KIND_(engine::Color, EColor)
CONFIGXML_VALUE_KIND_(engine::Keyframe, EKeyframe)
CONFIGXML_VALUE_KIND_(engine::AnimationCurve, ECurve)
CONFIGXML_VALUE_KIND_(core::Vector2_, DVec2)
CONFIGXML_VALUE_KIND_(core::Vector3_, DVec3)
CONFIGXML_VALUE_KIND_(core::Vector4_, DVec4)

#undef CONFIGXML_VALUE_KIND_

}  // namespace configxml
