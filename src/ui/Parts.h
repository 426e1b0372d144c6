#pragma once
// A window's parts by path below a root, and the plain text setter. A missing root, part or label is none, and
// setting none does nothing, so a window works with a template that leaves a part out.
#include <memory>
#include <string>
#include <string_view>

#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"

namespace ui {

// The text as it stands (no rich-text switch; util::UiTextFunctions::SetText does that).
inline void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
inline std::shared_ptr<engine::GameObject> Child(const std::shared_ptr<engine::GameObject>& root,
                                                 std::string_view path) {
    return root ? root->Find(path) : nullptr;
}
template <class T>
std::shared_ptr<T> ChildOf(const std::shared_ptr<engine::GameObject>& root, std::string_view path) {
    const auto go = Child(root, path);
    return go ? go->GetComponent<T>() : nullptr;
}

}  // namespace ui
