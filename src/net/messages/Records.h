#pragma once
// The protocol records of group 0 (the Records_<Topic>.def files): one part, since they name one another.
#define NET_DEF_RECORDS_ONLY
#define NET_DEF_FILE "net/messages/AllDefs.inc"
#include "net/messages/CatalogueGroup.inc"
#undef NET_DEF_RECORDS_ONLY
