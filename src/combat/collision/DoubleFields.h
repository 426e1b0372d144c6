#pragma once
// Template readers of logic settings: logic values are doubles, so a template's text ("x", "x y", "x y z") is read
// at full precision, not through the engine's single-precision readers. Text that is not the expected count of
// numbers logs a warning and keeps the default.
#include <string>

#include "core/Vector.h"
#include "engine/scene/ComponentFields.h"

namespace engine {
class TemplateFields;
}

namespace combat {

bool ReadDoubleField(engine::TemplateFields& f, const std::string& name, double& out);
bool ReadVector2Field(engine::TemplateFields& f, const std::string& name, core::Vector2_& out);
bool ReadVector3Field(engine::TemplateFields& f, const std::string& name, core::Vector3_& out);

// The reader of a double member (engine::ReadWith), for a component's field list.
template <auto Member>
inline constexpr auto kReadDouble = engine::ReadWith([](auto& obj, engine::TemplateFields& f, const std::string& name) {
    return ReadDoubleField(f, name, obj.*Member);
});

// The reader of a setting written through a setter of the value read by Read (a double, Vector2_ or Vector3_).
template <class Value, auto Read, class Set>
constexpr auto ReadThrough(Set set) {
    return engine::ReadWith([set](auto& obj, engine::TemplateFields& f, const std::string& name) {
        Value value{};
        if (!Read(f, name, value)) return false;
        set(obj, value);
        return true;
    });
}

}  // namespace combat
