/*
 * Defines the hooks that RoleNumbers declares, one shared instance of each for the whole program.
 * Each is constructed with its own qualified name, so a renamed member needs its string changed
 * too.
 */
#include "features/global/RoleNumbers.h"

namespace global {

core::Hook<uint64_t()> RoleNumbers::id{"RoleNumbers::id"};
core::Hook<int32_t()> RoleNumbers::proto{"RoleNumbers::proto"};
core::Hook<int32_t()> RoleNumbers::gender{"RoleNumbers::gender"};
core::Hook<uint64_t()> RoleNumbers::infoRoleId{"RoleNumbers::infoRoleId"};
core::Hook<uint32_t()> RoleNumbers::gold{"RoleNumbers::gold"};
core::Hook<uint32_t()> RoleNumbers::gems{"RoleNumbers::gems"};
core::Hook<uint32_t(int32_t currencySubType)> RoleNumbers::money{"RoleNumbers::money"};
core::Hook<uint32_t(int32_t itemTypeId)> RoleNumbers::count{"RoleNumbers::count"};

}  // namespace global
