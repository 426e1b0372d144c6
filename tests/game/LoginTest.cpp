// The composed client logs in against the development server started here on 127.0.0.1: the account platform on
// the update server's HTTP port and the stateful game server beside it. The first run of a device creates its guest
// account and role through the role-creation windows; a second run on the same device finds the same role. In the
// game, the client asks for the sample campaign stage, plays it through the combat window's pads, sees the result
// the server answered on the settlement and goes home from it, as `client --fight` does.
#include <algorithm>
#include <any>
#include <netinet/in.h>
#include <arpa/inet.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "DevServerClient.h"
#include "FreshProcess.h"
#include "StepUntil.h"
#include "core/EventManager.h"
#include "core/Handler.h"
#include "devserver/AccountPlatform.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "engine/http/HttpRequest.h"
#include "engine/log/Console.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/scene/Engine.h"
#include "engine/storage/KeyValueStore.h"
#include "features/global/Module_Announcement.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/global/Module_Global.h"
#include "features/overlay/Window_Global.h"
#include "features/battleui/Window_PVP.h"
#include "features/player/Module_Attribute.h"
#include "features/player/Module_Player.h"
#include "level/battle/Module_Match.h"
#include "level/battle/Module_PVP.h"
#include "util/TextLookup.h"
#include "net/Packet.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group02_Match.h"
#include "net/messages/Group05_System.h"
#include "features/guide/GuidePanels.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Level_Home.h"
#include "features/home/Module_Home.h"
#include "features/home/Window_Home.h"
#include "features/records/PropItemInfo.h"
#include "features/npc/Module_Npc.h"
#include "features/pet/PetInfo.h"
#include "boot/GeneralConfigInfo.h"
#include "combat/creature/Creature.h"
#include "settings/Window_Settings.h"
#include "stage/Module_PVE.h"
#include "ui/ShowCreatureInfo.h"
#include "ui/window/Window.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Settlement.h"
#include "features/login/AutoLogin.h"
#include "stage/Module_PVE.h"
#include "ui/window/Window.h"
#include "features/chase/Module_Chase.h"
#include "features/chase/Window_Chase.h"
#include "features/login/CredentialStore.h"
#include "features/login/Module_Login.h"
#include "features/login/SdkManager.h"
#include "features/login/RoleWindows.h"
#include "features/login/Window_Login.h"
#include "features/story/BattleStory.h"
#include "features/story/Module_Story.h"
#include "core/EventManager.h"
#include "core/ModuleEvent.h"
#include "net/messages/Records.h"
#include "features/player/Module_Player.h"
#include "features/growth/Module_Awake.h"
#include "features/growth/Module_Skill.h"
#include "net/messages/Group18_Skill.h"
#include "net/messages/Records.h"
#include "game/Composition.h"
#include "game/StandIns.h"
#include "game/StartScene.h"
#include "level/Level.h"
#include "net/Session.h"
#include "net/messages/Group21_Guide.h"
#include "tools/client/Navigation.h"
#include "tools/client/Tutorial.h"
#include "ui/widgets/Listeners.h"

namespace {

namespace fs = std::filesystem;

// One run of the client on the phone; LOGIN_TEST_LOG shows the game's log.
struct LoggedRun : clienttest::ClientRun {
    explicit LoggedRun(const std::string& url) : clienttest::ClientRun(url) {
        if (getenv("LOGIN_TEST_LOG")) engine::Console::SetEnabled(true);
    }
};

// A second player on the development server, speaking the protocol itself: its account and role made in the
// server's store, its ticket issued there. Reads never block: the composed client's frames run between them.
struct RawPlayer {
    int fd = -1;
    std::vector<uint8_t> in;
    std::deque<std::shared_ptr<net::PacketObject>> received;

    bool Connect(int port) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return fd >= 0 && ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    }
    ~RawPlayer() {
        if (fd >= 0) ::close(fd);
    }
    void Send(const net::PacketObject& m) {
        auto packet = m.BuildPacket();
        packet->Flush();
        const auto bytes = packet->bytes();
        packet->Destroy();
        ASSERT_EQ(::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL), static_cast<ssize_t>(bytes.size()));
    }
    void Poll() {
        pollfd p{fd, POLLIN, 0};
        while (::poll(&p, 1, 0) > 0 && (p.revents & POLLIN)) {
            uint8_t buffer[4096];
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) return;
            in.insert(in.end(), buffer, buffer + n);
        }
        while (in.size() >= 6) {
            const uint32_t length =
                (uint32_t{in[0]} << 24 | uint32_t{in[1]} << 16 | uint32_t{in[2]} << 8 | in[3]) & 0xFFFFFFu;
            if (in.size() < length + 4) return;
            std::vector<uint8_t> frame(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(length + 4));
            in.erase(in.begin(), in.begin() + static_cast<std::ptrdiff_t>(length + 4));
            const uint16_t id = static_cast<uint16_t>(frame[4] << 8 | frame[5]);
            auto packet = net::Packet::Build(static_cast<int64_t>(length) << 16 | id, std::move(frame), true);
            if (auto m = net::PacketObject::Create(*packet)) received.push_back(m);
            packet->Destroy();
        }
    }
    // The first received message of kind T, taken out; none yet.
    template <class T>
    std::shared_ptr<T> Take() {
        Poll();
        for (auto it = received.begin(); it != received.end(); ++it)
            if ((*it)->packetID() == T::kID) {
                auto m = std::static_pointer_cast<T>(*it);
                received.erase(it);
                return m;
            }
        return nullptr;
    }
};

class LoginAgainstDevServer : public clienttest::DevServerTest {};

