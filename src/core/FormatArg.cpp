#include "core/FormatArg.h"

#include <cmath>
#include <cstdio>

namespace core {

namespace {

// printf's %g differs from the general format of the original runtime only in the
// exponent: "1e+20" there is "1E+20" here.
std::string GeneralFormat(double v, int digits) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*g", digits, v);
    std::string s(buf);
    auto e = s.find('e');
    if (e != std::string::npos) {
        s[e] = 'E';
        // Keep at least two exponent digits, as the runtime writes them ("1E+20", "1E-05").
        std::size_t digitsAt = e + 2;
        while (s.size() - digitsAt > 2 && s[digitsAt] == '0') s.erase(digitsAt, 1);
    }
    return s;
}

}  // namespace

std::string FloatToString(float v) { return GeneralFormat(static_cast<double>(v), 7); }
std::string DoubleToString(double v) { return GeneralFormat(v, 15); }

std::string FormatArg::ToString() const {
    struct Visitor {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return b ? "True" : "False"; }
        std::string operator()(int64_t i) const { return std::to_string(i); }
        std::string operator()(uint64_t u) const { return std::to_string(u); }
        std::string operator()(float f) const { return FloatToString(f); }
        std::string operator()(double d) const { return DoubleToString(d); }
        std::string operator()(std::string_view s) const { return std::string(s); }
        std::string operator()(const std::string& s) const { return s; }
    };
    return std::visit(Visitor{}, m_value);
}

}  // namespace core
