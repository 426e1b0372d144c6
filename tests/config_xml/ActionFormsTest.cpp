/*
 * Pins down the exact text that each hand-made XML form of the combat records gives, and what
 * reading that text restores. Most cases go through roundtrip::Check, which takes a record, an
 * element name and a depth and returns the written text. Direct ToXml and FromXml calls cover what
 * does not survive a round trip: fields that are left out, defaults that differ between writing
 * and reading, and records that write nothing. Blanks, line ends and attribute order are part of
 * what is compared.
 */
#include <gtest/gtest.h>

#include "RoundTrip.h"
#include "boot/StateMachineInfo.h"
#include "combat/action/AttackInfo.h"
#include "combat/action/CreatureStateInfo.h"
#include "combat/action/WeaponInfo.h"
#include "combat/view/CameraShotInfo.h"
#include "combat/view/FlyingEffectInfo.h"
#include "settings/ComboInputInfo.h"

using configxml::ConfigExtendedMethods;
using SMI = action::StateMachineInfo;
using CEM = configxml::ConfigExtendedMethods;

namespace {

// A box with every field set that its element writes, except for the bullet's attack info, which
// stays at 0. Sections of two different records use it.
SMI::AttackBox Sphere() {
    SMI::AttackBox b;
    b.type = SMI::AttackBox::AttackBoxType::Sphere;
    b.start = core::Vector3_(0.5, 1, 0);
    b.size = core::Vector3_(2, 2, 2);
    b.attackInfo = 11;
    return b;
}

}  // namespace

TEST(ConfigXmlAttackBoxes, SectionsAndFlagEvents) {
    SMI::Section s;
    s.startFrame = 12;
    // An empty box leaves no trace, so the section stays a single self-closed line, and reading
    // that line gives an empty box again. With a box set, the section opens and the box becomes a
    // child one level deeper, two blanks further in.
    EXPECT_EQ(roundtrip::Check(s, "section", 1), "  <section startFrame=\"12\" />");
    EXPECT_TRUE(roundtrip::Read<SMI::Section>("<section startFrame=\"12\" />", "section").attackBox.isEmpty());
    s.attackBox = Sphere();
    EXPECT_EQ(roundtrip::Check(s, "section", 2),
              "    <section startFrame=\"12\">\r\n"
              "      <attackBox type=\"2\" start=\"0.5,1,0\" size=\"2,2,2\" attackInfo=\"11\" bulletAttackInfo=\"0\" />\r\n"
              "    </section>");
    // The type is read as a number, and a number that names no type, such as 3 or -1, becomes None
    // instead of being cast to a value the enum does not have.
    for (auto [text, type] : {std::pair{"3", SMI::AttackBox::AttackBoxType::None},
                              {"0", SMI::AttackBox::AttackBoxType::None},
                              {"-1", SMI::AttackBox::AttackBoxType::None},
                              {"2", SMI::AttackBox::AttackBoxType::Sphere}})
        EXPECT_EQ(CEM::FromXml<SMI::AttackBox>(0, std::string("<b type=\"") + text + "\" />").type, type) << text;

    view::FlyingEffectInfo::Section fs;
    fs.startTime = 1;
    fs.endTime = 9;
    fs.attackBox = Sphere();
    // The text is not compared here; the call is made for the round trip alone.
    roundtrip::Check(fs, "section", 1);

    SMI::Invisible inv{4, false};
    // A flag that is off is not written at all, and a missing flag reads as off. When on it is
    // written as 1, though three spellings are accepted on reading.
    EXPECT_EQ(roundtrip::Check(inv, "invisible", 1), "  <invisible startFrame=\"4\" />");
    for (const char* t : {"true", "True", "1"})
        EXPECT_TRUE(CEM::FromXml<SMI::Invisible>(0, std::string("<i invisible=\"") + t + "\" />").invisible);
    EXPECT_EQ(roundtrip::Check(SMI::RimLight{2, true}, "rimLight", 1), "  <rimLight startFrame=\"2\" disable=\"1\" />");
    EXPECT_EQ(roundtrip::Check(SMI::Weak{2, true}, "weak", 1), "  <weak startFrame=\"2\" weak=\"1\" />");
    EXPECT_EQ(roundtrip::Check(SMI::DarkScreen{3, 0}, "darkScreen", 1), "  <darkScreen startFrame=\"3\" />");
    EXPECT_EQ(roundtrip::Check(SMI::DarkScreen{3, 0.5f}, "darkScreen", 1),
              "  <darkScreen startFrame=\"3\" alpha=\"0.5\" />");

    // Rates of 0, 1 and 2 give the same text without a rate, so the number itself is lost on
    // writing; 0.25 is kept. Reading applies no such limit and takes -0.5 as it stands.
    for (double rate : {0.0, 1.0, 2.0})
        EXPECT_EQ(roundtrip::Check(SMI::Buff{1, 2, 3, rate}, "buff", 1),
                  "  <buff startFrame=\"1\" buff=\"2\" duration=\"3\" />");
    EXPECT_EQ(roundtrip::Check(SMI::Buff{1, 2, 3, 0.25}, "buff", 1),
              "  <buff startFrame=\"1\" buff=\"2\" duration=\"3\" rate=\"0.25\" />");
    EXPECT_EQ(CEM::FromXml<SMI::Buff>(0, "<buff rate=\"-0.5\" />").rate, -0.5);
}

