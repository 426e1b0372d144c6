// The settings window on the composed client: its pages by where it was opened from, the edited copies and the
// live volumes, saving and storing one page, the recommendation, and leaving.

#include "boot/GeneralConfigInfo.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/EventManager.h"
#include "engine/assets/AssetObject.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/ui/LayoutElement.h"
#include "features/chase/ChaseTask.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/TaskInfo.h"
#include "features/global/Module_Global.h"
#include "settings/SettingsManager.h"
#include "settings/Window_Settings.h"
#include "combat/creature/Creature.h"
#include "level/battle/Module_Battle.h"
#include "stage/Module_PVE.h"
#include "stage/StageInfo.h"
#include "ui/window/WindowFixture.h"
#include "TapTabs.h"

namespace settingstest {
namespace {

using settings::AudioSettings;
using settings::InputSettings;
using settings::SettingsManager;
using settings::VideoSettings;
using settings::Window_Settings;
using Services = Window_Settings::Services;

// Opens the window over a system menu or a fight and reads its members directly. The helpers set
// up the level, the stage and the campaign task separately, because the window's pages depend on
// all three; they have to be in place before it opens.
class WindowSettingsTest : public windowtest::WindowTest {
protected:
    // Waits for the callback and lets the window settle, so pages and toggles are final on return.
    // The result is null when no window came or it has another class, so assert it before use.
    std::shared_ptr<Window_Settings> Open(int32_t from) {
        std::shared_ptr<ui::Window> got;
        // The one value in the list tells the window where it was opened from: 0 for the system
        // window, 1 for a fight.
        ui::Window::ShowAsync(Window_Settings::kName, 1.0f, [&](const std::shared_ptr<ui::Window>& w) { got = w; }, {},
                              false, {from});
        EXPECT_TRUE(Until([&] { return got != nullptr; }));
        Settle();
        return std::dynamic_pointer_cast<Window_Settings>(got);
    }
    // Looks at the page's entry in the menu, the first of the pair, which can be visible while the
    // page itself is closed. The index is not checked, so it must stay below the number of tabs.
    static bool Shown(const std::shared_ptr<Window_Settings>& w, int page) {
        return w->m_tabs[static_cast<std::size_t>(page)].first->activeSelf();
    }
    // Looks at the page itself, the second of the pair. It shares its name with the opener above
    // and is told apart by its arguments.
    static bool Open(const std::shared_ptr<Window_Settings>& w, int page) {
        return w->m_tabs[static_cast<std::size_t>(page)].second->activeSelf();
    }
    // A missing toggle counts as off, so a true result also proves that the toggle exists.
    static bool On(const Window_Settings::ToggleChoice& c, const char* name) {
        return c.Find(name) && c.Find(name)->isOn();
    }

