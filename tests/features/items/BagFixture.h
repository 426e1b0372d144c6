#pragma once
// The composed client with the bag and warehouse modules made, a small item table, and a scripted game server
// that sees the requests; server messages are handed to the session's dispatch as the frame would.
#include <algorithm>
#include <any>
#include <type_traits>
#include <map>
#include <tuple>
#include <utility>
#include <string>
#include <vector>

#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "core/Game.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/EventManager.h"
#include "engine/assets/AssetObject.h"
#include "combat/action/WeaponAttribute.h"
#include "features/items/EvolveEquipInfo.h"
#include "features/items/IntentifyEquipInfo.h"
#include "features/global/Module_Global.h"
#include "features/records/ItemConfigs.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/player/Module_Player.h"
#include "net/ScriptedServer.h"
#include "net/Session.h"
#include "net/messages/Group01_Login.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Group05_System.h"
#include "net/messages/Group11_Labyrinth.h"
#include "net/messages/Group18_Skill.h"
#include "net/messages/Group24_Union.h"
#include "net/messages/Records.h"
#include "ui/window/WindowFixture.h"

namespace itemtest {

using items::ItemList;
using items::Module_Cangku;
using items::Module_Equip;
using items::PItemPtr;
using items::PropType;

// The item table of these tests, by type ID.
struct ItemRow {
    int32_t id;
    PropType type;
    int32_t subType;
    int32_t lable = 0;
    uint8_t sex = 2;
    std::vector<int32_t> proto = {};
    uint32_t exp = 0;
    int32_t quality = 1;
    int32_t compose = 0;
    uint32_t days = 0;
};

inline const ItemRow kItems[] = {
    {1, PropType::Currency, 1},
    {2, PropType::Currency, 2},
    {3, PropType::Currency, 3, 1},
    {7, PropType::Currency, 7, 1},
    {801, PropType::LabyrinthProp, 1},
    {1001, PropType::Weapon, 1, 2},
    {1002, PropType::Weapon, 2, 2},
    {1003, PropType::Weapon, 1, 2},
    {1100, PropType::Weapon, 100, 2},
    {3001, PropType::FashionCloth, 5, 2},
    {3002, PropType::FashionCloth, 5, 2, 0, {1}},
    {3003, PropType::FashionCloth, 5, 2, 0, {3}},
    {3008, PropType::FashionCloth, 8, 2},
    {2001, PropType::Rune, 1, 3},
    {10101, PropType::IntentyProp, 0, 4, 2, {}, 100},
    {10104, PropType::IntentyProp, 0, 4, 2, {}, 100},
    {10105, PropType::IntentyProp, 0, 4, 2, {}, 300},
    {11001, PropType::EvolveProp, 0, 4},
    {11002, PropType::EvolveProp, 0, 4},
    {12001, PropType::Debris, 1, 5, 2, {}, 0, 1, 1},
    {5001, PropType::UseableProp, 1, 1},
    {6001, PropType::Pet, 0},
    {4001, PropType::Sundries, 0, 1, 2, {3}},
    {4002, PropType::Sundries, 0, 1, 2, {}, 0, 1, 0, 7},
    {10, PropType::Sundries, 0, 1, 2, {}, 0, 5},
    {20, PropType::Sundries, 0, 1, 2, {}, 0, 5},
    {30, PropType::Sundries, 0, 1, 2, {}, 0, 3},
};

class BagTest : public windowtest::WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        LoadTables();
        core::Game::Initialize();
        core::LogicObject::CreateModules();
        bag = Module_Equip::instance();
        ware = Module_Cangku::instance();
        ASSERT_TRUE(bag && ware && player::Module_Player::instance());
        core::EventManager::AddModuleListener(core::ModuleEvent::GLOBAL,
                                              core::Handler::BindEvent<core::ModuleEventOf<global::Module_Global>>(
                                                  this, &toasts, [this](core::ModuleEventOf<global::Module_Global>& e) {
                                                      const auto* text = std::any_cast<std::string>(&e.param1);
                                                      if (e.moduleEvent == global::Module_Global::EventShowMessage)
                                                          toasts.push_back(text ? *text : "");
                                                  }));
        // One listener per module class, each under a key of its own.
        const auto record = [this](auto tag, const void* key) {
            using M = typename decltype(tag)::type;
            core::EventManager::AddModuleListener(
                core::ModuleEvent::GLOBAL,
                core::Handler::BindEvent<core::ModuleEventOf<M>>(this, key, [this](core::ModuleEventOf<M>& e) {
                    events.push_back(e.moduleEvent);
                    last[e.moduleEvent] = {e.param1, e.param2, e.param3, e.param4};
                    lastMsg[e.moduleEvent] = e.msg;
                }));
        };
        record(std::type_identity<Module_Equip>{}, &events);
        record(std::type_identity<Module_Cangku>{}, &last);
        session = net::Session::instance();
        ASSERT_TRUE(session);
        session->Connect(server.host(), server.port(), [](net::Session&) {});
        // The connect runs on its own thread: on a loaded machine it may take far longer than a frame wait.
        ASSERT_TRUE(server.Accept(kBackgroundWorkLimit));
        ASSERT_TRUE(StepUntil([&] { return session->connected(); }, [this] { Frames(1); }));
        Role(1, 1);
    }
    void TearDown() override {
        if (session) session->Disconnect();
        session.reset();
        bag.reset();
        ware.reset();
        WindowTest::TearDown();
    }

    // Table 216 (compose), 400, 10100 and 10101 answer "table:row"; the items above; three weapon strengthen rows.
    static void LoadTables(const std::vector<std::shared_ptr<engine::AssetObject>>& more = {}) {
        boot::ConfigTexts texts;
        texts.name = "config_configtexts";
        for (int32_t table : {216, 400, 10100, 10101}) texts.items.push_back(TextTable(table));
        items::PropItemInfos props;
        props.name = "config_propiteminfos";
        for (const auto& row : kItems) {
            auto r = std::make_shared<items::PropItemInfo>();
            r->ID = row.id;
            r->itemType = row.type;
            r->subType = row.subType;
            r->lableType = row.lable;
            r->sex = row.sex;
            r->swallowedExpr = row.exp;
            r->quality = row.quality;
            r->compose = row.compose;
            r->timeLimit = row.days;
            if (!row.proto.empty()) {
                r->proto.emplace();
                for (int32_t p : row.proto) r->proto->push_back(static_cast<items::CreatureVocationType>(p));
            }
            props.items.push_back(r);
        }
        forging::IntentifyEquipInfos rows;
        rows.name = "config_intentifyequipinfos";
        const std::pair<int32_t, int32_t> levels[] = {{100, 50}, {300, 80}, {600, 120}};
        for (int32_t i = 0; i < 3; ++i) {
            auto r = std::make_shared<forging::IntentifyEquipInfo>();
            r->ID = i + 1;
            r->type = items::EquipType::Weapon;
            r->level = i + 1;
            r->exp = levels[i].first;
            r->costNumber = levels[i].second;
            rows.items.push_back(r);
        }
        // Recipe 1: five debris 12001 make a katana (written by hand: the list of pairs has no writer of its own).
        const std::string recipes =
            "<config name=\"config_compounds\">\n  <item ID=\"1\" sourceTypeId=\"12001\" sourceNum=\"5\">\n    <items>\n"
            "      <item itemId=\"1002\" count=\"1\" />\n    </items>\n  </item>\n</config>\n";
        using CEM = configxml::ConfigExtendedMethods;
        std::vector<std::shared_ptr<engine::AssetObject>> base = {
            std::make_shared<engine::ConfigTableAsset>(texts.name, "ConfigText", CEM::ToXml(texts)),
            std::make_shared<engine::ConfigTableAsset>(props.name, "PropItemInfo", CEM::ToXml(props)),
            std::make_shared<engine::ConfigTableAsset>(rows.name, "IntentifyEquipInfo", CEM::ToXml(rows)),
            std::make_shared<engine::ConfigTableAsset>("config_compounds", "Compound", recipes)};
        // A table given in `more` replaces the one of the same name here.
        std::vector<std::shared_ptr<engine::AssetObject>> assets = more;
        for (const auto& b : base)
            if (std::none_of(more.begin(), more.end(), [&](const auto& m) { return m->name == b->name; }))
                assets.push_back(b);
        boot::ConfigManager::Clear();
        boot::ConfigManager::LoadTables(assets);
    }

    // A text table whose rows answer "table:row".
    static std::shared_ptr<boot::ConfigText> TextTable(int32_t table) {
        auto t = std::make_shared<boot::ConfigText>();
        t->ID = table;
        std::vector<std::string> rows;
        for (int i = 0; i < 80; ++i) rows.push_back(std::to_string(table) + ":" + std::to_string(i));
        t->text = rows;
        return t;
    }

    // The own role: its ID, gender and class.
    void Role(uint64_t id, int32_t gender, int32_t proto = 1) {
        auto m = net::PacketObject::Create<net::ScRoleInfo>();
        m->role = net::PacketObject::Create<net::PRoleInfo>();
        m->role->roleId = id;
        m->role->gender = static_cast<uint8_t>(gender);
        m->role->roleProto = static_cast<uint8_t>(proto);
        m->role->coin = 1000;
        m->role->diamond = 10;
        Deliver(m);
    }

    // A server message through the session's dispatch, as its frame would deliver it.
    template <class M>
    void Deliver(const std::shared_ptr<M>& m) {
        session->handlePacket(m);
    }
    template <class M, class Fill>
    void Deliver(Fill&& fill) {
        auto m = net::PacketObject::Create<M>();
        fill(*m);
        Deliver(m);
    }

    static PItemPtr Item(uint64_t id, uint16_t type, uint32_t num = 1, uint8_t strength = 0, uint8_t advance = 0,
                         uint32_t expr = 0) {
        auto p = net::PacketObject::Create<net::PItem>();
        p->itemId = id;
        p->itemTypeId = type;
        p->num = num;
        p->timeLimit = -1;
        p->growAttr = net::PacketObject::Create<net::PItemGrowAttr>();
        p->growAttr->equipAttr = net::PacketObject::Create<net::PEquipAttr>();
        p->growAttr->equipAttr->strength = strength;
        p->growAttr->equipAttr->advance = advance;
        p->growAttr->equipAttr->strengthExpr = expr;
        return p;
    }
    void BagInfo(const ItemList& items) {
        Deliver<net::ScRoleBagInfo>([&](net::ScRoleBagInfo& m) { m.itemInfo = items; });
    }
    void Equipped(const ItemList& items) {
        Deliver<net::ScRoleEquipedItems>([&](net::ScRoleEquipedItems& m) { m.itemInfo = items; });
    }

    static std::vector<uint64_t> Ids(const ItemList& list) {
        std::vector<uint64_t> ids;
        for (const auto& r : list) ids.push_back(r ? r->itemId : 0);
        return ids;
    }
    // The next request the client sent, pings, the union module's ask on the role record and the skill module's
    // skill-list requests left out (those are counted: SkillAsks); its message ID, 0 when none came.
    uint16_t NextRequest(nettest::Bytes* payload = nullptr) {
        uint16_t id = 0;
        nettest::Bytes bytes;
        if (!pending.empty()) {
            std::tie(id, bytes) = pending.front();
            pending.erase(pending.begin());
        } else if (!ReadRequest(id, bytes, std::chrono::milliseconds(2000))) {
            return 0;
        }
        if (payload) *payload = bytes;
        return id;
    }
    // True when the client sent nothing the test has not read yet: a marker request (one these tests never
    // send otherwise) sent now is the next request read. No wait for a request that does not come.
    bool NothingSent() {
        session->Send(net::PacketObject::Create<net::CsMazeScenePlayer>());
        const uint16_t next = NextRequest();
        if (next != net::CsMazeScenePlayer::kID)
            while (uint16_t id = NextRequest())
                if (id == net::CsMazeScenePlayer::kID) break;  // drop the marker
        return next == net::CsMazeScenePlayer::kID;
    }
    // How many skill lists the client has asked for (the worn weapon's, through the skill module); the other
    // requests read meanwhile wait for NextRequest.
    int SkillAsks() {
        uint16_t id = 0;
        nettest::Bytes bytes;
        while (ReadRequest(id, bytes, std::chrono::milliseconds(200))) pending.emplace_back(id, bytes);
        return skillAsks;
    }
    bool ReadRequest(uint16_t& id, nettest::Bytes& bytes, std::chrono::milliseconds wait) {
        while (server.ReadFrame(id, bytes, wait)) {
            if (id == net::CsSkillInfo::kID) ++skillAsks;
            else if (id != net::CsPing::kID && id != net::CsUnionApplyTimes::kID && id != net::CsUnionInfo::kID)
                return true;
        }
        return false;
    }
    template <class M, class Fill>
    static nettest::Bytes Request(Fill&& fill) {
        auto m = net::PacketObject::Create<M>();
        fill(*m);
        auto frame = nettest::FrameOf(*m);
        return nettest::Bytes(frame.begin() + 6, frame.end());
    }
    bool Raised(const std::string& e) const { return std::find(events.begin(), events.end(), e) != events.end(); }

    nettest::ScriptedServer server;
    std::vector<std::pair<uint16_t, nettest::Bytes>> pending;
    int skillAsks = 0;
    std::shared_ptr<net::Session> session;
    std::shared_ptr<Module_Equip> bag;
    std::shared_ptr<Module_Cangku> ware;
    std::vector<std::string> toasts;
    std::vector<std::string> events;
    std::map<std::string, std::vector<std::any>> last;  // the parameters of each event's last dispatch
    std::map<std::string, std::shared_ptr<net::PacketObject>> lastMsg;
};

}  // namespace itemtest
