#pragma once
// The NPC bond screens: the destiny chart of one NPC (a window per NPC, "window_npcdestiny1" to "7", and the base
// "window_npcDestiny"), the bond level-up announcement and the good-feeling screen.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/npc/Module_Npc.h"
#include "features/npc/NpcInfo.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace growth {
class Module_Awake;
}
namespace ui {
class ISliderHandle;
}

namespace npc {

class Window_NpcDestiny : public ui::Window {
public:
    static constexpr const char* kName = "window_npcDestiny";
    static constexpr float Speed01 = 1.0f;
    // Its own table: the awakening chart reads its refusals from 9801 by the same result numbers.
    static constexpr int32_t kPerfusionText = 9800;

    struct Point {
        std::shared_ptr<ui::ISliderHandle> handle;
        std::shared_ptr<engine::GameObject> node;
        std::shared_ptr<NpcPerfusionInfo> info;
    };

    std::map<int32_t, Point> points;
    std::shared_ptr<engine::Button> excuteButton;
    std::shared_ptr<engine::Text> costLabel, ownLabel;
    NpcTypeID _npcId = NpcTypeID::None;
    std::shared_ptr<NpcMessage> _npc;
    // The last fill animation: its star level and seconds (tests and tools).
    int32_t lastAnimLevel = 0;
    float lastAnimDuration = 0;

    void Widgets(ui::WidgetBinder& b) override {
        b(costLabel, "cost");
        b(ownLabel, "own");
    }
    void _ME(core::ModuleEventOf<growth::Module_Awake>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();

    void RefreshPoint(Point& point);
    void RefreshUI(const Point& point);
    void ResponseControl(uint8_t result, uint16_t starLv, uint32_t starExp);
    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;

private:
    void Animate(int32_t level, float to);
};

// The per-NPC charts: the same window under each NPC's name and layout.
template <int N>
class Window_NpcDestinyOf : public Window_NpcDestiny {
public:
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();
};

class Window_NpcUpLv : public ui::Window {
public:
    static constexpr const char* kName = "window_npcUpLv";
    static constexpr int32_t kUnlockText = 177;

    static inline std::shared_ptr<NpcMessage> m_msg;
    static inline int32_t m_unlockType = 0;
    static inline std::function<void(const std::shared_ptr<NpcMessage>&)> m_callback;

    std::shared_ptr<engine::Button> m_bgBtn;
    std::shared_ptr<engine::Image> m_npcIcon, m_curImage1, m_curImage2, m_curImage3, m_curImage4, m_curImage5,
        m_curImage6, m_arrow1, m_arrow2, m_arrow3, m_arrow4;
    std::shared_ptr<engine::Text> m_npcName, m_curStage, m_lvName1, m_lvName2, m_lvName3, m_nextStage, m_lvName4,
        m_lvName5, m_lvName6, m_unlockSystem;
    std::shared_ptr<engine::GameObject> m_nextArrow;

    void Widgets(ui::WidgetBinder& b) override;
    static void ShowUpWindow(const std::shared_ptr<NpcMessage>& msg, int32_t unlockSystem,
                             std::function<void(const std::shared_ptr<NpcMessage>&)> callback);
    void RefreshWindow(const NpcMessage& msg);
    void Close();

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
};

class Window_GoodFeeling : public ui::Window {
public:
    static constexpr const char* kName = "window_goodFeeling";
    std::shared_ptr<engine::GameObject> avatar;
    void Widgets(ui::WidgetBinder& b) override { b(avatar, "panel_dialog_goodfeeling/background/player_avtar"); }

protected:
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
};

// Registers the windows above.
void RegisterNpcWindows();

}  // namespace npc
