/*
 * Turns a request for a sprite by atlas and name into a change on the object's image. The static
 * overloads narrow an object, transform or image down to the component, which stores the names and
 * asks the atlas manager. The answer comes through a callback that holds the component weakly and
 * compares the names again before Apply touches the image. The property setters take the same
 * path, but only when the value changes.
 */
#include "ui/UIAtlasTarget.h"

#include "boot/assets/AtlasManager.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "ui/tween/TweenBase.h"

namespace ui {

void UIAtlasTarget::SetSprite(const std::shared_ptr<engine::GameObject>& o, const std::string& atlas,
                              const std::string& sprite, Callback onComplete, bool useNativeSize) {
    if (!engine::Live(o)) return;
    SetSprite(o->GetOrAddComponent<UIAtlasTarget>(), atlas, sprite, std::move(onComplete), useNativeSize);
}

void UIAtlasTarget::SetSprite(const std::shared_ptr<engine::Transform>& t, const std::string& atlas,
                              const std::string& sprite, Callback onComplete, bool useNativeSize) {
    if (!engine::Live(t)) return;
    SetSprite(t->gameObject(), atlas, sprite, std::move(onComplete), useNativeSize);
}

void UIAtlasTarget::SetSprite(const std::shared_ptr<engine::Image>& image, const std::string& atlas,
                              const std::string& sprite, Callback onComplete, bool useNativeSize) {
    if (!engine::Live(image)) return;
    SetSprite(image->gameObject(), atlas, sprite, std::move(onComplete), useNativeSize);
}

void UIAtlasTarget::SetSprite(const std::shared_ptr<UIAtlasTarget>& t, const std::string& atlas,
                              const std::string& sprite, Callback onComplete, bool useNativeSize) {
    if (!engine::Live(t)) return;
    // The fields are written directly, not through the setters, because each setter sends its own
    // request and the first would pair a new sprite with the old atlas. The request goes out even
    // when the names are unchanged, so onComplete still gets its answer.
    t->m_sprite = sprite;
    t->m_atlas = atlas;
    t->m_useNativeSize = useNativeSize;
    t->UpdateSprite(std::move(onComplete));
}

std::shared_ptr<engine::Image> UIAtlasTarget::image() { return CachedComponent<true>(m_image, *this); }

void UIAtlasTarget::UpdateSprite(Callback onComplete) {
    image();
    // Copies of the names travel with the request. If A is asked for and then B, the answer for A
    // finds B in the fields and is dropped, and the onComplete given with A is never called.
    const std::string atlasName = m_atlas, spriteName = m_sprite;
    m_loading = true;
    std::weak_ptr<engine::Component> self = shared_from_this();
    boot::AtlasManager::GetSprite(atlasName, spriteName,
                                  [self, atlasName, spriteName, onComplete](const std::shared_ptr<engine::Sprite>& s) {
                                      auto c = self.lock();
                                      if (!engine::Live(c)) return;
                                      auto& target = static_cast<UIAtlasTarget&>(*c);
                                      // A later request replaced this one.
                                      if (target.m_atlas != atlasName || target.m_sprite != spriteName) return;
                                      target.Apply(s, onComplete);
                                  });
}

// Runs for a null sprite too: the image is then disabled and onComplete still called, so a caller
// can look at current() to tell whether a sprite came. State is set before the callback, which may
// therefore start another request.
void UIAtlasTarget::Apply(const std::shared_ptr<engine::Sprite>& s, const Callback& onComplete) {
    m_current = s;
    m_loading = false;
    if (auto img = image()) {
        img->SetEnabled(s != nullptr);
        img->SetSprite(s);
        if (m_useNativeSize) img->SetNativeSize();
    }
    if (onComplete) onComplete(std::static_pointer_cast<UIAtlasTarget>(shared_from_this()));
}

void UIAtlasTarget::sprite(const std::string& value) {
    if (value == m_sprite) return;
    m_sprite = value;
    UpdateSprite();
}

void UIAtlasTarget::atlas(const std::string& value) {
    if (value == m_atlas) return;
    m_atlas = value;
    UpdateSprite();
}

void UIAtlasTarget::useNativeSize(bool value) {
    if (value == m_useNativeSize) return;
    m_useNativeSize = value;
    if (auto img = m_image.lock()) img->SetNativeSize();
}

void UIAtlasTarget::OnDestroy() {
    m_current = nullptr;
    m_image.reset();
}

}  // namespace ui
