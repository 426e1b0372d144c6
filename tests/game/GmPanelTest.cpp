// The GM panel and the console of a developer build in the composed client against the development server: a GM
// account's grants and a standalone stage from the panel, another account's grant refused by the server, the
// one-input panel's modes and the console's commands and history.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "boot/config/ConfigManager.h"
#include "boot/launch/ServerConfigInfo.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "core/Live.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/ModuleEvent.h"
#include "core/Root.h"
#include "engine/log/Console.h"
#include "features/forging/Module_Furnace.h"
#include "features/global/Module_Global.h"
#include "features/gm/ItemBrowser.h"
#include "features/guide/GuideConditions.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Window_Home.h"
#include "features/gm/Window_Debug.h"
#include "features/gm/Window_Gm.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "ui/toolkit/Controls.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "combat/ai/Module_AI.h"
#include "combat/monster/MonsterCreature.h"
#include "stage/levels/Level_PVE.h"
#include "ui/tween/TweenKinds.h"
#include "net/Session.h"
#include "net/messages/Records.h"
#include "stage/Module_PVE.h"

namespace {

using gm::Window_Debug;
using gm::Window_Gm;

class GmPanelAgainstDevServer : public clienttest::DevServerClient {
protected:
    void SetUp() override {
        DevServerClient::SetUp();
        wasEnabled = engine::Console::Enabled();
        engine::Console::SetEnabled(true);
        previous =
            engine::Console::SetSink([this](engine::LogType, std::string_view line) { logged.emplace_back(line); });
    }
    void TearDown() override {
        engine::Console::SetSink(previous);
        engine::Console::SetEnabled(wasEnabled);
        stage::Module_PVE::TEST_SCENE_EVENT_ID = -1000;
        DevServerClient::TearDown();
    }
    bool LogInAsGm() {
        game->SetAnswerSetting("gm.accounts", "gmdeveloper");
        std::string failure;
        bool created = false;
        const bool in = client->LogIn({false, "gmdeveloper", "gm-password"}, failure, created);
        EXPECT_TRUE(failure.empty()) << failure;
        return in;
    }
    template <class W>
    std::shared_ptr<W> Open(const char* name) {
        ui::Window::ShowAsync(name);
        return Shown<W>();
    }
    void Type(const std::shared_ptr<ui::Window>& w, const std::string& path, const std::string& text) {
        const auto go = w->gameObject()->Find(path);
        const auto in = go ? go->GetComponent<engine::InputField>() : nullptr;
        ASSERT_TRUE(in) << path;
        in->SetText(text);
    }
    static bool Active(const std::shared_ptr<ui::Window>& w, const char* path) {
        const auto go = w->gameObject()->Find(path);
        return go && go->activeSelf();
    }
    bool Logged(const std::string& part) const {
        for (const auto& l : logged)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    static int Held(int type) { return items::Module_Equip::instance()->GetPropCount(type); }
    // Messages shown as toasts from now on.
    std::shared_ptr<std::vector<std::string>> Toasts() {
        auto toasts = std::make_shared<std::vector<std::string>>();
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                                  this, toasts.get(),
                                                  [toasts](core::ModuleEventOf<global::Module_Global>& e) {
                                                      const auto* text = std::any_cast<std::string>(&e.param1);
                                                      if (e.moduleEvent == global::Module_Global::EventShowMessage)
                                                          toasts->push_back(text ? *text : "");
                                                  }));
        return toasts;
    }

    // The shown row (the list item's one cell) of an item, by its hidden ID label.
    static std::shared_ptr<engine::GameObject> Row(const std::shared_ptr<Window_Gm>& w, int32_t id) {
        const auto content = w->gameObject()->Find("searchPanel/content/tabs/items/list/Content");
        for (int i = 0; content && i < content->transform()->childCount(); ++i) {
            const auto item = content->transform()->GetChild(i)->gameObject();
            const auto r = item->activeSelf() ? item->Find("0") : nullptr;
            const auto label = r && r->activeSelf() ? r->Find("id") : nullptr;
            const auto text = label ? label->GetComponent<engine::Text>() : nullptr;
            if (text && text->text() == std::to_string(id)) return r;
        }
        return nullptr;
    }

    engine::LogSink previous;
    bool wasEnabled = false;
    std::vector<std::string> logged;
};

