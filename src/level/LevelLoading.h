#pragma once
// What the level load pipeline uses of the program: the root behaviour its routines run on, and the asset bundles
// (one bundle per asset, named like it) it loads and releases through the asset manager.
#include <memory>
#include <string>

#include "boot/assets/AssetLoadOperation.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/Component.h"

namespace level {

struct LevelLoading {
    // The component carrying the program's root (core::Root); none once it is gone.
    static std::shared_ptr<engine::Component> RootBehaviour();
    // A load of the asset of that name from the bundle of that name; none when it cannot start.
    static std::shared_ptr<boot::AssetLoadOperation> StartLoad(const std::string& name,
                                                               engine::AssetKind kind = engine::AssetKind::Any);
    // The holding a load took on the bundle given back; blank names are ignored.
    static void ReleaseBundle(const std::string& name);
};

}  // namespace level
