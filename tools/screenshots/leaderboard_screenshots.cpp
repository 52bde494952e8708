// Renders the leaderboard scene headless against an in-process sundral-services with a seeded
// board, the way a player goes through it (the name typed, "Save Score" pressed):
// leaderboard_screenshots OUT_DIR →
//   leaderboard-name.png     the name entry
//   leaderboard-taken.png    a taken name: "Player name alredy exist"
//   leaderboard.png          the board with "Your position" after a free name was saved
//   leaderboard-offline.png  no service: "Please check internet connection"
#include <cstdio>
#include <string>
#include <system_error>

#include <fmt/format.h>
#include <httplib.h>

#include "app/services_setup.h"
#include "core/gui.h"
#include "core/http.h"
#include "flow/scene_names.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "profile/carriers.h"
#include "services/leaderboard/leaderboard_client.h"
#include "services/leaderboard/leaderboard_sample.h"
#include "services/leaderboard/leaderboard_scene.h"
#include "tools/screenshots/screenshot_world.h"
#include "tools/services/services_server.h"

namespace {

using namespace sundral;
using namespace sundral::shots;

// The screen rectangle (origin top-left) of the first text the last GUI pass drew equal to `text`.
std::optional<Rect> TextRect(Engine& engine, std::string_view text) {
    // Goes through the commands in draw order and compares the whole string, so a longer text that
    // merely contains `text` does not match. Without a draw list, or without a match, the result
    // is nullopt.
    if (const DrawList* list = engine.Module<Gui>().FrameDrawList())
        for (const DrawCommand& c : *list)
            if (c.kind == DrawCommand::Kind::Text && c.text == text) return c.rect;
    return std::nullopt;
}

// Takes a point measured down from the top, as TextRect gives it, and flips it for the input
// events, which count up from the bottom: on the 800-high screen y = 100 becomes 700. Press and
// release fall in separate frames, so the GUI sees the button held before it is let go.
void ClickAt(Engine& engine, SdlSurfaceBackend& backend, Vec2 topLeft) {
    const Vec2 at{topLeft.x, float(engine.screen.height) - topLeft.y};
    backend.PushInput({InputEvent::Kind::PointerMove, at});
    backend.PushInput({InputEvent::Kind::PointerDown, at});
    Frames(engine, 1);
    backend.PushInput({InputEvent::Kind::PointerUp, at});
    Frames(engine, 1);
}

// Types into the name field (just right of its label) and presses "Save Score".
void EnterName(Engine& engine, SdlSurfaceBackend& backend, const std::string& name, bool save) {
    // The label is looked up in what was last drawn, so the scene must have run some frames first;
    // Visit sees to that before it calls `shoot`. Without the label nothing is clicked or typed.
    const auto label = TextRect(engine, leaderboard_text::kYourName);
    if (!label) return;
    // Sixty pixels past the label's right edge, at half its height, lies inside the field; the
    // click gives it the focus, so the text event below lands there.
    ClickAt(engine, backend, {label->xMax() + 60, label->y + label->height / 2});
    InputEvent typed{InputEvent::Kind::Text};
    typed.text = name;
    backend.PushInput(typed);
    Frames(engine, 2);
    if (!save) return;
    // Looked up only now, after the frames that took in the text, so the rectangle belongs to the
    // current layout. The middle of the caption stands for the button.
    if (const auto button = TextRect(engine, leaderboard_text::kSaveScore))
        ClickAt(engine, backend, {button->x + button->width / 2, button->y + button->height / 2});
}

// Runs frames until `done` holds, for replies that arrive some frames after the click. `done` is
// asked before each frame, and the wait ends after 600 frames, ten seconds of game time at kStep.
// The caller is not told which of the two ended it.
template <class Done>
void FramesUntil(Engine& engine, Done done) {
    for (int i = 0; i < 600 && !done(); ++i) Frames(engine, 1);
    // The state `done` waited for may have been set after the last picture was drawn; these frames
    // put it on the screen before the caller saves.
    Frames(engine, 2);
}

// One visit of the scene with the leaderboard at `leaderboardUrl`; `shoot` drives it.
template <class Shoot>
bool Visit(const std::filesystem::path& dataDir, const std::string& leaderboardUrl, float balance, Shoot shoot) {
    // Each visit starts from an empty data folder, so nothing saved in one visit, such as a player
    // name, carries over into the next.
    std::error_code ec;
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::create_directories(dataDir, ec);
    EngineConfig config;
    config.dataDir = dataDir;
    config.logToStderr = false;
    config.assetRoots = {std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets",
                         std::filesystem::path(SUNDRAL_BUILD_DIR) / "assets"};
    Engine engine(config);
    engine.scenes.Register(std::string(scenes::kLeaderboard), BuildLeaderBoardScene);
    // The override replaces the configured address for this run, which is what points the scene at
    // the in-process server.
    auto services = SetUpServices(engine, {.dataDir = dataDir, .settingOverrides = {"leaderboardUrl=" + leaderboardUrl}});
    // The backend is tried only when the services came up, so the one null check below covers both
    // failures.
    auto backend = services ? SdlSurfaceBackend::Create(engine, 480, 800) : nullptr;
    if (!backend) return false;
    engine.SetBackend(backend);
    // Set before the scene loads, so its objects find the balance from their first frame.
    Score::Class(engine.runState).coins = balance;
    // A failed load is only noted here: returning at once would skip the detaching and shutdown
    // below.
    bool ok = engine.LoadSceneNow(scenes::kLeaderboard);
    Frames(engine, 3);
    // `shoot` stands left of the `&&` so that it runs even when `ok` is already false.
    ok = shoot(engine, *backend) && ok;
    // `backend` is declared after `engine` and so is destroyed before it; the engine has to let go
    // of it first.
    engine.SetBackend(nullptr);
    engine.Shutdown();
    return ok;
}

}  // namespace

