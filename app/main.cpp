// The sundral program: command line, data folder, engine, platform services (services_setup),
// window (or headless surface), sound, and the main loop. With no display it renders headless to
// a screenshot instead of failing.
#include <charconv>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/data_check.h"
#include "app/replay_files.h"
#include "app/frame_stats.h"
#include "app/services_setup.h"
#include "tools/cli/gnu_cli.h"
#include "core/assert.h"
#include "core/audio.h"
#include "core/data_dir.h"
#include "core/engine.h"
#include "core/prefs.h"
#include "core/reduced_motion.h"
#include "core/replay.h"
#include "profile/pref_keys.h"
#include "platform/desktop/save_lock.h"
#include "platform/sdl/sdl_mixer_audio.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "platform/sdl/sdl_window_backend.h"
#include "app/scene_registry.h"
#include "bonus/dice/dice_autoplay.h"
#include "bonus/cards/double_up_autoplay.h"
#include "bonus/horserace/horse_race_autoplay.h"
#include "bonus/memory/memory_autoplay.h"
#include "bonus/wheel/wheel_autoplay.h"
#include "profile/coin_journal.h"
#include "flow/scene_names.h"
#include "slot/cascade/cascade_autoplay.h"
#include "flow/scene_check.h"
#include "slot/main/autoplay.h"
#include "slot/main/panels.h"
#include "slot/main/motion_setting.h"
#include "slot/main/volumes.h"

namespace {

using namespace sundral;
using SteadyClock = std::chrono::steady_clock;

// the folder below the platform's data home that holds the saved game, settings and log
constexpr std::string_view kAppFolderName = "sundral-slots";

constexpr cli::Program kProgram{
    .name = "sundral",
    .summary = "Sundral Slots, a play-coins casino game: slot machines, bonus games, a lobby.\n"
               "Nothing is bought and nothing is paid out.",
    .epilog = "With no display the game renders headless to DIR/sundral-screenshot.png.\n"
              "The saved game, the settings and the log are kept in $XDG_DATA_HOME/sundral-slots/\n"
              "(by default ~/.local/share/sundral-slots/) unless --data-dir names another folder.",
};

constexpr float kHeadlessStep = 1.0f / 60.0f;
// the window's icon, the application icon of the desktop install
constexpr std::string_view kWindowIcon = "icons/sundral-slots.svg";
constexpr int kDefaultHeadlessFrames = 120;
constexpr std::chrono::microseconds kFramePace{16667};

struct Options {
    std::string scene{kDefaultScene};
    std::optional<std::filesystem::path> dataDir;
    bool fullscreen = false;
    bool headless = false;
    int frames = 0;
    std::optional<std::filesystem::path> screenshot;
    std::optional<uint64_t> seed;
    std::vector<std::string> settingOverrides;
    std::optional<std::string> showAd;
    int autoplay = 0;
    bool verbose = false;
    bool reducedMotion = false;
    std::optional<std::filesystem::path> journal;
    bool localServices = false;
    std::optional<std::filesystem::path> record;
    std::optional<std::filesystem::path> replay;
    // --validate-data [DIR]: the folder named, if one is
    std::optional<std::filesystem::path> validateDir;
    std::optional<std::filesystem::path> frameStats;
};

// Set by SIGINT and SIGTERM; the loops end the run as a quit does (the quit hooks save).
volatile std::sig_atomic_t gStopRequested = 0;

void RequestStop(int) { gStopRequested = 1; }

void InstallStopHandlers() {
    struct sigaction action {};
    action.sa_handler = RequestStop;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);
}