TEST(ConfigXmlWeapons, WeaponAndSingleWeapons) {
    auto w = std::make_shared<action::WeaponInfo::Weapon>();
    w->name = "sword";
    w->weaponItemId = 5;
    // The two blanks after the element's name belong to the form and have to stay. The 1 for
    // defaultAI comes from the constructor, as the test does not set it.
    EXPECT_EQ(roundtrip::Check(w, "weapon", 1), "  <weapon  name=\"sword\" weaponItemId=\"5\" defaultAI=\"1\" />");
    // The effects are absent here, which is written as an empty attribute. This element also
    // closes without the blank before the slash that the others have.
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

TEST(ConfigXmlFrameEvents, EffectsSoundsAndBinds) {
    SMI::Effect e;
    e.startFrame = 5;
    e.effect = "fx_a";
    e.self = true;
    e.offset = {0, 1, 0};
    e.scale = {1, 1, 1};
    // Values left at their defaults, such as the item 0, the empty spawnAt and the zero rotation,
    // are written too; this form leaves nothing out.
    EXPECT_EQ(roundtrip::Check(e, "effect", 3),
              "      <effect startFrame=\"5\" itemID=\"0\" effect=\"fx_a\" spawnAt=\"\" self=\"1\" offset=\"0,1,0\" "
              "scale=\"1,1,1\" rotation=\"0,0,0\" />");

    // An empty flying effect writes no text, and empty text reads back as a start frame of -1, not
    // 0, since 0 is a valid frame.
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
    // The members are, in order, the empty flag, proto, isVoice, the sound's name and the weight.
    // The first sound has no name and the second is a normal one.
    sound->sounds = std::vector<SMI::SingleSound>{{false, 0, true, "", 1}, {false, 2, false, "hit", 3}};
    std::string xml = CEM::ToXml(sound, "soundEffect", 1, false);
    // The unnamed sound gives empty plain text, but its separator is still written. That is where
    // the lone ";" before the wrapper comes from.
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
    // Without a list of sounds the whole effect writes nothing, although its start frame is set.
    sound->sounds.reset();
    EXPECT_EQ(CEM::ToXml(sound, "soundEffect", 1, false), "");

    EXPECT_EQ(roundtrip::Check(SMI::CameraShake{3, 4}, "cameraShake", 1),
              "  <cameraShake startFrame=\"3\" shakeID=\"4\" />");
    EXPECT_EQ(roundtrip::Check(SMI::WeaponBind{1, 2, 3}, "weaponBind", 1),
              "  <weaponBind startFrame=\"1\" index=\"2\" bindID=\"3\" />");
    EXPECT_EQ(roundtrip::Check(SMI::HideWeapon{6, false}, "hideWeapon", 1), "  <hideWeapon startFrame=\"6\" />");
    EXPECT_TRUE(roundtrip::Read<SMI::HideWeapon>("<hideWeapon startFrame=\"6\" hide=\"1\" />", "hideWeapon").hide);
}

TEST(ConfigXmlStates, PlainAndOverrideForms) {
    SMI::StateDetail d;
    d.ID = 4;
    d.state = "atk1";
    d.animation = "Attack1";
    d.level = 2;
    d.damageMul = 1.5;
    // ID, level and damageMul are set above but do not appear: the plain form of a state does not
    // carry them. Lists that are absent appear as empty attributes.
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
    // The effects list has a member, so it moves out of the head and becomes a child element on
    // its own line.
    EXPECT_NE(xml.find("\r\n    <effects>\r\n      <effect startFrame=\"0\" itemID=\"0\""), std::string::npos);
    EXPECT_EQ(xml.find("sections"), std::string::npos);
    auto read = roundtrip::Read<std::shared_ptr<SMI::StateDetail>>(xml, "state");
    // Fields that the plain form does not carry come back as fixed values: -1 for the level, 1 for
    // the damage factor and 0 for the ID. The list of override names is present but empty, which
    // is not the same as absent.
    EXPECT_EQ(read->level, -1);
    EXPECT_EQ(read->damageMul, 1.0);
    EXPECT_EQ(read->ID, 0);
    ASSERT_TRUE(read->__overrideParams);
    EXPECT_TRUE(read->__overrideParams->empty());

    SMI::StateDetail o = d;
    // The override form writes the level and then the named fields it knows. The name "animation"
    // yields nothing, while ignoreTough is written as 0 because naming it is enough, even at its
    // default.
    o.__overrideParams = std::vector<std::string>{"animation", "damageMul", "ignoreTough"};
    std::string over = CEM::ToXml(o, "override", 1, false);
    EXPECT_EQ(over, "  <override level=\"2\" damageMul=\"1.5\" ignoreTough=\"0\" />");
    // The last argument names the enclosing list and decides how the same text is read. Under
    // "overrides" the attributes are taken and their names recorded, including the level, which
    // the written record had not named. Under "states" they are ignored and the plain form's
    // values stay.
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

TEST(ConfigXmlStates, MoveSetTableRoundTrip) {
    class StateMachineInfos : public boot::ConfigOf<SMI> {};
    StateMachineInfos table;
    // The name has to match the table's class in lower case after the prefix; under another name a
    // table reads back without items.
    table.name = "config_statemachineinfos";
    auto item = std::make_shared<SMI>();
    item->ID = 100;
    auto st = std::make_shared<SMI::StateDetail>();
    st->state = "run";
    st->animation = "Run";
    // One section has a box and one has none, so a single list holds both the opened and the
    // self-closed form.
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
    // The members of hitEffects are written under their own singular name, although they are of
    // the same type as a state's effects.
    EXPECT_NE(doc.find("      <hitEffect startFrame=\"0\""), std::string::npos);
}

TEST(ConfigXmlStates, HitReactionsCreatureStatesSpellsAndShots) {
    // The last two members, both 9, have no place in the text, so they are lost when it is read.
    EXPECT_EQ(roundtrip::Check(action::AttackInfo::PassiveTransition{1, "hit", "hitTough", 9, 9}, "targetState", 1),
              "  <targetState fromGroup=\"1\" toState=\"hit\" toToughState=\"hitTough\" />");
    // A state with ID 0 counts as none and writes nothing, even though it has a name.
    EXPECT_EQ(CEM::ToXml(action::CreatureStateInfo::StateInfo{0, "none", 0, 0}, "state", 1, false), "");
    EXPECT_EQ(roundtrip::Check(action::CreatureStateInfo::StateInfo{3, "idle", 0, 0}, "state", 1),
              "  <state ID=\"3\" name=\"idle\" />");

    auto spell = std::make_shared<settings::ComboInputInfo::SingleSpell>();
    spell->spellName = "Rising";
    spell->rage = 10;
    // The colour is written as one hex number of red, green, blue and alpha with leading zeros
    // dropped, so opaque black, 000000FF, shrinks to FF.
    spell->textColor = {0, 0, 0, 1};
    spell->inputs = std::vector<int32_t>{1, 2, 3};
    EXPECT_EQ(roundtrip::Check(spell, "spell", 2),
              "    <spell spellName=\"Rising\" rage=\"10\" inputs=\"1;2;3;\" textColor=\"#FF\" "
              "backColor=\"#FFFFFFFF\"/>");
    auto group = std::make_shared<settings::ComboInputInfo::SpellGroup>();
    group->group = "sword";
    // A group whose list of spells is empty is left out completely, its name included; one spell
    // is enough to bring it back.
    group->spells = std::vector<std::shared_ptr<settings::ComboInputInfo::SingleSpell>>{};
    EXPECT_EQ(CEM::ToXml(group, "group", 1, false), "");
    group->spells->push_back(spell);
    EXPECT_EQ(roundtrip::Check(group, "group", 1),
              "  <group group=\"sword\">\r\n    <spells>\r\n"
              "      <spell spellName=\"Rising\" rage=\"10\" inputs=\"1;2;3;\" textColor=\"#FF\" backColor=\"#FFFFFFFF\"/>\r\n"
              "    </spells>\r\n  </group>");

    // Only the time is given, so the expected text shows the constructor's defaults, among them a
    // field of view of 30 and a smoothing of -0.01. The blend is written as a child even when it
    // is a plain cut.
    view::CameraShotInfo::ShotState shot(0.5f);
    EXPECT_EQ(roundtrip::Check(shot, "shot", 1),
              "  <shot time=\"0.5\" offset=\"0,0,0\" euler=\"0,0,0\" fieldOfView=\"30\" overrideSmooth=\"-0.01\" "
              "forceCut=\"0\" hideScene=\"0\" removeCameraEdge=\"0\" hideCombatUI=\"0\" maskAsset=\"\" "
              "maskDuration=\"0\">\r\n    <blend blendType=\"Cut\" />\r\n  </shot>");
    shot.blend.blendType = view::CameraBlendType::Custom;
    // The curve belongs to a custom blend and nests three levels below the shot, so two keys
    // coming back show that the inner elements were found.
    shot.blend.curve = std::make_shared<engine::AnimationCurve>(std::vector<engine::Keyframe>{{0, 0}, {1, 1}});
    std::string xml = roundtrip::Check(shot, "shot", 1);
    auto back = roundtrip::Read<view::CameraShotInfo::ShotState>(xml, "shot");
    EXPECT_EQ(back.blend.blendType, view::CameraBlendType::Custom);
    ASSERT_TRUE(back.blend.curve);
    EXPECT_EQ(back.blend.curve->keys().size(), 2u);
}
