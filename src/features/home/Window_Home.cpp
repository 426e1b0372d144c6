/*
 * Runs the home window: four panels (main, fight, dungeons, commercialstreet) of which SwitchTo
 * shows one at a time, and the buttons that lead on to the feature windows. OnOpen binds the
 * widgets and the table of home buttons, indexed by HomeIcons, and OnBecameVisible refreshes what
 * may have changed while the window was covered. A tap goes through the button's listener to
 * Press, which switches a panel, loads a level or hands the icon to the router. Red dots and the
 * pet copy state live in Module_Home; the window reads them there and follows its events in _ME.
 * Photo mode, its drag area and the saved picture are handled here too.
 */
#include "features/home/Window_Home.h"

#include <algorithm>
#include <any>
#include <cmath>
#include <cstdio>
#include <span>

#include "boot/GeneralConfigInfo.h"
#include "core/Game.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "combat/creature/Creature.h"
#include "core/ObjectManager.h"
#include "engine/image/ImageConversion.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Camera.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/storage/KeyValueStore.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/home/Level_Home.h"
#include "features/items/Module_Cangku.h"
#include "features/home/HomePets.h"
#include "features/player/Module_Player.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group23_Pet.h"
#include "net/messages/Records.h"
#include "ui/tween/TweenKinds.h"
#include "ui/widgets/Manipulators.h"
#include "util/DataFiles.h"
#include "util/TextLookup.h"
#include "util/TimeDate.h"
#include "ui/Parts.h"
#include "ui/Shown.h"

