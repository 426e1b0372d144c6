#pragma once
// Message group 5: the classes of Group05_System.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group05_System.def"
#include "net/messages/CatalogueGroup.inc"
