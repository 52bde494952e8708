// Replays: a session of Plumtide recorded with the platform's input events, a pause and resume
// and an HTTP answer
// plays back with equal state hashes, and one press moved in the record is named at the first
// frame that differs; two minutes of the whole game on a real store (spins, a wheel visit,
// double-ups, a pause and resume) replay on the record's copy of the store with equal hashes and
// leave an equal store; the program's --record / --replay on a real store: a replay matches, warns
// about another build's record, refuses broken records with a message and never touches the
// player's folder.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/replay_files.h"
#include "app/scene_registry.h"
#include "bonus/cards/double_up_autoplay.h"
#include "bonus/wheel/wheel_autoplay.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/replay.h"
#include "fixtures/temp_folder.h"
#include "flow/scene_names.h"
#include "platform/headless/scripted_http.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/user_data.h"
#include "slot/main/autoplay.h"
#include "slot/main/olvar_slots.h"
#include "tests/app/program_run.h"
#include "tests/support/press_object.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

constexpr uint64_t kSeed = 9;
constexpr int kFrames = 720;
// the player's presses on Spin (down in the frame named, up in the next)
constexpr int kPresses[] = {100, 400};

// The platform of the recorded session: events pushed in the frames they are due, as a window's
// event queue would deliver them.
class ScriptedBackend final : public FrameBackend {
public:
    std::map<uint64_t, std::vector<InputEvent>> due;
    // the window hidden (true) or shown again in that frame
    std::map<uint64_t, bool> pauses;
    void PollEvents(Engine& engine) override {
        if (auto it = due.find(engine.time.frameCount); it != due.end())
            for (const InputEvent& e : it->second) engine.input.Push(e);
        if (auto it = pauses.find(engine.time.frameCount); it != pauses.end()) engine.SetPaused(it->second);
    }
};

