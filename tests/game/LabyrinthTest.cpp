// The labyrinth played in the composed client against the development server: a guest logs in, the server's time
// step arrives on entering the game, the labyrinth is entered (its map level loads with its window and the
// walkers of the server's players), the own walker walks by the movement keys, a prop is used through the prop
// panel and the use confirmation, outcomes the server did not grant are refused, and the exit button leaves for
// home. Buttons are pressed and walkers tapped as a finger does (tools/client/Touches.h).
#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "DevServerClient.h"
#include "TapTabs.h"
#include "PlaceSteps.h"
#include "combat/ai/Module_AI.h"
#include "combat/levels/Level_Sneak.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "stage/Module_PVE.h"
#include "stage/levels/Level_PVE.h"
#include "StepUntil.h"
#include "combat/creature/Creature.h"
#include "combat/monster/PetCreature.h"
#include "combat/view/CreatureBehaviour.h"
#include "combat/view/camera/Camera_Combat.h"
#include "core/EventManager.h"
#include "devserver/DevStore.h"
#include "engine/physics/Physics.h"
#include "engine/time/Clock.h"
#include "features/global/Module_Global.h"
#include "boot/GeneralConfigInfo.h"
#include "features/home/Window_Home.h"
#include "features/chat/Module_Chat.h"
#include "features/chat/Window_Chat.h"
#include "features/labyrinth/LabyrinthCreature.h"
#include "features/labyrinth/Level_Labyrinth.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/labyrinth/PVECreatureBehavior.h"
#include "features/home/Level_Home.h"
#include "engine/ui/Selectable.h"
#include "features/labyrinth/Window_Countdown.h"
#include "features/labyrinth/Window_Labyrinth.h"
#include "settings/Window_Settings.h"
#include "features/player/Module_Player.h"
#include "level/Level.h"
#include "engine/scene/RectTransform.h"
#include "net/Session.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/messages/Records.h"
#include "ui/widgets/Listeners.h"
#include "settings/UIPads.h"
#include "tools/client/Touches.h"
#include "ui/window/Window.h"

namespace {

using labyrinth::Module_Labyrinth;

// The current level's type, for a failure's message.
const char* LevelName() {
    const level::Level* current = level::Level::current.get();
    return current ? typeid(*current).name() : "none";
}

class LabyrinthAgainstDevServer : public clienttest::DevServerClient {
protected:
    void SetUp() override {
        DevServerClient::SetUp();
        // The device's keys of the input table's movement buttons, as the client program sets them.
        client->eng.input().SetButton("Left", engine::KeyCode::LeftArrow);
        client->eng.input().SetButton("Right", engine::KeyCode::RightArrow);
    }
    using DevServerClient::TapOn;
    template <class C>
    bool TapOn(const std::shared_ptr<C>& component) {
        return component && TapOn(component->gameObject());
    }
    // A finger's tap on the map where it shows the walker, until `done` (a walker may be off the screen or behind
    // another for a while).
    bool TapWalker(const std::shared_ptr<labyrinth::LabyrinthCreature>& walker, const std::function<bool()>& done) {
        return RunUntil([&] {
            if (done()) return true;
            if (const auto c = walker->liveCreature()) tools::TapMapObject(*c->gameObject());
            return done();
        });
    }
    // Counts the own walker's reports of standing in the entrance from here on.
    void CountEntranceReports() {
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<Module_Labyrinth>>(
                                                  this, &entranceReports,
                                                  [this](core::ModuleEventOf<Module_Labyrinth>& e) {
                                                      if (e.moduleEvent == Module_Labyrinth::EventTriggerSceneCollider)
                                                          ++entranceReports;
                                                  }));
    }
    // Game time from now on, stepped frame by frame (within the wall-clock limit).
    bool RunFor(float seconds) {
        const float until = engine::Time::time() + seconds;
        return RunUntil([&] { return engine::Time::time() >= until; });
    }
    int entranceReports = 0;

    // The exit button, then the confirmation, as a player leaves.
    bool Leave(const std::shared_ptr<labyrinth::Window_Labyrinth>& window) {
        return TapOn(window->m_exitBtn) && TapOn(window->m_exitPanel->m_confirmBtn);
    }

    // The home's labyrinth button, through the window router, to the map with its window, the own walker and the
    // own state.
    bool EnterMap(std::shared_ptr<labyrinth::Level_Labyrinth>& map,
                  std::shared_ptr<labyrinth::Window_Labyrinth>& window) {
        return clienttest::EnterLabyrinth(*client, map, window);
    }
};

