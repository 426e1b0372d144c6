/*
 * Registers the equipment window and its components, and connects the warehouse's decompose
 * services to one shared page. Opening creates the page when needed and initializes it each time.
 * Reverting the order and clearing do nothing while no page exists, and closing tears it down.
 */
#include "features/equipment/EquipmentRegistration.h"

#include <memory>

#include "engine/assets/ComponentRegistry.h"
#include "features/equipment/DecomposePackage.h"
#include "features/equipment/EquipCells.h"
#include "features/equipment/Window_Equip.h"
#include "features/items/Window_Cangku.h"
#include "ui/window/Window.h"

namespace equipment {

namespace {

// The decompose page of the open warehouse window, made when the player first opens it there.
std::shared_ptr<DecomposePackage>& DecomposePage() {
    static std::shared_ptr<DecomposePackage> page;
    return page;
}

// Does nothing without a page, so it can be called twice. The pointer is emptied last, which makes
// the next opening build a new page.
void CloseDecomposePage() {
    auto& page = DecomposePage();
    if (!page) return;
    page->UnInitialize(true);
    page->Destroy();
    page = nullptr;
}

}  // namespace

void RegisterEquipment() {
    ui::RegisterWindow<Window_Equip>(Window_Equip::kName);
    engine::ComponentRegistry::RegisterOnce<Item>();
    engine::ComponentRegistry::RegisterOnce<ItemModelInfo>();
    engine::ComponentRegistry::RegisterOnce<DecomposeItem>();

    using Services = items::Window_Cangku::Services;
    Services::decomposeOpen.Set([](const std::shared_ptr<engine::GameObject>& root) {
        const auto window = ui::Window::GetOpenedWindow<items::Window_Cangku>();
        if (!window || !root) return;
        auto& page = DecomposePage();
        // A page belongs to the window it was made for. `page` refers to the shared pointer, so
        // after this close it is null and the next line creates a new one.
        if (page && page->parentWindow() != window) CloseDecomposePage();
        if (!page) page = ui::SubWindowBase::CreateSubWindow<DecomposePackage, items::Window_Cangku>(window, root);
        page->Initialize();
    });
    Services::decomposeRevertOrder.Set([] {
        if (const auto& page = DecomposePage()) page->RevertOrder();
    });
    Services::decomposeClearControl.Set([] {
        if (const auto& page = DecomposePage()) page->ClearControl();
    });
    Services::decomposeClose.Set([] { CloseDecomposePage(); });
}

void ResetEquipment() { DecomposePage() = nullptr; }

}  // namespace equipment