TEST_F(GmPanelAgainstDevServer, AGmGrantsItemsAndStartsAStandaloneStageFromThePanel) {
    ASSERT_TRUE(LogInAsGm());
    auto w = Open<Window_Gm>(Window_Gm::kName);
    ASSERT_TRUE(w);
    // Several IDs at once: the weapon comes once, the stone by the count, an ID without a record is skipped.
    ASSERT_TRUE(Tap(w, "Panel/propOneByOne"));
    EXPECT_FALSE(Active(w, "Panel"));
    const int stones = Held(10101);
    Type(w, "addPropPanel/propItemTypeId", "10101,59999;1101");
    Type(w, "addPropPanel/propNumber", "3");
    ASSERT_TRUE(Tap(w, "addPropPanel/sure"));
    ASSERT_TRUE(RunUntil([&] { return Held(10101) == stones + 3 && !ServedLog("gm: item 1101 1 for").empty(); }))
        << ServedLog("gm");
    EXPECT_TRUE(Logged("Invalid item id 59999"));
    EXPECT_TRUE(Active(w, "addPropPanel"));  // the panel stays for the next command
    // A count of 0 grants 1.
    Type(w, "addPropPanel/propItemTypeId", "10101");
    Type(w, "addPropPanel/propNumber", "0");
    ASSERT_TRUE(Tap(w, "addPropPanel/sure"));
    ASSERT_TRUE(RunUntil([&] { return Held(10101) == stones + 4; })) << ServedLog("gm");
    ASSERT_TRUE(Tap(w, "addPropPanel/unSure"));
    EXPECT_TRUE(Active(w, "Panel"));

    // A rune with only its ID: star 1, level 0, count 1, shown in the inputs.
    ASSERT_TRUE(Tap(w, "Panel/runeOneByOne"));
    Type(w, "addRunePanel/runeItemTypeId", "40102");
    ASSERT_TRUE(Tap(w, "addRunePanel/sure"));
    const std::string role = std::to_string(player::Module_Player::instance()->roleInfo()->roleId);
    EXPECT_TRUE(RunUntil([&] { return Served("gm: rune 40102 1s 0l 1 for role " + role); })) << ServedLog("gm");
    EXPECT_EQ(w->InputText("addRunePanel/runeStar"), "1");
    EXPECT_EQ(w->InputText("addRunePanel/runeLevel"), "0");
    EXPECT_EQ(w->InputText("addRunePanel/runeNumber"), "1");
    ASSERT_TRUE(Tap(w, "addRunePanel/unSure"));

    // The level through the one-line panel: the server raises it by the level table.
    const int32_t level = player::Module_Player::instance()->level();
    ASSERT_TRUE(Tap(w, "Panel/levelUp"));
    Type(w, "addOneLinePanel/oneLine", std::to_string(level + 2));
    ASSERT_TRUE(Tap(w, "addOneLinePanel/sure"));
    EXPECT_TRUE(RunUntil([&] { return player::Module_Player::instance()->level() == level + 2; })) << ServedLog("gm");
    ASSERT_TRUE(Tap(w, "addOneLinePanel/unSure"));

    // The standalone stage: the inputs start at the defaults; the test role's class and gender follow the weapon
    // kind, and the stage's level loads without asking the server.
    ASSERT_TRUE(Tap(w, "Panel/pveLevel"));
    EXPECT_TRUE(Active(w, "Panel"));
    EXPECT_EQ(w->InputText("testPveScenePanel/runeItemTypeId"), "1101");
    EXPECT_EQ(w->InputText("testPveScenePanel/runeStar"), "101");
    EXPECT_EQ(w->InputText("testPveScenePanel/runeLevel"), "2");
    Type(w, "testPveScenePanel/runeItemTypeId", "1004");
    Type(w, "testPveScenePanel/runeStar", "2");
    ASSERT_TRUE(Tap(w, "testPveScenePanel/sure"));
    ASSERT_TRUE(w->standalonePanel);
    EXPECT_EQ(w->standalonePanel->proto, 4);
    EXPECT_EQ(w->standalonePanel->gender, 1);
    EXPECT_FALSE(w->actived());
    ASSERT_TRUE(RunUntil([] {
        const auto pve = stage::Module_PVE::instance();
        return pve && pve->stageId() == 2 && level::Level::current && level::Level::current->isPvE();
    }));
}

TEST_F(GmPanelAgainstDevServer, AStandaloneStageWithMissingRecordsLogsEachAndStartsNothing) {
    ASSERT_TRUE(LogInAsGm());
    auto w = Open<Window_Gm>(Window_Gm::kName);
    ASSERT_TRUE(w);
    const auto before = stage::Module_PVE::instance()->stageId();
    ASSERT_TRUE(Tap(w, "Panel/pveLevel"));
    Type(w, "testPveScenePanel/runeItemTypeId", "59999");
    Type(w, "testPveScenePanel/runeStar", "59999");
    Type(w, "testPveScenePanel/runeLevel", "59999");
    ASSERT_TRUE(Tap(w, "testPveScenePanel/sure"));
    EXPECT_TRUE(Logged("weapon id error"));
    EXPECT_TRUE(Logged("stage id error"));
    EXPECT_TRUE(Logged("event id error"));
    EXPECT_TRUE(w->actived());
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(stage::Module_PVE::instance()->stageId(), before);
}

