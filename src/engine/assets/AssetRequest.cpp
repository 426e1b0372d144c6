/*
 * Keeps one process-wide list of pending requests and advances it by one frame per Update call,
 * running a request's work in full on its last frame. Add queues a request, and Update either
 * finishes it or carries it over. Failure names are only stored here; callers ask for them through
 * Failing.
 */
#include "engine/assets/AssetRequest.h"

#include <algorithm>

namespace engine {
namespace {

struct RequestState {
    std::vector<std::shared_ptr<AssetRequest>> pending;
    std::set<std::string> failures;
    int framesPerRequest = 1;
};

RequestState& State() {
    static RequestState state;
    return state;
}

}  // namespace

void AssetRequests::Add(std::shared_ptr<AssetRequest> request) { State().pending.push_back(std::move(request)); }

void AssetRequests::Update() {
    auto& state = State();
    std::vector<std::shared_ptr<AssetRequest>> batch;
    // Work that calls Add appends to the now empty state.pending, so the batch being walked does
    // not change under the loop.
    batch.swap(state.pending);
    std::vector<std::shared_ptr<AssetRequest>> unfinished;
    for (auto& request : batch) {
        // With framesPerRequest 4, progress reads 0.25, 0.5, 0.75, then the fourth update runs the
        // work. The >= also finishes a request when the setting was lowered midway.
        if (++request->framesDone_ >= state.framesPerRequest) {
            request->work_(*request);
            // Dropping the function releases whatever it captured, even while callers keep the
            // request.
            request->work_ = nullptr;
            request->progress_ = 1.0f;
            request->done_ = true;
        } else {
            request->progress_ = static_cast<float>(request->framesDone_) / static_cast<float>(state.framesPerRequest);
            unfinished.push_back(std::move(request));
        }
    }
    // Requests made while this batch ran were appended to the fresh list; they go after the unfinished ones.
    unfinished.insert(unfinished.end(), state.pending.begin(), state.pending.end());
    state.pending.swap(unfinished);
}

size_t AssetRequests::pending() { return State().pending.size(); }

void AssetRequests::SetFramesPerRequest(int frames) { State().framesPerRequest = std::max(1, frames); }

void AssetRequests::SetFailure(const std::string& name, bool fail) {
    if (fail) State().failures.insert(name);
    else State().failures.erase(name);
}

bool AssetRequests::Failing(const std::string& name) { return State().failures.count(name) != 0; }

void AssetRequests::Reset() {
    auto& state = State();
    state.pending.clear();
    state.failures.clear();
    state.framesPerRequest = 1;
}

}  // namespace engine
