// The battle UI's parts on the composed client: the portrait bars (health that trails, rage in thirds, buff icons
// that stack), the combo counter's count, the damage numbers' groups, the touch pad's swipe classes and the
// settlement's experience text. The whole HUD and the settlement are played through the sample stage in
// tests/lockstep/PveStageTest.cpp.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../combat/CombatFixture.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/buff/BuffInfo.h"
#include "combat/buff/Buff.h"
#include "combat/creature/CreatureEXPInfo.h"
#include "combat/damage/DamageInfo.h"
#include "combat/levels/DamageNumbers.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Tween.h"
#include "features/battleui/AvatarCombat.h"
#include "features/battleui/BuffEffectBehaviour.h"
#include "features/battleui/ComboNumber.h"
#include "features/battleui/Window_Combat.h"
#include "features/battleui/Window_Settlement.h"
#include "ui/tween/TweenAlpha.h"

namespace {

using battleui::AvatarCombat;
using battleui::ComboNumber;
using engine::GameObject;

std::shared_ptr<GameObject> Node(const std::shared_ptr<GameObject>& parent, const std::string& name) {
    auto go = GameObject::CreateChild(parent, name);
    go->AddComponent<engine::RectTransform>();
    return go;
}
template <class C>
std::shared_ptr<GameObject> Node(const std::shared_ptr<GameObject>& parent, const std::string& name) {
    auto go = Node(parent, name);
    go->AddComponent<C>();
    return go;
}

class BattleUITest : public CombatTest {
protected:
    // Runs the tweens for `seconds` in steps of 1/20 s.
    static void Run(float seconds) {
        for (float t = 0; t < seconds - 1e-4f; t += 0.05f) engine::Tween::StepAll(0.05f, 0.05f);
    }

    // A portrait block as the HUD's asset has it, bound to nothing.
    std::shared_ptr<AvatarCombat> Avatar() {
        root = GameObject::Create("left");
        root->AddComponent<engine::RectTransform>();
        Node<engine::Text>(root, "name");
        Node<engine::Image>(root, "avatar");
        auto hp = Node(root, "hp");
        Node<engine::Image>(hp, "delay");
        Node<engine::Image>(hp, "bar");
        Node(Node(hp, "edge"), "effect");
        auto rage = Node(root, "rage");
        Node<engine::Image>(rage, "bar");
        for (const char* g : {"glow0", "glow1", "glow2"}) Node(rage, g);
        Node<engine::Text>(Node(root, "bullet"), "count");
        Node(root, "buffs");
        auto temp = Node(root, "bufftemp");
        Node<engine::Image>(temp, "icon");
        Node<engine::Image>(temp, "duration");
        Node<engine::Text>(temp, "des");
        Node<engine::Text>(temp, "count");
        return root->AddComponent<AvatarCombat>();
    }
    std::shared_ptr<combat::Creature> Player() {
        auto c = Make();
        c->isPlayer(true);
        return c;
    }
    // A buff record with an icon, as the bar shows it.
    static std::shared_ptr<combat::BuffInfo> IconBuff(int32_t id) {
        auto info = std::make_shared<combat::BuffInfo>();
        info->ID = id;
        info->icon = "buff_icon";
        info->Initialize();
        return info;
    }
    std::vector<bool> Glows() const {
        std::vector<bool> on;
        for (const char* g : {"rage/glow0", "rage/glow1", "rage/glow2"}) on.push_back(root->Find(g)->activeSelf());
        return on;
    }
    float Fill(const char* path) const { return root->Find(path)->GetComponent<engine::Image>()->fillAmount(); }

