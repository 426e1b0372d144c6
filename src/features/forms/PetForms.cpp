// Pet grade entries, their evolving costs and pet skills, read by their fields.
#include "config_xml/forms/FormHelpers.h"
#include "features/forms/FeatureForms.h"
#include "features/pet/PetConfigs.h"
#include "features/records/PetUpGradeInfo.h"

namespace configxml::forms {

void RegisterPetForms() {
    using pet::PetSkill;
    using pet::PetUpGradeInfo;
    RegisterForm<PetUpGradeInfo::UpGradeInfo, WalkAll<PetUpGradeInfo::UpGradeInfo>,
                 ReadFieldByField<PetUpGradeInfo::UpGradeInfo>>();
    RegisterForm<PetUpGradeInfo::UpGradeCost, WalkAll<PetUpGradeInfo::UpGradeCost>,
                 ReadFieldByField<PetUpGradeInfo::UpGradeCost>>();
    RegisterForm<PetSkill::Skill, WalkAll<PetSkill::Skill>, ReadFieldByField<PetSkill::Skill>>();
}

}  // namespace configxml::forms
