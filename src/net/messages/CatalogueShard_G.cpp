// The catalogue code of message groups 24, 26.
#define NET_SHARD_OF_24 1
#define NET_SHARD_OF_26 1
#include "net/messages/CatalogueShard.inc"
