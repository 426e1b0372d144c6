// The sample content seen through every window a player reaches, in the composed client against the development
// server, by a crawl (Crawl.h): from the home every pressable widget of every shown window is pressed, depth first,
// and walked back as Escape walks back, so that every window, panel, tip, tab and confirmation behind a press is
// opened, and every set of tabs is tapped through one tap at a time. It crawls twice, each on its own server state: a
// role with something of everything (items of each kind, runes, a pet, a friend, a union, mail, a won stage, bonds
// one gift short of a level), and a poor one (level 1, no gold, diamonds, fatigue or fatigue purchases left, its
// functions as a new role has them), which meets the refusals. A third walk is a new player's: a fresh account's
// login and role creation, the first home guide followed to the collection it unlocks, a campaign stage played with
// a stranger's help to its settlement, the friend request the campaign then offers, a hard stage, the event stage
// chosen from the campaign's event list, and a team stage with the server's stand-in partner, each to its
// settlement. The rich role fights the labyrinth's challenge, its union's boss and a monster of the bordlands to
// theirs; the kinds of fight no walk settles are listed with why. Places no press reaches are
// explicit steps: the equipment's growth windows opened on a weapon, the router's routes, each skill's detail, the
// awakening tree and each point's detail, a player's card in the chat, the sweep's level-up, the wish NPC's hint
// story read through to its answers, a gift's bond level-up, the destiny windows, the labyrinth's countdown while it
// is closed, the labyrinth's and the bordlands' maps with the map's buttons, the wish draw's top-grade card for each
// item a draw shows on it, and the story a guide starts on the way.
// Nothing it shows may lack its content (ContentScan.h): no log line about missing content, no shown caption that is
// empty, "-", a "TextNN" placeholder or holds an unfilled "{0}", no value no game shows (below zero, over a cap of 0,
// a share of 0 % where the record holds one, one caption on two meanings), no image without its sprite or picture,
// no word cut across cells, no lock label over a button that opens its function, no tab that needs two taps or shows
// another's page, no item of the bag without a name and no pack without its preview. Each finding is listed with its
// window, its widget path and the presses that reached it; the captions sheet (each shown text with its window, path
// and text table entry) is written beside the test's files, and to the folder GAME_CAPTIONS_SHEET names.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <iostream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Crawl.h"
#include "ContentScan.h"
#include "DevServerClient.h"
#include "PlaceSteps.h"
#include "Processes.h"
#include "boot/config/ConfigManager.h"
#include "combat/action/StateMachine.h"
#include "combat/action/StateMachineState.h"
#include "combat/creature/Creature.h"
#include "core/Live.h"
#include "devserver/Answers.h"
#include "devserver/DevStore.h"
#include "devserver/GamePlayer.h"
#include "engine/log/Console.h"
#include "engine/log/TerminalText.h"
#include "engine/time/BackgroundWork.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/battleui/AutoFight.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "features/bordlands/BordlandsCreature.h"
#include "features/bordlands/Level_Bordlands.h"
#include "features/bordlands/Module_Bordlands.h"
#include "features/bordlands/Window_Bordlands.h"
#include "features/bordlands/Window_Bordrank.h"
#include "features/charge/Module_Wish.h"
#include "features/charge/Window_Wish.h"
#include "features/chase/AssistWindow_MoppingUp.h"
#include "features/chase/Window_Assist.h"
#include "features/chase/Window_Chase.h"
#include "features/chat/ChatMes.h"
#include "features/chat/Window_ApplyFriend.h"
#include "features/chat/Window_Chat.h"
#include "features/chase/Module_Chase.h"
#include "features/forging/Module_Furnace.h"
#include "features/forging/Window_Equipinfo.h"
#include "features/forging/Window_Evolution.h"
#include "features/forging/Window_Merge.h"
#include "features/forging/Window_Soul.h"
#include "features/forging/Window_Strength.h"
#include "features/forging/Window_Sublimation.h"
#include "features/forging/Window_Upload.h"
#include "features/global/Module_Announcement.h"
#include "features/global/Module_Global.h"
#include "features/growth/AwakeChart.h"
#include "features/growth/Window_Awake.h"
#include "features/growth/Window_Skill.h"
#include "features/guide/GuidePanels.h"
#include "features/guide/Module_Guide.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/labyrinth/Level_Labyrinth.h"
#include "features/labyrinth/Module_Labyrinth.h"
#include "features/labyrinth/Window_Countdown.h"
#include "features/labyrinth/Window_Labyrinth.h"
#include "features/login/AutoLogin.h"
#include "features/login/Module_Login.h"
#include "features/npc/Module_Gift.h"
#include "features/npc/Module_Npc.h"
#include "features/npc/NpcMono.h"
#include "features/npc/NpcWindows.h"
#include "features/npc/Window_AnswerOption.h"
#include "features/npc/Window_Gift.h"
#include "features/npc/Window_NpcRelationShip.h"
#include "features/player/Module_Player.h"
#include "features/records/PropItemInfo.h"
#include "features/rune/Window_Collection.h"
#include "features/story/Module_Story.h"
#include "features/story/TheatreStory.h"
#include "features/union/Module_Union.h"
#include "features/union/Window_Union.h"
#include "features/union/Window_Unionboss.h"
#include "level/Level.h"
#include "stage/levels/Level_PVE.h"
#include "net/Session.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group13_World.h"
#include "StepUntil.h"
#include "tools/client/Navigation.h"
#include "tools/client/Road.h"
#include "tools/client/TeamStage.h"
#include "tools/client/Touches.h"
#include "tools/client/Tutorial.h"
#include "ui/UIAtlasTarget.h"
#include "ui/UIDynamicImage.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/Window.h"
#include "ui/window/Window_Alert.h"
#include "util/TextLookup.h"

