/*
 * Expands the feature list twice, into function declarations and into a table of their addresses,
 * which registration walks forward and the reset backward.
 */
#include "features/FeatureRegistration.h"

#include <iterator>

#define FEATURE(ns, Name)  \
    namespace ns {         \
    void Register##Name(); \
    void Reset##Name();    \
    }
#include "features/Features.def"
#undef FEATURE

namespace features {

namespace {

struct Feature {
    void (*registerFn)();
    void (*resetFn)();
};

// A listed feature must define both functions, or the program does not link.
constexpr Feature kFeatures[] = {
#define FEATURE(ns, Name) {&ns::Register##Name, &ns::Reset##Name},
#include "features/Features.def"
#undef FEATURE
};

}  // namespace

void RegisterFeatures() {
    for (const auto& f : kFeatures) f.registerFn();
}

void ResetFeatures() {
    for (auto it = std::rbegin(kFeatures); it != std::rend(kFeatures); ++it) it->resetFn();
}

bool HasDeveloperTools() { return GAME_DEV_TOOLS != 0; }

}  // namespace features