TEST_F(LabyrinthAgainstDevServer, EnteredWalkedAPropUsedAndLeft) {
    ASSERT_TRUE(LogIn());
    auto m = Module_Labyrinth::instance();
    ASSERT_TRUE(m);
    ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Chanllenge; }))
        << "the time step arrives on entering the game";

    std::shared_ptr<labyrinth::Level_Labyrinth> map;
    std::shared_ptr<labyrinth::Window_Labyrinth> window;
    ASSERT_TRUE(EnterMap(map, window)) << "the map, its window, the own walker and the own state";
    EXPECT_FALSE(view::Camera_Combat::enableShotSystem()) << "a walking map plays no camera shots";
    const auto preload = map->BuildPreloadAssets();
    EXPECT_NE(std::find(preload.begin(), preload.end(), "face_smile"), preload.end()) << "the chat emoji's icons";
    {
        // A record without its class takes it from the worn weapon.
        auto classless = net::PacketObject::Create<net::PMazePlayer>();
        classless->roleId = 42;
        classless->fashion = net::PacketObject::Create<net::PFashion>();
        classless->fashion->weapon = 1001;  // a sword
        EXPECT_FALSE(labyrinth::Level_Labyrinth::GetPlayerPreloadAssets({classless}).empty());
        EXPECT_NE(classless->roleProto, 0);
    }
    EXPECT_EQ(m->areaPlayerDic.All().size(), 5u) << "the own role and four others";
    ASSERT_TRUE(RunUntil([&] { return map->m_players.size() == 4; })) << "one walker a frame for the others";
    // A new list of the same players creates no walker again.
    const auto before = m->GetTargetPlayer(9000002);
    m->SendLabyrinthPlayers();
    ASSERT_TRUE(RunUntil([&] { return m->GetTargetPlayer(9000002) != before; }));
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(map->m_players.size(), 4u);

    // Walk left by the arrow key for a second; the pad reports the key and lights its arrow.
    const auto hero = std::dynamic_pointer_cast<combat::Creature>(map->m_hero);
    ASSERT_TRUE(hero);
    const float startX = hero->position().x;
    client->eng.input().InjectKeyDown(engine::KeyCode::LeftArrow);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(window->m_movementPad->keysHeld());
    EXPECT_EQ(m->moveMentKey, labyrinth::PVECreatureBehavior::kKeyA);
    client->eng.input().InjectKeyUp(engine::KeyCode::LeftArrow);
    Frame();
    EXPECT_EQ(m->moveMentKey, 0) << "the key's release stops the walker";
    EXPECT_LT(hero->position().x, startX - 0.1f);
    const std::string own = std::to_string(hero->roleId);
    ASSERT_TRUE(RunUntil([&] { return Served("labyrinth position of role " + own); })) << "reported within 3 s";

    // The map follows the server's pushes: the fighting robot entering a stage is hidden (it goes in and out every
    // second now); hiding others hides the rest.
    const auto robot = std::find_if(map->m_players.begin(), map->m_players.end(),
                                    [](const auto& w) { return w->roleInfo()->roleId == 9000002; });
    ASSERT_NE(robot, map->m_players.end());
    game->SetAnswerSetting("labyrinth.times", "state:1");
    ASSERT_TRUE(RunUntil([&] {
        return (*robot)->playerType() == labyrinth::LabyrinthCreature::LabyrinthCreatureType::InPveBattle;
    })) << "the server pushes the robot's stage fight";
    EXPECT_FALSE((*robot)->gameObject()->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return (*robot)->gameObject()->activeSelf(); })) << "and its return to the map";
    ASSERT_TRUE(TapOn(window->m_hidePlayerBtn));
    for (const auto& w : map->m_players) EXPECT_FALSE(w->liveCreature()->gameObject()->activeSelf());
    EXPECT_TRUE(hero->gameObject()->activeSelf()) << "the own avatar stays";
    ASSERT_TRUE(TapOn(window->m_showPlayerBtn));

    // The bell protects the own role: the prop list, then its confirmation.
    ASSERT_TRUE(TapOn(window->m_playerPanel->m_propToggle));
    ASSERT_TRUE(RunUntil([&] { return m->m_labyrinthPropDic.count(503) && window->m_propPanel->enable(); }));
    const auto& props = *window->m_propPanel->m_items;
    const auto bell = std::find_if(props.begin(), props.end(), [](const auto& p) { return p && p->itemTypeId == 503; });
    ASSERT_NE(bell, props.end());
    std::shared_ptr<engine::RectTransform> cell;
    ASSERT_TRUE(RunUntil([&] {
        return (cell = window->m_propPanel->m_scroll->GetNodeByIndex(static_cast<int>(bell - props.begin()))) !=
               nullptr;
    }));
    ASSERT_TRUE(TapOn(cell->gameObject())) << "the bell's cell";
    ASSERT_TRUE(TapOn(window->m_propPanel->usePropBtn)) << "its use button";
    ASSERT_TRUE(TapOn(window->m_userPropPanel->m_confirmBtn)) << "the use confirmation";
    ASSERT_TRUE(RunUntil([&] { return m->m_labyrinthPropDic.count(503) == 0; })) << "the last bell was used";

    // The prop and report tabs as a player taps them: each opens its panel alone, and the panel's close turns its tab
    // off, so that the next tap on it opens the panel again.
    const auto list = window->m_playerPanel;
    const auto propPanel = window->m_propPanel;
    const auto reportPanel = window->m_reportPanel;
    ASSERT_TRUE(TapOn(propPanel->m_exitBtn));
    EXPECT_FALSE(propPanel->enable() || list->m_propToggle->isOn())
        << "the close hides the panel and turns its tab off";
    const auto closes = [this](const std::shared_ptr<engine::GameObject>& close) {
        return [this, close] { EXPECT_TRUE(TapOn(close)); };
    };
    tabtest::TapThroughTabs({{"props", list->m_propToggle,
                              [&] { return propPanel->enable() && !reportPanel->enable(); },
                              closes(propPanel->m_exitBtn)},
                             {"reports", list->m_reportToggle,
                              [&] {
                                  return reportPanel->enable() && !propPanel->enable() &&
                                         reportPanel->m_scroll->gameObject()->activeInHierarchy();
                              },
                              closes(reportPanel->gameObject->Find("bg"))}},
                            [this](const std::function<bool()>& done) { return RunUntil(done); });
    EXPECT_TRUE(Served("labyrinth entered by role " + std::to_string(hero->roleId)));

    // Outcomes the server did not grant are refused.
    m->SendLabyrinthSneakOver(stage::PVEOverState::Success);
    m->SendChallengeLabyrinthOver(100, 100, stage::PVEOverState::Success);
    ASSERT_TRUE(RunUntil([&] { return Served("labyrinth challenge result refused"); }));
    EXPECT_TRUE(Served("labyrinth sneak result refused: no duel was granted"));

    ASSERT_TRUE(Leave(window)) << "the exit button opens a confirmation that can be pressed";
    ASSERT_TRUE(RunUntil([&] {
        return !level::Level::loading &&
               !std::dynamic_pointer_cast<labyrinth::Level_Labyrinth>(level::Level::current) &&
               Served("labyrinth left by role " +
                      std::to_string(player::Module_Player::instance()->roleInfo()->roleId));
    }));
    EXPECT_FALSE(m->pmazeInfo);
}