TEST_F(LoginAgainstDevServer, GuestCreatesItsRoleOnceAndFindsItOnTheNextRun) {
    std::string failure;
    bool created = false;
    uint64_t roleId = 0;
    std::string roleName;
    {
        LoggedRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        EXPECT_TRUE(created) << "a new guest has no role: the role-creation windows ran";
        EXPECT_TRUE(run.tutorial) << "the new role played the tutorial stage before the home";
        EXPECT_EQ(level::Level::currentLevel(), boot::GeneralConfigInfo::shomeLevel());
        const auto finished = [&] {
            return store.LoadState(player::Module_Player::instance()->roleInfo()->roleId, "guide.finished");
        };
        EXPECT_TRUE(run.RunUntil([&] { return finished().value_or("") == "10;"; }))
            << "the stage's battle tutorial is finished with the server: " << finished().value_or("none");
        // A finished guide is a claim: the server keeps only a guide of its own table.
        auto claim = net::PacketObject::Create<net::CsGuideFinish>();
        claim->finishGuide = 999;
        net::Session::instance()->Send(claim);
        EXPECT_TRUE(run.RunUntil([this] {
            const auto lines = game->log();
            return std::any_of(lines.begin(), lines.end(),
                               [](const std::string& l) { return l.rfind("guide 999 refused for role", 0) == 0; });
        }));
        EXPECT_EQ(finished().value_or(""), "10;");
        auto player = player::Module_Player::instance();
        ASSERT_TRUE(player && player->roleInfo());
        roleId = player->roleInfo()->roleId;
        roleName = player->roleInfo()->roleName;
        EXPECT_NE(roleId, 0u);
        EXPECT_FALSE(roleName.empty());
        EXPECT_NE(level::Level::currentLevel(), 0) << "the home level replaced the login level";
        EXPECT_FALSE(login::CredentialStore::Get(login::CredentialStore::kGuestName).empty());
        EXPECT_EQ(engine::KeyValueStore::Shared().GetString(engine::Platform::device().uniqueIdentifier), "")
            << "the guest credential is not in the plain store";
        // Entering the game asks for the bulletins; the server's notice arrives in its seven parts.
        ASSERT_TRUE(run.RunUntil([] {
            auto a = global::Module_Announcement::instance();
            return a && !a->NoticeList().empty();
        }));
        const auto& notice = global::Module_Announcement::instance()->NoticeList().front();
        EXPECT_EQ(notice.menuTitle, "Welcome");
        EXPECT_EQ(notice.subTitle, "Development server");
        EXPECT_EQ(notice.activeyTitle, "Welcome");
    }
    {
        LoggedRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        EXPECT_FALSE(created);
        EXPECT_FALSE(run.tutorial) << "the second login goes home";
        EXPECT_EQ(level::Level::currentLevel(), boot::GeneralConfigInfo::shomeLevel());
        auto player = player::Module_Player::instance();
        ASSERT_TRUE(player && player->roleInfo());
        EXPECT_EQ(player->roleInfo()->roleId, roleId);
        EXPECT_EQ(player->roleInfo()->roleName, roleName);
    }
}

// A new guest's login starts the role creation over the login window: while each role-creation window shows, the
// login window's buttons take no press.
TEST_F(LoginAgainstDevServer, TheLoginButtonsTakeNoPressUnderTheRoleCreationWindows) {
    LoggedRun run(server.Url("/"));
    ASSERT_TRUE(run.RunUntil([] { return !level::Level::loading && level::Level::currentLevel() == 0; }));
    login::AutoLogin autoLogin({});
    std::set<std::string> seen;
    std::vector<std::string> pressable;
    const auto shown = [](const char* name) {
        const auto w = ui::Window::GetOpenedWindow(name);
        return w && w->actived();
    };
    ASSERT_TRUE(run.RunUntil(
        [&] {
            for (const char* name :
                 {login::Window_Sex::kName, login::Window_Profession::kName, login::Window_Name::kName})
                if (shown(name) && seen.insert(name).second)
                    for (const auto& widget : tools::PressableWidgets())
                        if (widget.window == login::Window_Login::kName)
                            pressable.push_back(std::string(name) + ": " + widget.path);
            autoLogin.Step();
            return autoLogin.entered() || !autoLogin.failure().empty();
        },
        std::chrono::seconds(120)));
    EXPECT_TRUE(autoLogin.failure().empty()) << autoLogin.failure();
    EXPECT_EQ(seen.size(), 3u) << "each role-creation window showed";
    EXPECT_EQ(pressable, std::vector<std::string>{});
}
// Every name the table can roll is taken, for both genders: the road's role still gets a name, a rolled one with a
// number after it.
TEST_F(LoginAgainstDevServer, ANewRoleIsNamedWhenEveryRolledNameIsTaken) {
    std::ifstream file(clienttest::kData / "bundles" / "data" / "config_nameconfiginfos.xml");
    std::stringstream xml;
    xml << file.rdbuf();
    const auto list = [&](const std::string& key) {
        std::vector<std::string> names;
        std::smatch m;
        const std::string text = xml.str();
        if (std::regex_search(text, m, std::regex(key + "=\"([^\"]*)\""))) {
            std::stringstream parts(m[1].str());
            for (std::string part; std::getline(parts, part, ';');)
                if (!part.empty()) names.push_back(part);
        }
        return names;
    };
    int filler = 0;
    store.Begin();
    for (const auto& [first, second] :
         {std::pair{"maleFirstName", "maleSecondName"}, std::pair{"femaleFirstName", "femaleSecondName"}}) {
        const auto firsts = list(first), seconds = list(second);
        ASSERT_FALSE(firsts.empty() || seconds.empty()) << first;
        for (const auto& a : firsts)
            for (const auto& b : seconds) {
                const auto account = store.Guest("name-filler-" + std::to_string(++filler));
                ASSERT_TRUE(account);
                devserver::Role role;
                role.accountId = account->id;
                role.name = a + b;
                role.gender = 1;
                store.CreateRole(role);
            }
    }
    ASSERT_TRUE(store.Commit());
    LoggedRun run(server.Url("/"));
    std::string failure;
    bool created = false;
    ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
    EXPECT_TRUE(created);
    const auto name = player::Module_Player::instance()->roleInfo()->roleName;
    ASSERT_GE(name.size(), 4u);
    EXPECT_TRUE(std::all_of(name.end() - 4, name.end(), [](char c) { return c >= '0' && c <= '9'; })) << name;
    EXPECT_LE(static_cast<int32_t>(name.size()), boot::GeneralConfigInfo::MAX_NAME_LEN()) << name;
}

