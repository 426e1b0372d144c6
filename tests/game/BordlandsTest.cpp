// The bordlands played in the composed client against the development server: a guest logs in, the open time
// arrives on entering the game, the bordlands are entered from the home's dungeons panel (the map level loads with
// its window, the server's monsters and players walk), the own walker walks by the movement keys, a monster tapped
// on the map is fought through the sanction panel as a stage whose win the server checks, the reward panel shows
// the chest reward back on the map and closes on a tap, the rank window shows the personal rank, and the exit
// button goes home. With a union, the window shows the union's integral (its members' bordlands score) and the rank
// window's union page follows the server's answers. Buttons are pressed and monsters tapped as a finger does
// (tools/client/Touches.h).
#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "PlaceSteps.h"
#include "TapTabs.h"
#include "combat/view/camera/Camera_Combat.h"
#include "StepUntil.h"
#include "combat/creature/Creature.h"
#include "combat/monster/MonsterCreature.h"
#include "combat/monster/PetCreature.h"
#include "core/Live.h"
#include "devserver/DevStore.h"
#include "devserver/GamePlayer.h"
#include "engine/scene/RectTransform.h"
#include "engine/time/Clock.h"
#include "engine/ui/Selectable.h"
#include "engine/time/BackgroundWork.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "features/bordlands/BordlandsCreature.h"
#include "features/bordlands/Level_Bordlands.h"
#include "features/bordlands/Module_Bordlands.h"
#include "features/bordlands/Window_Bordlands.h"
#include "features/bordlands/Window_Bordrank.h"
#include "features/chat/Module_Chat.h"
#include "features/chat/Window_Chat.h"
#include "features/home/Window_Home.h"
#include "features/player/Module_Player.h"
#include "features/union/Module_Union.h"
#include "features/labyrinth/PVECreatureBehavior.h"
#include "level/Level.h"
#include "net/messages/Group24_Union.h"
#include "settings/UIPads.h"
#include "stage/Module_PVE.h"
#include "stage/levels/Level_PVE.h"
#include "tools/client/Touches.h"
#include "ui/window/Window.h"
#include "ui/window/Window_Alert.h"

