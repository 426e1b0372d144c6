// Character growth on the composed client: the role messages with their events and toasts, purchases, experience
// effects and skills; the attribute points spent, reset and changed; the players' creature records for battles; the
// attribute display values and the level-up popup. The order of the role and attribute handlers is checked through a
// scripted game server on 127.0.0.1.
#include <any>
#include <deque>
#include <limits>
#include <string>
#include <vector>

#include "LoggedLines.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/action/WeaponInfo.h"
#include "combat/creature/Creature.h"
#include "combat/creature/CreatureEXPInfo.h"
#include "combat/creature/CreatureInfo.h"
#include "combat/levels/Level_Battle.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/ModuleEvent.h"
#include "core/Platform.h"
#include "engine/assets/AssetObject.h"
#include "features/global/Module_Global.h"
#include "features/login/Module_TalkingData.h"
#include "features/player/AttributeDisplay.h"
#include "features/player/Module_Attribute.h"
#include "features/player/Module_Player.h"
#include "features/player/Module_Set.h"
#include "features/player/SubWindow_LevelUp.h"
#include "features/player/Window_Attribute.h"
#include "net/ScriptedServer.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group18_Skill.h"
#include "net/messages/Group24_Union.h"
#include "net/messages/Records.h"
#include "ui/widgets/Listeners.h"
#include "ui/window/WindowFixture.h"
#include "features/growth/SkillInfo.h"

namespace featuretest {
namespace {

using player::Module_Attribute;
using player::Module_Player;
using AttrItems = std::vector<std::shared_ptr<net::PRoleAttrItem>>;

template <class M>
std::shared_ptr<M> Make() {
    return net::PacketObject::Create<M>();
}

// One changed attribute as a message carries it: the ID selects the field of the attribute record,
// and the values replace that field's numbers from the front.
std::shared_ptr<net::PRoleAttrItem> Item(uint16_t id, std::vector<double> value) {
    auto i = Make<net::PRoleAttrItem>();
    i->id = id;
    i->value = std::move(value);
    return i;
}

// The addition counts in ten-thousandths: 2500 reads back as a damage addition of 0.25.
std::shared_ptr<net::PSkill> Skill(int32_t id, uint8_t level, uint32_t addition = 0) {
    auto s = Make<net::PSkill>();
    s->skillId = id;
    s->level = level;
    s->addition = addition;
    return s;
}

// Every attribute at `base` + its position, so each field is told apart.
std::shared_ptr<net::PRoleAttr> Attributes(double base) {
    auto a = Make<net::PRoleAttr>();
    double v = base;
    // The value moves on only when Field knows the ID, so an ID without a field leaves no gap.
    // With base 10, power (ID 2) is 10, energy (ID 4) 12 and maximum health (ID 5) 13; ID 6 has no
    // field, so attack (ID 7) is 14 and not 15. The expected numbers in the tests below rest on
    // this.
    for (uint16_t id = Module_Attribute::kFirstAttribute; id <= Module_Attribute::kLastAttribute; ++id)
        if (auto* f = Module_Attribute::Field(*a, id)) *f = {v++, 0, 0};
    // Set by hand because the loop does not reach it; the test of unknown IDs compares this field
    // before and after a change.
    a->maxMp = {0, 0, 0};
    return a;
}

// Tests drive the modules in two ways. Calling a module's handler directly takes effect at once
// and needs no connection; sending through the scripted server passes the session's dispatch, so
// the test must wait with Until. In both cases the listeners made in SetUp collect events and
// toasts, which pile up until Clear.
class GrowthTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        // The log is hooked first, so lines written while the tables load and the modules are made
        // are kept too.
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { log.push_back(line); });
        // The tables are in place before the game and its modules start, so whatever reads them
        // during startup finds them.
        LoadTables();
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        player = Module_Player::instance();
        attribute = Module_Attribute::instance();
        // A fatal failure here makes googletest skip the test body but still run TearDown, which
        // therefore has to cope with members that were not set.
        ASSERT_TRUE(player && attribute && global::Module_Global::instance());
        // The pointer form of any_cast gives null for another type instead of throwing, so
        // messages whose first parameter is no std::string are passed over.
        Listen<global::Module_Global>([this](auto& e) {
            if (e.moduleEvent == global::Module_Global::EventShowMessage)
                if (const auto* t = std::any_cast<std::string>(&e.param1)) toasts.push_back(*t);
        });
        // Both modules write into one list. A test that compares the whole list thereby checks the
        // order across the two modules and that neither raised anything extra.
        Listen<Module_Player>([this](auto& e) { events.push_back(e.moduleEvent); });
        Listen<Module_Attribute>([this](auto& e) { events.push_back(e.moduleEvent); });
    }
    // The connection is closed and the fixture's own references are dropped before the base class
    // takes the client down, so the fixture does not keep these objects alive past that point.
    void TearDown() override {
        if (session) session->Disconnect();
        session.reset();
        player.reset();
        attribute.reset();
        WindowTest::TearDown();
    }

    // Each call takes the address of a new element of keys as the identity of its listener, so
    // several listeners of one test stay distinct. A deque keeps the addresses of its elements
    // when it grows at the end; a vector could move them and leave earlier identities dangling.
    template <class M, class F>
    void Listen(F&& f) {
        core::EventManager::AddModuleListener(
            core::ModuleEvent::GLOBAL,
            core::Handler::BindEvent<core::ModuleEventOf<M>>(this, &keys.emplace_back(),
                                                             [f](core::ModuleEventOf<M>& e) { f(e); }));
    }

    // Text tables of the toasts ("t:i"), the class record 2, a weapon record with items 1001 and 1002, and a
    // level table whose level 1 spans 0..100 experience.
    static void LoadTables() {
        using CEM = configxml::ConfigExtendedMethods;
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        // The tables whose texts the tests expect. A test that checks a text of another table has
        // to add that table's ID here.
        for (int32_t table : {200, 204, 205, 207, 212, 221, 258, 260, 299, 404, 9606}) {
            auto t = std::make_shared<boot::ConfigText>();
            t->ID = table;
            std::vector<std::string> rows;
            for (int i = 0; i < 80; ++i) rows.push_back(std::to_string(table) + ":" + std::to_string(i));
            t->text = rows;
            texts.items.push_back(t);
        }
        combat::CreatureInfos creatures;
        creatures.name = "config_creatureinfos";
        // The numbers differ from those of Attributes(10) on purpose: strength 1 against 10,
        // attack 5 against 14, health 50 against 13. A check can so tell whether a value came from
        // this record or from the role.
        auto c = std::make_shared<combat::CreatureInfo>();
        c->ID = 2;
        c->strength = 1;
        c->attack = 5;
        c->maxHealth = c->health = 50;
        c->maxRage = 40;
        c->level = 9;
        c->weaponID = 7;
        c->buffs = std::vector<int32_t>{3};
        creatures.items.push_back(c);
        action::WeaponInfos weapons;
        weapons.name = "config_weaponinfos";
        // The class record above points to this weapon record by its ID 7. Worn items are looked
        // up among its entries, so 1001 and 1002 are found and an item such as 555 is not.
        auto w = std::make_shared<action::WeaponInfo>();
        w->ID = 7;
        for (int32_t item : {1001, 1002}) {
            auto entry = std::make_shared<action::WeaponInfo::Weapon>();
            entry->weaponItemId = item;
            w->weapons.push_back(entry);
        }
        weapons.items.push_back(w);
        combat::CreatureEXPInfos levels;
        levels.name = "config_creatureexpinfos";
        // Each row holds the experience at which its level begins, so the span of level 1 needs
        // the row of level 2 as well. Only the first entry names the pair type; the braced one
        // after it takes the same type.
        for (auto [id, exp] : {std::pair{1, 0u}, {2, 100u}}) {
            auto l = std::make_shared<combat::CreatureEXPInfo>();
            l->ID = id;
            l->exp = exp;
            levels.items.push_back(l);
        }
        // A skill learned in play joins the battle list only when the skill table has it.
        growth::SkillInfos skills;
        skills.name = "config_skillinfos";
        auto learned = std::make_shared<growth::SkillInfo>();
        learned->ID = 13;
        skills.items.push_back(learned);
        // The manager receives XML text and not these objects, so the locals may go out of scope,
        // and what the tests read back has passed through the conversion.
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", CEM::ToXml(texts)),
             std::make_shared<engine::ConfigTableAsset>(skills.name, "SkillInfo", CEM::ToXml(skills)),
             std::make_shared<engine::ConfigTableAsset>(creatures.name, "CreatureInfo", CEM::ToXml(creatures)),
             std::make_shared<engine::ConfigTableAsset>(weapons.name, "WeaponInfo", CEM::ToXml(weapons)),
             std::make_shared<engine::ConfigTableAsset>(levels.name, "CreatureEXPInfo", CEM::ToXml(levels))});
    }

    // The role record: class 2, level `level` with `points` unspent, 100 gold; with attributes when given.
    void SendRole(int level, uint16_t points, std::shared_ptr<net::PRoleAttr> attrs = nullptr, uint32_t resets = 0) {
        // Each call builds a whole new role, so gold, diamonds, points and the reset count start
        // over; a test may call it again to change level in the middle.
        auto m = Make<net::ScRoleInfo>();
        m->role = Make<net::PRoleInfo>();
        m->role->roleId = 7;
        m->role->roleName = "Hero";
        m->role->roleProto = 2;
        m->role->level = static_cast<uint8_t>(level);
        m->role->attrPoint = points;
        m->role->coin = 100;
        m->role->diamond = 30;
        m->role->resetTimes = resets;
        m->attr = std::move(attrs);
        // The role module comes first, in the same order as the session's dispatch, because the
        // attribute module expects the new role record to be there.
        player->_Packet_999(*m);
        attribute->_Packet(*m);
    }
    // Returns void because ASSERT_TRUE leaves the function with a plain return.
    void Connect() {
        session = net::Session::instance();
        ASSERT_TRUE(session);
        // The callback is left empty: the test accepts on the server's side and then polls the
        // session until it reports the connection.
        session->Connect(server.host(), server.port(), [](net::Session&) {});
        ASSERT_TRUE(server.Accept());
        ASSERT_TRUE(Until([&] { return session->connected(); }));
    }
    // The next request the client sent, pings left out.
    uint16_t NextRequest() {
        // Stays 0 as the answer when no frame arrives, which no expected message ID matches.
        uint16_t id = 0;
        nettest::Bytes payload;
        // Pings and the union module's ask on the role record are passed over.
        while (server.ReadFrame(id, payload))
            if (id != net::CsPing::kID && id != net::CsUnionApplyTimes::kID && id != net::CsUnionInfo::kID) return id;
        return 0;
    }
    // The log is left as it is, so a LoggedIn check can also match a line written earlier in the
    // same test.
    void Clear() {
        events.clear();
        toasts.clear();
    }

    std::shared_ptr<Module_Player> player;
    std::shared_ptr<Module_Attribute> attribute;
    std::vector<std::string> events, toasts, log;
    std::deque<int> keys;  // one listener identity each
    nettest::ScriptedServer server;
    std::shared_ptr<net::Session> session;
};