TEST_F(LoginAgainstDevServer, AStageIsPlayedThroughTheCombatWindowAndLeftFromItsSettlement) {
    std::string failure;
    bool created = false;
    LoggedRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
    battleui::AutoFight fight({});
    std::vector<std::string> seen;
    bool won = false;
    std::string gold;
    // A whole fight: a longer bound than a single answer's.
    ASSERT_TRUE(StepUntil(
        [&] {
            fight.Step();
            for (auto& line : fight.TakeLines()) seen.push_back(std::move(line));
            if (auto w = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
                w && w->actived() && w->win_Panel) {
                won = won || w->win_Panel->activeSelf();
                if (w->win_goldAddText && !w->win_goldAddText->text().empty()) gold = w->win_goldAddText->text();
            }
            return fight.done();
        },
        [&run] { run.Frame(); }, std::chrono::seconds(240)))
        << (seen.empty() ? std::string() : seen.back());
    EXPECT_TRUE(won);
    EXPECT_EQ(gold, "+100") << "the stage's reward";
    EXPECT_TRUE(stage::Module_PVE::instance()->isSendWin);
    // The run met the sample task's three star conditions (a win, some health left, within ten minutes).
    EXPECT_EQ(stage::Module_PVE::instance()->settlementStar, 7);
    const auto served = game->log();
    EXPECT_NE(std::find(served.begin(), served.end(), "chase over with state 0"), served.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "back home"), seen.end());
    // The campaign's records: the task passed with its stars and its try counted, the task that waited for it
    // open; the server keeps the same, and the bag took the first star's reward beside the starting ten.
    auto campaign = chase::Module_Chase::instance();
    ASSERT_TRUE(campaign);
    const auto task = campaign->GetTargetTask(1);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->taskData->times, 1u);
    EXPECT_EQ(task->taskData->state, 2);
    EXPECT_EQ(task->taskData->curStar, 7);
    EXPECT_TRUE(run.RunUntil([&] { return campaign->GetTargetTask(2) != nullptr; })) << "unlocked by the pass";
    EXPECT_TRUE(run.RunUntil([] { return player::Module_Player::instance()->GetCount(10101) == 11; }));
    const auto kept = store.LoadState(player::Module_Player::instance()->roleInfo()->roleId, "campaign");
    ASSERT_TRUE(kept);
    EXPECT_NE(kept->find("task 1 2 1 0 0 7\n"), std::string::npos) << *kept;
    EXPECT_NE(kept->find("task 2 1 0 0 0 0\n"), std::string::npos) << *kept;
}

// The campaign against the development server: a new role's tasks, the star chests and the open event stages it is
// told on entering, and the server's refusals shown as their texts (a task not held, a chest without its stars);
// the second login finds the same.
TEST_F(LoginAgainstDevServer, TheCampaignsTasksChestsAndEventsComeFromTheServerWithItsRefusals) {
    std::string failure;
    bool created = false;
    const auto campaign = [] { return chase::Module_Chase::instance(); };
    for (int login = 0; login < 2; ++login) {
        SCOPED_TRACE(login);
        LoggedRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        std::vector<std::string> toasts;
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                                  this, &toasts,
                                                  [&toasts](core::ModuleEventOf<global::Module_Global>& e) {
                                                      const auto* text = std::any_cast<std::string>(&e.param1);
                                                      if (e.moduleEvent == global::Module_Global::EventShowMessage)
                                                          toasts.push_back(text ? *text : "");
                                                  }));
        const auto shown = [&toasts](const std::string& text) {
            return std::find(toasts.begin(), toasts.end(), text) != toasts.end();
        };
        ASSERT_TRUE(run.RunUntil([&] {
            return campaign()->chaseInfo && campaign()->isReceiveActive && campaign()->getRewardState().size() == 2;
        }));
        // The story's first task, and the event stage of the sample event, open with no try used.
        EXPECT_TRUE(campaign()->GetTargetTask(1));
        EXPECT_FALSE(campaign()->GetTargetTask(2));
        EXPECT_TRUE(campaign()->GetTargetTask(31));
        ASSERT_EQ(campaign()->openActiveItems().size(), 1u);
        EXPECT_EQ(campaign()->activeChallengeCount().at(50), 0);
        EXPECT_EQ(campaign()->easyTasksToMaxDic().at(1).size(), 1u);
        EXPECT_FALSE(campaign()->getRewardState().at(1));
        EXPECT_EQ(campaign()->GetCurrentDiamondCost(), 10);
        EXPECT_EQ(campaign()->restBuyFatigueCount(), 5);
        // A task the role does not hold: the start's error shows and the task is forgotten.
        auto record = net::PacketObject::Create<net::PChaseTask>();
        record->taskId = 3;
        campaign()->SendStartChase(std::make_shared<chase::ChaseTask>(*record), nullptr);
        ASSERT_TRUE(run.RunUntil([&] { return shown("The stage is locked."); }));
        EXPECT_EQ(campaign()->lastStartChase, nullptr);
        // A chest whose stars the level lacks stays closed.
        campaign()->currentGetRewardID = 1;
        campaign()->SendGetReward(1);
        ASSERT_TRUE(run.RunUntil([&] { return shown("The chest is not open yet."); }));
        EXPECT_FALSE(campaign()->getRewardState().at(1));
        core::EventManager::RemoveEventListener(this);
    }
}

