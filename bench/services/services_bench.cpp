// Costs of the networked features against a real sundral-services on loopback, with the game's
// services as the program starts them (SetUpServices):
//   BM_AdSettingsRequest   one ad-settings GET by the game's HTTP client, polled as the frame loop does
//   BM_StartToInitialize   from the entry scene's first frame to Ads::Initialize(), with a country
//                          check that records consent: /0 steps frames as fast as it can (the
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

#include "app/services_setup.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/prefs.h"
#include "fixtures/temp_folder.h"
#include "flow/consent_panel.h"
#include "flow/scene_names.h"
#include "platform/curl/curl_http.h"
#include "profile/pref_keys.h"
#include "profile/user_data.h"
#include "profile/user_data_template.h"
#include "services/ads/ads.h"
#include "services/leaderboard/leaderboard_client.h"
#include "services/leaderboard/leaderboard_scene.h"
#include "tools/services/services_server.h"

namespace sundral {
namespace {

const std::filesystem::path kBuiltInSettings = std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets/config/services.json";

ServiceSettings BuiltIn() {
    Log log;
    log.SetEchoToStderr(false);
    return LoadServiceSettings({kBuiltInSettings, {}, {}}, log).value_or(ServiceSettings{});
}

// sundral-services in this process with the game's board, the ad settings and a country answer
// that records consent.
class Server {
public:
    Server() {
        services::ServicesData data;
        data.adSettings[settings.bundle] = "ad|1|1|2|2|net|0|keyFromServer|no";
        data.countryCheck = "US|0";
        data.boards = {{settings.leaderboardPublicCode, settings.leaderboardPrivateCode}};
        std::string error;
        server = services::ServicesServer::Start({.data = data, .database = folder / "board.sqlite"}, error);
        http = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        http->set_url_encode(false);
        http->set_keep_alive(true);
        http->set_tcp_nodelay(true);
    }
    std::vector<std::string> Overrides() const {
        return {"settingsServerUrl=" + server->Url(""), "leaderboardUrl=" + server->Url("/")};
    }
    bool Add(const std::string& name, int score) {
        auto res = http->Get(fmt::format("/{}/add-pipe/{}/{}", settings.leaderboardPrivateCode, name, score));
        return res && res->status == 200;
    }
    bool Read() {
        auto res = http->Get(fmt::format("/{}/pipe", settings.leaderboardPublicCode));
        return res && res->status == 200;
    }
    void Fill(int entries) {
        for (int i = 0; i < entries; ++i) Add("seed" + std::to_string(i), (i * 7919) % 100000);
    }

    ServiceSettings settings = BuiltIn();
    TempFolder folder;
    std::unique_ptr<services::ServicesServer> server;
    std::unique_ptr<httplib::Client> http;
};

// An engine with the program's services on a fresh data folder, pointed at the server.
struct Run {
    explicit Run(const Server& server) : engine(Config(folder.Path())) {
        services = SetUpServices(engine, {.dataDir = folder.Path(), .settingOverrides = server.Overrides()});
    }
    static EngineConfig Config(const std::filesystem::path& dir) {
        EngineConfig config;
        config.dataDir = dir;
        config.logToStderr = false;
        config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets"};
        return config;
    }
    // Steps frames until `done` (paced at 60 a second when asked); the frames it took.
    template <class Done>
    int StepUntil(Done done, bool paced) {
        int n = 0;
        while (!done() && n < 100000) {
            const auto frameStart = std::chrono::steady_clock::now();
            engine.Step(1.0f / 60.0f, false);
            ++n;
            if (paced) std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        }
        return n;
    }
    TempFolder folder;
    Engine engine;
    std::optional<ProgramServices> services;
};

void BM_AdSettingsRequest(benchmark::State& state) {
    Server server;
    Log log;
    log.SetEchoToStderr(false);
    CurlHttp http(log);
    const std::string url = server.server->Url("/slots/kelmor-ads.php?bundle=" + server.settings.bundle);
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
    Server server;
    double frames = 0, runs = 0;
    for (auto _ : state) {
        Run run(server);
        run.engine.scenes.Register("Entry", [](Scene& scene) {
            EnsureUserData(scene.engine());
            AddConsentPanel(scene);
        });
        const auto start = std::chrono::steady_clock::now();
        run.engine.LoadSceneNow("Entry");
        auto* ads = static_cast<Ads*>(run.engine.FindObjectOfType<UserData>()->ads.Get());
        frames += run.StepUntil([&] { return ads->IsInitialized(); }, state.range(0) == 1);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        runs += 1;
    }
    state.counters["frames"] = frames / runs;
}
BENCHMARK(BM_StartToInitialize)->Arg(0)->Arg(1)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_BoardAdd(benchmark::State& state) {
    Server server;
    server.Fill(10000);
    int n = 0;
    for (auto _ : state) {
        ++n;
        if (!server.Add("player" + std::to_string(n % 500), n)) state.SkipWithError("add failed");
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardAdd)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_BoardRead(benchmark::State& state) {
    Server server;
    server.Fill(10000);
    for (auto _ : state)
        if (!server.Read()) state.SkipWithError("read failed");
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BoardRead)->UseRealTime()->Unit(benchmark::kMicrosecond);

void BM_EnterToBoard(benchmark::State& state) {
    Server server;
    server.Fill(1000);
    double frames = 0, runs = 0;
    for (auto _ : state) {
        Run run(server);
        run.engine.services.prefs->SetString(prefkeys::kPlayerName, "Mira");
        run.engine.scenes.Register(std::string(scenes::kLeaderboard), BuildLeaderBoardScene);
        const auto start = std::chrono::steady_clock::now();
        run.engine.LoadSceneNow(scenes::kLeaderboard);
        auto* client = run.engine.FindObjectOfType<LeaderBoardClient>();
        frames += run.StepUntil([&] { return client->singleScoreLoaded; }, true);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        runs += 1;
    }
    state.counters["frames"] = frames / runs;
}
BENCHMARK(BM_EnterToBoard)->Iterations(20)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace sundral

BENCHMARK_MAIN();
