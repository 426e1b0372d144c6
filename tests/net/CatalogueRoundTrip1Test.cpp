// Round trip of every catalogue class, shard 1 (see CatalogueRoundTrip.h).
#include "CatalogueRoundTrip.h"

namespace cattest {
namespace {

CATALOGUE_ROUND_TRIP_SHARD(1);

}  // namespace
}  // namespace cattest
