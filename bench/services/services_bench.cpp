// Costs of the networked features against a real sundral-services on loopback:
//   BM_AdSettingsRequest   one ad-settings GET by the game's HTTP client, polled as the frame loop does
//   BM_StartToInitialize   an app run from the entry scene's first frame to Ads::Initialize(), with a
//                          country check that records consent: /0 steps frames as fast as it can (the
//                          network's share), /1 paces them at 60 a second as the program does
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "flow/consent_panel.h"
#include "profile/user_data.h"
#include "profile/user_data_template.h"
#include "services/ads/ads.h"
#include "tests/platform/temp_folder.h"
#include "tests/support/services_fixture.h"

namespace sundral {
namespace {

using namespace sundral::test;

void BM_AdSettingsRequest(benchmark::State& state) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    Log log;
    log.SetEchoToStderr(false);
    CurlHttp http(log);
    const std::string url = services.settings().AdSettingsUrl() + "?bundle=com.sundral.slots";
    for (auto _ : state) {
        HttpFuture f = http.Get(url);
        while (!f.IsReady()) {
            http.Poll();
            std::this_thread::yield();
        }
        if (f.Result().Failed()) state.SkipWithError("request failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AdSettingsRequest)->Repetitions(5)->ReportAggregatesOnly(true)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_StartToInitialize(benchmark::State& state) {
    TempFolder serverFolder;
    services::ServicesData data = ShippedServicesData();
    data.countryCheck = "US|0";
    LocalServicesFixture services(serverFolder.Path(), data);
    double frames = 0, runs = 0;
    for (auto _ : state) {
        TempFolder folder;
        SceneHarness h({.dataDir = folder.Path()});
        WireGameServices(h, services.settings());
        h.engine().scenes.Register("Entry", [](Scene& scene) {
            EnsureUserData(scene.engine());
            AddConsentPanel(scene);
        });
        const auto start = std::chrono::steady_clock::now();
        h.engine().LoadSceneNow("Entry");
        auto* ads = static_cast<Ads*>(h.engine().FindObjectOfType<UserData>()->ads.Get());
        int n = 0;
        const bool paced = state.range(0) == 1;
        while (!ads->IsInitialized() && n < 100000) {
            const auto frameStart = std::chrono::steady_clock::now();
            h.Step();
            ++n;
            if (paced) std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        frames += n;
        runs += 1;
    }
    state.counters["frames"] = frames / runs;
}
BENCHMARK(BM_StartToInitialize)->Arg(0)->Arg(1)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sundral

BENCHMARK_MAIN();
