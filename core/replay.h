// Seeded replays: a record of everything that came into a run from outside, and the two frame
// sources that write and play it (Engine::SetFrameSource).
//
// A record holds the seed, the build that made it, the program's options, a snapshot of the
// store's files, and per frame the frame time, the input events, the window size, pause and
// quit, every reading of the clock, every reachability and open-URL answer, and every HTTP
// answer with the frame it arrived in; every 60 frames, and at the end, the state hash of
// core/state_hash.h. The recorder wraps the engine's clock, HTTP client and device and takes the
// backend's events as they pass; the player puts the record's answers in their place and reports
// the first frame whose state hash differs from the recorded one.
//
// The ad SDK roles are not wrapped here: on the desktop they are the house ads, which answer
// inside the frame from its time and input, so a replay reproduces them as it does the game.
//
// The file is text, one entry a line, fields split by one space:
//   sundral-replay 1                      the format and its version
//   build TEXT                            the build that recorded it (another warns)
//   seed N
//   option NAME VALUE                     the program's options (scene, autoplay, set, ...)
//   file NAME BASE64                      a file of the store as it was at the start
//   frame N DT                            frame N begins (1, 2, ...); DT its time in seconds
//   event KIND X Y KEY TEXT               an input event (KIND, KEY as numbers)
//   screen W H | pause 0|1 | quit
//   clock TICKS | reachable 0|1 | url 0|1
//   get N URL                             the Nth HTTP request (from 0)
//   http N NOW ERROR TEXT                 its answer; NOW 1: answered at once, in the request
//   hash N HEX                            the state hash after frame N
//   end N HEX                             N frames in all; the state hash after the last
// Entries before the first frame belong to frame 0 (the scene's start). Floats are written as
// the hexadecimal of their bits, texts as a quote followed by the text with every byte outside
// "!".."~" and every "%" written as %XX.
#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "core/engine.h"
#include "core/http.h"
#include "core/input.h"

namespace sundral {

inline constexpr int kReplayFormatVersion = 1;
inline constexpr uint64_t kReplayHashEvery = 60;
// a record above this is refused before it is read
inline constexpr uint64_t kReplayMaxFileBytes = 256ull << 20;

// What came in during one frame (frame 0: before the first frame).
struct ReplayFrame {
    uint64_t number = 0;
    float deltaTime = 0;
    std::vector<InputEvent> events;
    std::optional<std::pair<int, int>> screen;
    std::optional<bool> paused;
    bool quit = false;
    std::vector<int64_t> clock;
    std::vector<bool> reachable;
    std::vector<bool> urlOpened;
    struct Get {
        uint64_t request = 0;
        std::string url;
    };
    std::vector<Get> gets;
    struct Answer {
        uint64_t request = 0;
        bool immediate = false;
        HttpResult result;
    };
    std::vector<Answer> answers;
    std::optional<uint64_t> hash;
};

struct ReplayRecord {
    int version = kReplayFormatVersion;
    std::string build;
    uint64_t seed = 0;
    std::vector<std::pair<std::string, std::string>> options;
    // store files by name, as bytes
    std::vector<std::pair<std::string, std::string>> files;
    // frames[0] is frame 0, frames[i] frame i
    std::vector<ReplayFrame> frames;
    uint64_t frameCount = 0;
    uint64_t finalHash = 0;

    // every value of an option, in order
    std::vector<std::string> Option(std::string_view name) const;
};

struct ReplayError {
    // 1-based; 0 for the file as a whole
    size_t line = 0;
    std::string message;
};

// Reads a record; a broken one gives the first problem and its line.
std::variant<ReplayRecord, ReplayError> ParseReplay(std::string_view text);

// The text of one entry's field (exposed for the tests of the format).
std::string EscapeReplayText(std::string_view text);
std::string EncodeBase64(std::string_view bytes);

// Why a replay stopped early.
struct ReplayDivergence {
    uint64_t frame = 0;
    std::string reason;
};

// Records a run into a file. Attach once the services are set up and before the first scene is
// loaded; Finish writes the last frame and the end line.
class ReplayRecorder final : public FrameSource, public std::enable_shared_from_this<ReplayRecorder> {
public:
    // nullptr (and `error` set) when the file cannot be written
    static std::shared_ptr<ReplayRecorder> Create(const std::string& path, std::string& error);
    ~ReplayRecorder() override;

