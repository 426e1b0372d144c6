#pragma once
// A frame loop that runs ahead of real time (a fast client run) must not outrun the work that goes on in real time
// beside it: network answers and file saves on their worker threads. Otherwise a slow answer or a slow disk uses up
// the frame-time limits (time-outs, the run's own limit) in a fraction of a second.
#include <chrono>

namespace engine {

// While a network answer or a file save is pending, waits for it up to `maxWait` of real time; otherwise only polls
// the network. True when something was pending.
bool AwaitBackgroundWork(std::chrono::steady_clock::duration maxWait);

}  // namespace engine
