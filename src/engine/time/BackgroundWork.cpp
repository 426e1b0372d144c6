#include "engine/time/BackgroundWork.h"

#include <algorithm>

#include "engine/http/HttpRequest.h"
#include "engine/storage/FileWriteRequest.h"

namespace engine {

bool AwaitBackgroundWork(std::chrono::steady_clock::duration maxWait) {
    using Clock = std::chrono::steady_clock;
    auto& http = HttpClient::Main();
    auto pending = [&http] { return http.inFlight() > 0 || FileWriteRequest::running() > 0; };
    if (!pending()) {
        http.Poll();
        return false;
    }
    const auto until = Clock::now() + maxWait;
    do {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now());
        const int ms = std::max(1, static_cast<int>(left.count()));
        if (http.inFlight() > 0) http.Wait(ms);  // a save that ends meanwhile is seen on the next pass
        else FileWriteRequest::WaitForRunning(std::chrono::milliseconds(ms));
    } while (pending() && Clock::now() < until);
    return true;
}

}  // namespace engine