// The role module handles the role message and the level-up first, so the attribute and settings modules that
// handle the same messages see the new record.
TEST_F(GrowthTest, RoleMessagesReachTheRoleModuleBeforeTheAttributeModule) {
    Connect();
    core::Game::onGameStarted();  // the session orders its handlers by priority once the game starts
    auto info = Make<net::ScRoleInfo>();
    info->role = Make<net::PRoleInfo>();
    info->role->level = 9;
    info->role->attrPoint = 2;
    // One rename already made is what the settings module should turn into its changedname flag.
    info->role->updateNameTimes = 1;
    info->attr = Attributes(10);
    server.SendMessage(*info);
    // The attribute record is the last thing to appear, so once it is there the role module has
    // handled the message as well.
    ASSERT_TRUE(Until([&] { return attribute->attrInfo() != nullptr; }));
    EXPECT_TRUE(player::Module_Set::instance()->changedname);

    int32_t levelSeen = 0;
    // The level is read inside the event. After the wait both handlers have run, and a check there
    // would pass in either order; here it shows 10 only if the role module went first.
    Listen<Module_Attribute>([&](auto& e) {
        if (e.moduleEvent == Module_Attribute::EventLevelUp) levelSeen = player->level();
    });
    auto up = Make<net::ScRoleLevelUp>();
    up->level = 10;
    // The points of a level-up are a gain and no new total: 2 held plus 3 gives 5.
    up->attrPoint = 3;
    // ID 2 is power, which goes from 10 to 13; oldPower must still show the 10.
    up->changeAttrs = {Item(2, {13, 1, 2})};
    server.SendMessage(*up);
    ASSERT_TRUE(Until([&] { return levelSeen != 0; }));
    EXPECT_EQ(levelSeen, 10);
    EXPECT_EQ(player->oldLv, 9);
    EXPECT_EQ(player->roleInfo()->attrPoint, 5);
    EXPECT_TRUE(player->isLevelUp);
    EXPECT_DOUBLE_EQ(attribute->oldPower, 10) << "taken before the level-up's changes";
    EXPECT_DOUBLE_EQ(attribute->attrInfo()->power[0], 13);

    // Entering asks for the experience effects.
    player->OnEnterGame();
    // The level-up and role messages caused no request that NextRequest would report before this
    // one.
    EXPECT_EQ(NextRequest(), net::CsRoleEffectList::kID);
}

