/*
 * Fetches one entry of a text table for display. GetEntry relies on TryGetEntry, which finds the
 * table once and passes it to Ask, where the entry is checked before it is read.
 */
#include "util/TextLookup.h"

#include "util/TextAsks.h"
#include "util/UtilLog.h"

namespace util {

core::Hook<const std::vector<std::string>*(int32_t id)> TextSource::find{"TextSource::find"};

namespace detail {
void WarnMissingText(int32_t id) { log::Warning(FormatFunctions::Format("Could not find ConfigText {0}", id)); }
}  // namespace detail

std::optional<std::string> TextLookupFunctions::TryGetEntry(int32_t id, int32_t index) {
    const auto* texts = TextSource::Find(id);
    if (!texts) {
        detail::WarnMissingText(id);
        // Ask is not reached without a table, so its check is made here.
        TextAsks::Check(id, index, nullptr);
        return std::nullopt;
    }
    return TextSource::Ask(id, texts, index);
}

std::string TextSource::Ask(int32_t id, const std::vector<std::string>* texts, int32_t index) {
    TextAsks::Check(id, index, texts);
    return texts ? Entry(*texts, index) : std::string();
}

std::string TextLookupFunctions::GetEntry(int32_t id, int32_t index) {
    return TryGetEntry(id, index).value_or(std::string());
}

}  // namespace util
