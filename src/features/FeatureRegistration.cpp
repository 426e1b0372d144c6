#include "features/FeatureRegistration.h"

#include "features/forms/Forms.h"
#include "features/global/Module_Global.h"
#include "features/items/ItemCells.h"
#include "features/login/SensitiveKeywordInfo.h"
#include "net/Session.h"

namespace features {

void RegisterFeatures() {
    login::SensitiveKeywordInfo::BindWordSource();
    util::ItemIconSource::BindAtlases();
    net::Session::showMessageNextFrame = &global::Module_Global::ShowMessageNextFrame;
    configxml::forms::RegisterEquipForms();
    configxml::forms::RegisterStoryForms();
    configxml::forms::RegisterGuideForms();
    configxml::forms::RegisterTaskForms();
}

}  // namespace features
