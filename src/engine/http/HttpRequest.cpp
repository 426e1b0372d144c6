/*
 * Carries HTTP requests over libcurl, many at once through a multi handle or one at a time on the
 * calling thread. Both ways share Transfer::Begin, which configures an easy handle, and
 * Transfer::Finish, which turns libcurl's result into the request's result fields. In between,
 * libcurl's callbacks write the body, headers and expected size straight into the request. The
 * list of running requests holds a shared_ptr to each, so a caller may drop its own while the
 * transfer goes on. Only the abort flag is atomic; the other state has no lock and belongs to the
 * thread that drives the transfer.
 */
#include "engine/http/HttpRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/log/Console.h"

namespace engine {
namespace {

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can be.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

std::string Trim(std::string_view text) {
    // The range [begin, end) shrinks from both sides, so text of nothing but spaces ends as an
    // empty string. The line end libcurl leaves on a header goes too: " text/html\r\n" becomes
    // "text/html".
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

// Seconds as libcurl's milliseconds; negative and NaN count as 0 (none), huge values are capped.
long Milliseconds(double seconds) {
    // Written as a negated comparison so that NaN, which compares false with everything, is caught
    // here and never reaches the cast.
    if (!(seconds > 0)) return 0;
    return seconds >= 1e9 ? 1000000000L * 1000L : static_cast<long>(seconds * 1000);
}

// Called from the HttpClient constructor and again from Prepare, since a blocking request needs no
// HttpClient. call_once lets the first requests come from several threads together.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Escapes keys and values separately so that the separators stay unambiguous: {"a", "1 2"}, {"b",
// "x&y"} gives "a=1%202&b=x%26y".
std::string FormEncode(const HttpRequest::Fields& fields) {
    std::string out;
    for (const auto& [key, value] : fields) {
        if (!out.empty()) out += '&';
        for (const std::string* part : {&key, &value}) {
            // A length of 0 makes libcurl measure the text itself; std::string's data() ends in a
            // zero byte, so an empty part still comes out empty.
            char* escaped = curl_easy_escape(nullptr, part->data(), static_cast<int>(part->size()));
            if (escaped) out += escaped;
            curl_free(escaped);
            // Comparing addresses tells the key from the value, even when both hold the same text.
            // An empty value still gets its "=", as in "a=".
            if (part == &key) out += '=';
        }
    }
    return out;
}

}  // namespace

// libcurl keeps pointers to this object and its errorBuffer, so it must stay at one address while
// the handle lives. The request owns the Transfer, hence the plain pointer back: a shared_ptr
// would form a cycle.
struct HttpRequest::Transfer {
    HttpRequest* owner = nullptr;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool bodyTooLarge = false;

    // After Finish the handle is already null and just the header list is left. The handle goes
    // first because it still refers to that list.
    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        curl_slist_free_all(headerList);
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        size_t bytes = size * count;
        auto& body = self->owner->data_;
        // Checked before the insert, so data_ never grows past the limit. With a limit of 10 and 8
        // bytes held, a chunk of 2 is taken; a chunk of 3 is refused whole and 8 bytes remain.
        if (body.size() + bytes > self->owner->maxBodyBytes) {
            self->bodyTooLarge = true;
            return 0;  // makes libcurl fail the transfer
        }
        body.insert(body.end(), data, data + bytes);
        self->owner->downloaded_ = body.size();
        return bytes;
    }

