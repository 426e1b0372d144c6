// Feeds the composed client, logged in to the development server and at home, server messages of every kind its
// modules handle, with hostile values: NaN and infinities, huge and negative numbers, empty and long lists, absent
// and present records, unknown ids, in any order. Each message goes through the session's dispatch as a received
// frame would, and three frames or more run after it; nothing may crash, hang or trip a sanitizer.
//
// Input: a sequence of messages, each a 2-byte pick among the handled kinds followed by the bytes its fields draw
// from (one byte picks each value's kind; a raw value takes the bytes after it). The bytes run out as zeros.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <type_traits>
#include <vector>

#include "DevServerClient.h"
#include "FuzzInput.h"
#include "devserver/AccountPlatform.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "boot/assets/AssetManager.h"
#include "engine/http/HttpRequest.h"
#include "engine/storage/KeyValueStore.h"
#include "net/PacketObject.h"
#include "net/Session.h"
#include "net/messages/Catalogue.h"

namespace {

// The fuzz bytes, read from the front; zeros once they run out.
struct Bytes {
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    uint8_t Byte() { return at < size ? data[at++] : 0; }
    uint64_t Raw(int n) {
        uint64_t v = 0;
        for (int i = 0; i < n; ++i) v = v << 8 | Byte();
        return v;
    }
    bool empty() const { return at >= size; }
};

template <class T>
struct IsRef : std::false_type {};
template <class T>
struct IsRef<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsRefArray : std::false_type {};
template <class T>
struct IsRefArray<std::vector<std::shared_ptr<T>>> : std::true_type {};

// Every field a hostile value drawn from the bytes.
struct Hostile {
    Bytes& in;
    int depth = 0;

    template <class T>
    T Number() {
        const uint8_t k = in.Byte();
        if constexpr (std::is_same_v<T, bool>) {
            return (k & 1) != 0;
        } else if constexpr (std::is_floating_point_v<T>) {
            using L = std::numeric_limits<T>;
            switch (k % 10) {
                case 0: return L::quiet_NaN();
                case 1: return L::infinity();
                case 2: return -L::infinity();
                case 3: return L::max();
                case 4: return -L::max();
                case 5: return static_cast<T>(-1);
                case 6: return static_cast<T>(3e9);
                case 7: return L::denorm_min();
                case 8: return static_cast<T>(static_cast<int8_t>(in.Byte())) / 4;
                default: {
                    T v;
                    if constexpr (sizeof(T) == 4) {
                        const auto bits = static_cast<uint32_t>(in.Raw(4));
                        std::memcpy(&v, &bits, 4);
                    } else {
                        const auto bits = in.Raw(8);
                        std::memcpy(&v, &bits, 8);
                    }
                    return v;
                }
            }
        } else {
            using L = std::numeric_limits<T>;
            switch (k % 8) {
                case 0: return 0;
                case 1: return static_cast<T>(-1);
                case 2: return L::max();
                case 3: return L::min();
                case 4: return static_cast<T>(1);
                case 5: return static_cast<T>(in.Byte());  // a small id or count
                case 6: return static_cast<T>(in.Raw(2));  // a large one
                default: return static_cast<T>(in.Raw(sizeof(T)));
            }
        }
    }

    size_t Count() {
        switch (in.Byte() % 6) {
            case 0: return 0;
            case 1: return 1;
            case 2: return 2;
            case 3: return 5;
            case 4: return depth == 0 ? 300 : 3;  // a long list at the top
            default: return in.Byte() % 16;
        }
    }

    template <class T>
    T Value() {
        if constexpr (std::is_same_v<T, std::string>) {
            static const char* const texts[] = {"", "x", "{0}", "%s%n", "9999999999999999999", "-1", "NaN"};
            return texts[in.Byte() % 7];
        } else if constexpr (std::is_enum_v<T>) {
            return static_cast<T>(Number<std::underlying_type_t<T>>());
        } else {
            return Number<T>();
        }
    }

