#pragma once
// ExtendedMethods: free-standing shortcuts called as if they were operations of their first
// argument (dictionaries, arrays, masks, vectors, digests, records, scene objects).
#include "util/Collections.h"
#include "util/Maths.h"
#include "util/RecordShortcuts.h"

namespace util {

struct ExtendedMethods : CollectionMethods, MathMethods, RecordMethods {
    using CollectionMethods::Contains;
};

}  // namespace util
