#pragma once
// A text with inline link and colour markup, the control of chat lines, system lines, union notices,
// announcements and the marquee.
//
//   link:    "{a href=NAME}VISIBLE{=a}" (the space a no-break space; processing makes every space one)
//   colour:  "<color=VALUE>INNER</color>"
//
// Calling order: SetText(marked-up text), then Set(false). The control draws `m_OutputText` (links reduced to
// their visible text, other markup kept); `gettxt` is the plain text a caller puts into the control to measure
// the line. Each link's click boxes (one per line it covers) come from the glyph quads of `m_OutputText`, four
// vertices per UTF-16 unit (engine/ui/TextGenerator.h); a click inside one raises `onHrefClick` with the name.
// Markup that does not match is left as written, with a warning.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Hook.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"
#include "engine/ui/EventExecutor.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

namespace ui {

// Every occurrence of `from` (not empty) replaced by `to`, left to right, as an ordinal string replace.
void ReplaceAll(std::string& s, std::string_view from, std::string_view to);

struct ColorInfo {
    std::string mes;    // the whole span as written
    std::string color;  // the value between "<color=" and ">"
    std::string vaule;  // the text inside the span
};

class Chathyperlink : public engine::Text, public engine::IPointerClickHandler {
    ENGINE_COMPONENT(Chathyperlink)
public:
    using HrefClickEvent = engine::UIEvent<const std::string&>;

    struct HrefInfo {
        int startIndex = 0;  // first vertex of the first visible character: 4 x its position in m_OutputText
        int endIndex = 0;    // 4 x (position after the last visible character) - 1
        std::string name;
        std::vector<engine::Rect> boxes;  // local coordinates, one per line the link covers
    };

    Chathyperlink() = default;
    Chathyperlink(const Chathyperlink& o) : engine::Text(o), engine::IPointerClickHandler() {
        engine::CopyOwnFields(*this, o);
    }
    template <class V>
    static void Fields(V& v) {
        engine::Text::Fields(v);
        v("gettxt", &Chathyperlink::gettxt, engine::kNotInTemplate);
    }

    // The component that performs link actions, added to a text's object when it first holds a link.
    static core::Hook<void(const std::shared_ptr<engine::GameObject>& go)> addLinkActions;
    static void ResetHooks() { addLinkActions.Reset(); }

    std::string gettxt;
    std::string m_OutputText;
    std::vector<HrefInfo> m_HrefInfos;
    std::vector<ColorInfo> colorinfo;
    HrefClickEvent& onHrefClick() { return m_OnHrefClick; }

    // Reprocesses the current text: spaces become no-break spaces, then the display text, the links, the plain
    // text and the click boxes are rebuilt.
    void Set(bool isshow);
    // The display text of `outputText`; rebuilds the link list.
    virtual std::string GetOutputText(const std::string& outputText);
    // `mes` with colour spans reduced to their inner text and "<i>", "</i>" removed; records `colorinfo`.
    std::string ColorRegex(const std::string& mes);

    // The mesh hook: lays out `m_OutputText` in the current rectangle and rebuilds the click boxes.
    void RebuildMesh();
    const std::vector<engine::Vector2>& meshVertices() const { return m_Vertices; }
    // What the control draws.
    const std::string& drawnText() const { return m_OutputText; }

    void OnPointerClick(engine::PointerEventData& eventData) override;

private:
    engine::Rect LocalRect() const;

    HrefClickEvent m_OnHrefClick;
    std::vector<engine::Vector2> m_Vertices;
    engine::Rect m_MeshRect;
    bool m_MeshBuilt = false;
};

}  // namespace ui
