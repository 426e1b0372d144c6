// Refusals in the composed client against the development server: each request that the server or the client
// itself refuses, from the role's state that makes the refusal, shows its sentence (and a purchase its success).
// One role is made once; every case sets the server's record of it, logs in afresh, asks as the player does and
// reads the toast.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "DevServerClient.h"
#include "boot/config/ConfigManager.h"
#include "engine/ui/Selectable.h"
#include "features/global/Module_Global.h"
#include "features/growth/AwakeChart.h"
#include "features/growth/AwakeInfo.h"
#include "features/growth/Module_Awake.h"
#include "features/growth/Module_Skill.h"
#include "features/growth/Window_Awake.h"
#include "features/home/HomeIcons.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/chat/Module_Friend.h"
#include "features/login/Module_Login.h"
#include "features/npc/Module_Npc.h"
#include "features/npc/NpcWindows.h"
#include "features/npc/Window_NpcRelationShip.h"
#include "features/overlay/Window_Global.h"
#include "features/player/Module_Attribute.h"
#include "features/player/Module_Player.h"
#include "features/player/Window_Attribute.h"
#include "features/union/Module_Union.h"
#include "features/union/Window_Union.h"
#include "features/welfare/Module_Active.h"

namespace refusals_test {

using clienttest::ClientRun;
using home::HomeIcons;

// The role's state on the server before a case: its record and the states a refusal turns on.
struct RefusalState {
    int32_t level = 1;
    uint32_t diamond = 0;
    std::optional<uint32_t> coin = std::nullopt;  // the new role's gold when none
    std::string attributes = "0 0 0 0";           // power, technique and energy spent, resets made
    std::string skills = "points 5 buys 0";
    std::string awakening = "";  // "tree T MASKS" lines
    std::string npcStars = "active 0\n";
    uint32_t goldBought = 0, sweepsBought = 0;  // today's purchases
    std::string bag = "";                       // the new role's bag when empty
};

struct RefusalCase {
    const char* what;  // the request and why it is refused
    RefusalState state;
    std::function<bool(ClientRun&)> ask;  // the request as the player makes it; false when it cannot be made
    std::string shown;                    // the toast
};

void PressHomeIcon(HomeIcons icon) { ClientRun::Menu()->m_homeIcons[static_cast<std::size_t>(icon)].Invoke(); }

std::shared_ptr<player::Window_Attribute> OpenAttributes(ClientRun& run) {
    if (!run.RunUntil([] { return ClientRun::Menu() && player::Module_Attribute::instance()->attrInfo(); }))
        return nullptr;
    PressHomeIcon(HomeIcons::Role);
    return run.Shown<player::Window_Attribute>();
}

bool TapReset(ClientRun& run) {
    const auto w = OpenAttributes(run);
    return w && run.Tap(w, "right/xidian") && run.Tap(w, "center/2_Panel/info/equiped");
}

// The page open, the reset asked of the server as its confirm button asks it.
bool AskReset(ClientRun& run) {
    if (!OpenAttributes(run)) return false;
    player::Module_Attribute::instance()->ResetAttr();
    return true;
}

// Ten points sent while the role holds fewer, as the page's save sends its points.
bool AskSpend(ClientRun& run) {
    if (!OpenAttributes(run)) return false;
    player::Module_Attribute::instance()->SendAddAttr(10, 0, 0);
    return true;
}

std::shared_ptr<growth::Window_Awake> OpenSkillTree(ClientRun& run) {
    if (!run.RunUntil([] { return ClientRun::Menu() != nullptr; })) return nullptr;
    PressHomeIcon(HomeIcons::Awake);
    const auto entry = run.Shown<growth::Window_Awakeinit>();
    if (!entry || !entry->skill || !entry->skill->Click()) return nullptr;
    const auto tree = run.Shown<growth::Window_Awake>();
    // The tree's masks from the server, which the chart's states follow.
    return tree && run.RunUntil([] { return growth::AwakeHandle::current() != nullptr; }) ? tree : nullptr;
}

std::shared_ptr<growth::AwakeController> ChartPoint(ClientRun& run, int32_t id) {
    std::shared_ptr<growth::AwakeController> found;
    run.RunUntil([&] {
        const auto chart = growth::AwakeHandle::current();
        for (const auto& [layer, points] : chart ? chart->Points : decltype(chart->Points){})
            for (const auto& p : points ? points->Points : decltype(points->Points){})
                if (p && p->info && p->info->ID == id) found = p;
        return found != nullptr;
    });
    return found;
}

bool AskPoint(ClientRun& run, int32_t id) {
    if (!OpenSkillTree(run)) return false;
    growth::Module_Awake::instance()->RequestAwakeSkill(id);
    return true;
}

bool TapChart(ClientRun& run, int32_t id) {
    const auto point = ChartPoint(run, id);
    return point && run.TapOn(point->gameObject());
}

bool TapPoint(ClientRun& run, int32_t id) { return OpenSkillTree(run) && TapChart(run, id); }

// The point's detail from a tap on the chart, then its activate button.
bool ActivatePoint(ClientRun& run, int32_t id) {
    const auto tree = OpenSkillTree(run);
    if (!tree || !TapChart(run, id)) return false;
    if (!run.RunUntil([&] { return tree->_skillAwake && tree->_skillAwake->opened; })) return false;
    ClientRun::Press(tree->_skillAwake->awakeButton);
    return true;
}

bool Ready(ClientRun& run) {
    return run.RunUntil([] {
        const auto g = global::Module_Global::instance();
        return ClientRun::Menu() && g && g->system() && g->globalWindow() && growth::Module_Skill::instance() &&
               growth::Module_Skill::instance()->skillInfo();
    });
}

// The overlay's purchase panel of `tip`, and its buy button pressed.
bool BuyOnPanel(ClientRun& run, global::TipType tip) {
    if (!Ready(run)) return false;
    global::Module_Global::instance()->OpenExchangeTip(tip, false);
    const auto w = std::dynamic_pointer_cast<global::Window_Global>(global::Module_Global::instance()->globalWindow());
    if (!w || !w->m_exBuy || !w->m_exBuy->interactable()) return false;
    ClientRun::Press(w->m_exBuy);
    return true;
}

bool BuyGold(ClientRun& run) { return BuyOnPanel(run, global::TipType::BuyGoldTip); }
bool BuySkillPoints(ClientRun& run) { return BuyOnPanel(run, global::TipType::BuySkillPointTip); }

// Purchases the panels would not offer (their buttons are off), asked of the server all the same.
bool AskGold(ClientRun& run) { return Ready(run) && (player::Module_Player::instance()->SendBuyCoin(), true); }
bool AskSweeps(ClientRun& run) { return Ready(run) && (player::Module_Player::instance()->SendBuySweep(), true); }
bool AskSkillPoints(ClientRun& run) {
    return Ready(run) && (growth::Module_Skill::instance()->SendBuySkillPoint(), true);
}

bool RemoveStranger(ClientRun& run) {
    return Ready(run) && (chat::Module_Friend::instance()->SendDeleteMes(999999), true);
}
bool ClaimUnknownDaily(ClientRun& run) {
    return Ready(run) && (welfare::Module_Active::instance()->SendGetDaward(999), true);
}

// The overlay's compose panel sends the compose named by the item's record; here the compose asked is `id`.
bool Compose(ClientRun& run, uint16_t id) {
    if (!Ready(run)) return false;
    const auto equip = items::Module_Equip::instance();
    equip->Compose_ID(id);
    equip->SendComposeAnyOne();
    return true;
}

bool Perfuse(ClientRun& run) {
    if (!run.RunUntil([] {
            const auto n = npc::Module_Npc::instance();
            return ClientRun::Menu() && n && n->allNpcInfo().count(npc::NpcTypeID::WishNpc) > 0;
        }))
        return false;
    ui::Window::ShowAsync(npc::Window_NpcRelationShip::kName);
    const auto chart = run.Shown<npc::Window_NpcRelationShip>();
    if (!chart || !chart->_detailWindow || !chart->_detailWindow->Initialize({npc::NpcTypeID::WishNpc})) return false;
    if (!run.Tap(chart, "npcInfo_Panel/bottom/inject_Btn")) return false;
    const auto destiny = run.Shown<npc::Window_NpcDestiny>();
    if (!destiny || !destiny->excuteButton) return false;
    ClientRun::Press(destiny->excuteButton);
    return true;
}

// The union window's create tab, a name typed and its create button, as a role without a union founds one.
bool FoundUnion(ClientRun& run) {
    if (!run.RunUntil([] {
            const auto u = guild::Module_Union::instance();
            return ClientRun::Menu() && u && !u->createUnionInfo.empty();
        }))
        return false;
    if (!run.Tap(ClientRun::Menu(), "main/middle_right/union")) return false;
    const auto w = run.Shown<guild::Window_Union>();
    if (!w || !run.RunUntil([&] { return w->m_noGuild->activeSelf() && w->m_createBtn->Click(); })) return false;
    w->m_createText->SetText("Wolves");
    return run.Tap(w, "noGuild/create_Panel/create_Btn");
}

// The applications' accept-all, asked of the server by a role in no union, which may answer none.
bool AcceptAllApplications(ClientRun& run) {
    return Ready(run) && (guild::Module_Union::instance()->SloveApply(1, {}), true);
}

// Level 3 earns six points; two of them spent.
RefusalState Spent(uint32_t diamond, uint32_t resets) {
    return {.level = 3, .diamond = diamond, .attributes = "2 0 0 " + std::to_string(resets)};
}
RefusalState Awakened(const char* masks) { return {.awakening = std::string("tree 2 ") + masks + "\n"}; }

// The worn sword and gun, and one piece of the katana debris.
constexpr const char* kOneDebris =
    "next 4\n1 1001 1 1 0 0 0 0 0 0 1 0\n2 1101 1 1 0 0 0 0 0 0 1 0\n3 12001 1 0 0 0 0 0 0 0 0 0\n";

const std::vector<RefusalCase>& Cases() {
    static const std::vector<RefusalCase> cases = {
        // The attribute page's reset: the third costs 80 diamonds. With no point spent the page hides its button.
        {"reset with 45 of 80 diamonds, refused by the page", Spent(45, 2), TapReset, "Not enough diamonds."},
        {"reset with 45 of 80 diamonds, refused by the server (1)", Spent(45, 2), AskReset, "Not enough diamonds."},
        {"reset with no point spent, refused by the server (2)",
         {.diamond = 100},
         AskReset,
         "The points could not be reset."},
        {"ten points spent of four, refused by the server (1)", Spent(100, 0), AskSpend, "Not enough points."},
        // The skill tree's points: 1 for gold, 2 for diamonds after 1, 3 for skill beads after 2, 4 after 3 at level 2.
        {"point 3 without skill beads, refused by the server (4)", Awakened("3"),
         [](ClientRun& r) { return ActivatePoint(r, 3); }, "You do not hold the price of this point."},
        {"point 1 open already, refused by the server (3)", Awakened("1"), [](ClientRun& r) { return AskPoint(r, 1); },
         "This point is open already."},
        {"point 3 before point 2, refused by the server (2)", Awakened("1"),
         [](ClientRun& r) { return AskPoint(r, 3); }, "Open the point before it and reach its level first."},
        {"a point the table lacks, refused by the server (1)", Awakened("1"),
         [](ClientRun& r) { return AskPoint(r, 99); }, "No such awakening point."},
        {"point 4 at level 1, refused by the chart", Awakened("7"), [](ClientRun& r) { return TapPoint(r, 4); },
         "Your level is too low for this point."},
        // The overlay's purchase panels.
        {"gold bought on its panel", {.diamond = 100}, BuyGold, "Gold bought."},
        {"gold without diamonds, refused by the server (2)", {}, AskGold, "Not enough diamonds."},
        {"gold after the day's purchases, refused by the server (1)",
         {.diamond = 100, .goldBought = 11},
         AskGold,
         "No gold purchases are left today."},
        {"skill points bought on their panel", {.diamond = 100}, BuySkillPoints, "Skill points bought."},
        {"skill points without diamonds, refused by the server (2)", {}, AskSkillPoints, "Not enough diamonds."},
        {"skill points after the day's purchases, refused by the server (1)",
         {.diamond = 100, .skills = "points 5 buys 5"},
         AskSkillPoints,
         "No skill point purchases are left today."},
        {"sweep tickets without diamonds, refused by the server (2)", {}, AskSweeps, "Not enough diamonds."},
        {"sweep tickets after the day's purchases, refused by the server (1)",
         {.diamond = 100, .sweepsBought = 6},
         AskSweeps,
         "No sweep ticket purchases are left today."},
        // A friend removed who is none, and a daily task's reward that no task gives.
        {"a removal of a role that is no friend, refused by the server (1)",
         {},
         RemoveStranger,
         "The friend could not be removed."},
        {"a daily reward of an unknown task, refused by the server (4)",
         {},
         ClaimUnknownDaily,
         "This task is unknown."},
        // A compose the table lacks, and the sample's one compose (five pieces of katana debris) with one piece held.
        {"a compose the table lacks, refused by the server (1)",
         {},
         [](ClientRun& r) { return Compose(r, 999); },
         "Nothing is composed from that item."},
        {"a compose with too few parts, refused by the server (2)",
         {.bag = kOneDebris},
         [](ClientRun& r) { return Compose(r, 1); },
         "Not enough items to compose."},
        // The companion's destiny stars: the sample's last star level full.
        {"a perfusion of full stars, refused by the server (2)",
         {.npcStars = "active 0\nnpc 4 2 300\n"},
         Perfuse,
         "The stars are full."},
        // A union founded without its gold: the gold is named, not the name.
        {"a union founded with 0 of 100 gold, refused by the window", {.coin = 0}, FoundUnion, "Not enough gold"},
        {"the applications answered by a role in no union, refused by the server (2)",
         {},
         AcceptAllApplications,
         "The applications could not be answered"},
    };
    return cases;
}

class RefusalsAgainstDevServer : public clienttest::DevServerTest {
protected:
    void SetUp() override {
        DevServerTest::SetUp();
        if (HasFatalFailure()) return;
        ClientRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn());
        accountId = login::Module_Login::instance()->account.acc_id;
        const auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        const auto held = store.LoadState(role->roleId, "bag");
        ASSERT_TRUE(held);
        bag = *held;
        coin = role->coin;
    }
    void Set(const RefusalState& s) {
        auto role = store.RoleOf(accountId);
        ASSERT_TRUE(role);
        role->level = s.level;
        role->exp = s.level >= 3 ? 300 : 0;
        role->diamond = s.diamond;
        role->coin = s.coin.value_or(coin);
        ASSERT_TRUE(store.UpdateRole(*role));
        using namespace std::chrono;
        const auto today = duration_cast<hours>(system_clock::now().time_since_epoch()).count() / 24;
        const std::pair<const char*, std::string> states[] = {
            {"player.attributes", s.attributes},
            {"growth", s.skills + "\n" + s.awakening},
            {"growth.npc", s.npcStars},
            {"bag", s.bag.empty() ? bag : s.bag},
            {"player.purchases",
             std::to_string(today) + " " + std::to_string(s.goldBought) + " " + std::to_string(s.sweepsBought)},
        };
        for (const auto& [key, value] : states) ASSERT_TRUE(store.SaveState(role->roleId, key, value));
    }
    uint32_t accountId = 0;
    std::string bag;  // the new role's
    uint32_t coin = 0;
};

TEST_F(RefusalsAgainstDevServer, EachRefusalShowsItsSentence) {
    for (const auto& c : Cases()) {
        SCOPED_TRACE(c.what);
        Set(c.state);
        ClientRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn());
        const auto toasts = ClientRun::Toasts(this);
        ASSERT_TRUE(c.ask(run)) << "the request could not be made";
        EXPECT_TRUE(run.RunUntil([&] { return !toasts->empty(); })) << "no toast";
        EXPECT_EQ(toasts->empty() ? std::string("<none>") : toasts->back(), c.shown);
        core::EventManager::RemoveTarget(this);
    }
}

}  // namespace refusals_test
