#pragma once
// The union boss window: the boss's name, picture, difficulty and health bar with the reward-box markers, the
// player's and the union's damage, the open or enter button with the opening or re-entry countdown, the box
// preview, the damage ranking, the explanation and, for the president and vice presidents, the schedule settings.
// All data comes from Module_Union; the window keeps view state and its countdowns, which it reads from the
// module's stamps every frame.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/ModuleEvent.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/union/Module_Union.h"
#include "net/messages/Records.h"
#include "ui/DataSource.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace guild {

// The schedule settings panel over "bossActiceSetting_Panel": pending difficulty, automatic opening, week days
// (1 Monday to 7 Sunday) and the time of day, with undo while anything differs from the saved settings.
class UnionBossSet {
public:
    std::shared_ptr<engine::GameObject> m_panel, m_diffectType, m_weekPalne, m_timeBarObj;
    std::shared_ptr<engine::Toggle> m_automatic;
    std::shared_ptr<engine::Text> m_weekTip, m_timeTxt;
    std::shared_ptr<engine::Slider> m_timeBar;
    std::shared_ptr<engine::Button> m_saveBtn, m_cancleBtn;
    int32_t m_diffcutType = 0;
    int32_t m_amtic = 0;
    std::vector<int8_t> m_openDay, m_realDay;
    std::vector<std::shared_ptr<engine::Toggle>> m_weekToggle, m_diffectToggle;
    std::shared_ptr<net::PBossSet> m_bossSet;

    // The time text of a bar value: "H:MM".
    static std::string TimeText(int32_t seconds);
    // The bar value sent: rounded down to a whole minute, in seconds.
    static int32_t WholeMinute(float barValue);

    void BossSetInfo();
    bool SetUndo() const;

private:
    void GetPath();
    void SetInfo();
    void SetAutomatic();
    void SetBtnclick();
    void UpdateCancel();
    void ShowWeek(bool automatic);
};

class Window_Unionboss : public ui::Window {
public:
    static constexpr const char* kName = "window_unionboss";
    static constexpr float kUnlockSpacing = 1.5f;  // seconds between two boxes' unlock effects
    static constexpr int32_t kGameDayStartHour = 5;

    // A marker's x on the 462-wide bar.
    static float MarkerX(int32_t condition) { return static_cast<float>(condition) / 100.0f * 462.0f - 6.0f; }
    // The persisted key of a box's unlock effect, with separators so that no two (role, box) pairs share one.
    static std::string UnlockKey(uint64_t roleId, int32_t boxId);
    // Whether an effect last played at `stored` (server-local epoch seconds; none: never) plays again at `now`:
    // stored before the start of the current game day (05:00 server-local).
    static bool FirstOpenToday(const std::string& stored, int64_t now);
    // The next automatic opening day (1 Monday .. 7 Sunday; 0 none) at server-local `now` for an opening at
    // `opentime` seconds of the day on `days`.
    static int32_t NextOpenDay(int64_t now, int32_t opentime, int8_t remaintimes, std::vector<int8_t> days);
    // ISO day of the week of a server-local epoch second: 1 Monday .. 7 Sunday.
    static int32_t WeekDay(int64_t localSeconds);

    std::shared_ptr<engine::Text> m_bossName, m_myHurt, m_unionHurt, m_nextTime, m_intro, m_tip, m_tipTime, m_enterTxt,
        m_previewDesc, m_rules;
    std::shared_ptr<engine::GameObject> m_hurtPanel, m_introPanel, m_iconPanel, m_iconImg, m_iconDisablePanel,
        m_iconDisableImg, m_diffRoot, m_settingGroup, m_preview, m_previewGroup, m_rankPanel, m_selfRank, m_dropInfo;
    std::shared_ptr<engine::Image> m_hpBar;
    std::shared_ptr<engine::Button> m_infoBtn, m_rankBtn, m_openBtn, m_enterBtn, m_settingBtn, m_getBtn;
    std::shared_ptr<ui::ScrollView> m_rankList;
    UnionBossSet m_set;

    std::vector<std::shared_ptr<engine::GameObject>> m_rewaardShow, m_diffcutType, m_rewardShowList;
    std::map<int32_t, std::shared_ptr<engine::GameObject>> m_rewardObj;
    bool m_diedEnd = false, m_downOpen = false, m_return = false;
    int32_t m_endTimeNow = 0, m_openTimeNow = 0;
    std::string m_tipTxt;
    int32_t AnmiaDelayTimes = 1;

    void Widgets(ui::WidgetBinder& b) override;
    void _ME(core::ModuleEventOf<Module_Union>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
    void PoolReset() override;

    void SetLeft();
    void SetRight();
    void SetBoxState(int32_t boxId, const std::shared_ptr<engine::GameObject>& marker);
    void ShowBoxReward(const std::shared_ptr<BossBoxReward>& box);
    void CountDown(int32_t type);
    void SetRankPlane();
    void SetRankInfo();
    void SetBossSet();
    void GetNextTime();
    void GetMyUnionExit();

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override;
    void OnRenderUpdate() override;

private:
    void SetAnimation(int32_t boxId, const std::shared_ptr<engine::GameObject>& lockImg);
    void SetTime(int32_t seconds);
    void OpeningReached();
    void CooldownOver();
    std::shared_ptr<std::vector<std::shared_ptr<net::PPlayerHurt>>> m_hurtItems =
        std::make_shared<std::vector<std::shared_ptr<net::PPlayerHurt>>>();
    std::unique_ptr<ui::DataSource<std::shared_ptr<net::PPlayerHurt>>> m_hurtSort;
};

}  // namespace guild
