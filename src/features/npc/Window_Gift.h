#pragma once
// The gift panel over an NPC (the current NPC of the bond module): a gift tab with the bond bar, the gift items of
// the bag and the give button, and an outfit tab with the NPC's shop entries and a live preview of the NPC in the
// chosen outfit. When it hides it tells the NPC panel to play the thank-you of an accepted gift.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/EnumNames.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/shop/ShopMessage.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace engine {
class Canvas;
}
namespace net {
struct PItem;
}
namespace shop {
class Module_Shop;
}

namespace npc {

class Module_Gift;

#define GiftPanel_LIST(X) X(Gift, 0) X(Fashion, 1)
CORE_ENUM(GiftPanel, int32_t, GiftPanel_LIST)

class Window_Gift : public ui::Window {
public:
    static constexpr const char* kName = "window_gift";
    static constexpr int32_t kRuneUIText = 209, kTravalShopUIText = 207;
    static constexpr int32_t kShownOrder = 6;
    using Gift = std::shared_ptr<net::PItem>;

    std::shared_ptr<engine::Button> closeBtn, closeBtn2, giveGiftBtn, unlockBtn, equipBtn;
    std::shared_ptr<engine::Text> tittle, exp_text, lv, addExp, tip_text, check_shoptext, check_xzshoptext;
    std::shared_ptr<engine::GameObject> sliderParent, tipParent, haveGiftRect, noGiftRect, npcSuitePanel;
    std::shared_ptr<engine::Image> topImage, check_shopimage;
    std::vector<std::shared_ptr<engine::Toggle>> toggles;
    std::shared_ptr<ui::ScrollView> giftView, suiteView;
    std::unique_ptr<ui::DataSource<Gift>> giftData;
    std::unique_ptr<ui::DataSource<shop::ShopEntry>> suiteData;
    std::shared_ptr<engine::Canvas> giftCavas;
    GiftPanel type = GiftPanel::Gift;
    std::shared_ptr<std::vector<Gift>> gifts = std::make_shared<std::vector<Gift>>();
    std::shared_ptr<std::vector<shop::ShopEntry>> itemList = std::make_shared<std::vector<shop::ShopEntry>>();

    void Widgets(ui::WidgetBinder& b) override;

    void _ME(core::ModuleEventOf<Module_Gift>& e);
    void _ME(core::ModuleEventOf<shop::Module_Shop>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();

    void OnTab(bool on);
    void RefreshGiftPanel();
    void RefreshSliderAndLv();
    void OnClickGiftItem(const Gift& item);
    void OnGiveGift();
    void OnClickSuiteItem(const std::shared_ptr<engine::RectTransform>& node, const shop::ShopEntry& item);
    // 0: neither button, 1: the buy button, 2: the equip button.
    void RefreshNpcPanel(int32_t showWhatBtn);
    void OnUnLockFashion();
    void OnEquipFashion();
    void ChangeNpcMode(const std::string& mode);
    void OnCloseGift();

    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnHide(bool forward) override;

private:
    void SelectFirstTab();
    void FillGifts();
    void FillOutfits();
};

}  // namespace npc
