// The composed client against the development server started here: the PVP lobby matched with a second role (a
// raw game connection that asks for a free match) shows that role's character and pet on the home's PVP stage, and
// an item tip opened over the home draws the item's content in the overlay.
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <memory>
#include <string>

#include "DevServerClient.h"
#include "combat/creature/Creature.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/Window_PVP.h"
#include "features/home/Level_Home.h"
#include "engine/scene/Camera.h"
#include "features/global/Module_Global.h"
#include "features/overlay/Window_Global.h"
#include "features/records/PropItemInfo.h"
#include "level/Level.h"
#include "level/battle/Module_PVP.h"
#include "net/Packet.h"
#include "net/PacketObject.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group02_Match.h"
#include "settings/AudioManager.h"
#include "settings/UISoundEffect.h"
#include "ui/window/Window.h"
#include "util/TextLookup.h"

namespace {

using battleui::Window_PVP;

constexpr int32_t kSword = 1001, kPet = 2001, kMaterial = 12001, kTrap = 501;

// A second role on the game server: it logs in with a ticket, enters and asks for a free match. It reads nothing;
// the server's few messages wait in its socket.
class Rival {
public:
    Rival(int port, devserver::DevStore& store, uint32_t account) {
        fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(static_cast<uint16_t>(port));
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        connected = ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
        auto login = net::PacketObject::Create<net::CsLogin>();
        login->accId = account;
        login->tick = store.IssueTicket(account);
        Send(*login);
        Send(*net::PacketObject::Create<net::CsEnterGame>());
        Send(*net::PacketObject::Create<net::CsMatchSingle>());
    }
    ~Rival() {
        if (fd >= 0) ::close(fd);
    }
    void Send(const net::PacketObject& m) {
        auto packet = m.BuildPacket();
        packet->Flush();
        const auto bytes = packet->bytes();
        packet->Destroy();
        for (std::size_t sent = 0; connected && sent < bytes.size();) {
            const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) connected = false;
            else sent += static_cast<std::size_t>(n);
        }
    }

    int fd = -1;
    bool connected = false;
};

class LobbyAndTip : public clienttest::DevServerClient {
protected:
    // The guest's login, then the home menu shown and idle.
    bool LogInHome() {
        return LogIn() && RunUntil([] { return Menu() != nullptr; });
    }
};

TEST_F(LobbyAndTip, TheMatchedRivalStandsOnThePvpStageWithItsPet) {
    // The rival wears the sword and keeps the sample pet in its bag.
    const auto account = store.Guest("rival");
    ASSERT_TRUE(account);
    devserver::Role rival;
    rival.accountId = account->id;
    rival.name = "rival";
    rival.proto = 1;
    ASSERT_EQ(store.CreateRole(rival), devserver::DevStore::Result::Ok);
    ASSERT_TRUE(store.SaveState(rival.roleId, "bag",
                                "next 3\n1 " + std::to_string(kSword) + " 1 1 0 0 0 0 0 0 0 0\n2 " +
                                    std::to_string(kPet) + " 1 0 0 0 0 0 0 0 0 0\n"));

    ASSERT_TRUE(LogInHome());
    // What the home's PVP button does; then the lobby's fast match.
    level::battle::Module_PVP::instance()->Enter(level::battle::OpenWhichPvP::FreePvP);
    std::shared_ptr<Window_PVP> lobby;
    ASSERT_TRUE(RunUntil([&] {
        lobby = ui::Window::GetOpenedWindow<Window_PVP>();
        return lobby && lobby->actived() && lobby->state == Window_PVP::State::Normal && lobby->fastBtn &&
               lobby->fastBtn->interactable();
    }));
    // The player's own character stands on the PVP stage at its class's place.
    auto stage = std::dynamic_pointer_cast<home::Level_Home>(level::Level::current);
    ASSERT_TRUE(stage);
    ASSERT_TRUE(RunUntil([&] {
        const auto& own = stage->master();
        return own && own->gameObject() && std::fabs(own->gameObject()->transform()->position().x + 1.3f) < 1e-4f;
    }));
    ASSERT_TRUE(lobby->fastBtn->Click());
    Rival peer(game->port(), store, account->id);
    ASSERT_TRUE(peer.connected);

    ASSERT_TRUE(RunUntil([&] { return lobby->state == Window_PVP::State::MatchSuccess; }));
    EXPECT_EQ(lobby->enemySide.name->text(), "rival");
    // The VS marker fades in, and at its end the count-down to the fight sounds.
    const std::string countDown = settings::AudioInLogicInfo::audioConst()->countDown;
    EXPECT_TRUE(RunUntil([&] {
        return settings::AudioManager::IsInPlayListOrLoading(countDown) || settings::AudioManager::IsPlaying(countDown);
    })) << countDown;
    ASSERT_TRUE(RunUntil([&] { return lobby->enemy && lobby->enemyPet; }))
        << "the rival and its pet are made once their assets are ready";
    // The rival's stage place for its class: beside the player, turned to face it.
    ASSERT_TRUE(lobby->enemy->gameObject());
    const auto& rivalAt = *lobby->enemy->gameObject()->transform();
    EXPECT_NEAR(rivalAt.position().x, 1.3f, 1e-4f);
    EXPECT_NEAR(std::fmod(rivalAt.eulerAngles().y + 360.0f, 360.0f), 250.0f, 1e-2f);
    const auto& pet = lobby->enemyPet;
    EXPECT_EQ(pet->uiName, Window_PVP::kEnemyPetName);
    ASSERT_TRUE(pet->gameObject());
    EXPECT_EQ(pet->gameObject()->transform()->parent(), level::Level::current->startPos()->transform())
        << "under the home's start point";
    // The pet's display record: a place one unit beside the rival's, at 0.6 of its size.
    const auto at = pet->gameObject()->transform()->position();
    EXPECT_NEAR(at.x, 1.3f + 1.0f, 1e-4f);
    EXPECT_NEAR(pet->gameObject()->transform()->localScale().x, 0.6f, 1e-4f);
    EXPECT_TRUE(pet->gameObject()->activeSelf());

    // Leaving the lobby takes both away.
    lobby->Hide(true, true);
    ASSERT_TRUE(RunUntil([&] { return !lobby->enemy && !lobby->enemyPet; }));
}

