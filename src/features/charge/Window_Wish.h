#pragma once
// The wish draw: the wish NPC, the coin balance, draw once or ten times, the coin purchase popup, the drop rates,
// the NPC's wish animation and the card reveal, which pauses on a detail panel for every top-grade (SSS) card.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "core/ModuleEvent.h"
#include "engine/scene/Component.h"
#include "features/charge/Module_Wish.h"
#include "features/items/RewardShow.h"
#include "features/player/Module_Player.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace combat {
class Creature;
}
namespace engine {
class Image;
class Text;
}  // namespace engine
namespace items {
class PropItemInfo;
}
namespace net {
struct ScWishWish;
}

namespace charge {

// A drawn item's full detail, shown by the reveal as a sub-show: SSS items at "topLayer/tips/jipin".
class WishItemInfo : public engine::Component, public items::ISubRewardShow {
public:
    WishItemInfo() = default;
    WishItemInfo(const WishItemInfo& o) : engine::Component(o) {}

    static const items::PItem2Ptr& emptyItem();
    std::function<void()> onHide;
    bool isNewItem = false;

    void Show(const items::PItem2Ptr& rItem) override;
    void Show();
    void Hide();
    const items::PItem2Ptr& item() const { return m_item; }
    void item(const items::PItem2Ptr& value);
    const std::shared_ptr<items::PropItemInfo>& itemInfo() const { return m_itemInfo; }

    void Awake() override;
    void OnDestroy() override;

protected:
    virtual void UpdateTexts() {}
    virtual void UpdateItemInfo() {}
    void PlayTweens(bool forward);

    items::PItem2Ptr m_item;
    int32_t m_di = 0, m_dp = 0, m_dc = 0;
    std::shared_ptr<items::PropItemInfo> m_itemInfo;
};

class WishItemInfoNormal : public WishItemInfo {
    ENGINE_COMPONENT(WishItemInfoNormal)
public:
    static constexpr int32_t kText = 9404;
    WishItemInfoNormal() = default;
    WishItemInfoNormal(const WishItemInfoNormal& o) : WishItemInfo(o) {}

protected:
    void UpdateTexts() override;
    void UpdateItemInfo() override;
};

class WishItemInfoSSS : public WishItemInfo {
    ENGINE_COMPONENT(WishItemInfoSSS)
public:
    static constexpr int32_t kText = 9405;
    WishItemInfoSSS() = default;
    WishItemInfoSSS(const WishItemInfoSSS& o) : WishItemInfo(o) { engine::CopyOwnFields(*this, o); }

    // Set in the layout: the parent of the attribute lines and the line template.
    std::string attRootPath = "item/attributes", attTempletePath = "item/attributes/template";
    template <class V>
    static void Fields(V& v) {
        v("AttRoot", &WishItemInfoSSS::attRootPath);
        v("AttTemplete", &WishItemInfoSSS::attTempletePath);
    }
    std::shared_ptr<engine::GameObject> AttRoot, AttTemplete;
    // The picture's name of an item record: mesh entry 1 for fashion and runes, 0 for others; the rune's
    // shadow sprite, mesh entry 6 when mesh has at least 8 entries.
    static std::string PictureOf(const items::PropItemInfo& info);
    static std::string RuneShadowOf(const items::PropItemInfo& info);

protected:
    void UpdateTexts() override;
    void UpdateItemInfo() override;
};

class Window_Wish : public ui::Window {
public:
    static constexpr const char* kName = "window_wish";
    static constexpr int32_t CREATURE_STATE_WISH = 3001;
    static constexpr int32_t kText = 9400, kPopupText = 9401, kCoinErrors = 9402, kWishErrors = 9403,
                             kRevealText = 9404, kRateText = 9406;
    // A result outside the two successes and the server's refusal texts.
    static constexpr int32_t kOddResultText = 31000;

    struct Services {
        // NpcMono::InitAction of the NPC panel component at "content/role_render": the wish NPC's creature once it
        // exists (at once when it does). Unbound, no NPC: the reveal starts without the wish animation.
        static core::Hook<void(const std::shared_ptr<engine::GameObject>& render,
                               std::function<void(const std::shared_ptr<combat::Creature>&)> onCreature)>
            initNpc;
    };

    std::shared_ptr<engine::Button> m_btnAddWishCoin, m_btnWish, m_btnWishTen, m_popOK, m_ruleBtn, m_confirmBtn,
        m_revealClose;
    std::shared_ptr<engine::GameObject> m_itemTemplate, m_wish, m_dropInfoPanel, m_render, m_content, m_npcLayer,
        m_effect;
    std::shared_ptr<ui::ScrollView> m_dropInfoContent;
    std::shared_ptr<engine::Text> m_coinText, m_popUpContext, m_drawCostNow, m_buyCostNow, m_wishInfoCost;
    std::shared_ptr<items::RewardShow> m_rewardShow;
    std::shared_ptr<WishItemInfoSSS> m_sss;
    std::weak_ptr<combat::Creature> m_npc;
    using Drops = std::vector<std::shared_ptr<net::PWishItemDropInfo>>;
    std::shared_ptr<Drops> m_drops = std::make_shared<Drops>();
    std::unique_ptr<ui::DataSource<std::shared_ptr<net::PWishItemDropInfo>>> m_dropInfo;
    std::shared_ptr<net::ScWishWish> m_msgCache;
    std::vector<items::PItem2Ptr> m_itemList;
    uint32_t currentTimes = 0;
    uint8_t wishTimes = 0;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Wish>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

    bool IsSSS(const items::PItem2Ptr& item) const;
    void UpdateWishCoinText();
    // The coin purchase the popup offers: at most what one purchase carries, shown as it will be bought.
    void UpdateGemText(uint32_t rTimes, bool checkEnough);
    void DrawOnce();
    void DrawTen();
    void OnPopupYes();
    void SetPopupShown(bool shown);
    void HighlightNpc(bool h);

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void _Show(float speed, ui::WindowArgs args) override;
    void OnReturn() override;
    void OnClose() override;

private:
    void Draw(uint8_t times);
    void OnResult(const net::ScWishWish& m);
    void OnNpc(const std::shared_ptr<combat::Creature>& npc);
    void SetStaticTexts();
};

}  // namespace charge
