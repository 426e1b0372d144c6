// The sample content seen through every window a player opens, in the composed client against the development
// server: a role with something to show (items of each kind, runes, a pet, a friend, a union, mail) opens the
// equipment's growth windows, each button of the home and each route of the window router, switches through each
// window's tabs, presses the widgets that raise its tips, panels and confirmations, opens the panels a window shows
// deeper (each skill's detail, the awakening tree and each point's detail, a player's card in the chat, the sweep's
// level-up, the labyrinth's challenge, the ranks of the bordlands and of the union boss, the wish draw's top-grade card
// for each item it gives and for a rune), and comes back to the home's main panel, reading through the story a guide
// starts on the way.
// Nothing it shows may lack its content: no log line about a missing text, layout path, bundle, asset, sprite,
// picture, record or clip, no shown caption that is empty, "-", a "TextNN" placeholder or holds an unfilled "{0}", no
// shown image left without the sprite or picture it was given, no toast like that, no item of the bag without a name
// and no pack of the bag without its preview. Each finding is listed one a line with its window and widget path.
#include <algorithm>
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

#include "DevServerClient.h"
#include "PlaceSteps.h"
#include "Processes.h"
#include "boot/config/ConfigManager.h"
#include "core/Live.h"
#include "devserver/DevStore.h"
#include "devserver/GamePlayer.h"
#include "engine/log/Console.h"
#include "engine/log/TerminalText.h"
#include "engine/time/BackgroundWork.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "features/bordlands/Module_Bordlands.h"
#include "features/bordlands/Window_Bordlands.h"
#include "features/bordlands/Window_Bordrank.h"
#include "features/charge/Module_Wish.h"
#include "features/charge/Window_Wish.h"
#include "features/chase/AssistWindow_MoppingUp.h"
#include "features/chase/Window_Assist.h"
#include "features/chat/ChatMes.h"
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
#include "features/guide/Module_Guide.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/labyrinth/Level_Labyrinth.h"
#include "features/labyrinth/Window_Labyrinth.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Player.h"
#include "features/records/PropItemInfo.h"
#include "features/story/Module_Story.h"
#include "features/story/TheatreStory.h"
#include "features/union/Module_Union.h"
#include "level/Level.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group13_World.h"
#include "tools/client/Navigation.h"
#include "tools/client/Touches.h"
#include "ui/UIAtlasTarget.h"
#include "ui/UIDynamicImage.h"
#include "ui/toolkit/ScrollView.h"
#include "ui/window/Window.h"
#include "ui/window/Window_Alert.h"