namespace home {

// These hooks let the window ask other features for their notices and actions without including
// them. Each is constructed with its own qualified name.
core::Hook<bool()> Window_Home::Services::awakeNotice{"Window_Home::Services::awakeNotice"};
core::Hook<bool()> Window_Home::Services::petNotice{"Window_Home::Services::petNotice"};
core::Hook<bool()> Window_Home::Services::mailNotice{"Window_Home::Services::mailNotice"};
core::Hook<bool()> Window_Home::Services::attributeNotice{"Window_Home::Services::attributeNotice"};
core::Hook<bool()> Window_Home::Services::skillNotice{"Window_Home::Services::skillNotice"};
core::Hook<bool()> Window_Home::Services::bagNotice{"Window_Home::Services::bagNotice"};
core::Hook<bool()> Window_Home::Services::runeNotice{"Window_Home::Services::runeNotice"};
core::Hook<bool()> Window_Home::Services::equipNotice{"Window_Home::Services::equipNotice"};
core::Hook<bool()> Window_Home::Services::hasCollection{"Window_Home::Services::hasCollection"};
core::Hook<bool()> Window_Home::Services::hasWelfare{"Window_Home::Services::hasWelfare"};
core::Hook<void(int32_t panel)> Window_Home::Services::reportPanel{"Window_Home::Services::reportPanel"};
core::Hook<void(const std::shared_ptr<Window_Home>&)> Window_Home::Services::refreshUnlocks{
    "Window_Home::Services::refreshUnlocks"};
core::Hook<void()> Window_Home::Services::resumeGuide{"Window_Home::Services::resumeGuide"};
core::Hook<void(const std::shared_ptr<engine::GameObject>& tips)> Window_Home::Services::petTipInfo{
    "Window_Home::Services::petTipInfo"};
core::Hook<void(const std::shared_ptr<engine::GameObject>& tips, int32_t progress)>
    Window_Home::Services::petTipProgress{"Window_Home::Services::petTipProgress"};
core::Hook<bool()> Window_Home::Services::shopClothChanged{"Window_Home::Services::shopClothChanged"};
core::Hook<int32_t()> Window_Home::Services::takeAssistFriendPoints{"Window_Home::Services::takeAssistFriendPoints"};
core::Hook<std::optional<Window_Home::Services::LabyrinthButton>()> Window_Home::Services::labyrinthButton{
    "Window_Home::Services::labyrinthButton"};
core::Hook<void(combat::Creature* player)> Window_Home::Services::wearOwnCloth{"Window_Home::Services::wearOwnCloth"};

namespace {

using global::Module_Global;

using ui::SetShown;
using ui::SetText;

// Checked for the action that OnBecameVisible presses by itself. A tap by the user does not pass
// here: Press hands most icons to the router, which makes its own unlock check.
bool Active(HomeIcons icon) { return Module_Global::Services::isActiveFunction.Or(true, static_cast<int32_t>(icon)); }

// The buttons of the layout, by icon.
struct ButtonPath {
    HomeIcons icon;
    const char* path;
};
// The icon is the index into m_homeIcons, so the order of the rows is free. An icon without a row
// keeps an empty HomeIcon, whose Invoke does nothing.
constexpr ButtonPath kButtons[] = {
    {HomeIcons::Welfare, "main/top_left/icons/welfare"},
    {HomeIcons::Mail, "main/top_left/icons/mailbox"},
    {HomeIcons::Notice, "main/top_left/icons/announce"},
    {HomeIcons::Quest, "main/top_left/icons/mission"},
    {HomeIcons::Friend, "main/top_left/icons/friend"},
    {HomeIcons::Chat, "main/bottom_left/chat"},
    {HomeIcons::Collection, "main/top_left/icons/collection"},
    {HomeIcons::Pet, "main/bottom_right/icons/sprite"},
    {HomeIcons::Role, "main/bottom_right/icons/attribute"},
    {HomeIcons::Skill, "main/bottom_right/icons/skill"},
    {HomeIcons::Equipment, "main/bottom_right/icons/bag"},
    {HomeIcons::Rune, "main/bottom_right/icons/rune"},
    {HomeIcons::Bag, "main/bottom_right/icons/closet"},
    {HomeIcons::Awake, "main/bottom_right/icons/awake"},
    {HomeIcons::Shop, "main/middle_right/street"},
    {HomeIcons::Dungeon, "main/middle_right/dungeons_btn"},
    {HomeIcons::Fight, "main/middle_right/battle"},
    {HomeIcons::Attack, "main/middle_right/attack"},
    {HomeIcons::Guild, "main/middle_right/union"},
    {HomeIcons::Street, "main/middle_right/npcStreet"},
    {HomeIcons::Train, "fight/train"},
    {HomeIcons::PVP, "fight/match"},
    {HomeIcons::Match, "fight/rank"},
    {HomeIcons::Labyrinth, "dungeons/labyrinth"},
    {HomeIcons::Bordlands, "dungeons/bordlands"},
    {HomeIcons::Forge, "commercialstreet/forge"},
    {HomeIcons::FashionShop, "commercialstreet/shizhuangdian"},
    {HomeIcons::DrifterShop, "commercialstreet/liulangshangdian"},
    {HomeIcons::WishingWell, "commercialstreet/wish"},
    {HomeIcons::PetSummon, "commercialstreet/summon"},
};

// The lock labels, each with its text of the unlock table.
struct LockLabel {
    // The entry in the unlock text table, not the row's position: the sprite label uses 13
    // although it stands between 8 and 9.
    int32_t index;
    const char* path;
};
constexpr LockLabel kLockLabels[] = {
    {0, "main/middle_right/street/lock/streetlcokframe/attacklocktext"},
    {1, "main/middle_right/dungeons_btn/lock/dungeonslcokframe/attacklocktext"},
    {2, "main/middle_right/battle/lock/fightlcokframe/attacklocktext"},
    {3, "main/middle_right/attack/lock/attacklcokframe/attacklocktext"},
    {4, "fight/train/lock/blackmask/lock_text"},
    {5, "fight/match/lock/blackmask/lock_text"},
    {6, "fight/rank/lock/blackmask/lock_text"},
    {7, "dungeons/labyrinth/lock/blackmask/lock_text"},
    {8, "dungeons/bordlands/lock/blackmask/lock_text"},
    {13, "dungeons/sprite/lock/blackmask/lock_text"},
    {9, "commercialstreet/forge/lock/blackmask/lock_text"},
    {10, "commercialstreet/shizhuangdian/lock/blackmask/lock_text"},
    {11, "commercialstreet/liulangshangdian/lock/blackmask/lock_text"},
    {12, "commercialstreet/wish/lock/blackmask/lock_text"},
};

// The tab each routed feature opens on: the friend list, the world chat, the weapon forge.
constexpr int32_t kNormalFriends = 1, kWorldChat = 1, kWeaponForge = 1, kFirstTab = 0, kNoTab = -1;

// A feature window through the overlay's router (its unlock check, its module's page, the window).
void Route(HomeIcons icon, int32_t tab = kNoTab) {
    // Without the announcement module the tap has no effect. kNoTab is passed on as -1 when the
    // caller names no tab.
    if (auto router = global::Module_Announcement::instance()) router->OpenWindow(static_cast<int32_t>(icon), tab);
}

}  // namespace

// ---- one home button ----

void Window_Home::HomeIcon::Update(const std::shared_ptr<engine::Button>& b, std::function<void()> onClick,
                                   const void* receiver) {
    // A missing button empties the whole entry, so no pointer of an earlier binding survives and
    // later calls on the entry find nothing to act on.
    if (!b || !b->gameObject()) {
        *this = HomeIcon{};
        return;
    }
    button = b;
    o = b->gameObject();
    // The parts are found by fixed child names. A button need not have all of them: a part that is
    // absent stays null.
    const auto child = [this](const char* name) { return o->FindChild(name); };
    auto iconObject = child("icon");
    icon = iconObject ? iconObject->GetComponent<engine::Image>() : nullptr;
    auto textObject = child("text");
    text = textObject ? textObject->GetComponent<engine::Text>() : nullptr;
    mark0 = child("mark");
    mark1 = child("mark1");
    if (onClick) button->onClick.AddListener(std::move(onClick), receiver, "HomeIcon");
}

void Window_Home::HomeIcon::Update(const std::string& name) { SetText(text, name); }
void Window_Home::HomeIcon::UpdateMark0(bool on) { SetShown(mark0, on); }
void Window_Home::HomeIcon::UpdateMark1(bool on) { SetShown(mark1, on); }
// Runs the button's own listeners, so a press made by code takes the same path as a tap.
void Window_Home::HomeIcon::Invoke() {
    if (button) button->onClick.Invoke();
}

// ---- binding ----

void Window_Home::Widgets(ui::WidgetBinder& b) {
    b(m_photoBtn, "main/bottom_right/shot/go");
    b(m_photoCaption, "main/bottom_right/shot/go/text");
    b(m_photoToggle, "main/bottom_right/home");
    b(m_showPetToggle, "main/bottom_right/showsprite");
    b(m_unionBoss, "main/middle_right/union/mark");
    b(m_combatValue, "main/top_left/combatEffectiveness/value");
    b(m_combatCaption, "main/top_left/combatEffectiveness/type");
    b(m_rankText, "fight/rank/decription_text");
    // The highlight, the progress and the countdown are three faces of the same pet copy button.
    // SetButtonState decides which one is visible.
    b(m_petHighlight, "dungeons/sprite/highlight");
    b(m_petProgress, "dungeons/sprite/progress");
    b(m_petFill, "dungeons/sprite/progress/progressframe_01/progressframe_02");
    b(m_petCountdown, "dungeons/sprite/countdown");
    b(m_countdownRing, "dungeons/sprite/countdown/countdownframe_img_01");
    b(m_petCaption, "dungeons/sprite/text");
    b(m_tips, "tips");
    b(m_dragImage, "dragImage");
    b(m_labyrinthReady, "dungeons/labyrinth/icon/ready");
    b(m_labyrinthChallenge, "dungeons/labyrinth/icon/chanllenge");
    b(m_labyrinthRest, "dungeons/labyrinth/icon/rest");
    b(m_labyrinthSettlement, "dungeons/labyrinth/icon/settlement");
    b(m_labyrinthState, "dungeons/labyrinth/stateSign_Txt");
}

// Names the modules whose events this window takes. Each needs an _ME overload for its event type.
std::vector<ui::ModuleHandlerInfo> Window_Home::ModuleHandlers() {
    return {UI_ME(Window_Home, Module_Home), UI_ME(Window_Home, labyrinth::Module_Labyrinth)};
}

// Fills m_homeIcons from kButtons. A path without a button is logged and its entry emptied, so one
// missing button does not stop the others from being bound.
void Window_Home::BindButtons() {
    const auto root = gameObject();
    for (const auto& [icon, path] : kButtons) {
        auto go = root ? root->Find(path) : nullptr;
        auto button = go ? go->GetComponent<engine::Button>() : nullptr;
        if (!button)
            core::Logger::LogWarning("Window_Home: no button [{0}] for home icon {1}", path, core::EnumToString(icon));
        // The init capture copies the icon out of the structured binding, so the listener keeps
        // its own value after the loop has moved on.
        m_homeIcons[static_cast<std::size_t>(icon)].Update(
            button, [this, icon = icon] { Press(icon); }, this);
    }
    // Has to follow the loop, which is what sets the button's object. The button is hidden when
    // the collection is not available.
    SetShown(m_homeIcons[static_cast<std::size_t>(HomeIcons::Collection)].o, Services::hasCollection.Or(false));
    if (m_photoBtn) m_photoBtn->onClick.AddListener([this] { TakePhoto(); }, this, "TakePhoto");
    if (m_photoToggle)
        m_photoToggle->onValueChanged.AddListener([this](bool on) { YouAreBeautyBaby(on); }, this, "YouAreBeautyBaby");
    // The highlight and the progress both open the task panel. The countdown just explains with a
    // message that the task is closed.
    if (m_petHighlight) m_petHighlight->onClick.AddListener([this] { SetTip(); }, this, "SetTip");
    if (m_petProgress) m_petProgress->onClick.AddListener([this] { SetTip(); }, this, "SetTip");
    if (m_petCountdown)
        m_petCountdown->onClick.AddListener([] { Module_Global::ShowMessage(Module_Home::kPetTaskText, 6); }, this,
                                            "Closed");
    if (m_unionBoss) {
        // Other listeners on this mark are dropped, so that a tap leads to the guild window's tab
        // 1 and nowhere else.
        m_unionBoss->onClick.RemoveAllListeners();
        m_unionBoss->onClick.AddListener([] { Route(HomeIcons::Guild, 1); }, this, "UnionBoss");
    }
}

void Window_Home::InitializeIcons() {
    // Captions are found by the icon's number: entry i belongs to the icon of value i, from 1 to
    // 33. Renumbering HomeIcons would therefore shift the captions. Entries 34 and 30 also serve
    // the photo button and the pet copy button, which are not in the icon table.
    const auto* texts = util::TextSource::Find(kHomeText);
    if (!texts) return;
    // Only an icon with a caption shows its text.
    for (int32_t i = 1; i <= 33; ++i)
        if (auto& icon = m_homeIcons[static_cast<std::size_t>(i)]; icon.text)
            icon.Update(util::TextSource::Ask(kHomeText, texts, i));
    SetText(m_photoCaption, util::TextSource::Ask(kHomeText, texts, 34));
    SetText(m_petCaption, util::TextSource::Ask(kHomeText, texts, 30));
}

void Window_Home::InitializeUnlockText() {
    const auto* texts = util::TextSource::Find(kHomeUnlockUIText);
    if (!texts) return;
    const auto root = gameObject();
    for (const auto& [index, path] : kLockLabels) {
        auto go = root ? root->Find(path) : nullptr;
        if (auto label = go ? go->GetComponent<engine::Text>() : nullptr)
            label->SetText(util::TextSource::Ask(kHomeUnlockUIText, texts, index));
    }
    // This caption comes from the global table and not from the unlock texts used above.
    if (const auto* global = util::TextSource::Find(kGlobalUIText))
        SetText(m_combatCaption, util::TextSource::Ask(kGlobalUIText, global, 36));
}

// The order matters. The drag component must exist before PointDragArea, which returns without it.
// BindButtons must come before InitializeIcons, which writes into the text parts it finds. The
// panel table must be filled before SwitchTo, which shows a panel and runs its handler from it.
void Window_Home::OnOpen() {
    // The cast gives null when the current level is not the home level, so code that uses the
    // level has to test it first.
    level = std::dynamic_pointer_cast<Level_Home>(level::Level::current);
    if (m_dragImage) m_DragTran = m_dragImage->GetOrAddComponent<ui::OnDragCreature>();
    PointDragArea(false);
    BindButtons();
    const auto root = gameObject();
    // The two arrays run in parallel and are indexed by the panel number. A new panel needs an
    // entry in both, at the place its number gives.
    const char* panels[] = {"main", "fight", "dungeons", "commercialstreet"};
    void (Window_Home::*handlers[])() = {&Window_Home::UpdateMain, &Window_Home::UpdateFight,
                                         &Window_Home::UpdateDungeon, &Window_Home::UpdateCommStreet};
    for (int32_t i = 0; i < Count; ++i)
        m_showTypes[static_cast<std::size_t>(i)] = {root ? root->Find(panels[i]) : nullptr, handlers[i]};
    if (m_showPetToggle) {
        // Set without notifying and before the listener is added, since ToggleShowPet would show a
        // message when no pet is fighting.
        m_showPetToggle->SetIsOnWithoutNotify(true);
        m_showPetToggle->onValueChanged.AddListener([this](bool on) { ToggleShowPet(on); }, this, "ToggleShowPet");
    }
    InitializeIcons();
    InitializeUnlockText();
    if (auto home = Module_Home::instance()) home->LoadExpression();
    // Forced, because m_current may already be Main and a plain switch would return without
    // showing the panel or running its handler.
    SwitchTo(Main, true);
}

// Lets go of the objects bound by OnOpen, which fills both tables again. The current panel number
// is kept here and goes back to Main in PoolReset.
void Window_Home::OnClose() {
    m_homeIcons = {};
    m_showTypes = {};
}

// Puts the window's own state back before the base class resets. The level and the drag component
// are released here, so a pooled window does not hold on to a level that has been left.
void Window_Home::PoolReset() {
    m_homeIcons = {};
    m_showTypes = {};
    m_current = Main;
    level.reset();
    m_DragTran.reset();
    photoMode = false;
    ui::Window::PoolReset();
}

// ---- the buttons ----

void Window_Home::Press(HomeIcons icon) {
    using level::battle::Module_PVP;
    using level::battle::OpenWhichPvP;
    // Icons that need a panel, a level, a match mode or a certain tab have their own case. All
    // others go to the router without a tab.
    switch (icon) {
        case HomeIcons::Welfare:
            // Without a welfare activity the tap shows a message, as the window would have nothing
            // to list.
            if (!Services::hasWelfare()) return Module_Global::ShowMessage(204, 41);
            return ShowWindow("window_welfare");
        case HomeIcons::Quest: return Route(icon, kFirstTab);
        case HomeIcons::Friend: return Route(icon, kNormalFriends);
        case HomeIcons::Chat: return Route(icon, kWorldChat);
        case HomeIcons::Bag:
            // The warehouse opens on its props tab; a tab given to the router would open its decompose panel.
            if (auto ware = items::Module_Cangku::instance()) ware->chickType = items::WareType::Prop;
            return Route(icon);
        case HomeIcons::Forge: return Route(icon, kWeaponForge);
        case HomeIcons::Shop: return SwitchTo(CommStreet, false);
        // SetButtonState is called on each press, even when the dungeons panel is already up and
        // SwitchTo returns early, so the pet copy button matches the latest state.
        case HomeIcons::Dungeon: SwitchTo(Dungeon, false); return SetButtonState();
        case HomeIcons::Fight: return SwitchTo(Fight, false);
        case HomeIcons::Train: core::Game::LoadLevel(boot::GeneralConfigInfo::sTrainLevel(), true); return;
        case HomeIcons::PVP:
            // PVP and Match both enter through the same module and differ in the mode passed:
            // FreePvP for the first, LolPvP for the second.
            if (auto pvp = Module_PVP::instance()) pvp->Enter(OpenWhichPvP::FreePvP);
            return;
        case HomeIcons::Match:
            if (auto pvp = Module_PVP::instance()) pvp->Enter(OpenWhichPvP::LolPvP);
            return;
        case HomeIcons::Collection: return ShowWindow("window_collection");
        default: return Route(icon);
    }
}

void Window_Home::ShowWindow(const std::string& name) { ui::Window::SkipToWindow(name); }

// ---- panels ----

void Window_Home::SwitchTo(int32_t type, bool force) {
    // A number outside 0 to Count - 1 is ignored, which keeps the index into m_showTypes valid.
    // The next test makes a repeated switch to the same panel a no-op unless it is forced.
    if (type < 0 || type >= Count) return;
    if (!force && type == m_current) return;
    m_current = type;
    // All panels are hidden first and one is shown after, so it does not matter which of them were
    // visible before.
    for (const auto& panel : m_showTypes) SetShown(panel.o, false);
    // The pet copy's task panel is the dungeons panel's: it goes with it.
    if (m_current != Dungeon) SetShown(m_tips, false);
    // The main panel passes 0 and each sub-panel 1. OnBecameVisible uses the same rule for the
    // global layer.
    Module_Global::ShowGlobalAvatarOrReturn(m_current != Main ? 1 : 0);
    const auto& panel = m_showTypes[static_cast<std::size_t>(m_current)];
    SetShown(panel.o, true);
    // The handler runs after its panel is shown. It is null while the table is empty, as after
    // OnClose.
    if (panel.handler) (this->*panel.handler)();
    // A forced switch is not reported here. After OnOpen the report comes from OnBecameVisible, so
    // the opening is not reported twice.
    if (!force) Services::reportPanel(m_current);
}

void Window_Home::SwitchToPetTip() {
    // With the dungeons panel already open this returns at once, and just the task panel is shown
    // and refilled.
    SwitchTo(Dungeon, false);
    SetTip();
}

void Window_Home::UpdateMain() {
    // Brings the scene behind the main panel back: the camera is reset, the own player stays
    // visible, and so does the fighting pet if there is one. It runs from SwitchTo and again
    // whenever the window becomes visible on the main panel.
    auto home = Module_Home::instance();
    if (!home) return;
    home->ResetCamera();
    auto fighting = HomePets::fightingPet();
    auto lv = homeLevel();
    if (fighting) {
        // Created before the hiding below, whose exceptions name both the player and the pet.
        if (lv) lv->CreateFightingPet(fighting);
        home->HideOthersBut({Module_Home::PLAYER_OBJECT_NAME, Module_Home::FIGHTING_PET_OBJECT_NAME});
    } else {
        // Without a fighting pet a model from before is removed, so a pet that was withdrawn
        // elsewhere does not stay in the scene.
        if (lv) lv->DestroyFightPet();
        home->HideOthers(std::string(Module_Home::PLAYER_OBJECT_NAME));
    }
}

void Window_Home::UpdateFight() {
    std::string text = util::TextLookupFunctions::GetString(kMatchUIText, 37);
    auto g = Module_Global::instance();
    if (g && g->system()) {
        const auto& times = g->system()->rankPvpTimes;
        // The times are a flat list of start and end pairs. The bound i + 1 < size drops an
        // unpaired last value: five values give two ranges.
        for (std::size_t i = 0; i + 1 < times.size(); i += 2)
            text += util::TimeFunctions::GetTimeFromSecDuration(static_cast<int32_t>(times[i]),
                                                                static_cast<int32_t>(times[i + 1]));
    }
    SetText(m_rankText, text);
}

// ---- becoming visible ----

void Window_Home::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    // Marks the two parameters as deliberately unused. The panel to show is decided by m_current,
    // not by the arguments.
    static_cast<void>(forward), static_cast<void>(args);
    auto home = Module_Home::instance();
    if (m_current != Main) {
        if (home) home->ResetCamera();
        // A sub-panel comes back as it was left, with no entry animation to wait for.
        if (const auto& b = behaviour()) b->Show(0.0f);
    } else {
        UpdateMain();
        // The tween is asked for just when the window was hidden before, not when a visible window
        // is refreshed.
        if (!oldState) Module_Global::OnGlobalTween(false, 0);
    }
    auto p = player::Module_Player::instance();
    // Read again each time, since the value can have changed in the windows visited in between.
    if (p && p->roleInfo()) SetText(m_combatValue, std::to_string(p->roleInfo()->fight));
    if (auto match = level::battle::Module_Match::instance()) match->isbaning = true;
    // The dots are refreshed before a pending action is pressed below, because that press may lead
    // away from this window.
    UpdateIconState();
    Module_Global::ShowGlobalLayerDefault(m_current != Main ? 1 : 0, true);
    // A material hunt that led here: finished, it takes the player back to the windows it began from in place of
    // the home's next action; unfinished, it ends.
    if (auto global = Module_Global::instance(); global && global->targetMatrial().isProcess) {
        // Taken by reference, so that ConditionFinish and Clear work on the module's own hunt and
        // not on a copy.
        auto& hunt = global->targetMatrial();
        if (hunt.isFinish) {
            // Cleared before the hunt finishes. Otherwise the block further down would press a
            // home button on top of the windows the hunt returns to.
            if (home) home->nextAction = HomeIcons::Unused;
            hunt.ConditionFinish();
        } else {
            hunt.Clear();
        }
    }
    // Back from the fashion shop: the player wears his own clothes again.
    if (m_current == CommStreet && Services::shopClothChanged()) {
        // The hook in the condition is asked just on the commercialstreet panel, as the && stops
        // before it elsewhere. The player is then searched among the live creatures, and nothing
        // happens when there is none.
        if (auto player = core::ObjectManager::FindObjectOf<combat::Creature>(
                [](const std::shared_ptr<combat::Creature>& c) { return core::IsLive(c) && c->isPlayer(); }))
            Services::wearOwnCloth(player.get());
    }
    if (home) {
        // Values below 1 mean that no action is waiting. The current panel is reported in that
        // case; with an action, a panel it opens is reported by SwitchTo.
        if (static_cast<int32_t>(home->nextAction) < 1) {
            Services::reportPanel(m_current);
        } else {
            // Copied and cleared before the press, so the action runs once even if the press
            // brings this window up again.
            const HomeIcons action = home->nextAction;
            core::Logger::LogInfo("Window_Home::OnBecameVisible: Execute action [{0}]", core::EnumToString(action));
            home->nextAction = HomeIcons::Unused;
            // A still locked function is not pressed; the action is dropped all the same.
            const auto i = static_cast<std::size_t>(action);
            // The index test keeps an action outside the table from reading past its end. Invoke
            // then runs the same listener as a tap, and so ends in Press.
            if (Active(action) && i < m_homeIcons.size()) m_homeIcons[i].Invoke();
        }
        // Sent on each return, whether or not an action was pressed above.
        home->DispatchParams(Module_Home::EventSwitchCameraMode, CameraShowType::Home);
    }
    // The hook takes a shared pointer to the window, so it is made from shared_from_this and cast
    // back to the window's own type.
    Services::refreshUnlocks(std::static_pointer_cast<Window_Home>(shared_from_this()));
    // Friend points earned as a partner while away are told once.
    if (const int32_t points = Services::takeAssistFriendPoints.Or(0); points >= 1)
        Module_Global::ShowMessage(
            util::FormatFunctions::Format(util::TextLookupFunctions::GetString(kAssistPointText, 0), points));
}

