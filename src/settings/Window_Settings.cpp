/*
 * Runs the settings window on three working copies, one each for video, audio and input. OnOpen
 * finds the layout objects, binds the toggle groups and loads the stored values before it attaches
 * change handlers; OnBecameVisible then reads where the window was opened from and picks the tabs
 * on each showing. A control's handler writes its field of a copy and rechecks the save button,
 * while the SetCurrent functions go the other way, from a record to the controls. Both directions
 * meet in CheckPresetType, where m_lock breaks the circle. m_actived decides which copy the save
 * and reset buttons work on.
 */
#include "settings/Window_Settings.h"

#include <algorithm>
#include <cmath>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Game.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Graphic.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/text/Format.h"
#include "settings/SettingsManager.h"
#include "util/SceneTree.h"

namespace settings {

// Several hooks get their fallback where they are read, through Or: 0 to 100 for this range, -1
// for the overlay state, 0 for the stage ID and true for leaving.
core::Hook<engine::Vector2()> Window_Settings::Services::touchSensitivityRange{
    "Window_Settings::Services::touchSensitivityRange"};
core::Hook<bool()> Window_Settings::Services::campaignStage{"Window_Settings::Services::campaignStage"};
core::Hook<bool()> Window_Settings::Services::trainingLevel{"Window_Settings::Services::trainingLevel"};
core::Hook<bool()> Window_Settings::Services::pvpLevel{"Window_Settings::Services::pvpLevel"};
core::Hook<int32_t()> Window_Settings::Services::pveStageId{"Window_Settings::Services::pveStageId"};
core::Hook<bool()> Window_Settings::Services::leavingAllowed{"Window_Settings::Services::leavingAllowed"};
core::Hook<void()> Window_Settings::Services::leaveFight{"Window_Settings::Services::leaveFight"};
core::Hook<void(int32_t text, int32_t index)> Window_Settings::Services::showMessage{
    "Window_Settings::Services::showMessage"};
core::Hook<int32_t()> Window_Settings::Services::overlayState{"Window_Settings::Services::overlayState"};
core::Hook<void(int32_t state)> Window_Settings::Services::restoreOverlay{"Window_Settings::Services::restoreOverlay"};
core::Hook<void(int32_t layer)> Window_Settings::Services::overlayLayer{"Window_Settings::Services::overlayLayer"};
core::Hook<void(bool topRightBar)> Window_Settings::Services::showOverlay{"Window_Settings::Services::showOverlay"};
core::Hook<std::optional<Window_Settings::Services::StarCondition>(int32_t index)>
    Window_Settings::Services::chaseCondition{"Window_Settings::Services::chaseCondition"};
core::Hook<float(int32_t type)> Window_Settings::Services::stageStatistic{"Window_Settings::Services::stageStatistic"};
core::Hook<std::optional<int32_t>()> Window_Settings::Services::playerWeapon{"Window_Settings::Services::playerWeapon"};
core::Hook<std::string(int32_t itemId)> Window_Settings::Services::itemName{"Window_Settings::Services::itemName"};

namespace {

// The page numbers are also the indexes in m_tabs and the names of the children of "menu" and
// "panel", so renumbering a page means renaming layout objects too.
constexpr int32_t kPageVideo = 0, kPageAudio = 1, kPageConditions = 2, kPageCombos = 3, kPageInput = 4;

// Toggles carry their value as their object's name: "60" gives 60. A missing object or a name that
// doesn't start with a number gives 0, which is also a valid page and level.
int32_t NameNumber(const engine::Toggle& t) {
    auto go = t.gameObject();
    if (!go) return 0;
    try {
        return std::stoi(go->name());
    } catch (...) {
        return 0;
    }
}

// The listener keeps a bare window pointer, so the window has to outlive the button's listener. A
// button that wasn't found is skipped.
void OnClick(const std::shared_ptr<engine::Button>& b, Window_Settings* w, void (Window_Settings::*method)(),
             const char* name) {
    if (b) b->onClick.AddListener([w, method] { (w->*method)(); }, w, name);
}

}  // namespace

// --- ToggleChoice ---

void Window_Settings::ToggleChoice::Bind(const std::shared_ptr<engine::GameObject>& group) {
    // Collects the toggles of the group's direct children. With no group the list stays empty, and
    // Find and TurnOn then do nothing.
    toggles.clear();
    if (!group) return;
    for (const auto& c : group->children())
        if (auto t = c->GetComponent<engine::Toggle>()) toggles.push_back(t);
    for (const auto& t : toggles) {
        // The listener captures this ToggleChoice by address, so it must not be moved or copied
        // elsewhere once bound. It looks up onOn only when a toggle changes, which lets
        // InitializePanels set the handler after binding.
        engine::Toggle* raw = t.get();
        t->onValueChanged.AddListener(
            [this, raw](bool on) {
                // A switch turns one toggle on and another off; passing on only the "on" half
                // gives one report per choice.
                if (on && onOn) onOn(*raw);
            },
            this, "OnToggleOn");
    }
}

// Gives the first toggle whose object has this name, or null.
std::shared_ptr<engine::Toggle> Window_Settings::ToggleChoice::Find(const std::string& name) const {
    for (const auto& t : toggles)
        if (auto go = t->gameObject(); go && go->name() == name) return t;
    return nullptr;
}

// The others are turned off as well: a group whose page is hidden does not do it, and when the page first shows and
// its toggles join the group, the group keeps the first one on it meets and raises its handler.
void Window_Settings::ToggleChoice::TurnOn(const std::string& name) {
    // An unknown name leaves the set as it is. The chosen toggle goes on before the others go off,
    // so the set is not left with none on in between.
    const auto on = Find(name);
    if (!on) return;
    on->SetIsOn(true);
    for (const auto& t : toggles)
        if (t != on) t->SetIsOn(false);
}

// --- set-up ---

void Window_Settings::Widgets(ui::WidgetBinder& b) {
    // Paths start at the window's root. The overall and the voice slider share the name
    // "phonetics_slider" and differ only in their parent row. The code below checks these members
    // for null before use.
    b(m_btnReset, "panel/buttons/group1/btnReset");
    b(m_btnSave, "panel/buttons/group1/btnSave");
    b(m_btnBack, "panel/buttons/group0/backtogame");
    b(m_btnQuit, "panel/buttons/group0/endcombat");
    b(m_marker, "menu/2/selectbox");
    b(m_postEffect, "panel/0/houchuli_quality/houchuli_switch");
    b(m_hdr, "panel/0/HDR_quality/HDR_switch");
    b(m_dof, "panel/0/DOF_quality/DOF_switch");
    b(m_hd, "panel/0/gaoqing_quality/gaoqing_switch");
    b(m_volume, "panel/1/game_all/phonetics_slider");
    b(m_bgmVolume, "panel/1/game_music/music_slider");
    b(m_voiceVolume, "panel/1/game_phonetics/phonetics_slider");
    b(m_soundVolume, "panel/1/game_sound/game_slider");
    b(m_touchSensitivity, "panel/4/touch/slider");
    b(m_conditionTrans, "panel/2");
}

void Window_Settings::OnOpen() {
    m_actived = 0;
    m_globalLayerState = -1;
    // The origin isn't known yet, so UpdateTexts below writes the title for "not from a fight";
    // OnBecameVisible writes it again once it has read the arguments.
    m_fromSystem = m_fromCombat = false;
    m_conditionInitialized = m_comboInitialized = false;
    auto root = gameObject();
    if (!root) return;
    // Ten slots, so that an input code is directly its index. An icon the layout lacks leaves null
    // in its slot, and the combo page passes over it.
    m_comboIcons.assign(10, nullptr);
    for (int i = 0; i < 10; ++i)
        if (auto go = root->Find("panel/3/des/i" + std::to_string(i)))
            m_comboIcons[static_cast<std::size_t>(i)] = go->GetComponent<engine::Image>();
    auto menu = root->Find("menu");
    auto panel = root->Find("panel");
    m_tabs.clear();
    if (menu)
        for (int i = 0; i < menu->childCount(); ++i) {
            // Children are found by name, not by position, so m_tabs[3] is page 3 even if the
            // layout orders its children differently. A page without a panel keeps null there.
            const std::string n = std::to_string(i);
            m_tabs.emplace_back(menu->FindChild(n), panel ? panel->FindChild(n) : nullptr);
        }
    // Remembered because UpdateTabs moves the marker under other tabs and has to put it at this
    // same offset again.
    if (m_marker) m_markerPos = m_marker->anchoredPosition();
    m_menu.Bind(menu);
    m_quality.Bind(root->Find("panel/0/game_quality/gametoggle_group"));
    m_fps.Bind(root->Find("panel/0/fps_quality/fpstoggle_group"));
    m_msaa.Bind(root->Find("panel/0/aa_quality/aatoggle_group"));
    m_effect.Bind(root->Find("panel/0/effect_quality/effecttoggle_group"));
    m_movementType.Bind(root->Find("panel/4/movement/toggles"));
    OnClick(m_btnReset, this, &Window_Settings::Reset, "Reset");
    OnClick(m_btnSave, this, &Window_Settings::OnBtnSave, "OnBtnSave");
    OnClick(m_btnBack, this, &Window_Settings::OnReturn, "OnReturn");
    OnClick(m_btnQuit, this, &Window_Settings::OnBtnQuit, "OnBtnQuit");
    UpdateTexts();
    InitializePanels();
}

// Writes one row of a text table into the label at a path. If the table, the object or its text
// component is missing, the label keeps what it shows.
void Window_Settings::SetText(int32_t table, const std::string& path, int32_t row) {
    auto record = boot::ConfigManager::Get<boot::ConfigText>(table);
    auto go = record && gameObject() ? gameObject()->Find(path) : nullptr;
    if (auto text = go ? go->GetComponent<engine::Text>() : nullptr) text->SetText((*record)[row]);
}

void Window_Settings::UpdateTexts() {
    SetText(9100, "publicbg/setting_title", m_fromCombat ? 0 : 1);
    // Rows 2 to 6 hold the five page names: page 3 takes row 5.
    for (int i = 0; i < 5; ++i) SetText(9100, "menu/" + std::to_string(i) + "/label", 2 + i);
    SetText(9101, "panel/buttons/group1/btnReset/label", 0);
    SetText(9101, "panel/buttons/group1/btnSave/label", 1);
    SetText(9101, "panel/buttons/group0/backtogame/label", 2);
    // Chosen when the window opens; of these labels only the title is written again on later
    // showings.
    SetText(9101, "panel/buttons/group0/endcombat/label", Services::trainingLevel() ? 3 : 4);
    SetText(9102, "panel/0/game_quality/quality_text", 1);
    for (int i = 0; i < 5; ++i)
        SetText(9102, "panel/0/game_quality/gametoggle_group/" + std::to_string(i) + "/Text", 2 + i);
    SetText(9102, "panel/0/fps_quality/fps_text", 7);
    SetText(9102, "panel/0/fps_quality/thirtyText", 9);
    SetText(9102, "panel/0/fps_quality/sixtyText", 10);
    SetText(9102, "panel/0/aa_quality/aa_text", 11);
    SetText(9102, "panel/0/aa_quality/closeText", 12);
    SetText(9102, "panel/0/aa_quality/fourText", 13);
    SetText(9102, "panel/0/aa_quality/eightText", 14);
    SetText(9102, "panel/0/houchuli_quality/houchuli_text", 15);
    SetText(9102, "panel/0/HDR_quality/HDR_text", 16);
    SetText(9102, "panel/0/gaoqing_quality/gaoqing_text", 17);
    for (int i = 0; i < 4; ++i) SetText(9102, "panel/0/effect_quality/" + std::to_string(i) + "_Text", 18 + i);
    SetText(9102, "panel/0/HDR_quality/DOF_text", 22);
    // The position in this array is the row in table 9103, so the order matters: row 2 is the
    // sound label and row 3 the music label.
    const char* audio[] = {"panel/1/sound_text", "panel/1/game_all/Text", "panel/1/game_sound/Text",
                           "panel/1/game_music/Text", "panel/1/game_phonetics/Text"};
    for (int i = 0; i < 5; ++i) SetText(9103, audio[i], i);
    SetText(9104, "panel/4/movement/text", 0);
    for (int i = 0; i < 3; ++i) SetText(9104, "panel/4/movement/toggles/" + std::to_string(i) + "/label", 1 + i);
    SetText(9104, "panel/4/touch/text", 4);
    SetText(9206, "panel/3/des/content", 2);
}

void Window_Settings::InitializePanels() {
    if (m_touchSensitivity) {
        // The limits go in before the value, so that the stored sensitivity is not set against the
        // limits the layout came with.
        const engine::Vector2 range = Services::touchSensitivityRange.Or(engine::Vector2{0.0f, 100.0f});
        m_touchSensitivity->SetMinValue(range.x);
        m_touchSensitivity->SetMaxValue(range.y);
    }
    // The values now in effect are set first; SetCurrentAudio below then writes those of the
    // stored record to the same sliders.
    if (m_volume) m_volume->SetValue(SettingsManager::volume());
    if (m_bgmVolume) m_bgmVolume->SetValue(SettingsManager::bgmVolume());
    if (m_voiceVolume) m_voiceVolume->SetValue(SettingsManager::voiceVolume());
    if (m_soundVolume) m_soundVolume->SetValue(SettingsManager::soundVolume());
    if (m_touchSensitivity) m_touchSensitivity->SetValue(SettingsManager::touchSensitivity());
    // Forced, because the copies start as default records: stored settings equal to the defaults
    // would otherwise return early and leave the controls as the layout has them.
    SetCurrent(SettingsManager::current(), true);
    SetCurrentAudio(SettingsManager::currentAudio(), true);
    SetCurrentInput(SettingsManager::currentInput(), true);

    // Only now the change handlers: the loads above change nothing.
    m_menu.onOn = [this](engine::Toggle& t) { OnMenuChanged(t); };
    // A player's choice of quality loads that preset through SetCurrent into the other video
    // controls. When CheckPresetType turns the toggle instead, m_lock makes SetCurrent return at
    // once, so nothing is loaded.
    m_quality.onOn = [this](engine::Toggle& t) {
        auto go = t.gameObject();
        SetCurrent(VideoSettings::GetFromLevel(go ? std::optional<std::string>(go->name()) : std::nullopt, m_current),
                   false);
    };
    // A single changed field may make the copy match another preset or none, so each video handler
    // ends in CheckPresetType, which also rechecks the save button.
    m_fps.onOn = [this](engine::Toggle& t) {
        m_current.FPS = NameNumber(t);
        CheckPresetType();
    };
    m_msaa.onOn = [this](engine::Toggle& t) {
        m_current.MSAA = NameNumber(t);
        CheckPresetType();
    };
    m_effect.onOn = [this](engine::Toggle& t) {
        m_current.effectLevel = NameNumber(t);
        CheckPresetType();
    };
    // One helper serves the four switches through a pointer to the field. Unlike the toggle
    // groups, these report both on and off, as each stands alone.
    auto flag = [this](const std::shared_ptr<engine::Toggle>& t, bool VideoSettings::*field) {
        if (!t) return;
        t->onValueChanged.AddListener(
            [this, field](bool on) {
                m_current.*field = on;
                CheckPresetType();
            },
            this, "OnSwitch");
    };
    flag(m_postEffect, &VideoSettings::postEffect);
    flag(m_hdr, &VideoSettings::HDR);
    flag(m_dof, &VideoSettings::DOF);
    flag(m_hd, &VideoSettings::HD);
    // Input settings have no presets, so checking the save button is enough.
    m_movementType.onOn = [this](engine::Toggle& t) {
        m_currentInput.movementType = NameNumber(t);
        CheckBtnSave();
    };
    // SettingsManager::volume and its siblings are overloaded as getter and setter; the type of
    // the parameter "live" selects the setter that takes a float.
    auto volume = [this](const std::shared_ptr<engine::Slider>& s, void (*live)(float), float AudioSettings::*field) {
        if (!s) return;
        s->onValueChanged.AddListener(
            [this, live, field](float v) {
                live(v);  // heard at once
                m_currentAudio.*field = v;
                CheckBtnSave();
            },
            this, "OnVolume");
    };
    volume(m_volume, &SettingsManager::volume, &AudioSettings::volume);
    volume(m_bgmVolume, &SettingsManager::bgmVolume, &AudioSettings::bgmVolume);
    volume(m_voiceVolume, &SettingsManager::voiceVolume, &AudioSettings::voiceVolume);
    volume(m_soundVolume, &SettingsManager::soundVolume, &AudioSettings::soundVolume);
    if (m_touchSensitivity)
        m_touchSensitivity->onValueChanged.AddListener(
            [this](float v) {
                SettingsManager::touchSensitivity(v);
                m_currentInput.touchSensitivity = v;
                CheckBtnSave();
            },
            this, "OnTouchSensitivity");
}

// --- showing ---

void Window_Settings::OnBecameVisible(bool, bool, const ui::WindowArgs& args) {
    // An argument that isn't an int32_t gives a null pointer, hence origin -1 and both flags
    // false. Without arguments the flags keep their values from before.
    if (!args.empty()) {
        const int32_t* from = std::any_cast<int32_t>(&args[0]);
        const int32_t origin = from ? *from : -1;
        m_fromSystem = origin == 0;
        m_fromCombat = origin == 1;
    }
    // Kept so that OnReturn or OnBtnQuit can put the overlay back as it was before this showing.
    m_globalLayerState = Services::overlayState.Or(-1);
    // The overlay is given this window's sorting order for as long as the window shows; leaving
    // hands it -1 again.
    if (m_behaviour && m_behaviour->canvas) Services::overlayLayer(m_behaviour->canvas->sortingOrder);
    Services::showOverlay(!m_fromCombat);
    SetText(9100, "publicbg/setting_title", m_fromCombat ? 0 : 1);
    // Not forced: the controls are touched only if the copy differs from the stored record. This
    // comes before UpdateTabs, whose call of OnMenuChanged compares the copies for the save
    // button.
    SetCurrent(SettingsManager::current(), false);
    SetCurrentAudio(SettingsManager::currentAudio(), false);
    UpdateTabs();
    // OnReturn ends the pause under the same condition, so the two tests have to stay alike.
    if (InFightOutsidePvp()) core::Game::paused(true);

    if (m_btnQuit) {
        // Leaving is offered only to a fight: opened from the system window there is no fight to leave.
        if (auto go = m_btnQuit->gameObject()) go->SetActive(m_fromCombat);
        // With stage ID 1 the button is disabled whatever leavingAllowed would say. It stays
        // visible but can't be pressed.
        bool enabled = Services::pveStageId.Or(0) != 1;
        enabled = enabled && Services::leavingAllowed.Or(true);
        m_btnQuit->SetInteractable(enabled);
    }
}

void Window_Settings::UpdateTabs() {
    const bool campaign = Services::campaignStage();
    int32_t selected = kPageVideo;
    // From a fight the window starts on the star conditions in a campaign stage that isn't a
    // training level, and on the combos otherwise. Not from a fight it starts on video.
    if (m_fromCombat) selected = !campaign || Services::trainingLevel() ? kPageCombos : kPageConditions;
    for (int32_t i = 0; i < static_cast<int32_t>(m_tabs.size()); ++i) {
        const auto& [toggle, panel] = m_tabs[static_cast<std::size_t>(i)];
        // A campaign training level shows both fight tabs, although the combos are the page
        // selected first.
        const bool shown = i == kPageConditions ? m_fromCombat && campaign : i == kPageCombos ? m_fromCombat : true;
        if (toggle) toggle->SetActive(shown);
        if (panel) panel->SetActive(i == selected);
        // The marker and the toggle below concern the selected tab only.
        if (i != selected || !toggle) continue;
        if (m_marker) {
            if (auto go = m_marker->gameObject()) go->SetParent(toggle, false);
            // The marker has a new parent now, so its offset is set again to sit in this tab as it
            // did in its first one.
            m_marker->SetAnchoredPosition(m_markerPos);
        }
        if (auto t = toggle->GetComponent<engine::Toggle>()) {
            // Setting a toggle that is already on brings no change to report, so the handler is
            // called directly; otherwise turning it on reaches OnMenuChanged through m_menu.
            // Either way m_actived ends up as the selected page.
            if (t->isOn()) OnMenuChanged(*t);
            else t->SetIsOn(true);
        }
    }
    // Reads back the active flags the loop has just set; the size test covers a menu with fewer
    // tabs.
    auto shown = [this](int32_t page) {
        return page < static_cast<int32_t>(m_tabs.size()) && m_tabs[static_cast<std::size_t>(page)].first &&
               m_tabs[static_cast<std::size_t>(page)].first->activeSelf();
    };
    // Both pages are filled whenever their tab can be reached, not just when selected, because
    // OnMenuChanged fills nothing when the player switches to them later.
    if (shown(kPageConditions)) UpdateConditionPanel();
    if (shown(kPageCombos)) UpdateComboPanel();
}

// --- the stage's star conditions ---

void Window_Settings::UpdateConditionPanel() {
    if (!Services::campaignStage()) return;
    // Rows, targets and descriptions are made once per opening; OnOpen clears the flag. Only the
    // progress is read anew on each showing, by the Refresh calls below.
    if (!m_conditionInitialized && m_conditionTrans) {
        m_conditionInitialized = true;
        m_conditionItems.clear();
        // The index pairs a row with its condition: "condition_01" shows condition 0.
        for (int32_t i = 0; i < static_cast<int32_t>(m_childNames.size()); ++i) {
            auto child = m_conditionTrans->gameObject()
                             ? m_conditionTrans->gameObject()->FindChild(m_childNames[static_cast<std::size_t>(i)])
                             : nullptr;
            auto row = ui::CustomSecondPanel::Create<ChaseConditionItem>(child ? child->transform() : nullptr);
            row->SetPreviewCondition(Services::chaseCondition(i));
            m_conditionItems.push_back(row);
        }
    }
    for (const auto& row : m_conditionItems) row->Refresh();
}

void Window_Settings::ChaseConditionItem::SetPreviewCondition(const std::optional<Services::StarCondition>& condition) {
    // Without a condition the row keeps its earlier type and target (at first Health and 0) and
    // the description text it has.
    if (!condition) return;
    type = condition->type;
    tarValue = condition->value;
    if (m_descriptionText) m_descriptionText->SetText(condition->description);
}

// For the statistics where less is better the target itself already fails: with a limit of 3 hits,
// 2 passes and 3 doesn't. For the others reaching it is enough: a target of 30 passes at 30.
bool Window_Settings::ChaseConditionItem::IsComplete(float value) const {
    for (auto less : CHECK_LESS_VALUE)
        if (type == less) return value < static_cast<float>(tarValue);
    return value >= static_cast<float>(tarValue);
}

void Window_Settings::ChaseConditionItem::Refresh() {
    float value = Services::stageStatistic(type);
    // Only the displayed number changes: 59.8 seconds against a target of 60 reads "59/60", and as
    // targets are whole numbers, 59.8 and 59 compare alike.
    if (type == GameTime) value = std::floor(value);
    complete = IsComplete(value);
    if (m_completeObj) m_completeObj->SetActive(complete);
    if (m_uncompleteObj) m_uncompleteObj->SetActive(!complete);
    // This text lies under the "uncomplete" frame, so it is seen only until the condition is met.
    if (m_processText) m_processText->SetText(util::FormatFunctions::Format("{0}/{1}", value, tarValue));
}

// --- the weapon's combos ---

void Window_Settings::UpdateComboPanel() {
    // Built once per opening, with the weapon held at that moment. The flag is set before the
    // early returns, so a build that stops halfway isn't tried again until the window is next
    // opened.
    if (m_comboInitialized) return;
    m_comboInitialized = true;
    auto root = gameObject();
    if (!root) return;
    const auto weapon = Services::playerWeapon();
    const std::string weaponName = weapon ? Services::itemName(*weapon) : std::string();
    if (auto record = boot::ConfigManager::Get<boot::ConfigText>(9207))
        if (auto go = root->Find("panel/3/title"))
            if (auto text = go->GetComponent<engine::Text>())
                text->SetText(util::FormatFunctions::Format((*record)[0], weapon ? weaponName : std::string("null")));

    // Combos are looked up by the weapon's item ID. With no weapon or no record the list stays
    // empty, and the loop below just hides the rows.
    std::vector<std::shared_ptr<ComboInputInfo::SpellGroup>> groups;
    if (weapon)
        if (auto combos = boot::ConfigManager::Get<ComboInputInfo>(*weapon)) groups = combos->groups;
    auto content = root->Find("panel/3/combolist/Viewport/Content");
    auto tpl = root->Find("panel/3/combolist/template");
    if (!content || !tpl) return;
    // Counted before the loop, since new rows become children of the same object and would change
    // the count.
    const int32_t rows = content->childCount();
    // Rows are reused first: 5 groups with 3 rows fill those 3 and clone 2 more, while 3 groups
    // with 5 rows hide the last 2.
    for (int32_t i = 0; i < std::max(static_cast<int32_t>(groups.size()), rows); ++i) {
        if (i >= static_cast<int32_t>(groups.size())) {
            content->GetChild(i)->SetActive(false);
            continue;
        }
        auto row = i < rows ? content->GetChild(i) : engine::GameObject::Instantiate(tpl);
        row->SetName(std::to_string(i));
        row->SetActive(true);
        util::SceneTreeFunctions::AddChild(content->transform(), row->transform());
        if (groups[static_cast<std::size_t>(i)]) SetSingleComboSpell(row, *groups[static_cast<std::size_t>(i)]);
    }
    // Hidden only after the cloning; the clones are switched on one by one above.
    tpl->SetActive(false);
}

void Window_Settings::SetSingleComboSpell(const std::shared_ptr<engine::GameObject>& row,
                                          const ComboInputInfo::SpellGroup& group) {
    auto texts = boot::ConfigManager::Get<boot::ConfigText>(9207);
    // Each row of table 9207 is a pattern for one value: 1 for the group name, 2 for a combo's
    // name and 3 for its rage; row 0 served the page title.
    auto setText = [&](const std::shared_ptr<engine::GameObject>& go, int32_t index, const util::FormatArg& arg) {
        auto text = go ? go->GetComponent<engine::Text>() : nullptr;
        if (text && texts) text->SetText(util::FormatFunctions::Format((*texts)[index], arg));
    };
    setText(row->Find("group"), 1, group.group.value_or(std::string()));
    // A group without a list counts as empty and gives a row 35 high; three combos give 35 + 3 *
    // 50 = 185.
    const std::vector<std::shared_ptr<ComboInputInfo::SingleSpell>> combos =
        group.spells.value_or(std::vector<std::shared_ptr<ComboInputInfo::SingleSpell>>{});
    // The list lays the rows out by this height: one entry line per combo below the group title.
    row->GetOrAddComponent<engine::LayoutElement>()->minHeight = 35.0f + 50.0f * static_cast<float>(combos.size());
    auto spells = row->Find("spells");
    // The first entry is what further ones are cloned from, so without it no combos can be listed.
    if (!spells || spells->childCount() == 0) return;
    const int32_t entries = spells->childCount();
    auto first = spells->GetChild(0);
    for (int32_t j = 0; j < std::max(static_cast<int32_t>(combos.size()), entries); ++j) {
        // The size is tested first, so the index is valid when the combo is tested for null. A
        // null combo hides its entry and leaves a gap, as the others keep their places.
        if (j >= static_cast<int32_t>(combos.size()) || !combos[static_cast<std::size_t>(j)]) {
            if (j < entries) spells->GetChild(j)->SetActive(false);
            continue;
        }
        const auto& spell = *combos[static_cast<std::size_t>(j)];
        auto entry = j < entries ? spells->GetChild(j) : engine::GameObject::Instantiate(first);
        entry->SetName(std::to_string(j));
        entry->SetActive(true);
        util::SceneTreeFunctions::AddChild(spells->transform(), entry->transform());
        // The step of 50 matches the height per combo reckoned above: entry 2 sits at -100. Change
        // both together.
        if (auto rt = entry->rectTransform()) rt->SetAnchoredPosition({0.0f, -50.0f * static_cast<float>(j)});
        // The colour goes in as a rich-text tag around the name, before the table's pattern is
        // applied.
        setText(entry->Find("spellName"), 2,
                "<color=" + configxml::ConfigExtendedMethods::ToXml(spell.textColor) + ">" + spell.spellName +
                    "</color>");
        if (auto rage = entry->Find("rage")) {
            // The rage label is hidden for 0 or less, and its text is then left alone.
            rage->SetActive(spell.rage > 0);
            if (spell.rage > 0) setText(rage, 3, spell.rage);
        }
        if (auto image = entry->GetComponent<engine::Image>()) image->SetColor(spell.backColor);
        auto icons = entry->Find("icons");
        if (!icons) continue;
        // A reused entry still has its old icons, and a clone has those of the first entry, which
        // is already filled by then. Without clearing, the new ones would be added to them.
        util::SceneTreeFunctions::ClearChildrenImmediate(icons->transform());
        const auto inputs = spell.inputs.value_or(std::vector<int32_t>{});
        for (int32_t code : inputs) {
            // Keeps the index within the ten slots. Code 0 has a slot but isn't drawn. A code that
            // occurs twice gets two icons.
            if (code < 1 || code > 9) continue;
            auto icon = m_comboIcons[static_cast<std::size_t>(code)];
            auto iconGo = icon ? icon->gameObject() : nullptr;
            if (!iconGo) continue;
            auto copy = engine::GameObject::Instantiate(iconGo);
            copy->SetName(std::to_string(code));
            copy->SetActive(true);
            util::SceneTreeFunctions::AddChild(icons->transform(), copy->transform());
            // Set after the icon has joined its new parent, so it ends with the same turn as the
            // icon it was copied from.
            copy->transform()->SetLocalRotation(iconGo->transform()->localRotation());
        }
    }
}

// Records the page that save, reset and the save button's state go by. It doesn't move the marker
// or switch panels.
void Window_Settings::OnMenuChanged(engine::Toggle& toggle) {
    m_actived = NameNumber(toggle);
    if (m_actived != kPageConditions && m_actived != kPageCombos) CheckBtnSave();
}

// --- the copies ---

void Window_Settings::SetCurrent(const VideoSettings& settings, bool force) {
    // Tested before force, so while CheckPresetType turns the quality toggle even a forced load is
    // refused.
    if (m_lock) return;
    if (!force && settings.EqualsTo(m_current)) return;
    // The copy is complete before any control moves. Each handler then writes only its own field,
    // so the lines below can go on reading the others from m_current.
    m_current = settings;
    CheckPresetType();
    // The controls' handlers run as for a player's change.
    m_fps.TurnOn(m_current.FPS < 50 ? "30" : "60");
    // Values between the offered ones go to the lower toggle: 1 gives "0", 3 gives "2", and 4 or
    // more gives "4".
    m_msaa.TurnOn(m_current.MSAA < 2 ? "0" : m_current.MSAA < 4 ? "2" : "4");
    // Keeps the name within the toggles "0" to "3": a level of 7 turns on "3".
    m_effect.TurnOn(std::to_string(std::clamp(m_current.effectLevel, 0, 3)));
    if (m_postEffect) m_postEffect->SetIsOn(m_current.postEffect);
    if (m_hdr) m_hdr->SetIsOn(m_current.HDR);
    if (m_dof) m_dof->SetIsOn(m_current.DOF);
    if (m_hd) m_hd->SetIsOn(m_current.HD);
}

// The quality toggle follows the preset the copy equals ("4": none); applying presets is blocked meanwhile.
void Window_Settings::CheckPresetType() {
    // Turning the quality toggle runs its handler, which would load a whole preset over the
    // player's single change; the lock stops that.
    m_lock = true;
    // Has to come before type is read, as the handlers change single fields and leave type as it
    // was.
    m_current.Check();
    m_quality.TurnOn(std::to_string(static_cast<int32_t>(m_current.type)));
    m_lock = false;
    CheckBtnSave();
}

void Window_Settings::SetCurrentAudio(const AudioSettings& settings, bool force) {
    if (!force && settings.EqualsTo(m_currentAudio)) return;
    // Assigned before the sliders move, so that a slider's handler writes into the new copy and
    // not the old one.
    m_currentAudio = settings;
    if (m_volume) m_volume->SetValue(settings.volume);
    if (m_bgmVolume) m_bgmVolume->SetValue(settings.bgmVolume);
    if (m_voiceVolume) m_voiceVolume->SetValue(settings.voiceVolume);
    if (m_soundVolume) m_soundVolume->SetValue(settings.soundVolume);
    CheckBtnSave();
}

void Window_Settings::SetCurrentInput(const InputSettings& settings, bool force) {
    if (!force && settings.EqualsTo(m_currentInput)) return;
    m_currentInput = settings;
    // Clamped to the three toggles "0" to "2": a stored 5 turns on "2".
    m_movementType.TurnOn(std::to_string(std::clamp(settings.movementType, 0, 2)));
    if (m_touchSensitivity) m_touchSensitivity->SetValue(settings.touchSensitivity);
    CheckBtnSave();
}

void Window_Settings::CheckBtnSave() {
    // The two fight pages have nothing to save, so the button stays as it was.
    if (!m_btnSave || m_actived == kPageConditions || m_actived == kPageCombos) return;
    bool differs = false;
    // Only the copy of the page in front counts: an unsaved volume doesn't enable the button on
    // the video page.
    if (m_actived == kPageVideo) differs = !m_current.EqualsTo(SettingsManager::current());
    else if (m_actived == kPageAudio) differs = !m_currentAudio.EqualsTo(SettingsManager::currentAudio());
    else differs = !m_currentInput.EqualsTo(SettingsManager::currentInput());
    m_btnSave->SetInteractable(differs);
}

// --- buttons ---

void Window_Settings::OnBtnSave() {
    if (m_actived == kPageVideo) SettingsManager::current(m_current);
    else if (m_actived == kPageAudio) SettingsManager::currentAudio(m_currentAudio);
    else if (m_actived == kPageInput) SettingsManager::currentInput(m_currentInput);
    // The copy has just become the current record, so this check disables the button until the
    // next change.
    CheckBtnSave();
    engine::KeyValueStore::Shared().Save();
    Services::showMessage(9105, 0);
}

void Window_Settings::Reset() {
    // The recommended values go into the copy and the controls only; they become the current
    // record when the player saves.
    if (m_actived == kPageVideo) SetCurrent(SettingsManager::recommend(), true);
    else if (m_actived == kPageAudio) SetCurrentAudio(SettingsManager::recommendAudio(), false);
    else if (m_actived == kPageInput) SetCurrentInput(SettingsManager::recommendInput(), true);
}

void Window_Settings::OnReturn() {
    // A press while the window is still animating is ignored, so the steps below don't run a
    // second time during the closing.
    if (animating()) return;
    // Volumes heard but not saved go back to the stored ones.
    if (!m_currentAudio.EqualsTo(SettingsManager::currentAudio())) SettingsManager::UpdateCurrentAudio();
    // Edits that weren't saved are dropped here, as the copies and controls return to the stored
    // records.
    SetCurrent(SettingsManager::current(), false);
    SetCurrentAudio(SettingsManager::currentAudio(), false);
    SetCurrentInput(SettingsManager::currentInput(), false);
    Services::restoreOverlay(m_globalLayerState);
    Services::overlayLayer(-1);
    Hide(false, false, 1.0f);
    if (m_fromSystem) ShowAsync("window_system");
    // Cleared once used, so a later showing without arguments doesn't lead back to the system
    // window. m_fromCombat must stay, as the next line depends on it.
    m_fromSystem = false;
    if (InFightOutsidePvp()) core::Game::paused(false);
}

void Window_Settings::OnBtnQuit() {
    // This path doesn't go through OnReturn, so the overlay is handed back here, before the fight
    // is left.
    Services::restoreOverlay(m_globalLayerState);
    Services::overlayLayer(-1);
    Services::leaveFight();
}

void Window_Settings::PoolReset() {
    // Puts the window's own state back to its start values. m_childNames stays, since it holds
    // fixed layout names.
    m_actived = 0;
    m_globalLayerState = -1;
    m_fromSystem = m_fromCombat = m_lock = false;
    m_markerPos = {};
    m_tabs.clear();
    m_conditionItems.clear();
    m_conditionInitialized = m_comboInitialized = false;
    m_comboIcons.clear();
    m_current = {};
    m_currentAudio = {};
    m_currentInput = {};
    // Emptied in place, so the addresses held by the toggle listeners stay valid; with onOn gone,
    // such a listener does nothing until InitializePanels sets a new handler.
    for (auto* c : {&m_menu, &m_quality, &m_fps, &m_msaa, &m_effect, &m_movementType}) *c = {};
    ui::Window::PoolReset();
}

}  // namespace settings
