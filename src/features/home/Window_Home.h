#pragma once
// The main menu of the home scene ("window_home"): four panels (main, fight, dungeons, commercial street), one
// active at a time, with the home buttons that lead to every feature, their red dots from the home module, the
// pending home action pressed on the next return, the pet copy task button and the show-pet toggle. Feature
// windows open over it through the overlay's window router and come back to it.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/home/HomeIcons.h"
#include "features/home/Module_Home.h"
#include "ui/window/ModuleHandlers.h"
#include "ui/window/Window.h"

namespace combat {
class Creature;
}
namespace labyrinth {
class Module_Labyrinth;
}
namespace ui {
class OnDragCreature;
}

namespace home {

class Level_Home;

class Window_Home : public ui::Window {
public:
    static constexpr const char* kName = "window_home";
    static constexpr int32_t Main = 0, Fight = 1, Dungeon = 2, CommStreet = 3, Count = 4;
    static constexpr int32_t kHomeText = 9002, kHomeUnlockUIText = 230, kGlobalUIText = 204, kMatchUIText = 219;
    static constexpr int32_t kShowPetText = 298, kPhotoText = 9005, kLabyrinthUIText = 215, kAssistPointText = 9106;
    // Where photos go, under the external data folder, numbered "_0", "_1"... before the extension.
    static constexpr const char* kPhotoPath = "ScreenShots/ScreentShot.png";

    // What the menu uses of modules not built yet; unbound: no red dot, nothing reported, nothing shown.
    struct Services {
        // The red dots the full refresh recomputes, each from its feature module's NeedNotice.
        static core::Hook<bool()> awakeNotice;      // Module_Awake
        static core::Hook<bool()> petNotice;        // Module_Pet::NeedNotice
        static core::Hook<bool()> mailNotice;       // Module_Mailbox
        static core::Hook<bool()> attributeNotice;  // Module_Attribute
        static core::Hook<bool()> skillNotice;      // Module_Skill
        static core::Hook<bool()> bagNotice;        // Module_Cangku::NoticeShowHint
        static core::Hook<bool()> runeNotice;       // Module_Rune::IsShowNotice, after the warehouse's rune page
        static core::Hook<bool()> equipNotice;      // Module_Equip::CheckHomeEquipMark
        // The collection screen is built: its icon shows (hidden otherwise).
        static core::Hook<bool()> hasCollection;
        // Module_Welfare holds at least one welfare entry.
        static core::Hook<bool()> hasWelfare;
        // Module_Guide::AddWindowHomeEvent (the panel shown) and RefreshUnlockBtns/RefreshBtnUnlockState.
        static core::Hook<void(int32_t panel)> reportPanel;
        static core::Hook<void(const std::shared_ptr<Window_Home>&)> refreshUnlocks;
        // Module_Guide::CheckReconnection: the home level's window is up, a guide a reconnect broke off may resume.
        static core::Hook<void()> resumeGuide;
        // The pet copy task panel (SpriteTip) refreshed, and its progress moved.
        static core::Hook<void(const std::shared_ptr<engine::GameObject>& tips)> petTipInfo;
        static core::Hook<void(const std::shared_ptr<engine::GameObject>& tips, int32_t progress)> petTipProgress;
        // Module_Shop: whether the fashion shop dressed the player in a piece on trial, and his own clothes put
        // back on.
        static core::Hook<bool()> shopClothChanged;
        // Module_Friend::offlineGetFriendPoint, the friend points earned as a partner since last told: read and
        // set back to 0 (0 without the friend module).
        static core::Hook<int32_t()> takeAssistFriendPoints;
        // Module_Labyrinth: the labyrinth's step on its button and the text of its state (none before the first
        // step is known); none without the module.
        struct LabyrinthButton {
            enum Phase { Ready, Challenge, Rest, Closed } phase = Closed;
            std::optional<std::string> state;
        };
        static core::Hook<std::optional<LabyrinthButton>()> labyrinthButton;
        static core::Hook<void(combat::Creature* player)> wearOwnCloth;
    };