// ---- red dots ----

void Window_Home::UpdateIconState() {
    // Works in two passes: the notices of the features are written into the home module's masks,
    // then the dots of all icons are drawn from those masks. Reading back also shows marks that
    // other code has set, which this method does not ask about.
    auto home = Module_Home::instance();
    if (!home) return;
    // Writes index 0, the first mark. The second mark is not set in this method, just drawn from
    // its mask below.
    const auto set = [&home](HomeIcons icon, bool value) { home->UpdateIconState(icon, value, 0); };
    // The first refresh after a login brings back the new-item marks kept on the device.
    const auto ware = items::Module_Cangku::instance();
    // Done before the bag and rune notices are asked, so that the restored marks can count in
    // their answers.
    if (ware && ware->FirstShowMain()) ware->GetAllNew();
    set(HomeIcons::Awake, Services::awakeNotice());
    set(HomeIcons::Pet, Services::petNotice());
    set(HomeIcons::Mail, Services::mailNotice());
    set(HomeIcons::Role, Services::attributeNotice());
    set(HomeIcons::Skill, Services::skillNotice());
    set(HomeIcons::Match, Module_Global::IsStayLoLTime());
    set(HomeIcons::Bag, Services::bagNotice());
    set(HomeIcons::Rune, (ware && ware->TypeHint(items::WareType::Rune)) || Services::runeNotice());
    set(HomeIcons::Equipment, Services::equipNotice());
    // Covers icon values 1 to 33, the same range as the captions in InitializeIcons. An icon added
    // beyond it needs both loops widened.
    for (int32_t i = 1; i <= 33; ++i) {
        auto& icon = m_homeIcons[static_cast<std::size_t>(i)];
        icon.UpdateMark0(home->GetIconState(i, 0));
        icon.UpdateMark1(home->GetIconState(i, 1));
    }
}