namespace {

using clienttest::ClientRun;
using clienttest::ContentScanner;
using clienttest::Crawler;
using clienttest::PathBelow;
using clienttest::Settled;

// The router's routes a player's jump takes (a notice's link, a tip's "Go"), each with the window it shows. The
// welfare (1) needs an activity's number and is reached from the home's button below; the training ground (16),
// the ranked matches (18, open at set hours), the labyrinth (19) and the bordlands (20) load levels of their own,
// which their play files walk; 50 opens the official site.
struct RouterRoute {
    int32_t type;
    const char* window;
};
constexpr RouterRoute kRouterRoutes[] = {
    {2, "window_mailbox"},        {3, "window_announcement"},
    {4, "window_active"},         {6, "window_friend"},
    {7, "window_chat"},           {8, "window_attribute"},
    {9, "window_equip"},          {10, "window_rune"},
    {11, "window_cangku"},        {15, "window_chase"},
    {17, "window_pvp"},           {21, "window_forging"},
    {22, "window_shizhuangdian"}, {23, "window_liulangshangdian"},
    {24, "window_wish"},          {25, "window_sprite"},
    {26, "window_summon"},        {27, "window_skill"},
    {28, "window_awakeinit"},     {29, "window_union"},
    {31, "window_goodFeeling"},   {32, "window_charge"},
};

// A place's window opens in a moment; a press on the way may keep it shut (a match invitation sent), and the walk then
// goes on without it.
constexpr auto kPlaceOpens = std::chrono::seconds(10);

// What the crawl leaves for the end, each alone, in this order: the presses that leave a friend, the union or the
// account, and the settings' end of a fight, which at the home leaves no window at all.
const std::vector<std::string> kLastPresses = {
    R"(^window_friend/.*deleteButton$)",
    R"(^window_union/.*(quit|delete)_Btn$)",
    R"(Logout)",
    R"(^window_settings/panel/buttons/group0/endcombat$)",
};
// Toggles of one set that are no tabs: the home's photo mode and its pet's showing, and the settings' quality
// choices, which change no page.
const std::vector<std::string> kNoTabs = {
    R"(^window_home/main/bottom_right/(home|showsprite)$)",
    R"(^window_settings/panel/0/\w+_quality/)",
};
// Tabs whose page may be another tab's: with no friends and no recent contacts both friend lists show the one
// placeholder.
const std::vector<std::string> kSamePages = {
    R"(^window_friend/fiend_Panel/background/friendlist/lately_toggle$)",
};
// Presses that may change nothing on the screen, and why.
const std::vector<std::string> kQuietPresses = {};
// What the crawl never presses: the home's ways to the maps, which explicit steps walk, and the free match's quick
// match and invitation, which wait for a second player (the duel's tests bring one).
const std::vector<std::string> kNeverPressed = {
    R"(^window_home/dungeons/(labyrinth|bordlands)$)",
    R"(^window_pvp/panel_loading/free/(fast|invite_panel/invite)$)",
};

// The windows of the layouts no walk opens, and why no player opens them with the sample.
struct Unreached {
    const char* window;
    const char* why;
};
[[maybe_unused]] constexpr Unreached kUnreached[] = {
    {"window_gm", "a developer's window: the development server's commands, no player's"},
    {"window_debug", "a developer's window"},
    {"window_exchange", "no screen of the sample opens it: item 10103, the one item it exchanges, has no recipe"},
    {"window_npcdestiny2", "the relationship chart shows NPCs 1 and 4 alone: no other NPC's detail opens"},
    {"window_npcdestiny3", "the relationship chart shows NPCs 1 and 4 alone"},
    {"window_npcdestiny5", "the relationship chart shows NPCs 1 and 4 alone"},
    {"window_npcdestiny6", "the relationship chart shows NPCs 1 and 4 alone"},
    {"window_npcdestiny7", "the relationship chart shows NPCs 1 and 4 alone"},
    {"window_npcDestiny", "the destiny windows' common layout: each NPC opens its own"},
    {"window_interlude", "no guide of the sample has a chapter card"},
    {"window_goodFeeling", "it shows the player's avatar and no text"},
    {"window_ultimateMask", "it shows an ultimate's mask and no text"},
};

// The kinds of fight a player plays that the check brings to no settlement, and why.
[[maybe_unused]] constexpr Unreached kUnsettled[] = {
    {"training",
     "the home's training ends in no settlement: nobody dies there and it has no time limit; the pause "
     "menu's end leads home"},
    {"duel",
     "the free and the ranked duel pair two players' clients, and the development server has no stand-in for "
     "the second (the duel's tests bring one)"},
    {"emergency stage",
     "the campaign's emergency stage (the sample's stage 21, opened by a wanted notice used from the bag) is a team "
     "stage, and the development server makes rooms only for the team stage window's stages: its entry is refused"},
    {"nightmare stage", "the sample has no nightmare stage"},
    {"special team stage",
     "the team stage window's special stage (Moon raid) is chosen, matched and fought in the same windows and room "
     "as the team stage the new player plays, and settled by the same panels"},
};

// Items added to the role's bag, one a line as the server keeps them after their id (type num worn lock strength
// strengthExpr advance level expr star suit): a stone, spare weapons (a sword at the level-10 wall), both drawings,
// the two packs, skill beads and a rune of each suit.
constexpr const char* kShowcaseItems[] = {
    "10103 2 0 0 0 0 0 0 0 0 0",
    "1001 1 0 0 0 0 0 0 0 1 0",
    "1002 1 0 0 0 0 0 0 0 1 0",
    "19001 1 0 0 0 0 0 0 0 0 0",
    "19002 1 0 0 0 0 0 0 0 0 0",
    "603 1 0 0 0 0 0 0 0 0 0",
    "604 1 0 0 0 0 0 0 0 0 0",
    "1702 5 0 0 0 0 0 0 0 0 0",
    "1006 1 0 0 10 0 0 0 0 1 0",
    "40101 1 0 0 0 0 0 3 0 1 0",
    "40201 1 0 0 0 0 0 1 0 2 0",
    // Sweep tickets for the walk's own sweeps (the fatigue comes back on the player's time) and the last one's reveal.
    "602 30 0 0 0 0 0 0 0 0 0",
};

class ContentCheckAgainstDevServer : public clienttest::DevServerTest {
protected:
    // A first run makes the guest's role (its pet, supply mail and first runes), which each crawl then changes on the
    // server's store.
    void SetUp() override {
        DevServerTest::SetUp();
        if (HasFatalFailure()) return;
        ServerKeepsThePlayersTime();
        {
            ClientRun run(server.Url("/"));
            ASSERT_TRUE(run.LogIn());
            accountId = login::Module_Login::instance()->account.acc_id;
        }
    }

    // Gold and diamonds for a union, an item of every kind, a friend who stays in the world chat, the first stage won
    // (for its sweep) and a read mail (for the delete confirmation).
    void Rich() {
        const uint64_t roleId = Purse(30, 200000, 5000);
        ASSERT_TRUE(roleId);
        const auto bag = store.LoadState(roleId, "bag");
        ASSERT_TRUE(bag);
        std::istringstream in(*bag);
        std::string word, line, rest;
        uint64_t next = 0;
        in >> word >> next;
        std::getline(in, line);
        std::getline(in, rest, '\0');
        for (const char* item : kShowcaseItems) rest += std::to_string(next++) + " " + item + "\n";
        ASSERT_TRUE(store.SaveState(roleId, "bag", "next " + std::to_string(next) + "\n" + rest));
        pal.emplace(game->port());
        palRole = clienttest::InWorldChat(*pal, store, "pal");
        ASSERT_TRUE(palRole);
        ASSERT_TRUE(store.SaveState(roleId, "friends", R"({"friends":[)" + std::to_string(palRole) + "]}"));
        ASSERT_TRUE(store.SaveState(palRole, "friends", R"({"friends":[)" + std::to_string(roleId) + "]}"));
        ASSERT_TRUE(store.SaveState(roleId, "campaign", "task 1 2 1 1 0 7\ntask 2 1 0 0 0 0\n"));
        // The NPCs of the relationship chart near bond stage 1: NPC 1 at level 4, the first of the stage, and the
        // wish NPC a point short of it, so that any gift brings the level-up; the chart then opens both details.
        ASSERT_TRUE(store.SaveState(roleId, "npc.bondExp.1", "460"));
        ASSERT_TRUE(store.SaveState(roleId, "npc.bondExp.4", "449"));
        auto mail = nlohmann::json::parse(store.LoadState(roleId, "mail").value_or("{}"), nullptr, false);
        ASSERT_TRUE(mail.is_object() && mail["mails"].is_array());
        const uint64_t id = mail.value("next", uint64_t{1});
        mail["mails"].push_back({{"id", id},
                                 {"type", 0},
                                 {"name", "Pal"},
                                 {"title", "Thanks"},
                                 {"content", "See you in the labyrinth."},
                                 {"time", std::time(nullptr) - 3600},  // an hour before the server's now
                                 {"read", true},
                                 {"got", false},
                                 {"items", nlohmann::json::array()}});
        mail["next"] = id + 1;
        ASSERT_TRUE(store.SaveState(roleId, "mail", mail.dump()));
    }

    // Level 1, no gold or diamonds, no fatigue and no fatigue purchase left today, and its functions as a new role
    // has them: locked.
    void Poor() {
        const uint64_t roleId = Purse(1, 0, 0);
        ASSERT_TRUE(roleId);
        const auto today = std::time(nullptr) / 86400;
        ASSERT_TRUE(store.SaveState(roleId, "campaign", "fatigue 0\nbought " + std::to_string(today) + " 5\n"));
    }

    // The role's level (from its start), gold and diamonds on the server's store; its id, 0 when it failed.
    uint64_t Purse(int32_t level, uint32_t coin, uint32_t diamond) {
        auto role = store.RoleOf(accountId);
        if (!role) return 0;
        role->level = level;
        role->exp = 0;
        role->coin = coin;
        role->diamond = diamond;
        return store.UpdateRole(*role) ? role->roleId : 0;
    }

    void Note(const std::string& window, const std::string& path, const std::string& what) {
        scan.Note(ContentScanner::Kind::Walk, window, path, what);
    }
    void TakeLog(const std::string& where) { scan.TakeLog(where, where); }

    // What is shown once the screen settles after a step of `where`, scanned.
    void Look(ClientRun& run, const std::string& where) {
        if (!run.RunUntil([] { return Settled(ui::Window::current()); })) Note(where, "", "the screen never settles");
        scan.TakeLog(where, where);
        scan.Scan(where);
    }

    // Each skill slot's detail, as a press on the slot shows it, on each tab's page in turn (a tab shows only its own
    // weapon's slots).
    void SkillDetails(ClientRun& run, const std::shared_ptr<ui::Window>& w) {
        const auto skills = std::dynamic_pointer_cast<growth::Window_Skill>(w);
        if (!skills) return;
        size_t pressed = 0;
        for (const auto& tab : skills->toggles) {
            if (!tab || !tab->isActiveAndEnabled() || !tab->interactable()) continue;
            if (!tab->isOn() && !run.TapOn(tab->gameObject())) continue;
            Look(run, w->name + " " + PathBelow(tab->gameObject(), w->gameObject().get()));
            std::vector<std::shared_ptr<engine::Button>> slots;
            for (const auto& b : w->gameObject()->GetComponentsInChildren<engine::Button>())
                if (b->gameObject()->name() == "skill_slot(Clone)" && b->isActiveAndEnabled()) slots.push_back(b);
            for (const auto& slot : slots) {
                const std::string path = PathBelow(slot->gameObject(), w->gameObject().get());
                if (!slot->Click()) Note(w->name, path, "the slot cannot be pressed");
                Look(run, w->name + " " + path);
                ++pressed;
            }
        }
        if (pressed == 0) Note(w->name, "", "no skill slot to show a detail of");
    }