TEST_F(GmPanelAgainstDevServer, TheAidButtonsGrantThroughTheServerAndThePanelsCheckTheirRecords) {
    ASSERT_TRUE(LogInAsGm());
    auto w = Open<Window_Gm>(Window_Gm::kName);
    ASSERT_TRUE(w);
    const auto toasts = Toasts();

    // The random rune: one rune of the sample's rune types arrives in the bag.
    ASSERT_TRUE(Tap(w, "Panel/rune"));
    ASSERT_TRUE(RunUntil([&] { return !ServedLog("gm: rune 4").empty(); })) << ServedLog("gm");

    // The rest of a suit chain from suit 1: the drawing of suit 2, then its cost (gold) as money.
    auto item = net::PacketObject::Create<net::PItem>();
    item->growAttr = net::PacketObject::Create<net::PItemGrowAttr>();
    item->growAttr->suitId = 1;
    forging::Module_Furnace::instance()->currentSublimationItem(item);
    const int drawings = Held(19002), firstDrawings = Held(19001);
    const uint32_t gold = player::Module_Player::instance()->coinCount();
    ASSERT_TRUE(Tap(w, "Panel/sublimationMatrials"));
    ASSERT_TRUE(RunUntil([&] {
        return Held(19002) == drawings + 1 && player::Module_Player::instance()->coinCount() == gold + 200;
    })) << ServedLog("gm");
    EXPECT_EQ(Held(19001), firstDrawings);

    // The lock panel: an unknown class or a weapon without an entry is told and keeps the panel; 0 and 0 pass.
    w->gameObject()->Find("lockClassPanel")->SetActive(true);
    const struct {
        const char *classId, *weapon, *toast;
    } locks[] = {
        {"7", "0", "Invalid class ID <color=#FF0000FF>[7]</color>."},
        {"0", "5", "Invalid weapon item ID <color=#FF0000FF>[5]</color>."},
    };
    for (const auto& c : locks) {
        toasts->clear();
        Type(w, "lockClassPanel/classID", c.classId);
        Type(w, "lockClassPanel/weaponItem", c.weapon);
        ASSERT_TRUE(Tap(w, "lockClassPanel/ok"));
        EXPECT_EQ(*toasts, std::vector<std::string>{c.toast});
        EXPECT_TRUE(Active(w, "lockClassPanel"));
    }
    Type(w, "lockClassPanel/classID", "0");
    Type(w, "lockClassPanel/weaponItem", "0");
    ASSERT_TRUE(Tap(w, "lockClassPanel/ok"));
    EXPECT_FALSE(Active(w, "lockClassPanel"));

    // The spawn panel: no monster for 0 or an ID without a record.
    const struct {
        const char *id, *toast;
    } spawns[] = {
        {"0", "ID can not be zero."},
        {"59999", "Can not find monster <color=#FF0000FF>[59999]</color>."},
    };
    for (const auto& c : spawns) {
        toasts->clear();
        Type(w, "spawnCreaturePanel/creatureID", c.id);
        ASSERT_TRUE(Tap(w, "spawnCreaturePanel/ok"));
        EXPECT_EQ(*toasts, std::vector<std::string>{c.toast});
    }
}

TEST_F(GmPanelAgainstDevServer, AnotherAccountsGrantFromThePanelIsRefused) {
    game->SetAnswerSetting("gm.accounts", "gmdeveloper");
    ASSERT_TRUE(LogIn());  // a guest
    auto w = Open<Window_Gm>(Window_Gm::kName);
    ASSERT_TRUE(w);
    const int stones = Held(10101);
    ASSERT_TRUE(Tap(w, "Panel/propOneByOne"));
    Type(w, "addPropPanel/propItemTypeId", "10101");
    Type(w, "addPropPanel/propNumber", "5");
    ASSERT_TRUE(Tap(w, "addPropPanel/sure"));
    EXPECT_TRUE(RunUntil([&] {
        return ServedLog().find("a GM command from an account that is not a GM") != std::string::npos;
    })) << ServedLog();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Held(10101), stones);
}