std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Records the session into `file`.
void RecordSession(const std::filesystem::path& file) {
    test::SceneHarness h({.seed = kSeed});
    Engine& engine = h.engine();
    engine.services.clock =
        std::make_shared<ManualClock>(DateTime{kUnixEpochTicks + 20'000'000'000'000'000, DateTimeKind::Utc});
    auto http = std::make_shared<ScriptedHttp>();
    http->SetDefaultAnswer({"0|0|0|1", {}});
    engine.services.http = http;
    RegisterScenes(engine.scenes);
    auto backend = std::make_shared<ScriptedBackend>();
    engine.SetBackend(backend);
    std::string error;
    auto recorder = ReplayRecorder::Create(file.string(), error);
    ASSERT_TRUE(recorder) << error;
    recorder->WriteHeader("test build", kSeed, {{"scene", std::string(scenes::kPlumtide)}}, {});
    recorder->Attach(engine);
    ASSERT_TRUE(engine.LoadSceneNow(scenes::kPlumtide));
    h.Step();
    const auto spin = test::ScreenPointOf(h, "Spin");
    ASSERT_TRUE(spin);
    for (int frame : kPresses) {
        backend->due[uint64_t(frame)] = {{InputEvent::Kind::PointerMove, *spin}, {InputEvent::Kind::PointerDown, *spin}};
        backend->due[uint64_t(frame + 1)] = {{InputEvent::Kind::PointerUp, *spin}};
    }
    backend->due[600] = {{InputEvent::Kind::KeyDown, {}, Key::F1}, {InputEvent::Kind::KeyUp, {}, Key::F1}};
    backend->pauses = {{250, true}, {280, false}};
    h.Step(kFrames - 1);
    ASSERT_TRUE(recorder->Finish(engine));
    EXPECT_FALSE(http->Requests().empty()) << "the session made no HTTP request";
}

// Plays a record in a fresh engine (a different seed and clock: the record's come in).
std::optional<ReplayDivergence> Play(const ReplayRecord& record) {
    test::SceneHarness h({.seed = 1});
    Engine& engine = h.engine();
    RegisterScenes(engine.scenes);
    auto player = std::make_shared<ReplayPlayer>(record);
    engine.random.Seed(record.seed);
    player->Attach(engine);
    EXPECT_TRUE(engine.LoadSceneNow(scenes::kPlumtide));
    while (engine.time.frameCount < record.frameCount && !player->divergence()) h.Step();
    EXPECT_GT(player->hashesCompared(), 0u);
    return player->Finish(engine);
}

ReplayRecord Parse(const std::string& text) {
    auto read = ParseReplay(text);
    if (auto* e = std::get_if<ReplayError>(&read)) ADD_FAILURE() << "line " << e->line << ": " << e->message;
    return std::get_if<ReplayRecord>(&read) ? std::get<ReplayRecord>(read) : ReplayRecord{};
}

TEST(Replay, ARecordedSessionPlaysBackEqualAndAMovedPressIsNamedAtTheFirstFrameThatDiffers) {
    TempFolder folder;
    const auto file = folder / "session.replay";
    RecordSession(file);
    const std::string text = ReadFile(file);
    // the record holds what came in: the presses, the HTTP answer, hashes every 60 frames
    EXPECT_NE(text.find("\nevent 1 "), std::string::npos);
    EXPECT_NE(text.find("\nhttp 0 "), std::string::npos);
    EXPECT_NE(text.find("\nframe 250 3c888889\npause 1\n"), std::string::npos);
    EXPECT_NE(text.find("\nhash 660 "), std::string::npos);
    EXPECT_NE(text.find("\nend 720 "), std::string::npos);
    const ReplayRecord record = Parse(text);
    ASSERT_EQ(record.frameCount, uint64_t(kFrames));

    const auto same = Play(record);
    EXPECT_FALSE(same) << "frame " << same->frame << ": " << same->reason;

    // the second press ten frames later: the first hash after the press tells
    ReplayRecord moved = record;
    auto& from = moved.frames[size_t(kPresses[1])].events;
    auto& to = moved.frames[size_t(kPresses[1] + 10)].events;
    ASSERT_EQ(from.size(), 2u);
    to.insert(to.begin(), from.begin(), from.end());
    from.clear();
    const auto differs = Play(moved);
    ASSERT_TRUE(differs);
    EXPECT_EQ(differs->frame, uint64_t((kPresses[1] + 59) / 60 * 60)) << differs->reason;
}

// ---- two minutes of the whole game on a real store --------------------------------------------

constexpr int kLongFrames = 7200;
constexpr uint64_t kLongSeed = 5;
// the script sends the idle machine to the wheel from this frame, as the bonus rotation would
constexpr int kWheelFrom = 900;

// every row of the store: its kind and value by key
std::map<std::string, std::string> StoreRows(SqlitePrefs& prefs) {
    std::map<std::string, std::string> rows;
    SqliteStatement row = prefs.Database()->Prepare("SELECT key, kind, value FROM prefs");
    while (row.Step() == 100 /* SQLITE_ROW */) rows[row.ColumnText(0)] = row.ColumnText(1) + ":" + row.ColumnText(2);
    return rows;
}

struct LongSession {
    std::set<std::string> scenes;
    std::map<std::string, std::string> store;
    std::optional<ReplayDivergence> divergence;
    uint64_t hashesCompared = 0;
};

// Plays the session on the store in `dataDir`: the autoplay drivers play Plumtide, take every
// double-up offer and play the wheel the script sends the machine to. Recorded through `recorder`
// (the platform pauses and resumes the game in between), or played from `player`.
LongSession PlayLongSession(const std::filesystem::path& dataDir, const std::shared_ptr<ReplayRecorder>& recorder,
                            const std::shared_ptr<ReplayPlayer>& player) {
    test::SceneHarness h({.seed = kLongSeed, .dataDir = dataDir});
    Engine& engine = h.engine();
    auto prefs = std::shared_ptr<SqlitePrefs>(SqlitePrefs::Open(dataDir / "prefs.sqlite", h.log()));
    engine.services.prefs = prefs;
    RegisterScenes(engine.scenes);
    if (recorder) {
        engine.services.clock =
            std::make_shared<ManualClock>(DateTime{kUnixEpochTicks + 20'000'000'000'000'000, DateTimeKind::Utc});
        auto http = std::make_shared<ScriptedHttp>();
        http->SetDefaultAnswer({"0|0|0|1", {}});
        engine.services.http = http;
        auto backend = std::make_shared<ScriptedBackend>();
        backend->pauses = {{3000, true}, {3090, false}};
        engine.SetBackend(backend);
        recorder->Attach(engine);
    } else {
        engine.random.Seed(player->record().seed);
        player->Attach(engine);
    }
    EXPECT_TRUE(engine.LoadSceneNow(scenes::kPlumtide));
    StartAutoplay(engine, {.spins = 1'000'000, .onFinished = [](const AutoplaySummary&) {}, .quitWhenDone = false});
    StartWheelAutoplay(engine);
    cards::StartDoubleUpAutoplay(engine, {.takeOffer = 1.0f});

    LongSession s;
    bool sentToWheel = false;
    for (int frame = 1; frame <= kLongFrames && !(player && player->divergence()); ++frame) {
        if (auto* m = engine.FindObjectOfType<OlvarSlots>();
            !sentToWheel && frame >= kWheelFrom && m && m->userData && !m->spinning && !m->userData->inBonusGame) {
            m->StartSequence(m->Wheel());
            sentToWheel = true;
        }
        h.Step();
        s.scenes.insert(engine.scene().name());
    }
    if (recorder) {
        EXPECT_TRUE(recorder->Finish(engine));
    }
    if (player) {
        s.divergence = player->Finish(engine);
        s.hashesCompared = player->hashesCompared();
    }
    s.store = StoreRows(*prefs);
    return s;
}

TEST(Replay, TwoMinutesOfTheWholeGameReplayOnTheRecordsStoreWithEqualHashesAndLeaveAnEqualStore) {
    TempFolder player, scratch;
    // a store with a game in it
    {
        test::SceneHarness h({.seed = 3, .dataDir = player.Path()});
        h.engine().services.prefs = std::shared_ptr<SqlitePrefs>(SqlitePrefs::Open(player / "prefs.sqlite", h.log()));
        RegisterScenes(h.engine().scenes);
        ASSERT_TRUE(h.engine().LoadSceneNow(scenes::kPlumtide));
        StartAutoplay(h.engine(), {.spins = 5, .onFinished = [](const AutoplaySummary&) {}, .quitWhenDone = false});
        h.Step(900);
    }
    const auto file = scratch / "session.replay";
    std::string error;
    auto recorder = ReplayRecorder::Create(file.string(), error);
    ASSERT_TRUE(recorder) << error;
    recorder->WriteHeader("test build", kLongSeed, {{"scene", std::string(scenes::kPlumtide)}},
                          SnapshotStoreFiles(player.Path()));
    const LongSession recorded = PlayLongSession(player.Path(), recorder, nullptr);
    // the session is what it is for
    for (std::string_view scene : {scenes::kPlumtide, scenes::kWheel, scenes::kDoubleUp})
        EXPECT_TRUE(recorded.scenes.count(std::string(scene))) << "the session never loaded " << scene;
    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("\npause 1\n"), std::string::npos);
    EXPECT_NE(text.find("\npause 0\n"), std::string::npos);

    const auto record = LoadReplayFile(file, error);
    ASSERT_TRUE(record) << error;
    EXPECT_FALSE(record->files.empty()) << "no snapshot of the store";
    auto folder = ReplayFolder::Make(*record, error);
    ASSERT_TRUE(folder) << error;
    const LongSession replayed = PlayLongSession(folder->path(), nullptr, std::make_shared<ReplayPlayer>(*record));
    EXPECT_FALSE(replayed.divergence) << "frame " << replayed.divergence->frame << ": " << replayed.divergence->reason;
    // every 60 frames, the last one at the end
    EXPECT_EQ(replayed.hashesCompared, uint64_t(kLongFrames) / kReplayHashEvery);
    EXPECT_EQ(replayed.scenes, recorded.scenes);
    EXPECT_EQ(replayed.store, recorded.store) << "the replay left another store";
    EXPECT_GT(recorded.store.size(), 10u);
}

// ---- the program -------------------------------------------------------------------------------

ProgramRun Sundral(const std::string& args) { return RunProgram(SUNDRAL_PROGRAM_PATH, args); }

// every file of a folder with its bytes
std::map<std::string, std::string> Contents(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file()) out[entry.path().filename().string()] = ReadFile(entry.path());
    return out;
}

TEST(Replay, TheProgramReplaysARecordOnACopyOfItsStoreAndRefusesBrokenOnes) {
    TempFolder scratch, player;
    const std::string dir = " --data-dir '" + player.Path().string() + "'";
    // a store with a game in it, then the recorded run on it
    ASSERT_EQ(Sundral("--headless --autoplay 5 --seed 3" + dir).status, 0);
    const auto record = scratch / "run.replay";
    const ProgramRun recorded = Sundral("--headless --autoplay 20 --seed 4 --record '" + record.string() + "'" + dir);
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string text = ReadFile(record);
    EXPECT_NE(text.find("\nfile 'prefs.sqlite "), std::string::npos) << "no snapshot of the store";

    const auto before = Contents(player.Path());
    const ProgramRun replayed = Sundral("--replay '" + record.string() + "'");
    EXPECT_EQ(replayed.status, 0) << replayed.err;
    EXPECT_NE(replayed.out.find("state hashes equal"), std::string::npos) << replayed.out;
    // the same autoplay summary as the recorded run: the same spins on the same store
    EXPECT_EQ(replayed.out.substr(0, replayed.out.find('\n')), recorded.out.substr(0, recorded.out.find('\n')));
    EXPECT_EQ(Contents(player.Path()), before) << "the replay touched the player's folder";

    // another build's record plays, with a warning
    std::string other = text;
    other.replace(other.find("\nbuild ") + 7, 0, "other ");
    std::ofstream(scratch / "other.replay", std::ios::binary) << other;
    const ProgramRun warned = Sundral("--replay '" + (scratch / "other.replay").string() + "'");
    EXPECT_EQ(warned.status, 0);
    EXPECT_NE(warned.err.find("was recorded by build \"other "), std::string::npos) << warned.err;

    // the recorded seed changed: the state differs from the first hash on
    std::string reseeded = text;
    reseeded.replace(reseeded.find("\nseed 4\n"), 8, "\nseed 5\n");
    std::ofstream(scratch / "reseeded.replay", std::ios::binary) << reseeded;
    const ProgramRun differs = Sundral("--replay '" + (scratch / "reseeded.replay").string() + "'");
    EXPECT_EQ(differs.status, 1);
    EXPECT_NE(differs.err.find("replay: state differs at frame "), std::string::npos) << differs.err;

    // broken records: one line of error each, exit 2
    const struct {
        const char* name;
        std::string text;
        const char* message;
    } broken[] = {
        {"empty", "", ": the file is empty"},
        {"not a record", "hello\n", ":1: not a sundral replay"},
        {"cut short", text.substr(0, text.size() / 2), ""},
        {"a foreign file", "sundral-replay 1\nseed 1\nfile '../evil e30K\nend 0 0000000000000000\n",
         "which is not one of the store's"},
        {"a later format", "sundral-replay 9\n", ":1: format version 9"},
    };
    for (const auto& b : broken) {
        SCOPED_TRACE(b.name);
        const auto file = scratch / "broken.replay";
        std::ofstream(file, std::ios::binary | std::ios::trunc) << b.text;
        const ProgramRun r = Sundral("--replay '" + file.string() + "'");
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.rfind("sundral: replay: ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find(b.message), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
    EXPECT_EQ(Sundral("--replay '" + (scratch / "missing.replay").string() + "'").status, 2);
}

}  // namespace
}  // namespace sundral
