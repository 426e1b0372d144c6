// The catalogue code of the protocol records (group 0).
#define NET_SHARD_OF_0 1
#include "net/messages/CatalogueShard.inc"
