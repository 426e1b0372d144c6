#pragma once
// Message group 10: the classes of Group10_OpenField.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group10_OpenField.def"
#include "net/messages/CatalogueGroup.inc"
