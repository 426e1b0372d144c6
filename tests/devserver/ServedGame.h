/*
 * Gives each test its own running server: set-up makes the folder, opens the store in it and
 * starts the server over that store; tear-down undoes this in reverse. Tests reach the state
 * through both the server and the store.
 */
#pragma once
// The development server on 127.0.0.1 with the sample content, its store in a fresh folder, for one test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>

#include "GamePlayer.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"

namespace devservertest {

class ServedGame : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "devgame-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so the pattern names the folder only afterwards.
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir = pattern;
        std::string error;
        ASSERT_TRUE(store.Open(dir.string(), error)) << error;
        server = std::make_unique<devserver::GameServer>(store);
        server->SetDataFolder((std::filesystem::path(GAME_SOURCE_DIR) / "data").string());
        ASSERT_TRUE(server->Start());
    }
    void TearDown() override {
        server->Stop();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }

    std::filesystem::path dir;
    devserver::DevStore store;
    // Declared after the store, so destroyed before it.
    std::unique_ptr<devserver::GameServer> server;
};

}  // namespace devservertest
