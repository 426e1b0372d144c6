#pragma once
// Message group 2: the classes of Group02_Match.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group02_Match.def"
#include "net/messages/CatalogueGroup.inc"
