#pragma once
// Mesh records and the renderers that show them: vertex data, submeshes, bones. Nothing is drawn; merging keeps the
// data a test can read (counts, texture coordinates, the bones bound).
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/LineRenderer.h"
#include "engine/scene/Renderer.h"

namespace engine {

class Texture2D;
class Transform;

struct BoneWeight {
    float weight0 = 0, weight1 = 0, weight2 = 0, weight3 = 0;
    int boneIndex0 = 0, boneIndex1 = 0, boneIndex2 = 0, boneIndex3 = 0;
};

class Mesh : public Object {
public:
    Mesh() = default;
    Mesh(const Mesh& other) = default;  // a new object with the same data

    std::string name;
    std::vector<Vector3> vertices, normals;
    std::vector<Vector4> tangents;
    std::vector<Vector2> uv, uv2;
    std::vector<Color> colors;
    std::vector<Color32> colors32;
    std::vector<BoneWeight> boneWeights;
    int bindposeCount = 0;
    Bounds bounds;

    int subMeshCount() const { return static_cast<int>(submeshes_.size()); }
    void SetSubMeshCount(int count) { submeshes_.resize(count < 0 ? 0 : static_cast<std::size_t>(count)); }
    const std::vector<int>& GetTriangles(int submesh) const;
    void SetTriangles(std::vector<int> triangles, int submesh);
    // All submeshes' triangles in order.
    std::vector<int> triangles() const;

    struct CombineInstance {
        std::shared_ptr<Mesh> mesh;
        int subMeshIndex = 0;
        std::weak_ptr<Transform> transform;  // its placement; kept, not applied by a merge without matrices
    };
    // Appends the entries' submeshes; `mergeSubMeshes` makes one submesh of them all.
    void CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes, bool useMatrices);

private:
    std::vector<std::vector<int>> submeshes_;
};

class MeshFilter : public Component {
    ENGINE_COMPONENT(MeshFilter)
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter&) = default;
    std::shared_ptr<Mesh> sharedMesh;
};

class MeshRenderer : public Renderer {
    ENGINE_COMPONENT(MeshRenderer)
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer&) = default;
    ShadowCastingMode shadowCastingMode = ShadowCastingMode::On;
    bool receiveShadows = true;
};

class SkinnedMeshRenderer : public MeshRenderer {
    ENGINE_COMPONENT(SkinnedMeshRenderer)
public:
    SkinnedMeshRenderer() = default;
    SkinnedMeshRenderer(const SkinnedMeshRenderer&) = default;
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<std::weak_ptr<Transform>> bones;
    std::weak_ptr<Transform> rootBone;
};

// Packs textures into `atlas` (resized to fit, at most maxSize square) and answers one rectangle per texture in
// atlas coordinates (0..1). Rows of textures in the given order; pixels are copied in.
std::vector<Rect> PackTextures(Texture2D& atlas, const std::vector<std::shared_ptr<Texture2D>>& textures, int padding,
                               int maxSize);

}  // namespace engine
