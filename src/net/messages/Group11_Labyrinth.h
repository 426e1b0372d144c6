#pragma once
// Message group 11: the classes of Group11_Labyrinth.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group11_Labyrinth.def"
#include "net/messages/CatalogueGroup.inc"