// The opening story of a new role plays its lines, opens the role windows in turn and grants its coins from the
// server's own table; in the sample stage the gate's guard speaks in a bubble while the fight goes on.
TEST_F(LoginAgainstDevServer, TheOpeningStoryMakesTheRoleAndTheGateGuardSpeaksInTheStage) {
    std::vector<std::string> stories;
    static const int kKey = 0;
    LoggedRun run(server.Url("/"));
    core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                          core::Handler::BindEvent<core::ModuleEventOf<story::Module_Story>>(
                                              &stories, &kKey, [&stories](core::ModuleEventOf<story::Module_Story>& e) {
                                                  stories.push_back(e.moduleEvent + ":" +
                                                                    std::to_string(std::any_cast<int32_t>(e.param1)));
                                              }));
    std::string failure;
    bool created = false;
    ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
    EXPECT_TRUE(created);
    ASSERT_GE(stories.size(), 4u);
    EXPECT_EQ(std::vector<std::string>(stories.begin(), stories.begin() + 3),
              (std::vector<std::string>{"EventStoryStart:1001", "EventStoryMaskEnd:1001", "EventStoryEnd:1001"}));
    EXPECT_EQ(stories[3], "EventStoryStart:2101") << "the tutorial stage's guard speaks next";
    const auto served = game->log();
    EXPECT_TRUE(std::any_of(served.begin(), served.end(),
                            [](const std::string& l) { return l.rfind("story 1001 granted 1 items", 0) == 0; }));
    // Asked again, with items of the client's choosing: the server grants a story once, from its own table.
    auto forged = std::make_shared<story::StoryInfo::GivePropData>();
    forged->itemTypeId = 1;
    forged->num = 99999;
    story::Module_Story::instance()->RequestProp(1001, std::vector{forged});
    ASSERT_TRUE(run.RunUntil([this] {
        const auto lines = game->log();
        return std::any_of(lines.begin(), lines.end(),
                           [](const std::string& l) { return l.rfind("story 1001 grant refused", 0) == 0; });
    }));
    ASSERT_TRUE(run.RunUntil([] { return !global::Module_Global::isLocked(); })) << "the refusal releases the lock";

    stories.clear();
    battleui::AutoFight fight({});
    std::string said;
    ASSERT_TRUE(StepUntil(
        [&] {
            fight.Step();
            auto m = story::Module_Story::instance();
            const auto* list = m ? &m->loadedStory() : nullptr;
            auto it = list ? list->find(story::EnumStoryType::FreeBattleStory) : decltype(list->end()){};
            if (list && it != list->end() && !it->second.empty())
                if (auto free = std::dynamic_pointer_cast<story::FreeBattleStory>(it->second.front());
                    free && free->normalItem() && free->normalItem()->contentText &&
                    !free->normalItem()->contentText->text().empty() && said.empty())
                    said = free->normalItem()->contentText->text();
            return fight.done();
        },
        [&run] { run.Frame(); }, std::chrono::seconds(240)));
    EXPECT_EQ(said, "Halt! None pass the gate.");
    EXPECT_NE(std::find(stories.begin(), stories.end(), "EventStoryEnd:2001"), stories.end());
    core::EventManager::RemoveEventListener(&stories);
}

// The role's potential points: earned by level, spent and reset against the server, and found again on the next
// run; the role's creature for battles carries the attributes that follow.
TEST_F(LoginAgainstDevServer, AttributePointsAreSpentResetAndKeptByTheServer) {
    std::string failure;
    bool created = false;
    uint32_t accountId = 0;
    {
        LoggedRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        accountId = login::Module_Login::instance()->account.acc_id;
    }
    auto role = store.RoleOf(accountId);
    ASSERT_TRUE(role);
    role->level = 3;  // six points earned
    ASSERT_TRUE(store.UpdateRole(*role));
    const auto points = [] { return player::Module_Player::instance()->roleInfo()->attrPoint; };
    const auto power = [] {
        const auto& a = player::Module_Attribute::instance()->attrInfo();
        return a && !a->power.empty() ? a->power[0] : -1.0;
    };
    {
        LoggedRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        EXPECT_EQ(points(), 6);
        EXPECT_EQ(power(), 20);
        ASSERT_TRUE(player::Module_Attribute::instance()->SendAddAttr(2, 1, 0));
        ASSERT_TRUE(run.RunUntil([&] { return points() == 3 && power() == 22; }));
        EXPECT_EQ(combat::Creature::playerCreatureInfo(-1, true, true)->strength, 22);
    }
    {
        LoggedRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        EXPECT_EQ(points(), 3) << "the server kept the spent points";
        EXPECT_EQ(power(), 22);
        auto me = player::Module_Player::instance();
        const uint32_t diamonds = me->gemCount();
        player::Module_Attribute::instance()->ResetAttr();
        ASSERT_TRUE(run.RunUntil([&] { return points() == 6 && power() == 20 && me->gemCount() == diamonds - 20; }));
        EXPECT_EQ(me->roleInfo()->resetTimes, 0u) << "the page counts the reset it sees; the server counts its own";
        // Gold for the day's first price, both gold counts together.
        const uint32_t gold = me->coinCount();
        me->SendBuyCoin();
        ASSERT_TRUE(run.RunUntil([&] { return me->roleInfo()->dayBuyCoinTimes == 1; }));
        EXPECT_EQ(me->coinCount(), gold + 5000);
        EXPECT_EQ(me->roleInfo()->coin, gold + 5000);
        EXPECT_EQ(me->gemCount(), diamonds - 30);
    }
    {
        LoggedRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        EXPECT_EQ(player::Module_Player::instance()->roleInfo()->resetTimes, 1u);
        EXPECT_EQ(player::Module_Player::instance()->roleInfo()->dayBuyCoinTimes, 1);
    }
}

TEST_F(LoginAgainstDevServer, NamedAccountIsRegisteredThenLogsInAndAWrongPasswordIsRefused) {
    std::string failure;
    bool created = false;
    {
        LoggedRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({false, "player01", "secret99"}, failure, created)) << failure;
        EXPECT_TRUE(created);
        EXPECT_EQ(login::Window_Login::RememberedName(), "player01");
    }
    {
        LoggedRun run(server.Url("/"));
        EXPECT_FALSE(run.LogIn({false, "player01", "wrong999"}, failure, created));
        EXPECT_NE(failure.find("1101"), std::string::npos) << failure;
        EXPECT_FALSE(net::Session::instance()->connected()) << "a refused authentication never reaches the game server";
    }
}

