// Costs of the networked features against a real sundral-services on loopback:
//   BM_AdSettingsRequest   one ad-settings GET by the game's HTTP client, polled as the frame loop does
//   BM_StartToInitialize   an app run from the entry scene's first frame to Ads::Initialize(), with a
//                          country check that records consent: /0 steps frames as fast as it can (the
//                          network's share), /1 paces them at 60 a second as the program does
//   BM_BoardAdd, BM_BoardRead  the service's add-pipe and pipe on a board of 10,000 entries (each
//                          answers the first 1,000 rows), over one kept-alive connection
//   BM_EnterToBoard        the leaderboard scene with a stored name, from its load to the board shown
//                          (delete, add, single read) on a board of 1,000 entries, frames at 60 a second
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include <fmt/format.h>
#include <httplib.h>

#include "flow/consent_panel.h"
#include "flow/scene_names.h"
#include "profile/pref_keys.h"
#include "services/leaderboard/leaderboard_client.h"
#include "services/leaderboard/leaderboard_scene.h"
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

// A board of `entries` names, filled straight through the store's own requests.
class FilledBoard {
public:
    explicit FilledBoard(int entries) : services(folder.Path()), http("127.0.0.1", services.server().Port()) {
        http.set_url_encode(false);
        http.set_keep_alive(true);
        http.set_tcp_nodelay(true);
        for (int i = 0; i < entries; ++i) Add("seed" + std::to_string(i), (i * 7919) % 100000);
    }
    bool Add(const std::string& name, int score) {
        auto res = http.Get(fmt::format("/{}/add-pipe/{}/{}", services.settings().leaderboardPrivateCode, name, score));
        return res && res->status == 200;
    }
    bool Read() {
        auto res = http.Get(fmt::format("/{}/pipe", services.settings().leaderboardPublicCode));
        return res && res->status == 200;
    }
    TempFolder folder;
    LocalServicesFixture services;
    httplib::Client http;
};

void BM_BoardAdd(benchmark::State& state) {
    FilledBoard board(10000);
    int n = 0;
    for (auto _ : state) {
        ++n;
        if (!board.Add("player" + std::to_string(n % 500), n)) state.SkipWithError("add failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardAdd)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BoardRead(benchmark::State& state) {
    FilledBoard board(10000);
    for (auto _ : state)
        if (!board.Read()) state.SkipWithError("read failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardRead)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_EnterToBoard(benchmark::State& state) {
    FilledBoard board(1000);
    double frames = 0, runs = 0;
    for (auto _ : state) {
        TempFolder folder;
        SceneHarness h({.dataDir = folder.Path()});
        GameServices game = WireGameServices(h, board.services.settings());
        game.prefs->SetString(prefkeys::kPlayerName, "Mira");
        h.engine().scenes.Register(std::string(scenes::kLeaderboard), BuildLeaderBoardScene);
        const auto start = std::chrono::steady_clock::now();
        h.engine().LoadSceneNow(scenes::kLeaderboard);
        auto* client = h.engine().FindObjectOfType<LeaderBoardClient>();
        int n = 0;
        while (!client->singleScoreLoaded && n < 100000) {
            const auto frameStart = std::chrono::steady_clock::now();
            h.Step();
            ++n;
            std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        }
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        frames += n;
        runs += 1;
    }
    state.counters["frames"] = frames / runs;
}
BENCHMARK(BM_EnterToBoard)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sundral

BENCHMARK_MAIN();
