/*
 * Resolves a step's tip text through the text table each time it is asked for.
 */
#include "features/guide/GuideInfo.h"

#include "util/TextLookup.h"

namespace guide {

std::string GuideInfo::GuideItem::content() const { return util::TextLookupFunctions::GetString(contentId); }

}  // namespace guide
