// Feeds text to the formula parser as a buff row carries it, and evaluates every tree that
// parses against a handler with a few variables and a host method the way buffs attach theirs.
// Only the language's own errors may come out; a second evaluation and a clone's, each against
// a fresh handler, give the same value or the same error; the text form never fails.
#include <cmath>
#include <string>
#include <variant>

#include "FuzzInput.h"
#include "combat/expression/DataHandler.h"
#include "combat/expression/Expression.h"

namespace {

using namespace expression;

void Fill(DataHandler& handler) {
    handler.SetVariable("a", std::make_shared<NValue>(2));
    handler.SetVariable("b", std::make_shared<NValue>(-0.5));
    handler.SetVariable("x", std::make_shared<NValue>(0));
    handler.SetVariable("s", std::make_shared<NValue>("text"));
    // An attribute of the owner by index, optionally scaled, as the buffs' "Owner" reads one.
    handler.AttachMethod("Owner", [](const std::vector<NValuePtr>& arguments) -> NValuePtr {
        if (arguments.empty() || arguments.size() > 2) return NValue::Zero();
        const double attribute = arguments[0]->To<int32_t>() * 10.0;
        return std::make_shared<NValue>(arguments.size() == 2 ? attribute * arguments[1]->To<double>() : attribute);
    });
}

struct Outcome {
    bool failed = false;
    std::string message;
    NValue::Object value;
};

Outcome Run(const Expression& tree) {
    DataHandler handler;
    Fill(handler);
    Outcome out;
    try {
        out.value = tree.GetValue(&handler)->Value();
        (void)tree.IsTrue(&handler);
    } catch (const ExpressionError& e) {
        out.failed = true;
        out.message = e.what();
    }
    return out;
}

bool Same(const Outcome& a, const Outcome& b) {
    if (a.failed || b.failed) return a.failed == b.failed && a.message == b.message;
    if (a.value.index() != b.value.index()) return false;
    if (const double* x = std::get_if<double>(&a.value)) {
        const double y = std::get<double>(b.value);
        return *x == y ? std::signbit(*x) == std::signbit(y) : std::isnan(*x) && std::isnan(y);
    }
    return a.value == b.value;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::QuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ExpressionPtr tree;
    try {
        tree = Expression::Resolve(fuzz::Text(data, size));
    } catch (const ExpressionError&) {
        return 0;
    }
    if (!tree) return 0;
    (void)tree->ToString();
    const ExpressionPtr clone = tree->Clone();
    const Outcome first = Run(*tree);
    // Evaluating leaves a tree as it was: a second run over a fresh handler agrees.
    if (!clone || !Same(first, Run(*tree)) || !Same(first, Run(*clone))) __builtin_trap();
    return 0;
}
