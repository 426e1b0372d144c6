#pragma once
// An unlockable function: the window and button that show it and how the button looks while locked.
#include <cstdint>
#include <optional>
#include <string>

#include "config_xml/Config.h"
#include "config_xml/ConfigItem.h"
#include "features/guide/GuideInfo.h"

namespace guide {

class UnlockFunctionInfo : public boot::ConfigItem {
public:
    std::optional<std::string> windowName;
    std::optional<std::string> prefixName;
    std::optional<std::string> buttonName;
    EnumUnlockTweenType unlockTweenType = EnumUnlockTweenType::None;

    template <class V>
    void Fields(V& v) {
        ConfigItem::Fields(v);
        v("windowName", windowName);
        v("prefixName", prefixName);
        v("buttonName", buttonName);
        v("unlockTweenType", unlockTweenType);
    }
};

class UnlockFunctionInfos : public boot::ConfigOf<UnlockFunctionInfo> {};

}  // namespace guide
