/*
 * Checks that move-set records written as XML have the expected text and come back with the
 * expected values, including the places where reading does not mirror writing. The later tests
 * compare two readers of a state's start tag: the registered one, and a slower one kept here that
 * looks up fields one at a time. Both fill a fresh record through the same capture step, and their
 * field text and log lines have to match, first for hand-made tags and then for the shipped files.
 */
#include <gtest/gtest.h>

#include "boot/StateMachineInfo.h"
#include "boot/forms/BootForms.h"
#include "boot/forms/MoveSetSamples.h"
#include "config_xml/RoundTrip.h"
#include "config_xml/XmlParse.h"

#include <fstream>
#include <sstream>

using SMI = action::StateMachineInfo;
using movesets::Sphere;
using CEM = configxml::ConfigExtendedMethods;

using ConfigXmlFrameEvents = roundtrip::WithForms<&configxml::forms::RegisterStateMachineForms>;
using ConfigXmlStates = ConfigXmlFrameEvents;

// The last argument of the check is the nesting depth, at two spaces a level: 3 gives the six
// spaces in front of the effect element.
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

    // An empty value writes no element at all, and reading empty text gives startFrame -1, so a
    // missing flying effect and one that starts at frame 0 stay apart.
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
    // One entry has no name and the other is called hit. The first leaves no element in the text
    // below, and the second turns its 2 into proto and its 3 into weight.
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
    // Without a list the whole element goes, though startFrame is still 1.
    sound->sounds.reset();
    EXPECT_EQ(CEM::ToXml(sound, "soundEffect", 1, false), "");

    EXPECT_EQ(roundtrip::Check(SMI::CameraShake{3, 4}, "cameraShake", 1),
              "  <cameraShake startFrame=\"3\" shakeID=\"4\" />");
    EXPECT_EQ(roundtrip::Check(SMI::WeaponBind{1, 2, 3}, "weaponBind", 1),
              "  <weaponBind startFrame=\"1\" index=\"2\" bindID=\"3\" />");
    // A false hide leaves its attribute out, unlike isVoice in the sound element above, which is
    // written as 0.
    EXPECT_EQ(roundtrip::Check(SMI::HideWeapon{6, false}, "hideWeapon", 1), "  <hideWeapon startFrame=\"6\" />");
    EXPECT_TRUE(roundtrip::Read<SMI::HideWeapon>("<hideWeapon startFrame=\"6\" hide=\"1\" />", "hideWeapon").hide);
}

// A record is written in one of two shapes. Under the state tag the ordinary fields appear, but
// ID, level and damageMul do not; under the override tag the text is limited to level and fields
// named in __overrideParams.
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
    // Lists of records have three outcomes here: an unset one gives an empty attribute, as
    // sections="" above, one with entries gives a nested element, and one that is set but empty
    // gives neither.
    state->effects = std::vector<SMI::Effect>{SMI::Effect{}};
    state->sections = std::vector<SMI::Section>{};  // an empty list is left out
    state->ignoreCatchPosGroups = std::vector<int32_t>{1, 2};
    std::string xml = roundtrip::Check(state, "state", 1);
    EXPECT_NE(xml.find("\r\n    <effects>\r\n      <effect startFrame=\"0\" itemID=\"0\""), std::string::npos);
    EXPECT_EQ(xml.find("sections"), std::string::npos);
    auto read = roundtrip::Read<std::shared_ptr<SMI::StateDetail>>(xml, "state");
    // The 2 and 1.5 in the source record were not written, so level -1 and damageMul 1.0 are
    // values the reader puts in for a plain state.
    EXPECT_EQ(read->level, -1);
    EXPECT_EQ(read->damageMul, 1.0);
    EXPECT_EQ(read->ID, 0);
    ASSERT_TRUE(read->__overrideParams);
    EXPECT_TRUE(read->__overrideParams->empty());

    SMI::StateDetail o = d;
    // Being named is not enough for animation, which is set on the record yet absent from the
    // text. level appears without being named, and ignoreTough appears as 0 although nothing here
    // set it.
    o.__overrideParams = std::vector<std::string>{"animation", "damageMul", "ignoreTough"};
    std::string over = CEM::ToXml(o, "override", 1, false);
    EXPECT_EQ(over, "  <override level=\"2\" damageMul=\"1.5\" ignoreTough=\"0\" />");
    auto fromOverrides = CEM::FromXml<SMI::StateDetail>(0, over, "", "overrides");
    // Reading fills the name list from what the tag holds, so level joins it and animation is
    // gone: three names went in and three come back, but not the same three.
    EXPECT_EQ(fromOverrides.level, 2);
    EXPECT_EQ(fromOverrides.damageMul, 1.5);
    EXPECT_EQ(fromOverrides.__overrideParams, (std::vector<std::string>{"level", "damageMul", "ignoreTough"}));
    // The node name decides how the same text is read: as a plain state, the 2 and 1.5 in the tag
    // lose to -1 and 1.0.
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
    // One section carries a filled attack box and the other a default one, so the nested record is
    // covered in both conditions.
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

