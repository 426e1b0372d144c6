#pragma once
// Message group 7: the classes of Group07_TeamRoom.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group07_TeamRoom.def"
#include "net/messages/CatalogueGroup.inc"