namespace {

using bordlands::BordlandsCreature;
using bordlands::Module_Bordlands;

class BordlandsAgainstDevServer : public clienttest::DevServerClient {
protected:
    void SetUp() override {
        DevServerClient::SetUp();
        // The device's keys of the input table's movement buttons, as the client program sets them.
        client->eng.input().SetButton("Left", engine::KeyCode::LeftArrow);
        client->eng.input().SetButton("Right", engine::KeyCode::RightArrow);
    }
    // The server's bordlands lines, for a failure's message.
    std::string ServedLines() const { return ServedLog("bordlands"); }
    // The guest's login, the open time, then the home's bordlands button, as a player enters.
    bool LogInAndEnter(std::shared_ptr<bordlands::Level_Bordlands>& map,
                       std::shared_ptr<bordlands::Window_Bordlands>& w) {
        return LogIn() && clienttest::EnterBordlands(*client, map, w);
    }
    bool OnTheMap(std::shared_ptr<bordlands::Level_Bordlands>& map, std::shared_ptr<bordlands::Window_Bordlands>& w) {
        return clienttest::OnBordlandsMap(*client, map, w);
    }
};

TEST_F(BordlandsAgainstDevServer, EnteredAMonsterFoughtTheRewardAndTheRanksShown) {
    ASSERT_TRUE(LogIn());
    auto m = Module_Bordlands::instance();
    ASSERT_TRUE(m);
    ASSERT_TRUE(RunUntil([&] { return m->bordlandTime != nullptr; })) << "the open time arrives on entering";
    EXPECT_TRUE(m->isValidBordland());

    // The home's bordlands button, through the window router.
    std::shared_ptr<ui::Window> homeWindow;
    ASSERT_TRUE(
        RunUntil([&] { return (homeWindow = ui::Window::GetOpenedWindow(home::Window_Home::kName)) != nullptr; }));
    ASSERT_TRUE(Tap(homeWindow, "main/middle_right/dungeons_btn")) << "the dungeons panel";
    ASSERT_TRUE(Tap(homeWindow, "dungeons/bordlands")) << "its bordlands button";
    std::shared_ptr<bordlands::Level_Bordlands> map;
    std::shared_ptr<bordlands::Window_Bordlands> window;
    ASSERT_TRUE(OnTheMap(map, window)) << "the map, its window and the own walker";
    EXPECT_FALSE(view::Camera_Combat::enableShotSystem()) << "a walking map plays no camera shots";
    const auto preload = map->BuildPreloadAssets();
    EXPECT_NE(std::find(preload.begin(), preload.end(), "face_smile"), preload.end()) << "the chat emoji's icons";
    ASSERT_TRUE(RunUntil([&] { return m->m_monsterCreature.size() == 3 && m->m_otherPlayerCreatures.size() == 3; }))
        << "the server's monsters and robots walk";
    EXPECT_FALSE(m->isLeaveBordland);
    EXPECT_EQ(m->detectCostDic->size(), 2u);

    // The same players again make no second character.
    std::vector<std::shared_ptr<combat::Creature>> robots;
    for (const auto& [id, w] : m->m_otherPlayerCreatures) robots.push_back(w->liveCreature());
    m->SendEnterBordLand();  // the server answers with its lists again; the enter answer rebuilds the map
    ASSERT_TRUE(RunUntil([&] {
        return std::none_of(robots.begin(), robots.end(), [](const auto& c) { return core::IsLive(c); });
    })) << "the enter answer clears the map's characters";
    ASSERT_TRUE(OnTheMap(map, window));
    auto again = net::PacketObject::Create<net::ScNmlScenePlayer>();
    for (const auto& [id, r] : m->m_bordlandPlayers)
        if (id != map->selfWalker()->roleInfo->roleId) again->playerList.push_back(r->Clone());
    ASSERT_TRUE(RunUntil([&] { return m->m_otherPlayerCreatures.size() == 3; }));
    std::vector<std::shared_ptr<combat::Creature>> first;
    for (const auto& [id, w] : m->m_otherPlayerCreatures) first.push_back(w->liveCreature());
    m->_Packet(*again);
    for (int i = 0; i < 10; ++i) Frame();
    std::vector<std::shared_ptr<combat::Creature>> after;
    for (const auto& [id, w] : m->m_otherPlayerCreatures) after.push_back(w->liveCreature());
    EXPECT_EQ(after, first) << "the walkers keep their characters";

    // Walk right by the arrow key for a second; the position reaches the server, and the robots step.
    const auto hero = std::dynamic_pointer_cast<combat::Creature>(map->m_hero);
    ASSERT_TRUE(hero);
    const float startX = hero->position().x;
    client->eng.input().InjectKeyDown(engine::KeyCode::RightArrow);
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_EQ(m->moveMentKey, labyrinth::PVECreatureBehavior::kKeyD);
    client->eng.input().InjectKeyUp(engine::KeyCode::RightArrow);
    Frame();
    EXPECT_EQ(m->moveMentKey, 0);
    EXPECT_GT(hero->position().x, startX + 0.1f);
    const std::string own = std::to_string(hero->roleId);
    ASSERT_TRUE(RunUntil([&] { return Served("bordlands position of role " + own); })) << "reported within 3 s";

    // Two player lists in one frame: the second batch takes over the first, so both players get characters.
    const auto newcomer = [&](uint64_t id) {
        auto list = net::PacketObject::Create<net::ScNmlScenePlayer>();
        auto p = m->m_bordlandPlayers.at(9100001)->Clone();
        p->roleId = id;
        list->playerList.push_back(p);
        return list;
    };
    m->_Packet(*newcomer(9200001));
    m->_Packet(*newcomer(9200002));
    ASSERT_TRUE(
        RunUntil([&] { return m->m_otherPlayerCreatures.count(9200001) && m->m_otherPlayerCreatures.count(9200002); }));

    // A monster leaving hides its character for reuse; the next monster of its kind takes it with its own uid.
    const auto leaving = std::prev(m->m_monsterCreature.end())->second;
    const auto kept = std::dynamic_pointer_cast<combat::MonsterCreature>(leaving->liveCreature());
    ASSERT_TRUE(kept);
    auto left = net::PacketObject::Create<net::ScNmlSceneObjState>();
    left->uid = leaving->monsterData()->uid;
    left->state = 3;
    m->_Packet(*left);
    EXPECT_FALSE(kept->gameObject()->activeSelf());
    auto arrival = net::PacketObject::Create<net::ScNmlSceneMonster>();
    auto record = leaving->monsterData()->Clone();
    record->uid = 5999999;
    arrival->monsterList.push_back(record);
    m->_Packet(*arrival);
    ASSERT_TRUE(RunUntil([&] { return m->m_monsterCreature.count(5999999) != 0; }));
    EXPECT_EQ(m->m_monsterCreature.at(5999999)->liveCreature(), kept);
    EXPECT_EQ(kept->monsterUID, 5999999u);
    // One more leaves and waits hidden: leaving the map destroys it too.
    left->uid = 5999999;
    m->_Packet(*left);
    ASSERT_EQ(m->m_deadMonsterCreatureDic.at(kept->monsterId).size(), 1u);
    const core::Ref<combat::MonsterCreature> hidden(kept);  // pooled objects may live again: compare lives

    // A win nobody granted is refused.
    m->SendFightWin();
    EXPECT_EQ(engine::AwaitedReply::pending(), 1) << "a fast run keeps to real time until the answer";
    ASSERT_TRUE(RunUntil([&] { return Served("bordlands win refused: no fight was granted"); }));
    EXPECT_TRUE(RunUntil([] { return engine::AwaitedReply::pending() == 0; })) << "the refusal answers it";
    EXPECT_FALSE(m->bordlandsSettlementReward);

    // Tap a monster on the map, then fight it from the sanction panel.
    const auto monster = m->m_monsterCreature.begin()->second;
    const uint64_t uid = monster->monsterData()->uid;
    ASSERT_TRUE(RunUntil([&] {
        if (!window->m_sanctionPanel->enable())
            if (const auto c = monster->liveCreature()) tools::TapMapObject(*c->gameObject());
        return window->m_sanctionPanel->enable();
    })) << "a tap where the map shows the monster opens the sanction panel";
    ASSERT_TRUE(TapOn(window->m_sanctionPanel->m_sanctionBtn->gameObject()));
    std::shared_ptr<stage::Level_PVE> stageLevel;
    ASSERT_TRUE(RunUntil([&] {
        stageLevel = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
        return stageLevel && !level::Level::loading;
    })) << "the monster's stage";
    EXPECT_TRUE(RunUntil([&] { return Served("bordlands fight granted on monster " + std::to_string(uid)); }));
    EXPECT_EQ(m->lastChallengeMonster->uid, uid);
    EXPECT_TRUE(m->m_monsterCreature.empty()) << "the map's walkers go with the map";
    EXPECT_FALSE(hidden.get()) << "and so do the hidden characters waiting for reuse";

    // The stage is fought through the combat window's pads to its win: the result is the module's claim.
    auto pve = stage::Module_PVE::instance();
    battleui::AutoFight::Thumbs held;
    std::shared_ptr<battleui::Window_Settlement> settlement;
    ASSERT_TRUE(StepUntil(
        [&] {
            settlement = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
            if (settlement && settlement->actived() && settlement->bgBtn && settlement->bgBtn->interactable())
                return true;
            auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
            if (hud && stageLevel == level::Level::current && !stageLevel->isPVEFinish())
                battleui::AutoFight::DrivePads(*hud, *stageLevel, held);
            return false;
        },
        [this] { Frame(); }, std::chrono::seconds(240)))
        << "fought to the settlement\n"
        << ServedLines();
    ASSERT_TRUE(settlement->win_Panel->activeSelf()) << "the sample monster's stage is won";
    ASSERT_TRUE(RunUntil([&] { return m->bordlandsSettlementReward != nullptr; }))
        << "the chest reward is held; served:\n"
        << ServedLines();
    EXPECT_TRUE(RunUntil([&] { return Served("bordlands win settled on monster " + std::to_string(uid)); }));
    EXPECT_EQ(pve->settlementReward->coin, 100) << "the first reward goes to the settlement";
    // The score and the monster's leaving come in their own replies after the win's.
    EXPECT_TRUE(RunUntil([&] { return m->selfScore() == 10u; })) << "score " << m->selfScore();
    EXPECT_TRUE(RunUntil([&] { return m->m_bordlandMonster.count(uid) == 0u; })) << "the fallen monster left the scene";

    // The settlement leads back to the map, where the reward panel shows the chest's stone, and every stored
    // monster walks again.
    ASSERT_TRUE(TapOn(settlement->bgBtn->gameObject()));
    ASSERT_TRUE(OnTheMap(map, window)) << "back on the map from the settlement";
    ASSERT_TRUE(window->m_rewardPanel->enable());
    EXPECT_EQ(window->m_rewardPanel->cells().size(), 1u);
    EXPECT_FALSE(m->bordlandsSettlementReward) << "shown once";
    ASSERT_TRUE(RunUntil([&] { return m->m_monsterCreature.size() == m->m_bordlandMonster.size(); }));
    EXPECT_GE(m->m_monsterCreature.size(), 2u);

    // The list fades in; 1.2 s later a tap on it closes the panel and forgets the kept reward.
    const auto list = window->m_rewardPanel->m_rewardShowPanel;
    ASSERT_TRUE(list);
    ASSERT_TRUE(RunUntil([&] {
        tools::TouchObject(list);
        return !window->m_rewardPanel->enable();
    })) << "a tap closes the reward panel once its list has shown (alpha "
        << window->m_rewardPanel->m_rewardShowCG->alpha() << ")";
    EXPECT_FLOAT_EQ(window->m_rewardPanel->m_rewardShowCG->alpha(), 1.0f) << "the list was seen";
    EXPECT_FALSE(m->lastChallengeMonster);

    // The rank window: the personal rank with the own row.
    Press(window->m_gradeRankBtn);
    std::shared_ptr<bordlands::Window_Bordrank> ranks;
    ASSERT_TRUE(RunUntil([&] {
        ranks = ui::Window::GetOpenedWindow<bordlands::Window_Bordrank>();
        return ranks && ranks->actived() && m->rankList.size() == 4;
    })) << "the rank window and the rank list";
    EXPECT_EQ(m->selfData->rank(), 3) << "10 points: behind 120 and 60, ahead of 5";
    EXPECT_EQ(ranks->m_personItems->size(), 4u);
    // The rows are drawn: the third holds the own name and score.
    std::shared_ptr<engine::RectTransform> third;
    ASSERT_TRUE(RunUntil([&] { return (third = ranks->m_personScroll->GetNodeByIndex(2)) != nullptr; }));
    const auto thirdName = third->gameObject()->Find("name_text");
    ASSERT_TRUE(thirdName);
    EXPECT_EQ(thirdName->GetComponent<engine::Text>()->text(), m->selfData->name());
    EXPECT_EQ(third->gameObject()->Find("integral_text")->GetComponent<engine::Text>()->text(), "10");
    EXPECT_EQ(window->m_scoreText->text(), "10");
    // The two pages as a player taps them: each shows its list alone, the personal one its rows again.
    const auto personal = [&] {
        const auto row = ranks->m_personScroll->GetNodeByIndex(2);
        const auto name = row ? row->gameObject()->Find("name_text") : nullptr;
        return ranks->m_personPlane->activeSelf() && !ranks->m_unionPlane->activeSelf() && name &&
               name->GetComponent<engine::Text>()->text() == m->selfData->name();
    };
    const auto unions = [&] {
        return ranks->m_unionPlane->activeSelf() && !ranks->m_personPlane->activeSelf() &&
               (ranks->m_selfdataNull->activeSelf() || ranks->m_selfdataObj->activeSelf());
    };
    tabtest::TapThroughTabs({{"personal", ranks->m_personBtn, personal}, {"union", ranks->m_unionBtn, unions}},
                            [this](const std::function<bool()>& done) { return RunUntil(done); });

    // Leaving: the rank window's close, the exit button and the alert's confirmation.
    ASSERT_TRUE(TapOn(ranks->m_closeBtn->gameObject()));
    ASSERT_TRUE(RunUntil([&] { return window->actived() && !ranks->actived(); }));
    ASSERT_TRUE(TapOn(window->m_returnBtn->gameObject()));
    std::shared_ptr<ui::Window_Alert> alert;
    ASSERT_TRUE(
        RunUntil([&] { return (alert = ui::Window::GetOpenedWindow<ui::Window_Alert>()) && alert->actived(); }));
    ASSERT_TRUE(TapOn(alert->m_confirmBtn->gameObject()));
    ASSERT_TRUE(RunUntil([&] {
        return !level::Level::loading &&
               !std::dynamic_pointer_cast<bordlands::Level_Bordlands>(level::Level::current) &&
               Served("bordlands left by role " + own);
    }));
    EXPECT_TRUE(m->isLeaveBordland);
    EXPECT_TRUE(m->m_bordlandMonster.empty());
}

// A union's integral is its members' bordlands score: the window shows it, the closed-field panel stays hidden while
// the field is open, and the rank window's union page shows the own union's row and the list as the server answers.
TEST_F(BordlandsAgainstDevServer, WithAUnionTheWindowAndTheUnionPageShowTheUnionsIntegral) {
    ASSERT_TRUE(LogIn());
    const auto unions = guild::Module_Union::instance();
    ASSERT_TRUE(RunUntil([&] { return !unions->createUnionInfo.empty(); })) << ServedLog();
    unions->CreateUnion("Owls");
    ASSERT_TRUE(RunUntil([&] { return unions->UnionBaseInfo() != nullptr; })) << ServedLog();
    devservertest::Player bob(game->port());
    const uint64_t bobId = bob.Enter(store, "bob");
    ASSERT_TRUE(bobId);
    bob.Send<net::CsUnionAdd>([&](net::CsUnionAdd& m) { m.unionid = unions->UnionBaseInfo()->id; });
    const auto joined = bob.Next<net::ScUnionAdd>();
    ASSERT_TRUE(joined && joined->result == 0);
    const auto score = [&](uint64_t role, int score, int money) {
        ASSERT_TRUE(
            store.SaveState(role, "bordlands",
                            "{\"score\":" + std::to_string(score) + ",\"money\":" + std::to_string(money) + "}"));
    };
    score(player::Module_Player::instance()->id_(), 40, 20);
    score(bobId, 25, 5);

    std::shared_ptr<bordlands::Level_Bordlands> map;
    std::shared_ptr<bordlands::Window_Bordlands> window;
    ASSERT_TRUE(clienttest::EnterBordlands(*client, map, window));
    ASSERT_TRUE(Module_Bordlands::instance()->isValidBordland());
    EXPECT_FALSE(window->gameObject()->Find("quit_panel")->activeInHierarchy()) << "the field is open";
    EXPECT_TRUE(RunUntil([&] { return window->m_unionShow->activeInHierarchy(); })) << ServedLog();
    EXPECT_EQ(window->m_unionScore->text(), "65");

    ASSERT_TRUE(TapOn(window->m_gradeRankBtn->gameObject()));
    std::shared_ptr<bordlands::Window_Bordrank> ranks;
    ASSERT_TRUE(RunUntil([&] {
        ranks = ui::Window::GetOpenedWindow<bordlands::Window_Bordrank>();
        return ranks && ranks->actived();
    }));
    ASSERT_TRUE(TapOn(ranks->m_unionBtn->gameObject()));
    const auto own = [&](const char* child) {
        const auto go = ranks->m_selfdataObj->Find(child);
        return go ? go->GetComponent<engine::Text>()->text() : std::string();
    };
    const auto listShows = [&](int32_t integral) {
        return ranks->m_unionItems->size() == 1 && ranks->m_unionItems->front()->intergl == integral;
    };
    ASSERT_TRUE(RunUntil([&] { return ranks->m_selfdataObj->activeSelf() && listShows(65); })) << ServedLog();
    EXPECT_FALSE(ranks->m_selfdataNull->activeSelf());
    EXPECT_EQ(own("name_text"), "Owls");
    EXPECT_EQ(own("integral_text"), "65");
    EXPECT_EQ(own("coin_text"), "25");

    // An answer that comes while the union page is shown: the page takes it.
    score(bobId, 35, 5);
    unions->GetAllIntergel();
    EXPECT_TRUE(RunUntil([&] { return own("integral_text") == "75" && listShows(75); })) << own("integral_text");
    EXPECT_EQ(window->m_unionScore->text(), "75") << "the map's window hears it too";
}

// The map's chat button opens world chat even when the chat window showed the system page last.
TEST_F(BordlandsAgainstDevServer, TheMapsChatButtonOpensWorldChatWhateverWasShownLast) {
    std::shared_ptr<bordlands::Level_Bordlands> map;
    std::shared_ptr<bordlands::Window_Bordlands> window;
    ASSERT_TRUE(LogInAndEnter(map, window));
    const auto chat = chat::Module_Chat::instance();
    ASSERT_TRUE(chat);
    chat->opChatType = chat::OpenWhichChat::SysChat;  // what the chat window keeps once its system page was shown
    ASSERT_TRUE(TapOn(window->m_chatBtn->gameObject()));
    const auto shown = Shown<chat::Window_Chat>();
    ASSERT_TRUE(shown);
    EXPECT_EQ(shown->shown(), chat::OpenWhichChat::WorldChat);
}

// The movement pad measures a finger against its own rectangle, which spans the interface root's view: a quarter
// of the way up reads a quarter and walks the walker up only (the map's walk is a direction mask); a finger inside
// the dead zone walks nothing.
TEST_F(BordlandsAgainstDevServer, ThePadMeasuresTheFingerAgainstTheScreen) {
    std::shared_ptr<bordlands::Level_Bordlands> map;
    std::shared_ptr<bordlands::Window_Bordlands> window;
    ASSERT_TRUE(LogInAndEnter(map, window));
    auto m = Module_Bordlands::instance();
    const auto pad = window->m_movementPad;
    ASSERT_TRUE(pad);
    EXPECT_EQ(pad->gameObject()->GetComponent<engine::RectTransform>()->rect().size(), engine::Vector2(1600, 900));
    const auto hero = std::dynamic_pointer_cast<combat::Creature>(map->m_hero);
    ASSERT_TRUE(hero);
    const struct {
        engine::Vector2 finger;
        int32_t key;
        bool walks;  // up, along z only
    } cases[] = {{{0, 0.25f}, labyrinth::PVECreatureBehavior::kKeyW, true}, {{0, 0.1f}, 0, false}};
    tools::PadDrag finger;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.finger.y);
        const auto from = hero->position();
        // Pressed once a person could press it: not while the map's window still fades in.
        ASSERT_TRUE(RunUntil([&] { return finger.Begin(pad->gameObject(), c.finger); }));
        const float until = engine::Time::time() + 0.5f;
        ASSERT_TRUE(RunUntil([&] { return engine::Time::time() >= until; }));
        EXPECT_NEAR(pad->touchDirection().x, 0.0f, 1e-3f);
        EXPECT_NEAR(pad->touchDirection().y, c.finger.y, 1e-3f);
        EXPECT_EQ(m->moveMentKey, c.key);
        finger.End();
        Frame();
        const auto to = hero->position();
        EXPECT_FLOAT_EQ(to.x, from.x) << "no walk sideways";
        EXPECT_EQ(to.z > from.z + 0.1f, c.walks) << from.z << " -> " << to.z;
    }
}

