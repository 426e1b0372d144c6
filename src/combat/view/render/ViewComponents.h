#pragma once
// Enters the battle camera, image effects, debug cameras, mirrored materials and spring components in the template
// component registry, with the fields a scene or model template sets.
namespace view {
void RegisterCameraAndRenderComponents();
}  // namespace view