    // The data's level records and general settings (the training level, the home level).
    static void LoadDataTables() {
        std::vector<std::shared_ptr<engine::AssetObject>> tables;
        // Each table's file carries the table's name plus .xml, so the name serves for both the
        // reading and the loading.
        for (const auto& [name, type] : {std::pair{"config_levelinfos", "LevelInfo"},
                                         std::pair{"config_generalconfiginfos", "GeneralConfigInfo"}}) {
            tables.push_back(
                std::make_shared<engine::ConfigTableAsset>(name, type,
                                                           windowtest::ReadData(std::string(name) + ".xml")));
        }
        boot::ConfigManager::LoadTables(tables);
    }
    // The fight the window opens over: a data record's level on a plain scene, optionally played as another kind.
    void RunLevel(int32_t id, std::optional<level::LevelInfo::LevelType> as = std::nullopt) {
        auto record = boot::ConfigManager::Get<level::LevelInfo>(id);
        // A failed assertion leaves only this helper, not the calling test, which then goes on
        // without the level.
        ASSERT_TRUE(record) << id;
        // A copy, because the record belongs to the config manager: changing its type in place
        // would carry over to later uses of the same level.
        auto info = std::make_shared<level::LevelInfo>(*record);
        if (as) info->type = *as;
        WriteBundle(
            "map_fight",
            "<asset name=\"map_fight\" kind=\"template\"><node name=\"map_fight\"><node name=\"sceneRoot\"><node "
            "name=\"cameras\"><node name=\"cam\" tag=\"MainCamera\"><component type=\"Camera\"/></node></node><node "
            "name=\"startPos\"/></node></node></asset>");
        // The copied info is passed along, so a changed type is the one played, while the ID stays
        // that of the record.
        level::Level::Load(info->name, "map_fight", &core::LogicClassOf<level::Level>(), "", info);
        // Loading goes on over several frames, and the window must not open before it is over.
        ASSERT_TRUE(Until([] { return !level::Level::loading; }));
        ASSERT_EQ(level::Level::currentLevel(), id);
    }
    // The campaign's last started task `id`, not yet passed, whose stars ask for these (kind, value) in turn.
    static void CampaignTask(int32_t id, const std::vector<std::pair<stage::EnumPVEDataType, int32_t>>& stars) {
        // The module is a single shared instance, so an existing one is used again and only its
        // last task replaced.
        auto chase = chase::Module_Chase::instance();
        if (!chase) chase = core::Module::Create<chase::Module_Chase>("module_chase");
        auto row = std::make_shared<chase::TaskInfo>();
        row->ID = id;
        // Creates the list even when no stars are given, so a task without stars has an empty
        // list, not a missing one.
        row->taskStarDetails.emplace();
        for (const auto& [type, value] : stars) {
            auto condition = std::make_shared<chase::TaskInfo::TaskStarCondition>();
            condition->type = type;
            condition->value = value;
            auto detail = std::make_shared<chase::TaskInfo::TaskStarDetail>();
            // Counted before the detail is added: the first star finds 0 entries and gets 1, the
            // second finds 1 and gets 2.
            detail->star = static_cast<int32_t>(row->taskStarDetails->size()) + 1;
            detail->conditions = std::vector<std::shared_ptr<chase::TaskInfo::TaskStarCondition>>{condition};
            row->taskStarDetails->push_back(detail);
        }
        net::PChaseTask record;
        // The id is cut to 16 bits here, so it must not exceed 65535 or the record and the row
        // would disagree.
        record.taskId = static_cast<uint16_t>(id);
        chase->lastStartChase = std::make_shared<chase::ChaseTask>(record, row);
    }
    // The stage module in a stage opened from that panel.
    static std::shared_ptr<stage::Module_PVE> Stage(stage::PVEReOpenPanel panel, int32_t stageId) {
        // Also a shared instance: it is initialised once, when created, and later calls only
        // change the panel and the stage.
        auto pve = stage::Module_PVE::instance();
        if (!pve) {
            pve = core::Module::Create<stage::Module_PVE>("module_pve");
            pve->Initialize();
        }
        pve->reopenPanelType(panel);
        // A fresh stage each time, with nothing but its ID filled in, so nothing of an earlier
        // stage remains.
        auto info = std::make_shared<stage::StageInfo>();
        info->ID = stageId;
        pve->currrentStage = info;
        return pve;
    }
};

TEST_F(WindowSettingsTest, FromTheSystemWindowTheVideoPageEditsAndSavesACopy) {
    // The overlay shows the saved message (text 9105, entry 0) on the next frame.
    boot::ConfigManager::LoadTables({std::make_shared<engine::ConfigTableAsset>(
        "config_configtexts", "ConfigText",
        "<config name=\"config_configtexts\"><item ID=\"9105\" text=\"saved;\" /></config>")});
    core::Module::Create<global::Module_Global>("module_global")->Initialize();
    std::vector<std::string> messages;
    core::EventManager::AddModuleListener(global::Module_Global::EventShowMessage,
                                          core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                              this, &messages, [&](core::ModuleEventOf<global::Module_Global>& e) {
                                                  // The cast throws for any other type, so a message
                                                  // sent as something else fails the test instead of
                                                  // being passed over.
                                                  messages.push_back(std::any_cast<std::string>(e.param1));
                                              }));
    // Set before opening, since the window takes the copy it edits from the current settings.
    SettingsManager::current(VideoSettings::high);
    auto w = Open(0);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->m_tabs.size(), 5u);
    // Pages 0, 1 and 4 are offered from the system window; 2 and 3 belong to a fight.
    EXPECT_TRUE(Shown(w, 0) && Shown(w, 1) && Shown(w, 4));
    EXPECT_FALSE(Shown(w, 2) || Shown(w, 3));
    EXPECT_TRUE(Open(w, 0));
    EXPECT_FALSE(Open(w, 1));
    EXPECT_EQ(w->m_actived, 0);
    EXPECT_FALSE(core::Game::paused());
    // The toggles are named by number: "2" is the high preset, "0" the low one and "4" the custom
    // quality.
    EXPECT_TRUE(On(w->m_quality, "2")) << "the high preset";
    EXPECT_FALSE(w->m_btnSave->interactable()) << "nothing to save";