    // One home button: the button, its icon, caption and the two marks.
    struct HomeIcon {
        std::shared_ptr<engine::Button> button;
        std::shared_ptr<engine::Image> icon;
        std::shared_ptr<engine::Text> text;
        std::shared_ptr<engine::GameObject> mark0, mark1, o;

        void Update(const std::shared_ptr<engine::Button>& b, std::function<void()> onClick, const void* receiver);
        void Update(const std::string& name);
        void UpdateMark0(bool on);
        void UpdateMark1(bool on);
        void Invoke();
    };

    struct ShowTypeInfo {
        std::shared_ptr<engine::GameObject> o;
        void (Window_Home::*handler)() = nullptr;
    };

    std::array<HomeIcon, 34> m_homeIcons{};
    std::array<ShowTypeInfo, 4> m_showTypes{};
    int32_t m_current = Main;
    std::weak_ptr<Level_Home> level;

    std::shared_ptr<engine::Button> m_photoBtn, m_petHighlight, m_petProgress, m_petCountdown, m_unionBoss;
    std::shared_ptr<engine::Toggle> m_photoToggle, m_showPetToggle;
    std::shared_ptr<engine::Text> m_combatValue, m_combatCaption, m_rankText, m_petCaption, m_photoCaption;
    std::shared_ptr<engine::Image> m_petFill;
    std::shared_ptr<engine::GameObject> m_countdownRing, m_tips, m_dragImage;
    std::shared_ptr<ui::OnDragCreature> m_DragTran;
    // The labyrinth button's step marks (ready, challenge, rest, settlement) and its step-and-time label.
    std::shared_ptr<engine::Image> m_labyrinthReady, m_labyrinthChallenge, m_labyrinthRest, m_labyrinthSettlement;
    std::shared_ptr<engine::Text> m_labyrinthState;
    bool photoMode = false;

    void Widgets(ui::WidgetBinder& b) override;

    void SwitchTo(int32_t type, bool force);
    void SwitchToPetTip();
    bool inSecondPanel() const { return m_current != Main && m_current != Count; }
    int32_t current() const { return m_current; }

    void UpdateIconState();
    void UpdateIconState(HomeIcons icon);
    void UpdateIconState(HomeIcons icon, int32_t index, bool state);
    static void ShowWindow(const std::string& name);

    void UpdateMain();
    void UpdateFight();
    void UpdateDungeon() {}
    void UpdateCommStreet() {}
    void SetButtonState();
    // The countdown ring to the next 05:00 after the stored close time: its duration and start fill; none
    // without a readable close time.
    struct Countdown {
        int64_t remaining = 0, total = 0;
    };
    static std::optional<Countdown> CountdownFrom(const std::string& closeTime, int64_t nowLocal);
    void SetTime();
    void ValueChange(int32_t value);
    void SetTip();
    void ToggleShowPet(bool on);
    void YouAreBeautyBaby(bool on);
    // The main camera's picture, black outside its viewport, saved as a numbered PNG and put in the photo album.
    void TakePhoto();
    void UpdateLabyrinthStep();

    void _ME(core::ModuleEventOf<Module_Home>& e);
    void _ME(core::ModuleEventOf<labyrinth::Module_Labyrinth>& e);
    static std::vector<ui::ModuleHandlerInfo> ModuleHandlers();

    void PoolReset() override;

protected:
    void OnOpen() override;
    void OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) override;
    void OnReturn() override { SwitchTo(Main, false); }
    void OnClose() override;

private:
    void BindButtons();
    void InitializeIcons();
    void InitializeUnlockText();
    // The drag area turns the main camera, or in photo mode the own player.
    void PointDragArea(bool inPhoto);
    void Press(HomeIcons icon);
    std::shared_ptr<Level_Home> homeLevel() const { return level.lock(); }
};

}  // namespace home
