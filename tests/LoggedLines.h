#pragma once
// Assertions over captured game-log lines: whether a part was logged (the failure lists what was), and how often.
#include <gtest/gtest.h>

#include <string>
#include <vector>

inline ::testing::AssertionResult LoggedIn(const std::vector<std::string>& log, const std::string& part) {
    for (const auto& l : log)
        if (l.find(part) != std::string::npos) return ::testing::AssertionSuccess();
    auto r = ::testing::AssertionFailure() << "not logged: " << part << "\nlog:";
    for (const auto& l : log) r << "\n  " << l;
    return r;
}

inline int CountLoggedIn(const std::vector<std::string>& log, const std::string& part) {
    int n = 0;
    for (const auto& l : log)
        if (l.find(part) != std::string::npos) ++n;
    return n;
}