// Redraws both dots of one icon from the home module's masks, without asking the features again.
void Window_Home::UpdateIconState(HomeIcons icon) {
    auto home = Module_Home::instance();
    if (!home) return;
    UpdateIconState(icon, 0, home->GetIconState(icon, 0));
    UpdateIconState(icon, 1, home->GetIconState(icon, 1));
}

void Window_Home::UpdateIconState(HomeIcons icon, int32_t index, bool state) {
    const auto i = static_cast<std::size_t>(icon);
    // One test covers both ends: a negative value becomes a very large one when cast to the
    // unsigned size type.
    if (i >= m_homeIcons.size()) return;
    // Index 0 changes the first mark, 1 the second, and any other value both.
    if (index != 1) m_homeIcons[i].UpdateMark0(state);
    if (index != 0) m_homeIcons[i].UpdateMark1(state);
}

// ---- the pet copy task ----

void Window_Home::SetButtonState() {
    // All three faces are hidden first, so exactly one is switched on below, and none when there
    // is no pet copy record.
    SetShown(m_petHighlight, false);
    SetShown(m_petCountdown, false);
    SetShown(m_petProgress, false);
    auto home = Module_Home::instance();
    if (!home || !home->LocalPetInfo) {
        core::Logger::LogError("local pet task info is null");
        return;
    }
    // State 0 shows the countdown, 2 the progress, and anything else, normally 1, the highlight.
    switch (home->SetState()) {
        case 0:
            SetShown(m_petCountdown, true);
            SetTime();
            break;
        case 2:
            SetShown(m_petProgress, true);
            // The progress is a share of 100: 40 fills the bar to 0.4.
            if (m_petFill) m_petFill->SetFillAmount(static_cast<float>(home->LocalPetInfo->progress) / 100.0f);
            break;
        default: SetShown(m_petHighlight, true); break;
    }
}