namespace {

using clienttest::ClientRun;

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

// The home's buttons of windows no route opens, or opens otherwise (the welfare on its first activity); the window
// each shows is the one that comes up. The collection's button opens with the first home guide, which its play file
// walks.
constexpr const char* kHomeButtons[] = {
    "main/top_left/icons/welfare",
    "main/top_left/icons/mission",
    "main/bottom_right/icons/closet",
    "main/middle_right/npcStreet",
};

// Widgets of a window that raise its tips, panels and confirmations, or open the window below it, pressed in turn
// after its tabs; none of them asks the server for a change. A path from "window_global" is the overlay's (a tip's
// button).
struct RaisingTap {
    const char* window;
    const char* path;
};
constexpr RaisingTap kRaisingTaps[] = {
    {"window_welfare", "checkBox/Content/1/0"},
    {"window_friend", "fiend_Panel/background/myfriend"},
    {"window_friend", "fiend_Panel/background/friendlist/friend_toggle"},
    {"window_friend", "fiend_Panel/background/friendlist/scrollView/Content/0/0"},
    {"window_friend", "fiend_Panel/background/Panle_list/chat/detailsButton"},
    {"window_friend", "fiend_Panel/background/Panle_list/chat/deleteButton"},
    {"window_equip", "equip_Panel/weapon_btn"},
    {"window_rune", "left/ScrollView/Content/0/0"},
    {"window_rune", "window_global/global_tip/tip/tip_rune/noEquipRune/qianghua"},
    {"window_rune", "right/equipbackground/intensifyOrUp/upToggles/levelUp"},
    {"window_chase", "enterPanel/easyBtn"},
    {"window_pvp", "panel_loading/buttons/dan"},
    {"window_pvp", "panel_loading/buttons/ranking"},
    {"window_forging", "intitial_Panel/scrollView/Content/0/0"},
    {"window_shizhuangdian", "right/qkt/Content/0/0/item/info"},
    {"window_liulangshangdian", "right/qkt/Content/0/0/item/info"},
    {"window_wish", "content/activity_Btn"},
    {"window_wish", "content/wishCoin/add"},
    {"window_mailbox", "mail/bottomLeft/deleteRead"},
    {"window_unionboss", "left/leftBottom_Btns/rank_Btn"},
};

// Captions a window leaves empty on purpose: the window, a pattern of the label's path below it, and why.
struct QuietCaption {
    const char* window;
    const char* path;
    const char* reason;
};
constexpr QuietCaption kQuietCaptions[] = {
    {"window_global", R"(^locker/info$)", "the interface lock shows a message only when its locker gives one"},
    {"window_charge", R"(^4_panel/text_confirm$)",
     "the gift panel's purchase hint names the chosen gift; none is on sale"},
    {"window_equip", R"(^equip_Panel/suit_btn/name_txt$)", "the suit slot names the suit worn; the role wears none"},
    {"window_pvp", R"(^panel_loading/mine/(score|rank)/text$)",
     "free matches show the own matches and wins; the score and rank are a ranked match's"},
    {"window_pvp", R"(^panel_ranking/scroll/row\(Clone\)/union_text$)", "a ranked player outside a union names none"},
    {"window_soul", R"(^xiaohao/exp/total_(swallow|tip)$)", "the sample's soul rolls are paid in gold alone"},
    {"window_chat", R"(/InputField/Text$)", "the chat's input holds what the player types, nothing yet"},
    {"", R"(_speak\(Clone\)/GameObject/key$)", "a chat line's emoji name is written on an emoji's line, not a text's"},
    {"window_attribute", R"(^right/\w+_suxingkuang/greed_Text$)",
     "an attribute row shows the points put on it only while they wait to be saved"},
    {"window_rune", R"(^right/attribute/intensifyFrame/attributeGrid/0/Text1$)",
     "the level-up row's growth preview shows only once a chosen material raises the previewed level"},
};

// The areas whose content is filled with their windows' own work: a finding there names the area, so that the
// list tells whose content is still missing.
struct ContentArea {
    const char* area;
    std::vector<int32_t> tables;  // text tables of the area
    std::vector<std::string> windows;
    std::string paths = R"([^\s\S])";  // a pattern of the overlay's widget paths that show the area's texts (none)
};
const std::vector<ContentArea>& ContentAreas() {
    static const std::vector<ContentArea> areas = {
        {"rune window and equipment growth",
         {209},
         {"window_rune", "window_strength", "window_evolution"},
         R"(tip_rune/)"},
        {"friends, chat, mail and pets",
         {218, 222, 263, 9106, 9408},
         {"window_friend", "window_chat", "window_mailbox", "window_sprite", "window_summon", "window_train"}},
        {"NPC bonds, welfare, GM tools and the home menu",
         {169, 170, 171, 172, 173, 174, 175, 176, 177, 261, 9005, 298, 230},
         {"window_goodFeeling", "window_welfare", "window_npcRelationShip", "window_gift", "window_home"}},
        {"purchase panels, level-up summary, attribute, skill, awakening and notice windows",
         {204, 212, 233, 240, 244},
         {"window_attribute", "window_skill", "window_awakeinit", "window_awake", "window_announcement"},
         R"(^global_tip/tip/tip_\w+/get_Btn/|^global_tip/charge/)"},
    };
    return areas;
}

std::string AreaOf(const std::string& window, const std::string& path, const std::string& line) {
    static const std::regex table(R"((?:ConfigText\.Id = |ConfigText )(\d+))");
    std::smatch m;
    if (std::regex_search(line, m, table))
        for (const auto& a : ContentAreas())
            if (std::find(a.tables.begin(), a.tables.end(), std::stoi(m[1].str())) != a.tables.end()) return a.area;
    const std::string name = window.substr(0, window.find(' '));
    for (const auto& a : ContentAreas())
        if (std::find(a.windows.begin(), a.windows.end(), name) != a.windows.end() ||
            std::regex_search(path, std::regex(a.paths)))
            return a.area;
    return {};
}

// What is wrong with a caption as shown, or "" when nothing is.
std::string CaptionFault(const std::string& text) {
    static const std::regex placeholder(R"(^Text\d+$)"), unfilled(R"(\{\d+(:[^}]*)?\})");
    std::string plain = engine::MarkupToTerminal(text, false);
    const auto first = plain.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "is empty";
    plain = plain.substr(first, plain.find_last_not_of(" \t\r\n") - first + 1);
    if (plain == "-") return "reads \"-\"";
    if (std::regex_match(plain, placeholder)) return "reads the placeholder \"" + plain + "\"";
    if (std::regex_search(plain, unfilled)) return "holds an unfilled value: \"" + plain + "\"";
    return {};
}

bool Quiet(const std::string& window, const std::string& path) {
    for (const auto& q : kQuietCaptions)
        if ((!*q.window || window == q.window) && std::regex_search(path, std::regex(q.path))) return true;
    return false;
}

// Items added to the role's bag, one a line as the server keeps them after their id (type num worn lock strength
// strengthExpr advance level expr star suit): a stone, spare weapons (a sword at the level-10 wall), both drawings,
// the two packs, skill beads and a rune of each suit.
constexpr const char* kShowcaseItems[] = {
    "10103 2 0 0 0 0 0 0 0 0 0", "1001 1 0 0 0 0 0 0 0 1 0",  "1002 1 0 0 0 0 0 0 0 1 0",  "19001 1 0 0 0 0 0 0 0 0 0",
    "19002 1 0 0 0 0 0 0 0 0 0", "603 1 0 0 0 0 0 0 0 0 0",   "604 1 0 0 0 0 0 0 0 0 0",   "1702 5 0 0 0 0 0 0 0 0 0",
    "1006 1 0 0 10 0 0 0 0 1 0", "40101 1 0 0 0 0 0 3 0 1 0", "40201 1 0 0 0 0 0 1 0 2 0",
};

class ContentCheckAgainstDevServer : public clienttest::DevServerTest {
protected:
    // A first run makes the guest's role (its pet, supply mail and first runes); the server's store then gives it
    // gold and diamonds for a union, an item of every kind, a friend who stays in the world chat, the first stage won
    // (for its sweep) and a read mail (for the delete confirmation).
    void SetUp() override {
        DevServerTest::SetUp();
        if (HasFatalFailure()) return;
        uint32_t accountId = 0;
        {
            ClientRun run(server.Url("/"));
            ASSERT_TRUE(run.LogIn());
            accountId = login::Module_Login::instance()->account.acc_id;
        }
        auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        role->level = 30;
        role->coin = 200000;
        role->diamond = 5000;
        ASSERT_TRUE(store.UpdateRole(*role));
        const auto bag = store.LoadState(role->roleId, "bag");
        ASSERT_TRUE(bag);
        std::istringstream in(*bag);
        std::string word, line, rest;
        uint64_t next = 0;
        in >> word >> next;
        std::getline(in, line);
        std::getline(in, rest, '\0');
        for (const char* item : kShowcaseItems) rest += std::to_string(next++) + " " + item + "\n";
        ASSERT_TRUE(store.SaveState(role->roleId, "bag", "next " + std::to_string(next) + "\n" + rest));
        pal.emplace(game->port());
        palRole = clienttest::InWorldChat(*pal, store, "pal");
        ASSERT_TRUE(palRole);
        ASSERT_TRUE(store.SaveState(role->roleId, "friends", R"({"friends":[)" + std::to_string(palRole) + "]}"));
        ASSERT_TRUE(store.SaveState(palRole, "friends", R"({"friends":[)" + std::to_string(role->roleId) + "]}"));
        ASSERT_TRUE(store.SaveState(role->roleId, "campaign", "task 1 2 1 1 0 7\ntask 2 1 0 0 0 0\n"));
        auto mail = nlohmann::json::parse(store.LoadState(role->roleId, "mail").value_or("{}"), nullptr, false);
        ASSERT_TRUE(mail.is_object() && mail["mails"].is_array());
        const uint64_t id = mail.value("next", uint64_t{1});
        mail["mails"].push_back({{"id", id},
                                 {"type", 0},
                                 {"name", "Pal"},
                                 {"title", "Thanks"},
                                 {"content", "See you in the labyrinth."},
                                 {"time", 1},
                                 {"read", true},
                                 {"got", false},
                                 {"items", nlohmann::json::array()}});
        mail["next"] = id + 1;
        ASSERT_TRUE(store.SaveState(role->roleId, "mail", mail.dump()));
    }

