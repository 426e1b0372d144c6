#pragma once
// Message group 14: the classes of Group14_History.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group14_History.def"
#include "net/messages/CatalogueGroup.inc"
