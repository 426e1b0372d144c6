#pragma once
// The forging list: three tabs (weapons, guns, armour) over a list of the player's items of that type, the worn one
// first. Touching an item opens the equipment info window for it. The tab lives in Module_Forging::ClickType.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "net/messages/Records.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/Window.h"

namespace forging {

class Window_Forging : public ui::Window {
public:
    static constexpr const char* kName = "window_forging";
    using PItemPtr = std::shared_ptr<net::PItem>;
    using Items = std::shared_ptr<std::vector<PItemPtr>>;

    std::shared_ptr<ui::ScrollView> m_view;
    std::shared_ptr<engine::GameObject> m_checkGroup;
    std::vector<std::shared_ptr<engine::Toggle>> m_lableList;
    Items m_items = std::make_shared<std::vector<PItemPtr>>();
    std::unique_ptr<ui::DataSource<PItemPtr>> m_weaponData;

    void Widgets(ui::WidgetBinder& b) override;
    void ToggleShow();
    void ToggleHint();
    static void SetDataInfo(const std::shared_ptr<engine::RectTransform>& cell, const PItemPtr& item);
    static void SetDataClick(const std::shared_ptr<engine::RectTransform>& cell, const PItemPtr& item);
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;

private:
    void SetText();
    void CheckBtn();
    int32_t TabCount() const { return static_cast<int32_t>(m_lableList.size()); }
};

}  // namespace forging
