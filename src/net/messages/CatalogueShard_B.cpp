// The catalogue code of message groups 4, 6.
#define NET_SHARD_OF_4 1
#define NET_SHARD_OF_6 1
#include "net/messages/CatalogueShard.inc"