    // libcurl passes one complete line per call, including the status line and the closing blank
    // line, which has no colon and is skipped.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Transfer*>(user);
        std::string_view line(data, size * count);
        if (line.rfind("HTTP/", 0) == 0) {
            self->owner->responseHeaders_.clear();  // a new response (after a redirect or a 100 Continue)
        } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
            self->owner->responseHeaders_[Lower(Trim(line.substr(0, colon)))] = Trim(line.substr(colon + 1));
        }
        // Any other count would make libcurl fail the transfer.
        return size * count;
    }

    static int OnProgress(void* user, curl_off_t total, curl_off_t now, curl_off_t, curl_off_t) {
        auto* self = static_cast<Transfer*>(user);
        // libcurl reports 0 while the length is unknown; expected_ then keeps its -1.
        if (total > 0) self->owner->expected_ = total;
        (void)now;
        // A non-zero result ends the transfer with CURLE_ABORTED_BY_CALLBACK. This is how Abort()
        // reaches a blocking request, which no Poll looks at.
        return self->owner->abortRequested_ ? 1 : 0;
    }

    bool Prepare() {
        HttpRequest& r = *owner;
        // A URL built on an empty server address would be taken for a host name and looked up (for seconds,
        // offline) instead of failing.
        if (r.url.find("://") == std::string::npos) {
            Console::Error("HttpClient: \"" + r.url + "\" is no absolute URL");
            return false;
        }
        GlobalInit();
        easy = curl_easy_init();
        if (!easy) return false;
        curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
        // Keeps libcurl from using signals for time-outs, which is unsafe in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, r.allowLocalFile ? "http,https,file" : "http,https");
        // A server may redirect to another web address, never to a local file.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        // A ninth redirect fails the transfer, which Finish reports as a network error.
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, Milliseconds(r.timeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(r.connectTimeoutSeconds));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        // The progress callback is off by default; without this line OnProgress would not run and
        // a blocking request could not be aborted.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(easy, CURLOPT_PRIVATE, owner);
        if (r.method == "POST") {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            // Must come before COPYPOSTFIELDS, which copies this many bytes. Without it libcurl
            // would take the body as a zero-terminated string and cut binary data short.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
            // Copied: the caller may change or drop the body once the request is sent.
            curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS,
                             r.body.empty() ? "" : reinterpret_cast<char*>(r.body.data()));
        } else if (r.method != "GET") {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, r.method.c_str());
        }
        for (const auto& [name, value] : r.headers)
            headerList = curl_slist_append(headerList, (name + ": " + value).c_str());
        // libcurl does not copy the list, so it stays in the Transfer until the destructor.
        if (headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        return true;
    }

    // Marks the request sent and gives it a prepared handle; false (and the request done with an error) otherwise.
    static bool Begin(const std::shared_ptr<HttpRequest>& request) {
        if (!request || request->sent_) {
            Console::Error("HttpClient: a request can be sent once only");
            return false;
        }
        // Set before Prepare, so a request that fails to start counts as sent too and cannot be
        // tried again.
        request->sent_ = true;
        request->transfer_ = std::make_unique<Transfer>();
        request->transfer_->owner = request.get();
        if (request->transfer_->Prepare()) return true;
        FailToStart(*request);
        return false;
    }

    // Setting done_ matters as much as the error: a routine waiting on the request would otherwise
    // never resume.
    static void FailToStart(HttpRequest& request) {
        request.networkError_ = true;
        request.error_ = "Could not start the request";
        request.done_ = true;
        Console::Error("HttpClient: could not start a request to " + request.url);
    }

    // Runs once per transfer. In the asynchronous case the handle must have left the multi handle
    // first, since it is freed here.
    void Finish(CURLcode result) {
        HttpRequest& r = *owner;
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        r.responseCode_ = code;
        // An abort wins even over CURLE_OK, so a request aborted just as its last byte arrived
        // still reports the abort. A different failure, such as a time-out, keeps its own message.
        if (r.abortRequested_ && (result == CURLE_ABORTED_BY_CALLBACK || result == CURLE_OK)) {
            r.aborted_ = true;
            r.networkError_ = true;
            r.error_ = "Request aborted";
        } else if (result != CURLE_OK) {
            r.networkError_ = true;
            // OnBody's refusal reaches this point as a general write error, so the flag supplies
            // the real reason.
            r.error_ = bodyTooLarge ? "Response body larger than " + std::to_string(r.maxBodyBytes) + " bytes"
                                    : std::string(curl_easy_strerror(result));
            if (!bodyTooLarge && errorBuffer[0]) r.error_ += std::string(": ") + errorBuffer;
        } else if (code >= 400) {
            // To libcurl a 404 is a successful transfer, so the body the server sent with it stays
            // readable in data().
            r.httpError_ = true;
            r.error_ = "HTTP error " + std::to_string(code);
        }
        // When the server gave no length, the size received stands in: a 500-byte body turns -1
        // into 500.
        if (!r.networkError_ && r.expected_ < 0) r.expected_ = static_cast<int64_t>(r.data_.size());
        r.done_ = true;
        // Freed now because callers may keep a finished request for long; the null stops the
        // destructor from freeing it twice.
        curl_easy_cleanup(easy);
        easy = nullptr;
    }
};

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
    auto request = std::make_shared<HttpRequest>();
    request->url = std::move(url);
    return request;
}

std::shared_ptr<HttpRequest> HttpRequest::PostForm(std::string url, const Fields& fields) {
    std::string encoded = FormEncode(fields);
    return PostRaw(std::move(url), std::vector<uint8_t>(encoded.begin(), encoded.end()),
                   "application/x-www-form-urlencoded");
}