    // The skill tree from the entry window, and the detail of each of its points as a touch on the point shows it.
    void AwakeningTree(ClientRun& run, const std::shared_ptr<ui::Window>& entry) {
        const auto init = std::dynamic_pointer_cast<growth::Window_Awakeinit>(entry);
        if (!init || !init->skill || !init->skill->Click())
            return Note(entry->name, "skill", "the tree cannot be opened");
        const auto tree = run.Shown<growth::Window_Awake>();
        std::vector<std::shared_ptr<growth::AwakeController>> points;
        const bool drawn = tree && run.RunUntil([&] {
            const auto chart = growth::AwakeHandle::current();
            points.clear();
            for (const auto& [layer, list] : chart ? chart->Points : decltype(chart->Points){})
                for (const auto& p : list ? list->Points : decltype(list->Points){})
                    if (p && p->info) points.push_back(p);
            return !points.empty() && Settled(tree);
        });
        if (!drawn) return Note(growth::Window_Awake::kName, "", "the skill tree shows no points");
        Look(run, tree->name);
        for (const auto& p : points) {
            p->OnClick();
            Look(run, tree->name + " point " + std::to_string(p->info->ID));
            if (tree->_skillAwake && tree->_skillAwake->opened) tree->_skillAwake->Close();
        }
        global::Module_Global::OnGlobalReturnButton();
        if (!run.RunUntil([&] { return !tree->actived() && Settled(entry); }))
            Note(tree->name, "", "the return does not lead back to the entry window");
    }

    // The top-grade card's panel, as a draw's reveal stops on it, for each top-grade item the draw can give, as the
    // server's draw answers it: which one a draw brings is the server's chance.
    void TopGradeCards(ClientRun& run, const std::shared_ptr<ui::Window>& w) {
        const auto wish = std::dynamic_pointer_cast<charge::Window_Wish>(w);
        const auto drops = charge::Module_Wish::instance();
        if (!wish || !wish->m_sss || !run.RunUntil([&] { return !drops->dropInfo().empty(); }))
            return Note(w->name, "topLayer/tips/jipin", "no item the draw gives to show");
        // The panel stands on the reveal, as a draw shows it.
        const auto reveal = wish->m_rewardShow ? wish->m_rewardShow->gameObject() : nullptr;
        if (reveal) reveal->SetActive(true);
        run.Frame();  // the reveal's start hides its card template
        std::vector<int32_t> kinds;
        for (const auto& drop : drops->dropInfo())
            for (const auto& top : devserver::WishDrops())
                if (top.topGrade && top.item == drop->itemID) kinds.push_back(drop->itemID);
        if (kinds.empty()) Note(w->name, "topLayer/tips/jipin", "the draw gives no top-grade item");
        for (const int32_t kind : kinds) {
            auto card = net::PacketObject::Create<net::PItem2>();
            card->itemTypeId = static_cast<uint16_t>(kind);
            card->num = 1;
            card->star = 3;
            wish->m_sss->Show(card);
            Look(run, w->name + " top-grade card " + std::to_string(kind));
            wish->m_sss->Hide();
        }
        if (reveal) reveal->SetActive(false);
    }

    // The friend's card from the head of the friend's line in the world chat, with the invite to the own union. The
    // tabs' round ends on another channel: the player goes back to the world's first.
    void PlayerCard(ClientRun& run, const std::shared_ptr<ui::Window>& w) {
        const auto chat = std::dynamic_pointer_cast<chat::Window_Chat>(w);
        if (!chat || !pal) return;
        if (!chat->word_mes->isOn() && !chat->word_mes->Click())
            return Note(w->name, "bg/chat_btn", "the world tab cannot be pressed");
        pal->Send<net::CsChatRoomMessage>([](net::CsChatRoomMessage& m) {
            m.tag = "pal/0/x/0/1";
            m.content = "over here";
        });
        std::shared_ptr<chat::ChatMes> line;
        if (!run.RunUntil([&] {
                line = chat->world.lines.empty() ? nullptr : chat->world.lines.back()->GetComponent<chat::ChatMes>();
                return line && line->ID && line->ID->text() == std::to_string(palRole) && line->head_btn;
            }))
            return Note(w->name, "world", "the friend's line does not come");
        if (!run.TapOn(line->head_btn->gameObject()) ||
            !run.RunUntil([&] { return chat->m_detailPlane->activeInHierarchy() && Settled(w); }))
            return Note(w->name, "Character details", "a touch on the friend's head shows no card");
        if (!chat->m_detail->m_invateUnion->gameObject()->activeInHierarchy())
            Note(w->name, "Character details", "the friend's card shows no invite to the own union");
        Look(run, w->name + " Character details");
    }

    // A story that a guide starts on the way back (the home's fight panel, first shown after the dungeons panel's
    // guide, starts the trainer's dialogue): each line, once written out, is scanned and read on by a tap on the
    // mask, as a player reads it, until the story ends.
    void ReadStory(ClientRun& run, const std::string& where) {
        const auto guide = guide::Module_Guide::instance();
        const auto stories = story::Module_Story::instance();
        if (!guide || !stories) return;
        if (!run.RunUntil([&] { return !guide->loadingGuide() && !stories->loading(); }))
            return Note(where, "story", "the guide's story never comes");
        if (!stories->inStoryMode()) return;
        const bool ended = run.RunUntil([&] {
            if (!stories->inStoryMode()) return true;
            const auto theatre = std::dynamic_pointer_cast<story::TheatreStory>(stories->GetCurrentValidStory());
            if (!theatre || !theatre->arrow() || !theatre->arrow()->activeInHierarchy()) return false;
            for (const auto& text : {theatre->nameText(), theatre->contentText()})
                if (text && text->isActiveAndEnabled())
                    scan.Caption("story " + std::to_string(stories->currentStory ? stories->currentStory->ID : 0),
                                 PathBelow(text->gameObject(), theatre->gameObject().get()), text->text(), where);
            TakeLog(where + " story");
            clienttest::PressNamed(theatre->maskButton()->gameObject());
            return false;
        });
        if (!ended) Note(where, "story", "the story does not end");
        TakeLog(where + " story");
    }

    // The window left by the overlay's return as a player leaves it: a return first closes the tip or panel a press
    // raised, so it is pressed again each time the screen settles with the window, or a window the home opened on
    // the way back (the day's first sign-in), still up.
    static bool Leave(ClientRun& run, const std::shared_ptr<ui::Window>& w) {
        constexpr int kMostReturns = 6;
        int presses = 0;
        return run.RunUntil([&] {
            const bool closed = !w->actived();
            if (closed && ClientRun::Menu()) return true;
            if (presses < kMostReturns && Settled(closed ? ui::Window::current() : w)) {
                global::Module_Global::OnGlobalReturnButton();
                ++presses;
            }
            return false;
        });
    }

    // After a place: the story a guide may start read through, and the home back on its main panel, where the
    // next place's way begins.
    void Back(ClientRun& run, const std::string& where) {
        ReadStory(run, where);
        if (!clienttest::HomeMainPanel(run)) Note(where, "", "the home's main panel does not come back");
    }

    // The panels a window shows deeper than a press of its own widgets, from the route that opens it.
    void Deeper(ClientRun& run, const RouterRoute& route) {
        global::Module_Announcement::instance()->OpenWindow(route.type, -1);
        std::shared_ptr<ui::Window> w;
        if (!run.RunUntil([&] { return Settled(w = ui::Window::GetOpenedWindow(route.window)); }))
            return Note(route.window, "", "the window is not shown");
        if (w->name == growth::Window_Skill::kName) SkillDetails(run, w);
        if (w->name == growth::Window_Awakeinit::kName) AwakeningTree(run, w);
        if (w->name == chat::Window_Chat::kName) PlayerCard(run, w);
        if (w->name == charge::Window_Wish::kName) TopGradeCards(run, w);
        EXPECT_TRUE(Leave(run, w)) << w->name << " closes back to the home";
        Back(run, w->name);
    }

