// The catalogue code of message groups 7, 8, 9.
#define NET_SHARD_OF_7 1
#define NET_SHARD_OF_8 1
#define NET_SHARD_OF_9 1
#include "net/messages/CatalogueShard.inc"
