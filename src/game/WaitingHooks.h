#pragma once
// The hooks that wait for a module not built yet, each with the module it waits for: the open work list of the
// features to come. After game::RegisterAll() every hook is bound, built in, or listed here; the composed
// client's hook test fails on a hook that is neither, and on a listed hook that is bound (the list only shrinks). A
// hook listed for a player's build only is bound in a developer build.
// docs/hooks.md is written from this table and the hook registry by that test.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct WaitingHook {
    std::string_view hook;          // "Class::member", as the hook names itself
    std::string_view waitsFor;      // the module or area whose registration will bind it
    bool playersBuildOnly = false;  // a developer build's own module binds it
};

std::span<const WaitingHook> WaitingHooks();

struct HookAudit {
    int bound = 0;
    int waiting = 0;
    std::vector<std::string> unlisted;  // unbound and not in the table
    std::vector<std::string> listedButBound;
    std::vector<std::string> unknown;     // in the table, but no hook has that name
    std::vector<std::string> duplicated;  // two live hooks of one name
};
// Checks the registry against the table; meaningful after RegisterAll().
HookAudit AuditHooks();

// docs/hooks.md: the waiting hooks, grouped by the module they wait for. The same text in a developer's and a
// player's build, so that either build's test checks the one page.
std::string HooksDocument();

}  // namespace game