TEST_F(LoginAgainstDevServer, TheBagFillsFromTheServerAndItsRequestsLast) {
    std::string failure;
    bool created = false;
    using items::Module_Equip;
    const auto bag = [] { return Module_Equip::instance(); };
    uint64_t weaponId = 0, roleId = 0, stonesId = 0;
    {
        LoggedRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        // A new role's bag: a weapon of its class worn, emblems, strengthen stones and debris.
        ASSERT_TRUE(run.RunUntil([&] { return bag()->weapon() && bag()->GetPropCount(3) == 20; }));
        auto player = player::Module_Player::instance();
        const auto weapon = bag()->weapon();
        weaponId = weapon->itemId;
        EXPECT_EQ(bag()->weaponID(), player->proto()) << "the weapon fits the class";
        EXPECT_EQ(player->GetCount(3), 20u);
        EXPECT_EQ(bag()->GetPropCount(10101), 10);
        ASSERT_TRUE(items::Module_Cangku::instance()->GetItemByGUID(weaponId));

        // Strengthen with two stones (100 experience): level 1 for 100 gold, answered by the item's new record.
        bag()->InitIntenAndEvoDic();
        const auto stones = bag()->GetProp(10101);
        ASSERT_TRUE(stones);
        const uint32_t gold = player->coinCount();
        bag()->SendIntentiEquip(weapon, {{stones, 2}});
        // Records are looked up afresh: a later bag list replaces them.
        const auto strength = [&] {
            const auto w = bag()->GetProp(weaponId);
            return w && w->growAttr && w->growAttr->equipAttr ? w->growAttr->equipAttr->strength : -1;
        };
        ASSERT_TRUE(run.RunUntil([&] { return strength() == 1; }));
        EXPECT_EQ(bag()->GetPropCount(10101), 8);
        ASSERT_TRUE(run.RunUntil([&] { return player->coinCount() == gold - 100; }));
        EXPECT_EQ(bag()->lastOperateType(), items::EnumOperateEquipType::None);

        // Compose five debris into a katana.
        bag()->Compose_ID(1);
        bag()->SendComposeAnyOne();
        ASSERT_TRUE(run.RunUntil([&] { return bag()->GetPropCount(12001) == 1 && bag()->GetPropFromBag(1002); }));
        stonesId = bag()->GetProp(10101)->itemId;
        roleId = player::Module_Player::instance()->id_();

        // The lock shows once the server confirms it.
        const uint64_t emblem = bag()->ChangeToItemID(3);
        items::Module_Cangku::instance()->SetLock(emblem, 1);
        EXPECT_EQ(bag()->GetProp(emblem)->isLock, 0);
        ASSERT_TRUE(run.RunUntil([&] { return bag()->GetProp(emblem) && bag()->GetProp(emblem)->isLock == 1; }));
    }
    {
        LoggedRun run(server.Url("/"));
        // The device kept a new-item mark of the stones from an earlier session.
        engine::KeyValueStore::Shared().SetString(items::Module_Cangku::NewItemKey(roleId, stonesId), "1");
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        EXPECT_FALSE(created);
        ASSERT_TRUE(run.RunUntil([&] { return bag()->weapon() && bag()->GetPropCount(3) == 20; }));
        EXPECT_EQ(bag()->weapon()->itemId, weaponId);
        EXPECT_EQ(bag()->weapon()->growAttr->equipAttr->strength, 1) << "the server kept the growth";
        EXPECT_EQ(bag()->GetProp(3)->isLock, 1);
        EXPECT_EQ(bag()->GetPropCount(12001), 1);
        EXPECT_TRUE(bag()->GetPropFromBag(1002));
        // The home menu's first icon refresh brings back the marks the device kept.
        EXPECT_TRUE(run.RunUntil([&] { return items::Module_Cangku::instance()->NewsProp(stonesId); }));
        EXPECT_TRUE(items::Module_Cangku::instance()->NoticeShowHint()) << "the bag's red dot";
        roleId = player::Module_Player::instance()->id_();
    }
    // A stored bag that does not read is noted and starts again rather than failing the login.
    ASSERT_TRUE(store.SaveState(roleId, "bag", "not a bag"));
    {
        LoggedRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        ASSERT_TRUE(run.RunUntil([&] { return bag()->weapon() && bag()->GetPropCount(3) == 20; }));
        EXPECT_EQ(bag()->GetPropCount(12001), 6);
        const auto log = game->log();
        EXPECT_TRUE(std::any_of(log.begin(), log.end(),
                                [](const std::string& l) { return l.find("did not read") != std::string::npos; }));
    }
}

// Invitations between two players on the development server: the composed client is invited by a second player
// and answers from the overlay's box; an unanswered box closes after 15 s of game time and sends nothing; a player
// who cannot take an invitation refuses it unseen.
TEST_F(LoginAgainstDevServer, AFriendMatchInvitationIsRefusedAcceptedOrLeftToExpire) {
    auto guest = store.Guest("inviter-device");
    ASSERT_TRUE(guest);
    devserver::Role inviterRole;
    inviterRole.accountId = guest->id;
    inviterRole.name = "Inviter";
    ASSERT_EQ(store.CreateRole(inviterRole), devserver::DevStore::Result::Ok);
    std::string failure;
    bool created = false;
    LoggedRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
    const uint64_t invitee = player::Module_Player::instance()->roleInfo()->roleId;

    RawPlayer inviter;
    ASSERT_TRUE(inviter.Connect(game->port()));
    const auto await = [&]<class T>(std::shared_ptr<T>& out) {
        return run.RunUntil([&] { return (out = inviter.template Take<T>()) != nullptr; });
    };
    {
        auto login = net::PacketObject::Create<net::CsLogin>();
        login->accId = guest->id;
        login->tick = store.IssueTicket(guest->id);
        inviter.Send(*login);
        std::shared_ptr<net::ScLogin> answer;
        ASSERT_TRUE(await(answer));
        ASSERT_EQ(answer->result, 0);
        inviter.Send(*net::PacketObject::Create<net::CsEnterGame>());
        std::shared_ptr<net::ScEnterGame> entered;
        ASSERT_TRUE(await(entered));
    }
    const auto invite = [&] {
        auto m = net::PacketObject::Create<net::CsMatchInvite>();
        m->targetId = invitee;
        m->pvpType = 1;
        inviter.Send(*m);
        std::shared_ptr<net::ScMatchInvite> sent;
        EXPECT_TRUE(await(sent));
        EXPECT_EQ(sent ? sent->result : -1, 0);
    };
    auto overlay = std::dynamic_pointer_cast<global::Window_Global>(global::Module_Global::instance()->globalWindow());
    ASSERT_TRUE(overlay && overlay->mesbox && overlay->m_closeInvate && overlay->const_ok);
    const auto boxShown = [&] { return run.RunUntil([&] { return overlay->mesbox->activeSelf(); }); };

    // The box's close button refuses, with the one-space reason.
    invite();
    ASSERT_TRUE(boxShown());
    EXPECT_EQ(overlay->Invate_Id->text(), std::to_string(inviterRole.roleId));
    overlay->m_closeInvate->Click();
    std::shared_ptr<net::ScRefuseInvite> refused;
    ASSERT_TRUE(await(refused));
    EXPECT_EQ(refused->roleId, invitee);
    EXPECT_EQ(refused->reason, " ");

    // Left alone, the box closes after 15 s of game time and nothing is sent.
    invite();
    ASSERT_TRUE(boxShown());
    for (int i = 0; i < 14 * 30; ++i) run.eng.Tick(1.0f / 30);
    EXPECT_TRUE(overlay->mesbox->activeSelf()) << "still open before the limit";
    for (int i = 0; i < 2 * 30; ++i) run.eng.Tick(1.0f / 30);
    EXPECT_FALSE(overlay->mesbox->activeSelf());

    // Accepting pairs both players.
    invite();
    ASSERT_TRUE(boxShown());
    overlay->const_ok->Click();
    std::shared_ptr<net::ScMatchInviteSuccess> paired;
    ASSERT_TRUE(await(paired));
    ASSERT_EQ(paired->infoList.size(), 2u);
    EXPECT_EQ(paired->infoList[1]->roleId, invitee);
    EXPECT_FALSE(inviter.Take<net::ScRefuseInvite>()) << "the expired invitation was never answered";
    // The pairing opens the invitee's friend lobby from the overlay.
    ASSERT_TRUE(run.RunUntil([] { return ui::Window::GetOpenedWindow<battleui::Window_PVP>() != nullptr; }));
    EXPECT_EQ(level::battle::Module_PVP::instance()->opType, level::battle::OpenWhichPvP::FriendPvP);
    EXPECT_TRUE(overlay->mes_panel->activeSelf());
    EXPECT_FALSE(overlay->return_panel->activeSelf());

    // A player who cannot take invitations (the fight function still locked) refuses at once and sees nothing.
    guide::Module_Guide::instance()->InitUnlockFunctions({});
    invite();
    ASSERT_TRUE(await(refused));
    EXPECT_EQ(refused->reason, " ");
    EXPECT_FALSE(overlay->mesbox->activeSelf());

    // Inviting a friend who is not online ends the attempt: the overlay reports it in its reply panel.
    level::battle::Module_Match::instance()->FriendFree({inviterRole.roleId + 1000});
    ASSERT_TRUE(boxShown());
    EXPECT_TRUE(overlay->return_panel->activeSelf());
    EXPECT_FALSE(overlay->mes_panel->activeSelf());
    EXPECT_EQ(overlay->mes_return->text(), util::TextLookupFunctions::GetString(204, 14));
}

