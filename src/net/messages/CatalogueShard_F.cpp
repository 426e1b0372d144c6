// The catalogue code of message groups 19, 20, 21, 22, 23, 25.
#define NET_SHARD_OF_19 1
#define NET_SHARD_OF_20 1
#define NET_SHARD_OF_21 1
#define NET_SHARD_OF_22 1
#define NET_SHARD_OF_23 1
#define NET_SHARD_OF_25 1
#include "net/messages/CatalogueShard.inc"
