#pragma once
// Message group 18: the classes of Group18_Skill.def.
#include "net/messages/Records.h"

#define NET_DEF_FILE "net/messages/Group18_Skill.def"
#include "net/messages/CatalogueGroup.inc"
