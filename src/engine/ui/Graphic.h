/*
 * Keeps labels, images and raw images as plain state, with counters standing in for drawing. Each
 * class names its template fields in a static Fields, and the derived ones call Graphic::Fields
 * first so that the shared fields come along. Fields with a rule or a redraw request behind them
 * are private and have a setter, while the public ones can be assigned freely and count nothing.
 */
#pragma once
// UI graphics as state records: what a player would see of a label, an image or a raw image.
#include <memory>
#include <string>

#include "engine/math/Color.h"
#include "engine/math/Rect.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/Material.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Texture.h"

namespace engine {

// Declared ahead of the classes because Image::Fields and RawImage::Fields pass the two readers
// below to ReadWith.
class Image;
class RawImage;
class TemplateFields;
// Asset references of templates: a sprite as "bundle/atlas/sprite", a texture as "bundle/texture".
void ReadImageSprite(Image& image, TemplateFields& fields, const std::string& name);
void ReadRawImageTexture(RawImage& raw, TemplateFields& fields, const std::string& name);

class Graphic : public Component {
public:
    // Nothing here is virtual: a derived Fields hides this one, so a new graphic class has to call
    // it itself or lose these fields. Where a setter is listed, the visitor receives it along with
    // the member.
    template <class V>
    static void Fields(V& v) {
        v("color", &Graphic::color_, &Graphic::SetColor);
        v("saturation", &Graphic::saturation_, &Graphic::SetSaturation);
        v("raycastTarget", &Graphic::raycastTarget);
    }

    Color color() const { return color_; }
    void SetColor(const Color& c);
    // 1 = full colour, 0 = grey (the greying of SetGray).
    float saturation() const { return saturation_; }
    void SetSaturation(float s);
    // The exact comparison works because SetSaturation clamps, so zero or less is stored as 0. A
    // saturation of 0.01 is not grey.
    bool gray() const { return saturation_ == 0.0f; }
    // Whether the graphic takes pointer hits.
    bool raycastTarget = true;
    // Not among the template fields. Assigning it counts nothing, so code that wants a redraw
    // request calls SetMaterialDirty itself.
    std::shared_ptr<Material> material;

    // Redraw requests, counted so tests can see them.
    void SetVerticesDirty() { ++verticesDirtyCount_; }
    void SetMaterialDirty() { ++materialDirtyCount_; }
    // Raises all three counters, so one call also shows up as one vertices request and one
    // material request.
    void SetAllDirty() {
        ++allDirtyCount_;
        SetVerticesDirty();
        SetMaterialDirty();
    }
    int verticesDirtyCount() const { return verticesDirtyCount_; }
    int materialDirtyCount() const { return materialDirtyCount_; }
    int allDirtyCount() const { return allDirtyCount_; }

protected:
    // Protected, so a bare Graphic cannot be created or copied from outside, only as part of a
    // derived class.
    Graphic() = default;
    // Copies the members as they are: the copy shares the material and starts with the counts of
    // its source, not with zero.
    Graphic(const Graphic&) = default;

private:
    Color color_ = Color::white();
    float saturation_ = 1.0f;
    int verticesDirtyCount_ = 0;
    int materialDirtyCount_ = 0;
    int allDirtyCount_ = 0;
};

// The order is part of the template format, since alignment is read as a number from 0 to 8. It
// runs row by row: value / 3 is the row and value % 3 the column, so 4 is row 1, column 1,
// MiddleCenter.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

// Only the string goes through a setter. Changing the size, font, spacing or alignment counts no
// redraw request.
class Text : public Graphic {
    ENGINE_COMPONENT(Text)
public:
    Text() = default;
    Text(const Text&) = default;
    template <class V>
    static void Fields(V& v) {
        Graphic::Fields(v);
        v("text", &Text::text_, &Text::SetText);
        v("fontSize", &Text::fontSize);
        v("font", &Text::font);
        v("supportRichText", &Text::supportRichText);
        v("lineSpacing", &Text::lineSpacing);
        // The range has to match the first and last values of TextAnchor and must change with it.
        v("alignment", &Text::alignment, FieldRange{0, 8});
    }

    const std::string& text() const { return text_; }
    void SetText(std::string text);
    int fontSize = 14;
    // Has no influence on the preferred size, which is worked out from the text, fontSize and
    // lineSpacing alone.
    std::string font = "Arial";
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool supportRichText = true;
    float lineSpacing = 1.0f;
    // The laid-out size of the text (TextGenerator.h).
    float preferredWidth() const;
    float preferredHeight() const;

private:
    std::string text_;
};

class Image : public Graphic {
    ENGINE_COMPONENT(Image)
public:
    // Templates give this and FillMethod as numbers, bounded by 0..3 and 0..4 in Fields. A value
    // added to either needs its range widened, and reordering them changes what existing numbers
    // mean.
    enum class Type { Simple, Sliced, Tiled, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };

    Image() = default;
    Image(const Image&) = default;
    template <class V>
    static void Fields(V& v) {
        Graphic::Fields(v);
        v("sprite", &Image::sprite_, ReadWith(&ReadImageSprite));
        // Listed with its setter, which is what keeps the amount within 0..1.
        v("fillAmount", &Image::fillAmount_, &Image::SetFillAmount);
        v("preserveAspect", &Image::preserveAspect);
        v("type", &Image::type, FieldRange{0, 3});
        v("fillMethod", &Image::fillMethod, FieldRange{0, 4});
        v("fillOrigin", &Image::fillOrigin);
        v("fillClockwise", &Image::fillClockwise);
    }

    std::shared_ptr<Sprite> sprite() const { return sprite_; }
    void SetSprite(std::shared_ptr<Sprite> s);
    // The sprite's name, "" without one.
    std::string spriteName() const { return sprite_ ? sprite_->name : std::string(); }
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Radial360;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    // 0..1 (clamped).
    float fillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);
    // Sizes the rectangle transform to the sprite's pixel size.
    void SetNativeSize();

private:
    // Shared with copies of the image, which point at the same sprite.
    std::shared_ptr<Sprite> sprite_;
    float fillAmount_ = 1.0f;
};

// Only the texture is a template field of its own; renderTexture and uvRect are left to code.
class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage)
public:
    RawImage() = default;
    RawImage(const RawImage&) = default;
    template <class V>
    static void Fields(V& v) {
        Graphic::Fields(v);
        v("texture", &RawImage::texture, ReadWith(&ReadRawImageTexture));
    }

    std::shared_ptr<Texture2D> texture;
    std::shared_ptr<RenderTexture> renderTexture;  // shown instead of `texture` when set
    // In fractions of the texture: the default covers all of it, and {0, 0, 0.5, 1} is the left
    // half.
    Rect uvRect{0, 0, 1, 1};
    void SetNativeSize();
};

}  // namespace engine
