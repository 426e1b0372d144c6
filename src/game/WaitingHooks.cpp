/*
 * Checks the hook registry against a table of hooks that are still expected to be unbound, and
 * renders that table as a Markdown page. Both jobs read kWaiting, which is filled from
 * WaitingHooks.def when the program starts. The audit depends on the kind of build, since some
 * rows count in a player's build alone; the page ignores the build and lists each row.
 */
#include "game/WaitingHooks.h"

#include <algorithm>
#include <map>

#include "core/Hook.h"

namespace game {

namespace {

// The .def file is a list of macro calls, and the two macros turn each call into a row that
// differs in the last flag. They are undefined again right after, so the names do not leak into
// the code below.
const std::vector<WaitingHook> kWaiting = {
#define WAITS_FOR(hook, module) {hook, module, false},
#define WAITS_IN_A_PLAYERS_BUILD(hook, module) {hook, module, true},
#include "game/WaitingHooks.def"
#undef WAITS_IN_A_PLAYERS_BUILD
#undef WAITS_FOR
};

// This build waits for the hook: every build for most, a player's build alone for those of the developer tools.
bool WaitsHere(const WaitingHook& w) { return !w.playersBuildOnly || !GAME_DEV_TOOLS; }

}  // namespace

// A view of the static table, not a copy.
std::span<const WaitingHook> WaitingHooks() { return kWaiting; }

// Relies on Names() returning sorted lists: the duplicate scan compares neighbours and the lookups
// are binary searches.
HookAudit AuditHooks() {
    HookAudit audit;
    const auto unbound = core::HookBase::Names(true);
    const auto all = core::HookBase::Names(false);
    auto listed = [](std::string_view name) {
        return std::any_of(kWaiting.begin(), kWaiting.end(),
                           [&](const WaitingHook& w) { return w.hook == name && WaitsHere(w); });
    };
    // Starts at 1 to look back one place, so lists of no or one name are skipped. A, B, B, B
    // reports B once, because the last reported name is checked as well.
    for (size_t i = 1; i < all.size(); ++i)
        if (all[i] == all[i - 1] && (audit.duplicated.empty() || audit.duplicated.back() != all[i]))
            audit.duplicated.push_back(all[i]);
    // Counts hooks, not distinct names: two hooks sharing a name count twice.
    audit.bound = static_cast<int>(all.size() - unbound.size());
    audit.waiting = static_cast<int>(unbound.size());
    for (const auto& name : unbound)
        if (!listed(name)) audit.unlisted.push_back(name);
    // A name absent from the registry is reported in either build. A bound one is reported just
    // where its row applies, so a developer's build accepts a bound hook whose row is for players'
    // builds.
    for (const auto& w : kWaiting) {
        const std::string name(w.hook);
        if (!std::binary_search(all.begin(), all.end(), name)) audit.unknown.push_back(name);
        else if (WaitsHere(w) && !std::binary_search(unbound.begin(), unbound.end(), name))
            audit.listedButBound.push_back(name);
    }
    return audit;
}

// Modules come out in the order of the map's keys and hooks sorted within them, so moving rows in
// the .def file leaves the page unchanged.
std::string HooksDocument() {
    std::map<std::string_view, std::vector<std::string_view>> byModule;
    for (const auto& w : kWaiting) byModule[w.waitsFor].push_back(w.hook);
    const auto playersOnly =
        std::count_if(kWaiting.begin(), kWaiting.end(), [](const WaitingHook& w) { return w.playersBuildOnly; });
    std::string doc =
        "# Hooks waiting for their modules\n\n"
        "Written by the composed client's hook test (`tests_game --gtest_filter=Hooks.*`) from the hook registry and\n"
        "the waiting table, src/game/WaitingHooks.def; run it with `GAME_WRITE_HOOKS_DOC=1` to rewrite this page.\n"
        "Every other hook is bound by a layer's registration or has a built-in provider. The page is the same in a\n"
        "developer's build and a player's (`GAME_DEV_TOOLS` off), whose test checks it too.\n\n";
    // With 40 rows of which 3 are for a player's build, this reads 37 waiting and 3 more.
    doc += std::to_string(kWaiting.size() - static_cast<size_t>(playersOnly)) + " hooks waiting in every build, " +
           std::to_string(playersOnly) + " more in a player's build, which leaves out the modules that bind them.\n";
    for (auto& [module, hooks] : byModule) {
        std::sort(hooks.begin(), hooks.end());
        doc += "\n## ";
        doc += module;
        doc += "\n\n";
        for (auto hook : hooks) {
            doc += "- `";
            doc += hook;
            doc += "`\n";
        }
    }
    return doc;
}

}  // namespace game
