#pragma once
// A projector record: the material a creature's shadow throws on the ground and whether it is shown. Nothing is
// drawn. A level preloads a material as a material asset under its name (the self shadow of the combat constants).
#include <memory>
#include <string>

#include "engine/assets/AssetObject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Material.h"

namespace view {

class Projector : public engine::Component {
    ENGINE_COMPONENT(Projector)
public:
    Projector() = default;
    Projector(const Projector&) = default;

    std::shared_ptr<engine::Material> material;
};

// A material as a loaded asset.
class MaterialAsset : public engine::AssetObject {
public:
    MaterialAsset(std::string name, std::shared_ptr<engine::Material> material)
        : AssetObject(std::move(name), engine::AssetKind::Any), material(std::move(material)) {}
    std::shared_ptr<engine::Material> material;
};

}  // namespace view
