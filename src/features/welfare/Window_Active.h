#pragma once
// The activity window of the Quest button: daily tasks with the daily and weekly activeness boxes, achievements,
// and the co-operation tasks with their invite panel. It shows Module_Active's own lists and sends nothing itself:
// its buttons call the module's claims, its module-event handler refreshes what changed. A daily row's countdown
// and the co-operation countdown step with the frame clock.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"
#include "features/welfare/Module_Active.h"
#include "ui/DataSource.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace engine {
class Button;
class GameObject;
class Slider;
class Text;
class Toggle;
class Image;
}  // namespace engine

namespace welfare {

class Window_Active : public ui::Window {
public:
    static constexpr const char* kName = "window_active";
    using Object = std::shared_ptr<engine::GameObject>;
    using Node = std::shared_ptr<engine::RectTransform>;

    // One daily row's countdown, kept by the window for the row object it fills.
    struct DailyRow {
        int32_t ID = 0, type = 0;
        int32_t timeNow = 0;
        float m_time = 0;
        bool Start = false;
        std::shared_ptr<engine::Text> remaintime;
    };

    std::shared_ptr<engine::Toggle> dialy_btn, achieve_btn, m_coopBtn;
    Object dialy_plane, achieve_plane, m_coopPlane, award_plane, Nothing;
    Object m_dailyHint, m_achieveHint, m_coopHint;
    std::shared_ptr<engine::Text> daily_active, Weekly_active, Week_activenum1, Week_activenum2;
    std::shared_ptr<engine::Button> wureward_no, wureward_yes, qianreward_no, qianreward_yes;
    Object wureward_alreadly, qianreward_alreadly;
    std::shared_ptr<engine::Slider> acctive_progress;
    Object state_group, rewardGroup;
    std::shared_ptr<engine::Text> my_active, should_active, m_remainText;
    std::shared_ptr<engine::Button> receive_btn, close_btn, m_invateBtn;
    std::shared_ptr<ui::ScrollView> m_dailyView, m_achieveView, m_coopView, m_invateView, m_monsterView;
    Object m_invatePlane, m_monShowPlane, m_noApper, m_monIcon;
    std::shared_ptr<engine::Text> m_monDesc, m_monsterName;

    std::map<int32_t, Object> state;  // daily box id -> its marker
    std::unique_ptr<ui::DataSource<std::shared_ptr<net::PDailyInfo>>> DailyAllInfo;
    std::unique_ptr<ui::DataSource<std::shared_ptr<net::PAchieve>>> AchieveAllInfo;
    std::unique_ptr<ui::DataSource<std::shared_ptr<net::PCooperateInfo>>> CoopAllInfo;
    std::unique_ptr<ui::DataSource<uint64_t>> invateData;
    std::unique_ptr<ui::DataSource<global::DropInfo>> monsterData;
    std::map<engine::GameObject*, DailyRow> m_dailyRows;
    float m_times = 0;
    bool m_openUpdate = false;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Active>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers() { return {UI_ME(Window_Active, Module_Active)}; }

    void Getallstate();
    void Activetask();
    void ActiveShua(const std::shared_ptr<net::PActiveBox>& box);
    void ActiveNum();
    void Weekactive();
    void WhichShua(int32_t id);
    void WeekWuAwardGet(EnumActiveState s);
    void WeekQianAwardGet(EnumActiveState s);
    void Award_show(int32_t type, int32_t id);
    void DailyInfoSet(const Node& row, const std::shared_ptr<net::PDailyInfo>& record);
    void Dailygo(int32_t type);
    void NoDailyTask();
    // The last row of a task or an achievement in its list; -1 when it has none.
    int32_t GetDIndex(int32_t id) const;
    int32_t GetPIndex(int32_t id) const;
    void AchieveInfoSet(const Node& row, const std::shared_ptr<net::PAchieve>& record);
    void SetHint(int32_t type);
    void SetCoolPlane();
    void SetRemainTime();
    void SetCoopInfo(const Node& row, const std::shared_ptr<net::PCooperateInfo>& task);
    void OpenInvatePlane();
    void SetInvateInfo(const Node& row, uint64_t friendId);
    void SetInvateClick(const Node& row, uint64_t friendId);
    void SetMonShow(const std::shared_ptr<CooperationTask>& info);
    // A stage entry's row: its text in the panel's colour, plain while the row is held down.
    void SetShowInfo(const Node& row, const global::DropInfo& entry);
    // A stage entry of the monster panel: closed entries do nothing; outside the home the player first goes home
    // (leaving the labyrinth first), then the stage opens.
    void SetShowClick(const global::DropInfo& entry);
    // The campaign on the stage's details (15) or the team stage's room (-3); the monster panel closes.
    void DropSkip(const global::DropInfo& entry);
    void ShowPage(int32_t page);
    // Whether the owner may remove the partner: the hours since acceptance, by the server's clock.
    static bool CanKickedOut(uint32_t acceptTime);
    // A daily countdown text: whole days, hours, minutes or seconds with their unit text.
    static std::string TimeText(int32_t t);

    void PoolReset() override;

    // Hosted by the engine, so it outlives the window while the level changes.
    static engine::Routine GoHomeDrop(global::DropInfo entry);

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;
    void OnRenderUpdate() override;
};

}  // namespace welfare