// A programmer error in the game: written to the log (the file keeps it), said on the console,
// and the program stops; it does not save, since the state it would save is in doubt.
class AssertsToLog {
public:
    AssertsToLog(Log& log, std::filesystem::path dataDir) {
        SetAssertHandler([&log, dataDir = std::move(dataDir)](const AssertFailure& failure) {
            log.Error(DescribeAssert(failure));
            std::fprintf(stderr, "sundral: stopped by an internal error; the log in %s has the details\n",
                         dataDir.string().c_str());
            std::fflush(stderr);
            std::abort();
        });
    }
    ~AssertsToLog() { SetAssertHandler({}); }
    AssertsToLog(const AssertsToLog&) = delete;
    AssertsToLog& operator=(const AssertsToLog&) = delete;
};

// This program's file, or nothing when it cannot be told.
std::optional<std::filesystem::path> ProgramFile(const char* argv0) {
    std::error_code ec;
    auto exe = std::filesystem::canonical("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    if (ec) return std::nullopt;
    return exe;
}

// An installed game reads its prefix's share/sundral-slots/assets first (so another tree on the
// machine never stands in for it); a game run from the build tree finds no such folder and reads
// the source tree's assets and the build tree's generated sounds.
std::vector<std::filesystem::path> AssetRoots(const char* argv0) {
    std::vector<std::filesystem::path> roots;
    if (const auto exe = ProgramFile(argv0)) {
        roots.push_back(exe->parent_path().parent_path() / "share" / "sundral-slots" / "assets");
        roots.push_back(exe->parent_path() / "assets");
    }
    roots.push_back(std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets");
    roots.push_back(std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets");
    return roots;
}

// The local sundral-services: the program beside the game, the data file from the assets, the
// database and the request log in the player's data folder.
LocalServicesOptions LocalServicesFor(const Engine& engine, const std::filesystem::path& dataDir, const char* argv0) {
    const auto exe = ProgramFile(argv0);
    return {.program = (exe ? FindServicesProgram(*exe) : std::nullopt).value_or("sundral-services"),
            .dataFile = engine.ResolveAsset(kLocalServicesDataFile).value_or(std::filesystem::path("assets") / kLocalServicesDataFile),
            .database = dataDir / "services" / "leaderboard.sqlite",
            .logFile = dataDir / "sundral-services.log"};
}

// --validate-data: the check's lines on standard output, exit status 0 when the data is clean.
// Without a folder named it checks the data the game plays with: its asset roots, an installed
// prefix first (the build tree's generated sounds are among them).
int ValidateData(const std::optional<std::filesystem::path>& folder, const char* argv0) {
    std::vector<std::filesystem::path> roots;
    // (the option given without a value leaves an empty path)
    if (folder && !folder->empty()) {
        roots.push_back(*folder);
    } else {
        std::error_code ec;
        for (const auto& root : AssetRoots(argv0))
            if (std::filesystem::is_directory(root, ec)) roots.push_back(root);
    }
    if (roots.empty()) {
        std::fprintf(stderr, "sundral: no assets folder found to check\n");
        return 1;
    }
    SceneRegistry registry;
    RegisterScenes(registry);
    const DataCheckResult result = CheckGameData(roots, registry);
    std::fputs(DataCheckReport(result).c_str(), stdout);
    return result.Clean() ? 0 : 1;
}

double MillisecondsSince(SteadyClock::time_point start) {
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

// One frame, its phases written to the frame-stats file when there is one.
void StepFrame(Engine& engine, float deltaTime, bool draw, std::optional<FrameStatsFile>& stats) {
    if (!stats) {
        engine.Step(deltaTime, draw);
        return;
    }
    // the frame is counted for the scene it began in (a load's frame belongs to the scene left)
    const std::string scene = engine.scene().name();
    engine.Step(deltaTime, draw);
    stats->Add(scene, engine.profile);
}

// Steps a fixed 1/60 s as fast as it can and draws only the last frame, which it saves; with
// frame stats it draws every frame, as a window would.
int RunHeadless(Engine& engine, const Options& options, const ProgramServices& services,
                const std::filesystem::path& screenshot, ReplayRecorder* recorder,
                const std::function<void()>& afterLastFrame, std::optional<FrameStatsFile>& stats,
                SteadyClock::time_point start) {
    auto backend = SdlSurfaceBackend::Create(engine, 480, 800);
    if (!backend) return 1;
    if (recorder) {
        recorder->UseInputTap();
        backend->onInput = [recorder](const InputEvent& e) { recorder->NoteInput(e); };
    }
    backend->SetHouseAds(services.houseAds);
    engine.SetBackend(backend);
    if (!engine.LoadSceneNow(options.scene)) return 2;
    int frames = options.frames > 0 ? options.frames : kDefaultHeadlessFrames;
    for (int i = 0; i < frames && !engine.IsQuitRequested(); ++i) {
        const bool first = backend->drawnFrames() == 0;
        StepFrame(engine, kHeadlessStep, stats || i == frames - 1, stats);
        if (first && backend->drawnFrames() > 0) {
            const double ms = MillisecondsSince(start);
            engine.log.Info("RENDER: first frame drawn " + std::to_string(int(ms)) + " ms after start");
            if (stats) stats->FirstFramePresented(ms);
        }
        if (gStopRequested) engine.Quit();
    }
    afterLastFrame();
    bool saved = backend->drawnFrames() > 0 && backend->SavePng(screenshot, engine.log);
    if (saved) engine.log.Info("RENDER: screenshot written to " + screenshot.string());
    engine.Shutdown();
    return saved ? 0 : 1;
}

// The window's place and size from the last windowed run, if it was stored whole.
std::optional<WindowPlacement> RememberedWindow(Prefs& prefs) {
    namespace k = prefkeys;
    for (auto key : {k::kWindowX, k::kWindowY, k::kWindowWidth, k::kWindowHeight})
        if (!prefs.HasKey(key)) return std::nullopt;
    return WindowPlacement{prefs.GetInt(k::kWindowX), prefs.GetInt(k::kWindowY), prefs.GetInt(k::kWindowWidth),
                           prefs.GetInt(k::kWindowHeight)};
}

void RememberWindow(Engine& engine, const SdlWindowBackend& window) {
    if (window.IsFullscreen() || window.IsHidden()) return;
    const WindowPlacement p = window.Placement();
    Prefs& prefs = *engine.services.prefs;
    prefs.SetInt(prefkeys::kWindowX, p.x);
    prefs.SetInt(prefkeys::kWindowY, p.y);
    prefs.SetInt(prefkeys::kWindowWidth, p.width);
    prefs.SetInt(prefkeys::kWindowHeight, p.height);
}

// The settings panel's switch and F11 / Alt+Enter change the mode at once, and both keep the
// player's setting.
void ConnectWindowMode(Engine& engine, SdlWindowBackend& window) {
    engine.runState.Get<WindowModeHook>().setFullscreen = [&window](bool fullscreen) { window.SetFullscreen(fullscreen); };
    window.onFullscreenToggled = [&engine](bool fullscreen) {
        PlayerSettings settings = LoadPlayerSettings(*engine.services.prefs);
        settings.fullscreen = fullscreen;
        StorePlayerSettings(*engine.services.prefs, settings);
    };
}

int RunWindow(Engine& engine, const Options& options, const ProgramServices& services,
              std::shared_ptr<SdlWindowBackend> backend, SteadyClock::time_point start, ReplayRecorder* recorder,
              const std::function<void()>& afterLastFrame, std::optional<FrameStatsFile>& stats) {
    if (recorder) {
        recorder->UseInputTap();
        backend->onInput = [recorder](const InputEvent& e) { recorder->NoteInput(e); };
    }
    backend->SetHouseAds(services.houseAds);
    engine.SetBackend(backend);
    ConnectWindowMode(engine, *backend);
    if (!engine.LoadSceneNow(options.scene)) return 2;
    auto last = SteadyClock::now();
    bool reportedFirst = false;
    int frame = 0;
    while (!engine.IsQuitRequested()) {
        auto now = SteadyClock::now();
        float dt = std::chrono::duration<float>(now - last).count();
        last = now;
        // the engine clamps a stalled frame; the first frame counts as one step
        StepFrame(engine, frame == 0 ? kHeadlessStep : dt, true, stats);
        ++frame;
        if (!reportedFirst && backend->presentedFrames() > 0) {
            reportedFirst = true;
            const double ms = MillisecondsSince(start);
            engine.log.Info("WINDOW: first frame presented " + std::to_string(int(ms)) + " ms after start");
            if (stats) stats->FirstFramePresented(ms);
        }
        if (options.frames > 0 && frame >= options.frames) engine.Quit();
        if (gStopRequested) engine.Quit();
        // a hidden window draws nothing; it is woken at a quarter of the pace to keep time
        const auto pace = backend->IsHidden() ? kFramePace * 4 : kFramePace;
        if (!backend->vsync() || backend->IsHidden()) {
            auto spent = SteadyClock::now() - now;
            if (spent < pace) std::this_thread::sleep_for(pace - spent);
        }
    }
    afterLastFrame();
    RememberWindow(engine, *backend);
    engine.Shutdown();
    return 0;
}

// Plays a record's frames headless, without drawing, on the record's store copy; 0 when every
// state hash and the final one are the recorded ones, else 1 and the first frame that differs.
int RunReplay(Engine& engine, const Options& options, const ProgramServices& services, ReplayPlayer& player) {
    auto backend = SdlSurfaceBackend::Create(engine, 480, 800);
    if (!backend) return 1;
    backend->SetHouseAds(services.houseAds);
    engine.SetBackend(backend);
    // the recorded events pass the house ads' gate as they did when recorded
    player.deliverInput = [surface = backend.get()](InputEvent e) { surface->PushInput(std::move(e)); };
    if (!engine.LoadSceneNow(options.scene)) return 2;
    const auto started = SteadyClock::now();
    const uint64_t frames = player.record().frameCount;
    while (engine.time.frameCount < frames && !player.divergence() && !engine.IsQuitRequested() && !gStopRequested)
        engine.Step(kHeadlessStep, false);
    const double seconds = std::chrono::duration<double>(SteadyClock::now() - started).count();
    const auto divergence = player.Finish(engine);
    engine.Shutdown();
    if (divergence) {
        std::fprintf(stderr, "replay: state differs at frame %llu\n", static_cast<unsigned long long>(divergence->frame));
        std::fprintf(stderr, "replay: (%s)\n", divergence->reason.c_str());
        engine.log.Warning("REPLAY: state differs at frame " + std::to_string(divergence->frame) + ": " +
                           divergence->reason);
        return 1;
    }
    std::printf("replay: %llu frames, %llu state hashes equal, %.0f frames per second\n",
                static_cast<unsigned long long>(frames), static_cast<unsigned long long>(player.hashesCompared()),
                seconds > 0 ? double(frames) / seconds : 0.0);
    return 0;
}

// The options a record was made with, in place of this command line's.
void TakeRecordedOptions(Options& options, const ReplayRecord& record) {
    if (auto scene = record.Option("scene"); !scene.empty()) options.scene = scene.back();
    options.autoplay = 0;
    if (auto autoplay = record.Option("autoplay"); !autoplay.empty()) options.autoplay = std::atoi(autoplay.back().c_str());
    options.reducedMotion = !record.Option("reduced-motion").empty();
    options.settingOverrides = record.Option("set");
    options.showAd.reset();
    if (auto ad = record.Option("show-ad"); !ad.empty() && ParseHouseAdKind(ad.back())) options.showAd = ad.back();
    options.seed = record.seed;
    options.headless = true;
    options.localServices = false;
    options.frames = 0;
}

// What TakeRecordedOptions reads back; the local services' addresses become --set pairs, since a
// replay answers from the record and starts no server.
std::vector<std::pair<std::string, std::string>> RecordedOptions(const Options& options, const ProgramServices& services) {
    std::vector<std::pair<std::string, std::string>> out{{"scene", options.scene}};
    if (options.autoplay > 0) out.emplace_back("autoplay", std::to_string(options.autoplay));
    if (options.reducedMotion) out.emplace_back("reduced-motion", "1");
    for (const std::string& pair : options.settingOverrides) out.emplace_back("set", pair);
    if (services.localServices)
        for (const std::string& pair : services.localServices->SettingOverrides()) out.emplace_back("set", pair);
    if (options.showAd) out.emplace_back("show-ad", *options.showAd);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    auto start = SteadyClock::now();
    Options options;
    CLI::App app;
    cli::Prepare(app);
    auto* sceneOption = app.add_option("--scene", options.scene, "scene to start in")->capture_default_str()->type_name("NAME");
    app.add_option("--data-dir", options.dataDir, "folder of the saved game and the log")->type_name("DIR");
    bool windowedFlag = false;
    auto* windowed = app.add_flag("--windowed", windowedFlag, "play in a window (the default)");
    app.add_flag("--fullscreen", options.fullscreen, "play full screen")->excludes(windowed);
    app.add_flag("--headless", options.headless, "render off-screen, without a window");
    const auto positiveInt = CLI::Range(1, std::numeric_limits<int>::max());
    app.add_option("--frames", options.frames, "frames to run (headless: default 120; window: until closed)")
        ->check(positiveInt)
        ->type_name("N");
    app.add_option("--screenshot", options.screenshot, "PNG file for the last headless frame")->type_name("FILE");
    // read as text: CLI11 would wrap a negative number into a huge unsigned seed
    app.add_option("--seed", options.seed, "seed of the shared random generator, 0 to 2^64-1 (repeatable runs)")
        ->check(CLI::Validator(
            [](std::string& text) -> std::string {
                uint64_t value = 0;
                const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
                if (text.empty() || ec != std::errc() || end != text.data() + text.size())
                    return "Value " + text + " is not a whole number from 0 to 18446744073709551615";
                return {};
            },
            "UINT64"))
        ->type_name("SEED");
    app.add_option("--set", options.settingOverrides, "override a service setting (repeatable)")
        ->allow_extra_args(false)
        ->type_name("KEY=VALUE");
    app.add_option("--show-ad", options.showAd, "show a house ad once it has loaded (to look at it)")
        ->check(CLI::IsMember({"banner", "interstitial", "video"}))
        ->type_name("KIND");
    app.add_flag("--local-services", options.localServices,
                 "start sundral-services on a free loopback port and use it for the settings and the leaderboard");
    app.add_option("--autoplay", options.autoplay, "press Spin N times as a player would, print a summary line, quit")
        ->check(positiveInt)
        ->type_name("N");
    app.add_flag("--verbose", options.verbose, "print every log line on stderr, not only warnings and errors");
    app.add_flag("--reduced-motion", options.reducedMotion,
                 "nothing flashes more than three times a second, fewer particles (this run; the setting is kept)");
    app.add_option("--journal", options.journal, "append a line to FILE for every spin accepted and settled and every credit")
        ->type_name("FILE");
    auto* validateData =
        app.add_option("--validate-data", options.validateDir,
                       "check every data file and what it names (pictures, sounds, scenes) in DIR, by default the "
                       "game's own assets; print each problem, exit 1 if there is one")
            ->expected(0, 1)
            ->check(CLI::ExistingDirectory)
            ->type_name("DIR");
    auto* recordOption = app.add_option("--record", options.record,
                                        "write the seed, the store and every frame's outside input to FILE")
                             ->type_name("FILE");
    app.add_option("--replay", options.replay,
                   "play a recorded run on a copy of its store; exit 1 at the first frame whose state differs")
        ->type_name("FILE")
        ->excludes(recordOption);
    app.add_option("--frame-stats", options.frameStats,
                   "write each frame's phase times (microseconds) to FILE as CSV; headless, every frame is drawn")
        ->type_name("FILE");
    if (auto rc = cli::Parse(app, kProgram, argc, argv)) return *rc;
    // the check reads the data alone: no data folder, no save lock, no window
    if (validateData->count() > 0) return ValidateData(options.validateDir, argv[0]);
    // a replay plays the record's options on a copy of the record's store, never the player's
    std::optional<ReplayRecord> replayRecord;
    std::optional<ReplayFolder> replayFolder;
    if (options.replay) {
        std::string error;
        replayRecord = LoadReplayFile(*options.replay, error);
        if (replayRecord) replayFolder = ReplayFolder::Make(*replayRecord, error);
        if (!replayRecord || !replayFolder) {
            std::fprintf(stderr, "sundral: replay: %s\n", error.c_str());
            return 2;
        }
        if (replayRecord->build != ReplayBuildId())
            std::fprintf(stderr, "sundral: warning: %s was recorded by build \"%s\"; this is build \"%s\": the replay may differ\n",
                         options.replay->string().c_str(), replayRecord->build.c_str(), ReplayBuildId().c_str());
        TakeRecordedOptions(options, *replayRecord);
        options.dataDir = replayFolder->path();
    }
    // autoplay plays a slot machine: without a scene named it starts at the main one, past the
    // start-up and the consent screen (which only a player answers)
    if (options.autoplay > 0 && sceneOption->count() == 0) options.scene = std::string(scenes::kPlumtide);

    std::filesystem::path dataDir = ResolveDataDir(options.dataDir, kAppFolderName);
    EngineConfig config;
    config.seed = options.seed;
    config.assetRoots = AssetRoots(argv[0]);
    Log bootLog;
    if (CreateDataDir(dataDir, bootLog)) config.dataDir = dataDir;
    // one game per saved game: a second start on the same folder would overwrite its balance
    std::string lockError;
    const std::optional<SaveLock> saveLock = SaveLock::Acquire(dataDir, lockError);
    if (!saveLock) {
        std::fprintf(stderr, "sundral: %s\n", lockError.c_str());
        return 1;
    }
    // the store as it is before the game opens it, for a record
    const auto storeFiles = options.record ? SnapshotStoreFiles(dataDir) : decltype(SnapshotStoreFiles(dataDir)){};
    std::shared_ptr<ReplayRecorder> recorder;
    if (options.record) {
        std::string error;
        if (!(recorder = ReplayRecorder::Create(options.record->string(), error))) {
            std::fprintf(stderr, "sundral: --record: %s\n", error.c_str());
            return 1;
        }
    }
    Engine engine(config);
    const AssertsToLog assertsToLog(engine.log, dataDir);
    // everything goes to the log file; the console gets warnings and errors unless asked
    engine.log.SetStderrLevel(options.verbose ? LogLevel::Info : LogLevel::Warning);
    // a run seeded from the clock is repeated with --seed and this value
    engine.log.Info("ENGINE: random seed " + std::to_string(engine.seed()) + (options.seed ? "" : " (from the clock)"));
    if (!lockError.empty()) engine.log.Warning("SAVE: " + lockError);
    if (options.journal && !engine.runState.Get<CoinJournal>().Open(*options.journal, engine.log)) return 1;
    RegisterScenes(engine.scenes);
    WarnAboutMissingScenes(engine.scenes, engine.log);
    if (!engine.scenes.Find(options.scene)) {
        std::string names;
        for (const std::string& name : engine.scenes.Names()) names += (names.empty() ? "" : ", ") + name;
        std::fprintf(stderr, "sundral: no scene named '%s' (scenes: %s)\n", options.scene.c_str(), names.c_str());
        return 2;
    }
    InstallStopHandlers();
    // settings are read before any window opens: a bad --set ends the run with its one error line
    ServicesSetupOptions setup{.dataDir = dataDir, .settingOverrides = options.settingOverrides};
    if (options.localServices) setup.localServices = LocalServicesFor(engine, dataDir, argv[0]);
    auto services = SetUpServices(engine, setup);
    if (!services) return 2;
    // the outside input is recorded, or played from the record, from the first scene on
    std::shared_ptr<ReplayPlayer> player;
    if (recorder) {
        recorder->WriteHeader(ReplayBuildId(), engine.seed(), RecordedOptions(options, *services), storeFiles);
        recorder->Attach(engine);
    } else if (replayRecord) {
        player = std::make_shared<ReplayPlayer>(std::move(*replayRecord));
        player->Attach(engine);
    }
    bool recordWritten = true;
    const auto afterLastFrame = [&] {
        if (recorder) recordWritten = recorder->Finish(engine);
    };
    if (options.showAd) ShowHouseAdWhenLoaded(engine, services->houseAds, *ParseHouseAdKind(*options.showAd));
    // the window mode chosen in the settings panel, unless the command line names one
    if (!windowedFlag && !options.fullscreen) options.fullscreen = LoadPlayerSettings(*engine.services.prefs).fullscreen;
    // the player's volumes are heard, and reduced motion seen, from the first scene on
    ApplyAudioMix(engine);
    engine.runState.Get<MotionSettings>().forced = options.reducedMotion;
    ApplyMotionSetting(engine);
    if (options.autoplay > 0) {
        // the cascade machine has a driver of its own
        if (options.scene == scenes::kCascadeSlots)
            StartCascadeAutoplay(engine, {.spins = options.autoplay});
        else
            StartAutoplay(engine, {.spins = options.autoplay});
        // the bonus games play themselves while their scenes are loaded
        StartMemoryAutoplay(engine);
        StartHorseRaceAutoplay(engine);
        StartWheelAutoplay(engine);
        StartDiceAutoplay(engine);
        cards::StartDoubleUpAutoplay(engine);
        // the driver ends the run; headless, no last frame is drawn then
        if (options.frames == 0) options.frames = std::numeric_limits<int>::max();
    }

    if (player) {
        const int rc = RunReplay(engine, options, *services, *player);
        engine.SetBackend(nullptr);
        return rc;
    }

    std::shared_ptr<SdlWindowBackend> window;
    if (!options.headless) {
        const std::filesystem::path fallback = options.screenshot.value_or(dataDir / "sundral-screenshot.png");
        if (!SdlWindowBackend::DisplayAvailable()) {
            // the usual case on a server or in CI: one line, then the headless picture
            engine.log.Warning("WINDOW: no display (DISPLAY and WAYLAND_DISPLAY are unset); rendering headless to " +
                               fallback.string());
        } else if (!(window = SdlWindowBackend::Create(engine, {.icon = engine.ResolveAsset(kWindowIcon).value_or(""),
                                                                .remembered = RememberedWindow(*engine.services.prefs),
                                                                .fullscreen = options.fullscreen}))) {
            engine.log.Warning("WINDOW: rendering headless to " + fallback.string() + " instead");
        }
        if (!window) options.screenshot = fallback;
    }
    if (!options.headless && window) {
        if (auto mixer = SdlMixerAudio::Open(engine.log)) engine.services.audio = mixer;
    }

    std::optional<FrameStatsFile> stats;
    if (options.frameStats && !(stats = FrameStatsFile::Open(*options.frameStats, engine.log))) return 1;
    int rc = window ? RunWindow(engine, options, *services, window, start, recorder.get(), afterLastFrame, stats)
                    : RunHeadless(engine, options, *services, options.screenshot.value_or(dataDir / "sundral-screenshot.png"),
                                  recorder.get(), afterLastFrame, stats, start);
    if (recorder && !recordWritten) {
        std::fprintf(stderr, "sundral: --record: %s could not be written whole\n", options.record->string().c_str());
        rc = 1;
    }
    if (options.autoplay > 0 && !window && engine.IsQuitRequested()) rc = 0;
    if (stats && !stats->Finish(engine.log) && rc == 0) rc = 1;
    engine.SetBackend(nullptr);
    // everything the run wrote is made durable on disk, not only committed
    engine.services.prefs->Save();
    return rc;
}