    // The lines logged since the last call that tell of missing content, each a finding of `window`.
    void TakeLog(const std::string& window) {
        std::string text;
        if (!log) return;
        for (const auto& e : log->entries()) text += e.text + "\n";
        log->Clear();
        for (const auto& line : clienttest::MissingContent(text)) Note(window, "log", line);
    }

    // Every shown caption of every shown window, and the toasts shown since the last call.
    void Scan() {
        for (const auto& w : ui::Window::windows()) {
            if (!core::IsLive(w) || !w->actived() || !w->gameObject() || !w->gameObject()->activeInHierarchy())
                continue;
            const auto root = w->gameObject();
            // A list's row template is the pattern its rows are copied from, not a row: an empty list keeps it.
            std::vector<const engine::GameObject*> templates;
            for (const auto& list : root->GetComponentsInChildren<ui::ScrollView>())
                if (list->templateRect()) templates.push_back(list->templateRect()->gameObject().get());
            for (const auto& text : root->GetComponentsInChildren<engine::Text>()) {
                if (!text->isActiveAndEnabled() || Below(text->gameObject(), templates)) continue;
                const std::string path = PathBelow(text->gameObject(), root.get());
                const std::string fault = CaptionFault(text->text());
                if (!fault.empty() && !Quiet(w->name, path)) Note(w->name, path, "the caption " + fault);
            }
            ScanPictures(w->name, root, templates);
        }
        for (const auto& toast : *toasts) {
            const std::string fault = CaptionFault(toast);
            if (!fault.empty()) Note(ui::Window::current() ? ui::Window::current()->name : "", "toast", fault);
        }
        toasts->clear();
    }