TEST_F(LobbyAndTip, TheLobbyOverAHomeWithoutItsCharacterKeepsCharactersOffItsCameras) {
    ASSERT_TRUE(LogInHome());
    auto stage = std::dynamic_pointer_cast<home::Level_Home>(level::Level::current);
    ASSERT_TRUE(stage && stage->pvpCamera && stage->rankCamera);
    ASSERT_TRUE(RunUntil([&] { return stage->master() != nullptr; }));
    stage->master()->Destroy();
    stage->pvpCamera->cullingMask |= home::Level_Home::kCharacterLayers;
    stage->rankCamera->cullingMask |= home::Level_Home::kCharacterLayers;
    level::battle::Module_PVP::instance()->Enter(level::battle::OpenWhichPvP::FreePvP);
    ASSERT_TRUE(RunUntil([&] {
        auto lobby = ui::Window::GetOpenedWindow<Window_PVP>();
        return lobby && lobby->actived();
    }));
    EXPECT_EQ(stage->pvpCamera->cullingMask & home::Level_Home::kCharacterLayers, 0);
    EXPECT_EQ(stage->rankCamera->cullingMask & home::Level_Home::kCharacterLayers, 0);
}

TEST_F(LobbyAndTip, AnItemTipOverTheHomeDrawsTheItem) {
    ASSERT_TRUE(LogInHome());
    auto overlay = ui::Window::GetOpenedWindow<global::Window_Global>();
    ASSERT_TRUE(overlay);
    auto global = global::Module_Global::instance();
    ASSERT_TRUE(global);
    auto panel = overlay->m_noUseTipPanel;
    ASSERT_TRUE(panel) << "the overlay's tip layer has its plain tip";
    const auto text = [&](const char* path) {
        auto go = panel->Find(path);
        auto t = go ? go->GetComponent<engine::Text>() : nullptr;
        return t ? t->text() : std::string("<no ") + path + ">";
    };
    const auto shown = [&](const char* path) {
        auto go = panel->Find(path);
        return go && go->activeInHierarchy();
    };

    // A held material: its name and the count the bag holds (six in a new role's bag).
    global->UpdateGlobalTip(static_cast<uint16_t>(kMaterial), true);
    Frame();
    EXPECT_TRUE(panel->activeInHierarchy());
    const auto material = items::PropItemInfo::Find(kMaterial);
    ASSERT_TRUE(material);
    EXPECT_EQ(text("middle/name"), material->itemName);
    EXPECT_TRUE(shown("middle/numberdi/count"));
    EXPECT_EQ(text("middle/numberdi/count"), util::TextLookupFunctions::GetString(204, 30, 6));
    EXPECT_EQ(text("top/equipinfo"), util::TextLookupFunctions::GetString(200, 25)) << "the tip's title";

    // An item the role does not hold, with a description: the text shows, the count does not.
    global->UpdateGlobalTip(static_cast<uint16_t>(kTrap), true);
    Frame();
    const auto trap = items::PropItemInfo::Find(kTrap);
    ASSERT_TRUE(trap);
    EXPECT_FALSE(trap->itemName.empty());
    EXPECT_EQ(text("middle/name"), trap->itemName);
    EXPECT_FALSE(shown("middle/numberdi/count"));
    EXPECT_FALSE(text("text_back/detail_viewport/detail_content").empty());
}

}  // namespace
