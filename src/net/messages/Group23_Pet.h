#pragma once
// Message group 23: the classes of Group23_Pet.def. It names a class of group 19.
#include "net/messages/Records.h"
#include "net/messages/Group19_Wish.h"

#define NET_DEF_FILE "net/messages/Group23_Pet.def"
#include "net/messages/CatalogueGroup.inc"
