/*
 * Turns chat markup into three results: the text that is drawn, a plain text for measuring, and
 * clickable boxes. Set runs the stages in a fixed order, each one using the result before it:
 * spaces are made uniform, links are cut out with their vertex ranges noted, colours are stripped
 * for the plain text, and the mesh is laid out to turn ranges into boxes. A click tests those
 * boxes, after a new layout if the rectangle has changed since the last one.
 */
#include "ui/text/Chathyperlink.h"

#include <algorithm>

#include "core/Logger.h"
#include "core/text/Utf16.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/TextGenerator.h"
#include "util/Regex.h"

namespace ui {

core::Hook<void(const std::shared_ptr<engine::GameObject>& go)> Chathyperlink::addLinkActions{
    "Chathyperlink::addLinkActions"};

namespace {

constexpr const char* kNoBreakSpace = "\xC2\xA0";

// Both in single-line mode, so "." also takes a line break.
const util::Regex& HrefRegex() {
    // The name ends at the first brace or white space. The visible part is matched lazily, so two
    // links in one text give two matches instead of one that runs from the first opening to the
    // last close.
    static const util::Regex r("(?s)\\{a\xC2\xA0href=([^}\\n\\s]+)\\}(.*?)(\\{=a\\})");
    return r;
}
const util::Regex& ColorPattern() {
    static const util::Regex r("(?s)<color=([^>\\n\\s]+)>(.*?)(</color>)");
    return r;
}

// Vertex positions count UTF-16 units, not bytes or characters: an emoji outside the basic plane
// is two units and so takes eight vertices.
int Units(std::string_view s) { return static_cast<int>(util::Utf16Length(s)); }

}  // namespace

void ReplaceAll(std::string& s, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    // The search resumes behind the inserted text, so a replacement that itself contains the
    // searched text is not replaced again and the loop ends.
    for (std::size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
}

void Chathyperlink::Set(bool /*isshow*/) {
    m_HrefInfos.clear();
    std::string source = text();
    // Must come before the link search, whose pattern accepts only the no-break space after "{a".
    ReplaceAll(source, " ", kNoBreakSpace);
    SetText(source);
    m_OutputText = GetOutputText(text());
    if (!m_OutputText.empty()) gettxt = ColorRegex(m_OutputText);
    // Comes last because it reads both the display text and the link ranges set above.
    RebuildMesh();
}

std::string Chathyperlink::GetOutputText(const std::string& outputText) {
    std::string builder;
    m_HrefInfos.clear();
    std::size_t last = 0;
    for (const auto& m : HrefRegex().Matches(outputText)) {
        builder.append(outputText, last, m.start - last);
        HrefInfo info;
        // Measured in the text built so far, since the markup is gone from what is drawn. For "Hi
        // {a href=x}Bob{=a}" the position is 3, giving startIndex 12 and endIndex (3 + 3) * 4 - 1
        // = 23.
        const int at = Units(builder);
        info.startIndex = at * 4;
        info.endIndex = (at + Units(m.groups[2])) * 4 - 1;
        info.name = std::string(m.groups[1]);
        m_HrefInfos.push_back(std::move(info));
        builder.append(m.groups[2]);
        last = m.end;
    }
    builder.append(outputText, last, std::string::npos);
    if (builder.find("{a\xC2\xA0href=") != std::string::npos || builder.find("{=a}") != std::string::npos)
        core::Logger::LogWarning("Chathyperlink: unmatched link markup left as written: {0}", outputText);
    // Runs on each pass that finds a link, so a handler can meet the same object more than once.
    if (!m_HrefInfos.empty() && gameObject()) addLinkActions(gameObject());
    return builder;
}

std::string Chathyperlink::ColorRegex(const std::string& mes) {
    colorinfo.clear();
    for (const auto& m : ColorPattern().Matches(mes))
        colorinfo.push_back(ColorInfo{std::string(m.groups[0]), std::string(m.groups[1]), std::string(m.groups[2])});
    std::string plain = mes;
    // Replaces every copy of the span at once, so a second identical entry in the list finds
    // nothing left to do.
    for (const auto& c : colorinfo) ReplaceAll(plain, c.mes, c.vaule);
    ReplaceAll(plain, "<i>", "");
    ReplaceAll(plain, "</i>", "");
    if (plain.find("<color=") != std::string::npos)
        core::Logger::LogWarning("Chathyperlink: colour markup without its close left as written: {0}", mes);
    return plain;
}

engine::Rect Chathyperlink::LocalRect() const {
    auto go = gameObject();
    auto rt = go ? go->rectTransform() : nullptr;
    return rt ? rt->rect() : engine::Rect{};
}

void Chathyperlink::RebuildMesh() {
    m_MeshRect = LocalRect();
    m_MeshBuilt = true;
    engine::TextGenerator::Populate(m_OutputText, {static_cast<float>(fontSize), lineSpacing, m_MeshRect}, m_Vertices);
    SetVerticesDirty();
    const int count = static_cast<int>(m_Vertices.size());
    for (auto& info : m_HrefInfos) {
        info.boxes.clear();
        // The layout may yield fewer vertices than the text asks for; a link that starts beyond
        // them gets no box and cannot be clicked.
        if (info.startIndex >= count) continue;
        engine::Vector2 lo = m_Vertices[info.startIndex], hi = lo;
        for (int i = info.startIndex; i < info.endIndex && i < count; ++i) {
            const engine::Vector2 p = m_Vertices[i];
            // A vertex left of the current box means a new line: a link that began at x 80 and
            // goes on at x 0 closes the first box and opens another at 0.
            if (p.x < lo.x) {
                // Wrapped onto the next line.
                info.boxes.push_back(engine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y));
                lo = hi = p;
            } else {
                lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
                hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
            }
        }
        // The loop stores a box only when a line ends, so the last one is still pending here.
        info.boxes.push_back(engine::Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y));
    }
}

void Chathyperlink::OnPointerClick(engine::PointerEventData& eventData) {
    auto go = gameObject();
    auto rt = go ? go->rectTransform() : nullptr;
    if (!rt) return;
    // Boxes are in local coordinates of the rectangle they were laid out in, so a resize since
    // then makes them stale.
    if (!m_MeshBuilt || LocalRect() != m_MeshRect) RebuildMesh();
    engine::Vector2 local;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, eventData.position,
                                                                          eventData.pressEventCamera.get(), local))
        return;
    for (const auto& info : m_HrefInfos) {
        for (const auto& box : info.boxes) {
            if (box.Contains(local)) {
                m_OnHrefClick.Invoke(info.name);
                // Leaves at once, as a handler may process the text again and replace the list
                // being walked.
                return;
            }
        }
    }
}

}  // namespace ui