// The map's chat button opens world chat even when the chat window showed the system page last.
TEST_F(LabyrinthAgainstDevServer, TheMapsChatButtonOpensWorldChatWhateverWasShownLast) {
    ASSERT_TRUE(LogIn());
    auto m = Module_Labyrinth::instance();
    ASSERT_TRUE(m);
    ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Chanllenge; }));
    std::shared_ptr<labyrinth::Level_Labyrinth> map;
    std::shared_ptr<labyrinth::Window_Labyrinth> window;
    ASSERT_TRUE(EnterMap(map, window));
    const auto chat = chat::Module_Chat::instance();
    ASSERT_TRUE(chat);
    chat->opChatType = chat::OpenWhichChat::SysChat;  // what the chat window keeps once its system page was shown
    ASSERT_TRUE(TapOn(window->m_chatBtn));
    const auto shown = Shown<chat::Window_Chat>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->shown(), chat::OpenWhichChat::WorldChat);
}

// From its first shown frame the window shows no time left unfilled: the recovery tip waits, hidden, for a rest.
TEST_F(LabyrinthAgainstDevServer, NoFrameOfTheWindowShowsAnUnfilledRecoveryTime) {
    ASSERT_TRUE(LogIn());
    auto m = Module_Labyrinth::instance();
    ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Chanllenge; }));
    const auto home = clienttest::HomeMainPanel(*client);
    ASSERT_TRUE(home && Tap(home, "main/middle_right/dungeons_btn") && Tap(home, "dungeons/labyrinth"));
    std::vector<std::string> unfilled;
    ASSERT_TRUE(RunUntil([&] {
        const auto window = ui::Window::GetOpenedWindow<labyrinth::Window_Labyrinth>();
        if (!window || !window->gameObject()->activeInHierarchy()) return false;
        for (const auto& t : window->gameObject()->GetComponentsInChildren<engine::Text>())
            if (t->isActiveAndEnabled() && t->text().find("{0") != std::string::npos)
                unfilled.push_back(t->gameObject()->name() + ": " + t->text());
        return window->actived() && m->labyrinthSelfInfo() != nullptr;
    }));
    EXPECT_TRUE(unfilled.empty()) << unfilled.front();
    EXPECT_FALSE(ui::Window::GetOpenedWindow<labyrinth::Window_Labyrinth>()->m_recoveryTip->isActiveAndEnabled())
        << "a role that is not resting";
}

// The player list comes up at its top (the promotion area) when it opens and when an attack prop asks for a target.
TEST_F(LabyrinthAgainstDevServer, ThePlayerListOpensAtItsTop) {
    ASSERT_TRUE(LogIn());
    auto m = Module_Labyrinth::instance();
    ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Chanllenge; }));
    std::shared_ptr<labyrinth::Level_Labyrinth> map;
    std::shared_ptr<labyrinth::Window_Labyrinth> window;
    ASSERT_TRUE(EnterMap(map, window));
    const auto list = window->m_playerPanel;
    ASSERT_TRUE(list && list->scroll && list->m_openBtn);
    list->scroll->normalizedPosition.y = 0.0f;  // scrolled down to the demotion area
    ASSERT_TRUE(TapOn(list->m_openBtn));
    ASSERT_TRUE(list->openState);
    EXPECT_FLOAT_EQ(list->scroll->normalizedPosition.y, 1.0f);
    list->scroll->normalizedPosition.y = 0.0f;
    window->OpenUsePropPanel(0, items::LabyrinthPropSubType::AttackProp);
    EXPECT_FLOAT_EQ(list->scroll->normalizedPosition.y, 1.0f) << "a target is picked from the top";
}

// A finger on the movement pad is measured against the pad's own rectangle, which spans the interface root's view
// (1600 x 900 design units on the phone's 16:9 screen): a quarter of the way to the edge reads a quarter, past the
// dead zone it walks the walker that way only (the map's walk is a direction mask), inside it nothing.
TEST_F(LabyrinthAgainstDevServer, ThePadMeasuresTheFingerAgainstTheScreen) {
    ASSERT_TRUE(LogIn());
    auto m = Module_Labyrinth::instance();
    std::shared_ptr<labyrinth::Level_Labyrinth> map;
    std::shared_ptr<labyrinth::Window_Labyrinth> window;
    ASSERT_TRUE(EnterMap(map, window));
    const auto pad = window->m_movementPad;
    const engine::Rect padRect = pad->gameObject()->GetComponent<engine::RectTransform>()->rect();
    EXPECT_FLOAT_EQ(padRect.width, 1600.0f);
    EXPECT_FLOAT_EQ(padRect.height, 900.0f);
    const auto hero = std::dynamic_pointer_cast<combat::Creature>(map->m_hero);
    ASSERT_TRUE(hero);
    using B = labyrinth::PVECreatureBehavior;
    const struct {
        engine::Vector2 finger;
        int32_t key;
        int walkX;  // the sign of the walker's move along x; it never moves along z
    } cases[] = {{{-0.25f, 0}, B::kKeyA, -1}, {{0.1f, 0}, 0, 0}, {{-1, 0}, B::kKeyA, -1}, {{0.5f, 0}, B::kKeyD, 1}};
    tools::PadDrag finger;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.finger.x << "," << c.finger.y);
        const auto from = hero->position();
        // Pressed once a person could press it: not while the map's window still fades in.
        ASSERT_TRUE(RunUntil([&] { return finger.Begin(pad->gameObject(), c.finger); }));
        ASSERT_TRUE(RunFor(0.5f));
        EXPECT_NEAR(pad->touchDirection().x, c.finger.x, 1e-3f);
        EXPECT_NEAR(pad->touchDirection().y, c.finger.y, 1e-3f);
        EXPECT_EQ(m->moveMentKey, c.key);
        finger.End();
        Frame();
        const auto to = hero->position();
        EXPECT_EQ(to.x < from.x - 0.1f ? -1 : to.x > from.x + 0.1f ? 1 : 0, c.walkX) << from.x << " -> " << to.x;
        EXPECT_NEAR(to.z, from.z, 1e-3f) << "no walk up or down (a sideways walk carries rounding)";
    }
}

