// The catalogue code of message groups 10, 11, 12, 13.
#define NET_SHARD_OF_10 1
#define NET_SHARD_OF_11 1
#define NET_SHARD_OF_12 1
#define NET_SHARD_OF_13 1
#include "net/messages/CatalogueShard.inc"
