#pragma once
// The composed client started, with its battle module, for the lock-step tests.
#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "LockstepSupport.h"
#include "boot/config/ConfigManager.h"
#include "core/ObjectManager.h"
#include "engine/assets/AssetObject.h"
#include "engine/time/Clock.h"
#include "features/global/Module_Global.h"
#include "core/CoreFixture.h"
#include "core/EventManager.h"
#include "core/Game.h"
#include "core/ModuleEvent.h"
#include "level/Level.h"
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

    // A level load for a battle level of that kind, as the level pipeline announces it: the next level's record
    // says what it is.
    void StartLoading(bool pvp, bool battleLevel = true) {
        using Type = level::LevelInfo::LevelType;
        auto info = std::make_shared<level::LevelInfo>();
        info->type = !battleLevel ? Type::Normal : pvp ? Type::PVP : Type::PVE;
        auto next = std::make_shared<level::Level>();
        next->levelInfo(info);
        level::Level::next = next;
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
    // The text tables `ids` (entry i of each reads "id:i") and the overlay's toasts from now on, by their texts.
    // A room's text toast shows on the frame after it is asked for (NextFrame).
    std::shared_ptr<std::vector<std::string>> RecordToasts(std::initializer_list<int32_t> ids) {
        std::string items;
        for (int32_t id : ids) {
            items += "<item ID=\"" + std::to_string(id) + "\" text=\"";
            for (int i = 0; i < 40; ++i) items += std::to_string(id) + ":" + std::to_string(i) + ";";
            items += "\" />";
        }
        boot::ConfigManager::LoadTables(
            {std::make_shared<engine::ConfigTableAsset>("config_configtexts", "ConfigText",
                                                        "<config name=\"config_configtexts\">" + items + "</config>")});
        auto toasts = std::make_shared<std::vector<std::string>>();
        using Shown = core::ModuleEventOf<global::Module_Global>;
        core::EventManager::AddModuleListener(global::Module_Global::EventShowMessage,
                                              core::Handler::BindEvent<Shown>(this, toasts.get(), [toasts](Shown& e) {
                                                  if (auto* text = std::any_cast<std::string>(&e.param1))
                                                      toasts->push_back(*text);
                                              }));
        return toasts;
    }
    static void NextFrame() {
        engine::Clock::Current().Advance(1.0f / 30);
        core::ObjectManager::RootUpdate(1.0f / 30);
    }
    static std::vector<std::string> Names(const std::vector<std::pair<std::string, std::any>>& events) {
        std::vector<std::string> names;
        for (const auto& e : events) names.push_back(e.first);
        return names;
    }

    std::shared_ptr<level::battle::Module_Battle> battle;
};
