#pragma once
// Message group 13: the classes of Group13_World.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group13_World.def"
#include "net/messages/CatalogueGroup.inc"