// What the map does not follow: a second creation request while one runs, moves and states of roles it shows no
// walker for, and a move naming the own role (the own walker follows the pad alone). Leaving forgets the map's
// edges, so the next map computes its own.
TEST_F(LabyrinthAgainstDevServer, TheMapIgnoresWhatItDoesNotShowAndForgetsItsEdgesOnLeaving) {
    ASSERT_TRUE(LogIn());
    auto m = Module_Labyrinth::instance();
    ASSERT_TRUE(m);
    ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Chanllenge; }));
    std::shared_ptr<labyrinth::Level_Labyrinth> map;
    std::shared_ptr<labyrinth::Window_Labyrinth> window;
    ASSERT_TRUE(EnterMap(map, window));
    // The walkers come one a frame: a request in between adds none twice.
    if (map->m_duringCreatePlayer) map->CreatePlayersFromModuleData();
    ASSERT_TRUE(RunUntil([&] { return map->m_players.size() == 4 && !map->m_duringCreatePlayer; }));
    map->CreatePlayersFromModuleData();
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(map->m_players.size(), 4u);
    const auto hero = std::dynamic_pointer_cast<combat::Creature>(map->m_hero);
    ASSERT_TRUE(hero);
    for (const auto& w : map->m_players) EXPECT_NE(w->roleInfo()->roleId, hero->roleId) << "the own role walks alone";
    const auto heroAt = hero->position();
    std::vector<uint8_t> states;
    for (const auto& w : map->m_players) states.push_back(w->roleInfo()->mazeState);
    const auto move = [&](uint64_t role) {
        auto p = net::PacketObject::Create<net::CScMazeScenePlayerMove>();
        p->roleId = role;
        p->pos = net::PacketObject::Create<net::Position>();
        p->pos->x = 5;
        m->_Packet(*p);
    };
    move(12345);
    move(hero->roleId);
    auto state = net::PacketObject::Create<net::ScMazePlayerState>();
    auto entry = net::PacketObject::Create<net::PMazePlayerState>();
    entry->roleId = 12345;
    entry->state = 34;
    state->state.push_back(entry);
    m->_Packet(*state);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(hero->position(), heroAt) << "the own walker ignores a move naming it";
    for (std::size_t i = 0; i < map->m_players.size(); ++i)
        EXPECT_EQ(map->m_players[i]->roleInfo()->mazeState, states[i]) << "a stranger's state changes no walker";
    EXPECT_EQ(map->m_players.size(), 4u);

    const auto mapEdge = labyrinth::PVECreatureBehavior::bordlandsEdge();
    ASSERT_TRUE(Leave(window));
    ASSERT_TRUE(RunUntil(
        [&] { return !level::Level::loading && std::dynamic_pointer_cast<home::Level_Home>(level::Level::current); }));
    const auto x = level::Level::current->edge();
    const auto homeEdge = labyrinth::PVECreatureBehavior::bordlandsEdge();
    EXPECT_EQ(homeEdge[0], std::min(x.x, x.y)) << "computed from the home, not kept from the map";
    EXPECT_EQ(homeEdge[1], std::max(x.x, x.y));
    EXPECT_NE(homeEdge, mapEdge) << "the sample home and map have different edges";
}

// A drop source taken from the overlay inside the labyrinth: the server hears that the player left before the
// home loads.
TEST_F(LabyrinthAgainstDevServer, ADropSourceTakenInTheLabyrinthLeavesItBeforeGoingHome) {
    ASSERT_TRUE(LogIn());
    ASSERT_TRUE(FinishDropSourcesGuide());
    std::shared_ptr<labyrinth::Level_Labyrinth> map;
    std::shared_ptr<labyrinth::Window_Labyrinth> window;
    ASSERT_TRUE(EnterMap(map, window));
    // The labyrinth's own reward: its source is the labyrinth.
    const auto source = OpenDropSource(501);
    ASSERT_TRUE(source) << "an open source";
    const std::string left =
        "labyrinth left by role " + std::to_string(player::Module_Player::instance()->roleInfo()->roleId);
    ASSERT_FALSE(Served(left));
    ASSERT_TRUE(source->Click());
    // The labyrinth source leads back into the labyrinth from the home: the home is seen on the way.
    bool home = false;
    ASSERT_TRUE(RunUntil([&] {
        home = home || (!level::Level::loading && std::dynamic_pointer_cast<home::Level_Home>(level::Level::current));
        return home && Served(left);
    })) << LevelName()
        << "; home seen: " << home;
}