    // An FPS that no preset has: the custom quality, the save button on; back to the preset's value: off again.
    const bool sixty = VideoSettings::high.FPS >= 50;
    w->m_fps.TurnOn(sixty ? "30" : "60");
    EXPECT_TRUE(On(w->m_quality, "4"));
    EXPECT_TRUE(w->m_btnSave->interactable());
    // The button goes off again because the copy equals the current settings once more; having
    // been touched does not count as a change.
    w->m_fps.TurnOn(sixty ? "60" : "30");
    EXPECT_TRUE(On(w->m_quality, "2"));
    EXPECT_FALSE(w->m_btnSave->interactable());

    // A preset picked, then saved: applied, stored, written out, and the message shown.
    w->m_quality.TurnOn("0");
    // Three places hold the settings: the window's copy, the current ones and the stored ones.
    // Picking a preset changes the first alone, and saving brings the other two in line.
    EXPECT_TRUE(w->m_current.EqualsTo(VideoSettings::low));
    EXPECT_TRUE(SettingsManager::current().EqualsTo(VideoSettings::high)) << "nothing applied before saving";
    w->m_btnSave->Click();
    EXPECT_TRUE(SettingsManager::current().EqualsTo(VideoSettings::low));
    EXPECT_TRUE(VideoSettings::ReadFromCache().EqualsTo(VideoSettings::low));
    EXPECT_FALSE(w->m_btnSave->interactable());
    Frames(1);
    // The text is split at the semicolon, so entry 0 of "saved;" is "saved".
    EXPECT_EQ(messages, (std::vector<std::string>{"saved"}));

    // Leaving goes back to the system window.
    w->m_btnBack->Click();
    Settle();
    EXPECT_FALSE(w->actived());
    // The system window opens over some frames, hence the wait before it is looked at.
    ASSERT_TRUE(Until([] { return ui::Window::GetOpenedWindow("window_system") != nullptr; }));
    EXPECT_TRUE(ui::Window::GetOpenedWindow("window_system")->actived());
    // Cleared on leaving, so that a later opening from a fight does not lead back to the system
    // window.
    EXPECT_FALSE(w->m_fromSystem);
}

TEST_F(WindowSettingsTest, VolumesAreHeardWhileTheyMoveAndPutBackWhenNotSaved) {
    // The second value, 0.6, is the music volume that this test moves to 0.1 and expects back.
    SettingsManager::currentAudio(AudioSettings{0.8f, 0.6f, 0.5f, 0.4f});
    SettingsManager::UpdateCurrentAudio();
    auto w = Open(0);
    ASSERT_TRUE(w);
    // Menu toggles are named by the index of their page.
    w->m_menu.TurnOn("1");
    EXPECT_EQ(w->m_actived, 1);
    EXPECT_FLOAT_EQ(w->m_bgmVolume->value(), 0.6f);
    // Only the volume being heard follows the slider. The current and the stored settings keep
    // 0.6, which is what going back restores from.
    w->m_bgmVolume->SetValue(0.1f);
    EXPECT_FLOAT_EQ(SettingsManager::bgmVolume(), 0.1f) << "heard at once";
    EXPECT_TRUE(w->m_btnSave->interactable());
    // Back without saving: the stored volume again, nothing stored.
    w->m_btnBack->Click();
    Settle();
    EXPECT_FLOAT_EQ(SettingsManager::bgmVolume(), 0.6f);
    EXPECT_FLOAT_EQ(SettingsManager::currentAudio().bgmVolume, 0.6f);
    EXPECT_FLOAT_EQ(AudioSettings::ReadFromCache().bgmVolume, 0.6f);

    // The input page: the recommendation loaded with Reset, applied only by Save.
    ui::Window::ShowAsync(Window_Settings::kName, 1.0f, {}, {}, false, {int32_t(0)});
    Settle();
    w->m_menu.TurnOn("4");
    // Set while the page is already open: Reset reads the recommendation when it is clicked, not
    // when the window opens.
    SettingsManager::recommendInput(InputSettings{2, 40.0f});
    w->m_btnReset->Click();
    EXPECT_TRUE(On(w->m_movementType, "2"));
    EXPECT_EQ(w->m_currentInput.movementType, 2);
    // Reset fills the window's copy and its toggles only, so the current settings still differ
    // until Save.
    EXPECT_NE(SettingsManager::currentInput().movementType, 2);
    w->m_btnSave->Click();
    EXPECT_EQ(SettingsManager::currentInput().movementType, 2);
    EXPECT_EQ(InputSettings::ReadFromCache().movementType, 2);
}

