#pragma once
// Message group 27: the classes of Group27_Soul.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group27_Soul.def"
#include "net/messages/CatalogueGroup.inc"
