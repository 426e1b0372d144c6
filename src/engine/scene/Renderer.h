#pragma once
// A renderer record: shared materials, per-renderer material copies made on first use,
// and the sorting layer and order.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/Material.h"

namespace engine {

class Renderer : public Component {
    ENGINE_COMPONENT(Renderer)
public:
    Renderer() = default;
    Renderer(const Renderer&) = default;
    template <class V>
    static void Fields(V& v) {
        v("sortingLayerName", &Renderer::sortingLayerName);
        v("sortingOrder", &Renderer::sortingOrder);
    }

    std::vector<std::shared_ptr<Material>> sharedMaterials;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    std::shared_ptr<Material> sharedMaterial() const { return sharedMaterials.empty() ? nullptr : sharedMaterials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // The renderer's own copies: the first call replaces each shared material by a copy
    // (so changing it does not reach other renderers), later calls return the same copies.
    std::vector<std::shared_ptr<Material>> materials();
    std::shared_ptr<Material> material();

protected:
    // A copy shares the materials until it asks for its own.
    void OnCloned(const CloneMap&) override { ownsCopies_ = false; }

private:
    bool ownsCopies_ = false;
};

}  // namespace engine
