#include "stage/StageRegistration.h"

#include "stage/forms/Forms.h"

namespace stage {

void RegisterStage() { configxml::forms::RegisterSceneForms(); }

}  // namespace stage
