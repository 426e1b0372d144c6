/*
 * Binds the widgets of the union window, turns taps into Module_Union requests and copies the
 * module's data back into labels and lists. Each list pairs a shared vector with a data source:
 * the vector is refilled from the module first, then UpdateItems tells the view. Taps and toggles
 * get their listeners in WireNoUnion and WireInUnion, and the two _ME overloads take the events of
 * the union and player modules. The static checks work on plain values, so they run without a
 * window.
 */
#pragma once
// The union window. Without a union: the recommended and searched unions, founding and the join panel. In a union:
// the main panel (name, level, popularity, announcement, the boss buttons with the close countdown, the state
// lines), the info tabs (info, members, management), the applications, the join conditions, the announcement
// editor and the member detail panel. All union data lives in Module_Union; the window keeps view state only.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Selectable.h"
#include "features/player/Module_Player.h"
#include "features/union/Module_Union.h"
#include "net/messages/Records.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace guild {

// Listeners reach the window through a weak pointer made from Self(), so wiring a button does not
// keep the window alive.
class Window_Union : public ui::Window {
public:
    static constexpr const char* kName = "window_union";
    static constexpr std::size_t kMaxStateLines = 200;  // one more may exist after an append
    using RefreshList = std::vector<std::shared_ptr<net::PRefreshInfo>>;

    // The founding checks before the request, in their order; the text to show, none when the request may go.
    struct CreateCheck {
        // The pair goes unchanged to Module_Global::ShowMessage. For example {242, 134} reports
        // too few coins.
        int32_t table = 0, index = 0;
        bool clear = false;  // the name field is emptied
    };
    // price is read by position: entry 0 is the coin cost, entry 1 the diamond cost and entry 2
    // the player level needed. The first failing check decides the answer, so reordering the
    // checks changes which text the player sees.
    static std::optional<CreateCheck> CheckCreateName(const std::string& name, int32_t level, uint32_t coin,
                                                      uint32_t diamond,
                                                      const std::vector<std::shared_ptr<net::PPrice>>& price);
    // A search text of digits only is a union id (type 1); anything else a name (type 0).
    static int8_t SearchType(const std::string& text);

    // --- frame and main panel ---
    std::shared_ptr<engine::GameObject> m_noGuild, m_haveGuild, m_mainPlane, m_detailPlane;
    std::shared_ptr<engine::Button> m_openGuildBtn, m_unionApply, m_unionManage, m_chatBtn, m_bossOpen, m_bossClose;
    std::shared_ptr<engine::Text> m_mainName, m_mainLevel, m_mainSentiment, m_expendSentiment, m_notice, m_applyNum,
        m_playerNowTop, m_bossOpenTime;
    std::shared_ptr<engine::Image> m_senValueBar;
    std::shared_ptr<engine::GameObject> m_mainContent, m_mainObj;
    // --- no-union view ---
    std::shared_ptr<engine::Toggle> m_reconnedBtn, m_selectBtn, m_createBtn;
    // m_expendDemand, m_expendIcon and m_expendLevel are the three cost rows of the create panel,
    // for price entries 0, 1 and 2.
    std::shared_ptr<engine::GameObject> m_recommendPlane, m_randomnNullList, m_searchPlane, m_selectNullPlane,
        m_createPlane, m_expendDemand, m_expendIcon, m_expendLevel, m_joinPlane;
    std::shared_ptr<ui::ScrollView> m_randomList, m_selectListPlane;
    std::shared_ptr<engine::Button> m_fastAddBtn, m_refreshBtn, m_slelctBtn, m_createUnionBtn, m_addApply;
    std::shared_ptr<engine::InputField> m_selectTxt, m_createText;
    std::shared_ptr<engine::Image> m_demandImg, m_iconImg;
    std::shared_ptr<engine::Text> m_demandText, m_iconText, m_levelText, m_addName, m_addLevel, m_addNum,
        m_addPrincesName, m_addNotice, m_addText;
    // --- in-union panels ---
    std::shared_ptr<engine::GameObject> m_guildBasePlane, m_baseInfo, m_playerPlane, m_managerSetPlane,
        m_baseSysContent, m_baseObj, m_applyPlane, m_joinConditionPlane, m_changeNoticePlane;
    // The first three form one tab row that ShowTab keeps exclusive. m_automaticState is a plain
    // switch in the join conditions and belongs to no row.
    std::shared_ptr<engine::Toggle> m_infoBtn, m_playerBtn, m_managerBtn, m_automaticState;
    std::shared_ptr<engine::Text> m_baseNotice, m_baseName, m_baseID, m_baseLevel, m_basePresident, m_baseNum,
        m_baseAllSentiment, m_baseProgress, m_baseConsyme, m_playerCurrentNum, m_playerIsOnline, m_playerHave,
        m_applyNumAll, m_joinLevel, m_automaticLevel;
    std::shared_ptr<engine::Image> m_baseProgressValue;
    std::shared_ptr<engine::Button> m_quitButton, m_mangerJoinBtn, m_mangerChangeNoticeBtn, m_mangerDissolutionBtn,
        m_managerShowApply, m_agreeAllBtn, m_ignoreAllBtn, m_joinSetSave, m_joinSetReturn, m_changeNoticeBtn;
    std::shared_ptr<ui::ScrollView> m_memberList, m_applyList;
    std::shared_ptr<engine::Slider> m_joinSlider, m_automaticSlider;
    std::shared_ptr<engine::InputField> m_changeNotice;

