/*
 * Completes a loaded combo record in one pass over its groups and their spells, skipping null
 * entries.
 */
#include "settings/ComboInputInfo.h"

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "util/TextChecks.h"

namespace settings {

void ComboInputInfo::Initialize() {
    const auto symbols = boot::ConfigManager::Get<boot::ConfigText>(kInputSymbolsText);
    for (const auto& group : groups) {
        if (!group) continue;
        if (!group->spells) group->spells.emplace();
        if (group->group) group->group = util::TextCheckFunctions::ParseStringTags(*group->group);
        for (const auto& spell : *group->spells) {
            if (!spell) continue;
            if (!spell->inputs) spell->inputs.emplace();
            // A configured name is kept, and without the symbol table an empty one stays empty;
            // otherwise inputs {2, 5} give symbol 2 followed by symbol 5.
            if (!spell->spellName.empty() || !symbols) continue;
            for (int32_t input : *spell->inputs) spell->spellName += (*symbols)[input];
        }
    }
}

}  // namespace settings