    std::shared_ptr<GameObject> root;
};

TEST_F(BattleUITest, RageFillsInThirdsWithOneGlowPerFullThird) {
    struct Case {
        double rage;
        int32_t count;
        std::vector<bool> glows;
        float fill;
    };
    for (const Case& c : {Case{0.70, 1, {true, true, false}, 0.1212f}, Case{1.0, 2, {true, true, true}, 1.0f},
                          Case{0.66, 1, {true, true, false}, 1.0f}, Case{0.2, -1, {false, false, false}, 0.6061f}}) {
        SCOPED_TRACE(c.rage);
        auto avatar = Avatar();
        auto hero = Player();
        hero->rage(c.rage * hero->maxRage());
        avatar->creature(hero);
        EXPECT_EQ(avatar->rageCount(), c.count);
        EXPECT_EQ(Glows(), c.glows);
        EXPECT_NEAR(Fill("rage/bar"), c.fill, 1e-3);
    }
    // A monster shows no rage and no bullet counter, its portrait turned round.
    auto avatar = Avatar();
    auto monster = Make();
    monster->isMonster = true;
    monster->rage(80);
    avatar->creature(monster);
    EXPECT_EQ(avatar->rageCount(), -1);
    EXPECT_FALSE(root->Find("bullet")->activeSelf());
    EXPECT_FLOAT_EQ(root->Find("avatar")->transform()->localEulerAngles().y, 180.0f);
}

TEST_F(BattleUITest, TheTrailingBarWaitsAfterTheLastHitAndThenFollows) {
    auto avatar = Avatar();
    auto hero = Player();
    avatar->creature(hero);
    ASSERT_FLOAT_EQ(Fill("hp/bar"), 1.0f);
    hero->health(900);
    Run(0.25f);
    EXPECT_NEAR(Fill("hp/bar"), 0.9f, 1e-4) << "the front bar moves at once";
    EXPECT_FLOAT_EQ(Fill("hp/delay"), 1.0f) << "the trailing bar waits";
    Run(0.5f);
    hero->health(800);  // a second hit within the wait pushes it back
    Run(0.9f);
    EXPECT_FLOAT_EQ(Fill("hp/delay"), 1.0f);
    Run(0.5f);
    EXPECT_NEAR(Fill("hp/delay"), 0.8f, 1e-4);
    // A heal above the trailing bar sets it at once.
    hero->health(950);
    EXPECT_NEAR(Fill("hp/delay"), 0.95f, 1e-4);
}

TEST_F(BattleUITest, BuffIconsStackPerRecordAndKeepTheirPlaceUntilTheyGo) {
    auto avatar = Avatar();
    auto hero = Player();
    avatar->creature(hero);
    auto info = IconBuff(950);
    auto first = combat::Buff::Create(info, hero, nullptr, 5000);
    auto second = combat::Buff::Create(info, hero, nullptr, 1000);
    ASSERT_TRUE(first && second);
    ASSERT_EQ(avatar->buffIconCount(), 1u);
    auto icon = avatar->BuffIcon(950);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->OverlapNumber(), 2);
    EXPECT_EQ(icon->overrideNum->text(), "2");
    EXPECT_EQ(icon->buff, first) << "it follows the one with the most time left";
    // The buff it does not follow goes: one left, the icon stays.
    second->Remove(0);
    hero->UpdateBuffs(33);
    EXPECT_EQ(icon->OverlapNumber(), 1);
    EXPECT_FALSE(icon->overrideNum->gameObject()->activeSelf()) << "no count for one buff";
    // A later buff of the record joins the icon on screen rather than getting a second one.
    auto third = combat::Buff::Create(info, hero, nullptr, 1000);
    ASSERT_TRUE(third);
    EXPECT_EQ(avatar->BuffIcon(950), icon);
    EXPECT_EQ(icon->OverlapNumber(), 2);
    EXPECT_EQ(root->Find("buffs")->childCount(), 1);
    // Switching the block to another creature takes the icons and the listeners with it.
    avatar->creature(Make());
    EXPECT_EQ(avatar->buffIconCount(), 0u);
    combat::Buff::Create(info, hero, nullptr, 1000);
    EXPECT_EQ(avatar->buffIconCount(), 0u);
}

