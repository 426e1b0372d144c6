/*
 * Gathers the enabled part renderers below a host, packs copies of their textures into atlases,
 * shifts copied texture coordinates into the atlas rectangles and joins the meshes under one new
 * material. The skinned and the plain path share these steps and the helpers for the target node,
 * the texture copies and the material. Rectangles are matched to meshes by position in a list, so
 * the gathering order has to hold through the whole call. Source objects are deactivated while
 * their meshes are collected, before the joined mesh is assigned.
 */
#include "combat/view/render/MeshMerge.h"

#include <map>
#include <string>
#include <vector>

#include "core/Logger.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Material.h"
#include "engine/scene/Mesh.h"
#include "engine/scene/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/time/WallClock.h"

namespace view {

using engine::Mesh;

namespace {

// Returns the existing child if there is one, with its layer and transform untouched; a new one
// gets the given layer and a neutral local transform, so that it coincides with the host.
std::shared_ptr<engine::GameObject> CombineNode(engine::Component& host, int layer) {
    auto t = host.transform();
    if (auto c = host.gameObject()->FindChild(MeshMerge::COMBINE_NODE)) return c;
    auto c = engine::GameObject::CreateChild(host.gameObject(), MeshMerge::COMBINE_NODE);
    c->SetLayer(layer);
    c->transform()->SetLocalRotation({});
    c->transform()->SetLocalScale({1, 1, 1});
    c->transform()->SetLocalPosition({});
    return c;
}

// A 32-bit copy without mip maps holding all of the source's pixels; none for a missing source.
std::shared_ptr<engine::Texture2D> CopyTexture(const std::shared_ptr<engine::Texture2D>& src) {
    if (!src) return nullptr;
    auto copy = std::make_shared<engine::Texture2D>(src->width(), src->height(), false);
    copy->SetPixels32(src->GetPixels32());
    return copy;
}

// Squeezes coordinates from the unit square into the rectangle r. With r.x 0.5 and r.width 0.25, a
// u of 0.4 becomes 0.5 + 0.4 * 0.25 = 0.6. Applying it twice to one mesh would squeeze twice, so
// every call needs a fresh copy.
void MapUV(Mesh& m, const engine::Rect& r) {
    for (auto& uv : m.uv) uv = {r.x + uv.x * r.width, r.y + uv.y * r.height};
}

// Restarting the watch makes each logged figure cover just the step since the previous call.
void Timing(engine::Stopwatch& watch, const char* line) {
    core::Logger::Log(core::LogType::DETAIL, line, watch.ElapsedMs());
    watch.Restart();
}

// The first material decides the shader and the properties for the whole merge; the others
// contribute just their textures. An empty list or a null first entry gives a plain "Default"
// material.
std::shared_ptr<engine::Material> MergedMaterial(const std::vector<std::shared_ptr<engine::Material>>& materials) {
    const auto& first = materials.empty() ? nullptr : materials.front();
    auto m = std::make_shared<engine::Material>(first ? first->shaderName : "Default");
    if (first) m->CopyPropertiesFrom(*first);
    return m;
}

}  // namespace

// Callers rewrite the texture coordinates of the result, which must not happen on the mesh that
// other renderers share.
std::shared_ptr<Mesh> MeshMerge::CreatMeshWithMesh(const Mesh& mesh) { return std::make_shared<Mesh>(mesh); }

void MeshMerge::CombineMesh(engine::Component& host) {
    std::vector<std::shared_ptr<engine::SkinnedMeshRenderer>> renderers;
    for (auto& r : host.gameObject()->GetComponentsInChildren<engine::SkinnedMeshRenderer>(false))
        if (r->enabled()) renderers.push_back(r);
    // Leaving before CombineNode means a host with nothing to merge gets no empty child.
    if (renderers.empty()) return;
    engine::Stopwatch watch;
    // Layer and shadow flags come from the first renderer found and then hold for the whole merged
    // mesh.
    auto node = CombineNode(host, renderers.front()->gameObject()->layer());
    auto merged = node->GetOrAddComponent<engine::SkinnedMeshRenderer>();
    merged->shadowCastingMode = renderers.front()->shadowCastingMode;
    merged->receiveShadows = renderers.front()->receiveShadows;
    Timing(watch, "准备合并网格脚本耗时:{0}");

    // Both lists grow together, one entry per material slot. A missing material or texture still
    // adds a null, which keeps the later entries at their places.
    std::vector<std::shared_ptr<engine::Material>> materials;
    std::vector<std::shared_ptr<engine::Texture2D>> textures;
    for (const auto& r : renderers)
        for (const auto& m : r->sharedMaterials) {
            materials.push_back(m);
            textures.push_back(CopyTexture(m ? m->GetTexture(COMBINE_DIFFUSE_TEXTURE) : nullptr));
        }
    Timing(watch, "合并贴图耗时:{0}");

    auto material = MergedMaterial(materials);
    auto atlas = std::make_shared<engine::Texture2D>(COMBINE_TEXTURE_MAX, COMBINE_TEXTURE_MAX, false);
    const auto rects = engine::PackTextures(*atlas, textures, 0, COMBINE_TEXTURE_MAX);
    material->SetTexture(COMBINE_DIFFUSE_TEXTURE, atlas);
    Timing(watch, "合并材质球耗时:{0}");

    std::vector<Mesh::CombineInstance> combine;
    std::vector<std::weak_ptr<engine::Transform>> bones;
    std::weak_ptr<engine::Transform> rootBone;
    std::size_t k = 0;
    const auto own = host.transform();
    for (const auto& r : renderers) {
        // A renderer on the host itself is passed over: deactivating its object below would also
        // switch off the child that carries the result.
        if (r->transform() == own) continue;
        // The first root bone that is still alive wins; later renderers are asked only while none
        // has been found.
        if (rootBone.expired()) rootBone = r->rootBone;
        if (r->sharedMesh)
            for (int v = 0; v < r->sharedMesh->subMeshCount(); ++v) {
                // The copy is made per submesh, not per renderer, because MapUV changes the
                // coordinates of the whole mesh. Two submeshes sharing one copy would each be
                // shifted by both rectangles.
                auto copy = CreatMeshWithMesh(*r->sharedMesh);
                // Rectangles go one per submesh in renderer order; a part without one keeps its coordinates.
                if (k < rects.size()) MapUV(*copy, rects[k]);
                combine.push_back({copy, v, r->transform()});
                ++k;
            }
        bones.insert(bones.end(), r->bones.begin(), r->bones.end());
        r->gameObject()->SetActive(false);
    }
    Timing(watch, "收集网格信息耗时:{0}");

    auto mesh = std::make_shared<Mesh>();
    mesh->CombineMeshes(combine, true, false);
    Timing(watch, "合并网格耗时:{0}");

    merged->bones = bones;
    merged->rootBone = rootBone;
    merged->sharedMesh = mesh;
    merged->sharedMaterials = {material};
    Timing(watch, "刷新网格耗时:{0}");
}

void MeshMerge::CombineMeshRenderer(engine::Component& host) {
    std::vector<std::shared_ptr<engine::MeshRenderer>> renderers;
    // The cast drops skinned renderers, which CombineMesh handles, and the name test keeps the
    // result of an earlier merge from being merged into itself.
    for (auto& r : host.gameObject()->GetComponentsInChildren<engine::MeshRenderer>(false))
        if (r->enabled() && !dynamic_cast<engine::SkinnedMeshRenderer*>(r.get()) &&
            r->gameObject()->name() != COMBINE_NODE)
            renderers.push_back(r);
    if (renderers.empty()) return;
    std::vector<Mesh::CombineInstance> combine(renderers.size());
    auto node = CombineNode(host, renderers.front()->gameObject()->layer());
    auto filter = node->GetOrAddComponent<engine::MeshFilter>();
    auto merged = node->GetOrAddComponent<engine::MeshRenderer>();
    merged->shadowCastingMode = renderers.front()->shadowCastingMode;
    merged->receiveShadows = renderers.front()->receiveShadows;

    std::vector<std::shared_ptr<engine::Material>> materials;
    // Remembers the channels in the order first seen, since the map sorts by name. Iterating the
    // map would put "_ILMTex" ahead of "_MainTex", and the rectangles kept below would come from
    // another channel.
    std::vector<std::string> order;
    std::map<std::string, std::vector<std::shared_ptr<engine::Texture2D>>> channels;
    for (const auto& r : renderers)
        for (const auto& m : r->sharedMaterials) {
            materials.push_back(m);
            // Each material adds one entry to every channel, null included, so a given index means
            // the same material in all three lists.
            for (const char* name : COMBINE_SELFSHADER_TEXTURES) {
                if (!channels.count(name)) order.push_back(name);
                channels[name].push_back(CopyTexture(m ? m->GetTexture(name) : nullptr));
            }
        }
    auto material = MergedMaterial(materials);
    std::vector<engine::Rect> rects;
    for (const auto& name : order) {
        auto atlas = std::make_shared<engine::Texture2D>(COMBINE_TEXTURE_MAX, COMBINE_TEXTURE_MAX, false);
        auto r = engine::PackTextures(*atlas, channels[name], 0, COMBINE_TEXTURE_MAX);
        if (rects.empty()) rects = std::move(r);  // the first channel's places serve all three
        material->SetTexture(name, atlas);
    }
    const auto own = host.transform();
    for (std::size_t i = 0; i < renderers.size(); ++i) {
        const auto& r = renderers[i];
        if (r->transform() == own) continue;
        auto f = r->gameObject()->GetComponent<engine::MeshFilter>();
        // A part without a filter or mesh is left before the deactivation below, so its object
        // stays active.
        if (!f || !f->sharedMesh) continue;
        auto copy = CreatMeshWithMesh(*f->sharedMesh);
        if (i < rects.size()) MapUV(*copy, rects[i]);
        combine[i] = {copy, 0, r->transform()};
        r->gameObject()->SetActive(false);
    }
    auto mesh = std::make_shared<Mesh>();
    mesh->CombineMeshes(combine, true, false);
    merged->sharedMaterials = {material};
    filter->sharedMesh = mesh;
}

}  // namespace view
