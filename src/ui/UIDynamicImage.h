#pragma once
// Shows a texture named at run time on the raw image (or else the image) of its object: an asset name, loaded
// through the running level, or an http(s) address, downloaded once however many ask for it at the same time and
// kept in a cache counted by the components that show it.
//
// The cache key is the address in lower case; the request goes to the address as given (servers may tell paths
// apart by case). A download larger than maxDownloadBytes fails.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Hook.h"
#include "engine/scene/Component.h"
#include "engine/scene/ComponentFields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine {
class HttpRequest;
}

namespace ui {

class UIDynamicImage : public engine::Component {
    ENGINE_COMPONENT(UIDynamicImage)
public:
    using Texture = std::shared_ptr<engine::Texture2D>;
    using Bytes = std::shared_ptr<const std::vector<uint8_t>>;
    using OnLoaded = std::function<void(const std::shared_ptr<UIDynamicImage>&, const Texture&)>;
    using OnComplete = std::function<void(const Texture&, const Bytes&)>;

    struct CacheHolder {
        std::string url;
        Texture texture;
        Bytes data;
        int32_t refCount() const { return m_refCount; }
        // A count below 1 destroys the entry (its texture with it).
        void refCount(int32_t value);
        void Destroy(bool clearTexture);
        bool destroyed = false;

    private:
        int32_t m_refCount = 0;
    };
    struct DownloadHolder {
        std::string url;
        std::shared_ptr<engine::HttpRequest> request;
        std::vector<OnComplete> onComplete;
        bool isDone = true;
    };

    UIDynamicImage() = default;
    UIDynamicImage(const UIDynamicImage& o) : Component(o) { engine::CopyOwnFields(*this, o); }
    // A template's image is shown at once (no native size); its native-size switch goes through the setter.
    template <class V>
    static void Fields(V& v) {
        v("image", &UIDynamicImage::m_image,
          [](UIDynamicImage& d, std::string name) { d.UpdateImage(name, Texture{}, false); });
        v("useNativeSize", &UIDynamicImage::m_useNativeSize,
          [](UIDynamicImage& d, bool native) { d.useNativeSize(native); });
        v("timeout", &UIDynamicImage::timeout);
    }

    int32_t timeout = 0;  // seconds; below 1 counts as 1

    // The running level loads the texture asset of a name and hands it to the callback (now or later; none when
    // there is no such texture or no level); unbound, no texture.
    static core::Hook<void(const std::string&, std::function<void(const Texture&)>)> loadTexture;
    static inline size_t maxDownloadBytes = size_t{16} << 20;

    static bool IsAddress(const std::string& name);
    static void LoadImage(const std::shared_ptr<engine::GameObject>& target, const std::string& image,
                          OnLoaded onLoaded, bool useNativeSize = false);
    static void LoadImage(const std::string& image, std::function<void(const Texture&)> onLoaded, bool useNativeSize,
                          const std::vector<std::shared_ptr<engine::GameObject>>& targets);
    static void LoadImageCreated(const std::shared_ptr<engine::GameObject>& target, const std::string& name,
                                 const Texture& texture, bool useNativeSize);
    static engine::Routine RequestImage(std::string url, OnComplete onComplete, int32_t timeout);
    static Bytes RemoveCache(const std::string& url, bool destroy);
    static const std::vector<std::shared_ptr<CacheHolder>>& cached() { return Cached(); }
    static const std::vector<std::shared_ptr<DownloadHolder>>& downloadQueue() { return Queue(); }
    static void Reset();

    const std::string& image() const { return m_image; }
    void image(const std::string& value);
    bool useNativeSize() const { return m_useNativeSize; }
    void useNativeSize(bool value);
    bool loading() const { return m_loading; }
    bool isWeb() const { return m_isWeb; }
    std::shared_ptr<CacheHolder> refCache() const { return m_refCache; }

    void UpdateImage(const std::string& image, OnLoaded onLoaded, bool useNativeSize);
    void UpdateImage(const std::string& name, const Texture& texture, bool useNativeSize);
    void UpdateImage(OnLoaded onLoaded);
    void UpdateImage(const Texture& texture, const Bytes& bytes);
    void Initialize();

    void Start() override;
    void OnDestroy() override;

private:
    static std::vector<std::shared_ptr<CacheHolder>>& Cached();
    static std::vector<std::shared_ptr<DownloadHolder>>& Queue();
    static std::shared_ptr<CacheHolder> FindCached(const std::string& key);
    static std::shared_ptr<DownloadHolder> FindDownload(const std::string& key);
    static void RequestTexture(const std::string& name, std::function<void(const Texture&)> done);
    void Complete(const std::string& name, const Texture& texture, const Bytes& bytes);
    void ReleaseCache();
    Texture Shown() const;

    std::string m_image;
    bool m_useNativeSize = false;
    std::weak_ptr<engine::RawImage> m_ri;
    std::weak_ptr<engine::Image> m_i;
    std::vector<OnLoaded> m_onLoaded;
    bool m_isWeb = false;
    bool m_initialized = false;
    bool m_loading = false;
    std::shared_ptr<CacheHolder> m_refCache;
};

}  // namespace ui
