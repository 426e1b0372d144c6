#include "engine/storage/FileWriteRequest.h"

#include "engine/storage/Files.h"

namespace engine {

std::shared_ptr<FileWriteRequest> FileWriteRequest::Start(std::filesystem::path path, std::vector<uint8_t> bytes) {
    auto request = std::shared_ptr<FileWriteRequest>(new FileWriteRequest(std::move(path)));
    FileWriteRequest* self = request.get();  // the destructor joins, so the worker never outlives it
    self->worker_ = std::thread([self, data = std::move(bytes)] {
        self->ok_ = WriteFileAtomic(self->path_, data);
        self->done_.store(true, std::memory_order_release);
    });
    return request;
}

void FileWriteRequest::Wait() {
    if (worker_.joinable()) worker_.join();
}

FileWriteRequest::~FileWriteRequest() { Wait(); }

}  // namespace engine
