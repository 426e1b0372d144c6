// Round trip of every catalogue class, shard 3 (see CatalogueRoundTrip.h).
#include "CatalogueRoundTrip.h"

namespace cattest {
namespace {

CATALOGUE_ROUND_TRIP_SHARD(3);

}  // namespace
}  // namespace cattest