TEST_F(GrowthTest, PurchasesSucceedOnlyOnZeroAndKeepBothGoldCountsTogether) {
    SendRole(1, 0);
    // The success stands last because it changes the gold for good, while the three refusals
    // before it expect the 100 of SendRole.
    const struct {
        int8_t result;
        bool bought;
        const char* toast;
    } coin[] = {{2, false, "200:21"}, {1, false, "204:4"}, {3, false, "204:4"}, {0, true, "200:7"}};
    for (const auto& c : coin) {
        Clear();
        auto m = Make<net::ScRoleBuyCoin>();
        m->result = c.result;
        // The refusals carry the new balance too, so only the result code can keep it from being
        // taken over.
        m->currentCoin = 5100;
        player->_Packet(*m);
        const uint32_t gold = c.bought ? 5100 : 100;
        // The gold is kept in the role record and in a count of its own; both, and the lookup by
        // currency, have to agree after each answer.
        EXPECT_EQ(player->roleInfo()->coin, gold) << int(c.result);
        EXPECT_EQ(player->coinCount(), gold) << int(c.result);
        EXPECT_EQ(player->GetMoneyCount(items::CurrencySubType::Gold), gold);
        EXPECT_EQ(events, c.bought ? std::vector<std::string>{"EventBuySuccessCoin"} : std::vector<std::string>{});
        EXPECT_EQ(toasts, std::vector<std::string>{c.toast});
    }
    // Four answers came in, but only the successful purchase counts toward the day.
    EXPECT_EQ(player->roleInfo()->dayBuyCoinTimes, 1);

    // Here the toast entry is the result code itself, for success as well: 5 shows "404:5" and 0
    // shows "404:0".
    const struct {
        int8_t result;
        std::vector<std::string> events;
        const char* toast;
    } fatigue[] = {{5, {}, "404:5"}, {0, {"EventPlayerFatigueChanged", "EventBuySuccessFatigue"}, "404:0"}};
    for (const auto& f : fatigue) {
        Clear();
        auto m = Make<net::ScRoleBuyFatigue>();
        m->result = f.result;
        m->curFatigue = 80;
        player->_Packet(*m);
        EXPECT_EQ(events, f.events) << int(f.result);
        EXPECT_EQ(toasts, std::vector<std::string>{f.toast});
    }
    EXPECT_EQ(player->roleInfo()->fatigue, 80);

    // A refusal takes its text by result code from table 9606, while success has a fixed text in
    // table 258.
    for (int8_t result : {3, 0}) {
        Clear();
        auto m = Make<net::ScBuyMoppingUp>();
        m->result = result;
        player->_Packet(*m);
        EXPECT_EQ(toasts, std::vector<std::string>{result == 0 ? "258:8" : "9606:3"});
    }
    EXPECT_EQ(player->roleInfo()->dayBuySweepTimes, 1);
}

TEST_F(GrowthTest, MoneyMessagesRaiseTheirChangeAndReportOnlyKeptCurrencies) {
    SendRole(1, 0);
    std::vector<uint32_t> insoul;
    // The hook stands in for the receiver of gained gold and records each amount handed over.
    Module_Player::Services::insoulGoldGain.Set([&](uint32_t gain) { insoul.push_back(gain); });  // forging not built
    int reports = 0;
    // Adds one per analytics call of the kind "event"; other calls leave the count alone.
    login::TalkingDataManager::library.Set([&](const login::AnalyticsCall& c) { reports += c.op == "event"; });
    std::vector<std::pair<items::CurrencySubType, int32_t>> changes;
    Listen<Module_Player>([&](auto& e) {
        // This form of any_cast throws when the type differs, so the test also fixes the types of
        // the parameters: the currency first, then a signed 32-bit change.
        if (e.moduleEvent == Module_Player::EventPlayerCurrencyChanged)
            changes.emplace_back(std::any_cast<items::CurrencySubType>(e.param1), std::any_cast<int32_t>(e.param2));
    });
    const auto money = [&](int8_t type, uint32_t num) {
        auto m = Make<net::ScRoleMoneyInfo>();
        m->type = type;
        m->num = num;
        player->_Packet(*m);
    };
    money(3, 30);  // emblems are bag items
    // The message carries the new balance and the event the difference: 150 against the role's 100
    // gives 50, and the next one, 100 against 150, gives -50.
    money(1, 150);
    money(1, 100);
    using C = items::CurrencySubType;
    // The emblems appear with their full 30, since the role record holds no earlier balance to
    // subtract from.
    EXPECT_EQ(changes, (std::vector<std::pair<C, int32_t>>{{C::Emblem, 30}, {C::Gold, 50}, {C::Gold, -50}}));
    EXPECT_EQ(insoul, std::vector<uint32_t>{50}) << "only a gain adds to the insoul's gold";
    EXPECT_EQ(player->coinCount(), 100u);
    // The two reports are the gold changes, the gain and the loss.
    EXPECT_EQ(reports, 2) << "the emblems' whole balance is no gain to report";
}