// Starts a server, seeds its board, then makes four visits whose order matters: the name is typed
// but not saved, a seeded name is refused, a free name is saved, and last the server is stopped
// for the offline picture. Exit code 2 means a missing OUT_DIR, 1 a failed set-up or picture, 0
// success.
int main(int argc, char** argv) {
    const auto out = OutDir(argc, argv, "leaderboard_screenshots OUT_DIR");
    if (!out) return 2;
    const auto dataDir = std::filesystem::temp_directory_path() / "sundral-leaderboard-screenshots";
    // Kept apart from `dataDir`, which Visit empties each time, because the board has to last
    // through all the visits.
    const auto serverDir = std::filesystem::temp_directory_path() / "sundral-leaderboard-screenshots-server";
    std::error_code ec;
    // A board left by an earlier run would already hold "Mira", and the third visit needs that
    // name free.
    std::filesystem::remove_all(serverDir, ec);

    // the built-in board, seeded through the service itself
    Log log;
    log.SetEchoToStderr(false);
    // The server's board gets the codes from the project's own services.json, and the seeding
    // below signs its requests with the same private code.
    auto settings = LoadServiceSettings({std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets/config/services.json", {}, {}}, log);
    if (!settings) return 1;
    std::string error;
    auto server = services::ServicesServer::Start({.data = {}, .database = serverDir / "board.sqlite"}, error);
    // AddBoard gives a value when it fails, so a true result here leads to the error exit.
    if (!server || server->AddBoard({settings->leaderboardPublicCode, settings->leaderboardPrivateCode})) {
        std::fprintf(stderr, "leaderboard_screenshots: %s\n", error.c_str());
        return 1;
    }
    httplib::Client http("127.0.0.1", server->Port());
    // The names are already encoded by UrlEncode below, so the client must send each path as it
    // stands.
    http.set_url_encode(false);
    // Visit's balance of 8640 falls between Anchorman's 9800 and Pearl's 7350: an entry with that
    // score has seven above it and lands mid-board, at 0-based place 7.
    const std::pair<const char*, int> seed[] = {
        {"Captain Plum", 48210}, {"Marisol", 30500}, {"Tidewalker", 27140}, {"Old Bell", 19990},
        {"Sea Lemon", 15250},   {"Nora K.", 12000},  {"Anchorman", 9800},   {"Pearl", 7350},
        {"Grapeshot", 5100},    {"Dusk Rider", 4200}, {"Seven Sails", 2600}, {"Kelp", 1150},
    };
    for (const auto& [name, score] : seed)
        http.Get(fmt::format("/{}/add-pipe/{}/{}", settings->leaderboardPrivateCode, UrlEncode(name), score));
    const std::string url = server->Url("/");

    // Typed but not saved, so "Mira" is still free for the third visit.
    bool ok = Visit(dataDir, url, 8640, [&](Engine& engine, SdlSurfaceBackend& backend) {
        EnterName(engine, backend, "Mira", false);
        Frames(engine, 30);
        return backend.SavePng(*out / "leaderboard-name.png", engine.log);
    });
    // "Captain Plum" is one of the seeded names, so saving it has to end in the refusal. Visit is
    // written before `&& ok` here and below, so a failed picture does not keep the later ones from
    // being made.
    ok = Visit(dataDir, url, 8640, [&](Engine& engine, SdlSurfaceBackend& backend) {
        EnterName(engine, backend, "Captain Plum", true);
        auto* screen = engine.FindObjectOfType<LeaderBoardSample>();
        FramesUntil(engine, [&] { return screen && screen->exist; });
        return backend.SavePng(*out / "leaderboard-taken.png", engine.log);
    }) && ok;
    ok = Visit(dataDir, url, 8640, [&](Engine& engine, SdlSurfaceBackend& backend) {
        EnterName(engine, backend, "Mira", true);
        auto* client = engine.FindObjectOfType<LeaderBoardClient>();
        auto* screen = engine.FindObjectOfType<LeaderBoardSample>();
        // Two things must have arrived: the board itself, and the player's single row, which "Your
        // position" is drawn from.
        FramesUntil(engine, [&] {
            return screen && screen->gs == LeaderBoardSample::gameState::leaderboard && client->singleScoreLoaded;
        });
        return backend.SavePng(*out / "leaderboard.png", engine.log);
    }) && ok;
    // Only after the visits that need the board. `url` still names the old port, where nothing
    // answers now, so the last visit runs into a connection error.
    server->Stop();
    ok = Visit(dataDir, url, 8640, [&](Engine& engine, SdlSurfaceBackend& backend) {
        EnterName(engine, backend, "Mira", true);
        auto* screen = engine.FindObjectOfType<LeaderBoardSample>();
        FramesUntil(engine, [&] { return screen && screen->currentScore.error; });
        return backend.SavePng(*out / "leaderboard-offline.png", engine.log);
    }) && ok;
    // Visit clears the folder on entry only, so the last visit's files are still there.
    std::filesystem::remove_all(dataDir, ec);
    std::filesystem::remove_all(serverDir, ec);
    return ok ? 0 : 1;
}
