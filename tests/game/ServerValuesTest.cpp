// The values a real server gives, as the composed client shows them against the development server: the skill
// window counts down to the next free skill point from a real time and the point comes back; the home shows a
// combat power that grows with the gear and the ranked hours, and the Ranked entry opens in them; the equipment
// shows its attributes before and after strengthening; the skills' texts give their damage.
#include <atomic>
#include <chrono>
#include <ctime>
#include <memory>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "DevServerClient.h"
#include "core/EventManager.h"
#include "devserver/DevStore.h"
#include "features/battleui/Window_PVP.h"
#include "features/forging/Window_Equipinfo.h"
#include "features/growth/Module_Skill.h"
#include "features/growth/Window_Skill.h"
#include "features/home/HomeIcons.h"
#include "features/home/Window_Home.h"
#include "features/items/Module_Equip.h"
#include "features/items/Window_Cangku.h"
#include "features/login/Module_Login.h"
#include "features/player/Module_Attribute.h"
#include "features/player/Module_Player.h"
#include "features/player/Window_Attribute.h"
#include "net/messages/Group18_Skill.h"
#include "ui/window/Window.h"

namespace {

using clienttest::ClientRun;
using home::HomeIcons;

class ServerValues : public clienttest::DevServerTest {
protected:
    // A first run makes the guest's role; the server's record and states of it are then changed.
    uint64_t MakeRole(uint32_t coin, const std::vector<std::pair<std::string, std::string>>& states = {}) {
        const uint64_t roleId = DevServerTest::MakeRole([&](devserver::Role& r) {
            r.level = 3;
            r.exp = 300;
            r.coin = coin;
        });
        for (const auto& [key, value] : states) EXPECT_TRUE(store.SaveState(roleId, key, value));
        return roleId;
    }
    static void Press(HomeIcons icon) { ClientRun::Menu()->m_homeIcons[static_cast<std::size_t>(icon)].Invoke(); }
    static std::string TextOf(const std::shared_ptr<engine::Text>& t) { return t ? t->text() : "<no text>"; }
    static int32_t SecondOfDay() { return static_cast<int32_t>(std::time(nullptr) % 86400); }
    // Seconds the server's clock stands ahead of the real one.
    void ShiftableClock() {
        game->SetClock([this] { return std::chrono::steady_clock::now() + std::chrono::seconds(shift.load()); });
    }
    std::atomic<int64_t> shift{0};
};

// "Next point in MM:SS" as seconds; -1 for any other text (a negative count, the full points' line).
int32_t Countdown(const std::string& text) {
    static const std::regex line("^Next point in ([0-9]{2}):([0-9]{2})$");
    std::smatch m;
    if (!std::regex_match(text, m, line)) return -1;
    return std::stoi(m[1]) * 60 + std::stoi(m[2]);
}

TEST_F(ServerValues, TheSkillWindowCountsDownToTheNextFreePointAndThePointComesBack) {
    MakeRole(0, {{"growth", "points 3 buys 0\n"}});
    ShiftableClock();
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr; }));
    Press(HomeIcons::Skill);
    const auto skills = run.Shown<growth::Window_Skill>();
    ASSERT_TRUE(skills);
    const auto points = [] {
        const auto m = growth::Module_Skill::instance();
        return m && m->skillInfo() ? static_cast<int32_t>(m->skillInfo()->skillPoint) : -1;
    };
    ASSERT_TRUE(run.RunUntil([&] { return points() == 3 && Countdown(TextOf(skills->remainTime)) > 0; }))
        << TextOf(skills->remainTime);
    EXPECT_LE(Countdown(TextOf(skills->remainTime)), 300) << "a point every five minutes";

    // Five minutes on the server's clock: the point comes back and the next countdown starts.
    shift = 300;
    ASSERT_TRUE(run.RunUntil([&] { return points() == 4; })) << ServedLog("role");
    EXPECT_TRUE(run.RunUntil([&] { return TextOf(skills->sp_text) == "4/20"; })) << TextOf(skills->sp_text);
    const int32_t next = Countdown(TextOf(skills->remainTime));
    EXPECT_GT(next, 0) << TextOf(skills->remainTime);
    EXPECT_LE(next, 300);

    // A role at the cap counts nothing.
    shift = 300 * 40;
    ASSERT_TRUE(run.RunUntil([&] { return points() == 20; })) << ServedLog("role");
    EXPECT_TRUE(run.RunUntil([&] { return TextOf(skills->remainTime) == "Skill points are full."; }))
        << TextOf(skills->remainTime);
}