// An icon whose template carries tweens: the image's plays from its start at each trigger of the buff, the icon's
// own before it goes, and the icon goes when that one ends.
TEST_F(BattleUITest, BuffIconsPlayTheirTweensOnATriggerAndOnLeaving) {
    auto avatar = Avatar();
    const auto temp = root->Find("bufftemp");
    auto leave = temp->AddComponent<ui::TweenAlpha>();
    leave->autoStart = false;
    leave->duration(0.5f);
    auto pulse = Node<engine::Image>(temp->Find("icon"), "Image")->AddComponent<ui::TweenAlpha>();
    pulse->autoStart = false;
    auto hero = Player();
    avatar->creature(hero);
    auto info = IconBuff(951);
    auto buff = combat::Buff::Create(info, hero, nullptr, 5000);
    ASSERT_TRUE(buff);
    auto icon = avatar->BuffIcon(951);
    ASSERT_TRUE(icon && icon->activeTween && icon->destoryTween);
    EXPECT_FALSE(icon->activeTween->playing());
    hero->DispatchParams("OnBuffTrigger", buff->shared_from_this());  // as the buff tells of its trigger
    EXPECT_EQ(icon->triggers(), 1);
    EXPECT_TRUE(icon->activeTween->playing()) << "the trigger's tween";
    const auto node = icon->gameObject();
    buff->Remove(0);
    hero->UpdateBuffs(33);
    EXPECT_TRUE(icon->leaving());
    EXPECT_TRUE(icon->destoryTween->playing());
    EXPECT_TRUE(engine::Live(node)) << "the icon stays while its tween plays";
    Run(0.6f);
    engine::Engine::Current().RunFrames(1, 0.01f);  // the frame's end takes what was destroyed in it
    EXPECT_FALSE(engine::Live(node)) << "and goes when it ends";
}

class ComboTest : public BattleUITest {
protected:
    std::shared_ptr<ComboNumber> Combo() {
        root = GameObject::Create("number");
        root->AddComponent<engine::CanvasGroup>();
        for (const char* d : {"0", "1", "2"}) Node<engine::Text>(root, d)->SetActive(false);
        return root->AddComponent<ComboNumber>();
    }
    std::string Shown(const ComboNumber& c) const {
        std::string s;
        for (auto it = c.digits().rbegin(); it != c.digits().rend(); ++it)
            if (it->shown()) s += it->text()->text();
        return s;
    }
};

TEST_F(ComboTest, TheCounterCountsUpStepByStepThenFlickersOut) {
    auto combo = Combo();
    float elapsed = 0;
    const auto until = [&elapsed](auto&& done) {
        for (int i = 0; i < 2000 && !done(); ++i, elapsed += 0.01f) engine::Tween::StepAll(0.01f, 0.01f);
        return done();
    };
    combo->PlayComboTween(12);
    EXPECT_EQ(Shown(*combo), "1") << "the first step shows with the pop-in";
    ASSERT_TRUE(until([&] { return combo->curValue() == 10; }));
    EXPECT_EQ(Shown(*combo), "10") << "the tens digit from 10 on";
    EXPECT_GE(elapsed, combo->startDur + 8 * combo->numDur) << "one step every numDur after the pop-in";
    // A hit during the count raises the target: it counts on without restarting.
    combo->PlayComboTween(15);
    ASSERT_TRUE(until([&] { return !combo->counting(); }));
    EXPECT_EQ(Shown(*combo), "15");
    EXPECT_EQ(combo->digits()[0].font(), 1) << "the final font";
    ASSERT_TRUE(until([&] { return combo->curValue() == 0; })) << "the flicker ends the display";
    EXPECT_EQ(Shown(*combo), "");
    // Combo 100: hundreds 1, tens 0, units 0; the combo end hides the digits at once.
    combo->PlayComboTween(100);
    ASSERT_TRUE(until([&] { return combo->curValue() == 100; }));
    EXPECT_EQ(Shown(*combo), "100");
    combo->ResetAllParameters();
    EXPECT_EQ(Shown(*combo), "");
    EXPECT_FALSE(combo->counting());
}