    // The bag's items named, and the packs previewing what they open into.
    void Bag() {
        const auto bag = items::Module_Equip::instance();
        ASSERT_TRUE(bag);
        for (const auto& item : bag->GetPropItems([](const auto&) { return true; })) {
            const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
            if (item && (!info || info->itemName.empty()))
                Note("bag", "item " + std::to_string(item->itemTypeId), "the item has no name");
            if (item && info && info->itemType == items::PropType::UseableProp &&
                (info->subType == 3 || info->subType == 4) && (!info->previewItems || info->previewItems->empty()))
                Note("bag", "item " + std::to_string(item->itemTypeId), "the pack previews nothing");
        }
    }

    // The story playing now read through by the mask in front, as a player reads on, each line scanned, until
    // `done` holds or the story ends; false when neither comes.
    bool ReadOn(ClientRun& run, const std::string& where, const std::function<bool()>& done) {
        const auto stories = story::Module_Story::instance();
        return run.RunUntil([&] {
            if (done()) return true;
            if (!stories->inStoryMode()) return false;
            const auto theatre = std::dynamic_pointer_cast<story::TheatreStory>(stories->GetCurrentValidStory());
            if (theatre && theatre->arrow() && theatre->arrow()->activeInHierarchy())
                for (const auto& text : {theatre->nameText(), theatre->contentText()})
                    if (text && text->isActiveAndEnabled())
                        scan.Caption("story " + std::to_string(stories->currentStory ? stories->currentStory->ID : 0),
                                     PathBelow(text->gameObject(), theatre->gameObject().get()), text->text(), where);
            if (const auto mask = login::AutoLogin::storyMask(); mask && mask->interactable()) mask->Click();
            return false;
        });
    }

    // The wish NPC on the commercial street: a gift from her gift box, one past the bond's next level, and the
    // level-up it shows; then touched until she has had enough for the day, her hint story read through to its
    // answers, an answer chosen; then the destiny windows of both NPCs of the relationship chart, each a place to
    // crawl.
    void NpcPlaces(ClientRun& run, Crawler& crawler) {
        const auto menu = clienttest::HomeMainPanel(run);
        ASSERT_TRUE(menu);
        ASSERT_TRUE(run.Tap(menu, "main/middle_right/street") && run.Tap(menu, "commercialstreet/wish"));
        const auto wish = run.Shown<charge::Window_Wish>();
        ASSERT_TRUE(wish);
        const auto mono = wish->gameObject()->Find("content/role_render")->GetComponent<npc::NpcMono>();
        ASSERT_TRUE(mono && run.RunUntil([&] { return mono->npc_creatrue() != nullptr; }));
        const auto idle = [&] {
            const auto sm = mono->npc_creatrue() ? mono->npc_creatrue()->stateMachine() : nullptr;
            return sm && sm->currentState && sm->currentState->name == npc::NpcMono::NPC_IDLE_STATE;
        };
        // The gift first: the bond stands a point short of the next level, which a touch would pass too.
        const auto stories = story::Module_Story::instance();
        ASSERT_TRUE(run.Tap(wish, "content/role_render/giftBox"));
        const auto box = run.Shown<npc::Window_Gift>();
        ASSERT_TRUE(box);
        Look(run, box->name);
        // The first gift of the list chosen, then given.
        const auto give = box->giveGiftBtn;
        const bool chosen = run.RunUntil([&] {
            const auto cell = box->giftView ? box->giftView->GetNodeByIndex(0) : nullptr;
            const auto button = cell ? cell->gameObject()->GetComponent<engine::Button>() : nullptr;
            if (button) button->Click();
            else if (cell) clienttest::PressNamed(cell->gameObject());
            return give->isActiveAndEnabled() && give->interactable();
        });
        if (!chosen || !give->Click()) {
            Note(box->name, "giveGiftBtn", "no gift can be given");
        } else if (const auto up = run.Shown<npc::Window_NpcUpLv>()) {
            if (!run.RunUntil([&] { return Settled(up); }))
                Note(up->name, "", "the level-up never settles: " + clienttest::Unsettled(up));
            Look(run, up->name);
            // A tap anywhere closes it and starts the NPC's unlock event.
            const auto tap = up->gameObject()->GetComponent<engine::Button>();
            if (!tap || !tap->Click()) Note(up->name, "", "the level-up takes no tap");
            if (!ReadOn(run, up->name, [&] { return !up->actived() && !stories->inStoryMode(); }))
                Note(up->name, "", "the level-up does not close: " + clienttest::Unsettled(ui::Window::current()));
        } else {
            Note("window_npcUpLv", "", "the gift past the bond's level shows no level-up");
        }
        if (box->actived() && !run.Tap(box, "back")) Note(box->name, "back", "the gift box does not close");
        constexpr int kMostTouches = 20;
        for (int touch = 0; touch < kMostTouches && !stories->inStoryMode(); ++touch) {
            run.RunUntil([&] { return idle() || stories->inStoryMode(); });
            if (!stories->inStoryMode() && !run.Tap(wish, "content/role_render/npcRawImage/click/head")) break;
        }
        std::shared_ptr<npc::Window_AnswerOption> answers;
        if (!run.RunUntil([&] { return stories->inStoryMode(); }) || !ReadOn(run, "window_wish hint story", [&] {
                return (answers = ui::Window::GetOpenedWindow<npc::Window_AnswerOption>()) && Settled(answers);
            })) {
            Note("window_answerOption", "", "the hint story does not lead to its answers");
        } else {
            Look(run, "window_wish hint story answers");
            std::shared_ptr<engine::Button> first;
            if (const auto cell = answers->m_scrollView->GetNodeByIndex(0))
                first = cell->gameObject()->GetComponent<engine::Button>();
            if (!first || !first->Click()) Note(answers->name, "", "the first answer cannot be chosen");
            ReadOn(run, "window_wish answer", [&] { return !stories->inStoryMode() && Settled(wish); });
        }

        EXPECT_TRUE(Leave(run, wish)) << "the wish window closes back to the home";
        Back(run, wish->name);

        // The destiny windows, from the chart's NPC detail as a player opens them.
        for (const int npcId : {1, 4}) {
            const std::string name = "window_npcdestiny" + std::to_string(npcId);
            crawler.Crawl(name, [&run, npcId, name] {
                ui::Window::ShowAsync(npc::Window_NpcRelationShip::kName);
                const auto chart = run.Shown<npc::Window_NpcRelationShip>();
                const std::string icon = "npc" + std::to_string(npcId);
                return chart && run.Tap(chart, icon.c_str()) && run.Tap(chart, "npcInfo_Panel/bottom/inject_Btn") &&
                       run.RunUntil([&] { return Settled(ui::Window::GetOpenedWindow(name)); }, kPlaceOpens);
            });
        }
        Back(run, "destiny windows");
    }

    // A fresh account's login and role creation, each window scanned once it settles, before the player presses
    // on; then the tutorial stage, which sends the new role home.
    void NewAccount(ClientRun& run) {
        constexpr const char* kCreation[] = {"window_login", "window_sex", "window_profession", "window_name"};
        ASSERT_TRUE(run.RunUntil([] { return !level::Level::loading && level::Level::currentLevel() == 0; }));
        login::AutoLogin autoLogin({false, "newcomer", "secret99"});
        std::set<std::string> read;
        std::string waiting;
        int quiet = 0;
        const bool in = run.RunUntil(
            [&] {
                // A player reads a window before pressing on it: the steps wait while it settles.
                for (const char* name : kCreation) {
                    const auto w = ui::Window::GetOpenedWindow(name);
                    if (read.count(name) || !clienttest::WindowShown(w)) continue;
                    constexpr int kQuietFrames = 10;
                    quiet = Settled(w) && waiting == name ? quiet + 1 : 0;
                    waiting = name;
                    if (quiet < kQuietFrames) return false;
                    read.insert(name);
                    TakeLog(name);
                    scan.Scan(name);
                }
                autoLogin.Step();
                const bool inTutorial = autoLogin.entered() && tools::StepTutorialStage();
                return (autoLogin.entered() && !level::Level::loading && !inTutorial && !tools::TutorialAhead() &&
                        ClientRun::Menu()) ||
                       !autoLogin.failure().empty();
            },
            std::chrono::seconds(240));
        ASSERT_TRUE(in && autoLogin.entered()) << autoLogin.failure();
        EXPECT_TRUE(autoLogin.createdRole());
        for (const char* name : kCreation)
            if (!read.count(name)) Note(name, "", "the window is not shown on the way in");
        TakeLog("login");
    }