std::optional<Window_Home::Countdown> Window_Home::CountdownFrom(const std::string& closeTime, int64_t nowLocal) {
    // Reads the stored close time and works out how long the wait still lasts and how long it was
    // in full, both in seconds. The wait ends at the first 05:00 after closing. Closed at 21:00,
    // the full wait is 8 hours or 28800; at 23:00 the same night 21600 remain.
    util::DateTime d;
    char tail = 0;
    // The last %c is there to catch extra text: a well-formed time gives exactly 6 conversions,
    // and anything after the seconds makes it 7. The ranges are tested as well, because sscanf
    // accepts an hour of 99.
    if (std::sscanf(closeTime.c_str(), "%d/%d/%d %d:%d:%d%c", &d.year, &d.month, &d.day, &d.hour, &d.minute, &d.second,
                    &tail) != 6 ||
        d.month < 1 || d.month > 12 || d.day < 1 || d.day > 31 || d.hour < 0 || d.hour > 23 || d.minute < 0 ||
        d.minute > 59 || d.second < 0 || d.second > 59) {
        // An empty string means nothing was stored and is not worth a warning. Both cases return
        // nullopt.
        if (!closeTime.empty())
            core::Logger::LogWarning("Window_Home: the stored pet task close time [{0}] cannot be read", closeTime);
        return std::nullopt;
    }
    const int64_t closed = util::TimeFunctions::ToEpochSeconds(d);
    util::DateTime reset = d;
    reset.hour = 5, reset.minute = 0, reset.second = 0;
    int64_t resetAt = util::TimeFunctions::ToEpochSeconds(reset);
    // A close at 03:00 waits for 05:00 of the same day, 7200 seconds. From 05:00:00 on, that hour
    // has already come, so the next day's is used.
    if (d.hour >= 5) resetAt += 24 * 3600;
    // The first value turns negative once the reset has passed. SetTime limits it to 0.
    return Countdown{resetAt - nowLocal, resetAt - closed};
}

