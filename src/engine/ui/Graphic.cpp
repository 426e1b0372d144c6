/*
 * Stores the state of the graphics and counts redraw requests: the colour, text, sprite and fill
 * setters do nothing when the value stays the same. Text sizes are worked out by TextGenerator on
 * each call, with nothing cached here. The native-size methods write to the object's
 * RectTransform.
 */
#include "engine/ui/Graphic.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/TextGenerator.h"

namespace engine {

void Graphic::SetColor(const Color& c) {
    if (c == color_) return;
    color_ = c;
    SetVerticesDirty();
}

// NaN and infinity become 1, full colour. No redraw request is counted for saturation.
void Graphic::SetSaturation(float s) { saturation_ = std::isfinite(s) ? Mathf::Clamp01(s) : 1.0f; }

void Text::SetText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    SetVerticesDirty();
}

float Text::preferredWidth() const {
    return TextGenerator::PreferredSize(text_, static_cast<float>(fontSize), lineSpacing).x;
}
float Text::preferredHeight() const {
    return TextGenerator::PreferredSize(text_, static_cast<float>(fontSize), lineSpacing).y;
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == sprite_) return;
    sprite_ = std::move(s);
    SetAllDirty();
}

void Image::SetFillAmount(float amount) {
    // Here a non-finite amount becomes 0, an empty fill. The comparison uses the clamped value, so
    // setting 1.5 on a full image counts no redraw.
    const float v = std::isfinite(amount) ? Mathf::Clamp01(amount) : 0.0f;
    if (v == fillAmount_) return;
    fillAmount_ = v;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    auto rt = gameObject() ? gameObject()->rectTransform() : nullptr;
    if (!rt || !sprite_) return;
    // sizeDelta is relative to the anchor rectangle, so the anchors are brought together first to
    // make it the size itself.
    rt->SetAnchorMax(rt->anchorMin());
    rt->SetSizeDelta(sprite_->rect.size());
    SetAllDirty();
}

void RawImage::SetNativeSize() {
    auto rt = gameObject() ? gameObject()->rectTransform() : nullptr;
    if (!rt || !texture) return;
    rt->SetAnchorMax(rt->anchorMin());
    // A 256 by 128 texture with a uvRect of width 0.5 and height 1 gives 128 by 128.
    rt->SetSizeDelta({texture->width() * uvRect.width, texture->height() * uvRect.height});
    SetAllDirty();
}

}  // namespace engine
