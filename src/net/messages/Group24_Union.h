#pragma once
// Message group 24: the classes of Group24_Union.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group24_Union.def"
#include "net/messages/CatalogueGroup.inc"
