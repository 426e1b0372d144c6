#pragma once
// Message group 1: the classes of Group01_Login.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group01_Login.def"
#include "net/messages/CatalogueGroup.inc"
