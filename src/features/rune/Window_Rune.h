#pragma once
// The player's rune screen ("window_rune"). The main mode shows the six worn rune slots and the bag runes of one
// slot type; a tap on a rune opens the overlay's rune tip, which puts it on, takes it off or chooses it for
// growth. The two growth modes work on the chosen rune: level-up swallows other runes, star-up consumes four.
// The return button closes the suit gallery first, then leaves the growth mode, then closes the window.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/rune/Module_Rune.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace items {
class Module_Cangku;
}
namespace player {
class Module_Attribute;
class Module_Player;
}  // namespace player

namespace rune {

class Window_Rune : public ui::Window {
public:
    static constexpr const char* kName = "window_rune";

    enum class RuneInWhichPanel : int32_t { Main = 0, Intentify = 1, Evolve = 2 };

    std::shared_ptr<ui::ScrollView> view;
    std::vector<std::shared_ptr<engine::Toggle>> typeToggles;
    std::vector<std::shared_ptr<engine::GameObject>> typeImages;
    std::vector<std::shared_ptr<engine::GameObject>> marks;
    std::vector<std::shared_ptr<engine::GameObject>> currentDressTrans;
    std::vector<std::shared_ptr<engine::Toggle>> updateToggles;
    std::shared_ptr<engine::GameObject> attributeGround, currentDressRect, intentifyOrUp, intentifyPanel, starUpPanel,
        bigRunePanel, evolveSuceessImage, evolveImage;
    std::shared_ptr<engine::Button> upLevelBtn, upStarBtn, showBigImage, evolveSureBtn;
    // The star-up tab: the present and next stars, what the next star allows, its cost and the four material slots.
    std::shared_ptr<engine::GameObject> fromStarsLevel, toStarsLevel;
    std::shared_ptr<engine::Text> description, goldConsume, beforeLv, suceessLv;
    std::shared_ptr<engine::Image> upStarCurrency;
    std::vector<std::shared_ptr<engine::GameObject>> consumeWupins;
    uint32_t starCostNumber = 0;
    int32_t starNumberType = 0;
    uint32_t roleCurrency = 0;
    int32_t indexForConsume = 0;
    std::shared_ptr<ui::ScrollView> bigView;
    std::shared_ptr<engine::Text> runeName, runeDescriptionText, twoDescriptionText, fourDescriptionText;
    std::shared_ptr<engine::GameObject> effectNode, bigRuneImage;
    std::shared_ptr<engine::Image> runeNameImage;

    RuneInWhichPanel m_whichType = RuneInWhichPanel::Main;
    int32_t lastToggleOn = 0;
    int32_t bigIndex = -1;
    bool isOnClick = false;
    std::shared_ptr<engine::GameObject> suiteGrid, attributePanel;
    std::shared_ptr<engine::Button> leftBtn, rightBtn;
    // The value texts of the attribute face, in the order of kShownAttributes.
    std::vector<std::shared_ptr<engine::Text>> attributeValues;
    static constexpr uint32_t kShownAttributes[10] = {5, 7, 8, 9, 10, 11, 12, 13, 14, 15};

    void Widgets(ui::WidgetBinder& b) override;
    // The runes the bag list shows.
    const RuneList& shownRunes() const { return *m_list; }

    void OnIntentify(const PItemPtr& item);
    void OnValueUpUp(bool isOn);
    void DefaultUpAndStar();
    void DefaultUpLvOrStarUp(int32_t type);
    void OnCheckBoxChange(bool isOn);
    void OnSetRuneItem(const std::shared_ptr<engine::RectTransform>& node, const PItemPtr& data);
    void OnClickRuneItem(const std::shared_ptr<engine::RectTransform>& node, const PItemPtr& data);
    void RefreshCurrentDress(const RuneList& currentDress);
    // The suit gallery over the growth modes: one cell per suit, collected suits selectable.
    void OnShowBigImagePanel();
    void OnSetBigRuneItem(const std::shared_ptr<engine::RectTransform>& node,
                          const std::shared_ptr<items::PropItemInfo>& data);
    void OnClickBigRune(const std::shared_ptr<engine::RectTransform>& node,
                        const std::shared_ptr<items::PropItemInfo>& data);
    void OnUpLevel();
    void OnUpStarSure();
    void RefreshUpStarPanel(const PItemPtr& rune);
    // Redraws the material slots from the chosen materials, in the order chosen, and the bag list's masks.
    void RefreshConsumePanel(const PItemPtr& material, bool isAdd);
    void UpStarSuceessPanel(const PItemPtr& before, const PItemPtr& after);
    void OnEquipGoods(const PItemPtr& item);
    void OnDisCharge(const PItemPtr& item);
    // The suit face and the attribute-total face of the main mode.
    void OnOpenAttributePanel();
    void DefaultSuitePanel();
    void RefreshShowSuite(const SuitCounts& suite, const RuneList& current);
    void AddAttribute(const RuneList& currentEquip);
    // The shown totals by attribute ID: the worn runes' random attributes by their growth rows plus the worn suits'
    // flat bonuses and their percentage bonuses of the role's own value (both kinds count on one attribute).
    static std::map<uint32_t, double> AttributeTotals(const RuneList& currentEquip, const SuitCounts& suits,
                                                      const std::function<double(uint32_t)>& roleAttribute);
    void SetTargetAttributeValue(uint32_t id, double value);
    static double GetRoleAttribute(uint32_t id);
    // The growth buttons are usable when materials are chosen (four for star-up).
    void RefreshGrowthButtons();

    void _ME(core::ModuleEventOf<Module_Rune>& e);
    void _ME(core::ModuleEventOf<items::Module_Cangku>& e);
    void _ME(core::ModuleEventOf<player::Module_Attribute>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;

private:
    void SwitchTab(const std::shared_ptr<engine::Toggle>& toggle);
    void ResetListPosition();
    void ShowList(const RuneList* list);
    // The star-up cost of the intentify rune's star and what the player holds of its currency.
    void ReadStarCost();
    void ReadRoleCurrency(int32_t itemTypeId);
    void OnEvolveMaterial(const std::shared_ptr<engine::RectTransform>& node, const PItemPtr& data);
    std::shared_ptr<RuneList> m_list = std::make_shared<RuneList>();
    std::unique_ptr<ui::DataSource<PItemPtr>> dataSource;
    int32_t SuitIndex(uint16_t suite) const;
    bool Collected(const std::shared_ptr<items::PropItemInfo>& data) const;
    std::shared_ptr<std::vector<std::shared_ptr<items::PropItemInfo>>> m_bigList =
        std::make_shared<std::vector<std::shared_ptr<items::PropItemInfo>>>();
    std::unique_ptr<ui::DataSource<std::shared_ptr<items::PropItemInfo>>> bigDataSource;
};

}  // namespace rune