TEST_F(GrowthTest, ExperienceEffectsSkillsAndTheExperienceBar) {
    auto list = Make<net::ScRoleEffectList>();
    auto effect = Make<net::PEffect>();
    effect->id = 2;
    list->effectList = {effect};
    player->_Packet(*list);
    EXPECT_TRUE(player->isHaveExpCard);
    EXPECT_EQ(events, std::vector<std::string>{"EventHaveExpBuffList"});
    // A null toast means that none is expected. The two effects with a text use entry ID plus 4 of
    // table 205: 1 gives 5 and 4 gives 8. The IDs 0 and 9 lie outside and clear the flag silently.
    for (auto [id, toast] : {std::pair<uint8_t, const char*>{0, nullptr}, {1, "205:5"}, {4, "205:8"}, {9, nullptr}}) {
        Clear();
        // Set again for each case, because the case before has cleared it and the check below
        // would then pass without the handler doing anything.
        player->isHaveExpCard = true;
        auto lost = Make<net::ScRoleEffectLost>();
        lost->effectId = id;
        player->_Packet(*lost);
        EXPECT_FALSE(player->isHaveExpCard) << int(id);
        EXPECT_EQ(events, std::vector<std::string>{"EventNoExpBuffList"});
        EXPECT_EQ(toasts, toast ? std::vector<std::string>{toast} : std::vector<std::string>{}) << int(id);
    }

    auto skills = Make<net::ScSkillInfo>();
    // Skill 11 has an addition to read back; skill 12 starts at level 1 and is raised below.
    skills->skills = {Skill(11, 1, 2500), Skill(12, 1)};
    player->_Packet_999(*skills);
    EXPECT_DOUBLE_EQ(player->GetSkillDamageAddtion(11), 0.25);
    EXPECT_DOUBLE_EQ(player->GetSkillDamageAddtion(99), 0);
    // The level in the answer is the new level and no increment, so skill 12 goes from 1 straight
    // to 3.
    const auto addPoint = [&](int8_t result, int32_t id, uint8_t level) {
        auto m = Make<net::ScSkillAddPoint>();
        m->result = result;
        m->skillId = id;
        m->curLv = level;
        player->_Packet_999(*m);
    };
    addPoint(0, 12, 3);
    addPoint(0, 13, 1);  // learned now
    addPoint(0, 99, 1);  // no skill of the table
    addPoint(1, 14, 1);  // refused
    // Skills 11 and 12 from the list and the newly learned 13; neither 99 nor the refused 14 was
    // added.
    ASSERT_EQ(player->skills().size(), 3u);
    EXPECT_EQ(player->skills()[1]->level, 3);
    EXPECT_EQ(player->skills()[2]->skillId, 13);

    // The bar moves in tenths, rounded to the nearest: of the 100 experience in level 1, 44 shows
    // 0.4, 45 already shows 0.5, and 100 fills it.
    for (auto [exp, bar] : {std::pair{44u, 0.4f}, {45u, 0.5f}, {100u, 1.0f}})
        EXPECT_FLOAT_EQ(Module_Player::GetExpBarProgress(1, exp), bar) << exp;
}

TEST_F(GrowthTest, SpentPointsFallByWhatWasSentOnceAndNeverBelowZero) {
    Connect();
    SendRole(5, 12, Attributes(10));
    EXPECT_TRUE(attribute->NeedNotice());
    // The three arguments are points for separate attributes. Their sum, 3 + 0 + 2 = 5, is
    // remembered until the answer arrives, because the answer does not repeat it.
    EXPECT_TRUE(attribute->SendAddAttr(3, 0, 2));
    EXPECT_EQ(NextRequest(), net::CsAddCustomAttr::kID);
    EXPECT_FALSE(attribute->SendAddAttr(1, 1, 1)) << "one request waits for its answer";
    auto answer = Make<net::ScAddCustomAttr>();
    attribute->_Packet(*answer);  // success without changes
    // 12 held less the 5 that were sent. The refused second request of 3 points must not have
    // replaced the remembered sum.
    EXPECT_EQ(player->roleInfo()->attrPoint, 7);
    EXPECT_EQ(events, std::vector<std::string>{"EventAddSuccess"});

    // A refusal frees the next request and changes nothing.
    Clear();
    // That this request goes out shows that the success above ended the waiting.
    EXPECT_TRUE(attribute->SendAddAttr(1, 0, 0));
    // The message object is reused throughout this test, so each step sets the result it needs.
    answer->result = 2;
    attribute->_Packet(*answer);
    EXPECT_EQ(player->roleInfo()->attrPoint, 7);
    EXPECT_EQ(events, std::vector<std::string>{"EventAddFailed"});

    // More points confirmed than the role holds leave none, not a wrapped count.
    EXPECT_TRUE(attribute->SendAddAttr(9, 0, 0));
    answer->result = 0;
    // Two IDs in one answer, power and attack, show that each item reaches its own field.
    answer->changeAttrs = {Item(2, {19, 0, 0}), Item(7, {40, 0, 0})};
    attribute->_Packet(*answer);
    EXPECT_EQ(player->roleInfo()->attrPoint, 0);
    EXPECT_FALSE(attribute->NeedNotice());
    EXPECT_DOUBLE_EQ(attribute->attrInfo()->power[0], 19);
    EXPECT_DOUBLE_EQ(attribute->attrInfo()->attack[0], 40);

    // A reset gives the server's points and record; a refusal carries its code.
    Clear();
    auto reset = Make<net::ScResetCustomAttrs>();
    reset->result = 1;
    // The refused reset has neither points nor a record, and the event list shows that it ends
    // with the failure alone.
    attribute->_Packet(*reset);
    EXPECT_EQ(events, std::vector<std::string>{"EventResetAttributeFailed"});
    reset->result = 0;
    // The 12 replaces the count, which stood at 0 after the step before, and the new record puts
    // power back from 19 to 10.
    reset->attrPoint = 12;
    reset->roleAttrs = Attributes(10);
    attribute->_Packet(*reset);
    EXPECT_EQ(player->roleInfo()->attrPoint, 12);
    EXPECT_DOUBLE_EQ(attribute->attrInfo()->power[0], 10);
}