    // The first home guide followed as a player follows it: a finger on what each step asks for (its target, or
    // its mask where the step marks the target without lifting it), the window a tap opens on the way looked at
    // and left; the collection it unlocks crawled from the home.
    void FirstGuide(ClientRun& run, Crawler& crawler) {
        const auto guide = guide::Module_Guide::instance();
        const auto panel = [&]() -> std::shared_ptr<guide::GuideBase> {
            return guide->guidePanel(guide::EnumGuideType::NormalGuide);
        };
        const auto step = [&](int32_t index) {
            return run.RunUntil([&] {
                return guide->currentGuide() && guide->currentGuide()->ID == 1 && guide->guideIndex() == index &&
                       panel() && panel()->hotAreaFound() && ui::Window::current() == ClientRun::Menu() &&
                       Settled(ClientRun::Menu());
            });
        };
        const auto onHome = [] { return ClientRun::Menu() && ui::Window::current() == ClientRun::Menu(); };
        for (int32_t index = 0; index < 2; ++index) {
            const std::string where = "first guide step " + std::to_string(index);
            if (!step(index))
                return Note("window_home", "", "the first guide's step " + std::to_string(index) + " is not shown");
            Look(run, where);
            const auto target = panel()->findedHotTrans()->gameObject();
            std::shared_ptr<engine::GameObject> asks;
            if (!run.RunUntil([&] {
                    asks = tools::GuideAsks();
                    return asks && asks->activeInHierarchy() && clienttest::PressNamed(asks);
                })) {
                const auto menu = ClientRun::Menu();
                return Note("window_home", menu ? PathBelow(target, menu->gameObject().get()) : tools::PathOf(target),
                            "the guide asks for no tap");
            }
            if (asks != target) continue;  // the mask, which opens nothing
            // The window the target opens (the quests) loads behind a locked screen, maybe after the next step's
            // panel shows: looked at once it is up, and left by the return, as a player leaves it to go on.
            if (!run.RunUntil(
                    [&] { return !onHome() && !global::Module_Global::isLocked() && Settled(ui::Window::current()); },
                    kPlaceOpens))
                Note("window_home", tools::PathOf(target), "the guide's target opens no window");
            Look(run, where + " tapped");
            for (int returns = 0; returns < 4 && !onHome(); ++returns) {
                global::Module_Global::OnGlobalReturnButton();
                run.RunUntil([&] { return onHome() || Settled(ui::Window::current()); });
            }
        }
        if (!run.RunUntil([&] { return !guide->currentGuide() && guide->IsActiveFunction(33); }))
            Note("window_home", "", "the first guide does not end with the collection open");
        crawler.Crawl(rune::Window_Collection::kName, [&run] {
            const auto menu = ClientRun::Menu();
            return menu && run.Tap(menu, "main/top_left/icons/collection") &&
                   run.RunUntil([] { return Settled(ui::Window::GetOpenedWindow(rune::Window_Collection::kName)); },
                                kPlaceOpens);
        });
        Back(run, "collection");
    }

    // A frame of a stage under the combat window's pads, as a player fights it.
    static std::function<void()> Pads() {
        return [held = std::make_shared<battleui::AutoFight::Thumbs>()] {
            const auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
            const auto fight = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
            if (hud && hud->actived() && fight && !level::Level::loading && !fight->isPVEFinish())
                battleui::AutoFight::DrivePads(*hud, *fight, *held);
        };
    }

    // A won stage's result shows what was won: the experience gained, the gold row or an item cell; a win panel
    // that reads "+0" with neither shows nothing won.
    void WonShowsWhatItWon(const battleui::Window_Settlement& settlement, const std::string& where) {
        const auto on = [](const std::shared_ptr<engine::GameObject>& o) { return o && o->activeInHierarchy(); };
        if (!on(settlement.win_Panel)) return;
        const auto& exp = settlement.win_expAddText;
        const auto& gold = settlement.win_goldAddText;
        bool won = (exp && on(exp->gameObject()) && exp->text() != "+0") || (gold && on(gold->gameObject()));
        if (on(settlement.rewardParent))
            for (const auto& cell : settlement.rewardParent->children())
                won = won || (cell != settlement.rewardTemp && on(cell));
        if (!won)
            scan.Note(ContentScanner::Kind::Value, battleui::Window_Settlement::kName, "win_panel",
                      "the won stage's settlement shows nothing won", where);
    }

    // A stage of `kind` played by `fight`, a frame at a time while no settlement is shown, to its settlement; the
    // settlement read at each panel it shows once it settles (the stars, the result, the boss's fall or stand, the
    // labyrinth's next step), then tapped on as a player taps on, until `after` holds (the home by default: the map
    // the fight started from for the labyrinth). The panels it showed; none, noted, when the stage does not get there.
    std::set<std::string> PlayToSettlement(
        ClientRun& run, const std::string& kind, const std::function<void()>& fight,
        const std::function<bool()>& after = [] { return ClientRun::Menu() != nullptr; }) {
        std::set<std::string> looked;
        std::string why = "no settlement";
        std::vector<std::string> trail;
        const std::string where = std::string(battleui::Window_Settlement::kName) + " " + kind;
        const bool done = StepUntil(
            [&] {
                const auto settlement = ui::Window::GetOpenedWindow<battleui::Window_Settlement>();
                if (!clienttest::WindowShown(settlement) && !looked.empty() && after()) return true;
                if (clienttest::WindowShown(settlement) && settlement->win_Panel) {
                    const auto on = [](const std::shared_ptr<engine::GameObject>& o) {
                        return o && o->activeInHierarchy();
                    };
                    std::string shown = "result";
                    auto next = settlement->bgBtn;
                    if (on(settlement->chaseStarpanelObj)) {
                        shown = "stars";
                    } else if (on(settlement->labyrinthBtnParentPanel)) {
                        shown = "labyrinth";
                        next = settlement->labyRestBtn;
                    } else if (on(settlement->m_bossWin)) {
                        shown = "boss fallen";
                    } else if (on(settlement->m_bossLose)) {
                        shown = "boss standing";
                    }
                    // The next level loads behind the result: the window, not the level, is what must settle.
                    why = shown + ": " + clienttest::Unsettled(settlement);
                    if (trail.empty() || trail.back() != why) trail.push_back(why);
                    const bool still = !settlement->animating() && engine::AwaitedReply::pending() == 0;
                    if (!still || !next || !next->interactable()) return false;
                    if (looked.insert(shown).second) {
                        TakeLog(where + " " + shown);
                        scan.Scan(where + " " + shown);
                        if (shown == "result") WonShowsWhatItWon(*settlement, where);
                    }
                    next->Click();
                    return false;
                }
                const auto hud = ui::Window::GetOpenedWindow<battleui::Window_Combat>();
                const auto pve = std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current);
                why = std::string("fight: ") + (hud && hud->actived() ? "combat window" : "no combat window") +
                      (pve ? ", stage" : ", no stage") + (level::Level::loading ? ", loading" : "") +
                      (pve && pve->isPVEFinish() ? ", finished" : "") + ", current " +
                      (ui::Window::current() ? ui::Window::current()->name : "none");
                fight();
                if (trail.empty() || trail.back() != why) trail.push_back(why);
                return false;
            },
            [&run] { run.Frame(); }, std::chrono::seconds(240));
        if (!done) {
            std::string steps;
            for (const auto& t : trail) steps += (steps.empty() ? "" : " | ") + t;
            Note(where, "", "the stage does not end in its settlement and what follows it (" + steps + ")");
            return {};
        }
        if (looked.size() == looked.count("stars")) Note(where, "", "the settlement's result is not shown");
        return looked;
    }

