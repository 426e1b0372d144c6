// The catalogue code of message groups 14, 15, 16, 17, 18.
#define NET_SHARD_OF_14 1
#define NET_SHARD_OF_15 1
#define NET_SHARD_OF_16 1
#define NET_SHARD_OF_17 1
#define NET_SHARD_OF_18 1
#include "net/messages/CatalogueShard.inc"
