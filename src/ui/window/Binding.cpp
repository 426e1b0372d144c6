/*
 * Connects window objects to their widgets and module events. Handler descriptions are stored per
 * class in one shared table, which Set fills and CollectModuleCallbacks reads to add or remove an
 * object's listeners. A class must therefore be entered before its objects are collected.
 */
#include <unordered_map>

#include "core/EventManager.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/WidgetBinding.h"

namespace ui {

namespace {

std::unordered_map<core::TypeKey, std::vector<ModuleHandlerInfo>>& Tables() {
    // Allocated once and never freed, so the table can still be used while other statics are
    // destroyed at exit.
    static auto* tables = new std::unordered_map<core::TypeKey, std::vector<ModuleHandlerInfo>>();
    return *tables;
}

}  // namespace

void BindWidget(WidgetHolder& obj, const std::shared_ptr<engine::GameObject>& root) {
    if (!root) {
        core::Logger::LogError("Bind Widget Root is null");
        return;
    }
    // The binder lives only for this call, so Widgets must not keep a reference to it.
    WidgetBinder binder(root);
    obj.Widgets(binder);
}

void ModuleHandlerTable::LogHandlerFailure(const core::LogicObject& obj, const core::ModuleEvent& e) {
    core::Logger::LogException("Window [{0}]: module event handler failed: [event: {1}]", obj.name, e.moduleEvent);
}

void ModuleHandlerTable::Set(core::TypeKey cls, std::vector<ModuleHandlerInfo> handlers) {
    // A second call for the same class replaces its list.
    Tables()[cls] = std::move(handlers);
}

// The pointer leads into the table itself: adding other classes leaves it valid, but Set on the
// same class changes the list under it.
const std::vector<ModuleHandlerInfo>* ModuleHandlerTable::Of(core::TypeKey cls) {
    auto it = Tables().find(cls);
    return it == Tables().end() ? nullptr : &it->second;
}

void CollectModuleCallbacks(core::LogicObject& obj, bool revert) {
    const auto* handlers = ModuleHandlerTable::Of(obj.classKey());
    if (!handlers) return;
    for (const auto& h : *handlers) {
        if (h.method != "_ME") continue;
        // A bad entry is logged and skipped, so the others still get connected.
        if (!h.valid()) {
            core::Logger::LogWarning(
                "Window::CollectModuleCallbacks: ModuleEventHandler has invalid parameters: [window: {0}, method: {1}, paramCount: {2}, "
                "paramType: {3}]",
                obj.name, h.method, h.paramCount, h.paramTypeName);
            continue;
        }
        // Bound anew for removal too, so the result has to match the listener added earlier.
        auto handler = h.bind(obj);
        if (!handler) continue;
        if (revert) core::EventManager::RemoveModuleListener(handler);
        else core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL, handler);
    }
}

}  // namespace ui