    // Every shown image a window gave a sprite or a picture to shows it.
    void ScanPictures(const std::string& window, const std::shared_ptr<engine::GameObject>& root,
                      const std::vector<const engine::GameObject*>& templates) {
        for (const auto& t : root->GetComponentsInChildren<ui::UIAtlasTarget>()) {
            if (!t->gameObject()->activeInHierarchy() || Below(t->gameObject(), templates)) continue;
            const auto img = t->gameObject()->GetComponent<engine::Image>();
            if (t->current() && img && img->enabled() && img->sprite()) continue;
            Note(window, PathBelow(t->gameObject(), root.get()),
                 t->sprite().empty() ? "the image's sprite is not set"
                                     : "the image shows no sprite: [" + t->atlas() + "] has no [" + t->sprite() + "]");
        }
        for (const auto& d : root->GetComponentsInChildren<ui::UIDynamicImage>()) {
            if (!d->gameObject()->activeInHierarchy() || Below(d->gameObject(), templates)) continue;
            const auto raw = d->gameObject()->GetComponent<engine::RawImage>();
            const auto img = d->gameObject()->GetComponent<engine::Image>();
            if ((raw && raw->enabled() && raw->texture) || (!raw && img && img->enabled() && img->sprite())) continue;
            Note(window, PathBelow(d->gameObject(), root.get()),
                 d->image().empty() ? "the picture's name is not set"
                                    : "the picture [" + d->image() + "] is not shown");
        }
    }