void Window_Home::SetTime() {
    const auto stored = engine::KeyValueStore::Shared().GetString(Module_Home::CloseKey());
    // No close time has been stored under this role's key, so the ring is left as it is.
    if (stored.empty()) return;
    // Converted by the same function as the stored time, so that the two can be subtracted from
    // each other.
    const auto now = util::TimeFunctions::ToEpochSeconds(util::TimeFunctions::GetServerLocalTime());
    const auto countdown = CountdownFrom(stored, now);
    auto tween = m_countdownRing ? m_countdownRing->GetComponent<ui::TweenFillAmount>() : nullptr;
    if (!countdown || !tween) return;
    // With 21600 seconds left of 28800 the tween gets a duration of 21600 and starts at 0.75, so
    // the ring opens at the share still to wait. A wait that is over gives 0 for both. The start
    // and duration are set before PlayForward so that the run uses them.
    const int64_t remaining = countdown->remaining > 0 ? countdown->remaining : 0;
    tween->duration(static_cast<float>(remaining));
    tween->from = countdown->total > 0 ? static_cast<float>(remaining) / static_cast<float>(countdown->total) : 0.0f;
    tween->PlayForward();
}

// Moves the bar on the dungeons button and passes the value on to the task panel, so both show the
// same progress.
void Window_Home::ValueChange(int32_t value) {
    if (m_petFill) m_petFill->SetFillAmount(static_cast<float>(value) / 100.0f);
    Services::petTipProgress(m_tips, value);
}