TEST_F(GmPanelAgainstDevServer, TheOneInputPanelsModes) {
    ASSERT_TRUE(LogInAsGm());
    auto w = Open<Window_Gm>(Window_Gm::kName);
    ASSERT_TRUE(w);
    // Campaign stars: the star count is clamped and sent as a mask; the panel stays open.
    struct Chase {
        const char* typed;
        const char* mask;
    };
    ASSERT_TRUE(Tap(w, "Panel/unlockAllTask"));
    EXPECT_EQ(w->InputText("oneInputParamPanel/input"), "3");
    for (const Chase c : {Chase{"2", "3"}, Chase{"9", "7"}, Chase{"-5", "0"}}) {
        Type(w, "oneInputParamPanel/input", c.typed);
        ASSERT_TRUE(Tap(w, "oneInputParamPanel/sure"));
        EXPECT_TRUE(RunUntil([&] {
            return !ServedLog(std::string("gm: unlock_all_stage ") + c.mask + " for role").empty();
        })) << c.typed
            << "\n"
            << ServedLog("gm");
        EXPECT_TRUE(Active(w, "oneInputParamPanel"));
    }
    ASSERT_TRUE(Tap(w, "oneInputParamPanel/unSure"));
    EXPECT_TRUE(Active(w, "Panel"));
    EXPECT_FALSE(Active(w, "oneInputParamPanel"));

    // Forced scene events: 0 and letters do nothing, a missing record is logged, -1 restores and closes.
    ASSERT_TRUE(Tap(w, "Panel/stage"));
    for (const char* typed : {"0", "abc", "59999"}) {
        Type(w, "oneInputParamPanel/input", typed);
        ASSERT_TRUE(Tap(w, "oneInputParamPanel/sure"));
        EXPECT_TRUE(Active(w, "oneInputParamPanel")) << typed;
        EXPECT_EQ(stage::Module_PVE::TEST_SCENE_EVENT_ID, -1000) << typed;
    }
    EXPECT_TRUE(Logged("SceneEventInfo.Id = 59999 connot be finded"));
    Type(w, "oneInputParamPanel/input", "2");
    ASSERT_TRUE(Tap(w, "oneInputParamPanel/sure"));
    EXPECT_EQ(stage::Module_PVE::TEST_SCENE_EVENT_ID, 2);
    EXPECT_FALSE(Active(w, "oneInputParamPanel"));
    EXPECT_TRUE(RunUntil([&] { return !w->actived(); }));
    w = Open<Window_Gm>(Window_Gm::kName);
    ASSERT_TRUE(w);
    EXPECT_TRUE(Active(w, "Panel"));  // the main panel again when shown
    ASSERT_TRUE(Tap(w, "Panel/stage"));
    Type(w, "oneInputParamPanel/input", " -1 ");
    ASSERT_TRUE(Tap(w, "oneInputParamPanel/sure"));
    EXPECT_EQ(stage::Module_PVE::TEST_SCENE_EVENT_ID, -1);

    // A dialog without a story record is logged and the panel stays.
    w = Open<Window_Gm>(Window_Gm::kName);
    ASSERT_TRUE(Tap(w, "Panel/dialog"));
    Type(w, "oneInputParamPanel/input", "59999,4");
    ASSERT_TRUE(Tap(w, "oneInputParamPanel/sure"));
    EXPECT_TRUE(Logged("StoryInfo.Id = 59999 connot be finded"));
    EXPECT_TRUE(Active(w, "oneInputParamPanel"));
    ASSERT_TRUE(Tap(w, "oneInputParamPanel/unSure"));

    // A guide: its conditions other than the window's are put in place, and the home it names is shown.
    const auto guides = guide::Module_Guide::instance();
    ASSERT_TRUE(guides);
    const auto has = [&](guide::EnumGuideContitionType type) {
        const auto& cache = guides->cacheConditions();
        return std::any_of(cache.begin(), cache.end(), [&](const auto& c) { return c && c->type == type; });
    };
    ASSERT_TRUE(Tap(w, "Panel/guide"));
    Type(w, "oneInputParamPanel/input", "1");
    ASSERT_TRUE(Tap(w, "oneInputParamPanel/sure"));
    EXPECT_TRUE(has(guide::EnumGuideContitionType::DefalutOperateGuideEnd));
    EXPECT_TRUE(RunUntil([&] { return !w->actived() && ui::Window::GetOpenedWindow<home::Window_Home>(); }));
}

class ConsoleAgainstDevServer : public GmPanelAgainstDevServer {
protected:
    void SetUp() override {
        GmPanelAgainstDevServer::SetUp();
        ASSERT_TRUE(LogIn());
        console = Open<Window_Debug>(Window_Debug::kName);
        ASSERT_TRUE(console);
    }
    void TearDown() override {
        core::Logger::enabled = true;
        console.reset();
        GmPanelAgainstDevServer::TearDown();
    }
    std::string Run(const std::string& line) {
        console->OnCommand(line);
        return console->logText();
    }
    std::shared_ptr<Window_Debug> console;
};

