/*
 * Swaps shared materials for private copies on first request, writing them into the same list that
 * the shared accessors read.
 */
#include "engine/scene/Renderer.h"

namespace engine {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (sharedMaterials.empty()) {
        sharedMaterials.push_back(std::move(m));
    } else {
        sharedMaterials[0] = std::move(m);
    }
    // Makes the next materials() call copy again, so the material just assigned is not changed
    // through this renderer.
    ownsCopies_ = false;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    if (!ownsCopies_) {
        for (auto& m : sharedMaterials) {
            // Empty slots stay null, so indices keep their meaning.
            if (m) {
                auto copy = std::make_shared<Material>(*m);
                copy->name = m->name + " (Instance)";
                m = std::move(copy);
            }
        }
        ownsCopies_ = true;
    }
    return sharedMaterials;
}

std::shared_ptr<Material> Renderer::material() {
    auto all = materials();
    return all.empty() ? nullptr : all[0];
}

}  // namespace engine