// Shows the panel before asking for its content. The content is requested on each call, so calling
// it for a panel already open refreshes it.
void Window_Home::SetTip() {
    SetShown(m_tips, true);
    Services::petTipInfo(m_tips);
}

void Window_Home::_ME(core::ModuleEventOf<Module_Home>& e) {
    const std::string& name = e.moduleEvent;
    if (name == Module_Home::EventHomeIconState) {
        // The pointer form of any_cast gives null for another type where the reference form would
        // throw. An event whose parameters are not exactly these types is therefore ignored.
        const auto* icon = std::any_cast<HomeIcons>(&e.param1);
        const auto* index = std::any_cast<int32_t>(&e.param2);
        const auto* state = std::any_cast<bool>(&e.param3);
        if (icon && index && state) UpdateIconState(*icon, *index, *state);
    } else if (name == Module_Home::EventAllPetTaskInfo) {
        // The record was replaced, so both the button's face and the task panel are brought up to
        // date. The panel is refilled but not opened by this.
        SetButtonState();
        Services::petTipInfo(m_tips);
    } else if (name == Module_Home::EventPetProgressNewValue) {
        // The value has to arrive as int8_t. Sent as int32_t it would not match, and the bar would
        // stay where it is.
        if (const auto* v = std::any_cast<int8_t>(&e.param1)) ValueChange(*v);
    } else if (name == Module_Home::EventPetOpenSucced) {
        SetTip();
    }
}

// ---- toggles ----

void Window_Home::ToggleShowPet(bool on) {
    // Switching on without a fighting pet has no model to show, so a message explains it and the
    // level is not touched. Switching off goes through in either case.
    if (on && !HomePets::fightingPet()) {
        Module_Global::ShowMessage(kShowPetText, 0);
        return;
    }
    if (auto lv = homeLevel()) lv->ToggleFightPet(on);
}

void Window_Home::YouAreBeautyBaby(bool on) {
    photoMode = on;
    Module_Global::OnGlobalTween(on, 0);
    if (on) {
        // Uses SetIsOn and not the silent variant of OnOpen, so that ToggleShowPet can bring a
        // hidden pet back for the picture.
        if (m_showPetToggle) m_showPetToggle->SetIsOn(true);
        Module_Global::ShowMessage(kPhotoText, 0);
    } else if (auto home = Module_Home::instance()) {
        // Leaving photo mode undoes what dragging did to the player.
        home->ResetPlayer();
    }
    // Comes last in both directions and hands the drag area its new target: the player while in
    // photo mode, the camera otherwise.
    PointDragArea(on);
}

