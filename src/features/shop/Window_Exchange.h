#pragma once
// The diamond exchange prompt: a material the player lacks, with a diamond price, offered for the missing amount
// (the shop module's free buy) or shown where it drops. The global services open it with Show.
#include <cstdint>
#include <memory>

#include "core/ModuleEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/shop/Module_Shop.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace shop {

class Window_Exchange : public ui::Window {
public:
    static constexpr const char* kName = "window_exchange";
    static constexpr int32_t kText = 199;

    struct ExchangeContent {
        int32_t itemId = 0;
        int32_t demandCount = 0;
        int32_t ownCount = 0;
    };

    std::shared_ptr<engine::Button> exchangeButton, dropButton, closeButton;
    std::shared_ptr<engine::Text> needCountText, priceText;
    std::shared_ptr<engine::GameObject> itemRoot;
    ExchangeContent _content;

    static void Show(ExchangeContent rContent);

    int32_t BuyCount() const { return _content.demandCount - _content.ownCount; }
    // The diamonds the missing amount costs (64-bit: a large demand cannot wrap).
    int64_t Price() const;
    bool IsMoneyEnough() const;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Shop>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;

private:
    void OnExchange();
};

}  // namespace shop