TEST_F(WindowSettingsTest, FromAFightThePagesFollowTheStageAndTheGamePauses) {
    using level::LevelInfo;
    using stage::PVEReOpenPanel;
    LoadDataTables();
    // The page opened first does not follow from the menu alone: a campaign stage opens page 2,
    // but the training level opens page 3 although page 2 is offered too. Outside the campaign
    // page 2 is missing and page 3 opens.
    struct Case {
        const char* title;
        int32_t level;
        std::optional<LevelInfo::LevelType> as;
        PVEReOpenPanel panel;
        bool campaign, training;
        int selected;
        bool conditionsShown;
    } cases[] = {{"a campaign stage", 3, std::nullopt, PVEReOpenPanel::ChasePanel, true, false, 2, true},
                 {"the training level", 5, LevelInfo::LevelType::PVE, PVEReOpenPanel::ChasePanel, true, true, 3,
                  true},  // played as a campaign stage
                 {"another kind of fight", 8, std::nullopt, PVEReOpenPanel::PetPanel, false, false, 3, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.title);
        RunLevel(c.level, c.as);
        // Any stage but 1 serves here, since stage 1 refuses leaving and the quit button is
        // expected to be on.
        Stage(c.panel, 7);
        EXPECT_EQ(Services::campaignStage(), c.campaign);
        EXPECT_EQ(Services::trainingLevel(), c.training);
        auto w = Open(1);
        ASSERT_TRUE(w);
        EXPECT_EQ(Shown(w, 2), c.conditionsShown);
        EXPECT_TRUE(Shown(w, 3));
        EXPECT_TRUE(Open(w, c.selected));
        EXPECT_EQ(w->m_actived, c.selected);
        EXPECT_TRUE(core::Game::paused());
        EXPECT_TRUE(w->m_btnQuit->interactable());
        // Closing ends the pause, so the next case loads its level in a running game.
        w->OnReturn();
        Settle();
        EXPECT_FALSE(core::Game::paused());
    }
    // Leaving is refused in stage 1 and where the campaign task forbids it; no pause in player-versus-player.
    Stage(PVEReOpenPanel::PetPanel, 1);
    auto w = Open(1);
    EXPECT_FALSE(w->m_btnQuit->interactable());
    w->OnReturn();
    Settle();
    // Back to stage 7, so that the refusal checked below does not come from stage 1.
    Stage(PVEReOpenPanel::PetPanel, 7);
    // The campaign's task 70, started last and not passed, forbids leaving the settlement.
    CampaignTask(70, {});
    // Changes the loaded general settings in place, so it has to come after the data tables are
    // loaded.
    boot::GeneralConfigInfo::defaultConfig()->forbidRuneAndForgeChaseIds = std::vector<int32_t>{70};
    RunLevel(2);  // the duel
    EXPECT_TRUE(Services::pvpLevel());
    w = Open(1);
    EXPECT_FALSE(w->m_btnQuit->interactable());
    EXPECT_FALSE(core::Game::paused());
    // Quit leaves the fight for home.
    w->OnBtnQuit();
    // Only the start of the loading is checked, with the home level as its target.
    EXPECT_TRUE(level::Level::loading);
    EXPECT_EQ(level::Level::nextLevel(), boot::GeneralConfigInfo::shomeLevel());
}

// The menu as a player taps it, opened from the system window (three pages) and from a campaign fight (all five):
// one tap turns a menu toggle on, the others off, and shows its page alone; the open page follows.
TEST_F(WindowSettingsTest, EachMenuTapShowsItsPageAlone) {
    LoadDataTables();
    const auto tapThrough = [this](const std::shared_ptr<Window_Settings>& w, const std::vector<int>& pages) {
        std::vector<tabtest::Tab> tabs;
        for (const int page : pages)
            tabs.push_back({"menu " + std::to_string(page), w->m_menu.Find(std::to_string(page)), [w, page] {
                                // Runs after the loop has ended, so it holds its own copies of w
                                // and page. For page 1 it is true only when page 1 is open, pages
                                // 0, 2, 3 and 4 are closed, and the active index is 1.
                                for (int other = 0; other < 5; ++other)
                                    if (Open(w, other) != (other == page)) return false;
                                return w->m_actived == page;
                            }});
        // The fixture's wait is handed over, so a page may take some frames to follow its tap.
        tabtest::TapThroughTabs(tabs, [this](const std::function<bool()>& done) { return Until(done); });
    };
    auto w = Open(0);
    ASSERT_TRUE(w);
    tapThrough(w, {0, 1, 4});
    // The window is closed before the fight is loaded, and then opened anew with the pages of a
    // campaign stage.
    w->OnReturn();
    Settle();
    RunLevel(3);
    Stage(stage::PVEReOpenPanel::ChasePanel, 7);
    w = Open(1);
    ASSERT_TRUE(w);
    ASSERT_TRUE(Shown(w, 2) && Shown(w, 3));
    // Starts with page 2, which a campaign stage has open already, and then visits the other four.
    tapThrough(w, {2, 0, 1, 3, 4});
}

