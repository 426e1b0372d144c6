#pragma once
// A whole-file write on a worker thread (downloaded bundles are saved while the frame goes on).
//
// The write is atomic as WriteFileAtomic's. The main thread polls isDone() (or a routine waits on the request);
// success or failure is published last, so a failed write ends the wait too. Dropping the request waits for the
// write to finish.
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class FileWriteRequest : public CustomYield {
public:
    static std::shared_ptr<FileWriteRequest> Start(std::filesystem::path path, std::vector<uint8_t> bytes);
    ~FileWriteRequest() override;

    bool isDone() const { return done_.load(std::memory_order_acquire); }
    bool succeeded() const { return isDone() && ok_; }
    bool KeepWaiting() override { return !isDone(); }
    // Blocks until the write has finished (tools and tests; the frame loop polls instead).
    void Wait();
    const std::filesystem::path& path() const { return path_; }

    // Writes started and not yet finished, over all requests: a frame loop that runs ahead of real time waits for
    // them as for a network answer.
    static size_t running();
    // Waits up to `maxWait` until no write runs; returns at once when none does.
    static void WaitForRunning(std::chrono::steady_clock::duration maxWait);

private:
    explicit FileWriteRequest(std::filesystem::path path) : path_(std::move(path)) {}
    std::filesystem::path path_;
    bool ok_ = false;  // written before done_ is published
    std::atomic<bool> done_{false};
    std::thread worker_;
};

}  // namespace engine
