#pragma once
// Message group 26: the classes of Group26_Welfare.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group26_Welfare.def"
#include "net/messages/CatalogueGroup.inc"