// A sneak duel in the running client: a tap on an idle player above opens the sneak confirmation, the server
// grants the duel, the sneak level loads with the robot copy of the player, and both fight under the game's AI to
// the end. The outcome is the server's to check; its answer ends the duel on the settlement, which shows the
// outcome the client reported and leads back to the labyrinth with the duel forgotten.
TEST_F(LabyrinthAgainstDevServer, ASneakDuelIsFoughtReportedAndLeadsBackToTheLabyrinth) {
    ASSERT_TRUE(LogIn());
    auto m = Module_Labyrinth::instance();
    ASSERT_TRUE(m);
    ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Chanllenge; }));
    std::shared_ptr<labyrinth::Level_Labyrinth> map;
    std::shared_ptr<labyrinth::Window_Labyrinth> window;
    ASSERT_TRUE(EnterMap(map, window));
    ASSERT_TRUE(RunUntil([&] { return map->m_players.size() == 4; }));
    const auto ash = std::find_if(map->m_players.begin(), map->m_players.end(),
                                  [](const auto& w) { return w->roleInfo()->roleId == 9000001; });
    ASSERT_NE(ash, map->m_players.end());
    const uint8_t ashLayer = (*ash)->roleInfo()->mazeLayer;
    ASSERT_TRUE(window->m_sneakPanel && window->m_sneakPanel->m_confirmBtn);
    const auto& confirm = window->m_sneakPanel->m_confirmBtn;
    ASSERT_TRUE(TapWalker(*ash, [&] { return confirm->activeInHierarchy(); }))
        << "a tap on the player opens the sneak confirmation";
    ASSERT_TRUE(TapOn(confirm));

    std::shared_ptr<combat::Level_Sneak> duel;
    ASSERT_TRUE(RunUntil([&] {
        duel = std::dynamic_pointer_cast<combat::Level_Sneak>(level::Level::current);
        return duel && !level::Level::loading && duel->player() && duel->enermy();
    })) << "the sneak level loads with the own fighter and the opponent; at level "
        << level::Level::currentLevel() << (level::Level::loading ? " loading" : "")
        << (duel && duel->player() ? " player" : "") << (duel && duel->enermy() ? " opponent" : "") << "\n"
        << ServedLog();
    EXPECT_TRUE(Served("labyrinth sneak on 9000001 result 0"));
    EXPECT_EQ(duel->enermy()->maxHealth(), 500) << "armed with the attributes of the sneak answer";
    // The own fighter goes to the game's AI, as the opponent is.
    {
        auto ai = combat::Module_AI::instance();
        const auto& c = duel->player();
        c->useAI(true);
        ai->AddPlayerAI(c);
        ai->ChangeLockEnermy(c, true);
        ai->AddCreatureToSelectAIList(c, 0);
    }
    ASSERT_TRUE(RunUntil([&] {
        return Served("labyrinth sneak over with state 0") || Served("labyrinth sneak over with state 2");
    })) << "the outcome reaches the server";
    const bool won = Served("labyrinth sneak over with state 0");
    const auto& own = duel->player();
    const auto& robot = duel->enermy();
    EXPECT_TRUE(own->health() < own->maxHealth() || robot->health() < robot->maxHealth()) << "they fought";
    if (won) {
        EXPECT_TRUE(own->health() > 0 && robot->health() <= 0) << "a win is claimed only for a fallen robot";
    }

    std::shared_ptr<battleui::Window_Settlement> settlement;
    ASSERT_TRUE(RunUntil([&] {
        settlement = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
        return settlement && settlement->actived() && settlement->bgBtn && settlement->bgBtn->interactable();
    })) << "the server's answer ends the duel on the settlement";
    EXPECT_EQ(settlement->win_Panel->activeSelf(), won);
    EXPECT_EQ(settlement->lose_Panel->activeSelf(), !won);
    EXPECT_FALSE(m->lastSneakPlayer) << "the settlement forgets the duel";
    ASSERT_TRUE(settlement->bgBtn->Click());
    ASSERT_TRUE(RunUntil([&] {
        map = std::dynamic_pointer_cast<labyrinth::Level_Labyrinth>(level::Level::current);
        return map && !level::Level::loading && ui::Window::GetOpenedWindow<labyrinth::Window_Labyrinth>();
    })) << "back to the labyrinth";
    const auto again = m->GetTargetPlayer(9000001);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->mazeLayer, won ? ashLayer - 1 : ashLayer) << "a won duel drops the player a layer";

    // The duel is settled: its result cannot be claimed a second time.
    m->SendLabyrinthSneakOver(stage::PVEOverState::Success);
    EXPECT_TRUE(RunUntil([&] { return Served("labyrinth sneak result refused: no duel was granted"); }));
}

