#pragma once
// Message group 4: the classes of Group04_Role.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group04_Role.def"
#include "net/messages/CatalogueGroup.inc"
