/*
 * Gives the pet screens null-tolerant access to their widgets: a lookup with no root or no match
 * gives null, and the setters here then do nothing, so callers can chain them unchecked.
 */
#pragma once
// Small helpers the pet screens share: texts of the text tables, child widgets by path, labels, buttons and the
// colour groups.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "ui/ColorGroup.h"
#include "ui/Shown.h"

namespace pet::ui_ {

inline std::string Txt(int32_t table, int32_t index) { return boot::ConfigText::GetDefalutString(table, index); }
// Tells whether a text table exists before its entries are asked for.
inline bool HasTable(int32_t table) { return boot::ConfigManager::Get<boot::ConfigText>(table) != nullptr; }

template <class T>
std::shared_ptr<T> ChildOf(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    // Null also when the object is found but has no component of type T.
    const auto go = root ? root->Find(path) : nullptr;
    return go ? go->GetComponent<T>() : nullptr;
}
inline std::shared_ptr<engine::GameObject> Child(const std::shared_ptr<engine::GameObject>& root,
                                                 std::string_view path) {
    return root ? root->Find(path) : nullptr;
}
inline void Label(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
inline void Label(const std::shared_ptr<engine::GameObject>& root, std::string_view path, const std::string& s) {
    Label(ChildOf<engine::Text>(root, path), s);
}
// The condition chooses the colour within the group, so callers pass a state such as owned or
// affordable.
inline void Tint(const std::shared_ptr<engine::Graphic>& g, ui::ColorManagerType type, bool condition) {
    if (g) g->SetColor(ui::ColorGroup::GetColor(type, condition));
}
using ui::SetShown;
// One listener per receiver: a second binding replaces the first.
inline void Click(const std::shared_ptr<engine::Button>& b, const void* receiver, std::function<void()> fn) {
    if (!b) return;
    // Removing this receiver's listener first lets a panel bind again without one press running
    // twice. An empty function just leaves the button unbound.
    b->onClick.RemoveListeners(receiver);
    if (fn) b->onClick.AddListener(std::move(fn), receiver, "OnClick");
}
inline void Unclick(const std::shared_ptr<engine::Button>& b, const void* receiver) {
    if (b) b->onClick.RemoveListeners(receiver);
}
inline void Interactable(const std::shared_ptr<engine::Selectable>& s, bool on) {
    if (s) s->SetInteractable(on);
}

}  // namespace pet::ui_
