#include "features/FeatureRegistration.h"

#include "features/login/SensitiveKeywordInfo.h"

namespace features {

void RegisterFeatures() { login::SensitiveKeywordInfo::BindWordSource(); }

}  // namespace features
