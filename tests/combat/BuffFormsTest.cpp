/*
 * Pins how buff effects, triggers and whole buff rows travel through XML. Effects and triggers
 * keep their numbers in a plain list, and the type decides which attribute names those numbers
 * get, so many checks follow one number from its list slot to an attribute or back. Other checks
 * cover defaults for absent attributes, child elements that fill optional parts, and that writing
 * leaves the live record as it was.
 */
#include <gtest/gtest.h>

#include "combat/buff/BuffInfo.h"
#include "combat/forms/CombatForms.h"
#include "config_xml/RoundTrip.h"

using CEM = configxml::ConfigExtendedMethods;
using combat::BuffInfo;

using ConfigXmlBuffs = roundtrip::WithForms<&configxml::forms::RegisterBuffForms>;

namespace {

// An empty params argument still gives the effect a present list of length zero, not a missing
// one; the test of the plain effect dereferences it.
std::shared_ptr<BuffInfo::BuffEffect> Effect(BuffInfo::EffectTypes type, std::vector<double> params) {
    auto e = std::make_shared<BuffInfo::BuffEffect>();
    e->type = type;
    e->paramss = std::move(params);
    return e;
}

}  // namespace

TEST_F(ConfigXmlBuffs, EffectLinesAndRoundTrip) {
    // Heal's six numbers are three pairs in order, an amount and its isValue flag: 50 and 1 become
    // value="50" isValue="1", then come limit and max.
    auto heal = Effect(BuffInfo::EffectTypes::Heal, {50, 1, 0, 0, 0, 0});
    heal->flag = BuffInfo::EffectFlags::Heal;
    heal->keyEffect = true;
    heal->interval = BuffInfo::DefaultGrowInt(1000);
    heal->applyCount = BuffInfo::DefaultGrowInt(3);
    EXPECT_EQ(roundtrip::Check(heal, "effect", 2),
              "    <effect type=\"Heal\" flag=\"Heal\" keyEffect=\"1\" interval=\"1000\" applyCount=\"3\" value=\"50\" "
              "isValue=\"1\" limit=\"0\" limitIsValue=\"0\" max=\"0\" maxIsValue=\"0\" />");

    auto plain = Effect(BuffInfo::EffectTypes::Mark, {});
    // interval and applyCount are written even at 0, while the unset flag and keyEffect are left
    // out.
    EXPECT_EQ(CEM::ToXml(plain, "effect", 1, false), "  <effect type=\"Mark\" interval=\"0\" applyCount=\"0\" />");
    EXPECT_FALSE(plain->paramss->size() == 6) << "writing must not normalise the live record";

    // The 7 sits in slot 4, counting from zero, and is written as targetAttributeID; reading puts
    // that attribute in slot 5, after notRest. The list that comes back therefore differs from the
    // one written, which is why the slots are compared directly.
    auto modify = Effect(BuffInfo::EffectTypes::ModifyAttribute, {5, 100, 1, 0, 7, 0});
    std::string xml = CEM::ToXml(modify, "effect", 1, false);
    EXPECT_NE(xml.find(" notRest=\"0\" targetAttributeID=\"7\" />"), std::string::npos);
    auto back = CEM::FromXml<std::shared_ptr<BuffInfo::BuffEffect>>(0, xml);
    EXPECT_EQ(*back->paramss, (std::vector<double>{5, 100, 1, 0, 0, 7}));
    // Without an intervals child the grow list is still present, just empty.
    EXPECT_TRUE(back->intervalGrow && back->intervalGrow->empty());

    // The buffType name is kept twice, in the same slot of both lists: as the number 7 in paramss
    // and as the text in sparamss. A name that is not known gives the number 0.
    auto dispel = CEM::FromXml<std::shared_ptr<BuffInfo::BuffEffect>>(0, "<e type=\"Dispel\" buffType=\"Shield\" />");
    EXPECT_EQ((*dispel->paramss)[1], 7);
    EXPECT_EQ((*dispel->sparamss)[1], "Shield");
    dispel = CEM::FromXml<std::shared_ptr<BuffInfo::BuffEffect>>(0, "<e type=\"Dispel\" buffType=\"Nothing\" />");
    EXPECT_EQ((*dispel->paramss)[1], 0);

    // The opening tag and the inner XML are passed as separate arguments. The interval attribute
    // gives the base value 5, the interval children go to intervalGrow, and the trigger's value
    // lands in param1.
    auto grown = CEM::FromXml<std::shared_ptr<BuffInfo::BuffEffect>>(
        0, "<effect type=\"Heal\" interval=\"5\">",
        "<intervals><interval level=\"2\" value=\"7\" showValue=\"x\" /></intervals>"
        "<paramTrigger type=\"TakeDamage\" lockTrigger=\"1\" value=\"0.5\" />"
        "<expression body=\"a+b\"><variables><variable name=\"a\" level=\"1\" value=\"2\" /></variables></expression>");
    EXPECT_EQ(grown->interval.value(), 5);
    ASSERT_EQ(grown->intervalGrow->size(), 1u);
    EXPECT_EQ((*grown->intervalGrow)[0].value, 7);
    ASSERT_TRUE(grown->paramTrigger);
    EXPECT_EQ(grown->paramTrigger->type, BuffInfo::ParamTriggerTypes::TakeDamage);
    EXPECT_EQ(grown->paramTrigger->param1, 0.5);
    EXPECT_EQ(grown->expression.body, "a+b");
    ASSERT_TRUE(grown->expression.variables);
    EXPECT_EQ((*grown->expression.variables)[0].value, 2);
}