// Other players walk with their fighting pets: a robot's pet is made beside it, out of the stage's AI reach, and it
// hides and shows with its owner; a robot without a pet item gets none.
TEST_F(BordlandsAgainstDevServer, OtherPlayersWalkWithTheirPetsAndHideWithThem) {
    std::shared_ptr<bordlands::Level_Bordlands> map;
    std::shared_ptr<bordlands::Window_Bordlands> window;
    ASSERT_TRUE(LogInAndEnter(map, window));
    auto m = Module_Bordlands::instance();
    ASSERT_TRUE(RunUntil([&] { return m->m_otherPlayerCreatures.size() == 3; }));
    const auto owner = m->m_otherPlayerCreatures.at(9100002)->liveCreature();
    ASSERT_TRUE(owner);
    const auto pet = owner->Pet.get();
    ASSERT_TRUE(pet) << "the robot's pet item makes its pet";
    EXPECT_TRUE(pet->gameObject()->activeSelf());
    EXPECT_NEAR(pet->position().x, owner->position().x - 0.45f, 1.0f) << "beside its owner";
    for (const uint64_t other : {uint64_t{9100001}, uint64_t{9100003}})
        EXPECT_FALSE(m->m_otherPlayerCreatures.at(other)->liveCreature()->Pet.get()) << other;
    ASSERT_TRUE(TapOn(window->m_hidePlayerBtn->gameObject()));
    EXPECT_FALSE(owner->gameObject()->activeSelf());
    EXPECT_FALSE(pet->gameObject()->activeSelf()) << "hidden with its owner";
    ASSERT_TRUE(TapOn(window->m_showPlayerBtn->gameObject()));
    EXPECT_TRUE(pet->gameObject()->activeSelf());
    for (int i = 0; i < 30; ++i) Frame();
    EXPECT_TRUE(core::IsLive(pet)) << "it stays on the map";
}

}  // namespace
