#pragma once
// A scrolled area: its content object holds the list's cells, laid out by the owner. Headless: it keeps the
// scroll position a drag or a script set and moves nothing on screen.
#include <memory>
#include <string>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"

namespace engine {

class ScrollRect : public Component {
    ENGINE_COMPONENT(ScrollRect)
public:
    ScrollRect() = default;
    ScrollRect(const ScrollRect& o) : Component(o) { CopyOwnFields(*this, o); }
    // In a template the content is a path below the list's object.
    template <class V>
    static void Fields(V& v) {
        v("content", &ScrollRect::contentPath);
        v("horizontal", &ScrollRect::horizontal);
        v("vertical", &ScrollRect::vertical);
        v("normalizedPosition", &ScrollRect::normalizedPosition, kNotInTemplate);
    }

    std::string contentPath;
    bool horizontal = false;
    bool vertical = true;
    Vector2 normalizedPosition{0.0f, 1.0f};

    // The content set, else the object at `contentPath` below this one; none when neither gives one.
    std::shared_ptr<RectTransform> content() const {
        if (auto set = m_content.lock()) return set;
        auto go = gameObject();
        auto node = go && !contentPath.empty() ? go->Find(contentPath) : nullptr;
        return node ? node->GetComponent<RectTransform>() : nullptr;
    }
    void content(const std::shared_ptr<RectTransform>& value) { m_content = value; }

protected:
    void OnCloned(const CloneMap& map) override { map.Remap(m_content); }

private:
    std::weak_ptr<RectTransform> m_content;
};

}  // namespace engine
