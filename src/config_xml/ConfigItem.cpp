#include "config_xml/ConfigItem.h"

#include "config_xml/TypeDesc.h"

namespace configxml::detail {

const TypeDesc& ConfigItemBaseDesc() { return TypeOf<boot::ConfigItem>(); }

}  // namespace configxml::detail