namespace {

// The state reader as it was before it scanned the start tag once: every field searched for
// in the tag on its own. The registered reader must agree with it on every tag.
void ReadStateFieldByFieldSearch(SMI::StateDetail& d, std::string_view str, std::string_view sub,
                                 std::string_view node) {
    const configxml::ReadContext ctx;
    const bool override = node == "overrides";
    std::vector<std::string> found;
    // Fields are visited in the order of the type's description, not in the order of the tag, and
    // that sets the order of the recorded names.
    for (const configxml::FieldDesc& f : configxml::TypeOf<SMI::StateDetail>().fields) {
        if (f.name.starts_with("__") || f.Hidden()) continue;
        if (override) {
            const std::string lower = configxml::text::ToLowerAscii(f.name);
            bool ignored = false;
            for (const auto& name : configxml::forms::StateOverrideIgnoreFields())
                ignored = ignored || configxml::text::ToLowerAscii(name) == lower;
            if (ignored) continue;
        }
        // The read has to be the left operand: it fills the field in both modes, while the name is
        // recorded just for overrides. With the operands swapped, a plain state would never be
        // read.
        if (CEM::ReadField(ctx, f, &d, str, sub) && override) found.emplace_back(f.name);
    }
    if (override) {
        d.__overrideParams = std::move(found);
    } else {
        // These assignments come after the loop so that they win over the tag: a level="2" read
        // above is replaced by -1.
        d.__overrideParams = std::vector<std::string>{};
        d.level = -1;
        d.damageMul = 1.0;
    }
}

// Every field of a state, with the log lines its read gave.
struct StateRead {
    std::string fields;
    std::vector<std::string> log;
};

template <class Reader>
StateRead CaptureRead(Reader read) {
    StateRead r;
    // The sink refers to the local r, so it has to be taken down before r goes out of scope.
    // Removing it right after the read also keeps the field walk's own messages out of the
    // captured lines.
    configxml::parse::SetLogSink([&r](const std::string& l) { r.log.push_back(l); });
    SMI::StateDetail d;
    read(d);
    configxml::parse::SetLogSink(nullptr);
    configxml::FieldWalkOptions all;
    // With both switches off, a difference in ID or in a bool that came out false still shows in
    // the text.
    all.skipID = false;
    all.skipFalseBool = false;
    r.fields = CEM::FieldWalk(configxml::TypeOf<SMI::StateDetail>(), &d, "<state", "state", 0, all);
    if (d.__overrideParams)
        for (const auto& p : *d.__overrideParams) r.fields += " param:" + p;
    return r;
}

// Each tag is read under both node names, because the mode changes which fields are ignored and
// what happens to level and damageMul.
void ExpectSameAsFieldByFieldSearch(std::string_view str, std::string_view sub) {
    for (std::string_view node : {"states", "overrides"}) {
        SCOPED_TRACE(std::string(node) + ": " + std::string(str));
        StateRead now = CaptureRead([&](SMI::StateDetail& d) {
            EXPECT_TRUE(configxml::TypeOf<SMI::StateDetail>().readXml({}, &d, str, sub, node));
        });
        StateRead before = CaptureRead([&](SMI::StateDetail& d) { ReadStateFieldByFieldSearch(d, str, sub, node); });
        EXPECT_EQ(now.fields, before.fields);
        EXPECT_EQ(now.log, before.log);
    }
}

}  // namespace

