/*
 * Derives what the awakening rows do not store: each point's successors, its formatted name and
 * description, and an index from animator state hash to point IDs. The index is one shared map
 * rebuilt whole by a load, while the other results are written into the row being initialized.
 * Both passes walk the table through ConfigManager, so its rows must be readable there first.
 */
#include "features/growth/AwakeInfo.h"

#include <span>

#include "boot/config/ConfigManager.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/scene/Animator.h"
#include "util/TextLookup.h"

namespace growth {

core::Hook<std::pair<std::string, std::string>(const items::ItemAttachAttr& attr)> AwakeInfo::attributeText{
    "AwakeInfo::attributeText"};

namespace {
std::map<int32_t, std::vector<int32_t>>& StateToID() {
    static std::map<int32_t, std::vector<int32_t>> map;
    return map;
}

std::string Entry0(int32_t table) { return util::TextSource::Ask(table, 0); }
}  // namespace

void AwakeInfo::ClearStateIndex() { StateToID().clear(); }

// The pointer leads into the shared map, so it must not be kept across a table load or
// ClearStateIndex.
const std::vector<int32_t>* AwakeInfo::GetSkillIDList(int32_t key) {
    const auto& map = StateToID();
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

// Rebuilt from the whole table on every load, so a reload does not list a point twice.
void AwakeInfo::InitializeOnce() {
    auto& map = StateToID();
    map.clear();
    for (const auto& row : boot::ConfigManager::GetAll<AwakeInfo>()) {
        if (!row || !row->states) continue;
        for (const auto& s : *row->states) map[engine::Animator::StringToHash(s.state)].push_back(row->ID);
    }
}

void AwakeInfo::Initialize() {
    if (!Fits())
        core::Logger::LogError(
            "AwakeInfo: point {0} has layer {1} and index {2}; a layer holds indexes 0 to {3}, so the "
            "point is left out",
            ID, layer, index, kMaxIndex);
    // Clearing keeps a second run from listing successors twice. ID 0 is excluded because dependId
    // defaults to 0, so a row with that ID would collect the points without a prerequisite.
    nextInfoList.clear();
    for (const auto& row : boot::ConfigManager::GetAll<AwakeInfo>())
        if (row && row->dependId == ID && ID != 0) nextInfoList.push_back(row);

    std::vector<util::FormatArg> args;
    const auto addAttributes = [&args](const std::optional<std::vector<items::ItemAttachAttr>>& list) {
        if (!list) return;
        for (const auto& a : *list) {
            auto text = attributeText.Or(std::pair<std::string, std::string>{std::to_string(a.id),
                                                                             util::FormatFunctions::ToText(a.value)},
                                         a);
            args.emplace_back(std::move(text.first));
            args.emplace_back(std::move(text.second));
        }
    };
    addAttributes(attributes);
    addAttributes(awakeAttributes);
    // Values of 0 or less add no argument, so later positions shift: with two attributes and
    // additionTime 0, damageMul is argument 4; with additionTime 2 it is argument 5.
    if (additionTime > 0) args.emplace_back(additionTime);
    if (damageMul > 0) args.emplace_back(damageMul);
    if (reduceSoul > 0) args.emplace_back(reduceSoul);
    NameString = util::FormatFunctions::Format(Entry0(name), std::span<const util::FormatArg>(args));
    DescString = util::FormatFunctions::Format(Entry0(desc), std::span<const util::FormatArg>(args));
}

}  // namespace growth
