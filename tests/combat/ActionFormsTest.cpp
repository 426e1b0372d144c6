/*
 * Pins the XML forms of combat, spell and camera records: which attributes are left out at which
 * values, how nested records are laid out, and what a read gives for absent or unusual input. Most
 * steps pass a record through roundtrip::Check and compare the text it returns, where the last
 * argument is the nesting depth at two spaces a level. Where the text does not carry the whole
 * record, the tests write or read directly and compare fields instead. All three fixture names
 * stand for one type, so every test here runs with the same set of registered forms.
 */
#include <gtest/gtest.h>

#include "boot/StateMachineInfo.h"
#include "boot/forms/BootForms.h"
#include "boot/forms/MoveSetSamples.h"
#include "combat/action/AttackInfo.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/action/StateOverrideInfo.h"
#include "combat/action/WeaponInfo.h"
#include "combat/forms/CombatForms.h"
#include "combat/view/CameraShotInfo.h"
#include "combat/action/FlyingEffectInfo.h"
#include "combat/view/ViewRegistration.h"
#include "config_xml/RoundTrip.h"
#include "settings/ComboInputInfo.h"
#include "settings/forms/SettingsForms.h"

using configxml::ConfigExtendedMethods;
using SMI = action::StateMachineInfo;
using movesets::Sphere;
using CEM = configxml::ConfigExtendedMethods;

using ConfigXmlAttackBoxes =
    roundtrip::WithForms<&configxml::forms::RegisterStateMachineForms, &configxml::forms::RegisterComboInputForms,
                         &configxml::forms::RegisterCoreForms, &configxml::forms::RegisterActionForms,
                         &configxml::forms::RegisterViewForms>;
using ConfigXmlWeapons = ConfigXmlAttackBoxes;
using ConfigXmlStates = ConfigXmlAttackBoxes;

TEST_F(ConfigXmlAttackBoxes, SectionsAndFlagEvents) {
    SMI::Section s;
    s.startFrame = 12;
    EXPECT_EQ(roundtrip::Check(s, "section", 1), "  <section startFrame=\"12\" />");
    // A section without an attackBox child reads back with an empty box, which matches the
    // self-closed text written for an unset one.
    EXPECT_TRUE(roundtrip::Read<SMI::Section>("<section startFrame=\"12\" />", "section").attackBox.isEmpty());
    // A filled box turns the section from a self-closed element into one with a child, indented
    // one level deeper than its parent.
    s.attackBox = Sphere();
    EXPECT_EQ(
        roundtrip::Check(s, "section", 2),
        "    <section startFrame=\"12\">\r\n"
        "      <attackBox type=\"2\" start=\"0.5,1,0\" size=\"2,2,2\" attackInfo=\"11\" bulletAttackInfo=\"0\" />\r\n"
        "    </section>");
    // Of these numbers only 2 gives a Sphere. The others, 3 and -1 included, read as None and are
    // not kept as raw enum values, so code that branches on the type meets a named one.
    for (auto [text, type] : {std::pair{"3", SMI::AttackBox::AttackBoxType::None},
                              {"0", SMI::AttackBox::AttackBoxType::None},
                              {"-1", SMI::AttackBox::AttackBoxType::None},
                              {"2", SMI::AttackBox::AttackBoxType::Sphere}})
        EXPECT_EQ(CEM::FromXml<SMI::AttackBox>(0, std::string("<b type=\"") + text + "\" />").type, type) << text;

    action::FlyingEffectInfo::Section fs;
    fs.startTime = 1;
    fs.endTime = 9;
    fs.attackBox = Sphere();
    roundtrip::Check(fs, "section", 1);

    // A false flag is left out of the text and a true one is written as "1", as the later records
    // show. Reading is wider than writing: "true" and "True" count as well.
    SMI::Invisible inv{4, false};
    EXPECT_EQ(roundtrip::Check(inv, "invisible", 1), "  <invisible startFrame=\"4\" />");
    for (const char* t : {"true", "True", "1"})
        EXPECT_TRUE(CEM::FromXml<SMI::Invisible>(0, std::string("<i invisible=\"") + t + "\" />").invisible);
    EXPECT_EQ(roundtrip::Check(SMI::RimLight{2, true}, "rimLight", 1), "  <rimLight startFrame=\"2\" disable=\"1\" />");
    EXPECT_EQ(roundtrip::Check(SMI::Weak{2, true}, "weak", 1), "  <weak startFrame=\"2\" weak=\"1\" />");
    // An alpha of 0 counts as the default and is dropped, while 0.5 is written.
    EXPECT_EQ(roundtrip::Check(SMI::DarkScreen{3, 0}, "darkScreen", 1), "  <darkScreen startFrame=\"3\" />");
    EXPECT_EQ(roundtrip::Check(SMI::DarkScreen{3, 0.5f}, "darkScreen", 1),
              "  <darkScreen startFrame=\"3\" alpha=\"0.5\" />");

    // Rates 0, 1 and 2 all give the same text with no rate attribute, so a reader cannot tell them
    // apart. A fraction such as 0.25 is written.
    for (double rate : {0.0, 1.0, 2.0})
        EXPECT_EQ(roundtrip::Check(SMI::Buff{1, 2, 3, rate}, "buff", 1),
                  "  <buff startFrame=\"1\" buff=\"2\" duration=\"3\" />");
    EXPECT_EQ(roundtrip::Check(SMI::Buff{1, 2, 3, 0.25}, "buff", 1),
              "  <buff startFrame=\"1\" buff=\"2\" duration=\"3\" rate=\"0.25\" />");
    // Reading does not clamp: a negative rate comes through unchanged.
    EXPECT_EQ(CEM::FromXml<SMI::Buff>(0, "<buff rate=\"-0.5\" />").rate, -0.5);
}

