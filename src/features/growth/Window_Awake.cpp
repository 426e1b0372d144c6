/*
 * Runs the entry window, which picks a tree, and the tree window with its detail panel. The entry
 * buttons write the static Window_Awake::currentType before showing the tree window, whose Refresh
 * builds the chart from it. From then on Module_Awake's events drive the window: one opens the
 * detail panel for a point, and the reply to an activation moves the chart's focus. The currency
 * panel is put away when the detail panel opens, and closing that panel brings it back.
 */
#include "features/growth/Window_Awake.h"

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "core/text/Format.h"
#include "engine/ui/NodeLabel.h"
#include "features/global/Module_Global.h"
#include "features/home/HomeIcons.h"
#include "features/home/Level_Home.h"
#include "features/home/Module_Home.h"
#include "features/items/ItemCells.h"
#include "features/records/PropItemInfo.h"
#include "level/Level.h"
#include "net/messages/Group25_Awake.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "ui/AtlasHelper.h"
#include "ui/ColorGroup.h"
#include "util/UiExtensions.h"
#include "util/TextLookup.h"
#include "util/UiText.h"

namespace growth {

namespace {

void SwitchCamera(home::CameraShowType type) {
    if (auto home = home::Module_Home::instance()) home->DispatchParams(home::Module_Home::EventSwitchCameraMode, type);
}

// Null when the current level is not the home level; Refresh passes that null on to
// AwakeHandle::Create.
std::shared_ptr<engine::GameObject> AwakeRoot() {
    auto home = std::dynamic_pointer_cast<home::Level_Home>(level::Level::current);
    return home ? home->awakeRoot : nullptr;
}

std::shared_ptr<items::PropNumber_Panel> MakeNumberPanel(ui::Window& window,
                                                         const std::shared_ptr<engine::GameObject>& root) {
    auto panel = ui::SubWindowBase::CreateSubWindow<items::PropNumber_Panel>(std::static_pointer_cast<ui::Window>(
                                                                                 window.shared_from_this()),
                                                                             root);
    if (panel) panel->Initialize();
    return panel;
}

// Takes the pointer by reference so that the window's own member ends up empty; a second call then
// finds null and does nothing.
void DestroyNumberPanel(std::shared_ptr<items::PropNumber_Panel>& panel) {
    if (panel) {
        panel->UnInitialize(true);
        panel->Destroy();
    }
    panel.reset();
}

}  // namespace

// Static, so the choice outlives both windows. Skill is the tree shown when no entry button has
// been pressed yet.
AwakeType Window_Awake::currentType = AwakeType::Skill;

// --- entry window ---

void Window_Awakeinit::Widgets(ui::WidgetBinder& b) {
    b(heart, "xin_Btn");
    b(skill, "ji_Btn");
    b(energy, "ti_Btn");
    b(accompary, "ban_Btn");
    b(numberPanelRoot, "propNumber_Panel");
}

void Window_Awakeinit::OnOpen() {
    // Without the text table the labels keep the text they already have.
    if (util::TextSource::Find(kText)) {
        const std::pair<const char*, int32_t> labels[] = {{"xin_Btn/xin_Txt", 0},
                                                          {"ji_Btn/ji_Txt", 1},
                                                          {"ti_Btn/ti_Btn", 2},
                                                          {"ban_Btn/ban_Txt", 3},
                                                          {"propNumber_Panel/xinzhu_Txt", 4},
                                                          {"propNumber_Panel/jizhu_Txt", 5},
                                                          {"propNumber_Panel/tizhu_Txt", 6},
                                                          {"propNumber_Panel/huizhu_Txt", 7},
                                                          {"propNumber_Panel/xinhun_Txt", 8}};
        for (const auto& [path, index] : labels)
            util::UiTextFunctions::SetText(gameObject()->Find(path), util::TextLookupFunctions::GetEntry(kText, index));
    }
    numberPanel = MakeNumberPanel(*this, numberPanelRoot);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    // Builds the listener for one tree. The type has to be set before ShowAsync, because the tree
    // window reads it when it becomes visible.
    const auto open = [](AwakeType type) {
        return [type] {
            Window_Awake::currentType = type;
            ui::Window::ShowAsync(Window_Awake::kName);
        };
    };
    if (heart) heart->onClick.AddListener(open(AwakeType::Heart));
    if (skill) skill->onClick.AddListener(open(AwakeType::Skill));
    if (energy) energy->onClick.AddListener(open(AwakeType::Energy));
    // This button leads to the NPC window instead of a star chart, though it records its type like
    // the others.
    if (accompary)
        accompary->onClick.AddListener([] {
            Window_Awake::currentType = AwakeType::Accompany;
            ui::Window::ShowAsync(kNpcWindow);
        });
    if (auto awake = Module_Awake::instance()) awake->RequestAwakeInfo();
}

void Window_Awakeinit::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    if (numberPanel) numberPanel->Initialize();
}

