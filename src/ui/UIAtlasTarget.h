#pragma once
// Shows one named sprite of one named atlas on the image of its object, loading the atlas when needed. Of
// several requests in flight only the latest shows, whatever order the atlases finish loading in; a missing
// sprite hides the image instead of leaving a stale one.
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine

namespace ui {

class UIAtlasTarget : public engine::Component {
    ENGINE_COMPONENT(UIAtlasTarget)
public:
    using Callback = std::function<void(const std::shared_ptr<UIAtlasTarget>&)>;

    UIAtlasTarget() = default;
    UIAtlasTarget(const UIAtlasTarget& o) : engine::Component(o) { engine::CopyOwnFields(*this, o); }
    // Templates store the names without asking for the sprite (the start step asks).
    template <class V>
    static void Fields(V& v) {
        v("sprite", &UIAtlasTarget::m_sprite);
        v("atlas", &UIAtlasTarget::m_atlas);
        v("useNativeSize", &UIAtlasTarget::m_useNativeSize);
    }

    // The object's target (added when missing) shows the sprite; a missing object does nothing.
    static void SetSprite(const std::shared_ptr<engine::GameObject>& o, const std::string& atlas,
                          const std::string& sprite, Callback onComplete = nullptr, bool useNativeSize = false);
    static void SetSprite(const std::shared_ptr<engine::Transform>& t, const std::string& atlas,
                          const std::string& sprite, Callback onComplete = nullptr, bool useNativeSize = false);
    static void SetSprite(const std::shared_ptr<engine::Image>& image, const std::string& atlas,
                          const std::string& sprite, Callback onComplete = nullptr, bool useNativeSize = false);
    static void SetSprite(const std::shared_ptr<UIAtlasTarget>& t, const std::string& atlas, const std::string& sprite,
                          Callback onComplete = nullptr, bool useNativeSize = false);

    // Asks for the current names; the answer applies only while the names are still these.
    void UpdateSprite(Callback onComplete = nullptr);

    const std::string& sprite() const { return m_sprite; }
    void sprite(const std::string& value);
    const std::string& atlas() const { return m_atlas; }
    void atlas(const std::string& value);
    bool useNativeSize() const { return m_useNativeSize; }
    void useNativeSize(bool value);
    const std::shared_ptr<engine::Sprite>& current() const { return m_current; }
    // From a request until its answer shows (or shows that there is no such sprite).
    bool loading() const { return m_loading; }

    void Start() override { UpdateSprite(); }
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Image> image();
    void Apply(const std::shared_ptr<engine::Sprite>& s, const Callback& onComplete);

    std::string m_sprite;
    std::string m_atlas;
    bool m_useNativeSize = false;
    bool m_loading = false;
    std::shared_ptr<engine::Sprite> m_current;
    std::weak_ptr<engine::Image> m_image;
};

}  // namespace ui