TEST_F(ConfigXmlWeapons, WeaponAndSingleWeapons) {
    auto w = std::make_shared<action::WeaponInfo::Weapon>();
    w->name = "sword";
    w->weaponItemId = 5;
    // Nothing above sets defaultAI; the 1 is what a newly constructed weapon holds. With no single
    // weapons the element closes itself.
    EXPECT_EQ(roundtrip::Check(w, "weapon", 1), "  <weapon  name=\"sword\" weaponItemId=\"5\" defaultAI=\"1\" />");
    // The missing effects value is still written, as effects="", unlike the optional attributes of
    // the sections above.
    w->singleWeapons.push_back({0, "m_sword", 3, std::nullopt});
    std::string xml = roundtrip::Check(w, "weapon", 1);
    EXPECT_EQ(xml,
              "  <weapon  name=\"sword\" weaponItemId=\"5\" defaultAI=\"1\">\r\n"
              "    <singleWeapons>\r\n"
              "      <singleWeapon index=\"0\" model=\"m_sword\" bindID=\"3\" effects=\"\"/>\r\n"
              "    </singleWeapons>\r\n"
              "  </weapon>");
    auto back = CEM::FromXml<std::shared_ptr<action::WeaponInfo::Weapon>>(0, "<weapon name=\"x\" />");
    EXPECT_EQ(back->defaultAI, 0);  // every field takes its read, not the constructor's value
    EXPECT_TRUE(back->singleWeapons.empty());
    EXPECT_FALSE(back->isEmpty);
}

