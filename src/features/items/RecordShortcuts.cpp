#include "features/items/RecordShortcuts.h"

namespace util {}  // namespace util