    static bool Below(const std::shared_ptr<engine::GameObject>& go,
                      const std::vector<const engine::GameObject*>& tops) {
        for (auto node = go; node; node = node->parent())
            if (std::find(tops.begin(), tops.end(), node.get()) != tops.end()) return true;
        return false;
    }

    static std::string PathBelow(const std::shared_ptr<engine::GameObject>& go, const engine::GameObject* root) {
        std::string path;
        for (auto node = go; node && node.get() != root; node = node->parent())
            path = node->name() + (path.empty() ? "" : "/" + path);
        return path;
    }

    void Note(const std::string& window, const std::string& path, const std::string& what) {
        const std::string area = AreaOf(window, path, what);
        findings.insert(window + " " + path + ": " + what + (area.empty() ? "" : "  [content of the " + area + "]"));
    }

    // The window is shown, its opening done, no answer it asked for awaited and the data it shows come in.
    static bool Settled(const std::shared_ptr<ui::Window>& w) {
        return w && w->actived() && !w->animating() && engine::AwaitedReply::pending() == 0 && !level::Level::loading &&
               DataIn(*w) && !PicturesLoading();
    }

    // A shown image of a shown window still waits for its sprite or its picture.
    static bool PicturesLoading() {
        for (const auto& w : ui::Window::windows()) {
            if (!core::IsLive(w) || !w->actived() || !w->gameObject() || !w->gameObject()->activeInHierarchy())
                continue;
            for (const auto& t : w->gameObject()->GetComponentsInChildren<ui::UIAtlasTarget>())
                if (t->loading() && t->gameObject()->activeInHierarchy()) return true;
            for (const auto& d : w->gameObject()->GetComponentsInChildren<ui::UIDynamicImage>())
                if (d->loading() && d->gameObject()->activeInHierarchy()) return true;
        }
        return false;
    }

    // The data the window shows are in: the campaign's level list follows its info's answer, which a player waits
    // for, and a shown list given rows lays them out in a frame after.
    static bool DataIn(const ui::Window& w) {
        for (const auto& list : w.gameObject()->GetComponentsInChildren<ui::ScrollView>())
            if (list->isActiveAndEnabled() && list->dataCount() > 0 && !(list->poolCreated() && list->layoutRebuilt()))
                return false;
        if (w.name != "window_chase") return true;
        const auto chase = chase::Module_Chase::instance();
        return chase && chase->chaseInfo;
    }

    // Each tab of the window in turn, its page scanned once it settles.
    void Tabs(ClientRun& run, const std::shared_ptr<ui::Window>& w) {
        std::vector<std::shared_ptr<engine::Toggle>> tabs;
        for (const auto& t : w->gameObject()->GetComponentsInChildren<engine::Toggle>())
            if (t->isActiveAndEnabled() && t->interactable() && !t->isOn()) tabs.push_back(t);
        for (const auto& t : tabs) {
            if (!w->actived() || !t->isActiveAndEnabled() || !t->interactable() || t->isOn()) continue;
            const std::string path = PathBelow(t->gameObject(), w->gameObject().get());
            if (!t->Click()) continue;
            if (!run.RunUntil([&] { return Settled(w) || !w->actived(); }))
                Note(w->name, path, "the tab's page never settles");
            TakeLog(w->name + " " + path);
            Scan();
            if (!w->actived()) return;
        }
    }