TEST_F(ConsoleAgainstDevServer, CommandsAnswerInTheLogAndAcceptedLinesEnterTheHistory) {
    EXPECT_TRUE(console->markedGlobal);
    EXPECT_FALSE(console->isFullScreen);
    EXPECT_EQ(Run("foo"), "Unknow command <b>[foo]</b>, please use <help> to show command list.\n");
    EXPECT_TRUE(console->m_history.empty());
    // help lists every command but record 0, one a line, indented; the semicolon separates words.
    Run("clear");
    const std::string help = Run("help;clear");
    EXPECT_EQ(help.rfind("<b>Commands:</b> \n    <b>help:</b> ", 0), 0u) << help;
    EXPECT_NE(help.find("\n    <b>pvp:</b> "), std::string::npos);
    EXPECT_NE(help.find("\nIgnored the extra words: clear\n"), std::string::npos) << help;
    EXPECT_EQ(console->m_history, (std::vector<std::string>{"help;clear", "clear"}));
    EXPECT_EQ(Run("clear"), "");
    EXPECT_EQ(Run("open window"), "Usage: open w|window name, open l|level id|name\n");
    Run("clear");
    EXPECT_EQ(Run("destroy nothing_here"), "Could not find any LogicObject named [nothing_here]\n");
    EXPECT_TRUE(console->m_input->text().empty());
    // The game log: "on" switches it on, any other word (ON too) off.
    Run("set log ON");
    EXPECT_FALSE(core::Logger::enabled);
    Run("set log on");
    EXPECT_TRUE(core::Logger::enabled);
    // The console opens windows by name.
    Run("open w window_gm");
    EXPECT_TRUE(Shown<Window_Gm>());
}

TEST_F(ConsoleAgainstDevServer, MissingWordsGiveTheUsageAndExtraWordsAreToldIgnored) {
    const std::string session = "Usage: session connect [id [port]], session disconnect\n";
    const std::string pvp = "Usage: pvp connect|kill|test\n";
    const struct {
        const char* line;
        std::string answer;
    } cases[] = {
        {"session", session},  // read past its words once
        {"session foo", session},
        {"pvp", pvp},
        {"pvp foo", pvp},
        {"set", "Usage: set server id [port], set log on|off\n"},
        {"destroy", "Usage: destroy name\n"},
        {"open w", "Usage: open w|window name, open l|level id|name\n"},
        {"clear now", "Ignored the extra words: now\n"},
        {"set log on now", "Ignored the extra words: now\n"},
        {"destroy nothing_here too",
         "Could not find any LogicObject named [nothing_here]\nIgnored the extra words: too\n"},
    };
    for (const auto& c : cases) {
        Run("clear");
        EXPECT_EQ(Run(c.line), c.answer) << c.line;
    }
    EXPECT_TRUE(core::Logger::enabled);
}

TEST_F(ConsoleAgainstDevServer, TheServerSwitchTakesOnlyAListedEntrysAddress) {
    const auto session = net::Session::instance();
    const std::string host = session->host();
    const int32_t port = session->port(), server = core::Root::defaultServer();
    EXPECT_EQ(Run("set server 7777"), "Could not find server [7777] from config\n");
    Run("clear");
    EXPECT_EQ(Run("set server evil.example.com 80"), "Could not find server [evil.example.com] from config\n");
    EXPECT_EQ(session->host(), host);
    EXPECT_EQ(session->port(), port);
    EXPECT_EQ(core::Root::defaultServer(), server);
    // A listed entry: its own host, and its port unless one is given.
    const auto& listed = boot::ServerConfigInfo::servers();
    ASSERT_FALSE(listed.empty());
    const auto& entry = listed.back();
    Run("set server " + std::to_string(entry.ID));
    EXPECT_EQ(core::Root::defaultServer(), entry.ID);
    EXPECT_EQ(session->host(), entry.host);
    EXPECT_EQ(session->port(), entry.port != 0 ? entry.port : Window_Debug::kDefaultPort);
    Run("set server " + std::to_string(entry.ID) + " 4242");
    EXPECT_EQ(session->port(), 4242);
    session->UpdateServer(host, port);
    core::Root::defaultServer(server);
}