    // The header: call before Attach.
    void WriteHeader(std::string_view build, uint64_t seed,
                     const std::vector<std::pair<std::string, std::string>>& options,
                     const std::vector<std::pair<std::string, std::string>>& files);
    // Wraps the engine's clock, HTTP client and device and becomes its frame source.
    void Attach(Engine& engine);
    // The last frame and the end line; false when the file could not be written whole.
    bool Finish(Engine& engine);

    void BeginFrame(Engine& engine, float& deltaTime) override;
    void PollEvents(Engine& engine, FrameBackend* backend) override;
    void EndFrame(Engine& engine) override;

    // Takes the frame's events from NoteInput (a backend's tap, before the house ads' gate takes
    // theirs) instead of from what the backend left in engine.input.
    void UseInputTap() { inputTap_ = true; }
    void NoteInput(const InputEvent& event) { current_.events.push_back(event); }

    // used by the wrapped services
    ReplayFrame& Current() { return current_; }
    uint64_t NextRequest() { return nextRequest_++; }

private:
    explicit ReplayRecorder(std::FILE* file) : file_(file) {}
    void WriteFrame(const ReplayFrame& frame);
    void Put(const std::string& line);

    std::FILE* file_;
    bool failed_ = false;
    bool finished_ = false;
    ReplayFrame current_;
    uint64_t nextRequest_ = 0;
    std::pair<int, int> lastScreen_{-1, -1};
    bool inputTap_ = false;
};

// Plays a record: the frame time, events and answers come from it; the state hash is compared
// where it holds one.
class ReplayPlayer final : public FrameSource, public std::enable_shared_from_this<ReplayPlayer> {
public:
    explicit ReplayPlayer(ReplayRecord record);

    // Puts the record's clock, HTTP answers and device answers in place of the engine's and
    // becomes its frame source; frame 0's screen applies at once.
    void Attach(Engine& engine);
    // After the recorded frames: compares the final hash (and counts); the divergence, if any.
    std::optional<ReplayDivergence> Finish(Engine& engine);

    void BeginFrame(Engine& engine, float& deltaTime) override;
    void PollEvents(Engine& engine, FrameBackend* backend) override;
    void EndFrame(Engine& engine) override;

    // Where the recorded events go: the backend's way in (through the house ads' gate, as the
    // recorded ones came) when set, which the backend's PollEvents then delivers; else straight
    // into engine.input.
    std::function<void(InputEvent)> deliverInput;

    const ReplayRecord& record() const { return record_; }
    const std::optional<ReplayDivergence>& divergence() const { return divergence_; }
    uint64_t hashesCompared() const { return hashesCompared_; }

    // used by the replayed services
    const ReplayFrame* FrameAt(uint64_t number) const;
    void Diverge(uint64_t frame, std::string reason);
    struct Cursor {
        uint64_t frame = UINT64_MAX;
        size_t clock = 0, reachable = 0, url = 0, gets = 0;
    };
    Cursor& CursorFor(uint64_t frame);
    // an HTTP answer recorded for request N: its frame and the answer
    const std::map<uint64_t, std::pair<uint64_t, const ReplayFrame::Answer*>>& answers() const { return answers_; }

private:
    ReplayRecord record_;
    std::optional<ReplayDivergence> divergence_;
    uint64_t hashesCompared_ = 0;
    Cursor cursor_;
    std::map<uint64_t, std::pair<uint64_t, const ReplayFrame::Answer*>> answers_;
};

}  // namespace sundral