TEST_F(GrowthTest, AttributeChangesNameKnownFieldsAndWaitForTheRecord) {
    auto change = Make<net::ScRoleAttrChange>();
    change->changeAttrs = {Item(2, {5, 5, 5})};
    attribute->_Packet(*change);  // before any record: nothing to change
    EXPECT_FALSE(attribute->attrInfo());
    // The change is dropped with a log line, and no record is made up from the few attributes it
    // names.
    EXPECT_TRUE(LoggedIn(log, "before the attribute record"));

    SendRole(1, 0, Attributes(10));
    // A copy is needed: changes are written into the record in place, so a kept pointer would
    // compare the record with itself.
    const auto before = attribute->attrInfo()->Clone();
    Clear();
    // None of the three IDs has a field, ID 6 included, although the record has a maxMp. The event
    // is still raised, once for the whole message.
    change->changeAttrs = {Item(6, {9, 9, 9}), Item(24, {9, 9, 9}), Item(1, {9, 9, 9})};
    attribute->_Packet(*change);
    EXPECT_EQ(events, std::vector<std::string>{"EventChangeAttribute"});
    EXPECT_EQ(attribute->attrInfo()->maxMp, before->maxMp);
    EXPECT_EQ(attribute->attrInfo()->power, before->power);

    // A later item wins; a short value list sets what it carries.
    attribute->ChangeAttribute({Item(23, {1, 2, 3}), Item(23, {7}), Item(5, {})});
    EXPECT_EQ(attribute->attrInfo()->elementDefenseIce, (std::vector<double>{7, 2, 3}));
    EXPECT_EQ(attribute->attrInfo()->maxHp, before->maxHp);

    // The game data reset drops the record and frees a waiting request.
    attribute->SendAddAttr(1, 0, 0);
    attribute->OnGameDataReset();
    EXPECT_FALSE(attribute->attrInfo());
    EXPECT_TRUE(attribute->SendAddAttr(1, 0, 0));
}

TEST_F(GrowthTest, TheOwnCreatureRecordCarriesTheRoleAndLeavesItsTemplate) {
    SendRole(4, 0, Attributes(10));
    auto buffs = Make<net::ScRoleBuffList>();
    buffs->buffs = {21, 22};
    player->_Packet(*buffs);
    auto skills = Make<net::ScSkillInfo>();
    skills->skills = {Skill(11, 2), Skill(12, 1)};
    player->_Packet_999(*skills);

    // Through the hook battles call, with the class of the role.
    const auto a = combat::Creature::playerCreatureInfo(-1, true, true);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->ID, 2);
    // Strength, health and attack come from the role's power, maximum health and attack, which
    // Attributes(10) sets to 10, 13 and 14, in place of the class record's 1, 50 and 5.
    EXPECT_EQ(a->strength, 10);
    EXPECT_EQ(a->maxHealth, 13);
    EXPECT_EQ(a->health, 13);
    EXPECT_EQ(a->attack, 14);
    EXPECT_DOUBLE_EQ(a->maxRage, 100);
    EXPECT_EQ(a->level, 9) << "the class record's level, not the role's";
    EXPECT_EQ(a->weaponID, 7) << "nothing worn: the class record's weapon";
    EXPECT_EQ(a->bulletCount, 5);
    EXPECT_EQ(a->maxEnergy, 100);
    // The role's buffs replace the class record's list {3} and are not added to it.
    EXPECT_EQ(a->buffs, (std::vector<int32_t>{21, 22}));
    ASSERT_TRUE(a->skills);
    ASSERT_EQ(a->skills->size(), 2u);
    // Compares pointers: a battle can change its skill objects without touching those the role
    // module holds.
    EXPECT_NE((*a->skills)[0], player->skills()[0]) << "a copy of the role's skills";

    // With both flags off the lists are absent altogether; the class record's buff 3 does not show
    // through either.
    const auto b = player->BuildPlayerInfo(2, false, false);
    EXPECT_FALSE(b->buffs);
    EXPECT_FALSE(b->skills);
    buffs->buffs.clear();
    player->_Packet(*buffs);
    // An empty list is not the same as none: the role without buffs gives an empty list when buffs
    // are asked for, and the class record's 3 stays out.
    EXPECT_EQ(player->BuildPlayerInfo(2, true, true)->buffs, std::vector<int32_t>{});
    // Read from the config manager after several records were built. The class record still has
    // its own values, so each build works on a copy.
    const auto row = boot::ConfigManager::Get<combat::CreatureInfo>(2);
    EXPECT_EQ(row->strength, 1);
    EXPECT_EQ(row->attack, 5);
    EXPECT_EQ(row->buffs, std::vector<int32_t>{3});

    // There is no class record 5, so the result is null and the log names the ID.
    EXPECT_FALSE(player->BuildPlayerInfo(5, true, true));
    EXPECT_TRUE(LoggedIn(log, "could not find template config: 5"));
}

TEST_F(GrowthTest, OtherPlayersRecordsComeFromTheirBattleData) {
    auto match = Make<net::PMatchInfo>();
    match->roleProto = 2;
    match->attrInfo = Attributes(20);
    match->fashion = Make<net::PFashion>();
    match->fashion->weapon = 1002;
    // The off hand is looked up in the same weapon record as the main hand, which lists 1001 and
    // 1002 only.
    match->fashion->gun = 555;  // no weapon item
    match->buffs = {4};
    match->elementType = 3;
    match->energy = 30;
    // Names power, as the attribute record does, but is meant for later use: the strength below
    // stays at 20 and the list is handed on as it came.
    match->awakeChangeAttr = {Item(2, {1, 0, 0})};
    // Goes through the hook that battle levels use, while the cases further down call the role
    // module's overloads directly.
    const auto m = combat::BattleLevelServices::matchPlayerInfo(*match);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->strength, 20);
    EXPECT_EQ(m->weaponID, 7);
    EXPECT_EQ(m->weaponItemID, 1002);
    EXPECT_EQ(m->offWeaponItemID, 0) << "no weapon entry: the class record's hand";
    EXPECT_TRUE(LoggedIn(log, "invalid off weapon item:<b>[555]</b>"));
    EXPECT_EQ(m->elementType, 3);
    EXPECT_EQ(m->energy, 30);
    EXPECT_EQ(m->buffs, std::vector<int32_t>{4});
    EXPECT_FALSE(m->skills) << "an empty skill list gives none";
    EXPECT_EQ(m->awakeChangeAttr, match->awakeChangeAttr);

    // Has skills but no attributes and no fashion, which shows that these parts of a player's data
    // may be missing.
    auto member = Make<net::PTeamMemberInfo>();
    member->roleProto = 2;
    member->skills = {Skill(11, 1), Skill(12, 2)};
    // The first flag is off and the second on: the member gets skills and no buffs.
    const auto t = player->BuildPlayerInfo(*member, false, true);
    ASSERT_TRUE(t && t->skills);
    EXPECT_EQ(t->skills->size(), 2u);
    EXPECT_FALSE(t->buffs);
    EXPECT_EQ(t->strength, 1) << "no attributes: the class record's";

    // This kind of record brings a class and a look; even with both flags on there are no buffs to
    // take over.
    auto display = Make<net::PMatchProcessInfo>();
    display->roleProto = 2;
    display->fashion = Make<net::PFashion>();
    display->fashion->weapon = 1001;
    const auto d = player->BuildPlayerInfo(*display, true, true);
    ASSERT_TRUE(d);
    EXPECT_EQ(d->weaponItemID, 1001);
    EXPECT_FALSE(d->buffs);
    // The same match data with a class that has no record: null again, and this time the log line
    // also names the kind of message.
    match->roleProto = 6;
    EXPECT_FALSE(player->BuildPlayerInfo(*match, true, true));
    EXPECT_TRUE(LoggedIn(log, "from PMatchInfo failed, could not find proto template config: 6"));
}

