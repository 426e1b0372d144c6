#pragma once
// Message group 17: the classes of Group17_Daily.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group17_Daily.def"
#include "net/messages/CatalogueGroup.inc"
