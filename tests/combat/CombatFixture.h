#pragma once
// Creatures for combat tests: an engine and core host, a level pool that serves every model, the
// composed registrations and a captured log. Make() builds a combat creature from a small record.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../core/CoreFixture.h"
#include "combat/creature/Creature.h"
#include "core/CoreHost.h"
#include "core/LevelServices.h"
#include "engine/scene/Engine.h"

class CombatTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        game::RegisterAll();
        eng = std::make_unique<engine::Engine>();
        host = core::CoreHost::CreateInScene();
        eng->Tick(0.0f);
        level::LevelServices::getPreloadObjectFromPool.Set(
            [](const std::string& model) { return engine::GameObject::Create(model); });
    }
    void TearDown() override {
        CoreTest::TearDown();
        host.reset();
        eng.reset();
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
    std::shared_ptr<combat::Creature> Make(std::shared_ptr<combat::CreatureInfo> info = Info()) {
        return combat::Creature::Create(info, engine::Vector3{}, engine::Vector3{}, false, info->name, "", true, false);
    }

    std::unique_ptr<engine::Engine> eng;
    std::shared_ptr<core::CoreHost> host;
};
