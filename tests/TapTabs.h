#pragma once
// A set of tab toggles tapped through as a player taps them: one finger tap from each tab to each other and back, and
// once more on the tab that is on. After every tap the tapped toggle is on, the others of the set off, and the tapped
// tab's page is shown (its own check, waited for: a page may fill from a server's answer).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Selectable.h"
#include "tools/client/Touches.h"

namespace tabtest {

struct Tab {
    std::string name;
    std::shared_ptr<engine::Toggle> toggle;
    std::function<bool()> shown;  // its page is up: its texts present, the other pages hidden
    // What a player does on the page before tapping another tab (closes a panel that covers the tabs); none for a
    // page that stays.
    std::function<void()> leave = {};
};

// Frames until the condition holds (bounded by wall-clock time); true when it held.
using Until = std::function<bool(const std::function<bool()>&)>;

inline void TapTab(const std::vector<Tab>& tabs, std::size_t index, const Until& until) {
    const Tab& tab = tabs[index];
    ASSERT_TRUE(tab.toggle) << tab.name;
    ASSERT_TRUE(until([&] { return tab.toggle->gameObject()->activeInHierarchy() && tab.toggle->IsInteractable(); }))
        << tab.name << " cannot be tapped";
    ASSERT_TRUE(tools::TouchObject(tab.toggle->gameObject())) << tab.name << " takes no tap";
    for (const auto& other : tabs)
        EXPECT_EQ(other.toggle->isOn(), other.toggle == tab.toggle)
            << "after a tap on " << tab.name << ": " << other.name;
    EXPECT_TRUE(until(tab.shown)) << "after a tap on " << tab.name << ": its page is not shown";
    if (tab.leave) tab.leave();
}

// Starts with a tap on the first tab (twice, for a page that stays: a tap on the tab that is on keeps it), then
// goes from each tab to each other and back.
inline void TapThroughTabs(const std::vector<Tab>& tabs, const Until& until) {
    ASSERT_FALSE(tabs.empty());
    TapTab(tabs, 0, until);
    if (!tabs[0].leave) TapTab(tabs, 0, until);
    std::size_t current = 0;
    const auto tap = [&](std::size_t index) {
        if (index != current) TapTab(tabs, index, until);
        current = index;
    };
    for (std::size_t from = 0; from < tabs.size(); ++from)
        for (std::size_t to = 0; to < tabs.size(); ++to) {
            if (to == from) continue;
            SCOPED_TRACE(tabs[from].name + " -> " + tabs[to].name + " -> " + tabs[from].name);
            tap(from);
            tap(to);
            tap(from);
            if (::testing::Test::HasFailure()) return;
        }
}

}  // namespace tabtest