void Window_Home::PointDragArea(bool inPhoto) {
    // OnOpen creates this component on the drag image; a layout without that image has no dragging
    // at all.
    if (!m_DragTran) return;
    // Stays null when no live player or camera is found. It is passed on even so, which replaces
    // the former target instead of leaving the drag area on an old object.
    std::shared_ptr<engine::Transform> target;
    const auto lv = homeLevel();
    if (inPhoto) {
        const auto master = lv ? lv->master() : nullptr;
        const auto go = core::IsLive(master) ? master->gameObject() : nullptr;
        if (go) target = go->transform();
    } else {
        const auto camera = lv ? lv->mainCamera() : level::Level::currentMainCamera();
        if (camera && camera->gameObject()) target = camera->gameObject()->transform();
    }
    m_DragTran->SetTargetTran(target, inPhoto);
}

// ---- the photo ----

void Window_Home::TakePhoto() {
    // Renders the scene camera once into a picture of the screen's size, stores it as a PNG and
    // hands the file to the photo library. The window's own widgets are not drawn by this method;
    // it renders just that one camera.
    const auto lv = homeLevel();
    const auto camera = lv ? lv->mainCamera() : level::Level::currentMainCamera();
    const auto& screen = engine::Platform::screen();
    const int width = screen.width, height = screen.height;
    if (!camera || width <= 0 || height <= 0) {
        core::Logger::LogWarning("Window_Home: no camera or screen to take the photo with");
        Module_Global::ShowMessage(kPhotoText, 1);
        return;
    }
    // A copy, not a reference: the camera's rect is overwritten for the render and put back from
    // this value.
    const engine::Rect viewport = camera->rect;
    // Turns the camera's relative viewport into pixel rows. On a screen 1000 high, a viewport with
    // y 0.125 and height 0.75 starts at row 125 and covers 750 rows. The clamps keep the start
    // inside the picture and the band from running past its end.
    const int yStart = std::clamp(static_cast<int>(std::ceil(static_cast<float>(height) * viewport.y)), 0, height);
    const int rows =
        std::clamp(static_cast<int>(std::ceil(static_cast<float>(height) * viewport.height)), 0, height - yStart);
    engine::Texture2D photo(width, height);
    // Filled with opaque black first, so the rows outside the camera's band come out as black
    // bars.
    photo.SetPixels32(std::vector<engine::Color32>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height),
                                                   engine::Color32{0, 0, 0, 255}));
    // An empty band skips the render, as there would be no rows to draw or read.
    if (rows > 0) {
        // One render into a target of the camera's band, the viewport over the whole target, then back.
        const auto target = engine::RenderTexture::GetTemporary(width, rows, 24, 0);
        // Remembered so that the camera can draw to its usual target again after this one render.
        const auto oldTarget = camera->targetTexture;
        camera->targetTexture = target;
        camera->rect = engine::Rect(0, 0, 1, 1);
        camera->Render();
        // Both settings go back right after the render. Left as they were, the camera would go on
        // drawing into a temporary target that is released below.
        camera->rect = viewport;
        camera->targetTexture = oldTarget;
        const auto previous = engine::RenderTexture::active();
        // ReadPixels reads from the active render target, so the temporary one is made active for
        // the copy. The band is written from row yStart on, its place on the screen.
        engine::RenderTexture::SetActive(target);
        engine::ReadPixels(photo, engine::Rect(0, 0, static_cast<float>(width), static_cast<float>(rows)), 0, yStart);
        // The former target becomes active again before the temporary one is released, so a
        // released target is never the active one.
        engine::RenderTexture::SetActive(previous);
        engine::RenderTexture::ReleaseTemporary(target);
    }
    // Applied after the pixels are written and before the picture is encoded.
    photo.Apply();
    const auto png = engine::EncodeToPng(photo);
    // A failed encoding gives nullopt just like a failed save, so both end in the same message
    // below.
    const auto saved =
        png ? util::FileFunctions::SaveFile(kPhotoPath, std::span<const uint8_t>(*png), true, true) : std::nullopt;
    if (!saved) {
        core::Logger::LogWarning("Window_Home: the photo could not be saved");
        Module_Global::ShowMessage(kPhotoText, 1);
        return;
    }
    // Reached with a stored file only, whose returned path is what the photo library gets.
    util::FileFunctions::SaveImageToPhotoLibrary(*saved);
}

// ---- the labyrinth button ----

void Window_Home::UpdateLabyrinthStep() {
    // The labyrinth's refresh event can arrive while the window is not active, and the button is
    // then left alone.
    if (!actived()) return;
    const auto maze = Services::labyrinthButton();
    // Without an answer from the labyrinth the button keeps its last look.
    if (!maze) return;
    using Step = Services::LabyrinthButton;
    // Each mark is compared with the one phase, so at most one of the four is visible, and a phase
    // not named here shows none.
    SetShown(m_labyrinthReady, maze->phase == Step::Ready);
    SetShown(m_labyrinthChallenge, maze->phase == Step::Challenge);
    SetShown(m_labyrinthRest, maze->phase == Step::Rest);
    SetShown(m_labyrinthSettlement, maze->phase == Step::Closed);
    // Without a state text of its own the button shows entry 1 of the labyrinth's table.
    SetText(m_labyrinthState, maze->state.value_or(util::TextLookupFunctions::GetString(kLabyrinthUIText, 1)));
}

void Window_Home::_ME(core::ModuleEventOf<labyrinth::Module_Labyrinth>& e) {
    // Other events of the labyrinth module do not concern this window and are passed over.
    if (e.moduleEvent == "EventLabyrinthTimeRefresh") UpdateLabyrinthStep();
}

}  // namespace home
