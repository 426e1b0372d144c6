#pragma once
// Message group 8: the classes of Group08_Charge.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group08_Charge.def"
#include "net/messages/CatalogueGroup.inc"
