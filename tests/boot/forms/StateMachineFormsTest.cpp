#include <gtest/gtest.h>

#include "boot/StateMachineInfo.h"
#include "boot/forms/Forms.h"
#include "boot/forms/MoveSetSamples.h"
#include "config_xml/RoundTrip.h"

using SMI = action::StateMachineInfo;
using movesets::Sphere;
using CEM = configxml::ConfigExtendedMethods;

using ConfigXmlFrameEvents = roundtrip::WithForms<&configxml::forms::RegisterStateMachineForms>;
using ConfigXmlStates = ConfigXmlFrameEvents;

TEST_F(ConfigXmlFrameEvents, EffectsSoundsAndBinds) {
    SMI::Effect e;
    e.startFrame = 5;
    e.effect = "fx_a";
    e.self = true;
    e.offset = {0, 1, 0};
    e.scale = {1, 1, 1};
    EXPECT_EQ(roundtrip::Check(e, "effect", 3),
              "      <effect startFrame=\"5\" itemID=\"0\" effect=\"fx_a\" spawnAt=\"\" self=\"1\" offset=\"0,1,0\" "
              "scale=\"1,1,1\" rotation=\"0,0,0\" />");

    EXPECT_EQ(CEM::ToXml(SMI::FlyingEffect::empty(), "flyingEffect", 1, false), "");
    EXPECT_EQ(CEM::FromXml<SMI::FlyingEffect>(0, "").startFrame, -1);
    SMI::FlyingEffect fe;
    fe.startFrame = 2;
    fe.effect = 7;
    fe.direction = core::Vector3_(1, 0, 0);
    fe.velocity = 3.5;
    roundtrip::Check(fe, "flyingEffect", 2);

    auto sound = std::make_shared<SMI::SoundEffect>();
    sound->startFrame = 1;
    sound->sounds = std::vector<SMI::SingleSound>{{false, 0, true, "", 1}, {false, 2, false, "hit", 3}};
    std::string xml = CEM::ToXml(sound, "soundEffect", 1, false);
    EXPECT_EQ(xml,
              "  <soundEffect startFrame=\"1\" overrideType=\"0\" rate=\"0\" femaleSounds=\"\" m_sounds=\"\">\r\n"
              ";    <sounds>\r\n"
              "      <sound isVoice=\"0\" sound=\"hit\" weight=\"3\"  proto=\"2\" />\r\n"
              "    </sounds>\r\n"
              "  </soundEffect>");
    // An unnamed sound has no element, so it is not read back.
    sound->sounds->erase(sound->sounds->begin());
    xml = roundtrip::Check(sound, "soundEffect", 1);
    auto back = roundtrip::Read<std::shared_ptr<SMI::SoundEffect>>(xml, "soundEffect");
    ASSERT_TRUE(back);
    EXPECT_FALSE(back->m_sounds);  // the cache is rebuilt by Initialize, not read
    EXPECT_FALSE(back->isEmpty());
    ASSERT_TRUE(back->sounds);
    ASSERT_EQ(back->sounds->size(), 1u);
    EXPECT_TRUE((*back->sounds)[0].isEmpty());  // a read sound keeps the empty value's flag
    EXPECT_EQ((*back->sounds)[0].sound, "hit");
    sound->sounds.reset();
    EXPECT_EQ(CEM::ToXml(sound, "soundEffect", 1, false), "");

    EXPECT_EQ(roundtrip::Check(SMI::CameraShake{3, 4}, "cameraShake", 1),
              "  <cameraShake startFrame=\"3\" shakeID=\"4\" />");
    EXPECT_EQ(roundtrip::Check(SMI::WeaponBind{1, 2, 3}, "weaponBind", 1),
              "  <weaponBind startFrame=\"1\" index=\"2\" bindID=\"3\" />");
    EXPECT_EQ(roundtrip::Check(SMI::HideWeapon{6, false}, "hideWeapon", 1), "  <hideWeapon startFrame=\"6\" />");
    EXPECT_TRUE(roundtrip::Read<SMI::HideWeapon>("<hideWeapon startFrame=\"6\" hide=\"1\" />", "hideWeapon").hide);
}