TEST_F(ConfigXmlStates, HitReactionsCreatureStatesSpellsAndShots) {
    // The two 9s are absent from the expected text, so the last two fields of this transition do
    // not travel through XML.
    EXPECT_EQ(roundtrip::Check(action::AttackInfo::PassiveTransition{1, "hit", "hitTough", 9, 9}, "targetState", 1),
              "  <targetState fromGroup=\"1\" toState=\"hit\" toToughState=\"hitTough\" />");
    // This state with ID 0 and name "none" writes no element at all, not even an empty one, so
    // there is nothing to read back and the writer is called directly.
    EXPECT_EQ(CEM::ToXml(action::CreatureStateInfo::StateInfo{0, "none", 0, 0}, "state", 1, false), "");
    EXPECT_EQ(roundtrip::Check(action::CreatureStateInfo::StateInfo{3, "idle", 0, 0}, "state", 1),
              "  <state ID=\"3\" name=\"idle\" />");

    auto spell = std::make_shared<settings::ComboInputInfo::SingleSpell>();
    spell->spellName = "Rising";
    spell->rage = 10;
    // Colours are written as hex with leading zeros dropped: black with full alpha is 000000FF and
    // comes out as "#FF". The untouched backColor is opaque white and keeps all eight digits. Each
    // input number is followed by a semicolon, the last one too.
    spell->textColor = {0, 0, 0, 1};
    spell->inputs = std::vector<int32_t>{1, 2, 3};
    EXPECT_EQ(roundtrip::Check(spell, "spell", 2),
              "    <spell spellName=\"Rising\" rage=\"10\" inputs=\"1;2;3;\" textColor=\"#FF\" "
              "backColor=\"#FFFFFFFF\"/>");
    auto group = std::make_shared<settings::ComboInputInfo::SpellGroup>();
    group->group = "sword";
    // The list is present but empty, and the group then writes nothing even though its name is
    // set. Adding one spell brings the whole element back.
    group->spells = std::vector<std::shared_ptr<settings::ComboInputInfo::SingleSpell>>{};
    EXPECT_EQ(CEM::ToXml(group, "group", 1, false), "");
    group->spells->push_back(spell);
    EXPECT_EQ(
        roundtrip::Check(group, "group", 1),
        "  <group group=\"sword\">\r\n    <spells>\r\n"
        "      <spell spellName=\"Rising\" rage=\"10\" inputs=\"1;2;3;\" textColor=\"#FF\" backColor=\"#FFFFFFFF\"/>\r\n"
        "    </spells>\r\n  </group>");

    // Unlike the records above, a shot writes its attributes even at their defaults: only the time
    // is given here, yet zeros, false flags and the empty maskAsset all appear.
    view::CameraShotInfo::ShotState shot(0.5f);
    EXPECT_EQ(roundtrip::Check(shot, "shot", 1),
              "  <shot time=\"0.5\" offset=\"0,0,0\" euler=\"0,0,0\" fieldOfView=\"30\" overrideSmooth=\"-0.01\" "
              "forceCut=\"0\" hideScene=\"0\" removeCameraEdge=\"0\" hideCombatUI=\"0\" maskAsset=\"\" "
              "maskDuration=\"0\">\r\n    <blend blendType=\"Cut\" />\r\n  </shot>");
    shot.blend.blendType = view::CameraBlendType::Custom;
    // A Custom blend carries its own curve, so the check is that both keyframes come back; the
    // curve's text is not pinned.
    shot.blend.curve = std::make_shared<engine::AnimationCurve>(std::vector<engine::Keyframe>{{0, 0}, {1, 1}});
    std::string xml = roundtrip::Check(shot, "shot", 1);
    auto back = roundtrip::Read<view::CameraShotInfo::ShotState>(xml, "shot");
    EXPECT_EQ(back.blend.blendType, view::CameraBlendType::Custom);
    ASSERT_TRUE(back.blend.curve);
    EXPECT_EQ(back.blend.curve->keys().size(), 2u);
}

TEST_F(ConfigXmlStates, StateOverridesCopyTheirOverrides) {
    auto o = std::make_shared<action::StateOverrideInfo::StateOverride>();
    o->state = "atk1";
    o->weaponID = 3;
    for (int i = 0; i < 2; ++i) {
        auto d = std::make_shared<action::StateMachineInfo::StateDetail>();
        d->level = i + 1;
        d->damageMul = 2;
        // damageMul is listed here and appears in the text. The level is written too, although it
        // is not in the list.
        d->__overrideParams = std::vector<std::string>{"damageMul"};
        // The optional list must hold a vector before push_back can reach it: the first pass
        // creates an empty one, the second keeps the one already there.
        o->overrides = o->overrides.value_or(std::vector<std::shared_ptr<action::StateMachineInfo::StateDetail>>{});
        o->overrides->push_back(d);
    }
    std::string xml = CEM::ToXml(o, "override", 1, false);
    // With a start position of 0, rfind can match only at the very beginning, so a result of 0
    // means the text starts with this prefix. What follows the first override is left open, and
    // the full text is printed on failure.
    EXPECT_EQ(
        xml.rfind(
            "  <override state=\"atk1\" originOverrides=\"\">\r\n    <overrides>\r\n      <override level=\"1\" damageMul=\"2\" />",
            0),
        0u)
        << xml;
    auto back = roundtrip::Read<std::shared_ptr<action::StateOverrideInfo::StateOverride>>(xml, "override");
    ASSERT_TRUE(back->overrides);
    ASSERT_EQ(back->overrides->size(), 2u);
    EXPECT_EQ((*back->overrides)[1]->level, 2);
    // originOverrides is empty in the text, so reading fills it from overrides. The entries are
    // separate objects with equal values: the pointers differ while damageMul is 2 in the copy as
    // well. A change to one list's records therefore leaves the other's alone.
    ASSERT_EQ(back->originOverrides->size(), 2u);
    EXPECT_NE((*back->originOverrides)[0], (*back->overrides)[0]);
    EXPECT_EQ((*back->originOverrides)[0]->damageMul, 2);
    // The weaponID of 3 was never written, so it reads as 0.
    EXPECT_EQ(back->weaponID, 0);
}
