#pragma once
// A fresh runtime core for each test (the process reset runs around every test, and once more at the end of the
// test while the fixture is still there) and a captured game log.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FreshProcess.h"
#include "LoggedLines.h"
#include "core/DelayEvents.h"
#include "core/Game.h"
#include "core/Logger.h"
#include "core/ObjectManager.h"
#include "core/Platform.h"
#include "engine/log/Console.h"
#include "engine/time/Clock.h"
#include "game/Composition.h"
#include "level/Level.h"

class CoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::Platform::log.Set([this](core::LogSeverity, const std::string& line) { log.push_back(line); });
    }
    // While the fixture is still there: what its tests made may call back into it as it goes.
    void TearDown() override { game::ResetAll(); }

    ::testing::AssertionResult Logged(const std::string& part) const { return LoggedIn(log, part); }

    std::vector<std::string> log;
};
