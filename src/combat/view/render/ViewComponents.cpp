/*
 * Lists the view's component types for the registry, one call per type.
 */
#include "combat/view/render/ViewComponents.h"

#include "combat/view/camera/CameraShakeInfo.h"
#include "combat/view/camera/Camera_Combat.h"
#include "combat/view/camera/DebugCameras.h"
#include "combat/view/camera/ImageEffects.h"
#include "combat/view/render/InvertHelper.h"
#include "combat/view/render/Projector.h"
#include "combat/view/render/SpringBones.h"
#include "engine/assets/ComponentRegistry.h"

namespace view {

using engine::ComponentRegistry;

// Each call names a single type, so registering SpringManager does not bring in SpringBone or
// SpringCollider; a new component needs its own line and its header above.
void RegisterCameraAndRenderComponents() {
    // Passes an empty braced argument explicitly, where the calls below leave the argument out.
    ComponentRegistry::RegisterOnce<_CameraShake>({});
    ComponentRegistry::RegisterOnce<Camera_Combat>();
    ComponentRegistry::RegisterOnce<FastMobileBloomDOF>();
    ComponentRegistry::RegisterOnce<FreeCamera>();
    ComponentRegistry::RegisterOnce<FlyCam>();
    ComponentRegistry::RegisterOnce<WaypointCam>();
    ComponentRegistry::RegisterOnce<InvertHelper>();
    ComponentRegistry::RegisterOnce<EffectInvertHelper>();
    ComponentRegistry::RegisterOnce<DebugParticleInvert>();
    ComponentRegistry::RegisterOnce<Projector>();
    ComponentRegistry::RegisterOnce<SpringManager>();
    ComponentRegistry::RegisterOnce<SpringBone>();
    ComponentRegistry::RegisterOnce<SpringCollider>();
}

}  // namespace view