// After login the game enters the home: the home scene with the own character on its start node and the main
// menu open on its main panel; the bond records and the pet task state arrive. Training and back lands on the
// fight panel the player left from; a stage's reopen kind is pressed on the next return and cleared.
TEST_F(LoginAgainstDevServer, EntersTheHomeWithItsMenuAndComesBackAfterAStage) {
    using home::HomeIcons;
    using home::Window_Home;
    std::string failure;
    bool created = false;
    LoggedRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
    const auto menu = [] {
        auto w = ui::Window::GetOpenedWindow<Window_Home>();
        return w && w->actived() && !level::Level::loading ? w : nullptr;
    };
    const auto homeLevel = [] { return std::dynamic_pointer_cast<home::Level_Home>(level::Level::current); };
    ASSERT_TRUE(run.RunUntil([&] { return menu() && homeLevel() && homeLevel()->master(); }));
    EXPECT_EQ(level::Level::currentLevel(), boot::GeneralConfigInfo::shomeLevel());
    const auto master = homeLevel()->master();
    ASSERT_TRUE(master->gameObject());
    EXPECT_EQ(master->gameObject()->name(), "player");
    EXPECT_EQ(master->gameObject()->transform()->parent(), homeLevel()->startPos()->transform());
    EXPECT_TRUE(master->gameObject()->activeInHierarchy());
    EXPECT_EQ(homeLevel()->cameraShowType(), home::CameraShowType::Home);
    EXPECT_FALSE(homeLevel()->HasOtherCameraShow());
    EXPECT_EQ(menu()->current(), Window_Home::Main);
    ASSERT_TRUE(run.RunUntil([] {
        auto npcs = npc::Module_Npc::instance();
        auto hub = home::Module_Home::instance();
        return npcs && npcs->allNpcs().size() == 3 && hub && hub->LocalPetInfo;  // two town NPCs, the summoner
    }));
    EXPECT_EQ(npc::Module_Npc::instance()->GetTargetNpc(npc::NpcTypeID::WishNpc)->mode(), "model_hero_sword");
    // The hub's characters under the start node: an NPC wearing its bond record's outfit, which the scene keeps;
    // a screen that shows none of them, then the player alone.
    auto hub = home::Module_Home::instance();
    auto npc = hub->CreatNpc(4, {1, 0, 2}, {0, 180, 0}, "npc_wish");
    ASSERT_TRUE(npc && npc->gameObject());
    EXPECT_EQ(homeLevel()->npc(), npc);
    EXPECT_EQ(npc->gameObject()->transform()->parent(), homeLevel()->startPos()->transform());
    EXPECT_FALSE(hub->CreatNpc(9, {}, {}, "nobody")) << "an NPC without a record";
    hub->HideOthers(nullptr);
    EXPECT_FALSE(master->gameObject()->activeSelf());
    EXPECT_FALSE(npc->gameObject()->activeSelf());
    EXPECT_FALSE(home::Module_Home::playerVisible());
    hub->HideOthers(std::string(home::Module_Home::PLAYER_OBJECT_NAME));
    EXPECT_TRUE(master->gameObject()->activeSelf());
    EXPECT_FALSE(npc->gameObject()->activeSelf());
    EXPECT_TRUE(home::Module_Home::playerVisible());
    // Pets on show (pet 60's places in the sample data): the fighting pet beside the character, kept when asked
    // for again; a pet of the pet screens whose load a screen showing the player alone stops, then shown.
    auto shownPet = std::make_shared<pet::PetInfo>();
    shownPet->CPetInfo = std::make_shared<items::PropItemInfo>();
    shownPet->CPetInfo->ID = 60;
    shownPet->upGradeRecord = std::make_shared<pet::PetUpGradeInfo>();
    auto grade = std::make_shared<pet::PetUpGradeInfo::UpGradeInfo>();
    grade->mode = grade->fightMode = "model_hero_sword";
    grade->stateMachine = grade->UIstateMachine = 1;
    shownPet->upGradeRecord->upGradeInfos.push_back(grade);
    homeLevel()->CreateFightingPet(shownPet);
    ASSERT_TRUE(run.RunUntil([&] { return homeLevel()->fightingPet() != nullptr; }));
    const auto fighting = homeLevel()->fightingPet();
    EXPECT_EQ(fighting->gameObject()->name(), "FightingPet");
    EXPECT_EQ(fighting->gameObject()->transform()->parent(), homeLevel()->startPos()->transform());
    homeLevel()->CreateFightingPet(shownPet);
    EXPECT_FALSE(homeLevel()->loadingPet()) << "the same pet is shown already";
    EXPECT_EQ(homeLevel()->fightingPet(), fighting);
    // The pet screens' pet wears a model the home has not loaded, so its load is under way when the screen asks.
    grade->mode = "monster_dummy";
    homeLevel()->CreatePet(shownPet, false);
    EXPECT_TRUE(homeLevel()->loadingPet());
    hub->HideOthers(std::string(home::Module_Home::PLAYER_OBJECT_NAME));
    EXPECT_FALSE(homeLevel()->loadingPet());
    homeLevel()->CreatePet(shownPet, false);
    ASSERT_TRUE(run.RunUntil([&] { return homeLevel()->pet() != nullptr; }));
    EXPECT_EQ(homeLevel()->pet()->name(), "pet");
    EXPECT_FLOAT_EQ(homeLevel()->pet()->transform()->localScale().x, 1.5f);
    homeLevel()->DestroyFightPet();
    EXPECT_FALSE(homeLevel()->fightingPet());
    // A window lines the character up, and the hub puts it back.
    auto place = std::make_shared<ui::ShowCreatureInfo::SizeAndPos>();
    place->pos = {3, 0, 1};
    place->size = 2;
    hub->DispatchParams(home::Module_Home::EventSetMasterPosition, place);
    EXPECT_DOUBLE_EQ(master->LogicPosition().x(), 3.0);
    EXPECT_FLOAT_EQ(master->gameObject()->transform()->localScale().x, 2.0f);
    hub->ResetPlayer();
    EXPECT_DOUBLE_EQ(master->LogicPosition().x(), homeLevel()->originMasterPos().x());
    EXPECT_FLOAT_EQ(master->gameObject()->transform()->localScale().x, 1.0f);
    // A window asks for the ranking set-up: its camera and stage show, the main camera stops drawing.
    home::Module_Home::instance()->DispatchParams(home::Module_Home::EventSwitchCameraMode, home::CameraShowType::Rank);
    EXPECT_EQ(homeLevel()->cameraShowType(), home::CameraShowType::Rank);
    ASSERT_TRUE(homeLevel()->rankCamera && homeLevel()->mainCamera());
    EXPECT_TRUE(homeLevel()->rankCamera->gameObject()->activeSelf());
    EXPECT_FALSE(homeLevel()->mainCamera()->enabled());
    EXPECT_TRUE(homeLevel()->HasOtherCameraShow());
    homeLevel()->SwitchCameraByType(home::CameraShowType::Home);
    EXPECT_FALSE(homeLevel()->HasOtherCameraShow());
    // A summon on the pet stage: an egg opens with the UI held, the summon effect plays, and the hold ends with it.
    home::Module_Home::instance()->DispatchParams(home::Module_Home::EventSwitchCameraMode,
                                                  home::CameraShowType::PetSummon);
    ASSERT_TRUE(homeLevel()->petCamera && homeLevel()->summonEffect);
    EXPECT_TRUE(homeLevel()->petCamera->gameObject()->activeSelf());
    home::Module_Home::instance()->DispatchParams(home::Module_Home::EventSummonSuccess);
    EXPECT_TRUE(homeLevel()->eggAnimator);
    EXPECT_TRUE(global::Module_Global::isLocked());
    ASSERT_TRUE(run.RunUntil([] { return !global::Module_Global::isLocked(); }));
    EXPECT_TRUE(homeLevel()->summonEffect->activeSelf());
    homeLevel()->SwitchCameraByType(home::CameraShowType::Home);
    // A red dot raised by a feature shows on its button: the quest's second mark only (the day's claimable login
    // task lit the first; it is put out here).
    home::Module_Home::instance()->UpdateIconState(HomeIcons::Quest, false, 0);
    home::Module_Home::instance()->UpdateIconState(HomeIcons::Quest, true, 1);
    const auto& quest = menu()->m_homeIcons[static_cast<std::size_t>(HomeIcons::Quest)];
    ASSERT_TRUE(quest.mark0 && quest.mark1);
    EXPECT_FALSE(quest.mark0->activeSelf());
    EXPECT_TRUE(quest.mark1->activeSelf());
    // The dungeon panel shows the pet task that can be opened.
    menu()->m_homeIcons[static_cast<std::size_t>(HomeIcons::Dungeon)].Invoke();
    EXPECT_EQ(menu()->current(), Window_Home::Dungeon);
    ASSERT_TRUE(menu()->m_petHighlight);
    EXPECT_TRUE(menu()->m_petHighlight->gameObject()->activeSelf());
    // Opening it (the task panel's confirm): the server opens it for the day and the menu shows the task panel.
    home::Module_Home::instance()->Opentask();
    ASSERT_TRUE(run.RunUntil([] { return home::Module_Home::instance()->PetTaskopen; }));
    ASSERT_TRUE(menu()->m_tips);
    EXPECT_TRUE(menu()->m_tips->activeSelf());

    // Training from the fight panel, then the settings window's leave: home again, on the fight panel.
    menu()->m_homeIcons[static_cast<std::size_t>(HomeIcons::Fight)].Invoke();
    menu()->m_homeIcons[static_cast<std::size_t>(HomeIcons::Train)].Invoke();
    ASSERT_TRUE(run.RunUntil([] {
        return !level::Level::loading && level::Level::currentLevel() == boot::GeneralConfigInfo::sTrainLevel();
    }));
    settings::Window_Settings::Services::leaveFight();
    ASSERT_TRUE(run.RunUntil([&] { return menu() && homeLevel() && homeLevel()->master(); }));
    EXPECT_EQ(menu()->current(), Window_Home::Fight);
    EXPECT_EQ(home::Module_Home::instance()->nextAction, HomeIcons::Unused);

    // A stage's reopen kind: its campaign page is pressed once on the return, then cleared.
    stage::Module_PVE::instance()->reopenPanelType(stage::PVEReOpenPanel::ChasePanel);
    EXPECT_EQ(home::Module_Home::instance()->nextAction, HomeIcons::Attack);
    level::LevelLoader::goHome();
    // The press opens the campaign window over the home.
    ASSERT_TRUE(run.RunUntil([&] {
        auto campaign = ui::Window::GetOpenedWindow(chase::Window_Chase::kName);
        return homeLevel() && homeLevel()->master() && campaign && campaign->actived();
    }));
    EXPECT_EQ(home::Module_Home::instance()->nextAction, HomeIcons::Unused);
}

}  // namespace

