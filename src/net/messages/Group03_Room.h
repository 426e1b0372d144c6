#pragma once
// Message group 3: the classes of Group03_Room.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group03_Room.def"
#include "net/messages/CatalogueGroup.inc"
