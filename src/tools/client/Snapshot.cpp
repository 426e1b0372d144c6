#include "tools/client/Snapshot.h"

#include <fstream>

#include "combat/collision/Collider.h"
#include "combat/collision/DebugCollider.h"
#include "combat/collision/PhysicsManager.h"
#include "combat/view/camera/Camera_Combat.h"
#include "engine/image/ImageConversion.h"
#include "engine/image/LineSnapshot.h"
#include "engine/scene/Camera.h"
#include "engine/scene/GameObject.h"

namespace tools {

void ShowColliderOutlines() {
    for (const auto& c : combat::PhysicsManager::GetColliders<combat::Collider_>()) {
        auto go = c ? c->gameObject() : nullptr;
        if (!go) continue;
        auto debug = go->GetOrAddComponent<combat::DebugCollider>();
        if (!debug->line()) debug->CreateLineRenderer();
        // The outline starts switched off; once its start has run it is switched on for good.
        if (!debug->enabled()) debug->SetEnabled(true);
    }
}

bool WriteSnapshot(const std::filesystem::path& file, std::string& error, int width, int height) {
    // The drawing is the colliders' outlines: with none (the home, the login) the image would be blank.
    if (combat::PhysicsManager::GetColliders<combat::Collider_>().empty()) {
        error = "nothing to draw here: the snapshot draws a fight's colliders, and this scene has none; " +
                file.string() + " was not written";
        return false;
    }
    auto camera = view::Camera_Combat::currentCamera();
    if (!camera) camera = engine::Camera::main();
    const auto texture = engine::DrawLineSnapshot(camera.get(), width, height);
    const auto png = engine::EncodeToPng(*texture);
    if (!png) {
        error = "the frame could not be encoded";
        return false;
    }
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(png->data()), static_cast<std::streamsize>(png->size()));
    if (!out) {
        error = "cannot write " + file.string();
        return false;
    }
    return true;
}

}  // namespace tools