TEST_F(ConsoleAgainstDevServer, TheHistoryWrapsAndKeepsTheNewestHundred) {
    const auto up = static_cast<int32_t>(engine::KeyCode::UpArrow);
    const auto down = static_cast<int32_t>(engine::KeyCode::DownArrow);
    console->OnHistory(up);  // nothing to recall
    EXPECT_TRUE(console->m_input->text().empty());
    Run("help");
    Run("clear");
    std::vector<std::string> recalled;
    for (int i = 0; i < 3; ++i) {
        console->OnHistory(up);
        recalled.push_back(console->m_input->text());
    }
    EXPECT_EQ(recalled, (std::vector<std::string>{"clear", "help", "clear"}));
    Run("clear");
    console->OnHistory(down);  // from a fresh cursor the oldest line
    EXPECT_EQ(console->m_input->text(), "help");
    for (int i = 0; i < 101; ++i) Run("clear " + std::to_string(i));
    ASSERT_EQ(console->m_history.size(), Window_Debug::kHistory);
    EXPECT_EQ(console->m_history.front(), "clear 100");
    EXPECT_EQ(console->m_history.back(), "clear 1");
}

}  // namespace

namespace {

using gm::ItemBrowser;
using ItemPtr = std::shared_ptr<items::PropItemInfo>;

std::vector<int32_t> Ids(const std::vector<ItemPtr>& items) {
    std::vector<int32_t> ids;
    for (const auto& i : items) ids.push_back(i->ID);
    return ids;
}

TEST_F(GmPanelAgainstDevServer, TheItemBrowserFiltersSearchesAndGrantsCapped) {
    ASSERT_TRUE(LogInAsGm());
    auto w = Open<Window_Gm>(Window_Gm::kName);
    ASSERT_TRUE(w);
    ItemBrowser& b = w->browser;
    const auto all = boot::ConfigManager::GetAll<items::PropItemInfo>();
    ASSERT_FALSE(all.empty());
    // The reset before any search only resets.
    b.type = 1u << 5;
    b.OnResetItemFilters("");
    EXPECT_EQ(b.type, 1u);
    EXPECT_TRUE(b.m_cachedItems.empty());
    // An empty text with every filter reset: every record in table order, through the panel's search input.
    Type(w, "searchPanel/content/input", "");
    w->OnSearch();
    EXPECT_EQ(Ids(b.m_cachedItems), Ids(all));
    // An ID first, when the filters pass it.
    b.SearchItems("1004");
    ASSERT_FALSE(b.m_cachedItems.empty());
    EXPECT_EQ(b.m_cachedItems.front()->ID, 1004);
    b.type = 1u << 5;  // currencies only
    b.OnFilterItemType();
    b.SearchItems("1004");
    EXPECT_TRUE(b.m_cachedItems.empty() || b.m_cachedItems.front()->ID != 1004);

    // Weapons only: the sub-type choice is on with the weapon kinds; "远程" keeps the gun of sub-type 100.
    b.type = 1u << 1;
    b.OnFilterItemType();
    EXPECT_TRUE(b.subTypeInteractable);
    EXPECT_EQ(b.subTypeOptions, (std::vector<std::string>{"所有", "长剑", "武士刀", "长枪", "大斧", "拳套", "远程"}));
    b.subType = 1u << 6;
    b.SearchItems("");
    EXPECT_EQ(Ids(b.m_cachedItems), (std::vector<int32_t>{1101}));
    // Two types: the sub-type choice is off and ignored.
    b.type = (1u << 1) | (1u << 5);
    b.OnFilterItemType();
    EXPECT_FALSE(b.subTypeInteractable);
    b.SearchItems("");
    for (const auto& i : b.m_cachedItems)
        EXPECT_TRUE(i->itemType == items::PropType::Weapon || i->itemType == items::PropType::Currency) << i->ID;
    EXPECT_GT(b.m_cachedItems.size(), 1u);

    // The icon word "null" keeps the items without an icon and those whose icon names it.
    b.OnResetItemFilters("");
    b.icon = "null";
    b.SearchItems("");
    std::vector<int32_t> noIcon;
    for (const auto& i : all)
        if (i->icon.find_first_not_of(" \t") == std::string::npos || i->icon.find("null") != std::string::npos)
            noIcon.push_back(i->ID);
    EXPECT_EQ(Ids(b.m_cachedItems), noIcon);
    // A field list with only 0 or only letters is off.
    b.icon.clear();
    for (const char* off : {"0", "abc"}) {
        b.field = off;
        b.SearchItems("");
        EXPECT_EQ(b.m_cachedItems.size(), all.size()) << off;
    }

    // A request: at most twenty stacks, at least 1, no cap without a stack size.
    items::PropItemInfo stack10, unstacked;
    stack10.stackNum = 10;
    EXPECT_EQ(ItemBrowser::RequestCount(stack10, 999), 200);
    EXPECT_EQ(ItemBrowser::RequestCount(stack10, 0), 1);
    EXPECT_EQ(ItemBrowser::RequestCount(unstacked, 999), 999);
    const auto stone = boot::ConfigManager::Get<items::PropItemInfo>(10101);
    ASSERT_TRUE(stone);
    const int held = Held(10101), granted = ItemBrowser::RequestCount(*stone, 3);
    b.OnRequestItem(10101, 3);
    EXPECT_TRUE(RunUntil([&] { return Held(10101) == held + granted; })) << ServedLog("gm");
    // The names of types and sub-types.
    EXPECT_EQ(ItemBrowser::GetItemTypeName(1), "武器");
    EXPECT_EQ(ItemBrowser::GetItemTypeName(25), "Unknow0");
    EXPECT_EQ(ItemBrowser::GetItemSubTypeNames(1, 100), "远程");
    EXPECT_EQ(ItemBrowser::GetItemSubTypeNames(12, 4), "未使用4");
    EXPECT_EQ(ItemBrowser::GetItemSubTypeTypeName(12, 4), "Unknow4");
    EXPECT_EQ(ItemBrowser::GetItemSubTypeTypeName(1, 100), "Gun");
    EXPECT_EQ(ItemBrowser::GetItemSubTypeTypeName(9, 0), "-");
}

TEST_F(GmPanelAgainstDevServer, TheItemListShowsTheResultAndItsRowsGrantTheirItem) {
    ASSERT_TRUE(LogInAsGm());
    auto w = Open<Window_Gm>(Window_Gm::kName);
    ASSERT_TRUE(w);
    const auto row = [&](int32_t id) { return Row(w, id); };
    const auto text = [](const std::shared_ptr<engine::GameObject>& r, const char* path) {
        const auto go = r ? r->Find(path) : nullptr;
        const auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : std::string();
    };
    // Weapons only, through the type choice: the sub-type choice comes on, and the list holds weapons alone.
    const auto type =
        w->gameObject()->Find("searchPanel/content/filters/items/type")->GetComponent<ui::MultiDropdown>();
    const auto sub =
        w->gameObject()->Find("searchPanel/content/filters/items/subType")->GetComponent<ui::MultiDropdown>();
    type->value(1 << 1);
    EXPECT_TRUE(sub->interactable());
    EXPECT_EQ(sub->options().size(), 7u);
    ASSERT_FALSE(w->browser.m_cachedItems.empty());
    for (const auto& i : w->browser.m_cachedItems) EXPECT_EQ(i->itemType, items::PropType::Weapon) << i->ID;
    Type(w, "searchPanel/content/input", "1101");
    w->OnSearch();
    ASSERT_TRUE(RunUntil([&] { return row(1101) != nullptr; }));
    EXPECT_EQ(text(row(1101), "type"), "武器\n<size=11><color=white>(Weapon)</color></size>");

    // The reset brings every type back; the stone's row grants its count and shows the bag's new figure.
    ASSERT_TRUE(Tap(w, "searchPanel/content/filters/items/reset"));
    EXPECT_FALSE(sub->interactable());
    Type(w, "searchPanel/content/input", "10101");
    w->OnSearch();
    ASSERT_TRUE(RunUntil([&] { return row(10101) != nullptr; }));
    const auto stone = row(10101);
    const int held = Held(10101);
    stone->Find("buttons/count/Text")->GetComponent<engine::Text>()->SetText("3");
    const auto send = stone->Find("buttons/send")->GetComponent<engine::Button>();
    ASSERT_TRUE(send);
    send->onClick.Invoke();
    ASSERT_TRUE(RunUntil([&] { return Held(10101) == held + 3; })) << ServedLog("gm");
    EXPECT_TRUE(RunUntil([&] {
        return text(row(10101), "buttons/send/Text").find("Bag:" + std::to_string(held + 3)) != std::string::npos;
    })) << text(row(10101), "buttons/send/Text");
}

// The chosen row of the item list lights up; it stays lit over a new search and goes dark when another row is
// chosen or a search leaves its item out.
TEST_F(GmPanelAgainstDevServer, TheChosenItemRowStaysLitUntilAnotherIsChosen) {
    ASSERT_TRUE(LogInAsGm());
    constexpr const char* kSearch = "searchPanel/content/input/search/Image";
    auto w = Open<Window_Gm>(Window_Gm::kName);
    ASSERT_TRUE(w);
    Type(w, "searchPanel/content/input", "");
    ASSERT_TRUE(Tap(w, kSearch));
    const auto all = w->browser.m_cachedItems;
    ASSERT_GE(all.size(), 2u);
    const int32_t first = all[0]->ID, second = all[1]->ID;
    ASSERT_TRUE(RunUntil([&] { return Row(w, first) && Row(w, second); }));
    const auto back = [&](int32_t id) { return Row(w, id)->Find("back"); };
    const auto tween = back(first)->GetComponent<ui::TweenColor>();
    ASSERT_TRUE(tween);
    const auto is = [&](int32_t id, const engine::Color& c) {
        const auto shown = back(id)->GetComponent<engine::Image>()->color();
        return std::abs(shown.r - c.r) < 1e-4f && std::abs(shown.g - c.g) < 1e-4f && std::abs(shown.b - c.b) < 1e-4f &&
               std::abs(shown.a - c.a) < 1e-4f;
    };
    const engine::Color lit = tween->to, dark = tween->from;
    EXPECT_TRUE(is(first, dark));

    ASSERT_TRUE(Row(w, first)->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(RunUntil([&] { return is(first, lit); }));
    ASSERT_TRUE(Tap(w, kSearch));
    EXPECT_TRUE(is(first, lit)) << "a new search shows the chosen row lit at once";
    ASSERT_TRUE(Row(w, second)->GetComponent<engine::Button>()->Click());
    EXPECT_TRUE(RunUntil([&] { return is(first, dark) && is(second, lit); }));

    // A search for the first item's ID alone leaves the second out: the choice goes, and no row stays lit.
    Type(w, "searchPanel/content/input", std::to_string(first));
    ASSERT_TRUE(Tap(w, kSearch));
    ASSERT_FALSE(w->browser.m_selectedItem) << "the search should leave the chosen item out";
    ASSERT_TRUE(RunUntil([&] { return Row(w, first) != nullptr; }));
    EXPECT_TRUE(is(first, dark));
}

// The spawn panel, shown by the layout beside the main panel, in a stage started from the panel: each monster
// comes with the AI only when asked, facing away when turned; the assist button adds nobody.
TEST_F(GmPanelAgainstDevServer, TheSpawnPanelPutsMonstersIntoTheRunningStage) {
    ASSERT_TRUE(LogInAsGm());
    auto w = Open<Window_Gm>(Window_Gm::kName);
    ASSERT_TRUE(w);
    EXPECT_TRUE(Active(w, "spawnCreaturePanel"));
    ASSERT_TRUE(Tap(w, "Panel/pveLevel"));
    Type(w, "testPveScenePanel/runeItemTypeId", "1004");
    Type(w, "testPveScenePanel/runeStar", "2");
    ASSERT_TRUE(Tap(w, "testPveScenePanel/sure"));
    ASSERT_TRUE(RunUntil([] {
        const auto pve = stage::Module_PVE::instance();
        return pve && pve->stageId() == 2 && !level::Level::loading &&
               std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
    }));
    w = Open<Window_Gm>(Window_Gm::kName);
    ASSERT_TRUE(w);
    const auto guards = [] {
        return core::ObjectManager::FindObjects<combat::MonsterCreature>(
            [](const auto& m) { return core::IsLive(m) && m->monsterId == 111; });
    };
    const auto known = std::make_shared<std::vector<std::shared_ptr<combat::MonsterCreature>>>(guards());
    // The next guard that was not there before.
    const auto next = [&]() -> std::shared_ptr<combat::MonsterCreature> {
        std::shared_ptr<combat::MonsterCreature> found;
        RunUntil([&] {
            for (const auto& m : guards())
                if (std::find(known->begin(), known->end(), m) == known->end()) found = m;
            return found != nullptr;
        });
        if (found) known->push_back(found);
        return found;
    };
    const auto toggle = [&](const char* path, bool on) {
        w->gameObject()->Find(path)->GetComponent<engine::Toggle>()->SetIsOn(on);
    };
    const auto ai = combat::Module_AI::instance();
    ASSERT_TRUE(ai);

    Type(w, "spawnCreaturePanel/creatureID", "111");
    Type(w, "spawnCreaturePanel/creatureOffset", "2.5");
    toggle("spawnCreaturePanel/ai", true);
    ASSERT_TRUE(Tap(w, "spawnCreaturePanel/ok"));
    const auto fighting = next();
    ASSERT_TRUE(fighting);
    EXPECT_TRUE(ai->Contains(fighting));
    EXPECT_EQ(fighting->direction(), core::CreatureDirection::FORWARD);

    toggle("spawnCreaturePanel/ai", false);
    toggle("spawnCreaturePanel/invert", true);
    ASSERT_TRUE(Tap(w, "spawnCreaturePanel/ok"));
    const auto standing = next();
    ASSERT_TRUE(standing);
    EXPECT_FALSE(ai->Contains(standing));
    EXPECT_EQ(standing->direction(), core::CreatureDirection::BACK);

    const auto creatures =
        core::ObjectManager::FindObjects<combat::Creature>([](const auto& c) { return core::IsLive(c); });
    ASSERT_TRUE(Tap(w, "Panel/sos"));
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(core::ObjectManager::FindObjects<combat::Creature>([](const auto& c) { return core::IsLive(c); }).size(),
              creatures.size());
}

}  // namespace
