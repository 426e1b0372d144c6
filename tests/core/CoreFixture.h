#pragma once
// A fresh runtime core for each test: a new object manager and delay service, empty game
// registry, default log switches and a captured log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LoggedLines.h"
#include "core/DelayEvents.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/Platform.h"
#include "engine/log/Console.h"
#include "engine/time/Clock.h"
#include "level/Level.h"

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        Reset();
        core::Platform::log = [this](core::LogSeverity, const std::string& line) { log.push_back(line); };
    }
    void TearDown() override { Reset(); }

    void Reset() {
        core::Game::ResetForTests();
        if (auto* om = core::ObjectManager::instance()) {
            for (auto& o : core::ObjectManager::GetAll<core::LogicObject>()) {
                o->updating = false;
                o->Destroy();
            }
            om->OnEngineDestroy();
        }
        if (auto* d = core::DelayEvents::instance()) d->OnEngineDestroy();
        core::ObjectManager::onRootUpdate.Clear();
        core::ObjectManager::advanceRealTime = core::ObjectManager::advanceLevelTime = nullptr;
        core::ObjectManager::collisionPass = nullptr;
        core::ObjectManager::timeScale(1.0);
        core::ObjectManager::deltaTime = core::ObjectManager::globalDeltaTime = 0;
        core::Logger::ResetForTests();
        core::Platform::ResetDefaults();
        engine::Console::SetEnabled(true);
        engine::Clock::Current().Reset();
        engine::Clock::Current().SetTimeScale(1.0f);
        level::Level::realTime = level::Level::levelTime = 0;
        level::Level::currentLevel = -1;
        log.clear();
    }

    ::testing::AssertionResult Logged(const std::string& part) const { return LoggedIn(log, part); }

    std::vector<std::string> log;
};
