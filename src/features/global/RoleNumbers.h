#pragma once
// The role's numbers that the features below the role read (the global services, the bag): the role's module sits
// above them, and the role's registration binds these from Module_Player. Unbound: a fresh role's zero.
#include <cstdint>

#include "core/Hook.h"

namespace global {

struct RoleNumbers {
    // Module_Player::id_, proto and gender.
    static core::Hook<uint64_t()> id;
    static core::Hook<int32_t()> proto;
    static core::Hook<int32_t()> gender;
    // Module_Player::roleInfo's role ID, 0 without the role's info.
    static core::Hook<uint64_t()> infoRoleId;
    // Module_Player::coinCount and gemCount.
    static core::Hook<uint32_t()> gold;
    static core::Hook<uint32_t()> gems;
    // Module_Player::GetMoneyCount of an items::CurrencySubType, and GetCount of an item type.
    static core::Hook<uint32_t(int32_t currencySubType)> money;
    static core::Hook<uint32_t(int32_t itemTypeId)> count;
};

}  // namespace global