// The developer's test: a second combo comes in while the count runs (twice the test value), while the font switch
// waits or while the flicker runs (15 more, once); the count goes on to it without a new pop-in and then ends.
TEST_F(ComboTest, TheDeveloperTestAddsASecondComboAtItsMoment) {
    using Mode = ComboNumber::EnumComboTestMode;
    struct Case {
        Mode mode;
        int32_t highest;
    };
    for (const Case& c : {Case{Mode::None, 0}, Case{Mode::DuringNumberChange, 26}, Case{Mode::DuringFontChange, 28},
                          Case{Mode::DuringFlicker, 28}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto combo = Combo();
        combo->testMode = c.mode;
        combo->PlayTestTween();
        int32_t highest = combo->curValue();
        for (int i = 0; i < 3000 && !(combo->curValue() == 0 && i > 0 && !combo->counting()); ++i) {
            engine::Tween::StepAll(0.01f, 0.01f);
            highest = std::max(highest, combo->curValue());
        }
        EXPECT_EQ(highest, c.highest);
        EXPECT_EQ(combo->curValue(), 0) << "and the display ends";
        EXPECT_EQ(Shown(*combo), "");
    }
}

TEST_F(BattleUITest, TheTouchPadSwipesFallIntoFourClasses) {
    const float pi = 3.14159265f;
    const auto at = [pi](float degrees) {
        return engine::Vector2{std::cos(degrees * pi / 180), std::sin(degrees * pi / 180)};
    };
    struct Case {
        float degrees;
        int32_t index;
    };
    for (const Case& c : {Case{0, 1}, Case{30, 1}, Case{60, 2}, Case{-90, 3}, Case{180, 4}, Case{150, 4}, Case{120, 2},
                          Case{-120, 3}}) {
        SCOPED_TRACE(c.degrees);
        EXPECT_EQ(battleui::Window_Combat::SwipeIndex(at(c.degrees), 1.0f), c.index);
    }
    EXPECT_EQ(battleui::Window_Combat::SwipeIndex(at(30), 1.3f), 2) << "a wider ratio leaves more to up and down";
    EXPECT_EQ(battleui::Window_Combat::DirectionClass({0, 1}), 0) << "the pivot presses the right key";
    EXPECT_EQ(battleui::Window_Combat::DirectionClass({-0.1f, 0}), 1);
    EXPECT_EQ(battleui::Window_Combat::DirectionClass({std::nanf(""), 0}), 0);
}

TEST_F(BattleUITest, DamageNumbersPickTheirGroupsAndTexts) {
    root = GameObject::Create("damage_00");
    const auto group = [this](const char* name, int n) {
        auto g = Node(root, name);
        for (int i = 0; i < n; ++i) Node<engine::Text>(g, std::to_string(i))->SetActive(false);
    };
    group("attack", 2);
    group("element", 6);
    group("buff", 5);
    auto number = root->AddComponent<combat::DamageNumber>();
    auto motion = root->AddComponent<ui::TweenAlpha>();
    motion->autoStart = false;
    const auto text = [this](const std::string& path) { return root->Find(path)->GetComponent<engine::Text>(); };
    const auto on = [this](const std::string& path) { return root->Find(path)->activeSelf(); };
    // A critical hit with fire damage.
    number->ShowAttDamageNumber(120, true, 50, 2);
    EXPECT_TRUE(on("attack") && on("attack/1") && !on("attack/0"));
    EXPECT_EQ(text("attack/1")->text(), "120");
    EXPECT_TRUE(on("element") && on("element/2"));
    EXPECT_EQ(text("element/2")->text(), "50");
    EXPECT_FALSE(on("buff"));
    // Each show plays the number's motion from its beginning.
    const auto firstRun = motion->run();
    EXPECT_TRUE(firstRun && motion->forward());
    // Element damage alone.
    number->ShowAttDamageNumber(0, false, 50, 1);
    EXPECT_TRUE(motion->run() && motion->run() != firstRun) << "a new run";
    EXPECT_FALSE(on("attack"));
    EXPECT_TRUE(on("element/1") && !on("element/2"));
    // A buff heal reads +120; a buff amount of 0 shows no group.
    number->ShowBuffDamageNumber(120, 2);
    EXPECT_TRUE(on("buff") && on("buff/2"));
    EXPECT_EQ(text("buff/2")->text(), "+120");
    const auto buffRun = motion->run();
    number->ShowBuffDamageNumber(0, 1);
    EXPECT_FALSE(on("buff") || on("attack") || on("element"));
    EXPECT_NE(motion->run(), buffRun) << "a buff amount of 0 still restarts the motion";
    // An element outside the six texts is warned about and shows nothing.
    number->ShowAttDamageNumber(0, false, 30, 9);
    EXPECT_TRUE(Logged("try to get damage number text [type:2 index:9] failed"));
    for (int i = 0; i < 6; ++i) EXPECT_FALSE(on("element/" + std::to_string(i)));
}

TEST_F(BattleUITest, TheExperienceTextLooksItsLevelsUpByIdWithinTheTable) {
    combat::CreatureEXPInfos table;
    table.name = "config_creatureexpinfos";
    for (auto [id, exp] : {std::pair{1, 0u}, std::pair{2, 100u}, std::pair{3, 300u}, std::pair{5, 900u}}) {
        auto r = std::make_shared<combat::CreatureEXPInfo>();
        r->ID = id;
        r->exp = exp;
        table.items.push_back(r);
    }
    boot::ConfigTexts texts;
    texts.name = "config_configtexts";
    auto t = std::make_shared<boot::ConfigText>();
    t->ID = 209;
    t->text = std::vector<std::string>(20, "top");
    texts.items.push_back(t);
    boot::ConfigManager::LoadTables(
        {std::make_shared<engine::ConfigTableAsset>(table.name, "CreatureEXPInfo",
                                                    configxml::ConfigExtendedMethods::ToXml(table)),
         std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText",
                                                    configxml::ConfigExtendedMethods::ToXml(texts))});
    using W = battleui::Window_Settlement;
    EXPECT_EQ(W::ExpText(2, 150), "50/200");
    EXPECT_EQ(W::ExpText(1, 0), "0/100");
    EXPECT_EQ(W::ExpText(5, 900), "top") << "the highest level";
    // Level 0 (no role) and a level whose next record is missing show nothing rather than reading out of range.
    EXPECT_EQ(W::ExpText(0, 0), "");
    EXPECT_EQ(W::ExpText(3, 400), "");
    EXPECT_TRUE(Logged("no experience records for level 3"));
}

}  // namespace