// Hiding only uninitialises the panel and keeps the object, so OnBecameVisible can initialise the
// same one again; OnClose is what destroys it.
void Window_Awakeinit::OnHide(bool forward) {
    ui::Window::OnHide(forward);
    if (numberPanel) numberPanel->UnInitialize(true);
}

void Window_Awakeinit::OnClose() {
    ui::Window::OnClose();
    DestroyNumberPanel(numberPanel);
}

void Window_Awakeinit::PoolReset() {
    numberPanel.reset();
    ui::Window::PoolReset();
}

// --- detail panel ---

void SkillAwakePanel::Widgets(ui::WidgetBinder& b) {
    b(awakeButton, "content/activation_btn");
    b(buttonText, "content/activation_btn/Text");
    b(cancelButton, "content/levelUpAvailable/close_btn");
    b(closeButton, "content/top/close_button");
    b(bgButton, "bg");
    b(skillName, "content/skillicon/skillicon_name");
    b(skillIcon, "content/skillicon/skillicon_ball");
    b(skillDesc, "content/content_tip/Text");
    b(costNum, "content/levelUpAvailable/Tex_green");
    b(ownNum, "content/levelUpAvailable/Tex_green/Text");
    b(costIcon, "content/levelUpAvailable/ball");
}

// The listeners are added here and removed in Close, so the opened flag also keeps them single: a
// second pass would add them again, and one press would then send two requests.
void SkillAwakePanel::Open(const std::shared_ptr<AwakeInfo>& point, int32_t pointState) {
    if (opened) return;
    opened = true;
    info = point;
    state = pointState;
    enable(true);
    if (awakeButton)
        awakeButton->onClick.AddListener([this] {
            if (info)
                if (auto awake = Module_Awake::instance()) awake->RequestAwakeSkill(info->ID);
            Close();
        });
    for (const auto& b : {cancelButton, closeButton, bgButton})
        if (b) b->onClick.AddListener([this] { Close(); });
    Draw();
}

// Asks the module for the point's state again, since the one given to Open may be out of date
// after a reply. Without the module the old state is drawn.
void SkillAwakePanel::Refresh() {
    auto awake = Module_Awake::instance();
    if (awake && info) state = awake->CheckAwakeState(info.get());
    Draw();
}

void SkillAwakePanel::Draw() {
    if (awakeButton) {
        awakeButton->SetInteractable(state == 0);
        util::UiExtensionMethods::SetGray(awakeButton->transform(), state != 0);
    }
    if (buttonText) {
        // State 0 is the one that can be activated: it gets entry 11 and a live button. State -1
        // gets entry 10 and other values entry 12, both with the button greyed out.
        const int32_t entry = state == 0 ? 11 : state == -1 ? 10 : 12;
        buttonText->SetText(util::TextLookupFunctions::GetEntry(Window_Awakeinit::kText, entry));
    }
    if (!info) return;
    if (skillName) skillName->SetText(info->NameString);
    if (skillDesc) skillDesc->SetText(info->DescString);
    if (skillIcon && info->icon) ui::AtlasHelper::SetIcons(skillIcon, *info->icon);
    // Everything below reads info->cost, so a point without a cost must leave here.
    if (!info->hasCost()) return;
    if (const auto item = boot::ConfigManager::Get<items::PropItemInfo>(info->cost.itemId); item && costIcon) {
        util::ItemIconSource::setItemIcon(costIcon, *item);
        // The terminal reads the cost with its item's name, which the phone shows by its icon.
        if (costNum) engine::SetShownName(*costNum->gameObject(), item->itemName);
    }
    const int64_t owned = Module_Awake::OwnedOf(info->cost.itemId);
    // A negative price counts as affordable. With a price of 50, owning 49 gives false and owning
    // 50 gives true. The result only picks the colour; whether the button works depends on the
    // state alone.
    const bool enough = info->cost.count < 0 || owned >= info->cost.count;
    if (costNum) {
        costNum->SetText(std::to_string(info->cost.count));
        costNum->SetColor(ui::ColorGroup::GetColor(ui::ColorManagerType::IsMatrialEnough, enough));
    }
    if (ownNum)
        ownNum->SetText(
            util::FormatFunctions::Format(util::TextLookupFunctions::GetEntry(Window_Awakeinit::kText, 9), owned));
}

