/*
 * Reads a template field's text as one, two or three doubles. The three public readers differ only
 * in count and result type, and share ReadDoubles; when it returns false they leave the output
 * untouched, so the default survives.
 */
#include "combat/collision/DoubleFields.h"

#include "core/Logger.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/TemplateNode.h"

namespace combat {

namespace {

bool ReadDoubles(engine::TemplateFields& f, const std::string& name, double* out, int count) {
    std::string text;
    if (!f.Read(name, text)) return false;
    // Numbers go to a scratch array first, so text that fails part-way never reaches the output.
    // Its size limits count to 3.
    double values[3] = {};
    if (!engine::ParseDoubles(text, values, count)) {
        core::Logger::LogWarning("{0}.{1} = \"{2}\" is not {3} number(s); kept the default", f.data().type, name, text,
                                 count);
        return false;
    }
    for (int k = 0; k < count; ++k) out[k] = values[k];
    return true;
}

}  // namespace

bool ReadDoubleField(engine::TemplateFields& f, const std::string& name, double& out) {
    return ReadDoubles(f, name, &out, 1);
}

bool ReadVector2Field(engine::TemplateFields& f, const std::string& name, core::Vector2_& out) {
    double v[2];
    if (!ReadDoubles(f, name, v, 2)) return false;
    out = core::Vector2_(v[0], v[1]);
    return true;
}

bool ReadVector3Field(engine::TemplateFields& f, const std::string& name, core::Vector3_& out) {
    double v[3];
    if (!ReadDoubles(f, name, v, 3)) return false;
    out = core::Vector3_(v[0], v[1], v[2]);
    return true;
}

}  // namespace combat