TEST_F(GrowthTest, AttributeValuesAreRoundedAndFormattedByKind) {
    using player::AttributeForShow;
    // The ID and the type together choose the format. ID 10 is shown as a percentage with two
    // decimals, ID 7 as a whole number and ID 16 with its decimals, while type 2 makes a
    // percentage of ID 7 too. Whole numbers round halves to the even neighbour, so 12.5 gives 12
    // and 13.5 gives 14.
    const struct {
        uint16_t id;
        uint8_t type;
        double value;
        const char* shown;
    } cases[] = {{10, 1, 0.12346, "12.35 %"},
                 {7, 1, 12.5, "12"},
                 {7, 1, 13.5, "14"},
                 {16, 1, 1.25, "1.25"},
                 {7, 2, 0.5, "50.00 %"}};
    for (const auto& c : cases) {
        auto a = std::make_shared<items::ItemAttachAttr>(items::ItemAttachAttr{c.id, c.type, c.value});
        EXPECT_EQ(AttributeForShow::ValueString(a), c.shown) << c.id << " " << c.value;
    }
    auto power = std::make_shared<items::ItemAttachAttr>(items::ItemAttachAttr{10, 1, 0.12346});
    // The value itself is rounded to four decimals, which is what makes the percentage end in .35.
    EXPECT_DOUBLE_EQ(AttributeForShow(power).Value(), 0.1235);
    // The name is entry 10 of text table 299, the entry being the attribute's ID.
    EXPECT_EQ(AttributeForShow(power).ToString(), "299:10+12.35 %");
    // A null attribute gives an empty string and is not followed.
    EXPECT_EQ(AttributeForShow::TypeString(std::shared_ptr<items::ItemAttachAttr>()), "");

    const auto show = [](uint16_t id, double v) {
        return std::make_shared<AttributeForShow>(
            std::make_shared<items::ItemAttachAttr>(items::ItemAttachAttr{id, 1, v}));
    };
    // Both sides are rounded before the subtraction: 14 - 10 = 4, where the raw difference of 3.3
    // would round to 3.
    const auto d = show(7, 13.5) - show(7, 10.2);
    ASSERT_TRUE(d);
    EXPECT_DOUBLE_EQ(d->Attribute->value, 4);
    // Attributes with different IDs have no difference, and the result is null.
    EXPECT_FALSE(show(7, 1) - show(8, 1));

    // An item without grown attributes, and a missing second item, both count as having no
    // attributes.
    auto bare = Make<net::PItem>();
    EXPECT_TRUE(player::AttributePreviewDetail::GetAllChangeAttributes(bare, bare).empty());
    EXPECT_TRUE(player::AttributePreviewDetail::GetAllChangeAttributes(bare, nullptr).empty());

    // Two items' fixed attributes: the first item's IDs, then the second's new ones; pairs of nothing skipped.
    const auto item = [](std::vector<std::pair<uint16_t, double>> fixed) {
        auto i = Make<net::PItem>();
        // The fixed attributes sit two records deep, and each level has to be made before the list
        // can be filled.
        i->growAttr = Make<net::PItemGrowAttr>();
        i->growAttr->equipAttr = Make<net::PEquipAttr>();
        for (auto [id, v] : fixed) {
            auto a = Make<net::PItemAttachAttr>();
            a->id = id;
            a->value = v;
            i->growAttr->equipAttr->fixedAttrs.push_back(a);
        }
        return i;
    };
    // ID 7 is in both items and gives one entry, 100 to 120. ID 16 goes from 0 to -1, has nothing
    // above zero on either side and is left out. ID 15 is new in the second item, so its old value
    // is 0 and it comes after the first item's IDs.
    const auto list = player::AttributePreviewDetail::GetAllChangeAttributes(item({{7, 100}, {16, 0}}),
                                                                             item({{15, 5}, {7, 120}, {16, -1}}));
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, 7);
    EXPECT_DOUBLE_EQ(list[0].oldValue, 100);
    EXPECT_DOUBLE_EQ(list[0].newValue, 120);
    EXPECT_EQ(list[1].id, 15);
    EXPECT_DOUBLE_EQ(list[1].oldValue, 0);
}

