#pragma once
// Message group 25: the classes of Group25_Awake.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group25_Awake.def"
#include "net/messages/CatalogueGroup.inc"