    // The dungeons panel's guide, which a role past the first guide meets at the panel's first opening (the crawl
    // would meet it on its way), followed as a player follows it, since its mask holds every other finger: its tap
    // on the labyrinth enters the map, left by the map's exit.
    void DungeonsGuide(ClientRun& run) {
        constexpr int32_t kDungeonsGuide = 2;
        std::shared_ptr<labyrinth::Level_Labyrinth> maze;
        std::shared_ptr<labyrinth::Window_Labyrinth> mazeWindow;
        if (!clienttest::EnterLabyrinth(run, maze, mazeWindow))
            return Note("window_home", "dungeons/labyrinth",
                        "the dungeons panel's guide does not lead into the labyrinth");
        EXPECT_TRUE(run.TapOn(mazeWindow->m_exitBtn->gameObject()) && run.TapOn(mazeWindow->m_exitPanel->m_confirmBtn));
        EXPECT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr; })) << "the labyrinth's exit leads home";
        // Ended, and its panel gone with it: the mask holds no finger.
        const auto guide = guide::Module_Guide::instance();
        const auto faded = [&] {
            const auto panel = guide->guidePanel(guide::EnumGuideType::NormalGuide);
            return !panel || !panel->active();
        };
        if (!run.RunUntil([&] { return guide->HasFinishGuide(kDungeonsGuide) && !guide->currentGuide() && faded(); }))
            Note("window_home", "dungeons/labyrinth", "the dungeons panel's guide does not end at the labyrinth");
        Back(run, "the dungeons panel's guide");
    }

    // The first campaign stage played with the sample's stranger as the partner, through the combat window's pads,
    // its settlement scanned at each panel it shows and left to the home; the campaign window then offers the
    // stranger as a friend.
    void PlayedStage(ClientRun& run) {
        std::vector<std::string> pressed;
        const auto assist = clienttest::ToPreparation(run, 1, &pressed);
        ASSERT_TRUE(assist);
        Look(run, assist->name);
        const auto select = assist->selectPanel();
        std::shared_ptr<engine::Toggle> stranger;
        run.RunUntil([&] {
            for (const auto& t : select ? select->listView->gameObject()->GetComponentsInChildren<engine::Toggle>()
                                        : std::vector<std::shared_ptr<engine::Toggle>>{})
                if (const auto n = t->gameObject()->Find("player/name");
                    n && n->activeInHierarchy() && n->GetComponent<engine::Text>()->text() == "Wanderer")
                    stranger = t;
            return stranger != nullptr;
        });
        if (!stranger || !stranger->Click()) Note(assist->name, "", "no stranger is offered as a partner");
        // The start button pressed, again a moment later while the stage does not load.
        int frame = 0;
        const bool started = run.RunUntil([&] {
            if (std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current)) return true;
            if (++frame % 10 == 0 && !level::Level::loading) tools::StartCampaignStage(1, &pressed);
            return false;
        });
        if (!started) return Note(assist->name, "", "the stage does not start");
        if (PlayToSettlement(run, "campaign", Pads()).empty()) return;
        Back(run, "window_settlement");

        // The campaign window offers the stranger who helped.
        std::shared_ptr<chat::Window_ApplyFriend> prompt;
        const bool offered = run.RunUntil([&] {
            const auto window = ui::Window::GetOpenedWindow<chase::Window_Chase>();
            if (!window || !window->actived()) tools::StartCampaignStage(1, &pressed);
            prompt = ui::Window::GetOpenedWindow<chat::Window_ApplyFriend>();
            return prompt && Settled(prompt);
        });
        if (!offered) return Note(chat::Window_ApplyFriend::kName, "", "the campaign offers no friend request");
        Look(run, chat::Window_ApplyFriend::kName);
        ASSERT_TRUE(run.TapOn(prompt->closeButton->gameObject()));
        EXPECT_TRUE(run.RunUntil([&] { return !prompt->actived(); }));
        if (const auto campaign = ui::Window::GetOpenedWindow<chase::Window_Chase>()) {
            EXPECT_TRUE(Leave(run, campaign)) << "the campaign window closes back to the home";
        }
        Back(run, "window_chase");
    }

    // A campaign window's stage of `kind` (a hard stage, an event's stage), chosen from its part or its event list as a
    // player chooses it, played under the pads to its settlement and the home; the campaign window the home brings
    // back after it closed.
    void CampaignStagePlayed(ClientRun& run, uint16_t task, const std::string& kind) {
        std::vector<std::string> pressed;
        int frame = 0;
        const bool started = run.RunUntil([&] {
            if (std::dynamic_pointer_cast<stage::Level_PVE>(level::Level::current)) return true;
            if (++frame % 10 == 0 && !level::Level::loading) tools::StartCampaignStage(task, &pressed);
            return false;
        });
        if (!started) {
            std::string way;
            for (const auto& p : pressed) way += (way.empty() ? "" : ", ") + p;
            return Note(chase::Window_Chase::kName, "", "the " + kind + " does not start (" + way + ")");
        }
        if (!PlayToSettlement(run, kind, Pads()).empty()) {
            std::shared_ptr<chase::Window_Chase> campaign;
            if (!run.RunUntil([&] { return Settled(campaign = ui::Window::GetOpenedWindow<chase::Window_Chase>()); },
                              kPlaceOpens))
                Note(chase::Window_Chase::kName, "", "the campaign window does not come back after the " + kind);
            else EXPECT_TRUE(Leave(run, campaign)) << "the campaign window closes back to the home";
        }
        Back(run, std::string(battleui::Window_Settlement::kName) + " " + kind);
    }

    // A team stage with the stand-in partner the server sends a player who waits alone for a room: chosen from the
    // team stages, matched, started as the room's captain and fought by the game's AI in the room's frames, as
    // `client --team` plays it, to its settlement and the home.
    void TeamStagePlayed(ClientRun& run) {
        const auto team = std::make_shared<tools::TeamStage>(tools::TeamStage::Options{});
        if (PlayToSettlement(run, "team", [team] { team->Step(); }).empty())
            Note("window_settlement team", "", "the team stage: " + team->Summary() + " " + team->failure());
        Back(run, "window_settlement team");
    }

    // The union's boss, opened by its president and fought under the pads from the union window's boss button, to
    // its settlement and the home.
    void UnionBoss(ClientRun& run) {
        const auto menu = clienttest::HomeMainPanel(run);
        ASSERT_TRUE(menu);
        ASSERT_TRUE(run.Tap(menu, "main/middle_right/union"));
        const auto unions = run.Shown<guild::Window_Union>();
        ASSERT_TRUE(unions && run.Tap(unions, "haveGuild/main_Panel/stage01Off_Btn"));
        const auto boss = run.Shown<guild::Window_Unionboss>();
        if (!boss) return Note(guild::Window_Unionboss::kName, "", "the union window's boss button opens no boss");
        run.RunUntil([&] { return Settled(boss); });
        // A crawl's press may have opened the boss already.
        if (boss->m_openBtn->isActiveAndEnabled() && boss->m_openBtn->Click()) {
            std::shared_ptr<ui::Window_Alert> alert;
            if (!run.RunUntil(
                    [&] { return (alert = ui::Window::GetOpenedWindow<ui::Window_Alert>()) && Settled(alert); }) ||
                !run.TapOn(alert->m_confirmBtn->gameObject()))
                Note(boss->name, "right/fightDisable_Btn", "the boss's opening asks for no confirmation");
        }
        if (!run.Tap(boss, "right/fightAvailable_Btn"))
            return Note(boss->name, "right/fightAvailable_Btn", "the opened boss cannot be fought");
        // The boss falls under the pads: the fight's end is reported once, and its settlement reads as a win.
        const auto toasts = ClientRun::Toasts(this);
        const auto shown = PlayToSettlement(run, "union boss", Pads());
        const std::string where = "window_settlement union boss";
        if (!shown.empty() && (!shown.count("boss fallen") || shown.count("boss standing")))
            Note(where, "", "the won fight's settlement does not read as a win");
        constexpr int32_t kUnionText = 242, kFirstEndRefusal = 125, kLastEndRefusal = 127;
        for (const auto& told : *toasts)
            for (int32_t row = kFirstEndRefusal; row <= kLastEndRefusal; ++row)
                if (told == util::TextLookupFunctions::GetString(kUnionText, row))
                    Note(where, "", "the fight's end is refused: \"" + told + "\" (the server: " + BossLines() + ")");
        Back(run, where);
    }

    // What the server said of the union boss's fights.
    std::string BossLines() const {
        std::istringstream all(ServedLog());
        std::string line, out;
        while (std::getline(all, line))
            if (line.find("union boss") != std::string::npos) out += (out.empty() ? "" : "; ") + line;
        return out;
    }

    // A monster of the bordlands' map fought from the sanction panel a tap on it opens, under the pads, to its
    // settlement and back on the map, where the reward panel shows the chest it gave; a tap on its list closes it.
    // False when the player is not back on the map.
    bool BordlandsFight(ClientRun& run, std::shared_ptr<bordlands::Level_Bordlands>& map,
                        std::shared_ptr<bordlands::Window_Bordlands>& window) {
        const auto fields = bordlands::Module_Bordlands::instance();
        if (!run.RunUntil([&] { return !fields->m_monsterCreature.empty(); })) {
            Note(window->name, "", "no monster walks on the map");
            return true;
        }
        const auto monster = fields->m_monsterCreature.begin()->second;
        const auto sanction = window->m_sanctionPanel;
        if (!run.RunUntil([&] {
                if (!sanction->enable())
                    if (const auto c = monster->liveCreature()) tools::TapMapObject(*c->gameObject());
                return sanction->enable() && Settled(window);
            })) {
            Note(window->name, "sanction_panel", "a tap on a monster opens no sanction panel");
            return true;
        }
        Look(run, window->name + " sanction_panel");
        if (!run.TapOn(sanction->m_sanctionBtn->gameObject())) {
            Note(window->name, "sanction_panel", "the monster cannot be fought");
            return true;
        }
        const auto toasts = ClientRun::Toasts(this);
        const bool back = !PlayToSettlement(run, "bordlands", Pads(), [] {
                               return std::dynamic_pointer_cast<bordlands::Level_Bordlands>(level::Level::current) &&
                                      !level::Level::loading;
                           }).empty();
        if (!back || !clienttest::OnBordlandsMap(run, map, window)) {
            std::string told;
            for (const auto& t : *toasts) told += " \"" + t + "\"";
            Note(bordlands::Window_Bordlands::kName, "",
                 "the fight's settlement does not lead back to the map (toasts:" + told + ")");
            return false;
        }
        const auto reward = window->m_rewardPanel;
        if (!run.RunUntil([&] { return reward->enable() && Settled(window); })) {
            Note(window->name, "reward_panel", "the won fight's chest is not shown on the map");
            return true;
        }
        Look(run, window->name + " reward_panel");
        if (!run.RunUntil([&] {
                tools::TouchObject(reward->m_rewardShowPanel);
                return !reward->enable();
            }))
            Note(window->name, "reward_panel", "a tap does not close the reward panel");
        return true;
    }

    // The places no press reaches, on the rich role: the equipment's growth windows, the sweep, the two maps.
    void RichPlaces(ClientRun& run, Crawler& crawler);

    // The whole walk of one role, its findings listed and its captions sheet written.
    void CrawlAll(const std::string& role, bool rich);
    // The findings listed and the captions sheet written.
    void Finish(const std::string& role, const Crawler& crawler, std::chrono::steady_clock::time_point start);

    uint32_t accountId = 0;
    std::optional<devservertest::Player> pal;  // the friend, in the world chat
    uint64_t palRole = 0;
    ContentScanner scan;
};

