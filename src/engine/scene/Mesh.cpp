/*
 * Stores triangle indices per submesh, joins several meshes into one, and packs textures into an
 * atlas. The submesh accessors share one list of index lists, which grows on demand when a higher
 * submesh is written. Merging appends vertex data first and then shifts each entry's indices to
 * match. Atlas packing runs in two passes, placing all rectangles before any pixel is copied,
 * because the atlas size is known only after the first.
 */
#include "engine/scene/Mesh.h"

#include <algorithm>

#include "engine/scene/Texture.h"

namespace engine {

const std::vector<int>& Mesh::GetTriangles(int submesh) const {
    // The result is a reference, so an index out of range needs an empty list that outlives the
    // call.
    static const std::vector<int> none;
    return submesh >= 0 && submesh < subMeshCount() ? submeshes_[submesh] : none;
}

void Mesh::SetTriangles(std::vector<int> triangles, int submesh) {
    if (submesh < 0) return;
    if (submesh >= subMeshCount()) SetSubMeshCount(submesh + 1);
    submeshes_[submesh] = std::move(triangles);
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> out;
    for (const auto& s : submeshes_) out.insert(out.end(), s.begin(), s.end());
    return out;
}

void Mesh::CombineMeshes(const std::vector<CombineInstance>& combine, bool mergeSubMeshes, bool /*useMatrices*/) {
    std::vector<std::vector<int>> parts;
    for (const auto& c : combine) {
        if (!c.mesh) continue;
        const Mesh& m = *c.mesh;
        // Must be read before the vertices are appended: with 4 vertices already present, an
        // entry's index 2 becomes 6.
        const int base = static_cast<int>(vertices.size());
        vertices.insert(vertices.end(), m.vertices.begin(), m.vertices.end());
        normals.insert(normals.end(), m.normals.begin(), m.normals.end());
        uv.insert(uv.end(), m.uv.begin(), m.uv.end());
        boneWeights.insert(boneWeights.end(), m.boneWeights.begin(), m.boneWeights.end());
        std::vector<int> tris = m.GetTriangles(c.subMeshIndex);
        for (int& i : tris) i += base;
        parts.push_back(std::move(tris));
    }
    if (mergeSubMeshes) {
        std::vector<int> all;
        for (auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        submeshes_ = {std::move(all)};
    } else {
        submeshes_.insert(submeshes_.end(), parts.begin(), parts.end());
    }
}

std::vector<Rect> PackTextures(Texture2D& atlas, const std::vector<std::shared_ptr<Texture2D>>& textures, int padding,
                               int maxSize) {
    // Shelves left to right, bottom to top; a texture that does not fit is given an empty rectangle.
    struct Place {
        int x = 0, y = 0, w = 0, h = 0;
        bool placed = false;
    };
    std::vector<Place> places(textures.size());
    int x = 0, y = 0, shelf = 0, usedW = 0, usedH = 0;
    for (std::size_t i = 0; i < textures.size(); ++i) {
        if (!textures[i]) continue;
        const int w = textures[i]->width(), h = textures[i]->height();
        // With maxSize 100 and padding 2, a 60x30 texture goes to (0, 0) and moves x to 62; a
        // 50-wide one would end at 112, so it starts a new shelf at (0, 32).
        if (x + w > maxSize) {
            x = 0;
            y += shelf + padding;
            shelf = 0;
        }
        if (w > maxSize || y + h > maxSize) continue;
        places[i] = {x, y, w, h, true};
        x += w + padding;
        shelf = std::max(shelf, h);
        usedW = std::max(usedW, places[i].x + w);
        usedH = std::max(usedH, places[i].y + h);
    }
    // At least one pixel each way, so an atlas with nothing placed still has a size and the
    // divisions below never divide by zero.
    usedW = std::max(usedW, 1);
    usedH = std::max(usedH, 1);
    atlas.Reinitialize(usedW, usedH);
    std::vector<Color32> pixels(static_cast<std::size_t>(usedW) * usedH);
    std::vector<Rect> rects(textures.size());
    for (std::size_t i = 0; i < textures.size(); ++i) {
        const Place& p = places[i];
        if (!p.placed) continue;
        const auto& src = textures[i]->GetPixels32();
        for (int row = 0; row < p.h; ++row)
            for (int col = 0; col < p.w; ++col)
                pixels[static_cast<std::size_t>(p.y + row) * usedW + p.x + col] =
                    src[static_cast<std::size_t>(row) * p.w + col];
        rects[i] = Rect(static_cast<float>(p.x) / usedW, static_cast<float>(p.y) / usedH,
                        static_cast<float>(p.w) / usedW, static_cast<float>(p.h) / usedH);
    }
    atlas.SetPixels32(std::move(pixels));
    return rects;
}

}  // namespace engine
