/*
 * Two components for developers. play_controul counts frame time in Update and restarts its target
 * when looping is on, while the panel drawn from LateUpdate edits the same loop and rotation
 * fields. WindowChangeText walks the text widgets under its object and logs code that sets each
 * text by index, the table those indexes point into, and the paths with their texts. EscapeXml and
 * UnderNpcPanel serve only the second tool.
 */
#include "ui/devtools/DevTools.h"

#include <algorithm>
#include <cmath>

#include "core/DelayEvents.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/math/Quaternion.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Engine.h"
#include "engine/ui/Graphic.h"
#include "util/UiExtensions.h"

namespace ui {

using core::Logger;

namespace {

// Texts go into XML attributes: the markup characters are escaped so the entry stays well formed.
std::string EscapeXml(const std::string& s) {
    std::string out;
    for (char c : s) {
        // Each input character is looked at once and the output is not scanned again, so the
        // ampersand of an inserted entity is not escaped twice. Multi-byte UTF-8 text passes
        // through the default branch unchanged.
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
    return out;
}

// Climbs from the object itself to the root. An inactive node is skipped but does not end the
// climb, so a hidden text below an active panel still counts as under it.
bool UnderNpcPanel(const std::shared_ptr<engine::GameObject>& go) {
    for (auto node = go; node; node = node->parent()) {
        if (!node->activeInHierarchy()) continue;
        for (const auto& c : node->GetComponents<engine::Component>())
            if (std::string(c->TypeName()) == "NpcMono") return true;
    }
    return false;
}

}  // namespace

// --- play_controul ---

void play_controul::Replay() {
    // The target is held weakly, so an object destroyed in the meantime ends the replay here.
    auto target = taget.lock();
    if (!engine::Live(target)) return;
    // Switching off first makes the switch back on a real change even when the target is already
    // active.
    target->SetActive(false);
    target->SetActive(true);
    // Collected first: each start hides its own object.
    const auto delays = target->GetComponentsInChildren<core::Delay>(false);
    // Checked again just before its turn, in case an earlier start has removed the object.
    for (const auto& d : delays)
        if (engine::Live(d)) d->Start();
}

// Counts up to replaytime, then resets and replays on the following frame. With replaytime 3 and
// frames of 0.5 seconds, six frames reach 3.0 and the seventh replays. With looping off the count
// keeps its value.
void play_controul::Update() {
    if (!isloop) return;
    if (temptime < replaytime) {
        temptime += engine::Engine::Current().clock().deltaTime();
        return;
    }
    temptime = 0.0f;
    Replay();
}

void play_controul::OnGUI() {
    const float h = static_cast<float>(engine::Platform::screen().height);
    m_gui.BeginPass();
    if (m_gui.Button({5.0f, h - 55.0f, 100.0f, 50.0f}, "重播一次")) {
        // A manual replay ends the loop, and the toggle drawn below already shows the new value in
        // this pass.
        isloop = false;
        Replay();
    }
    isloop = m_gui.Toggle({140.0f, h - 40.0f, 120.0f, 30.0f}, isloop);
    m_gui.Label({160.0f, h - 40.0f, 100.0f, 30.0f},
                "自动重播" + util::FormatFunctions::ToText(util::FormatArg(replaytime)) + "秒");
    // The result is not stored, so this slider serves as a progress bar.
    m_gui.HorizontalSlider({140.0f, h - 15.0f, 120.0f, 50.0f}, temptime, 0.0f, replaytime);
    rotate1 = m_gui.HorizontalSlider({300.0f, h - 15.0f, 200.0f, 50.0f}, rotate1, 0.0f, 360.0f);
    if (auto target = taget.lock(); engine::Live(target)) {
        const float current = target->transform()->eulerAngles().y;
        // Compared with the target's present yaw, so a turn made elsewhere is pulled back to the
        // slider's value. AngleAxis about the up axis replaces the whole rotation, including any
        // tilt on the other axes.
        if (std::fabs(rotate1 - current) > 1e-4f)
            target->transform()->SetRotation(engine::Quaternion::AngleAxis(rotate1, engine::Vector3::up()));
    }
    m_gui.Label({300.0f, h - 40.0f, 200.0f, 50.0f}, "目标旋转：" + std::to_string(static_cast<int>(rotate1)));
}

// --- WindowChangeText ---

std::map<std::string, std::vector<std::string>>& WindowChangeText::exludes() {
    // Built on first use and returned by reference, so callers can add windows at run time. The
    // key is the window object's name.
    static std::map<std::string, std::vector<std::string>> table = {
        {"window_bordlands", {"role/name_back", "role/lv_back/label"}},
    };
    return table;
}

// A missing or empty list excludes nothing. A part may match anywhere in the path, so
// "role/name_back" also covers "role/name_back2/label".
bool WindowChangeText::IsExclude(const std::vector<std::string>* ex, const std::string& path) {
    if (!ex || ex->empty()) return false;
    return std::any_of(ex->begin(), ex->end(),
                       [&](const std::string& part) { return path.find(part) != std::string::npos; });
}

void WindowChangeText::CreateText() {
    auto go = gameObject();
    if (!go) return;
    const std::string w = go->name();
    const auto found = exludes().find(w);
    const std::vector<std::string>* ex = found == exludes().end() ? nullptr : &found->second;
    std::vector<std::string> texts, paths;
    std::string body =
        "private void InitializeText() \n{\n var t = ConfigManager.Get<ConfigText>((int)TextForMatType);\nif (!t) return; \n\n";
    for (const auto& text : go->GetComponentsInChildren<engine::Text>(true)) {
        const std::string path = util::UiExtensionMethods::GetPath(text);
        if (IsExclude(ex, path) || UnderNpcPanel(text->gameObject())) continue;
        const auto at = path.find(w);
        // Keeps what follows the window's name and its slash: for window "bag", "root/bag/title"
        // gives "title". For "root/bag" the start would be 9 in a string of 8, where substr
        // throws, so min limits it to 8 and the result is empty.
        const std::string rel = at == std::string::npos ? path : path.substr(std::min(path.size(), at + w.size() + 1));
        const std::string& s = text->text();
        // Equal texts share the index of their first appearance: "OK", "Cancel", "OK" give 0, 1,
        // 0. The table below is written in this same order, which keeps the indexes in the logged
        // code matched to its rows.
        auto it = std::find(texts.begin(), texts.end(), s);
        if (it == texts.end()) it = texts.insert(texts.end(), s);
        if (s == "游戏设置") Logger::LogWarning("path is {0} text is wrong", rel);
        body += util::FormatFunctions::Format(
            "Util.SetText(GetComponent<Text>(\"{0}\"), (int)TextForMatType.UIWindow, {1});\n", rel,
            static_cast<int>(it - texts.begin()));
        paths.push_back(util::FormatFunctions::Format("{0} : {1}", rel, s));
    }
    body += "}\n";
    Logger::LogInfo("{0}", body);
    std::string table = "<item ID=\"100\">\n    <texts>\n";
    for (const auto& s : texts) table += "\t\t<text text=\"" + EscapeXml(s) + "\" />\n";
    table += "\t</texts>\n</item>\n";
    Logger::LogInfo("{0}", table);
    std::string lines;
    for (const auto& p : paths) lines += p + "\n";
    Logger::LogInfo("{0}", lines);
}

}  // namespace ui
