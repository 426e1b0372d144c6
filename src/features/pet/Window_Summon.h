#pragma once
// The pet summon: the summon stones held and the cost of one summon, summon once or ten times, the stone purchase
// popup paid in diamonds, the drop rates, and after a summon the home scene's egg and the reveal of the results,
// pets on their own page (a pet already owned comes as an item, shown with the pet it came from).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/scene/Component.h"
#include "features/items/RewardShow.h"
#include "features/pet/Module_Pet.h"
#include "features/player/Module_Player.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace engine {
class Text;
class Button;
}  // namespace engine
namespace npc {
class NpcMono;
}
namespace net {
struct ScPetSummon;
}

namespace pet {

// The page of a summoned pet, and of a duplicate turned into an item with its confirmation.
class PetSummonSSS : public engine::Component, public items::ISubRewardShow {
    ENGINE_COMPONENT(PetSummonSSS)
public:
    PetSummonSSS() = default;
    PetSummonSSS(const PetSummonSSS& o) : engine::Component(o) {}

    items::PItem2Ptr itemCache;
    std::shared_ptr<engine::GameObject> decomposePanel, originItem, item;
    std::shared_ptr<engine::Button> comfirmButton, closeComfirmButton, CloseButton;
    std::shared_ptr<engine::Text> NameText;

    void Awake() override;
    void Show(const items::PItem2Ptr& rItem) override;
    void ShowDecomposeComfirm();
    void GoBack();
};

// Fills a reveal card: the pet part for a pet, the item part for anything else.
class SummonTempleteBind : public items::ITemplateBind {
public:
    void Bind(const std::shared_ptr<engine::Transform>& rRoot, const items::PItem2Ptr& rItem) override;
};

class Window_Summon : public ui::Window {
public:
    static constexpr const char* kName = "window_summon";
    static constexpr int32_t kText = 236, kRuleText = 9407, kBuyText = 9408, kRateText = 9406;

    std::shared_ptr<PetSummonSSS> _petSummonSuccess;
    std::shared_ptr<engine::Button> addStoneButton, confirmButton, summonOnce, summonTen;
    std::shared_ptr<engine::Text> costCountText, stoneCountText;
    std::shared_ptr<engine::GameObject> mainContent, npcUIRoot, dropNode;
    std::shared_ptr<engine::Button> ratesButton;  // opens the drop-rate panel
    std::shared_ptr<npc::NpcMono> felling;        // the summon NPC in the home, off while the results are shown
    std::shared_ptr<items::RewardShow> rewardShow;
    std::shared_ptr<ui::ScrollView> scrollView;
    std::shared_ptr<net::ScPetSummon> summonCache;
    int32_t summonTimes = 0, buyTimes = 0;
    using Drops = std::vector<std::shared_ptr<net::PWishItemDropInfo>>;
    std::shared_ptr<Drops> m_drops = std::make_shared<Drops>();
    std::unique_ptr<ui::DataSource<std::shared_ptr<net::PWishItemDropInfo>>> m_dropInfo;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Pet>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

    void OnSummonClick(int32_t rTimes);
    void OnBuyConfirm();
    // The stones held cover rTimes summons (the product taken in 64 bits).
    static bool CostEnough(int32_t rTimes);
    // Stones still missing for rTimes summons, 0 when they are held.
    static int64_t StoneShortfall(int32_t rTimes);
    // The same from the numbers: each summon costs costStone (a negative setting counts as 0), in 64 bits.
    static int64_t Shortfall(int64_t rTimes, int64_t costStone, int64_t held);
    // The diamonds held pay for all `count` stones at `price` each.
    static bool CanBuy(int64_t gems, int64_t price, int64_t count);
    // "<color=#RRGGBBAA>x{total}</color>", always eight hex digits.
    static std::string PriceMarkup(uint32_t colour, int64_t total);
    void UpdateGemText(int32_t rTimes);
    void RefreshCost();
    static bool ItemIsPet(const items::PItem2Ptr& rItem);
    void OnFocus();

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;
    void OnClose() override;

private:
    void MultiLanguage();
    void OnSummonReply(const net::ScPetSummon& reply);
};

}  // namespace pet
