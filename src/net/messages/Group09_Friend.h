#pragma once
// Message group 9: the classes of Group09_Friend.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group09_Friend.def"
#include "net/messages/CatalogueGroup.inc"