// The PVP lobby from the home: the PVP module opens it for free matches, the fast-match button asks the server,
// whose 10 s estimate runs out at 0.8 of real time; the lobby then cancels, the server confirms and the lobby is
// idle again with the record as the server gave it.
TEST_F(LoginAgainstDevServer, TheLobbyMatchesRunsOutAndCancelsAgainstTheServer) {
    using battleui::Window_PVP;
    std::string failure;
    bool created = false;
    LoggedRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
    const auto homeLevel = [] { return std::dynamic_pointer_cast<home::Level_Home>(level::Level::current); };
    ASSERT_TRUE(run.RunUntil([&] { return homeLevel() && homeLevel()->master() && !level::Level::loading; }));
    const auto record = *player::Module_Player::instance()->roleInfo();
    level::battle::Module_PVP::instance()->Enter(level::battle::OpenWhichPvP::FreePvP);
    std::shared_ptr<Window_PVP> lobby;
    ASSERT_TRUE(run.RunUntil([&] { return (lobby = ui::Window::GetOpenedWindow<Window_PVP>()) && lobby->actived(); }));
    EXPECT_EQ(homeLevel()->cameraShowType(), home::CameraShowType::Pvp);
    ASSERT_TRUE(lobby->fastBtn);
    lobby->fastBtn->Click();
    ASSERT_TRUE(run.RunUntil([&] { return lobby->state == Window_PVP::State::Matching; }));
    EXPECT_NEAR(lobby->timeForCountDown, 10.0f, 0.1f);
    EXPECT_TRUE(lobby->timerFrame->activeSelf());
    // 9 counted down at 0.8 a second: 11.25 s of game time, then the cancel's answer.
    for (int i = 0; i < 12 * 30; ++i) run.eng.Tick(1.0f / 30);
    ASSERT_TRUE(
        run.RunUntil([&] { return lobby->state == Window_PVP::State::Normal && lobby->freePanel->activeSelf(); }));
    EXPECT_FALSE(lobby->timerFrame->activeSelf());
    EXPECT_EQ(player::Module_Player::instance()->roleInfo()->pvpTimes, record.pvpTimes);
    EXPECT_EQ(player::Module_Player::instance()->roleInfo()->pvpWinTimes, record.pvpWinTimes);
}

