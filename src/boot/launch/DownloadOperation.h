#pragma once
// One file download for the update: request, stall detection, bounded retries, hash check and an asynchronous save.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/http/HttpRequest.h"
#include "engine/storage/FileWriteRequest.h"

namespace boot {

class HashListBatch;

class DownloadOperation {
public:
    static constexpr float kStallSeconds = 15.0f;

    // `expectedHash` empty: any content is taken; otherwise a different MD5 is a failed attempt.
    DownloadOperation(std::string source, std::string path, std::string name, std::string expectedHash = {});

    const std::string& source() const { return m_source; }
    const std::string& path() const { return m_path; }
    const std::string& name() const { return m_name; }
    const std::string& url() const { return m_url; }
    const std::string& error() const { return m_error; }
    bool isError() const { return !m_error.empty(); }
    int state() const { return m_state.load(); }
    float progress() const { return m_progress; }
    const std::string& hash() const { return m_hash; }
    int requestCount() const { return m_requestCount; }
    int retryCount = 2;
    // The list that records the saved file's hash ("" records nothing).
    std::string hashListFileName;
    // When set, the line waits in this batch for the frame's one rewrite of the list instead of being written at once.
    HashListBatch* hashListBatch = nullptr;

    void Request();
    bool Update();  // once a frame; true when finished
    bool Retry();

private:
    void DoSave();
    void Fail(std::string error);
    void Release();

    std::string m_source, m_path, m_name, m_url, m_savePath, m_expected;
    std::string m_error;
    std::shared_ptr<engine::HttpRequest> m_request;
    std::shared_ptr<engine::FileWriteRequest> m_write;
    std::atomic<int> m_state{0};
    int m_requestCount = 0;
    float m_progress = 0;
    float m_freezTime = 0;
    float m_freezAt = 0;
    uint64_t m_freezBytes = 0;  // what had arrived when the stall clock last restarted
    std::string m_hash;
};

}  // namespace boot
