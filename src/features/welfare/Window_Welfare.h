#pragma once
// The welfare screen: a list of labels, one per entry of Module_Welfare, and the panel of the selected entry (the
// sign-in calendar, a single-reward panel, two list panels and a level-up panel with reward rows), their
// remaining times and claim buttons. The selection, the marks and the keys are the module's; the window shows
// them and sends every change through the module. The developer recharge control (an amount, a type and a
// button) is shown and bound only in a developer build (GAME_DEV_TOOLS); a player's build leaves it hidden.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/welfare/Module_Welfare.h"
#include "ui/DataSource.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace engine {
class Button;
class InputField;
class GameObject;
class Text;
class Toggle;
}  // namespace engine

namespace welfare {

class Window_Welfare : public ui::Window {
public:
    static constexpr const char* kName = "window_welfare";
    using Object = std::shared_ptr<engine::GameObject>;
    using Node = std::shared_ptr<engine::RectTransform>;
    using Entry = Module_Welfare::Entry;
    using Row = std::shared_ptr<net::PWeflareAward>;

    std::shared_ptr<ui::ScrollView> m_lableScroll, m_signScroll, m_firstScroll, m_continousScroll, m_cunlativeScroll,
        m_levelUpScroll;
    Object m_checkImg, m_signPlane, m_signHeight, m_continousPlane, m_firstPlane, m_cumulativePlane, m_levelUpPlane;
    // The panels' pictures, named by the entry's `icon`.
    Object m_firstIcon, m_continuousIcon, m_cumlativeIcon, m_levelUpBgICon, m_levelUpICon;
    std::shared_ptr<engine::Text> datetime;
    std::shared_ptr<engine::Text> m_firstTxt, m_firstTime, m_getBtnTxt, m_oneExpend;
    std::shared_ptr<engine::Text> m_threeExpend, m_continousTxt, m_continousTime;
    std::shared_ptr<engine::Text> m_twoExpend, m_cunlativeTxt, m_cunlativeTime;
    std::shared_ptr<engine::Text> m_levleUpTxt, m_levelUpTime, m_fourExpend;
    std::shared_ptr<engine::Button> m_getBtn, m_firstBtn, m_continousBtn, m_cunlativeBtn;
    std::shared_ptr<engine::Button> m_flushMoney;
    std::shared_ptr<engine::InputField> m_money, m_moneyType;

    std::unique_ptr<ui::DataSource<Entry>> m_labelShow;
    std::unique_ptr<ui::DataSource<std::shared_ptr<SignStateInfo>>> m_signInfo;
    std::unique_ptr<ui::DataSource<std::shared_ptr<net::PItem2>>> m_firstData;
    std::unique_ptr<ui::DataSource<Row>> m_continousData, m_cunlativeData, m_levelUpData;
    std::shared_ptr<std::vector<std::shared_ptr<net::PItem2>>> m_firstItems =
        std::make_shared<std::vector<std::shared_ptr<net::PItem2>>>();
    std::shared_ptr<std::vector<Row>> m_rows = std::make_shared<std::vector<Row>>();
    bool m_marking = false;  // the window switches a label's toggle itself: its tap handler stays out

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Welfare>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_Welfare, Module_Welfare)}; }

    bool UpdateHint(const Entry& entry) const;
    void LableClickHint(const Entry& entry);
    void SetTypePlane(const Entry& entry);
    void Select(const Entry& entry);
    // The selected label's row: its toggle on, its text in the selected colour and the marker sliding under it.
    void MarkLabel(const Object& row);
    static std::shared_ptr<engine::Toggle> LabelToggle(const Object& row);
    // A tap on a label's row (or its toggle): chooses its entry unless it is chosen already.
    void ChooseLabel(const Object& row, const Entry& entry);
    void SetFirstFlush(const Entry& entry);
    void SetList(const Entry& entry, const Object& plane, const std::shared_ptr<engine::Text>& desc,
                 const std::shared_ptr<engine::Text>& time, std::unique_ptr<ui::DataSource<Row>>& data);
    void SetLevelInfo(const Entry& entry);
    void SetNormalInfo(const Node& node, const Row& row);
    void SetNormalClick(const Row& row);
    void SetLevelReward(const Node& node, const Row& row);
    void SetSignInfo(const Node& node, const std::shared_ptr<SignStateInfo>& day);
    void OnSignClick(const std::shared_ptr<SignStateInfo>& day);
    void SignSucced();
    void SetNewPlane(const Entry& entry, int32_t index);
    void TipSuccedShow(const std::vector<Row>& rows, int32_t index, int32_t type);
    void SetClosePlane();
    void SetTime();
    // The remaining-time text of an entry that closes at the server stamp `closeTime`.
    static void RemainTime(const std::shared_ptr<engine::Text>& text, int32_t closeTime);
    // Anchored x positions of `count` filled reward slots (the first four).
    static std::vector<float> SlotPositions(int32_t count);
    // The items of a reward array valid for the player's class, in order.
    static std::vector<std::shared_ptr<net::PItem2>> CheckProto(const std::vector<std::shared_ptr<net::PItem2>>& items);

    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
};

}  // namespace welfare