TEST_F(WindowSettingsTest, TheStagePageShowsItsStarConditions) {
    using Item = Window_Settings::ChaseConditionItem;
    using DT = stage::EnumPVEDataType;
    LoadDataTables();
    RunLevel(3);
    auto pve = Stage(stage::PVEReOpenPanel::ChasePanel, 7);
    // The campaign's last started task asks for a minute at most, then a combo of 60; its descriptions are the
    // entries of text 300 by kind.
    CampaignTask(71, {{DT::GameTime, 60}, {DT::Combo, 60}});
    // The entries are split at semicolons and picked by the kind of condition: the time takes the
    // last one, counted as 4 from 0, and the combo takes 2.
    boot::ConfigManager::LoadTables({std::make_shared<engine::ConfigTableAsset>(
        "config_configtexts", "ConfigText",
        "<config name=\"config_configtexts\"><item ID=\"300\" "
        "text=\"health {0};rage {0};a combo of {0};hits {0};within {0} seconds\" /></config>")});
    // The fraction is cut off, not rounded: 59.7 is shown as 59. Rounding would give 60/60.
    pve->SetPveGameData(DT::GameTime, 59.7);
    pve->SetPveGameData(DT::Combo, 59.0);
    auto w = Open(1);
    ASSERT_TRUE(w);
    // There are three rows whatever the number of conditions; they follow the order of the stars,
    // and the third is left over here.
    ASSERT_EQ(w->m_conditionItems.size(), 3u);
    const auto& time = *w->m_conditionItems[0];
    EXPECT_EQ(time.m_descriptionText->text(), "within 60 seconds");
    EXPECT_TRUE(time.complete) << "less is better: 59 seconds beat 60";
    EXPECT_TRUE(time.m_completeObj->activeSelf());
    EXPECT_FALSE(time.m_uncompleteObj->activeSelf());
    EXPECT_EQ(time.m_processText->text(), "59/60");
    const auto& combo = *w->m_conditionItems[1];
    EXPECT_FALSE(combo.complete) << "more is better: 59 misses 60";
    EXPECT_TRUE(combo.m_uncompleteObj->activeSelf());
    // Without a condition of its own, this row keeps the kind Health and a target of 0.
    const auto& none = *w->m_conditionItems[2];
    EXPECT_EQ(none.type, Item::Health);
    EXPECT_EQ(none.tarValue, 0);
    // Shown again: the rows built once are refreshed.
    pve->SetPveGameData(DT::GameTime, 61.0);
    pve->SetPveGameData(DT::Combo, 61.0);
    w->OnReturn();
    Settle();
    ui::Window::ShowAsync(Window_Settings::kName, 1.0f, {}, {}, false, {int32_t(1)});
    Settle();
    EXPECT_FALSE(w->m_conditionItems[0]->complete);
    EXPECT_TRUE(w->m_conditionItems[1]->complete);
}

