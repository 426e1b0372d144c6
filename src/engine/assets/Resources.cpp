/*
 * Finds an asset by name in a shared map and, on a miss, builds it from the first matching file on
 * disk. Load is the way in: it asks Read for a new object only when the map has none, then checks
 * the kind. The unload functions just drop the map's reference, so an object lives on while other
 * code holds it. The root setting, the map and the collection count sit in one static state, which
 * Clear resets.
 */
#include "engine/assets/Resources.h"

#include <map>
#include <optional>

#include <pugixml.hpp>

#include "engine/image/ImageConversion.h"
#include "engine/log/Console.h"
#include "engine/storage/Files.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

struct ResourceState {
    std::optional<fs::path> root;
    std::map<std::string, std::shared_ptr<AssetObject>> loaded;
    int collections = 0;
};

ResourceState& State() {
    static ResourceState state;
    return state;
}

std::shared_ptr<AssetObject> Read(const std::string& name) {
    FileRoot files(Resources::root(), true);
    if (!files.FullPath(name)) return nullptr;  // refused (and logged) once, not once per file kind
    if (auto text = files.ReadBytes(name + ".txt")) return std::make_shared<TextAsset>(name, std::move(*text));
    // The XML is parsed here to look at its root. Malformed XML or another root element ends as a
    // text asset; load_buffer works on its own copy, so the bytes are still intact to be moved
    // there.
    if (auto xml = files.ReadBytes(name + ".xml")) {
        pugi::xml_document document;
        if (document.load_buffer(xml->data(), xml->size()) &&
            std::string(document.document_element().name()) == "node") {
            std::string error;
            auto root = ParseTemplateNode(document.document_element(), &error);
            if (!root) {
                Console::Error("Resources: template [" + name + "]: " + error);
                return nullptr;
            }
            return std::make_shared<TemplateAsset>(name, std::move(root));
        }
        return std::make_shared<TextAsset>(name, std::move(*xml));
    }
    if (auto png = files.ReadBytes(name + ".png")) {
        auto texture = std::make_shared<Texture2D>();
        texture->name = name;
        std::string error;
        if (!LoadImage(*texture, *png, false, &error)) {
            Console::Error("Resources: texture [" + name + "]: " + error);
            return nullptr;
        }
        return std::make_shared<TextureAsset>(name, std::move(texture));
    }
    return nullptr;
}

}  // namespace

void Resources::SetRoot(fs::path root) { State().root = std::move(root); }

fs::path Resources::root() {
    const auto& state = State();
    return state.root ? *state.root : Folders::Root(DataFolder::Data) / "resources";
}

// The kind is checked after the asset is kept: asking for a texture under a template's name gives
// none, yet the template stays loaded. A failed read is not remembered, so the next call tries the
// files again.
std::shared_ptr<AssetObject> Resources::Load(const std::string& name, AssetKind kind) {
    auto& loaded = State().loaded;
    auto it = loaded.find(name);
    if (it == loaded.end()) {
        if (name.empty()) return nullptr;
        auto asset = Read(name);
        if (!asset) return nullptr;
        it = loaded.emplace(name, std::move(asset)).first;
    }
    return it->second->Is(kind) ? it->second : nullptr;
}

void Resources::UnloadAsset(const std::shared_ptr<AssetObject>& asset) {
    auto& loaded = State().loaded;
    for (auto it = loaded.begin(); it != loaded.end(); ++it)
        if (it->second == asset) {
            // The iterator is dead after the erase, hence the return at once.
            loaded.erase(it);
            return;
        }
}

std::shared_ptr<AssetRequest> Resources::UnloadUnusedAssets() {
    struct Request : AssetRequest {
        Request()
            : AssetRequest([](AssetRequest&) {
                  auto& loaded = State().loaded;
                  // A count of 1 means the map holds the last reference. The sweep runs with the
                  // request, so an asset released between the call and that moment goes too.
                  for (auto it = loaded.begin(); it != loaded.end();)
                      it = it->second.use_count() == 1 ? loaded.erase(it) : std::next(it);
              }) {}
    };
    auto request = std::make_shared<Request>();
    AssetRequests::Add(request);
    return request;
}

size_t Resources::loadedCount() { return State().loaded.size(); }

void Resources::CollectGarbage() { ++State().collections; }
int Resources::garbageCollections() { return State().collections; }

void Resources::Clear() {
    State().loaded.clear();
    State().root.reset();
    State().collections = 0;
}

}  // namespace engine
