#pragma once
// A frame loop that runs ahead of real time (a fast client run) must not outrun the work that goes on in real time
// beside it: network answers and file saves on their worker threads. Otherwise a slow answer or a slow disk uses up
// the frame-time limits (time-outs, the run's own limit) in a fraction of a second.
#include <chrono>

namespace engine {

// While a network answer or a file save is pending, waits for it up to `maxWait` of real time; otherwise only polls
// the network. True when something was pending.
bool AwaitBackgroundWork(std::chrono::steady_clock::duration maxWait);

// A reply the game awaits on a connection of its own (a stage's result from the game server), held while it is due:
// AwaitBackgroundWork then waits until a message arrives on any such connection, whose receiving thread calls
// Arrived. A reply that never comes only keeps a fast loop to real time until the holder lets go.
class AwaitedReply {
public:
    AwaitedReply();
    ~AwaitedReply();
    AwaitedReply(const AwaitedReply&) = delete;
    AwaitedReply& operator=(const AwaitedReply&) = delete;

    // Replies held now.
    static int pending();
    // A message came in (any thread).
    static void Arrived();
    // Waits up to `maxWait` for a message to arrive; true when one did.
    static bool Wait(std::chrono::steady_clock::duration maxWait);
};

}  // namespace engine
