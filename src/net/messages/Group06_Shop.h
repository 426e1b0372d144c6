#pragma once
// Message group 6: the classes of Group06_Shop.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group06_Shop.def"
#include "net/messages/CatalogueGroup.inc"
