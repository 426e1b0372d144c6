#pragma once
// Message group 28: the classes of Group28_Assist.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group28_Assist.def"
#include "net/messages/CatalogueGroup.inc"
