// The catalogue code of message groups 27, 28, 29.
#define NET_SHARD_OF_27 1
#define NET_SHARD_OF_28 1
#define NET_SHARD_OF_29 1
#include "net/messages/CatalogueShard.inc"
