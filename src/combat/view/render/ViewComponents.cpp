#include "combat/view/render/ViewComponents.h"

#include "combat/view/camera/CameraShakeInfo.h"
#include "combat/view/camera/Camera_Combat.h"
#include "combat/view/camera/DebugCameras.h"
#include "combat/view/camera/ImageEffects.h"
#include "combat/view/render/InvertHelper.h"
#include "combat/view/render/SpringBones.h"
#include "engine/assets/ComponentRegistry.h"

namespace view {

using engine::ComponentRegistry;
using engine::TemplateFields;

void RegisterCameraAndRenderComponents() {
    ComponentRegistry::RegisterOnce<_CameraShake>({});
    ComponentRegistry::RegisterOnce<Camera_Combat>([](Camera_Combat& c, TemplateFields& f) {
        f.Read("updatePosition", c.updatePosition);
        f.Read("updateRotation", c.updateRotation);
        f.Read("removeCameraEdge", c.removeCameraEdge);
        f.Read("lockZ", c.lockZ);
    });
    ComponentRegistry::RegisterOnce<FastMobileBloomDOF>([](FastMobileBloomDOF& e, TemplateFields& f) {
        f.Read("EnableBloom", e.EnableBloom);
        f.Read("EnableDOF", e.EnableDOF);
        f.Read("EnableRadialBlur", e.EnableRadialBlur);
        f.Read("BlurSize", e.BlurSize);
        f.Read("BlurIterations", e.BlurIterations);
        f.Read("bloomThreshold", e.bloomThreshold);
        f.Read("BloomIntensity", e.BloomIntensity);
        f.Read("DOFFocalFix", e.DOFFocalFix);
        f.Read("DOFFocalLength", e.DOFFocalLength);
        f.Read("DOFFocalSize", e.DOFFocalSize);
        f.Read("DOFAperture", e.DOFAperture);
        f.Read("RadialBlurCenterX", e.RadialBlurCenterX);
        f.Read("RadialBlurCenterY", e.RadialBlurCenterY);
        f.Read("RadialBlurSampleDistance", e.RadialBlurSampleDistance);
        f.Read("RadialBlurStrength", e.RadialBlurStrength);
    });
    ComponentRegistry::RegisterOnce<FreeCamera>([](FreeCamera& c, TemplateFields& f) {
        f.Read("moveSpeed", c.moveSpeed);
        f.Read("rotateSpeed", c.rotateSpeed);
        f.Read("zoomSpeed", c.zoomSpeed);
        f.Read("updateInput", c.updateInput);
        f.Read("lockMovement", c.lockMovement);
    });
    ComponentRegistry::RegisterOnce<FlyCam>([](FlyCam& c, TemplateFields& f) {
        f.Read("rotateSpeed", c.rotateSpeed);
        f.Read("moveSpeed", c.moveSpeed);
        f.Read("magnitudeMax", c.magnitudeMax);
    });
    ComponentRegistry::RegisterOnce<WaypointCam>();
    ComponentRegistry::RegisterOnce<InvertHelper>();
    ComponentRegistry::RegisterOnce<EffectInvertHelper>();
    ComponentRegistry::RegisterOnce<DebugParticleInvert>();
    ComponentRegistry::RegisterOnce<SpringManager>([](SpringManager& m, TemplateFields& f) {
        f.Read("dynamicRatio", m.dynamicRatio);
        f.Read("windStrength", m.windStrength);
    });
    ComponentRegistry::RegisterOnce<SpringBone>([](SpringBone& b, TemplateFields& f) {
        f.Read("boneAxis", b.boneAxis);
        f.Read("radius", b.radius);
        f.Read("stiffnessForce", b.stiffnessForce);
        f.Read("dragForce", b.dragForce);
        f.Read("threshold", b.threshold);
        f.Read("hasChestCollider", b.hasChestCollider);
        f.Read("hasWaistCollider", b.hasWaistCollider);
    });
    ComponentRegistry::RegisterOnce<SpringCollider>([](SpringCollider& c, TemplateFields& f) { f.Read("radius", c.radius); });
}

}  // namespace view
