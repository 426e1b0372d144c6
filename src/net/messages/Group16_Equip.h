#pragma once
// Message group 16: the classes of Group16_Equip.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group16_Equip.def"
#include "net/messages/CatalogueGroup.inc"
