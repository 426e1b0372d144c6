#include <mutex>

#include "config_xml/ConfigExtendedMethods.h"
#include "config_xml/forms/Forms.h"

namespace configxml {

void EnsureRecordForms() {
    static std::once_flag once;
    std::call_once(once, [] {
        forms::RegisterCoreForms();
        forms::RegisterActionForms();
        forms::RegisterBuffForms();
        forms::RegisterEquipForms();
        forms::RegisterSceneForms();
        forms::RegisterStoryForms();
        forms::RegisterGuideForms();
        forms::RegisterTaskForms();
    });
}

}  // namespace configxml