TEST_F(GrowthTest, TheLevelUpPopupComparesBeforeAndAfterOnce) {
    SendRole(9, 2, Attributes(10));
    auto up = Make<net::ScRoleLevelUp>();
    up->level = 10;
    up->attrPoint = 3;
    // A fraction, to show that the popup prints the decimals of an attribute and does not cut them
    // off.
    up->changeAttrs = {Item(2, {12.5, 0, 0})};
    // The order matters here as well: the role module stores the old level and sets isLevelUp,
    // then the attribute module keeps the old values before it applies the changes.
    player->_Packet_999(*up);
    attribute->_Packet(*up);

    auto window = OpenAndWait("window_testA");
    ASSERT_TRUE(window);
    auto root = window->gameObject();
    auto panel = engine::GameObject::CreateChild(root, "upLvPanel");
    panel->AddComponent<engine::RectTransform>();
    // The button sits on the panel itself, so a click on the panel closes the popup.
    auto close = panel->AddComponent<engine::Button>();
    // The popup finds its rows and texts by these names. In each row "Text" takes the value before
    // the level-up and "Text1" the one after.
    for (const char* row : {"dengji", "qiannengdian", "liliang", "jiqiao", "tili"}) {
        auto r = engine::GameObject::CreateChild(panel, row);
        r->AddComponent<engine::RectTransform>();
        for (const char* t : {"Text", "Text1"}) {
            auto text = engine::GameObject::CreateChild(r, t);
            text->AddComponent<engine::RectTransform>();
            text->AddComponent<engine::Text>();
        }
    }
    auto popup = ui::SubWindowBase::CreateSubWindow<player::SubWindow_LevelUp>(window, panel);
    ASSERT_TRUE(popup);
    EXPECT_TRUE(popup->Initialize());
    const auto shown = [&](const std::shared_ptr<engine::Text>& t) { return t ? t->text() : "<none>"; };
    EXPECT_EQ(shown(popup->m_levelBefore), "9");
    EXPECT_EQ(shown(popup->m_levelNow), "10");
    EXPECT_EQ(shown(popup->m_pointsBefore), "2");
    // The gain of 3 added to the 2 points held before.
    EXPECT_EQ(shown(popup->m_pointsNow), "5");
    EXPECT_EQ(shown(popup->m_powerBefore), "10");
    EXPECT_EQ(shown(popup->m_powerNow), "12.5");
    // Showing the popup uses up the flag, so one level-up is shown once.
    EXPECT_FALSE(player->isLevelUp);
    // The marker would be overwritten if the second call filled the texts again.
    popup->m_levelNow->SetText("x");
    EXPECT_FALSE(popup->Initialize()) << "already shown";
    EXPECT_EQ(shown(popup->m_levelNow), "x");
    close->Click();
    EXPECT_FALSE(popup->isInit);
    EXPECT_FALSE(panel->activeSelf()) << "the close click puts the popup away";
    popup->Destroy();
}

TEST_F(GrowthTest, TheSettingsPageReportsRedeemCodesAndAnUnboundAccount) {
    auto set = player::Module_Set::instance();
    std::vector<int32_t> results;
    // Both kinds of event go into one list to keep their order. The casts throw on another type: a
    // code's result is an int8_t in the second parameter, a binding's an int32_t in the first.
    Listen<player::Module_Set>([&](auto& e) {
        if (e.moduleEvent == player::Module_Set::EventBangAward) results.push_back(std::any_cast<int8_t>(e.param2));
        if (e.moduleEvent == player::Module_Set::EventBindAccount) results.push_back(std::any_cast<int32_t>(e.param1));
    });
    for (int8_t r : {0, 1, 10, 11}) {
        auto m = Make<net::ScSystemCodeReward>();
        m->result = r;
        set->_Packet(*m);
    }
    // All four codes raise an event, but only two of them show a toast.
    EXPECT_EQ(toasts, (std::vector<std::string>{"221:35", "221:71"}));
    // An empty signature is replaced by a text from the table; any other, like "hi" below, is
    // shown as it is.
    EXPECT_EQ(player::Module_Set::SetSignTxt(""), "221:72");
    EXPECT_EQ(player::Module_Set::SetSignTxt("hi"), "hi");
    // Without an account the answer comes at once as -1, the last entry of the list below.
    set->Bang_Acount("name01", "secret", true);  // no account logged in
    EXPECT_EQ(results, (std::vector<int32_t>{0, 1, 10, 11, -1}));
}