// A challenge fight in the running client: the own walker walked into the map's entrance opens the challenge (the
// engine's trigger reports reach the walker), the server grants the sample stage, which is fought through the combat window's pads; the win is a claim the server checks against
// the statistics, its answer shows the win with the labyrinth's choices, and the rest leads back to the map one
// layer higher.
TEST_F(LabyrinthAgainstDevServer, AChallengeFightIsWonClaimedAndLeadsBackALayerHigher) {
    ASSERT_TRUE(LogIn());
    auto m = Module_Labyrinth::instance();
    ASSERT_TRUE(m);
    ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Chanllenge; }));
    std::shared_ptr<labyrinth::Level_Labyrinth> map;
    std::shared_ptr<labyrinth::Window_Labyrinth> window;
    ASSERT_TRUE(EnterMap(map, window));
    ASSERT_EQ(m->labyrinthSelfInfo()->mazeLayer, 0);
    // The own walker runs right into the entrance, the key held: the engine's overlap pass tells the walker, which
    // reports the entrance once it has been in it for the trigger time, and stands; it reports once while it stays.
    const auto& panel = window->m_challengePanel;
    ASSERT_TRUE(panel && panel->chanllengeBtn);
    const auto self = map->selfWalker();
    ASSERT_TRUE(self);
    CountEntranceReports();
    client->eng.input().InjectKeyDown(engine::KeyCode::RightArrow);
    ASSERT_TRUE(RunUntil([&] { return self->m_triggerTime > 0; })) << "walked into the entrance";
    const float entered = self->m_triggerTime;
    EXPECT_EQ(entranceReports, 0) << "not at once while running";
    ASSERT_TRUE(RunUntil([&] { return entranceReports > 0; })) << "standing in the entrance";
    EXPECT_GE(engine::Time::time() - entered, boot::GeneralConfigInfo::slabyrinthTriggerTime());
    EXPECT_FALSE(self->isRunning()) << "it stands";
    EXPECT_TRUE(panel->enable()) << "the report offers the challenge";
    ASSERT_TRUE(RunFor(1.0f));
    EXPECT_EQ(entranceReports, 1) << "once while it stays";
    EXPECT_EQ(m->moveMentKey, 0) << "the challenge panel holds the pad";
    client->eng.input().InjectKeyUp(engine::KeyCode::RightArrow);
    ASSERT_TRUE(panel->chanllengeBtn->interactable());
    ASSERT_TRUE(TapOn(panel->chanllengeBtn));

    std::shared_ptr<stage::Level_PVE> fight;
    ASSERT_TRUE(RunUntil([&] {
        fight = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
        return fight && !level::Level::loading && fight->player();
    })) << "the granted stage loads\n"
        << ServedLog();
    EXPECT_TRUE(Served("labyrinth challenge result 0"));
    battleui::AutoFight::Thumbs held;
    std::shared_ptr<battleui::Window_Settlement> settlement;
    ASSERT_TRUE(StepUntil(
        [&] {
            settlement = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
            if (settlement && settlement->actived() && settlement->bgBtn && settlement->bgBtn->interactable())
                return true;
            auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
            if (hud && fight == level::Level::current && !fight->isPVEFinish())
                battleui::AutoFight::DrivePads(*hud, *fight, held);
            return false;
        },
        [this] { Frame(); }, std::chrono::seconds(240)))
        << "fought to the settlement\n"
        << ServedLog();
    // The settlement may show before the server's thread has noted the result, and its reward with the answer.
    EXPECT_TRUE(RunUntil([&] { return Served("labyrinth challenge over with state 0"); })) << ServedLog();
    EXPECT_TRUE(settlement->win_Panel->activeSelf());
    EXPECT_TRUE(RunUntil([&] { return settlement->win_goldAddText->text() == "+50"; }))
        << "the challenge's reward: " << settlement->win_goldAddText->text();

    // The next step offers to go on or to rest; the rest leads back to the map.
    ASSERT_TRUE(settlement->bgBtn->Click());
    ASSERT_TRUE(RunUntil([&] {
        return settlement->labyrinthBtnParentPanel && settlement->labyrinthBtnParentPanel->activeInHierarchy();
    }));
    EXPECT_TRUE(settlement->labyContinueBtn->interactable()) << "layers are left to climb";
    ASSERT_TRUE(settlement->labyRestBtn->Click());
    ASSERT_TRUE(RunUntil([&] {
        map = std::dynamic_pointer_cast<labyrinth::Level_Labyrinth>(level::Level::current);
        return map && !level::Level::loading && ui::Window::GetOpenedWindow<labyrinth::Window_Labyrinth>() &&
               m->labyrinthSelfInfo() && m->labyrinthSelfInfo()->mazeLayer == 1;
    })) << "back on the map one layer higher";

    // The fight is settled: its result cannot be claimed a second time.
    m->SendChallengeLabyrinthOver(100, 100, stage::PVEOverState::Success);
    EXPECT_TRUE(RunUntil([&] { return Served("labyrinth challenge result refused"); }));
}

// A sneak duel left before its end, by the settings window's quit and by the combat window's pause exit: each is
// reported once to the server as a lost sneak (never as a challenge), costs the sneak's health, and leaves the
// duel forgotten back on the map, so that a later fight's settlement is no sneak settlement.
TEST_F(LabyrinthAgainstDevServer, ASneakDuelLeftBeforeItsEndIsReportedLostOnce) {
    ASSERT_TRUE(LogIn());
    auto m = Module_Labyrinth::instance();
    ASSERT_TRUE(m);
    ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Chanllenge; }));
    std::shared_ptr<labyrinth::Level_Labyrinth> map;
    std::shared_ptr<labyrinth::Window_Labyrinth> window;
    ASSERT_TRUE(EnterMap(map, window));
    const std::function<void()> quits[] = {
        [] { settings::Window_Settings::Services::leaveFight(); },
        [] {
            if (auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>()) hud->OnPauseExit();
        },
    };
    int lost = 0;
    for (const auto& quit : quits) {
        SCOPED_TRACE(lost == 0 ? "the settings window's quit" : "the combat window's pause exit");
        ASSERT_TRUE(RunUntil([&] { return map->m_players.size() == 4; }));
        const auto ash = std::find_if(map->m_players.begin(), map->m_players.end(),
                                      [](const auto& w) { return w->roleInfo()->roleId == 9000001; });
        ASSERT_NE(ash, map->m_players.end());
        const float health = m->labyrinthSelfInfo()->healthRate;
        const auto& confirm = window->m_sneakPanel->m_confirmBtn;
        ASSERT_TRUE(confirm);
        ASSERT_TRUE(TapWalker(*ash, [&] { return confirm->activeInHierarchy(); })) << "the sneak confirmation is open";
        ASSERT_TRUE(TapOn(confirm));
        std::shared_ptr<combat::Level_Sneak> duel;
        ASSERT_TRUE(RunUntil([&] {
            duel = std::dynamic_pointer_cast<combat::Level_Sneak>(level::Level::current);
            return duel && !level::Level::loading && duel->enermy() &&
                   ui::Window::GetOpenedWindow<battleui::Window_Combat>();
        })) << ServedLog();
        duel.reset();
        quit();
        ASSERT_TRUE(RunUntil([&] {
            map = std::dynamic_pointer_cast<labyrinth::Level_Labyrinth>(level::Level::current);
            window = ui::Window::GetOpenedWindow<labyrinth::Window_Labyrinth>();
            return map && !level::Level::loading && window && window->actived() && !m->lastSneakPlayer;
        })) << "back on the map with the duel forgotten (map "
            << (map != nullptr) << ", loading " << level::Level::loading << ", window " << (window != nullptr)
            << ", shown " << (window && window->actived()) << ", duel remembered " << (m->lastSneakPlayer != nullptr)
            << ", level " << LevelName() << ")\n"
            << ServedLog();
        ++lost;
        const auto log = game->log();
        EXPECT_EQ(std::count(log.begin(), log.end(), "labyrinth sneak over with state 2"), lost) << ServedLog();
        EXPECT_FALSE(Served("labyrinth challenge result refused")) << "no challenge was claimed";
        EXPECT_LT(m->labyrinthSelfInfo()->healthRate, health) << "the lost sneak cost health";
    }
    EXPECT_FALSE(Served("labyrinth sneak result refused: no duel was granted"));
}

