#pragma once
// ExtendedMethods: free-standing shortcuts called as if they were operations of their first
// argument (dictionaries, arrays, masks, vectors, digests, scene objects). The shortcuts over
// item records and message records live with those records (features/items/RecordShortcuts.h:
// RecordMethods; net/PacketCopy.h: PacketCopyMethods).
#include "util/Collections.h"
#include "util/Maths.h"
#include "util/UiExtensions.h"

namespace util {

struct ExtendedMethods : CollectionMethods, MathMethods, UiExtensionMethods {
    using CollectionMethods::Contains;
    using UiExtensionMethods::GetComponent;
};

}  // namespace util