void ContentCheckAgainstDevServer::RichPlaces(ClientRun& run, Crawler& crawler) {
    // The equipment's growth windows, opened on a weapon as the equipment info window opens them: the worn weapon, and
    // the spare sword at the level wall for the advance.
    const auto bag = items::Module_Equip::instance();
    items::PItemPtr sword, wall;
    for (const auto& item : bag->currentDressClothes())
        if (const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
            !sword && info && info->itemType == items::PropType::Weapon && info->subType != 100)
            sword = item;
    for (const auto& item : bag->GetPropItems([](const auto& i) { return i && i->itemTypeId == 1006; }))
        if (item->growAttr && item->growAttr->equipAttr && item->growAttr->equipAttr->strength == 10) wall = item;
    ASSERT_TRUE(sword && wall);
    const auto place = [&](const char* name, const std::function<void()>& open) {
        crawler.Crawl(name, [&] {
            open();
            return run.RunUntil([&] { return Settled(ui::Window::GetOpenedWindow(name)); }, kPlaceOpens);
        });
    };
    place(forging::Window_Equipinfo::kName, [&] {
        items::Module_Cangku::instance()->m_detailItem(sword);
        ui::Window::ShowAsync(forging::Window_Equipinfo::kName);
    });
    place(forging::Window_Strength::kName, [&] { forging::Window_Strength::Open(sword); });
    place(forging::Window_Evolution::kName, [&] { forging::Window_Evolution::Open(wall); });
    place(forging::Window_Merge::kName, [&] { forging::Window_Merge::Open(sword); });
    place(forging::Window_Upload::kName, [&] { forging::Window_Upload::Open(sword); });
    place(forging::Window_Soul::kName, [&] {
        forging::Module_Furnace::instance()->currentSoulItem(wall);
        ui::Window::ShowAsync(forging::Window_Soul::kName);
    });
    place(forging::Window_Sublimation::kName, [&] {
        forging::Module_Furnace::instance()->currentSublimationItem(wall);
        ui::Window::ShowAsync(forging::Window_Sublimation::kName);
    });
    Back(run, "growth windows");

    // The won first stage swept from its preparation window, and the level-up its reveal ends with. The role stands
    // past the sample's level table, so the server's level-up message (for the level it holds) stands in for the
    // one a sweep's experience would bring.
    if (const auto assist = clienttest::ToPreparation(run, 1)) {
        TakeLog(assist->name);
        const auto player = player::Module_Player::instance();
        ASSERT_TRUE(run.RunUntil([&] { return assist->sweepToggle->gameObject()->activeSelf(); }));
        ASSERT_TRUE(assist->sweepToggle->Click());
        Look(run, assist->name + " sweep_panel");
        const auto sweep = assist->sweepPanelWindow();
        ASSERT_TRUE(sweep && sweep->onceBtn);
        // Through the session, as the server's message reaches every module that takes it: the role's module and
        // the attributes' (which keeps the values before it for the panel).
        auto up = net::PacketObject::Create<net::ScRoleLevelUp>();
        up->level = static_cast<uint16_t>(player->level());
        net::Session::instance()->handlePacket(up);
        const auto toasts = ClientRun::Toasts(this);
        ASSERT_TRUE(sweep->onceBtn->Click());
        const auto popup = assist->gameObject()->Find("upLvPanel");
        ASSERT_TRUE(popup);
        if (!run.RunUntil([&] { return sweep->entries->size() == 1 && !sweep->revealing && popup->activeSelf(); })) {
            std::string told;
            for (const auto& t : *toasts) told += " \"" + t + "\"";
            Note(assist->name, "upLvPanel", "the sweep's level-up is not shown (toasts:" + told + ")");
        }
        Look(run, assist->name + " upLvPanel");
        clienttest::PressNamed(popup);
        EXPECT_TRUE(Leave(run, assist)) << "the preparation window closes back to the home";
        Back(run, assist->name);
    } else {
        Note("window_assist", "", "the first stage's preparation window is not shown");
    }

    // The labyrinth closed: its button shows the countdown to the opening, no map.
    game->SetAnswerSetting("labyrinth.steps", "1:3600");
    const auto mazes = labyrinth::Module_Labyrinth::instance();
    if (run.RunUntil([&] { return mazes->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Close; })) {
        const auto menu = clienttest::HomeMainPanel(run);
        ASSERT_TRUE(menu);
        ASSERT_TRUE(run.Tap(menu, "main/middle_right/dungeons_btn") && run.Tap(menu, "dungeons/labyrinth"));
        if (const auto countdown = run.Shown<labyrinth::Window_Countdown>()) {
            run.RunUntil([&] { return Settled(countdown); });
            Look(run, countdown->name);
            EXPECT_TRUE(Leave(run, countdown)) << "the countdown closes back to the home";
        } else {
            Note(labyrinth::Window_Countdown::kName, "", "the closed labyrinth's button shows no countdown");
        }
        Back(run, labyrinth::Window_Countdown::kName);
    } else {
        Note(labyrinth::Window_Countdown::kName, "", "the labyrinth does not close");
    }
    game->SetAnswerSetting("labyrinth.steps", "");
    ASSERT_TRUE(
        run.RunUntil([&] { return mazes->currentLabyrinthStep == labyrinth::EnumLabyrinthTimeStep::Chanllenge; }));

    // The labyrinth's map: its window, what its buttons open and the challenge panel a touch on the entrance
    // opens; left by the exit.
    std::shared_ptr<labyrinth::Level_Labyrinth> maze;
    std::shared_ptr<labyrinth::Window_Labyrinth> mazeWindow;
    if (clienttest::EnterLabyrinth(run, maze, mazeWindow)) {
        // The time step and its countdown are written at the countdown's tick, a second at most after the map opens.
        if (!run.RunUntil([&] { return !mazeWindow->m_stateCountdownText->text().empty(); }))
            Note(mazeWindow->name, "stateSign/stateSign_Txt", "the time step's countdown never comes");
        Look(run, mazeWindow->name);
        crawler.TapTabs(mazeWindow->name);
        // The shop and the world chat, each left by the return back to the map.
        for (const auto& button : {mazeWindow->m_shopBtn, mazeWindow->m_chatBtn}) {
            const std::string path = PathBelow(button->gameObject(), mazeWindow->gameObject().get());
            std::set<std::string> before;
            for (const auto& w : ui::Window::windows())
                if (clienttest::WindowShown(w)) before.insert(w->name);
            std::shared_ptr<ui::Window> opened;
            const bool shown = run.TapOn(button->gameObject()) && run.RunUntil([&] {
                for (const auto& w : ui::Window::windows())
                    if (clienttest::WindowShown(w) && !before.count(w->name)) opened = w;
                return opened && Settled(opened);
            });
            if (!shown) {
                Note(mazeWindow->name, path, "the button opens no window");
                continue;
            }
            Look(run, mazeWindow->name + " " + path);
            crawler.TapTabs(opened->name);
            for (int returns = 0; returns < 4 && clienttest::WindowShown(opened); ++returns) {
                global::Module_Global::OnGlobalReturnButton();
                run.RunUntil([&] { return !clienttest::WindowShown(opened) || Settled(opened); });
            }
            if (clienttest::WindowShown(opened) || !run.RunUntil([&] { return Settled(mazeWindow); }))
                Note(opened->name, "", "the return does not lead back to the labyrinth's map");
        }
        mazeWindow->HandleClickSceneObj();
        if (!run.RunUntil([&] { return mazeWindow->m_challengePanel->enable(); }))
            Note(mazeWindow->name, "enter_labyrinth_panel", "the challenge panel is not shown");
        Look(run, mazeWindow->name + " enter_labyrinth_panel");
        // The challenge fought from the panel under the pads, its settlement's rest leading back to the map.
        if (run.Tap(mazeWindow, "enter_labyrinth_panel/enter_btn"))
            PlayToSettlement(run, "labyrinth", Pads(), [&] {
                return std::dynamic_pointer_cast<labyrinth::Level_Labyrinth>(level::Level::current) &&
                       !level::Level::loading && clienttest::WindowShown(mazeWindow) && Settled(mazeWindow);
            });
        else Note(mazeWindow->name, "enter_labyrinth_panel/enter_btn", "the challenge cannot be started");
        EXPECT_TRUE(run.TapOn(mazeWindow->m_exitBtn->gameObject()) && run.TapOn(mazeWindow->m_exitPanel->m_confirmBtn));
        EXPECT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr; })) << "the labyrinth's exit leads home";
        Back(run, mazeWindow->name);
    } else {
        Note("window_labyrinth", "", "the labyrinth's map is not entered");
    }

    UnionBoss(run);
    if (HasFatalFailure()) return;

    // The bordlands' map: its window and the rank window its rank button opens; left by the return's alert.
    std::shared_ptr<bordlands::Level_Bordlands> bord;
    std::shared_ptr<bordlands::Window_Bordlands> bordWindow;
    if (clienttest::EnterBordlands(run, bord, bordWindow)) {
        Look(run, bordWindow->name);
        ASSERT_TRUE(bordWindow->m_gradeRankBtn->Click());
        std::shared_ptr<bordlands::Window_Bordrank> ranks;
        if (!run.RunUntil([&] {
                ranks = ui::Window::GetOpenedWindow<bordlands::Window_Bordrank>();
                return ranks && ranks->actived() && !bordlands::Module_Bordlands::instance()->rankList.empty();
            }))
            Note("window_bordrank", "", "the rank window shows no ranks");
        Look(run, "window_bordrank");
        crawler.TapTabs("window_bordrank");
        if (ranks) run.TapOn(ranks->m_closeBtn->gameObject());
        EXPECT_TRUE(run.RunUntil([&] { return bordWindow->actived() && !ranks->actived(); }));
        if (!BordlandsFight(run, bord, bordWindow)) return;
        std::shared_ptr<ui::Window_Alert> alert;
        EXPECT_TRUE(run.TapOn(bordWindow->m_returnBtn->gameObject()));
        EXPECT_TRUE(run.RunUntil([&] {
            return (alert = ui::Window::GetOpenedWindow<ui::Window_Alert>()) && alert->actived();
        }) && run.TapOn(alert->m_confirmBtn->gameObject()));
        EXPECT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr; })) << "the bordlands' return leads home";
        Back(run, bordWindow->name);
    } else {
        Note("window_bordlands", "", "the bordlands' map is not entered");
    }
}

