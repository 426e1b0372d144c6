#pragma once
// The composed client around a running engine (tween runs advance in its frames; the process reset runs around
// every test) and helpers for UI objects.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "FreshProcess.h"
#include "engine/log/Console.h"
#include "engine/platform/EngineHooks.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/RectTransform.h"
#include "engine/ui/Tween.h"
#include "game/Composition.h"

namespace uitest {

class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterAll();
        game::Install(eng);
    }
    // While the fixture and its engine are still there.
    void TearDown() override { game::ResetAll(); }

    // Steps frames of `dt` real seconds.
    void Frames(int n, float dt = 0.05f) {
        for (int i = 0; i < n; ++i) eng.Tick(dt);
    }
    static std::shared_ptr<engine::GameObject> UIObject(const std::string& name) {
        auto go = engine::GameObject::Create(name);
        go->AddComponent<engine::RectTransform>();
        return go;
    }

    engine::Engine eng;
};

}  // namespace uitest