    // View state.
    std::deque<std::shared_ptr<engine::GameObject>> m_dynamicMainObj, m_dynamicBaseObj;
    bool m_closeEnd = false;
    int32_t m_closeTimeNow = 0;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Union>& e);
    void _ME(core::ModuleEventOf<player::Module_Player>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

    // Frame and main panel.
    void SetMainInfo();
    void SetNoGuildStart();
    void SetCloseTime();
    void SetSentiment(int64_t top);
    void GetAllStatiment(int32_t level, int64_t now);
    void SetLevelChange();
    void SetSentimentUpdate();
    void SystemUpdate(const std::string& text);
    // No-union panels.
    void SetCreateUnion();
    void CreateClick();
    void SearchClick();
    void RefreshResult();
    void SelectResult(int32_t code);
    // listType says which list the entry came from: 1 for the searched unions, 0 for the
    // recommended ones. With another value SendAddClick still sends the request but has no row to
    // update.
    void OpenJionPlane(const std::shared_ptr<net::PRefreshInfo>& entry, int32_t listType);
    void SendAddClick(int64_t unionId, int32_t listType);
    // In-union panels.
    void ManagerShow();
    void ManagerBtnShow();
    void SetBaseInfo();
    void SetManagerInfo();
    void SetApplyPlane();
    void CheckCanAddPlayer(uint64_t roleId);
    void ApplySloveResult();
    // automatic is inverted: 0 means automatic joining is on, any other value means off.
    void LevelSet(int32_t minlevel, int32_t automaticlevel, int32_t automatic);
    // True while the sliders or the switch differ from the stored conditions. It decides whether
    // the undo button can be pressed.
    bool SetAmticBtn() const;
    void SaveJoinCondition();
    void QuitClick();
    // title 0 may dissolve the union, 0 and 1 may manage it, and 2 loses both the applications
    // button and the management tab.
    void SelfTitleBeChange(int32_t title, uint64_t roleId);
    void SetAllPlayerNumInfo();
    void SetAllNotice();
    void SetPlayerLineChange();

    // These return the live vectors, not copies, so their contents change with the next refresh.
    const RefreshList& shownRecommended() const { return *m_refreshItems; }
    const RefreshList& shownSearched() const { return *m_selectItems; }
    const std::vector<std::shared_ptr<net::PUnionPlayer>>& shownMembers() const { return *m_memberItems; }

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;
    void OnRenderUpdate() override;

private:
    void WireNoUnion();
    void WireInUnion();
    void SetFixedLabels();
    void SetToogle();
    void ShowTab(const std::shared_ptr<engine::Toggle>& tab, bool on);
    void ContentSort(const std::shared_ptr<engine::GameObject>& content);
    void AddLine(std::deque<std::shared_ptr<engine::GameObject>>& queue,
                 const std::shared_ptr<engine::GameObject>& templ, const std::shared_ptr<engine::GameObject>& content,
                 const std::string& text);
    void ClearLines();
    void SetColor(std::size_t index, const std::shared_ptr<engine::Text>& text);
    void RebindMembers();
    void RebindApplies();
    void ShowApplyButton();
    void CountTexts();
    void ExitView(const core::ModuleEventOf<Module_Union>& e);
    std::shared_ptr<Window_Union> Self();

    // Refills assign into the vector and leave the pointer as it is, so a holder of the same
    // pointer sees the new rows. The entries are shared with the module's own lists.
    std::shared_ptr<RefreshList> m_refreshItems = std::make_shared<RefreshList>(),
                                 m_selectItems = std::make_shared<RefreshList>();
    std::shared_ptr<std::vector<std::shared_ptr<net::PUnionPlayer>>> m_memberItems =
        std::make_shared<std::vector<std::shared_ptr<net::PUnionPlayer>>>();
    std::shared_ptr<std::vector<std::shared_ptr<net::PPlayerInfo>>> m_applyItems =
        std::make_shared<std::vector<std::shared_ptr<net::PPlayerInfo>>>();
    // A data source does not learn of a refill by itself, which is why UpdateItems follows each
    // change of the vector.
    std::unique_ptr<ui::DataSource<std::shared_ptr<net::PRefreshInfo>>> m_refreshData, m_selectData;
    std::unique_ptr<ui::DataSource<std::shared_ptr<net::PUnionPlayer>>> m_memberData;
    std::unique_ptr<ui::DataSource<std::shared_ptr<net::PPlayerInfo>>> m_applyData;
};

}  // namespace guild