    // The window's widgets that raise its tips and panels, each pressed once the screen has settled.
    void Raise(ClientRun& run, const std::shared_ptr<ui::Window>& w) {
        for (const auto& tap : kRaisingTaps) {
            if (w->name != tap.window) continue;
            const std::string path = tap.path;
            const auto overlay =
                path.rfind("window_global/", 0) == 0 ? ui::Window::GetOpenedWindow("window_global") : nullptr;
            // A list's row is made in a frame after the list: pressed once it can be.
            const auto pressed = run.RunUntil(
                [&] {
                    const auto root = overlay ? overlay->gameObject() : w->gameObject();
                    const auto go = root->Find(overlay ? path.substr(path.find('/') + 1) : path);
                    return go && tools::PressWidget(go);
                },
                std::chrono::seconds(10));
            if (!pressed) {
                Note(w->name, tap.path, "the widget cannot be pressed");
                continue;
            }
            if (!run.RunUntil([] { return Settled(ui::Window::current()); }))
                Note(w->name, tap.path, "the screen never settles after the press");
            TakeLog(w->name + " " + tap.path);
            Scan();
        }
    }

    // What is shown once the screen settles after a step of `where`, scanned.
    void Look(ClientRun& run, const std::string& where) {
        if (!run.RunUntil([] { return Settled(ui::Window::current()); })) Note(where, "", "the screen never settles");
        TakeLog(where);
        Scan();
    }

    // The panels a window shows deeper than a press of its own widgets.
    void Deeper(ClientRun& run, const std::shared_ptr<ui::Window>& w) {
        if (w->name == growth::Window_Skill::kName) SkillDetails(run, w);
        if (w->name == growth::Window_Awakeinit::kName) AwakeningTree(run, w);
        if (w->name == chat::Window_Chat::kName) PlayerCard(run, w);
        if (w->name == charge::Window_Wish::kName) TopGradeCards(run, w);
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

    // The top-grade card's panel, as a draw's reveal stops on it, for each item the draw can give: a rune and any
    // other item show different pictures and shadows, and which one a draw brings is the server's chance.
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
        for (const auto& drop : drops->dropInfo()) kinds.push_back(drop->itemID);
        // The sample's draw gives no rune; one the role holds stands for the runes a draw could give.
        const auto runes = items::Module_Equip::instance()->GetPropItems([](const auto& i) {
            const auto info = i ? items::PropItemInfo::Find(i->itemTypeId) : nullptr;
            return info && info->itemType == items::PropType::Rune;
        });
        if (runes.empty()) Note(w->name, "topLayer/tips/jipin", "no rune to show");
        else kinds.push_back(runes.front()->itemTypeId);
        for (const int32_t kind : kinds) {
            auto card = net::PacketObject::Create<net::PItem2>();
            card->itemTypeId = static_cast<uint16_t>(kind);
            card->num = 1;
            card->star = 1;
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
                if (const std::string fault = text && text->isActiveAndEnabled() ? CaptionFault(text->text()) : "";
                    !fault.empty())
                    Note("story " + std::to_string(stories->currentStory ? stories->currentStory->ID : 0),
                         PathBelow(text->gameObject(), theatre->gameObject().get()), "the caption " + fault);
            TakeLog(where + " story");
            tools::TouchObject(theatre->maskButton()->gameObject());
            return false;
        });
        if (!ended) Note(where, "story", "the story does not end");
        TakeLog(where + " story");
    }

