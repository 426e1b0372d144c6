/*
 * Holds up a frame loop while HTTP requests, file writes or awaited replies are outstanding.
 * AwaitBackgroundWork waits on one kind per pass, HTTP first, then writes, then replies, until
 * nothing is pending, the time is up or a reply wait sees a message. AwaitedReply objects raise a
 * shared count while they live, and receiving threads call Arrived to wake the waiter.
 */
#include "engine/time/BackgroundWork.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

#include "engine/http/HttpRequest.h"
#include "engine/storage/FileWriteRequest.h"

namespace engine {

namespace {

struct Replies {
    std::atomic<int> held{0};
    std::mutex lock;
    std::condition_variable arrived;
    uint64_t count = 0;  // messages arrived, under lock
};

// Never destroyed: a receiving thread may still report a message during the program's exit.
Replies& R() {
    static auto* r = new Replies;
    return *r;
}

}  // namespace

AwaitedReply::AwaitedReply() { ++R().held; }
AwaitedReply::~AwaitedReply() { --R().held; }
int AwaitedReply::pending() { return R().held.load(); }

void AwaitedReply::Arrived() {
    auto& r = R();
    {
        std::lock_guard guard(r.lock);
        ++r.count;
    }
    r.arrived.notify_all();
}

bool AwaitedReply::Wait(std::chrono::steady_clock::duration maxWait) {
    auto& r = R();
    std::unique_lock guard(r.lock);
    // Only messages counted after this point end the wait: with 7 read here, it ends at 8.
    // Comparing counts also ignores spurious wake-ups.
    const uint64_t before = r.count;
    return r.arrived.wait_for(guard, maxWait, [&] { return r.count != before; });
}

bool AwaitBackgroundWork(std::chrono::steady_clock::duration maxWait) {
    using Clock = std::chrono::steady_clock;
    auto& http = HttpClient::Main();
    auto pending = [&http] {
        return http.inFlight() > 0 || FileWriteRequest::running() > 0 || AwaitedReply::pending() > 0;
    };
    if (!pending()) {
        http.Poll();
        return false;
    }
    const auto until = Clock::now() + maxWait;
    do {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        // Less than a millisecond left is cut to 0; the minimum of 1 keeps the pass a real wait
        // instead of a spin.
        const int ms = std::max(1, static_cast<int>(left.count()));
        if (http.inFlight() > 0) {
            http.Wait(ms);  // a save that ends meanwhile is seen on the next pass
        } else if (FileWriteRequest::running() > 0) {
            FileWriteRequest::WaitForRunning(std::chrono::milliseconds(ms));
        } else if (AwaitedReply::Wait(std::chrono::milliseconds(ms))) {
            break;  // a message came: the frame dispatches it
        }
    } while (pending() && Clock::now() < until);
    return true;
}

}  // namespace engine
