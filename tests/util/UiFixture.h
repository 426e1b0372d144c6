#pragma once
// A scene with text tables for the UI helpers: labels and children made by path, and the text,
// toast and Android hooks put back after each test.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "FreshProcess.h"
#include "engine/platform/AndroidBridge.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Graphic.h"
#include "util/DataFiles.h"
#include "util/TextLookup.h"

struct Ui : testing::Test {
    engine::Engine engine;
    std::map<int, std::vector<std::string>> texts;
    void SetUp() override {
        util::TextSource::find.Set([this](int32_t id) -> const std::vector<std::string>* {
            auto it = texts.find(id);
            return it == texts.end() ? nullptr : &it->second;
        });
    }
    void TearDown() override {
        util::TextSource::find.Reset();
        util::ToastSink::show.Reset();
        engine::AndroidBridge::Reset();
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
