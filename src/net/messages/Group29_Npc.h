#pragma once
// Message group 29: the classes of Group29_Npc.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group29_Npc.def"
#include "net/messages/CatalogueGroup.inc"
