/*
 * Loads bundles, each an XML index whose assets lie inline or as files in a folder, and hands out
 * the assets, decoding each one on its first request and keeping it. A load reads the bytes into a
 * BundleStorage, cuts out the CDATA texts, parses the rest, builds the entry index and registers
 * the bundle by name in a process-wide table, which refuses a second live bundle of that name.
 * LoadAsset then finds the entry and has Impl read it by its kind. The async forms wrap the same
 * calls in requests. Unload takes the bundle out of the table and drops its assets, while Pack
 * turns a folder into one self-contained XML text.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <sstream>
#include <unordered_map>

#include <pugixml.hpp>

#include "engine/assets/Base64.h"
#include "engine/image/ImageConversion.h"
#include "engine/log/Console.h"
#include "engine/storage/Files.h"

namespace fs = std::filesystem;

namespace engine {
namespace {

// Folds only ASCII letters, so the bytes of a UTF-8 name stay whole and the result does not depend
// on the locale. "Icons/Gold" and "icons/gold" get the same key.
std::string FoldCase(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return text;
}

// The bundles now loaded, by exact name (case counts here, unlike for assets). The pointers are
// weak, so the table does not keep a bundle alive once its last user lets go.
std::map<std::string, std::weak_ptr<AssetBundle>>& Loaded() {
    static std::map<std::string, std::weak_ptr<AssetBundle>> loaded;
    return loaded;
}

// Text that XML 1.0 cannot carry as character data goes into a packed bundle as base64.
bool NeedsBase64(const std::vector<uint8_t>& bytes) {
    // A carriage return counts as well, since an XML parser turns a raw one into a line end. So
    // does a zero byte, which would end the C string that Pack hands to the document.
    return std::any_of(bytes.begin(), bytes.end(), [](uint8_t c) { return c < 0x20 && c != '\t' && c != '\n'; });
}

}  // namespace

// A bundle's bytes and its parsed index, kept together and shared with the config assets that read their text in
// place. The index is parsed from a copy of the bytes without the asset texts held as CDATA (a packed bundle is
// mostly those), so the texts are scanned once, by a byte search for their ends, rather than by the XML parser too.
struct BundleStorage {
    std::unique_ptr<char[]> bytes;  // the file as read
    std::size_t size = 0;
    std::string skeleton;                 // the bytes with each cut text's content left out
    std::vector<std::size_t> markers;     // by cut text: where its content would be in the skeleton
    std::vector<std::string_view> texts;  // by cut text: its content in `bytes`
    // Its nodes point into the buffer it was parsed from, so neither `skeleton` nor `bytes` may be
    // changed or freed while nodes are in use.
    pugi::xml_document document;          // parsed in place, from the skeleton or (failing that) the bytes

    // The next "]]>" from `i`, or npos.
    std::size_t CdataEnd(std::size_t i) const {
        const char* d = bytes.get();
        while (i < size) {
            const void* at = std::memchr(d + i, ']', size - i);
            if (!at) return std::string::npos;
            i = static_cast<std::size_t>(static_cast<const char*>(at) - d);
            // The length test comes first, so the two bytes after the bracket are read only when
            // they lie inside the buffer.
            if (i + 3 <= size && d[i + 1] == ']' && d[i + 2] == '>') return i;
            // Moves on by one byte only: in "]]]>" the first bracket fails, and the end is found
            // at the second.
            ++i;
        }
        return std::string::npos;
    }

    // Cuts each CDATA section's content (one with a '\r', which the parser turns into line ends, stays in).
    void Cut() {
        static constexpr std::string_view kOpen = "<![CDATA[";
        const std::string_view all(bytes.get(), size);
        // `from` is where the next search starts, `copied` how far the file has been taken over
        // into the skeleton. For <a><![CDATA[hello]]></a> the content runs from 12 to 17: the
        // skeleton gets the first 12 bytes, the marker is 12, the text is "hello", and the tail
        // from 17 follows at the end.
        std::size_t from = 0, copied = 0;
        while (true) {
            const std::size_t open = all.find(kOpen, from);
            if (open == std::string_view::npos) break;
            const std::size_t start = open + kOpen.size(), end = CdataEnd(start);
            // A section without an end stops the cutting; it goes over with the tail, so the
            // parser meets it as it stands in the file.
            if (end == std::string::npos) break;
            from = end + 3;
            // `copied` stays where it is, so the skipped section is carried over whole by the next
            // append.
            if (std::memchr(bytes.get() + start, '\r', end - start)) continue;
            skeleton.append(all.substr(copied, start - copied));
            markers.push_back(skeleton.size());
            texts.push_back(all.substr(start, end - start));
            copied = end;
        }
        // With nothing cut the skeleton stays empty, and Parse goes straight to the file's bytes.
        if (texts.empty()) return;
        skeleton.append(all.substr(copied));
    }

    // True when every cut text is a CDATA node of the parsed skeleton at its place: the parser read the bytes
    // before each cut as it reads them in the file, so the index is the file's, with those contents left out.
    bool CutsParsed() const {
        // Walks the tree in document order. The markers rise in the same order, so one counter is
        // enough to pair them with the nodes.
        std::size_t next = 0;
        const char* base = skeleton.data();
        std::vector<pugi::xml_node> stack{document};
        while (!stack.empty()) {
            pugi::xml_node node = stack.back();
            stack.pop_back();
            // Parsing in place leaves a node's value pointing into the skeleton, so its address
            // tells which cut it is. A section opener inside an XML comment was cut too but makes
            // no CDATA node; the counter then stops there and the result is false.
            if (node.type() == pugi::node_cdata && next < markers.size() && node.value() == base + markers[next])
                ++next;
            // Pushed from last to first, so that the first child is popped next.
            for (pugi::xml_node child = node.last_child(); child; child = child.previous_sibling())
                stack.push_back(child);
        }
        return next == markers.size();
    }

    // Tries the skeleton first and falls back to the whole file. The first attempt writes only
    // into the skeleton, so the second starts from unchanged bytes, and an error offset then
    // refers to the file. To be called once per storage, since Cut appends to what is there.
    pugi::xml_parse_result Parse() {
        Cut();
        if (!texts.empty()) {
            pugi::xml_parse_result result = document.load_buffer_inplace(skeleton.data(), skeleton.size());
            if (result && CutsParsed()) return result;
            // The nodes go before the buffer they point into. The cuts go too, so that CutText
            // finds none and texts are taken from the nodes.
            document.reset();
            markers.clear();
            texts.clear();
            skeleton = std::string();
        }
        return document.load_buffer_inplace(bytes.get(), size);
    }

    // The cut text whose place `value` (an asset's text in the parsed index) is, if any.
    std::optional<std::string_view> CutText(const char* value) const {
        // Compared as integers, because `value` may point into another buffer and ordering
        // unrelated pointers is not defined.
        const auto at = reinterpret_cast<std::uintptr_t>(value),
                   first = reinterpret_cast<std::uintptr_t>(skeleton.data());
        if (texts.empty() || at < first || at - first >= skeleton.size()) return std::nullopt;
        const std::size_t offset = at - first;
        // Only an exact marker counts. With markers 12 and 40, offset 40 gives the second text,
        // while offset 13 also lands on 40, does not equal it and gives none.
        auto it = std::lower_bound(markers.begin(), markers.end(), offset);
        if (it == markers.end() || *it != offset) return std::nullopt;
        return texts[static_cast<std::size_t>(it - markers.begin())];
    }
};

// The state behind a bundle. The entries hold nodes and text views into the storage, so they are
// valid only as long as it is.
struct AssetBundle::Impl {
    struct Entry {
        std::string name;
        std::string key;  // case-folded name
        AssetKind kind;
        pugi::xml_node node;
        std::string_view text;  // the node's text (a view into the storage)
        // Empty until the asset's first successful load, and emptied again by Unload.
        std::shared_ptr<AssetObject> object;
        bool reading = false;  // catches an atlas that names itself as its texture
    };

    std::string name;
    std::string source;  // for log lines
    fs::path folder;     // the folder form's folder; empty for a packed bundle
    // Shared, because a config asset with inline text holds it as well and can go on reading after
    // the bundle is gone.
    std::shared_ptr<BundleStorage> storage = std::make_shared<BundleStorage>();
    // Grows only in Parse. LoadAsset keeps a pointer to an entry while reading may load another
    // asset of the bundle, so nothing may be added or removed later.
    std::vector<Entry> entries;
    std::unordered_map<std::string, size_t> index;  // case-folded name -> entry, so a large index loads in linear time
    // Set only after Register has accepted the bundle, and cleared by Unload.
    bool loaded = false;

    void Error(const std::string& what) const { Console::Error("AssetBundle [" + name + "]: " + what); }

    // Reads the index; false, with a log line, when it is not a bundle.
    bool Parse(const pugi::xml_parse_result& result) {
        if (!result) {
            Console::Error("AssetBundle: " + source + ": bad XML at offset " + std::to_string(result.offset) + ": " +
                           result.description());
            return false;
        }
        pugi::xml_node root = storage->document.document_element();
        // A root without a format attribute counts as format 1.
        std::string format = root.attribute("format").as_string("1");
        name = root.attribute("name").value();
        if (std::strcmp(root.name(), "bundle") != 0 || name.empty() || format != "1") {
            Console::Error("AssetBundle: " + source + " is not a bundle (a <bundle name=\"...\" format=\"1\"> root)");
            return false;
        }
        for (pugi::xml_node node : root.children("asset")) {
            std::string assetName = node.attribute("name").value();
            AssetKind kind = AssetKindFromName(node.attribute("kind").value());
            // One bad asset costs only itself: it is logged and left out, and the rest of the
            // bundle still loads.
            if (assetName.empty() || kind == AssetKind::Any) {
                Error("asset [" + assetName + "] skipped: it needs a name and a known kind, not \"" +
                      node.attribute("kind").value() + "\"");
                continue;
            }
            std::string key = FoldCase(assetName);
            // The entry's position is noted before the entry is added, so it equals the current
            // count. Names that differ only in case collide here as well, as "Logo" and "logo" do.
            if (!index.emplace(key, entries.size()).second) {
                Error("asset [" + assetName + "] is listed twice; the first is kept");
                continue;
            }
            // For a cut text this points at the empty place in the skeleton, and CutText swaps in
            // the real content. Otherwise the text is what stands there, up to its terminating
            // zero.
            const char* text = node.text().get();
            entries.push_back({assetName, std::move(key), kind, node,
                               storage->CutText(text).value_or(std::string_view(text)), nullptr});
        }
        return true;
    }

    // Expects a key already folded by FoldCase; a name with capitals would not be found.
    Entry* Find(const std::string& key) {
        auto it = index.find(key);
        return it == index.end() ? nullptr : &entries[it->second];
    }

    // The asset's bytes: its file (folder form), its base64 text, or its text.
    std::optional<std::vector<uint8_t>> Content(const Entry& entry) const {
        // A file attribute wins over text inside the node, which is then not looked at.
        if (pugi::xml_attribute file = entry.node.attribute("file")) {
            if (folder.empty()) {
                Error("asset [" + entry.name + "] names a file, but a packed bundle has no folder");
                return std::nullopt;
            }
            auto path = ResolveInside(folder, file.value());
            if (!path) return std::nullopt;
            auto bytes = ReadFileBytes(*path);
            if (!bytes) Error("asset [" + entry.name + "]: file " + path->string() + " missing");
            return bytes;
        }
        const std::string_view text = entry.text;
        if (std::string(entry.node.attribute("encoding").value()) == "base64") {
            auto bytes = DecodeBase64(text);
            if (!bytes) Error("asset [" + entry.name + "]: bad base64 data");
            return bytes;
        }
        return std::vector<uint8_t>(text.begin(), text.end());
    }

    // Picks the reader by kind. Null means the asset could not be read. `self` is passed on for
    // atlases, which load their texture through the bundle.
    std::shared_ptr<AssetObject> Read(AssetBundle& self, const Entry& entry) {
        switch (entry.kind) {
            case AssetKind::Text: {
                auto bytes = Content(entry);
                return bytes ? std::make_shared<TextAsset>(entry.name, std::move(*bytes)) : nullptr;
            }
            case AssetKind::Config: {
                std::string type = entry.node.attribute("type").value();
                if (type.empty()) {
                    Error("config [" + entry.name + "] has no type");
                    return nullptr;
                }
                // Inline text is read where the parsed bundle holds it, not copied out.
                if (!entry.node.attribute("file") &&
                    std::string_view(entry.node.attribute("encoding").value()) != "base64")
                    return std::make_shared<ConfigTableAsset>(entry.name, type, entry.text, storage);
                // These bytes exist only during this call, so the asset gets a string of its own
                // instead of a view into the storage.
                auto bytes = Content(entry);
                if (!bytes) return nullptr;
                return std::make_shared<ConfigTableAsset>(entry.name, type, std::string(bytes->begin(), bytes->end()));
            }
            case AssetKind::Template: return ReadTemplate(entry);
            case AssetKind::Texture: return ReadTexture(entry);
            case AssetKind::Atlas: return ReadAtlas(self, entry);
            case AssetKind::Manifest: return ReadManifest(entry);
            case AssetKind::AudioClip: return ReadAudioClip(entry);
            case AssetKind::Any: break;
        }
        return nullptr;
    }

    std::shared_ptr<AssetObject> ReadTemplate(const Entry& entry) const {
        std::string error;
        std::shared_ptr<TemplateNode> root;
        if (entry.node.attribute("file")) {
            auto bytes = Content(entry);
            if (!bytes) return nullptr;
            root = ParseTemplate(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), &error);
        } else if (pugi::xml_node node = entry.node.child("node")) {
            // An inline template is built from the index's own tree, with no second XML parse.
            root = ParseTemplateNode(node, &error);
        } else {
            error = "no <node> inside";
        }
        if (!root) {
            Error("template [" + entry.name + "]: " + error);
            return nullptr;
        }
        return std::make_shared<TemplateAsset>(entry.name, std::move(root));
    }

    std::shared_ptr<AssetObject> ReadTexture(const Entry& entry) const {
        bool hasData = entry.node.attribute("file") || !entry.text.empty();
        if (!hasData) {  // a size-only texture
            // A side left out counts as 1, so width="64" alone makes a 64 by 1 texture. Sides from
            // 1 to kMaxImageSide are accepted.
            int width = entry.node.attribute("width").as_int(1), height = entry.node.attribute("height").as_int(1);
            if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) {
                Error("texture [" + entry.name + "]: bad size");
                return nullptr;
            }
            auto texture = std::make_shared<Texture2D>(width, height);
            texture->name = entry.name;
            return std::make_shared<TextureAsset>(entry.name, texture);
        }
        auto bytes = Content(entry);
        if (!bytes) return nullptr;
        auto texture = std::make_shared<Texture2D>();
        texture->name = entry.name;
        std::string error;
        if (!LoadImage(*texture, *bytes, false, &error)) {
            Error("texture [" + entry.name + "]: " + error);
            return nullptr;
        }
        return std::make_shared<TextureAsset>(entry.name, texture);
    }

    std::shared_ptr<AssetObject> ReadAtlas(AssetBundle& self, const Entry& entry) const {
        std::string textureName = entry.node.attribute("texture").value();
        std::shared_ptr<TextureAsset> texture;
        // Split at the first slash: "ui/icons/main" means asset "icons/main" of bundle "ui". A
        // texture of this bundle with a slash in its own name therefore has to be written with the
        // bundle's name in front. The other bundle is not loaded from here; it must be loaded
        // already.
        if (size_t slash = textureName.find('/'); slash != std::string::npos) {
            // "bundle/asset": a texture of another loaded bundle (a dependency).
            auto it = Loaded().find(textureName.substr(0, slash));
            if (auto other = it == Loaded().end() ? nullptr : it->second.lock())
                texture = other->LoadAsset<TextureAsset>(textureName.substr(slash + 1));
        } else if (!textureName.empty()) {
            // Goes through LoadAsset, so the atlas shares the texture object that other callers
            // get by this name.
            texture = self.LoadAsset<TextureAsset>(textureName);
        }
        if (!texture) {
            Error("atlas [" + entry.name + "]: texture [" + textureName + "] not found");
            return nullptr;
        }
        auto atlas = std::make_shared<SpriteAtlasAsset>(entry.name);
        atlas->texture = texture->texture;
        for (pugi::xml_node node : entry.node.children("sprite")) {
            std::string spriteName = node.attribute("name").value();
            float rect[4] = {0, 0, 0, 0}, pivot[2] = {0.5f, 0.5f};
            // A single bad sprite fails the whole atlas. The rect must have four numbers with
            // width and height above 0, so "0 0 0 32" is refused; a pivot may be left out and is
            // then 0.5 0.5, but a malformed one is refused.
            if (spriteName.empty() || !ParseFloats(node.attribute("rect").value(), rect, 4) || rect[2] <= 0 ||
                rect[3] <= 0 || (node.attribute("pivot") && !ParseFloats(node.attribute("pivot").value(), pivot, 2))) {
                Error("atlas [" + entry.name + "]: sprite [" + spriteName + "] needs a name and rect=\"x y w h\"");
                return nullptr;
            }
            auto sprite =
                Sprite::Create(atlas->texture, Rect(rect[0], rect[1], rect[2], rect[3]), {pivot[0], pivot[1]});
            sprite->name = spriteName;
            atlas->sprites.push_back(std::move(sprite));
        }
        return atlas;
    }

    // A WAVE file, or no content and length="seconds".
    std::shared_ptr<AssetObject> ReadAudioClip(const Entry& entry) const {
        std::shared_ptr<AudioClip> clip;
        // With neither file nor text the clip is made from its length alone, as with length="2.5".
        // A missing, unreadable, zero or negative length is an error.
        if (!entry.node.attribute("file") && entry.text.empty()) {
            float length = 0;
            if (!ParseFloats(entry.node.attribute("length").value(), &length, 1) || length <= 0) {
                Error("audio [" + entry.name + "]: needs a wave file or length=\"seconds\" above 0");
                return nullptr;
            }
            clip = std::make_shared<AudioClip>(entry.name, length);
        } else {
            auto bytes = Content(entry);
            if (!bytes) return nullptr;
            std::string error;
            clip = AudioClip::FromWave(entry.name, *bytes, &error);
            if (!clip) {
                Error("audio [" + entry.name + "]: " + error);
                return nullptr;
            }
        }
        return std::make_shared<AudioClipAsset>(entry.name, std::move(clip));
    }

    // Collects each listed bundle with its dependency names. The names are only recorded, not
    // checked against the loaded bundles.
    static std::shared_ptr<AssetObject> ReadManifest(const Entry& entry) {
        auto manifest = std::make_shared<ManifestAsset>(entry.name);
        for (pugi::xml_node node : entry.node.children("bundle")) {
            std::vector<std::string> dependencies;
            for (pugi::xml_node dep : node.children("dep")) dependencies.emplace_back(dep.text().get());
            manifest->Add(node.attribute("name").value(), std::move(dependencies));
        }
        return manifest;
    }
};

AssetBundle::AssetBundle(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

// The flag matters here: a bundle that Register refused because its name was taken is destroyed
// with `loaded` still false, and so does not erase the entry of the bundle that holds the name.
AssetBundle::~AssetBundle() {
    if (impl_->loaded) Loaded().erase(impl_->name);
}

namespace {

// The whole file into the storage's bytes; false when it cannot be read.
bool ReadWhole(const fs::path& path, BundleStorage& storage) {
    // The callback gets the file size and supplies the buffer to read into. The buffer is not
    // zeroed first, as the read overwrites it.
    return ReadWholeFile(path, [&storage](std::size_t size) {
               storage.size = size;
               storage.bytes = std::make_unique_for_overwrite<char[]>(size);
               return storage.bytes.get();
           }) == WholeRead::Done;
}

// Claims the name in the table, or returns null with a log line. The caller sets `loaded`
// afterwards.
std::shared_ptr<AssetBundle> Register(std::shared_ptr<AssetBundle> bundle, const std::string& name) {
    if (AssetRequests::Failing(name)) {
        Console::Error("AssetBundle [" + name + "]: load failed (injected)");
        return nullptr;
    }
    auto it = Loaded().find(name);
    // An entry whose bundle no longer exists does not block the name.
    if (it != Loaded().end() && !it->second.expired()) {
        Console::Error("AssetBundle [" + name + "]: already loaded; a bundle is loaded once");
        return nullptr;
    }
    Loaded()[name] = bundle;
    return bundle;
}

}  // namespace

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const fs::path& path) {
    auto impl = std::make_unique<Impl>();
    impl->source = path.string();
    std::error_code ec;
    fs::path index = path;
    // A folder is read through its index file and remembered for the assets' file attributes. For
    // a packed file the folder stays empty, which makes Content refuse such attributes.
    if (fs::is_directory(path, ec)) {
        impl->folder = path;
        index = path / kIndexFile;
    }
    // The error_code forms do not throw, so a missing or unreachable path ends in the log line
    // below.
    if (!fs::is_regular_file(index, ec)) {
        Console::Error("AssetBundle: no bundle at " + path.string());
        return nullptr;
    }
    BundleStorage& storage = *impl->storage;
    // A file that cannot be read here is left to the parser's own read, for its log line.
    if (!ReadWhole(index, storage)) {
        // On this path the document holds its own buffer and nothing was cut, so all texts come
        // from the nodes.
        if (!impl->Parse(storage.document.load_file(index.c_str()))) return nullptr;
    } else if (!impl->Parse(storage.Parse())) {
        return nullptr;
    }
    // Copied, because the next line moves `impl` away.
    std::string name = impl->name;
    auto bundle = std::shared_ptr<AssetBundle>(new AssetBundle(std::move(impl)));
    if (!Register(bundle, name)) return nullptr;
    bundle->impl_->loaded = true;
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::span<const uint8_t> bytes) {
    auto impl = std::make_unique<Impl>();
    impl->source = "memory (" + std::to_string(bytes.size()) + " bytes)";
    BundleStorage& storage = *impl->storage;
    // A copy of its own is needed: parsing writes into the buffer, and the views must outlast the
    // caller's span.
    storage.bytes = std::make_unique_for_overwrite<char[]>(bytes.size());
    storage.size = bytes.size();
    // An empty span may have a null pointer, which memcpy must not be given even for zero bytes.
    if (!bytes.empty()) std::memcpy(storage.bytes.get(), bytes.data(), bytes.size());
    if (!impl->Parse(storage.Parse())) return nullptr;
    std::string name = impl->name;
    auto bundle = std::shared_ptr<AssetBundle>(new AssetBundle(std::move(impl)));
    if (!Register(bundle, name)) return nullptr;
    bundle->impl_->loaded = true;
    return bundle;
}

// The load itself sits in the lambda, so its errors show up on the request and not in this call.
// The path is captured by value, as the caller's may be gone by the time it runs.
std::shared_ptr<BundleRequest> AssetBundle::LoadFromFileAsync(fs::path path) {
    auto request = std::shared_ptr<BundleRequest>(new BundleRequest([path](AssetRequest& self) {
        auto& me = static_cast<BundleRequest&>(self);
        me.bundle_ = LoadFromFile(path);
        if (!me.bundle_) me.Fail("could not load bundle " + path.string());
    }));
    AssetRequests::Add(request);
    return request;
}

std::shared_ptr<BundleRequest> AssetBundle::LoadFromMemoryAsync(std::vector<uint8_t> bytes) {
    // Held through a shared pointer, so copying the lambda does not copy the bundle's bytes.
    auto data = std::make_shared<std::vector<uint8_t>>(std::move(bytes));
    auto request = std::shared_ptr<BundleRequest>(new BundleRequest([data](AssetRequest& self) {
        auto& me = static_cast<BundleRequest&>(self);
        me.bundle_ = LoadFromMemory(*data);
        if (!me.bundle_) me.Fail("could not load bundle from memory");
    }));
    AssetRequests::Add(request);
    return request;
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    std::vector<std::shared_ptr<AssetBundle>> bundles;
    for (const auto& [name, weak] : Loaded())
        if (auto bundle = weak.lock()) bundles.push_back(bundle);
    return bundles;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllLoadedObjects) {
    // Runs over a list of strong pointers and not over the table, since Unload erases from the
    // table while the loop is going.
    for (auto& bundle : GetAllLoadedAssetBundles()) bundle->Unload(unloadAllLoadedObjects);
}

const std::string& AssetBundle::name() const { return impl_->name; }
bool AssetBundle::loaded() const { return impl_->loaded; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& entry : impl_->entries) names.push_back(entry.name);
    return names;
}

bool AssetBundle::Contains(const std::string& assetName) const { return impl_->Find(FoldCase(assetName)) != nullptr; }

// The first request reads the asset and keeps it; later ones get the same object until Unload.
// Names are matched without regard to ASCII case.
std::shared_ptr<AssetObject> AssetBundle::LoadAsset(const std::string& assetName, AssetKind kind) {
    if (!impl_->loaded) {
        impl_->Error("asset [" + assetName + "] asked of an unloaded bundle");
        return nullptr;
    }
    Impl::Entry* entry = impl_->Find(FoldCase(assetName));
    if (!entry || !entry->object) {
        // A request for the wrong kind ends here without a log line and before any decoding is
        // done.
        if (!entry || !(kind == AssetKind::Any || kind == entry->kind)) return nullptr;
        if (AssetRequests::Failing(assetName)) {
            impl_->Error("asset [" + assetName + "]: load failed (injected)");
            return nullptr;
        }
        // Still set when reading an asset leads back to the same asset, which would otherwise
        // recurse without end.
        if (entry->reading) {
            impl_->Error("asset [" + assetName + "] refers to itself");
            return nullptr;
        }
        entry->reading = true;
        auto object = impl_->Read(*this, *entry);
        entry->reading = false;
        // A failure is not remembered, so the next request reads the asset again.
        if (!object) return nullptr;
        entry->object = std::move(object);
    }
    // An asset already kept skips the kind test above, so the kind is checked here for both paths.
    return entry->object->Is(kind) ? entry->object : nullptr;
}

// Assets of another kind, and those that fail to read, are left out, so the result can be shorter
// than the name list.
std::vector<std::shared_ptr<AssetObject>> AssetBundle::LoadAllAssets(AssetKind kind) {
    std::vector<std::shared_ptr<AssetObject>> assets;
    for (const auto& name : GetAllAssetNames())
        if (auto asset = LoadAsset(name, kind)) assets.push_back(std::move(asset));
    return assets;
}

std::shared_ptr<AssetLoadRequest> AssetBundle::LoadAssetAsync(const std::string& assetName, AssetKind kind) {
    // Holds the bundle until the request is gone. It can still be unloaded in the meantime, hence
    // the test inside the lambda.
    auto self = shared_from_this();
    auto request = std::shared_ptr<AssetLoadRequest>(new AssetLoadRequest([self, assetName, kind](AssetRequest& r) {
        auto& me = static_cast<AssetLoadRequest&>(r);
        if (!self->loaded()) return me.Fail("bundle " + self->name() + " was unloaded");
        // An asset that is not found does not fail the request; its list just stays empty.
        if (auto asset = self->LoadAsset(assetName, kind)) me.assets_.push_back(std::move(asset));
    }));
    AssetRequests::Add(request);
    return request;
}

std::shared_ptr<AssetLoadRequest> AssetBundle::LoadAllAssetsAsync(AssetKind kind) {
    auto self = shared_from_this();
    auto request = std::shared_ptr<AssetLoadRequest>(new AssetLoadRequest([self, kind](AssetRequest& r) {
        auto& me = static_cast<AssetLoadRequest&>(r);
        if (!self->loaded()) return me.Fail("bundle " + self->name() + " was unloaded");
        me.assets_ = self->LoadAllAssets(kind);
    }));
    AssetRequests::Add(request);
    return request;
}

// A second call does nothing. The name is free for a new load at once, even while someone still
// holds this bundle.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    if (!impl_->loaded) return;
    impl_->loaded = false;
    Loaded().erase(impl_->name);
    // The entries stay and only their objects go, so the bundle can still list its names while
    // LoadAsset refuses.
    for (auto& entry : impl_->entries) {
        // With true, holders of an asset see it marked as destroyed; with false, it lives on
        // unmarked for as long as they keep it.
        if (entry.object && unloadAllLoadedObjects) entry.object->MarkDestroyed();
        entry.object.reset();
    }
}

// Moves the content of each asset's file into the index and returns the whole as XML text, without
// writing to the folder. The first file that is missing or cannot be parsed ends it with nothing
// returned.
std::optional<std::string> AssetBundle::Pack(const fs::path& folder) {
    pugi::xml_document document;
    fs::path index = folder / kIndexFile;
    pugi::xml_parse_result result = document.load_file(index.c_str());
    if (!result) {
        Console::Error("AssetBundle: cannot pack " + index.string() + ": " + result.description());
        return std::nullopt;
    }
    for (pugi::xml_node node : document.document_element().children("asset")) {
        pugi::xml_attribute file = node.attribute("file");
        if (!file) continue;
        auto path = ResolveInside(folder, file.value());
        auto bytes = path ? ReadFileBytes(*path) : std::nullopt;
        if (!bytes) {
            Console::Error("AssetBundle: cannot pack " + folder.string() + ": file " + file.value() + " missing");
            return std::nullopt;
        }
        // A packed bundle has no folder, and Content would refuse the asset if the attribute
        // stayed.
        node.remove_attribute(file);
        std::string kind = node.attribute("kind").value();
        if (kind == "template") {
            pugi::xml_document tree;
            if (!tree.load_buffer(bytes->data(), bytes->size())) {
                Console::Error("AssetBundle: cannot pack " + folder.string() + ": bad XML in " + file.value());
                return std::nullopt;
            }
            // The tree goes in as a child element, where ReadTemplate looks for an inline <node>.
            node.append_copy(tree.document_element());
        } else if (kind == "texture" || kind == "audio" || NeedsBase64(*bytes)) {
            // The mark that makes Content decode the text again on loading. Textures and audio get
            // it whatever their bytes are.
            node.append_attribute("encoding") = "base64";
            node.text().set(EncodeBase64(*bytes).c_str());
        } else {
            // The bytes hold no zero here, because NeedsBase64 has sent such content the other
            // way, so the C string carries them whole.
            node.text().set(std::string(bytes->begin(), bytes->end()).c_str());
        }
    }
    std::ostringstream out;
    // Raw format adds no indentation or line breaks between the nodes.
    document.save(out, "", pugi::format_raw);
    return out.str();
}

}  // namespace engine