// The attribute page from its template: points moved by click and hold within what the role holds, the health
// preview, the save confirmation and its answers, and the reset panel's gate and price.
// Numbers out of range from the server (NaN, infinities, beyond any attribute) arrive as 0 with a line naming the
// module and the field, through the session's dispatch; the attribute page then shows them without a conversion
// of its own going wrong, and a preview multiplies no hostile rate.
TEST_F(GrowthTest, HostileNumbersFromTheServerArriveAsZeroWithALine) {
    // The page is opened from its real template, which has to be available before OpenAndWait asks
    // for it.
    Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/window_attribute", "window_attribute");
    Connect();
    core::Game::onGameStarted();
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    // Sent first, so the rates are already replaced when the page computes its preview from them.
    auto settings = Make<net::ScSystemSetting>();
    settings->energyToHp = std::numeric_limits<float>::infinity();
    settings->powerToAttack = std::numeric_limits<float>::quiet_NaN();
    server.SendMessage(*settings);
    auto info = Make<net::ScRoleInfo>();
    info->role = Make<net::PRoleInfo>();
    info->role->roleName = "Hero";
    // With 3 points free, the click on plus further down has something to spend and the preview
    // really runs.
    info->role->level = 5;
    info->role->attrPoint = 3;
    info->attr = Attributes(10);
    // One kind of bad number per field, so a check that catches only NaN or only infinities would
    // fail on another. 1e300 is finite and merely far too large.
    info->attr->power = {nan, 0, 0};
    info->attr->attack = {inf, 0, 0};
    info->attr->defense = {-inf, 0, 0};
    info->attr->maxHp = {1e300, 0, 0};
    server.SendMessage(*info);
    ASSERT_TRUE(Until([&] { return attribute->attrInfo() != nullptr; }));
    auto change = Make<net::ScRoleAttrChange>();
    // The three values of one item are each out of range, and each has to be replaced on its own.
    change->changeAttrs = {Item(14, {inf, nan, -1e12})};
    server.SendMessage(*change);
    // The field of a change item is called "value", so this line can come only from the last
    // message and not from the two before it.
    ASSERT_TRUE(Until([&] { return LoggedIn(log, "the server's value"); }));

    const auto& a = *attribute->attrInfo();
    EXPECT_EQ(a.power, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(a.attack[0], 0);
    EXPECT_EQ(a.defense[0], 0);
    EXPECT_EQ(a.maxHp[0], 0);
    // Attributes(10) had given this field a first value above zero, so the zeros show that the
    // change was applied with the replaced numbers and not dropped.
    EXPECT_EQ(a.bone, (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(a.energy[0], 12) << "a number in range is kept";
    for (const char* line : {"Module_Global: the server's powerToAttack NaN is out of range; 0 is used",
                             "Module_Player: the server's attack Infinity is out of range; 0 is used",
                             "the server's maxHp 1E+300 is out of range"})
        EXPECT_TRUE(LoggedIn(log, line)) << line;

    auto w = OpenAndWait<player::Window_Attribute>(player::Window_Attribute::kName);
    ASSERT_TRUE(w);
    Settle();
    const auto text = [](const std::shared_ptr<engine::Text>& t) { return t ? t->text() : "<none>"; };
    EXPECT_EQ(text(w->m_attack), "0");
    EXPECT_EQ(text(w->m_maxHp), "0");
    auto& energy = w->m_rows[player::Window_Attribute::Energy];
    // One point at a rate of 0 adds nothing: 0 + 1 * 0 stays 0.
    energy.plus->Click();
    EXPECT_EQ(text(w->m_maxHp), "0") << "no health from a rate that was out of range";
}

TEST_F(GrowthTest, TheAttributePageMovesPointsPreviewsAndPricesTheReset) {
    Download(std::filesystem::path(GAME_SOURCE_DIR) / "data/bundles/window_attribute", "window_attribute");
    auto settings = Make<net::ScSystemSetting>();
    settings->energyToHp = 12;
    settings->powerToAttack = 2;
    // The entries are out of order on purpose. A lookup by position would give a first reset the
    // price 40, a lookup by count gives 20.
    for (auto [times, price] : {std::pair<uint32_t, uint16_t>{2, 40}, {1, 20}}) {
        auto p = Make<net::PResetPrice>();
        p->times = times;
        p->price = price;
        settings->resetPrice.push_back(p);
    }
    global::Module_Global::instance()->_Packet(*settings);
    SendRole(5, 12, Attributes(10));
    auto w = OpenAndWait<player::Window_Attribute>(player::Window_Attribute::kName);
    ASSERT_TRUE(w);
    Settle();
    const auto text = [](const std::shared_ptr<engine::Text>& t) { return t ? t->text() : "<none>"; };
    EXPECT_EQ(text(w->m_name), "Hero");
    EXPECT_EQ(text(w->m_level), "5");
    EXPECT_EQ(text(w->m_pointsLeft), "12");
    EXPECT_EQ(text(w->m_hint), "212:28");
    auto& energy = w->m_rows[player::Window_Attribute::Energy];
    auto& power = w->m_rows[player::Window_Attribute::Power];
    EXPECT_EQ(text(energy.value), "12");
    EXPECT_FALSE(energy.minus->interactable()) << "no points put yet";
    // A click on a disabled button must change nothing; otherwise the points could go below what
    // the role has.
    energy.minus->Click();
    EXPECT_EQ(text(energy.value), "12");

    for (int i = 0; i < 10; ++i) energy.plus->Click();
    EXPECT_EQ(text(energy.value), "22");
    EXPECT_EQ(text(energy.tentative), "10");
    // The health starts at 13, so the preview is 13 + 10 * 12 = 133.
    EXPECT_EQ(text(w->m_maxHp), "133") << "10 points of energy at 12 health each";
    // Held: changePoint points a frame, never more than the two left.
    w->changePoint = 5;
    auto hold = ui::EventTriggerListener::Get(power.plus->gameObject());
    for (int i = 0; i < 3; ++i) hold->onPress(power.plus->gameObject());
    EXPECT_EQ(text(power.tentative), "2");
    EXPECT_EQ(text(w->m_pointsLeft), "0");
    EXPECT_EQ(text(w->m_hint), "212:29");
    EXPECT_FALSE(power.plus->interactable());
    EXPECT_TRUE(w->m_saveBtn->gameObject()->activeSelf());

    w->m_saveBtn->Click();
    EXPECT_TRUE(w->m_savePanel->gameObject()->activeSelf());
    // Index 2 is the row of energy, and the panel compares the role's value with the one after
    // saving.
    EXPECT_EQ(text(w->m_before[2]), "12");
    EXPECT_EQ(text(w->m_after[2]), "22");
    w->m_saveConfirm->Click();
    // The sum waiting for an answer: 10 for energy and 2 for power.
    EXPECT_EQ(attribute->addPoint(), 12) << "the distribution went to the module";
    auto failed = Make<net::ScAddCustomAttr>();
    failed->result = 3;
    // Besides showing nothing, the refusal ends the waiting; without it the next request would be
    // turned down.
    attribute->_Packet(*failed);
    EXPECT_TRUE(toasts.empty()) << "an unknown refusal shows nothing";
    // Sends the same distribution as the page had, this time directly through the module.
    EXPECT_TRUE(attribute->SendAddAttr(2, 0, 10));
    auto done = Make<net::ScAddCustomAttr>();
    done->changeAttrs = {Item(4, {22, 0, 0})};
    attribute->_Packet(*done);
    EXPECT_EQ(toasts, std::vector<std::string>{"212:33"});
    // The 22 is now the role's own value from the answer, so the tentative part is empty again.
    EXPECT_EQ(text(energy.value), "22");
    EXPECT_EQ(text(energy.tentative), "");
    EXPECT_EQ(w->totalPoint, 0);

    // Points spent: the reset panel with the price of the next reset, found by its count.
    w->m_resetBtn->Click();
    EXPECT_TRUE(w->m_resetPanel->gameObject()->activeSelf());
    // The role has made no reset yet, so the next is the first and the entry with count 1 applies.
    EXPECT_EQ(w->diamondPay, 20);
    w->m_resetPanel->gameObject()->SetActive(false);
    // The next reset would be the eighth, and the list ends at 2.
    player->roleInfo()->resetTimes = 7;  // past the list: the first entry's price
    w->m_resetBtn->Click();
    EXPECT_EQ(w->diamondPay, 40);
    toasts.clear();
    w->m_resetConfirm->Click();
    EXPECT_EQ(toasts, std::vector<std::string>{"200:21"}) << "30 diamonds for a reset of 40";

    // Nothing spent at level 1: the reset is refused before its panel.
    w->m_resetPanel->gameObject()->SetActive(false);
    // Gives the role a fresh record with no points, so the level and the spent points change
    // together.
    SendRole(1, 0, Attributes(10));
    // The page is closed and opened again so that it starts from the new role.
    ui::Window::Hide(player::Window_Attribute::kName, true);
    Settle();
    w = OpenAndWait<player::Window_Attribute>(player::Window_Attribute::kName);
    Settle();
    toasts.clear();
    w->OpenReset();
    EXPECT_EQ(toasts, std::vector<std::string>{"212:21"});
    EXPECT_FALSE(w->m_resetPanel->gameObject()->activeSelf());
}

}  // namespace
}  // namespace featuretest
