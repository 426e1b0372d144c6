#pragma once
// Asynchronous asset operations: they finish over frames, stepped by AssetRequests::Update() from the frame loop,
// with progress and isDone for routines to wait on.
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class AssetBundle;
class AssetObject;

// A routine waits on one with co_await Wait(request).
class AssetRequest : public CustomYield {
public:
    bool isDone() const { return done_; }
    bool KeepWaiting() override { return !done_; }
    float progress() const { return progress_; }
    const std::string& error() const { return error_; }  // empty on success

protected:
    friend class AssetRequests;
    explicit AssetRequest(std::function<void(AssetRequest&)> work) : work_(std::move(work)) {}
    void Fail(std::string error) { error_ = std::move(error); }

private:
    std::function<void(AssetRequest&)> work_;
    int framesDone_ = 0;
    bool done_ = false;
    float progress_ = 0.0f;
    std::string error_;
};

class BundleRequest : public AssetRequest {
public:
    std::shared_ptr<AssetBundle> bundle() const { return bundle_; }

private:
    friend class AssetBundle;
    using AssetRequest::AssetRequest;
    std::shared_ptr<AssetBundle> bundle_;
};

class AssetLoadRequest : public AssetRequest {
public:
    // The asset asked for (the first of allAssets() when all of a kind were asked for); none when missing.
    std::shared_ptr<AssetObject> asset() const { return assets_.empty() ? nullptr : assets_.front(); }
    const std::vector<std::shared_ptr<AssetObject>>& allAssets() const { return assets_; }

private:
    friend class AssetBundle;
    friend class Resources;
    using AssetRequest::AssetRequest;
    std::vector<std::shared_ptr<AssetObject>> assets_;
};

// The pending requests, stepped once a frame.
class AssetRequests {
public:
    // Steps every request pending at the start of the call; requests made meanwhile start next frame.
    static void Update();
    static size_t pending();
    // How many frames a request takes (at least 1; default 1: done at the first update after it was made).
    static void SetFramesPerRequest(int frames);
    // Loads of these bundle or asset names fail (tests of failure paths).
    static void SetFailure(const std::string& name, bool fail);
    static bool Failing(const std::string& name);
    // Forgets pending requests and injected failures; back to one frame per request.
    static void Reset();

    static void Add(std::shared_ptr<AssetRequest> request);
};

}  // namespace engine
