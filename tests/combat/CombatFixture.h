#pragma once
// Creatures for combat tests: an engine and core host, a plain current level that has preloaded the models of
// the records here, the composed registrations and a captured log. Make() builds a combat creature from a small
// record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../core/CoreFixture.h"
#include "ConfigRows.h"
#include "OwnRole.h"
#include "combat/creature/Creature.h"
#include "core/CoreHost.h"
#include "core/Game.h"
#include "engine/scene/Engine.h"
#include "level/Level.h"
#include "tools/fights/Arena.h"

class CombatTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        game::RegisterAll();
        eng = std::make_unique<engine::Engine>();
        host = core::CoreHost::CreateInScene();
        eng->Tick(0.0f);
        level::Level::current = core::LogicObject::_Create<level::Level>("level_combat");
        PreloadModels({"m_slime", "m_wolf"});
    }
    // Bare model templates in the current level's preloads.
    static void PreloadModels(std::initializer_list<const char*> models) {
        for (const char* model : models) tools::PreloadTemplate(*level::Level::current, model);
    }
    void TearDown() override {
        if (player) player->Destroy();
        player.reset();
        CoreTest::TearDown();
        host.reset();
        eng.reset();
    }

    // Starts the game (its modules, the AI among them); the role, if any, moves to the game's player module.
    void StartGame(uint8_t proto = 0, uint64_t roleId = 7) {
        if (player) player->Destroy();
        player.reset();
        core::Game::Initialize();
        core::Game::Start();
        if (proto) BecomeRole(proto, roleId);
    }

    // The own role of class `proto` (ClassTable), in the player module.
    void BecomeRole(uint8_t proto, uint64_t roleId = 7) {
        if (auto made = testsupport::OwnRole(proto, roleId)) player = made;
    }

    static std::shared_ptr<combat::CreatureInfo> Info(int32_t health = 1000, int32_t attack = 100) {
        auto info = std::make_shared<combat::CreatureInfo>();
        info->ID = 7;
        info->name = "slime";
        info->models = std::vector<std::string>{"m_slime"};
        info->scale = 1;
        info->maxHealth = 1000;
        info->health = health;
        info->maxRage = 100;
        info->attack = attack;
        info->hitColliderSize = core::Vector2_(0.4, 1.8);
        return info;
    }
    // A class record as Info() makes it: the composed client copies it for the room's players and team members.
    static testsupport::ConfigRows ClassTable(int32_t id) {
        return {"config_creatureinfos", "CreatureInfo",
                "<item ID=\"" + std::to_string(id) +
                    "\" name=\"slime\" models=\"m_slime;\" scale=\"1\" maxHealth=\"1000\" "
                    "health=\"1000\" maxRage=\"100\" attack=\"100\" hitColliderSize=\"0.4,1.8\" />"};
    }
    std::shared_ptr<combat::Creature> Make(std::shared_ptr<combat::CreatureInfo> info = Info()) {
        return combat::Creature::Create(info, engine::Vector3{}, engine::Vector3{}, false, info->name, "", true, false);
    }

    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<core::CoreHost> host;
    std::shared_ptr<player::Module_Player> player;  // made here, without a started game
};
