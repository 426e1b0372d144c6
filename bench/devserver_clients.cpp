// The development game server under many clients at once: 50 connections, each a role of its own that enters the
// game and then plays the campaign's first stage again and again (a start and a won result, two requests that
// write the store) while it pings. Reports the round trip of every request as percentiles (p50, p99, the worst)
// and the requests per second: a report, not a timed test; run it on a quiet machine.
//   build/opt/bench_devserver_clients [--benchmark_counters_tabular=true]
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <thread>
#include <vector>

#include "devserver/GamePlayer.h"
#include "devserver/DevStore.h"
#include "devserver/GameServer.h"
#include "net/messages/Group15_Chase.h"

namespace {

namespace fs = std::filesystem;
using devservertest::Player;
using Clock = std::chrono::steady_clock;

void DevServerClients(benchmark::State& state) {
    const int clients = static_cast<int>(state.range(0));
    const int rounds = static_cast<int>(state.range(1));
    const fs::path dir = fs::temp_directory_path() / ("bench-devserver-" + devserver::RandomHex(6));
    devserver::DevStore store;
    std::string error;
    if (!store.Open(dir.string(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    devserver::GameServer server(store);
    server.SetDataFolder((fs::path(GAME_SOURCE_DIR) / "data").string());
    if (!server.Start()) {
        state.SkipWithError("the server did not start");
        return;
    }
    std::vector<double> all;
    std::atomic<int> failed{0};
    for (auto _ : state) {
        std::vector<std::vector<double>> times(static_cast<std::size_t>(clients));
        std::vector<std::thread> threads;
        const auto start = Clock::now();
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&, i] {
                Player p(server.port());
                if (p.Enter(store, "Load" + std::to_string(i) + devserver::RandomHex(2)) == 0) {
                    ++failed;
                    return;
                }
                // A role of level 10 may clear the sample stage within the server's clock slack: its wins, sent
                // at once, are paid as a fight's.
                auto raised = *store.RoleOf(p.accountId);
                raised.level = 10;
                if (!store.UpdateRole(raised) || !p.Rejoin(store, p.accountId)) {
                    ++failed;
                    return;
                }
                auto& mine = times[static_cast<std::size_t>(i)];
                const auto timed = [&](auto&& request) {
                    const auto t = Clock::now();
                    const bool ok = request();
                    mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
                    if (!ok) ++failed;
                };
                for (int r = 0; r < rounds; ++r) {
                    timed([&] {
                        p.Send<net::CsPing>([](net::CsPing&) {});
                        return p.Next<net::ScPing>() != nullptr;
                    });
                    timed([&] {
                        p.Send<net::CsChaseTaskStart>([](net::CsChaseTaskStart& m) { m.taskId = 1; });
                        return p.Next<net::ScChaseTaskStart>() != nullptr;
                    });
                    timed([&] {
                        p.Send<net::CsChaseTaskOver>([](net::CsChaseTaskOver& m) {
                            m.state = 0;
                            m.overData = devservertest::SampleStageWin(0.2f);
                        });
                        return p.Next<net::ScChaseTaskOver>() != nullptr;
                    });
                }
            });
        for (auto& t : threads) t.join();
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        for (const auto& t : times) all.insert(all.end(), t.begin(), t.end());
        state.counters["requests_per_s"] = static_cast<double>(all.size()) / seconds;
    }
    server.Stop();
    std::error_code ec;
    fs::remove_all(dir, ec);
    if (all.empty()) return;
    std::sort(all.begin(), all.end());
    const auto at = [&](double q) { return all[std::min(all.size() - 1, static_cast<std::size_t>(q * all.size()))]; };
    state.counters["p50_ms"] = at(0.50);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = all.back();
    state.counters["failed"] = failed.load();
}
BENCHMARK(DevServerClients)->Args({50, 40})->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
