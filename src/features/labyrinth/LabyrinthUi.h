/*
 * Lets window and panel code run while a widget, record or module is still absent: lookups end in
 * null or an empty value, and text setters and click bindings do nothing on a null target. The
 * template versions reduce a component to its object and go through the plain versions, so the
 * null checks sit in one place.
 */
#pragma once
// Small helpers the labyrinth window and its panels share: null-safe showing, texts and lookups by path, clicks,
// and the module's own role and labyrinth.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "boot/config/ConfigManager.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/records/PropItemInfo.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/player/Module_Player.h"
#include "ui/widgets/Listeners.h"
#include "ui/Shown.h"

namespace labyrinth::labyrinthui {

using Object = std::shared_ptr<engine::GameObject>;

using ui::SetShown;
inline void SetText(const std::shared_ptr<engine::Text>& t, const std::string& s) {
    if (t) t->SetText(s);
}
inline Object Child(const Object& root, std::string_view path) { return root ? root->Find(path) : nullptr; }
template <class T>
std::shared_ptr<T> ChildOf(const Object& root, std::string_view path) {
    // A missing root, a wrong path and a missing component all end as null, so one test at the
    // caller covers the three cases.
    const auto go = Child(root, path);
    return go ? go->GetComponent<T>() : nullptr;
}
// The object's pointer click, replacing an earlier one.
inline void OnClick(const Object& go, std::function<void()> click) {
    if (!go) return;
    ui::EventTriggerListener::Get(go)->onClick = [click = std::move(click)](const auto&) { click(); };
}
template <class C>
void OnClick(const std::shared_ptr<C>& c, std::function<void()> click) {
    if (c) OnClick(c->gameObject(), std::move(click));
}
// Gives 0 until both the player module and its role record exist.
inline uint64_t OwnRoleId() {
    const auto p = player::Module_Player::instance();
    return p && p->roleInfo() ? p->roleInfo()->roleId : 0;
}
inline std::shared_ptr<Module_Labyrinth> Labyrinth() { return Module_Labyrinth::instance(); }
inline std::shared_ptr<items::PropItemInfo> Item(int32_t id) {
    return boot::ConfigManager::Get<items::PropItemInfo>(id);
}
// The module sets labyrinthInfo when it accepts an enter answer, so the name is empty before that.
inline std::string LabyrinthName() {
    const auto m = Labyrinth();
    return m && m->labyrinthInfo ? m->labyrinthInfo->labyrinthName() : std::string();
}

}  // namespace labyrinth::labyrinthui
