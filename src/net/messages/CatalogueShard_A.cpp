// The catalogue code of message groups 1, 2, 3, 5.
#define NET_SHARD_OF_1 1
#define NET_SHARD_OF_2 1
#define NET_SHARD_OF_3 1
#define NET_SHARD_OF_5 1
#include "net/messages/CatalogueShard.inc"
