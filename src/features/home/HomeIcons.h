#pragma once
// The home buttons, 1 Welfare to 33 Collection; the values double as the function IDs of the tutorial unlocks.
#include <cstdint>

#include "core/EnumNames.h"

namespace home {

// clang-format off
#define HomeIcons_LIST(X)                                                                                        \
    X(Unused, 0) X(Welfare, 1) X(Mail, 2) X(Notice, 3) X(Quest, 4) X(Buff, 5) X(Friend, 6) X(Chat, 7) X(Role, 8) \
    X(Equipment, 9) X(Rune, 10) X(Bag, 11) X(Shop, 12) X(Dungeon, 13) X(Fight, 14) X(Attack, 15) X(Train, 16)    \
    X(PVP, 17) X(Match, 18) X(Labyrinth, 19) X(Bordlands, 20) X(Forge, 21) X(FashionShop, 22) X(DrifterShop, 23) \
    X(WishingWell, 24) X(Pet, 25) X(PetSummon, 26) X(Skill, 27) X(Awake, 28) X(Guild, 29) X(PetCustom, 30)       \
    X(Street, 31) X(Charge, 32) X(Collection, 33) X(Count, 34)
// clang-format on
CORE_ENUM(HomeIcons, int32_t, HomeIcons_LIST)

// The camera set-ups of the home scene.
#define CameraShowType_LIST(X) X(Home, 0) X(PetSummon, 1) X(Awake, 2) X(Pvp, 3) X(Rank, 4)
CORE_ENUM(CameraShowType, int32_t, CameraShowType_LIST)

}  // namespace home
