#pragma once
// Helpers the global files share: whether a function is open, and an id among ids.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "features/global/Module_Global.h"

namespace global {

inline bool Active(int32_t function) { return Module_Global::Services::isActiveFunction.Or(true, function); }
inline bool Contains(const std::vector<int32_t>& ids, int32_t id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace global
