#pragma once
// Scenes by name, from the loaded template bundles.
//
// The scene "X" is the template asset "X" of a loaded bundle: its top node is only the container, its children
// become the scene's root objects in order (references between them hold). Loading a scene replaces every loaded
// scene by it (single mode): all objects not kept across loads are destroyed at once, then the scene's objects are
// made in the new active scene named "X". The additive form adds the scene beside the loaded ones instead. A name no loaded bundle holds is refused with an error line and nothing
// changes. The asynchronous form finishes over frames like every asset request (AssetRequests): its progress rises
// while it waits, and the scene replaces the loaded ones in the frame it is done.
#include <functional>
#include <memory>
#include <string>

#include "engine/assets/AssetObject.h"
#include "engine/assets/AssetRequest.h"

namespace engine {

class SceneLoadRequest : public AssetRequest {
public:
    const std::string& sceneName() const { return scene_; }
    // True once done with the scene in place; false while it runs or when it was refused.
    bool loaded() const { return loaded_; }

private:
    friend class SceneLoader;
    using AssetRequest::AssetRequest;
    std::string scene_;
    bool loaded_ = false;
};

class SceneLoader {
public:
    // The scene's template in a loaded bundle, none when no loaded bundle holds one of that name.
    static std::shared_ptr<TemplateAsset> FindScene(const std::string& name);
    // At once; false (logged) when the scene is unknown.
    static bool LoadScene(const std::string& name);
    // Over frames; the request is done (and not loaded) at the first step when the scene is unknown then.
    static std::shared_ptr<SceneLoadRequest> LoadSceneAsync(const std::string& name);
    // Over frames, beside the loaded scenes (additive): the new scene is appended to the scene list, the active
    // scene stays. Refused like LoadSceneAsync for an unknown name.
    static std::shared_ptr<SceneLoadRequest> LoadSceneAdditiveAsync(const std::string& name);
    // Over frames: the loaded scene of that name (the last one of the name) is destroyed and leaves the list;
    // `loaded()` is false afterwards and the request fails when no such scene is open or it is the only one.
    static std::shared_ptr<SceneLoadRequest> UnloadSceneAsync(const std::string& name);

private:
    static std::shared_ptr<SceneLoadRequest> Request(const std::string& name,
                                                     std::function<void(SceneLoadRequest&)> work);
};

}  // namespace engine
