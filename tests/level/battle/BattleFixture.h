#pragma once
// The composed client started, with its battle module, for the lock-step tests.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LockstepSupport.h"
#include "core/CoreFixture.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/ModuleEvent.h"
#include "level/battle/BattleServices.h"
#include "level/battle/Module_Battle.h"
#include "settings/InputKey.h"

class BattleTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        game::RegisterAll();
        core::Game::Initialize();
        core::Game::Start();
        battle = level::battle::Module_Battle::instance();
        ASSERT_TRUE(battle);
    }
    void TearDown() override {
        lockstep::Creatures().clear();
        battle.reset();
        CoreTest::TearDown();
    }

    // A level load for a battle level of that kind, as the level pipeline announces it.
    void StartLoading(bool pvp, bool battleLevel = true) {
        level::battle::BattleLevel::loadingIsPvP.Set([pvp] { return pvp; });
        level::battle::BattleLevel::loadingIsBattle.Set([battleLevel] { return battleLevel; });
        battle->DispatchEvent("OnSceneLoadStart");
    }

    static std::shared_ptr<settings::InputKey> Key(int32_t id, int32_t value, bool instant, bool fired,
                                                   const char* name = "k") {
        auto key = std::make_shared<settings::InputKey>(id, name, settings::InputKeyType::Down, settings::TouchID::None,
                                                        0, 0, value, name, "");
        key->isInstant = instant;
        key->SetFired(fired);
        return key;
    }

    // Every module event of M from now on: its name and first parameter.
    template <class M>
    std::shared_ptr<std::vector<std::pair<std::string, std::any>>> RecordEvents() {
        auto events = std::make_shared<std::vector<std::pair<std::string, std::any>>>();
        core::EventManager::AddModuleListener(
            core::ModuleEvent::GLOBAL,
            core::Handler::BindEvent<core::ModuleEventOf<M>>(this, events.get(), [events](core::ModuleEventOf<M>& e) {
                events->emplace_back(e.moduleEvent, e.param1);
            }));
        return events;
    }
    static std::vector<std::string> Names(const std::vector<std::pair<std::string, std::any>>& events) {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.first);
        return names;
    }

    std::shared_ptr<level::battle::Module_Battle> battle;
};