// Does nothing on a panel that is not open, so Window_Awake::OnClose can call it without checking
// first.
void SkillAwakePanel::Close() {
    if (!opened) return;
    opened = false;
    for (const auto& b : {awakeButton, cancelButton, closeButton, bgButton})
        if (b) b->onClick.RemoveAllListeners();
    enable(false);
    if (auto w = parent.lock()) w->ShowNumberPanel(true);
}

// --- tree window ---

void Window_Awake::Widgets(ui::WidgetBinder& b) {
    b(skillAwakeRoot, "skillDetail");
    b(numberPanelRoot, "propNumber_Panel");
}

void Window_Awake::OnOpen() {
    if (skillAwakeRoot) {
        _skillAwake = ui::CustomSecondPanel::Create<SkillAwakePanel>(skillAwakeRoot->transform());
        // The window owns the panel, so the panel points back weakly; a shared pointer here would
        // form a cycle and keep both alive.
        _skillAwake->parent = std::static_pointer_cast<Window_Awake>(shared_from_this());
        _skillAwake->enable(false);
    }
    _numberPanel = MakeNumberPanel(*this, numberPanelRoot);
}

void Window_Awake::ShowNumberPanel(bool on) {
    if (!_numberPanel) return;
    if (on) _numberPanel->Initialize();
    else _numberPanel->UnInitialize(true);
}

void Window_Awake::OnBecameVisible(bool oldState, bool forward, const ui::WindowArgs& args) {
    ui::Window::OnBecameVisible(oldState, forward, args);
    global::Module_Global::ShowGlobalLayerDefault(1, true);
    SwitchCamera(home::CameraShowType::Awake);
    Refresh();
}

// Builds a new chart handle from the chosen tree; it runs on each showing and again whenever the
// awake info changes.
void Window_Awake::Refresh() { awakeHandle = AwakeHandle::Create(currentType, AwakeRoot()); }

void Window_Awake::OnHide(bool forward) {
    ui::Window::OnHide(forward);
    SwitchCamera(home::CameraShowType::Home);
    // The static Destroy is given no handle, so the window's own reference has to be dropped
    // separately.
    AwakeHandle::Destroy();
    awakeHandle.reset();
}

void Window_Awake::OnClose() {
    // Closing an open detail panel initialises the number panel again, so this comes before
    // DestroyNumberPanel, which uninitialises and destroys it.
    if (_skillAwake) _skillAwake->Close();
    _skillAwake.reset();
    DestroyNumberPanel(_numberPanel);
}

void Window_Awake::_ME(core::ModuleEventOf<Module_Awake>& e) {
    const std::string& name = e.moduleEvent;
    if (name == Module_Awake::AwakeInfoChange) return Refresh();
    if (name == Module_Awake::ShowSkillOpenPanel) {
        // The pointer form of any_cast yields null on another type instead of throwing, so an
        // event with unexpected parameters opens nothing.
        auto point = std::any_cast<std::shared_ptr<AwakeInfo>>(&e.param1);
        const auto* state = std::any_cast<int32_t>(&e.param2);
        if (_skillAwake) {
            if (point && state) _skillAwake->Open(*point, *state);
        } else if (point) {
            // With no detail panel to confirm in, the activation is requested at once.
            if (auto awake = Module_Awake::instance()) awake->RequestAwakeSkill(*point);
        }
        ShowNumberPanel(false);
        return;
    }
    if (name == Module_Awake::ResponseSkillOpen) {
        auto reply = std::dynamic_pointer_cast<net::ScAwakeSkillOpen>(e.msg);
        if (!reply) return;
        // A non-zero result is a refusal: it is passed on with the failure text table, and neither
        // the chart nor the panel changes.
        if (reply->result != 0) return global::Module_Global::ShowMessage(Module_Awake::kFailText, reply->result);
        settings::AudioManager::PlaySound(settings::AudioInLogicInfo::audioConst()->clickToSucc);
        if (awakeHandle) awakeHandle->OnFocusPointChange(reply->lastAwakeSkill);
        // The activate button closes the panel right after sending, so this redraw applies when
        // the panel has been opened again before the reply came.
        if (_skillAwake && _skillAwake->opened) _skillAwake->Refresh();
    }
}

void Window_Awake::PoolReset() {
    awakeHandle.reset();
    _skillAwake.reset();
    _numberPanel.reset();
    ui::Window::PoolReset();
}

}  // namespace growth
