#include "config_xml/ConfigXmlRegistration.h"

namespace configxml {

void RegisterConfigXml() {}

void ResetConfigXml() {}

}  // namespace configxml
