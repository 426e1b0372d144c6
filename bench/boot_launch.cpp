// The launch's bundle update on a phone's storage: 200 bundles of 16 KB whose listed hashes all changed, fetched
// from a local HTTP server with the launch's own download loop, each saved atomically and recorded in the hash list.
// Beside it, in the same run, the same downloads with no hash list: what the files themselves cost (fetch, write,
// fsync, rename). Reports the fsyncs per launch and per bundle, and the frames the update took (a frame polls the
// network for at most 2 ms, then ticks the engine by 33 ms, as the fast client does).
//
// Every fsync of the program is counted: this file defines fsync itself and passes it on to the kernel.
#include <benchmark/benchmark.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchRatio.h"

#include "boot/launch/HashListFile.h"
#include "boot/launch/Updater.h"
#include "core/Logger.h"
#include "engine/http/HttpRequest.h"
#include "engine/http/LocalHttpServer.h"
#include "engine/log/Console.h"
#include "engine/platform/EngineHooks.h"
#include "engine/scene/Engine.h"
#include "engine/storage/Files.h"
#include "util/Maths.h"

namespace {
std::atomic<long> g_fsyncs{0};
}

extern "C" int fsync(int fd) {
    g_fsyncs.fetch_add(1, std::memory_order_relaxed);
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

namespace fs = std::filesystem;
using boot::Updater;

constexpr int kBundles = 200;
constexpr size_t kBundleBytes = 16 << 10;
const char* const kList = "assetlist";

struct Site {
    fs::path base;
    engine::LocalHttpServer server;
    std::vector<std::string> names;
    std::vector<std::string> hashes;
    Site() {
        core::Logger::enabled = false;
        engine::Console::SetEnabled(false);
        base = fs::temp_directory_path() / ("bench_boot_launch_" + std::to_string(::getpid()));
        engine::Folders::SetBase(base);
        server.Start();
        for (int i = 0; i < kBundles; ++i) {
            names.push_back("bundle_" + std::to_string(i));
            std::string body(kBundleBytes, static_cast<char>('a' + i % 26));
            body += names.back();
            hashes.push_back(util::MathMethods::GetMD5(body));
            server.Serve("/assets/" + names.back(), 200, std::move(body));
        }
    }
    ~Site() {
        std::error_code ec;
        fs::remove_all(base, ec);
    }
    std::string folder() const { return (base / "bundles").string(); }
    // A launch after an update of every bundle: the old list names them all with their old hashes.
    void Reset(bool withList) {
        std::error_code ec;
        fs::remove_all(base, ec);
        fs::create_directories(base / "data", ec);
        if (!withList) return;
        std::string old;
        for (const auto& name : names) old += std::string(32, '0') + "|" + name + "\n";
        engine::WriteFileAtomic(base / "data" / kList, {reinterpret_cast<const uint8_t*>(old.data()), old.size()});
    }
};

Site& TheSite() {
    static Site site;
    return site;
}

void Launch(benchmark::State& state, bool withList) {
    Site& site = TheSite();
    Updater::services.bundleSource.Set([withList, &site] {
        boot::BundleUpdateSource s;
        s.serverURL = site.server.Url("/assets/");
        s.downloadAssetPath = site.folder();
        if (withList) s.assetListFileName = kList;
        return s;
    });
    long fsyncs = 0, frames = 0;
    bool complete = true;
    for (auto _ : state) {
        state.PauseTiming();
        site.Reset(withList);
        engine::Engine eng;
        engine::InstallPlatformHooks(eng);
        const long before = g_fsyncs.load();
        state.ResumeTiming();
        auto handle = eng.StartRoutine(Updater::DownloadAssets(site.names, site.server.Url("/assets/"), site.folder(),
                                                               {}, [&site](const std::string& name) {
                                                                   for (size_t i = 0; i < site.names.size(); ++i)
                                                                       if (site.names[i] == name) return site.hashes[i];
                                                                   return std::string();
                                                               }));
        while (handle.running()) {
            engine::HttpClient::Main().Wait(2);
            eng.Tick(1.0f / 30);
            ++frames;
        }
        state.PauseTiming();
        fsyncs += g_fsyncs.load() - before;
        if (Updater::m_downloaded != kBundles) complete = false;
        if (withList && boot::HashListFile::ParseAssetHashListFile(kList).size() != static_cast<size_t>(kBundles))
            complete = false;
        state.ResumeTiming();
    }
    Updater::services.bundleSource.Reset();
    if (!complete) state.SkipWithError("a bundle was not downloaded or not listed");
    const double runs = static_cast<double>(state.iterations());
    state.counters["fsyncs_per_launch"] = static_cast<double>(fsyncs) / runs;
    state.counters["fsyncs_per_bundle"] = static_cast<double>(fsyncs) / (runs * kBundles);
    state.counters["frames_per_launch"] = static_cast<double>(frames) / runs;
}

void BM_LaunchUpdate(benchmark::State& state) { Launch(state, true); }
void BM_LaunchFilesOnly(benchmark::State& state) { Launch(state, false); }

BENCHMARK(BM_LaunchUpdate)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_LaunchFilesOnly)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCH_RATIO_MAIN({"BM_LaunchUpdate", "BM_LaunchFilesOnly"})
