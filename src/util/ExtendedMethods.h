#pragma once
// ExtendedMethods: free-standing shortcuts called as if they were operations of their first
// argument (dictionaries, arrays, masks, vectors, digests, records, scene objects).
#include "util/Collections.h"
#include "util/Maths.h"
#include "util/RecordShortcuts.h"
#include "util/UiExtensions.h"

namespace util {

struct ExtendedMethods : CollectionMethods, MathMethods, RecordMethods, UiExtensionMethods {
    using CollectionMethods::Contains;
    using UiExtensionMethods::GetComponent;
};

}  // namespace util