TEST_F(ConfigXmlBuffs, Triggers) {
    auto t = std::make_shared<BuffInfo::BuffTrigger>();
    t->type = BuffInfo::BuffTriggerTypes::Health;
    t->chance = 0.5;
    t->paramss = std::vector<double>{30, 1};
    EXPECT_EQ(roundtrip::Check(t, "trigger", 1),
              "  <trigger type=\"Health\" chance=\"0.5\" value=\"30\" isValue=\"1\" />");
    // Writing must leave the live list at its two entries and not pad it.
    EXPECT_EQ(t->paramss->size(), 2u);

    auto read = CEM::FromXml<std::shared_ptr<BuffInfo::BuffTrigger>>(
        0, "<trigger type=\"Attacked\" lockTrigger=\"1\" actionMask=\"6\" />");
    // Absent chance and counts read as 1, not 0, so a trigger that names none of them still has a
    // full chance. The actionMask goes to slot 1 of the list.
    EXPECT_EQ(read->chance, 1);
    EXPECT_EQ(read->triggerCount, 1);
    EXPECT_EQ(read->followTriggerCount, 1);
    EXPECT_EQ((*read->paramss)[1], 6);
    EXPECT_FALSE(read->useExpression);
    EXPECT_EQ(CEM::ToXml(read, "trigger", 0, false), "<trigger type=\"Attacked\" chance=\"1\" />");
    read = CEM::FromXml<std::shared_ptr<BuffInfo::BuffTrigger>>(0, "<trigger chance=\"0.1\">",
                                                                "<expression body=\"1\" />");
    // The chance is parsed as a float and then widened. 0.1 has no exact binary form, so the
    // result differs from the double 0.1 and must be compared with the widened float.
    EXPECT_EQ(read->chance, static_cast<double>(0.1f));
    // No attribute sets this; the expression child is what turns it on.
    EXPECT_TRUE(read->useExpression);
}

TEST_F(ConfigXmlBuffs, BuffRowGrowValues) {
    class BuffInfos : public boot::ConfigOf<BuffInfo> {};
    BuffInfos table;
    table.name = "config_buffinfos";
    auto row = std::make_shared<BuffInfo>();
    row->ID = 8;
    row->duration = BuffInfo::DefaultGrowInt(3000);
    row->trigger = std::make_shared<BuffInfo::BuffTrigger>();
    row->buffEffects = {Effect(BuffInfo::EffectTypes::Rage, {10, 1})};
    table.items = {row};
    std::string doc = roundtrip::CheckTable(table);
    // The row holds a duration of 3000, yet its attribute is written empty, unlike an effect's
    // interval, which writes its number. Reading does accept a number there, and an absent delay
    // reads as 0.
    EXPECT_NE(
        doc.find(
            "<item ID=\"8\" textID=\"0\" icon=\"\" duration=\"\" delay=\"\" priority=\"0\" applyType=\"Additive\" parameTrigger=\"\""),
        std::string::npos);
    auto item = CEM::FromXml<std::shared_ptr<BuffInfo>>(0, "<item ID=\"1\" duration=\"3000\" />");
    EXPECT_EQ(item->duration.value(), 3000);
    EXPECT_EQ(item->delay.value(), 0);
    auto grow =
        CEM::FromXml<std::shared_ptr<BuffInfo::ParamsGrow>>(0, "<Datas>", "<Data level=\"1\" value=\"2\" />", "Datas");
    ASSERT_EQ(grow->Datas.size(), 1u);
    EXPECT_EQ(grow->Datas[0].level, 1);
}