    template <class T>
    void operator()(std::string_view, T& v, unsigned = 0) {
        if constexpr (IsRef<T>::value) {
            using R = typename T::element_type;
            if (depth > 3 || (in.Byte() & 3) == 0) {
                v.reset();
                return;
            }
            v = net::PacketObject::Create<R>();
            ++depth;
            v->Fields(*this);
            --depth;
        } else if constexpr (IsRefArray<T>::value) {
            using R = typename T::value_type::element_type;
            v.clear();
            const size_t n = depth > 3 ? 0 : Count();
            ++depth;
            for (size_t i = 0; i < n; ++i) {
                auto e = net::PacketObject::Create<R>();
                e->Fields(*this);
                v.push_back(e);
            }
            --depth;
        } else if constexpr (core::kIsOptional<T>) {
            using E = typename T::value_type;
            if (in.Byte() & 1) {
                v.reset();
            } else {
                E e{};
                (*this)("", e);
                v = std::move(e);
            }
        } else if constexpr (core::kIsVector<T>) {
            using E = typename T::value_type;
            v.clear();
            const size_t n = Count();
            for (size_t i = 0; i < n; ++i) v.push_back(Value<E>());
        } else if constexpr (core::Described<T>) {
            v.Fields(*this);
        } else {
            v = Value<T>();
        }
    }
};

template <class M>
std::shared_ptr<net::PacketObject> Make(Bytes& in) {
    auto m = net::PacketObject::Create<M>();
    Hostile h{in};
    m->Fields(h);
    return m;
}

using Maker = std::shared_ptr<net::PacketObject> (*)(Bytes&);
struct Kind {
    uint16_t id;
    Maker make;
};

// A maker for what a server sends; none for the client's requests and the records.
template <class M, net::Direction D>
constexpr Maker MakerOf() {
    if constexpr (D == net::Direction::ToClient || D == net::Direction::Both) return &Make<M>;
    else return nullptr;
}

const Kind kAll[] = {
#define PACKET(Name, Id, Group, Dir, ...) {Id, MakerOf<net::Name, net::Direction::Dir>()},
#include "net/messages/AllDefs.inc"
};

// The composed client at home, against the development server on 127.0.0.1, for the whole run.
struct World {
    std::filesystem::path home;
    devserver::DevStore store;
    devserver::GameAddress address;
    std::unique_ptr<devserver::GameServer> game;
    engine::LocalHttpServer server;
    std::optional<clienttest::ClientRun> run;
    std::vector<Kind> handled;  // the kinds some module of the client handles
};

World* g_world = nullptr;

// At the exit, before the engine's registries go (they were made before this), as the client's program ends: the
// transfers and the bundles; the server stops, and the run's device folder goes. The client itself is left as it is
// (its scene goes with the process).
void Stop() {
    engine::HttpClient::Main().AbortAll();
    boot::AssetManager::Reset();
    g_world->game.reset();
    std::error_code ec;
    std::filesystem::remove_all(g_world->home, ec);
}

bool Start(World& w) {
    w.home = clienttest::PrepareDevice("fuzz-feature-messages");
    std::string error;
    if (w.home.empty() || !w.store.Open((w.home / "server-state").string(), error)) return false;
    w.game = std::make_unique<devserver::GameServer>(w.store);
    w.game->SetDataFolder(clienttest::kData.string());
    if (!w.game->Start()) return false;
    w.address.port = w.game->port();
    devserver::ServeAccountPlatform(w.server, w.store, w.address);
    if (!clienttest::ServeData(w.server)) return false;
    engine::KeyValueStore::SetShared(std::make_shared<engine::KeyValueStore>((w.home / "prefs.db").string()));
    w.run.emplace(w.server.Url("/"));
    if (!w.run->LogIn()) return false;
    auto session = net::Session::instance();
    if (!session) return false;
    for (const auto& k : kAll)
        if (k.make && !session->HandlerNames(k.id).empty()) w.handled.push_back(k);
    return !w.handled.empty();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    g_world = new World;  // lives for the whole run
    if (!Start(*g_world)) {
        std::fprintf(stderr, "feature_messages: the composed client did not reach the home\n");
        std::abort();
    }
    std::atexit(Stop);
    // FUZZ_LOGS=1 shows the game's log lines (what the handlers said of the values).
    if (std::getenv("FUZZ_LOGS")) {
        engine::Console::SetEnabled(true);
        std::fprintf(stderr, "feature_messages: %zu kinds of message handled\n", g_world->handled.size());
    } else {
        fuzz::QuietLogs();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::CountInput();
    World& w = *g_world;
    Bytes in{data, size};
    for (int n = 0; n < 8 && !in.empty(); ++n) {
        const auto pick = static_cast<size_t>(in.Raw(2));
        const Kind& kind = w.handled[pick % w.handled.size()];
        auto session = net::Session::instance();
        if (!session) break;
        session->handlePacket(kind.make(in));
        // A frame between messages, as a burst arrives, and two more after the last: every message is still followed
        // by three frames or more (a frame's pointer raycast over the whole interface is most of the run's time).
        w.run->eng.Tick(1.0f / 30);
    }
    for (int frame = 0; frame < 2; ++frame) w.run->eng.Tick(1.0f / 30);
    return 0;
}
