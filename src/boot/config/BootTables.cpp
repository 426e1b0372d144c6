/*
 * Gives ConfigManager the factories for two tables; this must run before LoadConfigs, which skips
 * assets whose record class has no factory.
 */
#include "boot/config/BootTables.h"

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "boot/forms/Forms.h"

namespace boot {

void RegisterBootConfigTables() {
    ConfigManager::RegisterTable<ConfigTexts>();
    ConfigManager::RegisterTable<GeneralConfigInfos>();
    ConfigText::BindTextSource();
    configxml::forms::RegisterStateMachineForms();
    configxml::forms::RegisterGeneralConfigForms();
}

}  // namespace boot