std::shared_ptr<HttpRequest> HttpRequest::PostRaw(std::string url, std::vector<uint8_t> body, std::string contentType) {
    auto request = Get(std::move(url));
    request->method = "POST";
    request->body = std::move(body);
    request->headers.emplace_back("Content-Type", std::move(contentType));
    return request;
}

// Defined here, where Transfer is a complete type, as the unique_ptr member needs to destroy it.
HttpRequest::HttpRequest() = default;
HttpRequest::~HttpRequest() = default;

float HttpRequest::downloadProgress() const {
    if (done_) return 1.0f;
    // Covers both an unknown length (-1) and a length of 0, which would divide by zero.
    if (expected_ <= 0) return 0.0f;
    return std::min(1.0f, static_cast<float>(static_cast<double>(downloaded_) / static_cast<double>(expected_)));
}

std::optional<std::string> HttpRequest::GetResponseHeader(const std::string& name) const {
    auto it = responseHeaders_.find(Lower(name));
    if (it == responseHeaders_.end()) return std::nullopt;
    return it->second;
}

struct HttpClient::Impl {
    CURLM* multi = nullptr;
    std::vector<std::shared_ptr<HttpRequest>> running;

    // The local shared_ptr keeps the request alive after the erase. Later entries move down by
    // one, so callers walk backwards or stop searching after this call.
    void Complete(size_t index, CURLcode result) {
        auto request = running[index];
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(index));
        // A transfer dropped before its request went out leaves its connected socket in the cache, open to a
        // server that waits for a request that never comes (and cannot stop until it gives up).
        if (result == CURLE_ABORTED_BY_CALLBACK) curl_easy_setopt(request->transfer_->easy, CURLOPT_FORBID_REUSE, 1L);
        curl_multi_remove_handle(multi, request->transfer_->easy);
        request->transfer_->Finish(result);
    }
};

HttpClient::HttpClient() : impl_(std::make_unique<Impl>()) {
    GlobalInit();
    impl_->multi = curl_multi_init();
}

// The easy handles must leave the multi handle before it is cleaned up.
HttpClient::~HttpClient() {
    AbortAll();
    curl_multi_cleanup(impl_->multi);
}

HttpClient& HttpClient::Main() {
    static HttpClient client;
    return client;
}

bool HttpClient::Send(const std::shared_ptr<HttpRequest>& request) {
    if (!HttpRequest::Transfer::Begin(request)) return false;
    // A refused handle never joins the running list; it is freed with its Transfer.
    if (curl_multi_add_handle(impl_->multi, request->transfer_->easy) != CURLM_OK) {
        HttpRequest::Transfer::FailToStart(*request);
        return false;
    }
    impl_->running.push_back(request);
    return true;
}

void HttpClient::Poll() {
    // Walks from the end because Complete erases entry i, which shifts just the entries already
    // visited.
    for (size_t i = impl_->running.size(); i-- > 0;)
        if (impl_->running[i]->abortRequested_) impl_->Complete(i, CURLE_ABORTED_BY_CALLBACK);
    if (impl_->running.empty()) return;
    int stillRunning = 0;
    curl_multi_perform(impl_->multi, &stillRunning);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(impl_->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        for (size_t i = 0; i < impl_->running.size(); ++i) {
            if (impl_->running[i]->transfer_->easy == message->easy_handle) {
                impl_->Complete(i, message->data.result);
                // Complete has removed the handle, so neither the message nor the index may be
                // used again.
                break;
            }
        }
    }
}

void HttpClient::Wait(int maxMs) {
    // With nothing running, curl_multi_poll would still sleep for the full maxMs.
    if (!impl_->running.empty()) curl_multi_poll(impl_->multi, nullptr, 0, maxMs, nullptr);
    Poll();
}

size_t HttpClient::inFlight() const { return impl_->running.size(); }

// The flag is set before Complete so that Finish reports "Request aborted" and not libcurl's
// general text.
void HttpClient::AbortAll() {
    // Ended at once, not at the next poll: a reset client may never poll again, and its half-open connections
    // would hold their server's stop up.
    for (auto& request : impl_->running) request->Abort();
    while (!impl_->running.empty()) impl_->Complete(impl_->running.size() - 1, CURLE_ABORTED_BY_CALLBACK);
}

// The request is done on return. A status of 400 or more also gives false, though its body and
// code are filled in.
bool HttpClient::SendBlocking(const std::shared_ptr<HttpRequest>& request) {
    if (!HttpRequest::Transfer::Begin(request)) return false;
    request->transfer_->Finish(curl_easy_perform(request->transfer_->easy));
    return !request->isError();
}

}  // namespace engine