// The map's entrance: a kinematic trigger box of the labyrinth's size on the scene's entrance node, with the two
// step effects below it; the open one shows only in the challenge step, the closed one only in the rest step, and
// every other step shows neither.
TEST_F(LabyrinthAgainstDevServer, TheEntranceIsATriggerWhoseEffectsFollowTheStep) {
    ASSERT_TRUE(LogIn());
    auto m = Module_Labyrinth::instance();
    ASSERT_TRUE(m);
    ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Chanllenge; }));
    std::shared_ptr<labyrinth::Level_Labyrinth> map;
    std::shared_ptr<labyrinth::Window_Labyrinth> window;
    ASSERT_TRUE(EnterMap(map, window));
    const auto open = map->m_activeEffect, closed = map->m_inactiveEffect;
    ASSERT_TRUE(open && closed) << "both effects are made from their preloaded assets";
    const auto parent = open->transform()->parent();
    const auto entrance = parent ? parent->gameObject() : nullptr;
    ASSERT_TRUE(entrance);
    EXPECT_EQ(entrance->name(), "entrance") << "the node the labyrinth names";
    const auto box = entrance->GetComponent<engine::BoxCollider>();
    const auto body = entrance->GetComponent<engine::Rigidbody>();
    ASSERT_TRUE(box && body);
    EXPECT_TRUE(box->isTrigger);
    EXPECT_EQ(box->size, (engine::Vector3{2, 2, 2}));
    EXPECT_EQ(box->center, (engine::Vector3{0, 1, 0}));
    EXPECT_TRUE(body->isKinematic && !body->useGravity);
    EXPECT_EQ(closed->transform()->parent(), parent);
    EXPECT_EQ(open->transform()->localPosition(), (engine::Vector3{}));

    // Walking in and stopping at once: a walker that stands in the entrance reports it without waiting for the
    // trigger time.
    const auto self = map->selfWalker();
    ASSERT_TRUE(self);
    CountEntranceReports();
    client->eng.input().InjectKeyDown(engine::KeyCode::RightArrow);
    ASSERT_TRUE(RunUntil([&] { return self->m_triggerTime > 0; })) << "walked into the entrance";
    client->eng.input().InjectKeyUp(engine::KeyCode::RightArrow);
    const float entered = self->m_triggerTime;
    ASSERT_TRUE(RunUntil([&] { return entranceReports > 0; }));
    EXPECT_LT(engine::Time::time() - entered, boot::GeneralConfigInfo::slabyrinthTriggerTime());
    EXPECT_TRUE(window->m_challengePanel->enable());

    // The server's steps as it pushes them: the open effect only in the challenge step, the closed one only in the
    // rest step, neither in the ready step; the settlement step sends the player home.
    using Step = labyrinth::EnumLabyrinthTimeStep;
    const struct {
        const char* steps;
        Step step;
        bool open, closed;
    } steps[] = {{"", Step::Chanllenge, true, false},
                 {"4:3600", Step::Rest, false, true},
                 {"2:3600", Step::Ready, false, false},
                 {"3:3600", Step::Chanllenge, true, false}};
    for (const auto& c : steps) {
        SCOPED_TRACE(core::EnumToString(c.step));
        if (*c.steps) game->SetAnswerSetting("labyrinth.steps", c.steps);
        ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == c.step; })) << "pushed, then asked for";
        Frame();
        EXPECT_EQ(open->activeSelf(), c.open);
        EXPECT_EQ(closed->activeSelf(), c.closed);
    }
    game->SetAnswerSetting("labyrinth.steps", "5:3600");
    EXPECT_TRUE(RunUntil([&] {
        return !level::Level::loading && std::dynamic_pointer_cast<home::Level_Home>(level::Level::current);
    })) << LevelName();
}

// The server's time steps reach the home and the map: a ready step shows the home's ready mark and entering then
// opens the countdown; the challenge step that follows is pushed, shows its mark, and lets the player in.
TEST_F(LabyrinthAgainstDevServer, TheServersStepsShowOnTheHomeAndTheCountdownOpensBeforeTheOpening) {
    ASSERT_TRUE(LogIn());
    auto m = Module_Labyrinth::instance();
    using Step = labyrinth::EnumLabyrinthTimeStep;
    ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == Step::Chanllenge; }));
    game->SetAnswerSetting("labyrinth.steps", "2:3,3:1800");
    ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == Step::Ready; })) << "pushed, then asked for";
    // The marks follow the step on the shown home (it redraws on the countdown's ticks).
    const auto marks = [](bool ready, bool challenge) {
        const auto menu = Menu();
        return menu && menu->m_labyrinthReady->gameObject()->activeSelf() == ready &&
               menu->m_labyrinthChallenge->gameObject()->activeSelf() == challenge;
    };
    EXPECT_TRUE(RunUntil([&] { return marks(true, false); }));
    auto menu = Menu();
    ASSERT_TRUE(menu);
    ASSERT_TRUE(Tap(menu, "main/middle_right/dungeons_btn"));
    ASSERT_TRUE(Tap(menu, "dungeons/labyrinth"));
    const auto countdown = Shown<labyrinth::Window_Countdown>();
    EXPECT_TRUE(countdown) << "the time to the opening, no request";
    EXPECT_EQ(ServedLog("labyrinth entered"), "");
    ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == Step::Chanllenge; }));
    // The client's own countdown may reach the opening a moment before the server's push of it.
    EXPECT_TRUE(RunUntil([&] { return Served("labyrinth step 3"); }));
    if (countdown) {
        EXPECT_TRUE(RunUntil([&] { return !countdown->actived(); })) << "it closes at the opening";
    }
    EXPECT_TRUE(RunUntil([&] { return marks(false, true); }));
    // The dungeon buttons are still out: the labyrinth's lets the player in now.
    ASSERT_TRUE(Tap(menu, "dungeons/labyrinth"));
    EXPECT_TRUE(RunUntil([&] {
        return std::dynamic_pointer_cast<labyrinth::Level_Labyrinth>(level::Level::current) && !level::Level::loading;
    })) << LevelName();
    EXPECT_NE(ServedLog("labyrinth entered"), "");
}