// A new role is led by the sample's first guide on the home: the forced panel lifts the quest button, its tap
// moves on, the next step unlocks the collection button and a tap on the mask ends the guide, which the server
// keeps for the role.
TEST_F(LoginAgainstDevServer, ANewRoleIsLedByTheFirstGuideOnTheHome) {
    std::string failure;
    bool created = false;
    LoggedRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
    ASSERT_TRUE(created);
    auto guide = guide::Module_Guide::instance();
    ASSERT_TRUE(guide);
    const auto panel = [&]() -> std::shared_ptr<guide::GuideBase> {
        return guide->guidePanel(guide::EnumGuideType::NormalGuide);
    };
    ASSERT_TRUE(run.RunUntil(
        [&] { return guide->currentGuide() && guide->currentGuide()->ID == 1 && panel() && panel()->hotAreaFound(); }));
    EXPECT_FALSE(guide->IsActiveFunction(33));
    for (int i = 0; i < 100; ++i) run.Frame();  // more than the 2 s a lost target is given: this one is shown
    ASSERT_TRUE(guide->currentGuide());
    auto target = panel()->findedHotTrans()->gameObject();
    EXPECT_EQ(target->name(), "mission");
    EXPECT_TRUE(panel()->active());
    auto listener = target->GetComponent<ui::EventTriggerListener>();
    ASSERT_TRUE(listener && listener->onClick);
    listener->onClick(target);
    ASSERT_TRUE(run.RunUntil([&] { return guide->guideIndex() == 1 && panel()->hotAreaFound(); }));
    EXPECT_TRUE(guide->IsActiveFunction(33));
    EXPECT_EQ(panel()->findedHotTrans()->gameObject()->name(), "collection");
    auto mask = panel()->maskImage()->gameObject();
    mask->GetComponent<ui::EventTriggerListener>()->onClick(mask);
    EXPECT_FALSE(guide->currentGuide());
    ASSERT_TRUE(run.RunUntil([&] {
        return store.LoadState(player::Module_Player::instance()->id_(), "guide.finished").value_or("").find("1;") !=
               std::string::npos;
    }));
}

// Skills and awakening on the development server: a skill raised and an awakening point opened in one run are
// there in the next, and the opened point joins the role's battle skills.
TEST_F(LoginAgainstDevServer, SkillsAndAwakeningAreKeptAcrossRuns) {
    std::string failure;
    bool created = false;
    using growth::Module_Awake;
    using growth::Module_Skill;
    const auto level = [](int32_t id) {
        auto m = Module_Skill::instance();
        if (!m || !m->skillInfo()) return -1;
        for (const auto& s : m->skillInfo()->skills)
            if (s->skillId == id) return static_cast<int32_t>(s->level);
        return -1;
    };
    {
        LoggedRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        ASSERT_TRUE(run.RunUntil([&] { return level(101) == 1; })) << "the worn weapon's skills";
        const uint16_t points = Module_Skill::instance()->skillInfo()->skillPoint;
        Module_Skill::instance()->SendUpSkillLv(101);
        ASSERT_TRUE(run.RunUntil([&] { return level(101) == 2; }));
        EXPECT_EQ(Module_Skill::instance()->skillInfo()->skillPoint, points - 1);
        auto awake = Module_Awake::instance();
        awake->RequestAwakeSkill(1);
        ASSERT_TRUE(run.RunUntil([&] { return awake->Check(1); }));
    }
    {
        LoggedRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn({}, failure, created)) << failure;
        EXPECT_FALSE(created);
        ASSERT_TRUE(run.RunUntil([&] { return level(101) == 2; })) << "the server kept the level";
        EXPECT_EQ(level(1), 1) << "the opened point rides in the skill list";
        const auto& battle = player::Module_Player::instance()->skills();
        EXPECT_TRUE(std::any_of(battle.begin(), battle.end(), [](const auto& s) { return s->skillId == 1; }));
        Module_Awake::instance()->RequestAwakeInfo();
        ASSERT_TRUE(run.RunUntil([] { return Module_Awake::instance()->Check(1); }));
    }
}
