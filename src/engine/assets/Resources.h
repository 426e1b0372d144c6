#pragma once
// Built-in resources by name, from the application's resources folder.
//
// A resource "name" is the file name + ".txt" (a text asset), ".xml" (a template when its root element is <node>,
// otherwise a text asset holding the record's XML) or ".png" (a texture), tried in that order. Names may hold
// sub-folders ("ui/fonts/main") but never leave the folder. A loaded resource is kept, so the same object comes
// back until it is unloaded.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/AssetObject.h"
#include "engine/assets/AssetRequest.h"

namespace engine {

class Resources {
public:
    // The resources folder; by default "resources" under the application data folder (DataFolder::Data).
    static void SetRoot(std::filesystem::path root);
    static std::filesystem::path root();

    static std::shared_ptr<AssetObject> Load(const std::string& name, AssetKind kind = AssetKind::Any);
    template <class T>
    static std::shared_ptr<T> Load(const std::string& name) {
        return std::dynamic_pointer_cast<T>(Load(name, AssetKind::Any));
    }
    // Forgets one loaded resource (a later Load reads it again).
    static void UnloadAsset(const std::shared_ptr<AssetObject>& asset);
    // Forgets every loaded resource that nobody else holds; a request that is done at the next frame.
    static std::shared_ptr<AssetRequest> UnloadUnusedAssets();
    static size_t loadedCount();
    // A full garbage collection: nothing to collect here, so it is only counted.
    static void CollectGarbage();
    static int garbageCollections();
    static void Clear();  // forgets everything and the root setting (tests)
};

}  // namespace engine