TEST_F(ConfigXmlStates, OneScanOfTheStartTagReadsWhatTheFieldSearchRead) {
    struct Tag {
        const char* str;
        const char* sub;
    };
    // The entry with repeated names has to stay third, as the check after the loop takes it as
    // tags[2].
    const Tag tags[] = {
        {"<state />", ""},
        {"<state state=\"a\">", ""},
        {"<state state=\"a\" exitFrame=\"3\" exitFrame=\"5\" state=\"b\" />", ""},     // repeated names
        {"<state state='a' animation=\"b\" exitFrame='4' coolDown=\"7\" />", ""},      // both quotes
        {"<state state=\"a&amp;b&quot;c\" animation=\"&lt;x&gt;&#47;&#59;\" />", ""},  // entities
        {"<state state=\"x exitFrame=\" exitFrame=\"4\" myexitFrame=\"9\" />", ""},    // names in values, longer names
        {"<state EXITFRAME=\"9\" exitFrame = \"6\" animation\n=\n\"run\" />", ""},     // case, blanks round '='
        {"<state state=\"a exitFrame=\"3 animation=\"b />", ""},                       // quotes left open
        {"<state exitFrame=\"3\" animation=\"unterminated", ""},
        {"<state exitFrame=\"abc\" tough=\"1,x\" coolDown=\"\" ultimate=\"yes\" />", ""},  // bad values
        {"<override level=\"2\" damageMul=\"1.5\" ID=\"3\" Animation=\"x\" state=\"s\" ignoreTough=\"0\" />", ""},
        {"<state state=\"a\" sections=\"\">",
         "<sections><section startFrame=\"3\"><attackBox type=\"1\" size=\"1,2,3\" /></section></sections>"},
        {"<state state=\"a\">",
         "<buffs><buff startFrame=\"1\" buff=\"2\" /></buffs><effects><effect startFrame=\"2\" effect=\"fx\" "
         "/></effects>"},
        {"<state \"=\"\" =\"1\" state=\"<\" animation=\">\" />", ""},
    };
    for (const Tag& t : tags) ExpectSameAsFieldByFieldSearch(t.str, t.sub);

    // The first of a repeated name holds.
    auto repeated = CEM::FromXml<SMI::StateDetail>(0, tags[2].str, "", "states");
    EXPECT_EQ(repeated.exitFrame, 3);
    EXPECT_EQ(repeated.state, "a");
}

TEST_F(ConfigXmlStates, OneScanOfTheStartTagReadsTheShippedMoveSetsAsBefore) {
    const std::string dir = std::string(GAME_SOURCE_DIR) + "/data/bundles/data/";
    int states = 0;
    for (const char* file : {"config_statemachineinfos.xml", "config_statemachineinfosoff.xml",
                             "config_statemachineinfospassive.xml", "config_statemachineinfossimple.xml"}) {
        std::ifstream in(dir + file, std::ios::binary);
        ASSERT_TRUE(in) << file;
        std::stringstream buf;
        buf << in.rdbuf();
        const std::string doc = buf.str();
        // Each state element (not the "<states>" list around them).
        for (std::size_t at = doc.find("<state "); at != std::string::npos; at = doc.find("<state ", at + 1)) {
            // The search starts at the position just found, so the element returned is that one;
            // the outer loop then steps on by one character and looks for the next.
            auto m = configxml::text::FindElement(doc, "state", configxml::text::ElementForm::Plain, at);
            ASSERT_TRUE(m) << file << " at " << at;
            ExpectSameAsFieldByFieldSearch(m->text, m->content);
            ++states;
        }
    }
    // Guards against a pass with nothing compared, as would happen if the loop found no state
    // element.
    EXPECT_GT(states, 20);
}
