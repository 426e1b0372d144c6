/*
 * Composes the client on a local engine and gives tests small tables and a bag to work with.
 * AddItem, AddWeapon and AddTexts collect rows in the fixture's own tables, and LoadTables writes
 * these to XML and passes them to the config manager, so a row added or changed later needs
 * another LoadTables. Bag comes after that and feeds one server message to both item modules,
 * which stay in place between calls. UIObject and Add build object trees by path for code that
 * looks up its widgets by name.
 */
#pragma once
// The composed client with the player, profile and global modules and small item, weapon and text tables.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "boot/config/ConfigManager.h"
#include "boot/config/ConfigText.h"
#include "combat/action/WeaponAttribute.h"
#include "config_xml/ConfigExtendedMethods.h"
#include "core/Module.h"
#include "engine/assets/AssetObject.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "features/global/Module_Global.h"
#include "features/items/Module_Cangku.h"
#include "features/items/Module_Equip.h"
#include "features/records/PropItemInfo.h"
#include "features/player/Module_Player.h"
#include "features/player/Module_Set.h"
#include "game/Composition.h"
#include "net/messages/Group04_Role.h"
#include "net/messages/Records.h"

namespace featuretest {

class FeatureTest : public ::testing::Test {
protected:
    // Keep this order: the modules are made by name on top of what RegisterAll and Install have
    // set up for eng.
    void SetUp() override {
        game::RegisterAll();
        game::Install(eng);
        player = core::Module::Create<player::Module_Player>("module_player");
        set = core::Module::Create<player::Module_Set>("module_set");
        global = core::Module::Create<global::Module_Global>("module_global");
    }
    void TearDown() override { game::ResetAll(); }

    // At the default step, 20 frames add up to a dt of 1.
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) eng.Tick(dt);
    }
    // The returned row is the one held by the table, so a test can set more fields on it until
    // LoadTables writes the XML.
    std::shared_ptr<items::PropItemInfo> AddItem(int id, items::PropType type, int subType,
                                                 std::vector<std::string> mesh = {}) {
        auto r = std::make_shared<items::PropItemInfo>();
        r->ID = id;
        r->itemType = type;
        r->subType = subType;
        // An empty argument leaves the record's default mesh instead of assigning an empty list.
        if (!mesh.empty()) r->mesh = mesh;
        itemTable.items.push_back(r);
        return r;
    }
    void AddWeapon(int id, int elementType) {
        auto r = std::make_shared<action::WeaponAttribute>();
        r->ID = id;
        r->elementType = elementType;
        weaponTable.items.push_back(r);
    }
    // Text table `id` whose entry i reads "id:i".
    void AddTexts(int id) {
        auto t = std::make_shared<boot::ConfigText>();
        t->ID = id;
        std::vector<std::string> rows;
        // Entries run from 0 to 79. After AddTexts(200) entry 21 reads "200:21", so a toast tells
        // both its table and its entry.
        for (int i = 0; i < 80; ++i) rows.push_back(std::to_string(id) + ":" + std::to_string(i));
        t->text = rows;
        textTable.items.push_back(t);
    }
    void LoadTables() {
        using CEM = configxml::ConfigExtendedMethods;
        itemTable.name = "config_propiteminfos";
        weaponTable.name = "config_weaponattributes";
        textTable.name = "config_configtexts";
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>(itemTable.name, "PropItemInfo", CEM::ToXml(itemTable)),
             std::make_shared<engine::ConfigTableAsset>(weaponTable.name, "WeaponAttribute", CEM::ToXml(weaponTable)),
             std::make_shared<engine::ConfigTableAsset>(textTable.name, "ConfigText", CEM::ToXml(textTable))});
    }
    // The bag as the server sends it, item type and count each (after LoadTables); the bag and warehouse modules
    // are made on first use.
    void Bag(const std::vector<std::pair<uint16_t, uint32_t>>& contents) {
        if (!bag) {
            bag = core::Module::Create<items::Module_Equip>("module_equip");
            bag->Initialize();
        }
        if (!ware) {
            ware = core::Module::Create<items::Module_Cangku>("module_cangku");
            ware->Initialize();
        }
        auto m = net::PacketObject::Create<net::ScRoleBagInfo>();
        // Item IDs restart at 1 on each call and follow the position, so two entries of the same
        // type remain two items.
        uint64_t id = 1;
        for (const auto& [type, num] : contents) {
            auto item = net::PacketObject::Create<net::PItem>();
            item->itemId = id++;
            item->itemTypeId = type;
            item->num = num;
            m->itemInfo.push_back(item);
        }
        // The session hands the bag to both.
        bag->_Packet(*m);
        ware->_Packet(*m);
        // Destroyed only after both handlers have read it.
        m->Destroy();
    }
    // Walks the path step by step, reuses children that exist and creates the others. For "a/b"
    // the first turn takes "a" and leaves "b", the second finds no slash and ends. An empty path
    // returns the parent; a null parent makes the first step a new root on every call.
    static std::shared_ptr<engine::GameObject> UIObject(const std::shared_ptr<engine::GameObject>& parent,
                                                        const std::string& path) {
        std::shared_ptr<engine::GameObject> o = parent;
        std::string rest = path;
        while (!rest.empty()) {
            const auto slash = rest.find('/');
            const std::string step = rest.substr(0, slash);
            auto next = o ? o->FindChild(step) : nullptr;
            if (!next) {
                next = o ? engine::GameObject::CreateChild(o, step) : engine::GameObject::Create(step);
                // Only new objects get the transform; those found keep the components they have.
                next->AddComponent<engine::RectTransform>();
            }
            o = next;
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        }
        return o;
    }
    template <class T>
    static std::shared_ptr<T> Add(const std::shared_ptr<engine::GameObject>& parent, const std::string& path) {
        return UIObject(parent, path)->AddComponent<T>();
    }

    engine::Engine eng;
    std::shared_ptr<player::Module_Player> player;
    std::shared_ptr<player::Module_Set> set;
    std::shared_ptr<global::Module_Global> global;
    std::shared_ptr<items::Module_Equip> bag;
    std::shared_ptr<items::Module_Cangku> ware;
    items::PropItemInfos itemTable;
    action::WeaponAttributes weaponTable;
    boot::ConfigTexts textTable;
};

}  // namespace featuretest
