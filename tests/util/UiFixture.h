#pragma once
// A scene of the composed client for the UI helpers: labels and children made by path; text tables through
// LoadTextTables (TextTables.h).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "TextTables.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "game/Composition.h"
#include "util/DataFiles.h"
#include "util/TextLookup.h"

struct Ui : testing::Test {
    engine::Engine engine;
    bool composed = false;
    // The composed client's text tables (registered on first use: some tests check the helpers before).
    void LoadTexts(const std::map<int, std::vector<std::string>>& tables) {
        if (!composed) game::RegisterAll();
        composed = true;
        LoadTextTables(tables);
    }
    static std::shared_ptr<engine::GameObject> Child(const std::shared_ptr<engine::GameObject>& p,
                                                     const std::string& name) {
        return engine::GameObject::CreateChild(p, name);
    }
    static std::shared_ptr<engine::Text> Label(const std::shared_ptr<engine::GameObject>& p, const std::string& path) {
        std::shared_ptr<engine::GameObject> o = p;
        std::string rest = path;
        while (!rest.empty()) {
            const auto slash = rest.find('/');
            const std::string step = rest.substr(0, slash);
            auto next = o->FindChild(step);
            o = next ? next : Child(o, step);
            rest = slash == std::string::npos ? "" : rest.substr(slash + 1);
        }
        return o->AddComponent<engine::Text>();
    }
};
