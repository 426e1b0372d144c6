#pragma once
// Message group 19: the classes of Group19_Wish.def. It names a class of group 16.
#include "net/messages/Records.h"
#include "net/messages/Group16_Equip.h"

#define NET_DEF_FILE "net/messages/Group19_Wish.def"
#include "net/messages/CatalogueGroup.inc"