namespace {

class HudPanelsTest : public BattleUITest {};

TEST_F(HudPanelsTest, MonsterTipsShowTheirSidesArrowsAndTipsCountTheirTimeDown) {
    using W = battleui::Window_Combat;
    const auto tipNode = [](const char* side) {
        auto node = GameObject::Create(side);
        for (const char* a : {"bossarrow", "monsterarrow", "npcarrow"})
            GameObject::CreateChild(node, a)->SetActive(false);
        return node;
    };
    auto leftNode = tipNode("left"), rightNode = tipNode("right");
    auto left = ui::CustomSecondPanel::Create<W::MonsterTip>(leftNode->transform(), true);
    auto right = ui::CustomSecondPanel::Create<W::MonsterTip>(rightNode->transform(), false);
    // A monster on the right only: both tips are up, the left one with no arrow.
    for (const auto& tip : {left, right}) tip->SetMonsterTipVisible(2);
    EXPECT_TRUE(leftNode->activeSelf() && rightNode->activeSelf());
    for (const char* a : {"bossarrow", "monsterarrow", "npcarrow"}) EXPECT_FALSE(leftNode->Find(a)->activeSelf()) << a;
    EXPECT_TRUE(rightNode->Find("monsterarrow")->activeSelf());
    EXPECT_FALSE(rightNode->Find("bossarrow")->activeSelf());
    // A boss on the left and an NPC on the right; then nothing: both tips go.
    for (const auto& tip : {left, right}) tip->SetMonsterTipVisible(4 | 32);
    EXPECT_TRUE(leftNode->Find("bossarrow")->activeSelf() && rightNode->Find("npcarrow")->activeSelf());
    for (const auto& tip : {left, right}) tip->SetMonsterTipVisible(0);
    EXPECT_FALSE(leftNode->activeSelf() || rightNode->activeSelf());

    // A tip lasts its time of logic ticks, never below 0.
    auto tipRoot = GameObject::Create("trap_tip_panel");
    GameObject::CreateChild(tipRoot, "text")->AddComponent<engine::Text>();
    auto tip = ui::CustomSecondPanel::Create<W::LabyrinthTipPanel>(tipRoot->transform());
    tip->RefreshTip("a trap", 5.0);
    EXPECT_TRUE(tipRoot->activeSelf());
    EXPECT_EQ(tip->tipText->text(), "a trap");
    tip->CheckCountDownEnd(4.9);
    EXPECT_TRUE(tipRoot->activeSelf());
    tip->CheckCountDownEnd(0.2);
    EXPECT_FALSE(tipRoot->activeSelf());
    EXPECT_EQ(tip->aliveTime, 0.0);
}

}  // namespace
