#pragma once
// Message group 15: the classes of Group15_Chase.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group15_Chase.def"
#include "net/messages/CatalogueGroup.inc"
