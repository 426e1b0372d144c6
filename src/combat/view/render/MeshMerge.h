#pragma once
// Merging a dressed character's part meshes into one mesh with one material whose texture is an atlas of the part
// textures, so the character costs one draw. The source parts are switched off; the result lives on the child
// "combine" of the merging component's object.
#include <array>
#include <memory>

namespace engine {
class Component;
class GameObject;
class Mesh;
}  // namespace engine

namespace view {

struct MeshMerge {
    static constexpr const char* COMBINE_DIFFUSE_TEXTURE = "_Texture";
    static constexpr int COMBINE_TEXTURE_MAX = 2048;
    static constexpr std::array<const char*, 3> COMBINE_SELFSHADER_TEXTURES{"_MainTex", "_SSSTex", "_ILMTex"};
    static constexpr const char* COMBINE_NODE = "combine";

    // The active skinned renderers on and below `host` into the skinned renderer of "combine".
    static void CombineMesh(engine::Component& host);
    // The active mesh renderers on and below `host` into the mesh renderer of "combine", three texture channels.
    static void CombineMeshRenderer(engine::Component& host);
    static std::shared_ptr<engine::Mesh> CreatMeshWithMesh(const engine::Mesh& mesh);
};

}  // namespace view
