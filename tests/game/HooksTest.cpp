// The composed client's hooks: after game::RegisterAll() each is bound by a layer, built in, or named in the
// waiting table with the module it waits for; docs/hooks.md is that table as it stands.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "FreshProcess.h"
#include "core/Hook.h"
#include "game/Composition.h"
#include "game/WaitingHooks.h"

namespace {

// Each name goes on its own indented line; an empty list gives an empty string.
std::string Joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += "\n  " + n;
    return out;
}

TEST(Hooks, EveryHookIsBoundOrWaitsForANamedModule) {
    // Each test registers for itself, because ResetAll() in another test of the same process
    // leaves hooks unbound.
    game::RegisterAll();
    const auto audit = game::AuditHooks();
    EXPECT_TRUE(audit.unlisted.empty()) << "unbound and not in src/game/WaitingHooks.def:" << Joined(audit.unlisted);
    EXPECT_TRUE(audit.listedButBound.empty())
        << "bound now: remove from src/game/WaitingHooks.def:" << Joined(audit.listedButBound);
    EXPECT_TRUE(audit.unknown.empty()) << "no hook of that name:" << Joined(audit.unknown);
    EXPECT_TRUE(audit.duplicated.empty()) << "two hooks of one name:" << Joined(audit.duplicated);
}

TEST(Hooks, ResetAllUnbindsWhatRegistrationBound) {
    game::RegisterAll();
    const auto bound = core::HookBase::Names(false).size() - core::HookBase::Names(true).size();
    // Without a bound hook the loop below would prove nothing about the reset.
    ASSERT_GT(bound, 0u);
    core::HookBase::ResetAll();
    for (const auto& name : core::HookBase::Names(false)) {
        const auto* hook = core::HookBase::Find(name);
        ASSERT_NE(hook, nullptr);
        // A hook with a built-in must be bound again after the reset, and one without must not be.
        EXPECT_EQ(hook->bound(), hook->hasBuiltIn()) << name;
    }
}

TEST(Hooks, TheDocumentIsCurrent) {
    game::RegisterAll();
    const auto path = std::filesystem::path(GAME_SOURCE_DIR) / "docs" / "hooks.md";
    const auto expected = game::HooksDocument();
    // The temporary stream closes with this statement, so the read below sees the new text. Binary
    // mode on both sides keeps line endings unconverted.
    if (std::getenv("GAME_WRITE_HOOKS_DOC")) std::ofstream(path, std::ios::binary) << expected;
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // Comparing inside EXPECT_TRUE keeps a failure from printing both documents in full.
    EXPECT_TRUE(text.str() == expected)
        << "docs/hooks.md is stale: run tests_game --gtest_filter=Hooks.* with GAME_WRITE_HOOKS_DOC=1";
}

}  // namespace
