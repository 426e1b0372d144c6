#pragma once
// The sample bundle's combat data for tests and benchmarks (tools/fights/Arena.h), on the client's composition.
#include <map>
#include <string>

#include "game/Composition.h"
#include "tools/fights/Arena.h"

namespace combattest {

using tools::Digest;
using tools::LoadData;

inline constexpr tools::Composition kComposition{&game::RegisterAll, &game::ResetAll};

class Arena : public tools::Arena {
public:
    explicit Arena(const std::string& bundleDir, const std::map<std::string, std::string>& replace = {})
        : tools::Arena(kComposition, bundleDir, replace) {}
};

}  // namespace combattest
