/*
 * Runs each file write on its own thread and counts unfinished writes across all requests under
 * one mutex. The result is published through the atomic flag before the count drops, so a request
 * can be done while running() still includes it.
 */
#include "engine/storage/FileWriteRequest.h"

#include <condition_variable>
#include <mutex>

#include "engine/storage/Files.h"

namespace engine {

namespace {
struct Running {
    std::mutex mutex;
    std::condition_variable finished;
    size_t count = 0;
};
// Never destroyed: a worker may still finish while the process exits.
Running& Writes() {
    static Running* r = new Running;
    return *r;
}
}  // namespace

size_t FileWriteRequest::running() {
    std::lock_guard lock(Writes().mutex);
    return Writes().count;
}

void FileWriteRequest::WaitForRunning(std::chrono::steady_clock::duration maxWait) {
    std::unique_lock lock(Writes().mutex);
    // The predicate is checked under the lock, so spurious wakeups do not end the wait early.
    Writes().finished.wait_for(lock, maxWait, [] { return Writes().count == 0; });
}

std::shared_ptr<FileWriteRequest> FileWriteRequest::Start(std::filesystem::path path, std::vector<uint8_t> bytes) {
    auto request = std::shared_ptr<FileWriteRequest>(new FileWriteRequest(std::move(path)));
    FileWriteRequest* self = request.get();  // the destructor joins, so the worker never outlives it
    {
        std::lock_guard lock(Writes().mutex);
        // Counted before the thread exists, so the worker's decrement cannot come first.
        ++Writes().count;
    }
    self->worker_ = std::thread([self, data = std::move(bytes)] {
        self->ok_ = WriteFileAtomic(self->path_, data);
        // The release store pairs with the acquire in isDone(), making ok_ visible to whoever sees
        // true.
        self->done_.store(true, std::memory_order_release);
        std::lock_guard lock(Writes().mutex);
        --Writes().count;
        Writes().finished.notify_all();
    });
    return request;
}

void FileWriteRequest::Wait() {
    // After the first join the thread is no longer joinable, so the destructor can follow an
    // explicit Wait.
    if (worker_.joinable()) worker_.join();
}

FileWriteRequest::~FileWriteRequest() { Wait(); }

}  // namespace engine