void ContentCheckAgainstDevServer::CrawlAll(const std::string& role, bool rich) {
    const auto start = std::chrono::steady_clock::now();
    ClientRun run(server.Url("/"));
    // The client turns the engine's output off as it starts; the check reads every line.
    scan.Listen(this);
    ASSERT_TRUE(run.LogIn());
    scan.TakeLog("login", "login");
    scan.Scan("login");
    // A role before its first home guide follows it first, as a player does: its mask holds every other finger.
    ASSERT_TRUE(run.FollowTheFirstGuide());
    if (rich) {
        // The union: founded from the home, as its window founds it.
        const auto unions = guild::Module_Union::instance();
        ASSERT_TRUE(unions);
        ASSERT_TRUE(run.RunUntil([&] { return !unions->createUnionInfo.empty(); }));
        unions->CreateUnion("Lanterns");
        ASSERT_TRUE(run.RunUntil([&] { return unions->UnionBaseInfo() != nullptr && ClientRun::Menu(); }));
    }
    Bag();
    Crawler crawler(run, scan,
                    {.last = kLastPresses,
                     .never = kNeverPressed,
                     .notTabs = kNoTabs,
                     .samePages = kSamePages,
                     .quiet = kQuietPresses,
                     .readStory = [this, &run](const std::string& where) { ReadStory(run, where); }});
    DungeonsGuide(run);
    if (rich) NpcPlaces(run, crawler);
    if (HasFatalFailure()) return;
    crawler.Crawl("home");
    Back(run, "home");
    for (const auto& route : kRouterRoutes)
        crawler.Crawl(route.window, [&] {
            global::Module_Announcement::instance()->OpenWindow(route.type, -1);
            return run.RunUntil([&] { return Settled(ui::Window::GetOpenedWindow(route.window)); }, kPlaceOpens);
        });
    Back(run, "routes");
    for (const auto& route : kRouterRoutes)
        if (std::string(route.window) == growth::Window_Skill::kName ||
            std::string(route.window) == growth::Window_Awakeinit::kName ||
            std::string(route.window) == chat::Window_Chat::kName ||
            std::string(route.window) == charge::Window_Wish::kName)
            Deeper(run, route);
    if (rich) RichPlaces(run, crawler);
    crawler.PressLast();
    Finish(role, crawler, start);
}

void ContentCheckAgainstDevServer::Finish(const std::string& role, const Crawler& crawler,
                                          std::chrono::steady_clock::time_point start) {
    const auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto sheet = std::filesystem::path(::testing::TempDir()) / ("captions-" + role + ".tsv");
    EXPECT_TRUE(scan.WriteSheet(sheet)) << sheet;
    if (const char* folder = std::getenv("GAME_CAPTIONS_SHEET"); folder && *folder) {
        std::filesystem::create_directories(folder);
        EXPECT_TRUE(scan.WriteSheet(std::filesystem::path(folder) / ("captions-" + role + ".tsv")));
    }
    std::cout << "content check (" << role << "): " << crawler.presses() << " presses of " << crawler.widgets()
              << " widgets, " << crawler.replays() << " walks again from the home, " << scan.sheetLines()
              << " captions (" << sheet.string() << "), " << seconds << " s\n";
    EXPECT_EQ(scan.count(), 0u) << scan.count() << " findings:\n" << scan.List();
}

TEST_F(ContentCheckAgainstDevServer, EveryWindowAPlayerOpensShowsItsContent) {
    Rich();
    if (HasFatalFailure()) return;
    CrawlAll("rich", true);
}

TEST_F(ContentCheckAgainstDevServer, EveryRefusalAPoorPlayerMeetsShowsItsContent) {
    Poor();
    if (HasFatalFailure()) return;
    CrawlAll("poor", false);
}

TEST_F(ContentCheckAgainstDevServer, EveryWindowANewPlayerMeetsShowsItsContent) {
    const auto start = std::chrono::steady_clock::now();
    ClientRun run(server.Url("/"));
    scan.Listen(this);
    NewAccount(run);
    if (HasFatalFailure()) return;
    Crawler crawler(run, scan,
                    {.last = kLastPresses,
                     .never = kNeverPressed,
                     .notTabs = kNoTabs,
                     .samePages = kSamePages,
                     .quiet = kQuietPresses,
                     .readStory = [this, &run](const std::string& where) { ReadStory(run, where); }});
    FirstGuide(run, crawler);
    PlayedStage(run);
    if (HasFatalFailure()) return;
    // The sample's hard stage (the first level's) and its event's stage.
    CampaignStagePlayed(run, 11, "hard stage");
    CampaignStagePlayed(run, 31, "event stage");
    TeamStagePlayed(run);
    Finish("new", crawler, start);
}

}  // namespace
