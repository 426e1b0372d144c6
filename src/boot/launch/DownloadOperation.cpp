/*
 * Runs one download as a small state machine that Update polls: it sends the request, watches it
 * for progress, starts the save and waits for the write to end. A failed step leaves its reason in
 * m_error and moves to Finished, where Retry either starts over or lets the failure stand. The
 * hash is taken from the received bytes before saving, but it reaches the hash list only after the
 * write has succeeded.
 */
#include "boot/launch/DownloadOperation.h"

#include <filesystem>

#include "boot/assets/AssetManager.h"
#include "boot/launch/HashListFile.h"
#include "core/Logger.h"
#include "core/text/Format.h"
#include "engine/time/Clock.h"
#include "util/Maths.h"
#include "util/TimeDate.h"

namespace fs = std::filesystem;

namespace boot {

using core::Logger;

namespace {
// Stored as an int in m_state, whose initial 0 has to mean Idle, and handed out as an int by
// state().
enum State { Idle = 0, Requesting = 1, Saving = 2, Finished = 3 };
}

DownloadOperation::DownloadOperation(std::string source, std::string path, std::string name, std::string expectedHash)
    : m_source(std::move(source)), m_path(std::move(path)), m_name(std::move(name)),
      m_expected(std::move(expectedHash)) {
    // The address needs exactly one slash before the name: "a/b" and "a/b/" both give "a/b/x" for
    // the name x. An empty source is left empty.
    if (!m_source.empty() && m_source.back() != '/') m_source += '/';
    m_url = m_source + m_name;
    m_savePath = m_path + "/" + m_name;
}

void DownloadOperation::Request() {
    // Makes a second call harmless while an attempt is running or has ended; Retry has to go back
    // to Idle first.
    if (m_state != Idle) return;
    if (!HashListFile::IsSafeName(m_name)) {
        // A name that could leave the download folder is never fetched or saved.
        m_requestCount = retryCount + 1;
        // With the count at retryCount + 1, 3 by default, Retry declines, as another attempt would
        // meet the same refusal.
        Fail("Refused file name.");
        return;
    }
    m_state = Requesting;
    m_error.clear();
    m_progress = 0;
    // The stall clock restarts with each attempt; otherwise a retry after a stall would look
    // stalled at once.
    m_freezTime = engine::Time::realtimeSinceStartup();
    m_freezAt = 0;
    m_freezBytes = 0;
    // The time stamp varies the address so that a cache does not answer with an older copy. m_url
    // stays without it for the log.
    m_request = engine::HttpRequest::Get(m_url + "?v=" + std::to_string(util::TimeFunctions::GetTimeStamp()));
    engine::HttpClient::Main().Send(m_request);
    if (AssetManager::enableLog() || m_requestCount > 0)
        Logger::LogDetail("Updater: Downloading <b>{0}</b>{1}", m_url,
                          m_requestCount > 0 ? ", retry count: " + std::to_string(m_requestCount) : std::string());
    ++m_requestCount;
}

void DownloadOperation::Fail(std::string error) {
    m_error = std::move(error);
    m_state = Finished;
}

void DownloadOperation::Release() {
    if (m_request && !m_request->isDone()) m_request->Abort();
    m_request.reset();
    m_write.reset();
}

// The state checks follow one another without else, so a single call can pass through several
// states.
bool DownloadOperation::Update() {
    if (m_state == Idle) Request();
    if (m_state == Requesting) {
        if (!m_request) {
            Fail("Internal exception.");
        } else if (!m_request->isDone()) {
            m_progress = m_request->downloadProgress();
            const float now = engine::Time::realtimeSinceStartup();
            // Arriving bytes count as progress too: a reply without a length keeps its fraction at 0.
            const uint64_t bytes = m_request->downloadedBytes();
            const bool moved = m_progress > m_freezAt || bytes > m_freezBytes;
            // If bytes last moved at second 10, the first call at second 25 or later gives up.
            if (!moved && now - m_freezTime >= kStallSeconds) {
                Fail("Download freezed at [" + util::FormatFunctions::Format("{0}", m_freezAt) + "], abort.");
                Logger::LogWarning("Updater: Download <b>[{0}]</b>, err: {1}", m_url, m_error);
            } else {
                if (moved) m_freezTime = now;
                m_freezAt = m_progress;
                m_freezBytes = bytes;
                return false;
            }
        } else if (m_request->isNetworkError()) {
            Fail(util::FormatFunctions::Format("{0}, code: {1}",
                                               m_request->error().empty() ? std::string("Unknow error")
                                                                          : m_request->error(),
                                               m_request->responseCode()));
        } else if (m_request->responseCode() != 200) {
            Fail("Invalid response code: " + std::to_string(m_request->responseCode()));
        } else {
            m_progress = 1;
            DoSave();
        }
    }
    if (m_state == Saving) {
        if (!m_write || !m_write->isDone()) return false;
        if (!m_write->succeeded()) m_error = "Save file failed.";
        m_write.reset();
        m_state = Finished;
    }
    if (m_state != Finished) return true;
    // A true result means a new request is under way, so the caller must keep polling.
    if (Retry()) return false;
    if (m_error.empty()) {
        // The file is durable now (written, synced and renamed): only now may a line vouch for it.
        if (!hashListFileName.empty() && hashListBatch) hashListBatch->Add(hashListFileName, m_name, m_hash);
        else if (!hashListFileName.empty()) HashListFile::ReplaceHashListFile(hashListFileName, m_name, m_hash);
        Release();
        if (AssetManager::enableLog())
            Logger::LogDetail("Updater: File saved to <b>{0}</b>, hash: <b>{1}</b>", m_savePath, m_hash);
        return true;
    }
    Release();
    Logger::LogError("Updater: Download <b>[{0}]</b> failed, err: {1}", m_url, m_error);
    return true;
}

bool DownloadOperation::Retry() {
    // With retryCount 2 the counts 1 and 2 allow another go and 3 does not, which makes three
    // requests at most.
    if (m_state != Finished || m_error.empty() || m_requestCount > retryCount) return false;
    m_state = Idle;
    // Must come before Request, or it would abort the new attempt.
    Release();
    Request();
    return true;
}

void DownloadOperation::DoSave() {
    // Set before the checks, because Fail overwrites it with Finished.
    m_state = Saving;
    const auto& bytes = m_request->data();
    if (bytes.empty()) {
        Fail("Empty response.");
        return;
    }
    m_hash = util::MathMethods::GetMD5(std::span<const uint8_t>(bytes), false, 0, static_cast<int64_t>(bytes.size()));
    if (!m_expected.empty() && m_hash != m_expected) {
        Fail("Hash mismatch: got " + m_hash + ", listed " + m_expected);
        return;
    }
    std::error_code ec;
    // A plain file in the folder's place, or a folder in the file's place, would block the save,
    // so either is removed.
    if (fs::is_regular_file(m_path, ec)) fs::remove(m_path, ec);
    fs::create_directories(m_path, ec);
    if (fs::is_directory(m_savePath, ec)) fs::remove_all(m_savePath, ec);
    m_write = engine::FileWriteRequest::Start(m_savePath, bytes);
    if (!m_write) Fail("Save file failed.");
}

}  // namespace boot