TEST_F(ServerValues, TheHomeShowsACombatPowerThatGrowsWithTheGearAndTheEquipmentShowsItsAttributes) {
    MakeRole(1000);
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    std::shared_ptr<home::Window_Home> menu;
    ASSERT_TRUE(run.RunUntil([&] { return (menu = ClientRun::Menu()) != nullptr; }));
    // The role's own attack 120, gun attack 40, element attack 10, defense 30, firmness 5, brutality 5 and a tenth of
    // its 1200 health, with the worn sword's attack 40 and the gun's 30.
    EXPECT_TRUE(run.RunUntil([&] { return TextOf(menu->m_combatValue) == "400"; })) << TextOf(menu->m_combatValue);

    const auto bag = items::Module_Equip::instance();
    const auto player = player::Module_Player::instance();
    const auto fight = [&] { return player->roleInfo() ? static_cast<int64_t>(player->roleInfo()->fight) : -1; };
    const auto sword = bag->GetProp(uint64_t{1});
    ASSERT_TRUE(sword && sword->itemTypeId == 1001);
    // The sword's attributes in its info window, read as a player sees them.
    const auto attributes = [&run] {
        Press(HomeIcons::Bag);
        const auto ware = run.Shown<items::Window_Cangku>();
        if (!ware) return std::string("<no bag>");
        ware->SetItemClick(nullptr, items::Module_Equip::instance()->GetProp(uint64_t{1}));
        const auto info = run.Shown<forging::Window_Equipinfo>();
        if (!info) return std::string("<no info window>");
        std::string rows;
        for (const auto& row : info->m_attrList)
            if (row && row->activeSelf()) {
                const auto value = row->Find("value");
                rows += TextOf(row->GetComponent<engine::Text>()) + " " +
                        TextOf(value ? value->GetComponent<engine::Text>() : nullptr) + ";";
            }
        run.Close(info);
        run.Close(ware);
        return rows;
    };
    EXPECT_EQ(attributes(), "Attack +40;") << "the sword's own attack at +0";

    // Strengthened to +1 (two stones, 100 experience): a tenth more attack, on the card and in the combat power.
    bag->InitIntenAndEvoDic();
    bag->SendIntentiEquip(sword, {{bag->GetProp(10101), 2}});
    ASSERT_TRUE(run.RunUntil([&] { return fight() == 404; })) << fight() << ServedLog("strengthen");
    EXPECT_EQ(attributes(), "Attack +44;") << "the strengthened attack";

    // The spare sword (attack 60) worn in its place.
    std::shared_ptr<net::PItem> spare;
    for (uint64_t id = 1; id < 20 && !spare; ++id)
        if (const auto p = bag->GetProp(id); p && p->itemTypeId == 1006) spare = p;
    ASSERT_TRUE(spare);
    // The role window's attack: the role's own 120 with the worn sword's.
    const auto roleAttack = [&run] {
        Press(HomeIcons::Role);
        const auto role = run.Shown<player::Window_Attribute>();
        const std::string shown = role ? TextOf(role->m_attack) : "<no role window>";
        EXPECT_TRUE(run.Close(role));
        return shown;
    };
    EXPECT_EQ(roleAttack(), "164") << "with the strengthened sword's 44";
    bag->SendChangeClothes({spare->itemId});
    ASSERT_TRUE(run.RunUntil([&] { return fight() == 420; })) << fight() << ServedLog("wear");
    EXPECT_EQ(roleAttack(), "180") << "with the spare sword's 60";
    ASSERT_TRUE(run.RunUntil([&] { return TextOf(menu->m_combatValue) == "420"; })) << TextOf(menu->m_combatValue);

    // The fight panel names the ranked hours.
    Press(HomeIcons::Fight);
    EXPECT_TRUE(run.RunUntil([&] { return TextOf(menu->m_rankText) == "Ranked PVP hours: 12:00-14:00 19:00-22:00"; }))
        << TextOf(menu->m_rankText);
}

