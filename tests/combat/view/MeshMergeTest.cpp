/*
 * Builds small hierarchies by hand, merges them and inspects the node that the merge leaves under
 * the root. Quads, Skin and Part supply the skinned input: a child object with one quad per
 * submesh, one material per submesh and its own transform as bone. The tests find the result
 * through COMBINE_NODE and read its mesh, material and atlas back, so their expected figures
 * follow from four vertices and six indices per quad and from the texture sizes.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../CombatFixture.h"
#include "combat/view/render/MeshMerge.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Material.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Texture.h"
#include "engine/scene/Transform.h"

namespace {

using engine::Material;
using engine::Mesh;
using view::MeshMerge;

// The size sets how wide a rectangle this texture takes in the atlas, so parts of 64 and 128
// pixels can be told apart by their coordinates. The outline value shows that the merged material
// takes over more than the texture.
std::shared_ptr<Material> Skin(int size) {
    auto m = std::make_shared<Material>("ZUMK/Toon/Toon");
    m->SetTexture(MeshMerge::COMBINE_DIFFUSE_TEXTURE, std::make_shared<engine::Texture2D>(size, size));
    m->SetFloat("_Outline", 0.3f);
    return m;
}

// A quad per submesh, texture coordinates over the whole texture.
std::shared_ptr<Mesh> Quads(int submeshes) {
    auto m = std::make_shared<Mesh>();
    m->vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    m->uv = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Every submesh draws the same four vertices, so more submeshes add indices but no vertices:
    // Quads(2) holds 4 vertices and 12 indices.
    for (int s = 0; s < submeshes; ++s) m->SetTriangles({0, 1, 2, 0, 2, 3}, s);
    return m;
}

std::shared_ptr<engine::SkinnedMeshRenderer> Part(const std::shared_ptr<engine::GameObject>& root, const char* name,
                                                  int submeshes, std::vector<std::shared_ptr<Material>> mats) {
    auto go = engine::GameObject::CreateChild(root, name);
    // No test sets the root's layer, so a merged node on layer 9 shows that the layer was taken
    // from the parts.
    go->SetLayer(9);
    auto r = go->AddComponent<engine::SkinnedMeshRenderer>();
    r->sharedMesh = Quads(submeshes);
    r->sharedMaterials = std::move(mats);
    r->bones = {go->transform()};
    r->rootBone = go->transform();
    return r;
}

class MeshMergeTest : public CombatTest {};

TEST_F(MeshMergeTest, PartsBecomeOneMeshOnAnAtlas) {
    auto root = engine::GameObject::Create("hero");
    auto host = root->AddComponent<engine::MeshFilter>();
    auto body = Part(root, "body", 2, {Skin(64), Skin(64)});
    auto head = Part(root, "head", 1, {Skin(128)});
    MeshMerge::CombineMesh(*host);

    auto node = root->FindChild(MeshMerge::COMBINE_NODE);
    ASSERT_TRUE(node);
    EXPECT_EQ(node->layer(), 9);
    auto merged = node->GetComponent<engine::SkinnedMeshRenderer>();
    ASSERT_TRUE(merged && merged->sharedMesh);
    // Two submeshes of the body take two copies and two rectangles; one mesh and one submesh result.
    EXPECT_EQ(merged->sharedMesh->vertices.size(), 12u);
    EXPECT_EQ(merged->sharedMesh->subMeshCount(), 1);
    // The body brings two copies of 4 vertices and the head one, 12 in all; at 6 indices a copy
    // that makes 3 * 6 = 18. Index 6 opens the second copy, where the quad's 0 has moved up by the
    // 4 vertices before it.
    EXPECT_EQ(merged->sharedMesh->triangles().size(), 18u);
    EXPECT_EQ(merged->sharedMesh->triangles()[6], 4);  // the second copy's vertices follow the first's
    // The body is copied twice but its one bone is listed once, so three copies share two bones.
    EXPECT_EQ(merged->bones.size(), 2u);
    EXPECT_EQ(merged->rootBone.lock(), body->transform());
    ASSERT_EQ(merged->sharedMaterials.size(), 1u);
    const auto& mat = *merged->sharedMaterials[0];
    EXPECT_EQ(mat.shaderName, "ZUMK/Toon/Toon");
    EXPECT_FLOAT_EQ(mat.GetFloat("_Outline"), 0.3f);
    auto atlas = mat.GetTexture(MeshMerge::COMBINE_DIFFUSE_TEXTURE);
    ASSERT_TRUE(atlas);
    // Each copy's coordinates land in its own rectangle; the shared part meshes are untouched.
    const auto& uv = merged->sharedMesh->uv;
    // The quad spans 0 to 1, so the distance between its left and right corners is the width of
    // its rectangle. Vertices 0 to 3 are the body's first copy, 4 to 7 its second and 8 to 11 the
    // head; the second copy starts where the first one ends.
    EXPECT_FLOAT_EQ(uv[1].x - uv[0].x, 64.0f / atlas->width());
    EXPECT_FLOAT_EQ(uv[4].x, 64.0f / atlas->width());
    EXPECT_FLOAT_EQ(uv[9].x - uv[8].x, 128.0f / atlas->width());
    EXPECT_EQ(body->sharedMesh->uv[1].x, 1.0f);
    EXPECT_FALSE(body->gameObject()->activeSelf());
    EXPECT_FALSE(head->gameObject()->activeSelf());

    const char* trace[] = {"准备合并网格脚本耗时:", "合并贴图耗时:", "合并材质球耗时:",
                           "收集网格信息耗时:",     "合并网格耗时:", "刷新网格耗时:"};
    // The position moves on only when a line holds the next expected text. Other lines may stand
    // in between, but a missing text leaves the count short of the array's size.
    std::size_t at = 0;
    for (const auto& line : log)
        if (at < std::size(trace) && line.find(trace[at]) != std::string::npos) ++at;
    EXPECT_EQ(at, std::size(trace));  // the timing lines, in order
}

TEST_F(MeshMergeTest, TheHostsOwnRendererIsLeftAlone) {
    auto root = engine::GameObject::Create("hero");
    auto own = root->AddComponent<engine::SkinnedMeshRenderer>();
    own->sharedMesh = Quads(1);
    own->sharedMaterials = {Skin(32)};
    // The only renderer sits on the host itself. The merge node is still made, but its mesh has no
    // vertices, and the host stays active.
    MeshMerge::CombineMesh(*own);
    auto merged = root->FindChild(MeshMerge::COMBINE_NODE)->GetComponent<engine::SkinnedMeshRenderer>();
    EXPECT_TRUE(merged->sharedMesh->vertices.empty());
    EXPECT_TRUE(root->activeSelf());

    auto copy = MeshMerge::CreatMeshWithMesh(*own->sharedMesh);
    EXPECT_NE(copy, own->sharedMesh);
    EXPECT_EQ(copy->triangles(), own->sharedMesh->triangles());
    MeshMerge::CombineMesh(
        *engine::GameObject::Create("empty")->AddComponent<engine::MeshFilter>());  // no renderers: nothing
}

TEST_F(MeshMergeTest, StaticPartsPackThreeChannels) {
    auto root = engine::GameObject::Create("prop");
    auto host = root->AddComponent<engine::MeshFilter>();
    for (const char* name : {"a", "b"}) {
        auto go = engine::GameObject::CreateChild(root, name);
        // A static part keeps its mesh in the filter and its material in the renderer, both on one
        // object; the merged node is read back in the same two places.
        go->AddComponent<engine::MeshFilter>()->sharedMesh = Quads(1);
        auto mat = std::make_shared<Material>("ZUMK/Toon/Toon");
        for (const char* t : MeshMerge::COMBINE_SELFSHADER_TEXTURES)
            mat->SetTexture(t, std::make_shared<engine::Texture2D>(16, 16));
        go->AddComponent<engine::MeshRenderer>()->sharedMaterials = {mat};
    }
    MeshMerge::CombineMeshRenderer(*host);
    auto node = root->FindChild(MeshMerge::COMBINE_NODE);
    auto mat = node->GetComponent<engine::MeshRenderer>()->sharedMaterials.at(0);
    // Each texture name gets an atlas of its own. Two textures of 16 pixels side by side make it
    // 32 wide, and the name in the message tells which channel failed.
    for (const char* t : MeshMerge::COMBINE_SELFSHADER_TEXTURES) EXPECT_EQ(mat->GetTexture(t)->width(), 32) << t;
    EXPECT_EQ(node->GetComponent<engine::MeshFilter>()->sharedMesh->vertices.size(), 8u);
}

}  // namespace
