/*
 * Feeds buff rows, texts and state names in as XML and checks the records that come out of
 * loading. Load fills the three tables together, since buff rows refer to state names and text
 * IDs, and Buff then fetches a finished record by its ID. The tests cover values that depend on a
 * level, the clean-up of effects and triggers, formulas, and the descriptions built from text
 * templates. Records keep state between calls, namely the selected level, the parse result of a
 * formula and the finished descriptions, so several checks repeat a call to see what was kept.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../util/LogCapture.h"
#include "../ConfigRows.h"
#include "boot/config/ConfigManager.h"
#include "combat/buff/BuffInfo.h"
#include "combat/expression/DataHandler.h"
#include "game/Composition.h"

namespace {

using combat::BuffInfo;
using Grow = BuffInfo::Grow;

// Loads buff rows, texts and state names from their XML form through the real load hooks.
class BuffInfoTest : public ::testing::Test {
protected:
    // The types must be registered before Load can turn rows into records.
    void SetUp() override { game::RegisterAll(); }
    // The state table always holds idle as 3 and fall as 41, the IDs the tests expect from
    // resolved names. Text 1 is always present too; a test adds its further texts after it.
    static void Load(const std::string& buffs, const std::string& texts = "") {
        testsupport::LoadConfigRows(
            {{"config_creaturestateinfos", "CreatureStateInfo",
              "<item ID=\"1\"><states><state ID=\"3\" name=\"idle\" /><state ID=\"41\" name=\"fall\" /></states></item>"},
             {"config_configtexts", "ConfigText", "<item ID=\"1\" text=\"x\" />" + texts},
             {"config_buffinfos", "BuffInfo", buffs}});
    }
    static std::shared_ptr<BuffInfo> Buff(int32_t id) { return boot::ConfigManager::Get<BuffInfo>(id); }
};

TEST_F(BuffInfoTest, GrowthByLevel) {
    // An entry counts from its own level up to the next one, so level 7 takes the entry of level
    // 5. Levels below 1 take the default of 2000, even though the row has an entry for level 0.
    Load(
        "<item ID=\"1\" duration=\"2000\"><durations>"
        "<duration level=\"1\" value=\"3000\" /><duration level=\"5\" value=\"4000\" /><duration level=\"10\" value=\"6000\" />"
        "<duration level=\"0\" value=\"9\" /><duration level=\"12\" value=\"0\" /><duration level=\"20\" value=\"1500.6\" />"
        "</durations></item>");
    auto b = Buff(1);
    ASSERT_TRUE(b);
    struct Case {
        int32_t level;
        int32_t duration;
    };
    for (Case c : {Case{7, 4000}, Case{1, 3000}, Case{10, 6000}, Case{0, 2000}, Case{-3, 2000},
                   Case{12, 2000},     // a zero value at the selected level gives the default
                   Case{20, 1501}}) {  // a fraction rounds instead of reading as 0
        // CalcLevel selects the level in the record itself and returns it, while DurationAt works
        // the value out for one question. Both must agree.
        EXPECT_EQ(b->CalcLevel(c.level).duration.GetValue(), c.duration) << c.level;
        EXPECT_EQ(b->DurationAt(c.level), c.duration) << c.level;
    }
    b->CalcLevel(7);
    EXPECT_EQ(b->DurationAt(1), 3000);
    EXPECT_EQ(b->duration.GetValue(), 4000) << "DurationAt leaves the record's selection alone";
    EXPECT_EQ(b->duration.ShowString(), "4000");
    b->CalcLevel(0);
    EXPECT_EQ(b->duration.ShowString(), "2000");

    // FindGrow writes into the entry passed in. The result is false for an empty list but true for
    // a filled one, even when no entry qualifies and the old value stays, so true does not mean
    // that something was found.
    Grow kept{3, 7, "seven"};
    EXPECT_FALSE(Grow::FindGrow(std::vector<Grow>{}, 5, kept));
    EXPECT_TRUE(Grow::FindGrow(std::vector<Grow>{{4, 1, ""}, {4, 2, ""}}, 2, kept));
    EXPECT_EQ(kept.ToString(), "seven") << "no entry qualifies: the entry stays";
    EXPECT_TRUE(Grow::FindGrow(std::vector<Grow>{{4, 1, ""}, {4, 2, ""}}, 4, kept));
    EXPECT_EQ(kept.value, 1) << "the first on equal levels";
}

TEST_F(BuffInfoTest, RowsAreNormalisedAtLoad) {
    LogCapture log;
    // Row 2 has six effects and the limit is five: Mark is cut off and Rage becomes the last one.
    Load(
        "<item ID=\"2\"><trigger type=\"TotalDamage\" step1=\"0.5\" step2=\"0\" step3=\"0.2\" step4=\"0.3\" />"
        "<buffEffects>"
        "<buffEffect type=\"Freez\" stateAir=\"fall\" stateGround=\"idle\" /><buffEffect type=\"ForceState\" state=\"idle\" />"
        "<buffEffect type=\"SwitchMorph\" stateEnter=\"nothing\" /><buffEffect type=\"Heal\" /><buffEffect type=\"Rage\" /><buffEffect type=\"Mark\" />"
        "</buffEffects></item>"
        "<item ID=\"3\"><trigger type=\"ElementDamage\" damping=\"500\" /></item>"
        "<item ID=\"4\"><trigger type=\"TargetHealth\" /></item>");
    auto b = Buff(2);
    ASSERT_TRUE(b);
    EXPECT_EQ(log.Count("Too many buff effects.... Buff: 2, count: 6, limit: 5"), 1);
    ASSERT_EQ(b->buffEffects.size(), 5u);
    EXPECT_EQ(b->buffEffects[4]->type, BuffInfo::EffectTypes::Rage);

    const auto& freez = *b->buffEffects[0];
    // For Freez the air state goes to the first parameter and the ground state to the second, both
    // in the copies and in the list.
    EXPECT_EQ(freez.param0, 41);
    EXPECT_EQ(freez.param1, 3);
    EXPECT_EQ((*freez.paramss)[0], 41);
    const auto& force = *b->buffEffects[1];
    EXPECT_EQ(force.param0, 3);
    EXPECT_EQ((*force.paramss)[0], 0) << "ForceState resolves only its copy";
    EXPECT_EQ(b->buffEffects[2]->param0, -1) << "an unknown state name";
    // A row without parameters still gets a list of six, so code may index it without checking the
    // size.
    EXPECT_TRUE(b->buffEffects[3]->paramss->size() == 6u);

    const auto& steps = *b->trigger->paramss;
    // The steps 0.5, 0, 0.2, 0.3 are sorted upwards, and the unused zero moves behind the real
    // ones.
    EXPECT_EQ(steps[0], 0.2);
    EXPECT_EQ(steps[1], 0.3);
    EXPECT_EQ(steps[2], 0.5);
    for (int i = 3; i < 6; ++i) EXPECT_LE(steps[i], 0) << i;
    // The flag is not the same for every row: it is set with the TotalDamage trigger and unset
    // with TargetHealth.
    EXPECT_TRUE(b->resetFields);

    // A damping of 500 is stored as its thousandth, 0.5.
    EXPECT_DOUBLE_EQ(Buff(3)->trigger->param6, 0.5);
    EXPECT_FALSE(Buff(4)->resetFields);
    EXPECT_EQ(b->buffEffects[0]->GetString(1), "idle");
    // An index outside the list, above or below, gives an empty text and no failure.
    EXPECT_EQ(b->buffEffects[0]->GetString(9), "");
    EXPECT_EQ(b->buffEffects[0]->GetString(-1), "");
}

TEST_F(BuffInfoTest, FormulasAreParsedOnceAndJudgedSafely) {
    LogCapture log;
    Load(
        "<item ID=\"5\"><trigger type=\"Attacked\"><expression body=\"hp &gt; 3\" /></trigger><buffEffects>"
        "<buffEffect type=\"Heal\"><expression body=\"(hp * 2\" /></buffEffect><buffEffect type=\"Heal\"><expression body=\"  \" /></buffEffect>"
        "<buffEffect type=\"Heal\"><expression body=\"hp * 2\" /></buffEffect></buffEffects></item>");
    auto b = Buff(5);
    ASSERT_TRUE(b);
    expression::DataHandler handler;
    handler.SetVariable("hp", std::make_shared<expression::NValue>(5));
    ASSERT_TRUE(b->trigger->expression.IsValid());
    EXPECT_TRUE(b->trigger->expression.IsTrue(&handler));
    // Without a handler there is nothing to read hp from, so the condition does not hold.
    EXPECT_FALSE(b->trigger->expression.IsTrue(nullptr));

    auto& broken = b->buffEffects[0]->expression;
    EXPECT_FALSE(broken.IsValid());
    // Neither a broken nor a blank formula is valid; failed() marks the broken one. The difference
    // matters because a blank condition holds and a broken one does not.
    EXPECT_TRUE(broken.failed());
    EXPECT_EQ(log.Count("could not parse [(hp * 2]"), 1);
    EXPECT_FALSE(broken.IsTrue(&handler)) << "a formula that does not parse never holds";
    EXPECT_EQ(broken.GetValue(&handler), 0);
    EXPECT_EQ(log.Count("could not parse"), 1) << "parsed once, not on every use";

    auto& blank = b->buffEffects[1]->expression;
    EXPECT_FALSE(blank.IsValid());
    EXPECT_TRUE(blank.IsTrue(&handler)) << "no formula: the condition holds";
    EXPECT_EQ(b->buffEffects[2]->expression.GetValue(&handler), 10);
}

TEST_F(BuffInfoTest, VariablesByLevel) {
    BuffInfo::ExpressionInfo e;
    EXPECT_FALSE(e.GetVariables(3));
    // The entries are out of order on purpose. At level 4, a takes 20 from level 2 because level 5
    // is too high, c drops out entirely, and the result keeps the order in which the names first
    // appear.
    e.variables = std::vector<BuffInfo::ExpressionVariable>{{"b", 1, 1, ""}, {"a", 2, 20, ""}, {"a", 1, 10, ""},
                                                            {"b", 1, 2, ""}, {"a", 5, 50, ""}, {"c", 9, 9, ""}};
    auto at4 = e.GetVariables(4);
    ASSERT_TRUE(at4);
    ASSERT_EQ(at4->size(), 2u);
    EXPECT_EQ((*at4)[0].name, "b");
    EXPECT_EQ((*at4)[0].value, 1) << "an equal level does not replace";
    EXPECT_EQ((*at4)[1].value, 20);
    EXPECT_EQ(e.GetVariable("a", 5).value, 50);
    // Names are matched with their case. A miss gives an unnamed variable that shows as 0.
    auto none = e.GetVariable("A", 5);
    EXPECT_EQ(none.name, "");
    EXPECT_EQ(none.ToString(), "0");
}

TEST_F(BuffInfoTest, Descriptions) {
    const char* atk =
        "<expression><variables><variable name=\"atk\" level=\"1\" value=\"10\" /><variable name=\"atk\" level=\"5\" value=\"15\" "
        "showValue=\"\" /></variables></expression>";
    Load(std::string("<item ID=\"6\" textID=\"900\"><durations><duration level=\"5\" value=\"3000\" /></durations>"
                     "<buffEffects><buffEffect type=\"Heal\">") +
             atk +
             "</buffEffect></buffEffects></item>"
             "<item ID=\"7\" textID=\"901\" />"
             "<item ID=\"8\" textID=\"902\" duration=\"100\"><trigger type=\"Attacked\"><expression><variables>"
             "<variable name=\"n\" level=\"1\" value=\"2\" showValue=\"two\" /></variables></expression></trigger>"
             "<buffEffects><buffEffect type=\"ForceState\" state=\"run\" /></buffEffects></item>"
             "<item ID=\"9\" textID=\"55\" />",
         "<item ID=\"900\" text=\"Fury;{0}ms: +{0_atk}\" /><item ID=\"901\" text=\"Empty;{type0_1} {1_x}\" />"
         "<item ID=\"902\" text=\"Chain;{trigger_n} then {0_atk_6} and {type0_0_8}, {0}\" />");
    auto b = Buff(6);
    ASSERT_TRUE(b);
    // The text is split at the semicolon: the part before it is the name, the rest the template of
    // the description.
    EXPECT_EQ(b->name, "Fury");
    EXPECT_EQ(b->desc, "0ms: +10") << "loading builds level 1, whose duration has no entry";
    EXPECT_EQ(b->BuffDesc(5), "3000ms: +15");
    // The record named in a placeholder stays current for the ones after it.
    EXPECT_EQ(Buff(8)->BuffDesc(5), "two then 15 and run, 100");
    // With the effects gone, a fresh build could no longer find atk, so the same text shows that
    // the stored one was returned.
    b->buffEffects.clear();
    EXPECT_EQ(b->BuffDesc(5), "3000ms: +15") << "built once per level";
    EXPECT_EQ(Buff(7)->name, "Empty");
    EXPECT_EQ(Buff(7)->BuffDesc(1), "-- --") << "no effect rows";
    // Row 9 points to a text that was not loaded, which leaves the name empty.
    EXPECT_EQ(Buff(9)->name, "");
}

}  // namespace
