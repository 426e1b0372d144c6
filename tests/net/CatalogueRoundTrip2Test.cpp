// Round trip of every catalogue class, shard 2 (see CatalogueRoundTrip.h).
#include "CatalogueRoundTrip.h"

namespace cattest {
namespace {

CATALOGUE_ROUND_TRIP_SHARD(2);

}  // namespace
}  // namespace cattest
