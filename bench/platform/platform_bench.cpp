// Costs of the platform services: one committed preference write, Save (a full-sync
// checkpoint), and one HTTP GET round trip on loopback driven by Poll as the frame loop does.
#include <benchmark/benchmark.h>

#include <thread>

#include "core/log.h"
#include "platform/curl/curl_http.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "fixtures/loopback_server.h"
#include "fixtures/temp_folder.h"

namespace sundral {
namespace {

void BM_PrefsSetFloat(benchmark::State& state) {
    TempFolder folder;
    Log log;
    log.SetEchoToStderr(false);
    auto prefs = SqlitePrefs::Open(folder / "prefs.sqlite", log);
    float coins = 1000;
    for (auto _ : state) {
        prefs->SetFloat("Coins", coins);
        coins += 1;
    }
}
BENCHMARK(BM_PrefsSetFloat)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_PrefsSave(benchmark::State& state) {
    TempFolder folder;
    Log log;
    log.SetEchoToStderr(false);
    auto prefs = SqlitePrefs::Open(folder / "prefs.sqlite", log);
    int n = 0;
    for (auto _ : state) {
        // what the profile's SavePrefs does: a handful of writes, then the save
        state.PauseTiming();
        for (int k = 0; k < 14; ++k) prefs->SetInt("key" + std::to_string(k), n++);
        state.ResumeTiming();
        benchmark::DoNotOptimize(prefs->Save());
    }
}
BENCHMARK(BM_PrefsSave)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

void BM_HttpRoundTrip(benchmark::State& state) {
    LoopbackServer server;
    server.Routes().Get("/slots/kelmor-ads.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ad|1|1|3|2|net|0", "text/plain");
    });
    if (!server.Start()) {
        state.SkipWithError("no loopback server");
        return;
    }
    Log log;
    log.SetEchoToStderr(false);
    CurlHttp http(log);
    const std::string url = server.Url("/slots/kelmor-ads.php?bundle=com.sundral.slots");
    for (auto _ : state) {
        HttpFuture f = http.Get(url);
        while (!f.IsReady()) {
            http.Poll();
            std::this_thread::yield();
        }
        if (f.Result().Failed()) state.SkipWithError("request failed");
    }
}
BENCHMARK(BM_HttpRoundTrip)->Repetitions(5)->ReportAggregatesOnly(true)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sundral

BENCHMARK_MAIN();
