/*
 * Loads pictures by name or web address and puts them on a raw image or an image. A component's
 * request hides its graphic, goes to the texture hook or to the download coroutine, and comes back
 * through Complete, which shows the texture and runs the waiting callbacks. Downloads under way
 * sit in one static queue, so later asks join them; shown web textures sit in one static list,
 * counted per component. The count changes only when the shown texture changes or the component is
 * destroyed, and both static lists use lower-case addresses as keys.
 */
#include "ui/UIDynamicImage.h"

#include <algorithm>

#include "core/Logger.h"
#include "engine/http/HttpRequest.h"
#include "engine/image/ImageConversion.h"
#include "engine/scene/Engine.h"

namespace ui {

core::Hook<void(const std::string&, std::function<void(const UIDynamicImage::Texture&)>)> UIDynamicImage::loadTexture{
    "UIDynamicImage::loadTexture"};

using core::Logger;

namespace {

// The cast to unsigned char matters: tolower is undefined for negative values, which a plain char
// may hold for bytes above 127.
std::string Lower(const std::string& s) {
    std::string out = s;
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

bool EqualsIgnoreCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && Lower(a) == Lower(b);
}

}  // namespace

// --- cache and queue ---

void UIDynamicImage::CacheHolder::refCount(int32_t value) {
    // Setting the same value does nothing, so a new entry, which starts at 0, is not destroyed by
    // setting 0. Going from 1 to 0 destroys it, but the caller must still take it out of the list.
    if (value == m_refCount) return;
    m_refCount = value;
    if (value < 1) Destroy(true);
}

// With clearTexture false the texture object lives on and only this reference is dropped. The flag
// makes a second call harmless, and the cleared url keeps later lookups by address from matching
// this entry.
void UIDynamicImage::CacheHolder::Destroy(bool clearTexture) {
    if (destroyed) return;
    destroyed = true;
    if (!clearTexture) texture = nullptr;  // the texture now belongs to whoever took it
    if (texture) texture->Destroy();
    texture = nullptr;
    data = nullptr;
    url.clear();
    m_refCount = 0;
}

std::vector<std::shared_ptr<UIDynamicImage::CacheHolder>>& UIDynamicImage::Cached() {
    static std::vector<std::shared_ptr<CacheHolder>> cached;
    return cached;
}

std::vector<std::shared_ptr<UIDynamicImage::DownloadHolder>>& UIDynamicImage::Queue() {
    static std::vector<std::shared_ptr<DownloadHolder>> queue;
    return queue;
}

void UIDynamicImage::Reset() {
    for (auto& h : Queue())
        if (h->request) h->request->Abort();
    Queue().clear();
    Cached().clear();
    // Back to the default of 16 MiB, 16777216 bytes.
    maxDownloadBytes = size_t{16} << 20;
}

// The key must already be in lower case, since the comparison is exact.
std::shared_ptr<UIDynamicImage::CacheHolder> UIDynamicImage::FindCached(const std::string& key) {
    for (const auto& c : Cached())
        if (c->url == key) return c;
    return nullptr;
}

std::shared_ptr<UIDynamicImage::DownloadHolder> UIDynamicImage::FindDownload(const std::string& key) {
    for (const auto& h : Queue())
        if (h->url == key) return h;
    return nullptr;
}

bool UIDynamicImage::IsAddress(const std::string& name) {
    // Searching backwards from position 0 can match only at the very start, so this is a prefix
    // test.
    return name.rfind("http://", 0) == 0 || name.rfind("https://", 0) == 0;
}

// --- static loads ---

void UIDynamicImage::LoadImage(const std::shared_ptr<engine::GameObject>& target, const std::string& image,
                               OnLoaded onLoaded, bool useNativeSize) {
    if (!engine::Live(target)) {
        if (onLoaded) onLoaded(nullptr, nullptr);
        return;
    }
    target->GetOrAddComponent<UIDynamicImage>()->UpdateImage(image, std::move(onLoaded), useNativeSize);
}

// Serves many objects with one request. The name is written into each component without starting a
// load there, and the answer is then handed to those that still carry it. With no targets nothing
// is loaded and the callback gets null.
void UIDynamicImage::LoadImage(const std::string& image, std::function<void(const Texture&)> onLoaded,
                               bool useNativeSize, const std::vector<std::shared_ptr<engine::GameObject>>& targets) {
    if (targets.empty()) {
        if (onLoaded) onLoaded(nullptr);
        return;
    }
    const bool web = IsAddress(image);
    std::vector<std::weak_ptr<engine::GameObject>> weakTargets;
    for (const auto& t : targets) {
        if (!engine::Live(t)) continue;
        auto c = t->GetOrAddComponent<UIDynamicImage>();
        c->m_isWeb = web;
        c->m_useNativeSize = useNativeSize;
        c->m_image = image;
        // Held weakly, so a slow load does not keep objects alive; those gone by then are skipped.
        weakTargets.push_back(t);
    }
    auto complete = [weakTargets, image, onLoaded](const Texture& texture, const Bytes& bytes) {
        for (const auto& w : weakTargets) {
            auto t = w.lock();
            if (!engine::Live(t)) continue;
            auto c = t->GetOrAddComponent<UIDynamicImage>();
            // A target given another picture in the meantime keeps that one.
            if (c->m_image == image) c->UpdateImage(texture, bytes);
        }
        if (onLoaded) onLoaded(texture);
    };
    if (web) {
        engine::Engine::Current().StartRoutine(RequestImage(image, complete, 10), "UIDynamicImage.RequestImage");
        return;
    }
    RequestTexture(image, [complete](const Texture& texture) { complete(texture, nullptr); });
}

// Answers through done in every case where the hook answers, and at once with null when the hook
// is unbound. It calls done without a check, so done must not be empty.
void UIDynamicImage::RequestTexture(const std::string& name, std::function<void(const Texture&)> done) {
    // A named picture that does not come is content the build lacks: said once per ask.
    auto answer = [name, done = std::move(done)](const Texture& texture) {
        if (!texture && !name.empty())
            Logger::LogWarning("UIDynamicImage: the picture [{0}] could not be loaded", name);
        done(texture);
    };
    if (loadTexture) loadTexture(name, std::move(answer));
    else answer(nullptr);
}

void UIDynamicImage::LoadImageCreated(const std::shared_ptr<engine::GameObject>& target, const std::string& name,
                                      const Texture& texture, bool useNativeSize) {
    if (!engine::Live(target)) return;
    target->GetOrAddComponent<UIDynamicImage>()->UpdateImage(name, texture, useNativeSize);
}

// Takes one of three ways: a cached entry answers at once, a running download takes the callback
// along, and otherwise a new download starts. A caller that joins gets the timeout of the first
// request, not its own. On failure the callbacks run with a null texture and null bytes.
engine::Routine UIDynamicImage::RequestImage(std::string url, OnComplete onComplete, int32_t timeout) {
    const std::string key = Lower(url);
    // Found before any wait: a coroutine keeps no loop state across a suspension.
    std::shared_ptr<CacheHolder> entry = FindCached(key);
    if (entry) {
        if (onComplete) onComplete(entry->texture, entry->data);
        co_return;
    }
    std::shared_ptr<DownloadHolder> running = FindDownload(key);
    if (running) {
        running->onComplete.push_back(std::move(onComplete));
        // The frame keeps the holder; the wait holds a plain pointer (a captured shared pointer inside a co_await
        // expression is released twice by this compiler).
        co_await engine::WaitUntil([h = running.get()] { return h->isDone; });
        co_return;
    }
    auto request = engine::HttpRequest::Get(url);
    request->timeoutSeconds = timeout;
    request->maxBodyBytes = maxDownloadBytes;
    auto holder = std::make_shared<DownloadHolder>();
    holder->url = key;
    holder->request = request;
    holder->onComplete.push_back(std::move(onComplete));
    holder->isDone = false;
    // Queued before sending, so that any later ask for this address finds the holder and joins it.
    Queue().push_back(holder);
    engine::HttpClient::Main().Send(request);
    const std::shared_ptr<engine::CustomYield> transfer = request;
    co_await engine::Wait(transfer);

    // Taken out of the queue before the callbacks run. A callback that asks for the same address
    // again then finds the cache or starts a new download, instead of joining a finished holder
    // whose callbacks have already been taken.
    std::erase(Queue(), holder);
    Texture texture;
    Bytes bytes;
    if (request->isError()) {
        Logger::LogError("UIDynamicImage::RequestImage: Failed to download image from [{0}], err: {1}", key,
                         request->error());
    } else if (request->responseCode() != 200) {
        Logger::LogError(
            "UIDynamicImage::RequestImage: Failed to download image from [{0}], invalid response code: {1}", key,
            request->responseCode());
    } else {
        auto decoded = std::make_shared<engine::Texture2D>();
        if (engine::LoadImage(*decoded, request->data(), true)) {
            decoded->name = url;
            texture = decoded;
            bytes = std::make_shared<const std::vector<uint8_t>>(request->data());
            Logger::LogInfo("UIDynamicImage::RequestImage: Download complete, url:[{0}]", url);
        } else {
            Logger::LogError("UIDynamicImage::RequestImage: Failed to decode image data from [{0}], data length: [{1}]",
                             key, static_cast<uint64_t>(request->data().size()));
        }
    }
    const auto callbacks = std::move(holder->onComplete);
    for (const auto& cb : callbacks)
        if (cb) cb(texture, bytes);
    holder->request = nullptr;
    holder->onComplete.clear();
    holder->url.clear();
    // Set last, so the coroutines that joined resume only after all callbacks have run.
    holder->isDone = true;
}

// Takes an address in any case and returns the stored bytes, or null when there is no entry. With
// destroy false the texture survives for whoever still holds it. Components that counted on the
// entry keep their pointer to it, which ReleaseCache later drops without counting.
UIDynamicImage::Bytes UIDynamicImage::RemoveCache(const std::string& url, bool destroy) {
    auto& cached = Cached();
    auto it = std::find_if(cached.begin(), cached.end(),
                           [&](const std::shared_ptr<CacheHolder>& c) { return EqualsIgnoreCase(c->url, url); });
    if (it == cached.end() || (*it)->destroyed) return nullptr;
    auto entry = *it;
    Bytes bytes = entry->data;
    entry->Destroy(destroy);
    cached.erase(it);
    return bytes;
}

// --- the component ---

void UIDynamicImage::Initialize() {
    if (m_initialized) return;
    auto go = gameObject();
    if (!go) return;
    auto raw = go->GetComponent<engine::RawImage>();
    m_ri = raw;
    if (!raw) m_i = go->GetOrAddComponent<engine::Image>();
    m_initialized = true;
}

void UIDynamicImage::Start() {
    // An earlier update has already initialized the component and chosen its picture, so the
    // stored name must not be loaded again.
    if (m_initialized) return;
    m_isWeb = IsAddress(m_image);
    Initialize();
    UpdateImage(OnLoaded{});
}

void UIDynamicImage::image(const std::string& value) {
    if (EqualsIgnoreCase(value, m_image)) return;
    m_image = value;
    m_isWeb = IsAddress(value);
    UpdateImage(OnLoaded{});
}

void UIDynamicImage::useNativeSize(bool value) {
    if (value == m_useNativeSize) return;
    m_useNativeSize = value;
    // Turning the switch off only records it; the graphic keeps its present size.
    if (!value) return;
    if (auto raw = m_ri.lock(); raw && raw->texture) raw->SetNativeSize();
    if (auto img = m_i.lock(); img && img->sprite()) img->SetNativeSize();
}

UIDynamicImage::Texture UIDynamicImage::Shown() const {
    if (auto raw = m_ri.lock()) return raw->texture;
    if (auto img = m_i.lock(); img && img->sprite()) return img->sprite()->texture;
    return nullptr;
}

// The same name in another case does not load again: after Icon, asking for icon only updates the
// size switch. The callback then waits for a load under way, or is answered at once with the
// texture now shown.
void UIDynamicImage::UpdateImage(const std::string& image, OnLoaded onLoaded, bool useNativeSize) {
    if (!EqualsIgnoreCase(image, m_image)) {
        m_image = image;
        m_isWeb = IsAddress(image);
        m_useNativeSize = useNativeSize;
        UpdateImage(std::move(onLoaded));
        return;
    }
    this->useNativeSize(useNativeSize);
    if (!onLoaded) return;
    if (m_loading) {
        m_onLoaded.push_back(std::move(onLoaded));
        return;
    }
    Initialize();
    onLoaded(std::static_pointer_cast<UIDynamicImage>(shared_from_this()), Shown());
}

void UIDynamicImage::UpdateImage(const std::string& name, const Texture& texture, bool useNativeSize) {
    m_image = name;
    // Marks the texture as not from the web, which keeps it out of the counted cache.
    m_isWeb = false;
    m_useNativeSize = useNativeSize;
    UpdateImage(texture, nullptr);
}

// Starts a load of the stored name. The graphic is hidden until Complete, so the old picture does
// not stay visible under the new name. An empty name completes at once with no texture.
void UIDynamicImage::UpdateImage(OnLoaded onLoaded) {
    if (onLoaded) m_onLoaded.push_back(std::move(onLoaded));
    const std::string name = m_image;
    Initialize();
    if (auto raw = m_ri.lock()) raw->SetEnabled(false);
    if (auto img = m_i.lock()) img->SetEnabled(false);
    if (name.empty()) {
        Complete(name, nullptr, nullptr);
        return;
    }
    m_loading = true;
    std::weak_ptr<UIDynamicImage> self = std::static_pointer_cast<UIDynamicImage>(shared_from_this());
    auto done = [self, name](const Texture& texture, const Bytes& bytes) {
        // A destroyed component takes nothing late.
        if (auto s = self.lock(); s && engine::Live(s)) s->Complete(name, texture, bytes);
    };
    if (m_isWeb) {
        // The timeout is at least one second: 0 and -5 both give 1, while 30 stays 30.
        engine::Engine::Current().StartRoutine(RequestImage(name, done, std::max(timeout, 1)),
                                               "UIDynamicImage.RequestImage");
        return;
    }
    RequestTexture(name, [done](const Texture& texture) { done(texture, nullptr); });
}

void UIDynamicImage::Complete(const std::string& name, const Texture& texture, const Bytes& bytes) {
    if (auto raw = m_ri.lock()) raw->SetEnabled(true);
    if (auto img = m_i.lock()) img->SetEnabled(true);
    // Cleared before the callbacks, so one that asks for the same name again is answered at once
    // instead of being queued.
    m_loading = false;
    if (m_image == name) UpdateImage(texture, bytes);
    // Moved out first, because a callback may add to the list while this loop runs.
    auto waiting = std::move(m_onLoaded);
    m_onLoaded.clear();
    auto self = std::static_pointer_cast<UIDynamicImage>(shared_from_this());
    for (const auto& cb : waiting)
        if (cb) cb(self, texture);
}

// Gives up this component's share of its entry. With two components on one address the count goes
// from 2 to 1 and the texture stays; the second release brings it to 0, which destroys the texture
// and removes the entry. An entry no longer in the list is only let go.
void UIDynamicImage::ReleaseCache() {
    if (!m_refCache) return;
    auto& cached = Cached();
    auto it = std::find(cached.begin(), cached.end(), m_refCache);
    if (it != cached.end()) {
        m_refCache->refCount(m_refCache->refCount() - 1);
        if (m_refCache->destroyed) cached.erase(it);
    }
    m_refCache = nullptr;
}

// Puts the texture on the graphic, then moves the cache count from the old picture to the new one.
// A null texture disables the graphic.
void UIDynamicImage::UpdateImage(const Texture& texture, const Bytes& bytes) {
    Initialize();
    Texture previous;
    if (auto raw = m_ri.lock()) {
        previous = raw->texture;
        raw->texture = texture;
        raw->SetEnabled(texture != nullptr);
        if (m_useNativeSize && texture) raw->SetNativeSize();
    } else if (auto img = m_i.lock()) {
        if (img->sprite()) previous = img->sprite()->texture;
        img->SetSprite(texture ? engine::Sprite::Create(texture) : nullptr);
        img->SetEnabled(img->sprite() != nullptr);
        if (m_useNativeSize && img->sprite()) img->SetNativeSize();
    }
    // The same texture means the share already held still stands; releasing it here could destroy
    // the texture on show.
    if (previous == texture) return;
    ReleaseCache();
    if (!m_isWeb || !texture) return;
    const std::string key = Lower(m_image);
    auto& cached = Cached();
    auto it = std::find_if(cached.begin(), cached.end(),
                           [&](const std::shared_ptr<CacheHolder>& c) { return c->url == key; });
    if (it != cached.end()) {
        (*it)->refCount((*it)->refCount() + 1);
        // Addresses that differ only in case, such as ones ending in A.PNG and a.png, share this
        // entry.
        m_refCache = *it;
        return;
    }
    auto entry = std::make_shared<CacheHolder>();
    entry->url = key;
    entry->texture = texture;
    entry->data = bytes;
    // The first component to show a download creates its entry with a count of 1; the next one on
    // that address raises it to 2.
    entry->refCount(1);
    cached.push_back(entry);
    m_refCache = entry;
}

void UIDynamicImage::OnDestroy() {
    // Without this the count would never reach 0 and the texture would stay cached. Callbacks
    // still waiting are dropped without being called.
    ReleaseCache();
    m_ri.reset();
    m_i.reset();
    m_onLoaded.clear();
}

}  // namespace ui
