#pragma once
// Waiting for work that runs beside the frame loop (HTTP transfers, file saves on their worker thread, sockets):
// a test steps frames until the event it needs has happened, bounded by wall-clock time, never by a number of
// frames. An idle frame takes microseconds, so a frame count bounds nothing on a busy machine or in an optimised
// build.
#include <chrono>

inline constexpr std::chrono::seconds kBackgroundWorkLimit{60};

// Calls step() until done() holds, or until `limit` of wall-clock time has passed; true when done() held.
template <class Done, class Step>
bool StepUntil(Done&& done, Step&& step, std::chrono::steady_clock::duration limit = kBackgroundWorkLimit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return done();
        step();
    }
    return true;
}