    // The window opened, scanned, its tabs switched through, and closed again by the overlay's return.
    void Visit(ClientRun& run, const std::string& name, const std::function<void()>& open) {
        SCOPED_TRACE(name);
        TakeLog("window_home");
        open();
        std::shared_ptr<ui::Window> w;
        // Without a name, the window that comes up over the home.
        const auto shown = [&] {
            if (!name.empty()) return ui::Window::GetOpenedWindow(name);
            const auto top = ui::Window::current();
            return top && top->name != "window_home" && top->name != "window_global" ? top : nullptr;
        };
        if (!run.RunUntil([&] { return Settled(w = shown()); })) {
            Note(name.empty() ? "home" : name, "", "the window is not shown");
            TakeLog(name);
            return;
        }
        TakeLog(w->name);
        Scan();
        Tabs(run, w);
        Raise(run, w);
        Deeper(run, w);
        EXPECT_TRUE(Leave(run, w)) << w->name << " closes back to the home";
        TakeLog(w->name + " (closing)");
        Scan();
        Back(run, w->name);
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

    std::optional<devservertest::Player> pal;  // the friend, in the world chat
    uint64_t palRole = 0;
    std::optional<engine::LogCapture> log;
    std::shared_ptr<std::vector<std::string>> toasts;
    std::set<std::string> findings;
};

TEST_F(ContentCheckAgainstDevServer, EveryWindowAPlayerOpensShowsItsContent) {
    ClientRun run(server.Url("/"));
    // The client turns the engine's output off as it starts; the check reads every line.
    log.emplace();
    toasts = ClientRun::Toasts(this);
    ASSERT_TRUE(run.LogIn());
    TakeLog("login");
    Scan();

    // The union: founded from the home, as its window founds it.
    const auto unions = guild::Module_Union::instance();
    ASSERT_TRUE(unions);
    ASSERT_TRUE(run.RunUntil([&] { return !unions->createUnionInfo.empty(); }));
    unions->CreateUnion("Lanterns");
    ASSERT_TRUE(run.RunUntil([&] { return unions->UnionBaseInfo() != nullptr && ClientRun::Menu(); }));

    // Every item the role holds has a name.
    const auto bag = items::Module_Equip::instance();
    ASSERT_TRUE(bag);
    for (const auto& item : bag->GetPropItems([](const auto&) { return true; })) {
        const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
        if (item && (!info || info->itemName.empty()))
            Note("bag", "item " + std::to_string(item->itemTypeId), "the item has no name");
        // A pack (a gold bag or an item pack) previews what it opens into.
        if (item && info && info->itemType == items::PropType::UseableProp &&
            (info->subType == 3 || info->subType == 4) && (!info->previewItems || info->previewItems->empty()))
            Note("bag", "item " + std::to_string(item->itemTypeId), "the pack previews nothing");
    }

    // The equipment's growth windows, opened on a weapon as the equipment info window opens them: the worn weapon, and
    // the spare sword at the level wall for the advance.
    items::PItemPtr sword, wall;
    for (const auto& item : bag->currentDressClothes())
        if (const auto info = item ? items::PropItemInfo::Find(item->itemTypeId) : nullptr;
            !sword && info && info->itemType == items::PropType::Weapon && info->subType != 100)
            sword = item;
    for (const auto& item : bag->GetPropItems([](const auto& i) { return i && i->itemTypeId == 1006; }))
        if (item->growAttr && item->growAttr->equipAttr && item->growAttr->equipAttr->strength == 10) wall = item;
    ASSERT_TRUE(sword && wall);
    Visit(run, forging::Window_Equipinfo::kName, [&] {
        items::Module_Cangku::instance()->m_detailItem(sword);
        ui::Window::ShowAsync(forging::Window_Equipinfo::kName);
    });
    Visit(run, forging::Window_Strength::kName, [&] { forging::Window_Strength::Open(sword); });
    Visit(run, forging::Window_Evolution::kName, [&] { forging::Window_Evolution::Open(wall); });
    Visit(run, forging::Window_Merge::kName, [&] { forging::Window_Merge::Open(sword); });
    Visit(run, forging::Window_Upload::kName, [&] { forging::Window_Upload::Open(sword); });
    Visit(run, forging::Window_Soul::kName, [&] {
        forging::Module_Furnace::instance()->currentSoulItem(wall);
        ui::Window::ShowAsync(forging::Window_Soul::kName);
    });
    Visit(run, forging::Window_Sublimation::kName, [&] {
        forging::Module_Furnace::instance()->currentSublimationItem(wall);
        ui::Window::ShowAsync(forging::Window_Sublimation::kName);
    });

    // The home's buttons first, while the home shows its main panel (a route back from a window may leave it on
    // another).
    for (const char* button : kHomeButtons)
        Visit(run, "", [&] { EXPECT_TRUE(run.Tap(ClientRun::Menu(), button)) << button; });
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
        auto up = net::PacketObject::Create<net::ScRoleLevelUp>();
        up->level = static_cast<uint16_t>(player->level());
        player->_Packet_999(*up);
        ASSERT_TRUE(sweep->onceBtn->Click());
        const auto popup = assist->gameObject()->Find("upLvPanel");
        ASSERT_TRUE(popup);
        if (!run.RunUntil([&] { return sweep->entries->size() == 1 && !sweep->revealing && popup->activeSelf(); }))
            Note(assist->name, "upLvPanel", "the sweep's level-up is not shown");
        Look(run, assist->name + " upLvPanel");
        tools::TouchObject(popup);
        EXPECT_TRUE(Leave(run, assist)) << "the preparation window closes back to the home";
        Back(run, assist->name);
    } else {
        Note("window_assist", "", "the first stage's preparation window is not shown");
    }