// A power point's preview is the attack the save gives: two attack a point by the settings, times the sword's rate
// of 1 and its first grade's eighth more, on the role's own 120 and the worn sword's 40.
TEST_F(ServerValues, APowerPointsPreviewIsTheAttackTheServerGives) {
    MakeRole(0);
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr; }));
    Press(HomeIcons::Role);
    const auto attribute = run.Shown<player::Window_Attribute>();
    ASSERT_TRUE(attribute);
    ASSERT_TRUE(run.RunUntil([&] { return TextOf(attribute->m_attack) == "160"; })) << TextOf(attribute->m_attack);
    auto& power = attribute->m_rows[player::Window_Attribute::Power];
    ASSERT_TRUE(power.plus && power.plus->Click());
    EXPECT_EQ(TextOf(attribute->m_attack), "162") << "the preview";
    ASSERT_TRUE(attribute->m_saveBtn->Click());
    ASSERT_TRUE(attribute->m_saveConfirm->Click());
    const auto attack = [] {
        const auto& a = player::Module_Attribute::instance()->attrInfo();
        return a && !a->attack.empty() ? a->attack[0] : -1.0;
    };
    ASSERT_TRUE(run.RunUntil([&] { return attack() != 160; })) << ServedLog("role");
    EXPECT_DOUBLE_EQ(attack(), 162.25);
    EXPECT_TRUE(run.RunUntil([&] { return TextOf(attribute->m_attack) == "162"; })) << TextOf(attribute->m_attack);
}

// The Ranked entry opens within the ranked hours and refuses with its sentence outside them.
TEST_F(ServerValues, TheRankedEntryOpensInTheRankedHoursOnly) {
    MakeRole(0);
    const int32_t now = SecondOfDay();
    struct Case {
        const char* what;
        std::string hours;
        bool opens;
    };
    const std::string around =
        std::to_string(std::max(now - 1800, 0)) + "-" + std::to_string(std::min(now + 1800, 86399));
    const int32_t away = (now + 43200) % 86400;
    const std::string later =
        std::to_string(std::max(away - 600, 0)) + "-" + std::to_string(std::min(away + 600, 86399));
    const Case cases[] = {{"the hours hold now", around, true}, {"the hours lie half a day away", later, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        game->SetAnswerSetting("ranked.hours", c.hours);
        ClientRun run(server.Url("/"));
        ASSERT_TRUE(run.LogIn());
        ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr; }));
        const auto toasts = ClientRun::Toasts(this);
        Press(HomeIcons::Match);
        if (c.opens) {
            EXPECT_TRUE(run.Shown<battleui::Window_PVP>()) << "the ranked window";
        } else {
            EXPECT_TRUE(run.RunUntil([&] { return !toasts->empty(); }));
            EXPECT_EQ(toasts->empty() ? std::string("<none>") : toasts->back(),
                      "Ranked matches are open only in the ranked hours.");
        }
        core::EventManager::RemoveTarget(this);
    }
}

// The skill texts give the damage of the states the skill plays: the combo's two cuts, the special's burst.
TEST_F(ServerValues, EachSkillsTextGivesItsDamage) {
    MakeRole(0);
    ClientRun run(server.Url("/"));
    ASSERT_TRUE(run.LogIn());
    ASSERT_TRUE(run.RunUntil([] { return ClientRun::Menu() != nullptr; }));
    Press(HomeIcons::Skill);
    const auto skills = run.Shown<growth::Window_Skill>();
    ASSERT_TRUE(skills);
    struct Case {
        const char* tab_slot;  // the slot's path below the window
        int32_t tab;           // the tab that shows it
        const char* starts;
    };
    const Case cases[] = {
        {"sword/position_01/frame_01/skill_slot(Clone)", 0, "Three quick cuts of the longsword for "},
        {"sword/position_06/frame_01/skill_slot(Clone)", 5, "A slash that lifts the foe into the air for "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.starts);
        const auto& tab = skills->toggles[static_cast<std::size_t>(c.tab)];
        if (!tab->isOn()) {
            ASSERT_TRUE(run.TapOn(tab->gameObject()));
        }
        std::shared_ptr<engine::GameObject> slot;
        ASSERT_TRUE(run.RunUntil([&] {
            slot = skills->gameObject()->Find(c.tab_slot);
            return slot && slot->activeInHierarchy();
        }));
        ClientRun::Press(slot->GetComponent<engine::Button>());
        ASSERT_TRUE(run.RunUntil([&] { return skills->detail_panel->activeInHierarchy(); }));
        const std::string desc = TextOf(skills->skillDesc);
        EXPECT_EQ(desc.rfind(c.starts, 0), 0u) << desc;
        EXPECT_FALSE(std::regex_search(desc, std::regex("(^|[^0-9])0\\.00 % damage"))) << desc;
        EXPECT_TRUE(std::regex_search(desc, std::regex("[1-9][0-9]*\\.[0-9]{2} % damage"))) << desc;
        ClientRun::Press(skills->closeDetailBtn);
    }
}

}  // namespace
