#pragma once
// Message group 21: the classes of Group21_Guide.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group21_Guide.def"
#include "net/messages/CatalogueGroup.inc"
