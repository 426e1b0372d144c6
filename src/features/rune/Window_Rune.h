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
namespace net {
struct PItemRandomAttr;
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
    // The level-up tab: the rune's and the previewed level, the experience bar of four stacked layers (yellow,
    // green, blue, purple), the growth of the first attribute, the cost and the 3-star confirmation.
    std::shared_ptr<engine::Text> currentLevel, toLevel, numerator, denominator, between, betweenText, goldExpend;
    std::shared_ptr<engine::GameObject> barParent, changeAttributes, upSurePanel;
    std::vector<std::shared_ptr<engine::Image>> barColor;
    std::shared_ptr<engine::Image> upLvCurrency;
    std::shared_ptr<engine::Button> upSureBtn;
    std::shared_ptr<engine::Text> one_text, one_normal_text, two_text, two_normal_text;
    uint32_t expTotal = 0;
    uint32_t swallowedExp = 0;
    int32_t calculateLv = 0;
    float upLvNumBase = 0;
    uint32_t coinNumber = 0;

    RuneInWhichPanel m_whichType = RuneInWhichPanel::Main;
    int32_t lastToggleOn = 0;
    int32_t bigIndex = -1;
    bool isOnClick = false;
    // A star-up request is out: its button and the confirmation's wait for the answer (success or refusal).
    bool evolveWaiting = false;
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
    // The level-up preview, local until the level-up button sends the choice.
    void RefreshUpLevelPanel(const PItemPtr& rune);
    void GetFirstExp(const PItemPtr& rune);
    void AddRune(uint32_t exp, const std::vector<std::shared_ptr<net::PItemRandomAttr>>& attributes,
                 const PItemPtr& material, const std::vector<std::shared_ptr<LevelExpInfo>>& table);
    void SubRune(uint32_t exp, const std::vector<std::shared_ptr<net::PItemRandomAttr>>& attributes,
                 const PItemPtr& material, const std::vector<std::shared_ptr<LevelExpInfo>>& table);
    void RefreshCoin();
    void SetProgressBar(int32_t newLv, const std::vector<std::shared_ptr<LevelExpInfo>>& table, bool isInited,
                        bool isAddRune);
    // Writes the growth preview of one attribute at level lv; empty when it does not grow.
    void SetChildAddAttribute(const std::shared_ptr<net::PItemRandomAttr>& attribute,
                              const std::shared_ptr<engine::Text>& target, int32_t lv);
    static void RefreshChildrenAttribute(const std::shared_ptr<engine::GameObject>& grid, const PItemPtr& rune);
    // Fills a rune detail block under `parent`: its cell (not clickable), name, level, attribute rows and suit lines,
    // lit from the worn suit counts when isEquip.
    static void ShowAttribute(const std::shared_ptr<engine::GameObject>& parent, const PItemPtr& rune, bool isEquip);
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
    // The star-up button is usable when the player can pay and no star-up request is out.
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
    // The level-up cost per point and what the player holds of its currency, from the server's settings.
    void ReadLevelUpCost();
    // The growth preview text of the first attribute row.
    std::shared_ptr<engine::Text> FirstPreview() const;
    void OnEvolveMaterial(const std::shared_ptr<engine::RectTransform>& node, const PItemPtr& data);
    void OnSwallowMaterial(const PItemPtr& data);
    void SetDownBar(int32_t lv);
    void SetUpBar(int32_t lv, const std::shared_ptr<LevelExpInfo>& now, const std::shared_ptr<LevelExpInfo>& next);
    std::shared_ptr<engine::Image> GetBarUp(int32_t lv) const;
    std::shared_ptr<engine::Image> GetBarBottom(int32_t lv) const;
    // Redraws the cell of one rune of the shown list.
    void RedrawCell(uint64_t itemId);
    std::shared_ptr<RuneList> m_list = std::make_shared<RuneList>();
    std::unique_ptr<ui::DataSource<PItemPtr>> dataSource;
    int32_t SuitIndex(uint16_t suite) const;
    bool Collected(const std::shared_ptr<items::PropItemInfo>& data) const;
    std::shared_ptr<std::vector<std::shared_ptr<items::PropItemInfo>>> m_bigList =
        std::make_shared<std::vector<std::shared_ptr<items::PropItemInfo>>>();
    std::unique_ptr<ui::DataSource<std::shared_ptr<items::PropItemInfo>>> bigDataSource;
};

}  // namespace rune