    // The labyrinth's map: its window and the challenge panel a touch on the entrance opens; left by the exit.
    std::shared_ptr<labyrinth::Level_Labyrinth> maze;
    std::shared_ptr<labyrinth::Window_Labyrinth> mazeWindow;
    if (clienttest::EnterLabyrinth(run, maze, mazeWindow)) {
        // The time step and its countdown are written at the countdown's tick, a second at most after the map opens.
        if (!run.RunUntil([&] { return !mazeWindow->m_stateCountdownText->text().empty(); }))
            Note(mazeWindow->name, "stateSign/stateSign_Txt", "the time step's countdown never comes");
        Look(run, mazeWindow->name);
        mazeWindow->HandleClickSceneObj();
        if (!run.RunUntil([&] { return mazeWindow->m_challengePanel->enable(); }))
            Note(mazeWindow->name, "enter_labyrinth_panel", "the challenge panel is not shown");
        Look(run, mazeWindow->name + " enter_labyrinth_panel");
        EXPECT_TRUE(run.TapOn(mazeWindow->m_exitBtn->gameObject()) && run.TapOn(mazeWindow->m_exitPanel->m_confirmBtn));
        EXPECT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr; })) << "the labyrinth's exit leads home";
        Back(run, mazeWindow->name);
    } else {
        Note("window_labyrinth", "", "the labyrinth's map is not entered");
    }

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
        if (ranks) run.TapOn(ranks->m_closeBtn->gameObject());
        std::shared_ptr<ui::Window_Alert> alert;
        EXPECT_TRUE(run.RunUntil([&] { return bordWindow->actived() && !ranks->actived(); }));
        EXPECT_TRUE(run.TapOn(bordWindow->m_returnBtn->gameObject()));
        EXPECT_TRUE(run.RunUntil([&] {
            return (alert = ui::Window::GetOpenedWindow<ui::Window_Alert>()) && alert->actived();
        }) && run.TapOn(alert->m_confirmBtn->gameObject()));
        EXPECT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr; })) << "the bordlands' return leads home";
        Back(run, bordWindow->name);
    } else {
        Note("window_bordlands", "", "the bordlands' map is not entered");
    }

    for (const auto& route : kRouterRoutes)
        Visit(run, route.window, [&] { global::Module_Announcement::instance()->OpenWindow(route.type, -1); });
    // The union boss's window from the union's main panel; its rank button raises the damage list.
    Visit(run, "window_unionboss", [&] {
        global::Module_Announcement::instance()->OpenWindow(29, -1);
        std::shared_ptr<ui::Window> guild;
        EXPECT_TRUE(run.RunUntil([&] { return Settled(guild = ui::Window::GetOpenedWindow("window_union")); }));
        EXPECT_TRUE(run.Tap(guild, "haveGuild/main_Panel/stage01Off_Btn"));
    });

    std::string list;
    for (const auto& f : findings) list += f + "\n";
    EXPECT_TRUE(findings.empty()) << findings.size() << " findings:\n" << list;
}

}  // namespace