TEST_F(ConfigXmlStates, PlainAndOverrideForms) {
    SMI::StateDetail d;
    d.ID = 4;
    d.state = "atk1";
    d.animation = "Attack1";
    d.level = 2;
    d.damageMul = 1.5;
    std::string line = CEM::ToXml(d, "state", 1, false);
    EXPECT_EQ(line,
              "  <state state=\"atk1\" animation=\"Attack1\" sections=\"\" invisibles=\"\" weaks=\"\" buffs=\"\" "
              "effects=\"\" flyingEffects=\"\" soundEffects=\"\" cameraShakes=\"\" weaponBinds=\"\" hideWeapons=\"\" "
              "darkScreens=\"\" rimLights=\"\" tough=\"0,0,0\" ethereal=\"0,0\" passiveEthereal=\"0,0\" "
              "invincible=\"0,0\" animMotion=\"0,0,0\" exitFrame=\"0\" ignoreFrame=\"0\" landingFrame=\"0\" "
              "moveBreakFrame=\"0\" layDownTime=\"0\" coolDown=\"0\" fatalRadius=\"0\" catchState=\"0\" "
              "ignoreCatchPosGroups=\"\" trackDistance=\"0\" />");

    auto state = std::make_shared<SMI::StateDetail>(d);
    state->effects = std::vector<SMI::Effect>{SMI::Effect{}};
    state->sections = std::vector<SMI::Section>{};  // an empty list is left out
    state->ignoreCatchPosGroups = std::vector<int32_t>{1, 2};
    std::string xml = roundtrip::Check(state, "state", 1);
    EXPECT_NE(xml.find("\r\n    <effects>\r\n      <effect startFrame=\"0\" itemID=\"0\""), std::string::npos);
    EXPECT_EQ(xml.find("sections"), std::string::npos);
    auto read = roundtrip::Read<std::shared_ptr<SMI::StateDetail>>(xml, "state");
    EXPECT_EQ(read->level, -1);
    EXPECT_EQ(read->damageMul, 1.0);
    EXPECT_EQ(read->ID, 0);
    ASSERT_TRUE(read->__overrideParams);
    EXPECT_TRUE(read->__overrideParams->empty());

    SMI::StateDetail o = d;
    o.__overrideParams = std::vector<std::string>{"animation", "damageMul", "ignoreTough"};
    std::string over = CEM::ToXml(o, "override", 1, false);
    EXPECT_EQ(over, "  <override level=\"2\" damageMul=\"1.5\" ignoreTough=\"0\" />");
    auto fromOverrides = CEM::FromXml<SMI::StateDetail>(0, over, "", "overrides");
    EXPECT_EQ(fromOverrides.level, 2);
    EXPECT_EQ(fromOverrides.damageMul, 1.5);
    EXPECT_EQ(fromOverrides.__overrideParams, (std::vector<std::string>{"level", "damageMul", "ignoreTough"}));
    auto fromStates = CEM::FromXml<SMI::StateDetail>(0, over, "", "states");
    EXPECT_EQ(fromStates.level, -1);
    EXPECT_EQ(fromStates.damageMul, 1.0);
    o.__overrideParams.reset();
    EXPECT_EQ(CEM::ToXml(o, "override", 1, false), "  <override level=\"2\" />");
}

TEST_F(ConfigXmlStates, MoveSetTableRoundTrip) {
    class StateMachineInfos : public boot::ConfigOf<SMI> {};
    StateMachineInfos table;
    table.name = "config_statemachineinfos";
    auto item = std::make_shared<SMI>();
    item->ID = 100;
    auto st = std::make_shared<SMI::StateDetail>();
    st->state = "run";
    st->animation = "Run";
    st->sections = std::vector<SMI::Section>{{3, Sphere()}, {5, {}}};
    st->buffs = std::vector<SMI::Buff>{{1, 2, 3, 0.5}};
    st->weaponBinds = std::vector<SMI::WeaponBind>{{0, 1, 2}};
    st->tough = {1, 2, 3};
    st->ultimate = true;
    item->states = {st};
    item->hitEffects = {SMI::Effect{}};
    item->defaultWeaponBinds = {{0, 0, 1}};
    table.items = {item};
    std::string doc = roundtrip::CheckTable(table);
    EXPECT_NE(doc.find("      <hitEffect startFrame=\"0\""), std::string::npos);
}