// In the map the server's players live: the robots walk and change state, the own health recovers, and the robot's
// bomb is pushed in effect, goes off and is reported.
TEST_F(LabyrinthAgainstDevServer, TheRobotsWalkAndFightAndTheirBombGoesOffOnThePlayer) {
    game->SetAnswerSetting("labyrinth.times", "hp:1,move:1,state:2,bomb:2,fuse:2");
    ASSERT_TRUE(LogIn());
    auto m = Module_Labyrinth::instance();
    std::shared_ptr<labyrinth::Level_Labyrinth> map;
    std::shared_ptr<labyrinth::Window_Labyrinth> window;
    ASSERT_TRUE(EnterMap(map, window));
    const auto walker = m->GetTargetPlayer(9000001);
    ASSERT_TRUE(walker && walker->pos);
    const int32_t x = walker->pos->x;
    EXPECT_TRUE(RunUntil([&] {
        const auto now = m->GetTargetPlayer(9000001);
        return now && now->pos && now->pos->x != x;
    })) << "the robot walks";
    const auto fighter = m->GetTargetPlayer(9000002);
    ASSERT_TRUE(fighter);
    const uint8_t state = fighter->mazeState;
    EXPECT_TRUE(RunUntil([&] { return m->GetTargetPlayer(9000002)->mazeState != state; })) << "in and out of a stage";
    EXPECT_TRUE(RunUntil([&] {
        const auto& self = m->labyrinthSelfInfo();
        return self && std::find(self->attackProps.begin(), self->attackProps.end(), 502) != self->attackProps.end();
    })) << "the bomb in effect";
    EXPECT_TRUE(RunUntil([&] {
        return std::any_of(m->labyrinthReports.begin(), m->labyrinthReports.end(),
                           [](const auto& r) { return r && r->reportType == 13; });
    })) << "the bomb went off";
    ASSERT_TRUE(RunUntil([&] { return m->labyrinthSelfInfo() && m->labyrinthSelfInfo()->healthRate < 100; }));
    const float hurt = m->labyrinthSelfInfo()->healthRate;
    EXPECT_TRUE(RunUntil([&] { return m->labyrinthSelfInfo()->healthRate > hurt; })) << "health recovers";
    EXPECT_TRUE(m->labyrinthSelfInfo()->attackProps.empty()) << "the self info asked again after the blast";
}

// Other players walk with their fighting pets: the pet is made with its owner's avatar once its assets are ready,
// and it is seen exactly when its owner is (the show and hide buttons, a stage fight that hides the owner).
TEST_F(LabyrinthAgainstDevServer, OtherPlayersWalkWithTheirPetsAndHideWithThem) {
    ASSERT_TRUE(LogIn());
    auto m = Module_Labyrinth::instance();
    ASSERT_TRUE(m);
    ASSERT_TRUE(RunUntil([&] { return m->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Chanllenge; }));
    std::shared_ptr<labyrinth::Level_Labyrinth> map;
    std::shared_ptr<labyrinth::Window_Labyrinth> window;
    ASSERT_TRUE(EnterMap(map, window));
    ASSERT_TRUE(RunUntil([&] { return map->m_players.size() == 4; }));
    // Every avatar is a walker of the map: on the walkers' layer, named "self" or after its role, its fight view off.
    const auto walker = [](const std::shared_ptr<combat::Creature>& c, const std::string& name) {
        ASSERT_TRUE(c && c->gameObject());
        EXPECT_EQ(c->gameObject()->name(), name);
        EXPECT_EQ(c->gameObject()->layer(), 8) << name;
        const auto view = view::CreatureBehaviour::Of(*c);
        EXPECT_TRUE(view && !view->enabled()) << name;
    };
    ASSERT_TRUE(map->selfWalker());
    walker(map->selfWalker()->liveCreature(), "self");
    std::shared_ptr<combat::Creature> owner;
    for (const auto& w : map->m_players) {
        const auto c = w->liveCreature();
        ASSERT_TRUE(c);
        walker(c, w->roleInfo()->roleName);
        if (w->roleInfo()->roleId == 9000002) owner = c;
        else EXPECT_FALSE(c->Pet.get()) << "no pet item, no pet: " << w->roleInfo()->roleId;
    }
    ASSERT_TRUE(owner);
    const auto pet = owner->Pet.get();
    ASSERT_TRUE(pet) << "the robot's pet item makes its pet";
    EXPECT_TRUE(owner->gameObject()->activeSelf() && pet->gameObject()->activeSelf());
    ASSERT_TRUE(TapOn(window->m_hidePlayerBtn));
    EXPECT_FALSE(pet->gameObject()->activeSelf()) << "hidden with its owner";
    ASSERT_TRUE(TapOn(window->m_showPlayerBtn));
    EXPECT_TRUE(pet->gameObject()->activeSelf());
    // The server pushes the owner's stage fight (it goes in and out every second now).
    game->SetAnswerSetting("labyrinth.times", "state:1");
    ASSERT_TRUE(RunUntil([&] { return !owner->gameObject()->activeSelf(); })) << "the owner's stage fight hides it";
    EXPECT_FALSE(pet->gameObject()->activeSelf()) << "and its pet";
    ASSERT_TRUE(RunUntil([&] { return owner->gameObject()->activeSelf(); })) << "back from the stage";
    EXPECT_TRUE(pet->gameObject()->activeSelf());
}

}  // namespace
