#include "features/login/LoginRegistration.h"

#include "boot/config/ConfigManager.h"
#include "features/login/SensitiveKeywordInfo.h"

namespace login {

void RegisterLogin() {
    boot::ConfigManager::RegisterTable<SensitiveKeywordInfos>();
    SensitiveKeywordInfo::BindWordSource();
}

// Loaded rows replace the built-in words.
void ResetLogin() { SensitiveKeywordInfo::defaultConfig() = SensitiveKeywordInfo::BuiltIn(); }

}  // namespace login