TEST_F(WindowSettingsTest, TheComboPageListsTheWeaponsCombos) {
    boot::ConfigTexts texts;
    texts.name = "config_configtexts";
    auto t = std::make_shared<boot::ConfigText>();
    t->ID = 9207;
    // Entry 0 is the page's title, entry 1 the heading of a group and entry 3 the rage label; each
    // puts its value in place of {0}.
    t->text = std::vector<std::string>{"{0} combos", "group {0}", "{0}", "rage {0}"};
    texts.items.push_back(t);
    auto blade = std::make_shared<boot::ConfigText>();
    blade->ID = 9208;
    blade->text = std::vector<std::string>{"Blade"};
    texts.items.push_back(blade);
    settings::ComboInputInfos combos;
    combos.name = "config_comboinputinfos";
    auto info = std::make_shared<settings::ComboInputInfo>();
    // The same 1001 is the ID of the item below and the weapon the fighter holds, which ties the
    // combos to that weapon.
    info->ID = 1001;
    auto group = std::make_shared<settings::ComboInputInfo::SpellGroup>();
    group->group = "Sword";
    auto first = std::make_shared<settings::ComboInputInfo::SingleSpell>();
    first->spellName = "Cut";
    first->inputs = std::vector<int32_t>{1, 2};
    // This combo has rage but no inputs, and the first has inputs but no rage, so each optional
    // part is seen once present and once absent.
    auto second = std::make_shared<settings::ComboInputInfo::SingleSpell>();
    second->spellName = "Rising";
    second->rage = 30;
    group->spells = std::vector<std::shared_ptr<settings::ComboInputInfo::SingleSpell>>{first, second};
    info->groups = {group};
    combos.items.push_back(info);
    boot::ConfigManager::LoadTables(
        {std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText",
                                                    configxml::ConfigExtendedMethods::ToXml(texts)),
         std::make_shared<engine::ConfigTableAsset>(combos.name, "ComboInputInfo",
                                                    configxml::ConfigExtendedMethods::ToXml(combos)),
         std::make_shared<engine::ConfigTableAsset>(
             "config_propiteminfos", "PropItemInfo",
             "<config name=\"config_propiteminfos\"><item ID=\"1001\" itemNameId=\"9208\" "
             "itemType=\"Weapon\" subType=\"1\" /></config>")});
    // The local fighter of the battle module, on a level that preloaded its model, holds weapon 1001.
    WriteBundle("m_hero", "<asset name=\"m_hero\" kind=\"template\"><node name=\"m_hero\"/></asset>");
    // The model's bundle is written before this, since the level preloads it by name and the
    // fighter is built from it.
    ASSERT_TRUE(LoadLevel("fight", "map_fight", {"m_hero"}));
    auto battle = level::battle::Module_Battle::instance();
    if (!battle) {
        battle = core::Module::Create<level::battle::Module_Battle>("module_battle");
        battle->Initialize();
    }
    auto hero = std::make_shared<combat::CreatureInfo>();
    hero->ID = 7;
    hero->name = "hero";
    hero->models = std::vector<std::string>{"m_hero"};
    hero->scale = 1;
    hero->maxHealth = hero->health = 1000;
    hero->weaponItemID = 1001;
    auto fighter =
        combat::Creature::Create(hero, engine::Vector3{}, engine::Vector3{}, false, hero->name, "", true, false);
    ASSERT_TRUE(fighter);
    // The page reads the weapon from the module's current fighter, so this must come before the
    // window opens.
    battle->current(fighter);

    auto w = Open(1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->m_actived, 3);
    auto root = w->gameObject();
    EXPECT_EQ(root->Find("panel/3/title")->GetComponent<engine::Text>()->text(), "Blade combos");
    auto row = root->Find("panel/3/combolist/Viewport/Content/0");
    ASSERT_TRUE(row);
    EXPECT_EQ(row->Find("group")->GetComponent<engine::Text>()->text(), "group Sword");
    auto spells = row->Find("spells");
    ASSERT_EQ(spells->childCount(), 2);
    auto layout = row->GetComponent<engine::LayoutElement>();
    ASSERT_TRUE(layout);
    // Combo lines lie 50 apart, so two of them take 100, and the remaining 35 are the title's.
    EXPECT_FLOAT_EQ(layout->minHeight, 135.0f) << "the title and two combo lines";
    // Only the end of the text is compared, because a colour tag stands before the name.
    EXPECT_EQ(spells->GetChild(0)->Find("spellName")->GetComponent<engine::Text>()->text().find("Cut</color>") !=
                  std::string::npos,
              true);
    EXPECT_FALSE(spells->GetChild(0)->Find("rage")->activeSelf());
    EXPECT_EQ(spells->GetChild(1)->Find("rage")->GetComponent<engine::Text>()->text(), "rage 30");
    EXPECT_FLOAT_EQ(spells->GetChild(1)->rectTransform()->anchoredPosition().y, -50.0f);
    auto icons = spells->GetChild(0)->Find("icons");
    ASSERT_EQ(icons->childCount(), 2);
    // An icon is named after its input, so the inputs 1 and 2 give two icons, the first of them
    // "1".
    EXPECT_EQ(icons->GetChild(0)->name(), "1");
    EXPECT_TRUE(icons->GetChild(0)->activeSelf());
    // The rows are made from this template, which must stay hidden or it would appear as an extra
    // row.
    EXPECT_FALSE(root->Find("panel/3/combolist/template")->activeSelf());
}

}  // namespace
}  // namespace settingstest
