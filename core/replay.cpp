// Replays: the record's text (writing and reading) and the services that record or play a run.
//
// [SECTION] Text of the fields
// [SECTION] Reading a record
// [SECTION] Recording
// [SECTION] Playing
#include "core/replay.h"

#include <bit>
#include <charconv>
#include <cerrno>
#include <cstring>
#include <set>

#include "core/clock.h"
#include "core/device.h"
#include "core/state_hash.h"

namespace sundral {

namespace {

// Writes a run of the engine to a line-based text and plays it back, checking that the run goes
// the same way. The recorder wraps the engine's clock, HTTP client and device, gathers their
// answers and the frame's input in one current frame, and writes that frame when the next one
// begins. ParseReplay turns the text back into frames indexed by number, and the player's services
// hand out the same answers frame by frame through a shared cursor. Both sides are attached before
// the first frame and closed with Finish, and state hashes taken at the same points show where a
// played run departs from its record.
constexpr std::string_view kMagic = "sundral-replay";
constexpr char kHex[] = "0123456789abcdef";
// The position of a character is its 6-bit value; EncodeBase64 indexes this table and DecodeBase64
// searches it, so its order is part of the file format.
constexpr char kBase64[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// [SECTION] Text of the fields ----------------------------------------------------------------------

std::string Hex(uint64_t value, int digits) {
    // Filled from the last digit backwards, so short values keep their leading zeros: 0x2f with 4
    // digits gives "002f". Higher bits that do not fit in the digits are dropped.
    std::string out(size_t(digits), '0');
    for (int i = digits - 1; i >= 0; --i, value >>= 4) out[size_t(i)] = kHex[value & 0xf];
    return out;
}

// Floats are written as their bits, not as decimals, so reading gives back exactly the same value:
// 1.0f is "3f800000". A rounded frame time would be enough to make a played run drift away.
std::string FloatText(float v) { return Hex(std::bit_cast<uint32_t>(v), 8); }

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Callers pass 8 digits for a float's bits and 16 for a hash; the limit keeps the shifts from
// pushing digits out of the value and makes the later cast to 32 bits lossless.
std::optional<uint64_t> ParseHex(std::string_view text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits) return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        const int d = HexDigit(c);
        if (d < 0) return std::nullopt;
        value = value << 4 | uint64_t(d);
    }
    return value;
}

// The whole field must be the number: "12x", an empty field, a leading space and a value out of
// T's range all give nullopt. For an unsigned T a minus sign is refused too.
template <class T>
std::optional<T> ParseNumber(std::string_view text) {
    T value{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<std::string> Unescape(std::string_view text) {
    // The leading quote marks a text field, so an empty text is a lone quote and differs from a
    // missing field. It is dropped here, and quotes further on are ordinary characters.
    if (text.empty() || text[0] != '\'') return std::nullopt;
    std::string out;
    for (size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // A percent sign needs two digits after it: "'a%20b" reads as "a b", while "'a%2" ends too
        // early and is refused.
        if (i + 2 >= text.size()) return std::nullopt;
        const int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += char(hi << 4 | lo);
        i += 2;
    }
    return out;
}

std::optional<std::string> DecodeBase64(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        int v[4];
        int pad = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + size_t(k)];
            // Padding is accepted only as the third or fourth character of the last group;
            // anywhere else the equals sign is not found in the table below and the text is
            // refused.
            if (c == '=' && k >= 2 && i + 4 == text.size()) {
                v[k] = 0;
                ++pad;
                continue;
            }
            // Once padding has begun nothing but padding may follow, so a group such as "TQ=A" is
            // refused.
            if (pad > 0) return std::nullopt;
            const char* at = std::strchr(kBase64, c);
            // strchr also finds the terminating zero of the table, so a zero byte in the text has
            // to be ruled out separately.
            if (!at || c == '\0') return std::nullopt;
            v[k] = int(at - kBase64);
        }
        // Four 6-bit values make 24 bits, or three bytes, less one for each padding character.
        // "TQ==" gives 19 and 16, so n is 0x4d0000 and the one byte written is "M".
        const uint32_t n = uint32_t(v[0]) << 18 | uint32_t(v[1]) << 12 | uint32_t(v[2]) << 6 | uint32_t(v[3]);
        out += char(n >> 16);
        if (pad < 2) out += char(n >> 8 & 0xff);
        if (pad < 1) out += char(n & 0xff);
    }
    return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t start = 0;
    // The loop runs while start equals the size as well, so a trailing space yields an empty last
    // field. An empty file is written as a name, a space and nothing, and still has to count as
    // two fields after its kind.
    while (start <= line.size()) {
        const size_t space = line.find(' ', start);
        const size_t end = space == std::string_view::npos ? line.size() : space;
        out.push_back(line.substr(start, end - start));
        if (space == std::string_view::npos) break;
        start = space + 1;
    }
    return out;
}

// [SECTION] Reading a record ------------------------------------------------------------------------

class Reader {
public:
    // Keeps a view, not a copy: the text must outlive the reader. The record it returns owns its
    // strings.
    explicit Reader(std::string_view text) : text_(text) {}

    std::variant<ReplayRecord, ReplayError> Read() {
        if (text_.size() > kReplayMaxFileBytes)
            return ReplayError{0, "the file is larger than " + std::to_string(kReplayMaxFileBytes >> 20) + " MiB"};
        ReplayRecord record;
        // Frame 0 stands for what happens before the first frame entry. With it in place a frame's
        // index in the list equals its number, which ReplayPlayer::FrameAt relies on.
        record.frames.emplace_back();
        bool ended = false;
        while (NextLine()) {
            if (line_ == 1) {
                const auto f = Fields(current_);
                if (f.size() != 2 || f[0] != kMagic) return Error("not a sundral replay (no \"sundral-replay\" line)");
                const auto version = ParseNumber<int>(f[1]);
                if (!version) return Error("the format's version is not a number");
                if (*version != kReplayFormatVersion)
                    return Error("format version " + std::to_string(*version) + " is not read by this build (it reads " +
                                 std::to_string(kReplayFormatVersion) + ")");
                continue;
            }
            if (current_.empty()) continue;
            if (ended) return Error("an entry after the end line");
            if (auto problem = Entry(record, ended)) return *problem;
        }
        if (line_ == 0) return ReplayError{0, "the file is empty"};
        if (!ended) return ReplayError{0, "the record has no end line (cut short?)"};
        if (record.frameCount + 1 != record.frames.size())
            return ReplayError{0, "the end line counts " + std::to_string(record.frameCount) + " frames, the record holds " +
                                      std::to_string(record.frames.size() - 1)};
        return record;
    }

private:
    // Takes the text up to the next line feed, or up to the end when the last line has none. A
    // final line feed does not produce an extra empty line: "a\nb\n" is two lines.
    bool NextLine() {
        if (pos_ >= text_.size()) return false;
        const size_t end = text_.find('\n', pos_);
        const size_t stop = end == std::string_view::npos ? text_.size() : end;
        current_ = text_.substr(pos_, stop - pos_);
        pos_ = stop + 1;
        ++line_;
        return true;
    }

    ReplayError Error(std::string message) const { return {line_, std::move(message)}; }

    // Adds one line to the last frame of the record, so the order of lines decides which frame an
    // entry belongs to. Returns an error, or nullopt when the line was taken.
    std::optional<ReplayError> Entry(ReplayRecord& record, bool& ended) {
        const auto f = Fields(current_);
        const std::string_view kind = f[0];
        // Counts the fields after the kind. Each parse below asks this before it indexes f, so a
        // short line ends in an error message and not in a read past the fields.
        auto want = [&](size_t n) { return f.size() == n + 1; };
        auto bad = [&](std::string_view what) { return Error(std::string(kind) + ": " + std::string(what)); };
        ReplayFrame& frame = record.frames.back();
        const bool inFrames = record.frames.size() > 1;

        // Header lines are refused once a frame has begun or frame 0 has an entry, so the recorder
        // must write its header before any frame.
        if (kind == "build" || kind == "seed" || kind == "option" || kind == "file") {
            if (inFrames || frame.number != 0 || HasFrameEntries(frame))
                return bad("belongs to the header, before every frame entry");
            if (kind == "build") {
                // The build text is not escaped and may contain spaces, so everything after the
                // six characters of "build " is taken. A bare "build" has five characters, and the
                // min keeps substr in range and gives an empty text.
                record.build = std::string(current_.substr(std::min(current_.size(), size_t(6))));
            } else if (kind == "seed") {
                const auto seed = want(1) ? ParseNumber<uint64_t>(f[1]) : std::nullopt;
                if (!seed) return bad("wants a whole number from 0 to 2^64-1");
                record.seed = *seed;
            } else {
                if (!want(2)) return bad("wants a name and a value");
                const auto name = Unescape(f[1]);
                const auto value = kind == "option" ? Unescape(f[2]) : DecodeBase64(f[2]);
                if (!name || !value) return bad(kind == "option" ? "a text is not written as the format writes it"
                                                                 : "the name or the base64 contents are broken");
                (kind == "option" ? record.options : record.files).emplace_back(*name, *value);
            }
            return std::nullopt;
        }
        if (kind == "frame") {
            const auto number = want(2) ? ParseNumber<uint64_t>(f[1]) : std::nullopt;
            const auto dt = want(2) ? ParseHex(f[2], 8) : std::nullopt;
            if (!number || !dt) return bad("wants a frame number and a frame time");
            // Frames must follow one another without gaps. With frame 0 already in the list the
            // first entry has to be frame 1, and every later one is the size of the list at that
            // moment.
            if (*number != record.frames.size())
                return bad("frame " + std::to_string(*number) + " where frame " + std::to_string(record.frames.size()) +
                           " was due");
            ReplayFrame next;
            next.number = *number;
            next.deltaTime = std::bit_cast<float>(uint32_t(*dt));
            record.frames.push_back(std::move(next));
            return std::nullopt;
        }
        if (kind == "event") {
            const auto k = want(5) ? ParseNumber<int>(f[1]) : std::nullopt;
            const auto x = want(5) ? ParseHex(f[2], 8) : std::nullopt;
            const auto y = want(5) ? ParseHex(f[3], 8) : std::nullopt;
            const auto key = want(5) ? ParseNumber<int>(f[4]) : std::nullopt;
            const auto text = want(5) ? Unescape(f[5]) : std::nullopt;
            if (!k || !x || !y || !key || !text) return bad("wants a kind, x, y, a key and a text");
            // The number is checked before it is cast to the enum. Text is used as the highest
            // kind, so a kind placed after it would be refused here until this bound is moved.
            if (*k < 0 || *k > int(InputEvent::Kind::Text)) return bad("no such kind of event");
            if (*key < 0 || *key >= int(Key::Count)) return bad("no such key");
            InputEvent e;
            e.kind = InputEvent::Kind(*k);
            e.position = {std::bit_cast<float>(uint32_t(*x)), std::bit_cast<float>(uint32_t(*y))};
            e.key = Key(*key);
            e.text = *text;
            frame.events.push_back(std::move(e));
            return std::nullopt;
        }
        if (kind == "screen") {
            const auto w = want(2) ? ParseNumber<int>(f[1]) : std::nullopt;
            const auto h = want(2) ? ParseNumber<int>(f[2]) : std::nullopt;
            if (!w || !h || *w <= 0 || *h <= 0 || *w > 65536 || *h > 65536)
                return bad("wants a width and a height from 1 to 65536");
            frame.screen = std::pair{*w, *h};
            return std::nullopt;
        }
        if (kind == "pause" || kind == "reachable" || kind == "url") {
            if (!want(1) || (f[1] != "0" && f[1] != "1")) return bad("wants 0 or 1");
            const bool on = f[1] == "1";
            if (kind == "pause")
                frame.paused = on;
            else
                (kind == "reachable" ? frame.reachable : frame.urlOpened).push_back(on);
            return std::nullopt;
        }
        if (kind == "quit") {
            if (!want(0)) return bad("takes nothing");
            frame.quit = true;
            return std::nullopt;
        }
        if (kind == "clock") {
            const auto ticks = want(1) ? ParseNumber<int64_t>(f[1]) : std::nullopt;
            if (!ticks || *ticks < 0 || *ticks > DateTime::kMaxTicks) return bad("wants a date's ticks");
            frame.clock.push_back(*ticks);
            return std::nullopt;
        }
        if (kind == "get") {
            const auto n = want(2) ? ParseNumber<uint64_t>(f[1]) : std::nullopt;
            const auto url = want(2) ? Unescape(f[2]) : std::nullopt;
            if (!n || !url) return bad("wants a request number and a URL");
            // Requests are numbered from 0 through the whole record, not per frame. ReplayHttp
            // counts the same way, so a gap here would pair later requests with the wrong answers.
            if (*n != requests_) return bad("request " + std::to_string(*n) + " where " + std::to_string(requests_) + " was due");
            ++requests_;
            frame.gets.push_back({*n, *url});
            return std::nullopt;
        }
        if (kind == "http") {
            const auto n = want(4) ? ParseNumber<uint64_t>(f[1]) : std::nullopt;
            const auto error = want(4) ? Unescape(f[3]) : std::nullopt;
            const auto body = want(4) ? Unescape(f[4]) : std::nullopt;
            if (!n || !error || !body || (f[2] != "0" && f[2] != "1"))
                return bad("wants a request number, 0 or 1, an error and a text");
            // An answer may come frames after its request but never before it: after two get lines
            // requests_ is 2, and only answers to 0 and 1 are accepted.
            if (*n >= requests_) return bad("an answer to request " + std::to_string(*n) + ", which was not made");
            // insert reports whether the number was new, so one lookup both checks for and
            // remembers an answered request. The player keeps a single answer per request.
            if (!answered_.insert(*n).second) return bad("a second answer to request " + std::to_string(*n));
            frame.answers.push_back({*n, f[2] == "1", {*body, *error}});
            return std::nullopt;
        }
        if (kind == "hash" || kind == "end") {
            const auto n = want(2) ? ParseNumber<uint64_t>(f[1]) : std::nullopt;
            const auto hash = want(2) ? ParseHex(f[2], 16) : std::nullopt;
            if (!n || !hash) return bad("wants a frame number and a 16-digit hash");
            // The number repeats the frame the line stands in, which catches lines moved or lost.
            // Frame 0 has no hash entry, but an end line may stand in it when a run had no frames.
            if (*n != frame.number || (kind == "hash" && frame.number == 0))
                return bad("for frame " + std::to_string(*n) + " inside frame " + std::to_string(frame.number));
            if (kind == "hash") {
                frame.hash = *hash;
            } else {
                record.frameCount = *n;
                record.finalHash = *hash;
                ended = true;
            }
            return std::nullopt;
        }
        // Escaping makes unprintable bytes readable in the message; substr(1) removes the quote
        // that the escaping puts in front.
        return Error("unknown entry \"" + EscapeReplayText(kind).substr(1) + "\"");
    }

    // Tells whether frame 0 already holds something, since its number alone cannot show that. A
    // new kind of frame entry has to be added here too, or header lines would be accepted after
    // it.
    static bool HasFrameEntries(const ReplayFrame& f) {
        return !f.events.empty() || f.screen || f.paused || f.quit || !f.clock.empty() || !f.reachable.empty() ||
               !f.urlOpened.empty() || !f.gets.empty() || !f.answers.empty();
    }

    std::string_view text_;
    size_t pos_ = 0;
    size_t line_ = 0;
    std::string_view current_;
    uint64_t requests_ = 0;
    std::set<uint64_t> answered_;
};

// [SECTION] Recording -------------------------------------------------------------------------------

class RecordingClock final : public Clock {
public:
    // The recorder is held weakly here and in the other recording services, so services left in
    // the engine do not keep it and its open file alive. Once it is gone they just pass calls on.
    RecordingClock(std::shared_ptr<Clock> inner, std::weak_ptr<ReplayRecorder> recorder)
        : inner_(std::move(inner)), recorder_(std::move(recorder)) {}
    DateTime NowUtc() const override {
        const DateTime now = inner_->NowUtc();
        // Every reading is stored, even when two are equal, because the player hands them out one
        // by one in the same order.
        if (auto r = recorder_.lock()) r->Current().clock.push_back(now.ticks);
        return now;
    }

private:
    std::shared_ptr<Clock> inner_;
    std::weak_ptr<ReplayRecorder> recorder_;
};

class RecordingDevice final : public Device {
public:
    // Takes the recording clock, not the plain one, so that local time asked from the device goes
    // through the same recorder as the clock's own readings.
    RecordingDevice(std::shared_ptr<Device> inner, std::shared_ptr<Clock> clock, std::weak_ptr<ReplayRecorder> recorder)
        : inner_(std::move(inner)), clock_(std::move(clock)), recorder_(std::move(recorder)) {}
    PlatformKind Platform() const override { return inner_->Platform(); }
    Vec2 ScreenSize() const override { return inner_->ScreenSize(); }
    void SetKeepScreenAwake(bool keepAwake) override { inner_->SetKeepScreenAwake(keepAwake); }
    bool KeepScreenAwake() const override { return inner_->KeepScreenAwake(); }
    bool OpenUrl(std::string_view url) override {
        const bool opened = inner_->OpenUrl(url);
        if (auto r = recorder_.lock()) r->Current().urlOpened.push_back(opened);
        return opened;
    }
    bool IsInternetReachable() const override {
        const bool reachable = inner_->IsInternetReachable();
        if (auto r = recorder_.lock()) r->Current().reachable.push_back(reachable);
        return reachable;
    }
    void Quit() override { inner_->Quit(); }
    // the device's local time is the recorded clock's, in the system's zone
    DateTime LocalNow() const override { return clock_->NowLocal(); }

private:
    std::shared_ptr<Device> inner_;
    std::shared_ptr<Clock> clock_;
    std::weak_ptr<ReplayRecorder> recorder_;
};

// The game's request completes in the frame the real one does (in Poll), or at once when the
// real client answered at once.
class RecordingHttp final : public Http {
public:
    RecordingHttp(std::shared_ptr<Http> inner, std::weak_ptr<ReplayRecorder> recorder)
        : inner_(std::move(inner)), recorder_(std::move(recorder)) {}
    HttpFuture Get(std::string_view url) override {
        // The number is taken when the request is made, so numbers follow the order of the game's
        // calls and not the order in which answers arrive.
        auto r = recorder_.lock();
        HttpFuture real = inner_->Get(url);
        if (!r) return real;
        const uint64_t n = r->NextRequest();
        r->Current().gets.push_back({n, std::string(url)});
        // An answer that is there already is stored as immediate. The player must then return a
        // completed future from Get itself, since the game may look at it before the next Poll.
        if (real.IsReady()) {
            r->Current().answers.push_back({n, true, real.Result()});
            return real;
        }
        // The game gets a future of its own and not the real one, which could become ready at a
        // moment the record does not know. Poll completes it, and that is the moment the record
        // holds.
        auto state = std::make_shared<HttpFuture::State>();
        pending_.push_back({n, real, state});
        return HttpFuture(state);
    }
    void Poll() override {
        inner_->Poll();
        auto r = recorder_.lock();
        // The index moves on only past unfinished requests; after an erase the next one has slid
        // into the same place. Answers that arrive in one poll are recorded in the order their
        // requests were made.
        for (size_t i = 0; i < pending_.size();) {
            if (!pending_[i].real.IsReady()) {
                ++i;
                continue;
            }
            pending_[i].state->result = pending_[i].real.Result();
            pending_[i].state->ready = true;
            // The game's future is completed even when the recorder has gone, so a request made
            // while recording does not hang; only the entry is left out.
            if (r) r->Current().answers.push_back({pending_[i].request, false, pending_[i].state->result});
            pending_.erase(pending_.begin() + std::ptrdiff_t(i));
        }
    }

private:
    struct Pending {
        uint64_t request;
        HttpFuture real;
        std::shared_ptr<HttpFuture::State> state;
    };
    std::shared_ptr<Http> inner_;
    std::weak_ptr<ReplayRecorder> recorder_;
    std::vector<Pending> pending_;
};

// [SECTION] Playing ---------------------------------------------------------------------------------

class ReplayClock final : public Clock {
public:
    ReplayClock(const Engine& engine, std::weak_ptr<ReplayPlayer> player) : engine_(engine), player_(std::move(player)) {}
    // Gives the next recorded reading of the engine's current frame. When the record has no more,
    // the run is marked as diverged and the last time given is repeated, so time stands still
    // rather than jumping to the real clock.
    DateTime NowUtc() const override {
        auto p = player_.lock();
        if (!p) return {last_, DateTimeKind::Utc};
        const uint64_t frame = engine_.time.frameCount;
        auto& cursor = p->CursorFor(frame);
        const ReplayFrame* f = p->FrameAt(frame);
        if (!f || cursor.clock >= f->clock.size()) {
            p->Diverge(frame, "the clock was read more often than recorded");
            return {last_, DateTimeKind::Utc};
        }
        last_ = f->clock[cursor.clock++];
        return {last_, DateTimeKind::Utc};
    }

private:
    const Engine& engine_;
    std::weak_ptr<ReplayPlayer> player_;
    // Given when the clock is read before any recorded reading was handed out. It is mutable
    // because NowUtc is const and has to remember its last answer.
    mutable int64_t last_ = kUnixEpochTicks;
};

class ReplayDevice final : public Device {
public:
    ReplayDevice(const Engine& engine, std::shared_ptr<Device> inner, std::shared_ptr<Clock> clock,
                 std::weak_ptr<ReplayPlayer> player)
        : engine_(engine), inner_(std::move(inner)), clock_(std::move(clock)), player_(std::move(player)) {}
    PlatformKind Platform() const override { return inner_->Platform(); }
    Vec2 ScreenSize() const override { return inner_->ScreenSize(); }
    void SetKeepScreenAwake(bool keepAwake) override { inner_->SetKeepScreenAwake(keepAwake); }
    bool KeepScreenAwake() const override { return inner_->KeepScreenAwake(); }
    // the page is not opened again; the recorded answer is given
    bool OpenUrl(std::string_view) override { return Next(&ReplayFrame::urlOpened, &ReplayPlayer::Cursor::url, "a page was opened"); }
    bool IsInternetReachable() const override {
        return Next(&ReplayFrame::reachable, &ReplayPlayer::Cursor::reachable, "reachability was asked");
    }
    void Quit() override { inner_->Quit(); }
    DateTime LocalNow() const override { return clock_->NowLocal(); }

private:
    // Shared by page opening and reachability: the member pointers choose the frame's list and the
    // cursor field that belongs to it. The two must be passed as a matching pair, or one kind of
    // call would use up the answers of the other. With no recorded answer left it returns false.
    bool Next(std::vector<bool> ReplayFrame::*list, size_t ReplayPlayer::Cursor::*at, const char* what) const {
        auto p = player_.lock();
        if (!p) return false;
        const uint64_t frame = engine_.time.frameCount;
        auto& cursor = p->CursorFor(frame);
        const ReplayFrame* f = p->FrameAt(frame);
        if (!f || cursor.*at >= (f->*list).size()) {
            p->Diverge(frame, std::string(what) + " more often than recorded");
            return false;
        }
        const bool answer = (f->*list)[cursor.*at];
        ++(cursor.*at);
        return answer;
    }

    const Engine& engine_;
    std::shared_ptr<Device> inner_;
    std::shared_ptr<Clock> clock_;
    std::weak_ptr<ReplayPlayer> player_;
};

// Answers come from the record, in the frame they came in; nothing goes to the network.
class ReplayHttp final : public Http {
public:
    ReplayHttp(const Engine& engine, std::weak_ptr<ReplayPlayer> player) : engine_(engine), player_(std::move(player)) {}
    HttpFuture Get(std::string_view url) override {
        auto p = player_.lock();
        // Counted on each call, before any check, because the recorder numbers requests by call as
        // well. This object must therefore be in place before the game's first request.
        const uint64_t n = next_++;
        if (!p) return HttpFuture::Completed({{}, "replay: no record"});
        const uint64_t frame = engine_.time.frameCount;
        auto& cursor = p->CursorFor(frame);
        const ReplayFrame* f = p->FrameAt(frame);
        // A request has to come in the recorded frame and with the recorded number. On a mismatch
        // the cursor stays where it is and the game gets an error at once, so it does not wait for
        // an answer that will not come.
        if (!f || cursor.gets >= f->gets.size() || f->gets[cursor.gets].request != n) {
            p->Diverge(frame, "an HTTP request that was not recorded here: " + std::string(url));
            return HttpFuture::Completed({{}, "replay: request not in the record"});
        }
        // The cursor moves on even when the address differs, so the frame's next request is
        // compared with the next entry.
        if (f->gets[cursor.gets++].url != url) {
            p->Diverge(frame, "an HTTP request for another address: " + std::string(url));
            return HttpFuture::Completed({{}, "replay: request not in the record"});
        }
        const auto& answers = p->answers();
        if (auto it = answers.find(n); it != answers.end() && it->second.second->immediate)
            return HttpFuture::Completed(it->second.second->result);
        // Reached for an answer that came in a later Poll, and also for a request the record never
        // answered, whose future then stays unready to the end of the run.
        auto state = std::make_shared<HttpFuture::State>();
        pending_.emplace(n, state);
        return HttpFuture(state);
    }
    // Completes the requests whose answers were recorded in this frame. Request 0 made in frame 3
    // and answered in frame 10 stays pending through the polls between, so the game waits as many
    // frames as it did when recorded.
    void Poll() override {
        auto p = player_.lock();
        if (!p) return;
        const uint64_t frame = engine_.time.frameCount;
        const ReplayFrame* f = p->FrameAt(frame);
        if (!f) return;
        for (const auto& answer : f->answers) {
            // Immediate answers were already given out by Get and have no pending entry; without
            // this line they would be taken for a divergence.
            if (answer.immediate) continue;
            auto it = pending_.find(answer.request);
            if (it == pending_.end()) {
                p->Diverge(frame, "an HTTP answer arrived for a request that was not made");
                continue;
            }
            it->second->result = answer.result;
            it->second->ready = true;
            pending_.erase(it);
        }
    }

private:
    const Engine& engine_;
    std::weak_ptr<ReplayPlayer> player_;
    uint64_t next_ = 0;
    std::map<uint64_t, std::shared_ptr<HttpFuture::State>> pending_;
};

}  // namespace

// [SECTION] Text of the fields (public) -------------------------------------------------------------

std::string EscapeReplayText(std::string_view text) {
    // Escapes spaces, control characters, the percent sign and all bytes above 0x7e, so a text
    // holds no field or line separator: "a b" becomes "'a%20b". UTF-8 letters are escaped byte by
    // byte and Unescape restores them unchanged.
    std::string out = "'";
    for (const char ch : text) {
        // Plain char may be signed; a byte such as 0xc3 would then be negative and give a wrong
        // index into kHex.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x21 || c > 0x7e || c == '%') {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xf];
        } else {
            out += ch;
        }
    }
    return out;
}

std::string EncodeBase64(std::string_view bytes) {
    std::string out;
    // Every started group of three bytes takes four characters: 4 bytes give (4 + 2) / 3 * 4 = 8.
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (size_t i = 0; i < bytes.size(); i += 3) {
        const size_t n = std::min<size_t>(3, bytes.size() - i);
        // The bytes go through uint8_t so that one above 0x7f is not sign-extended over the rest
        // of v. "M" alone gives 0x4d0000, whose 6-bit values 19 and 16 write "TQ==".
        uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
        if (n > 1) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
        if (n > 2) v |= uint32_t(uint8_t(bytes[i + 2]));
        out += kBase64[v >> 18 & 63];
        out += kBase64[v >> 12 & 63];
        out += n > 1 ? kBase64[v >> 6 & 63] : '=';
        out += n > 2 ? kBase64[v & 63] : '=';
    }
    return out;
}

std::vector<std::string> ReplayRecord::Option(std::string_view name) const {
    // An option may be given several times; all its values are returned in the order they were
    // recorded, and an unknown name gives an empty list.
    std::vector<std::string> out;
    for (const auto& [n, v] : options)
        if (n == name) out.push_back(v);
    return out;
}

std::variant<ReplayRecord, ReplayError> ParseReplay(std::string_view text) { return Reader(text).Read(); }

// [SECTION] Recording (public) ----------------------------------------------------------------------

std::shared_ptr<ReplayRecorder> ReplayRecorder::Create(const std::string& path, std::string& error) {
    // Binary mode keeps line feeds as they are on every platform, which the reader depends on. An
    // existing file at the path is emptied.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = "cannot write " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    return std::shared_ptr<ReplayRecorder>(new ReplayRecorder(file));
}

// Closes the file but writes nothing. The last frame and the end line are the work of Finish, and
// the reader refuses a record without them.
ReplayRecorder::~ReplayRecorder() {
    if (file_) std::fclose(file_);
}

void ReplayRecorder::Put(const std::string& line) {
    // A failure is remembered and not reported here, so the game plays on; Finish returns it at
    // the end. The flag is never cleared, so one lost line marks the whole record as failed.
    if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fputc('\n', file_) == EOF) failed_ = true;
}

void ReplayRecorder::WriteHeader(std::string_view build, uint64_t seed,
                                 const std::vector<std::pair<std::string, std::string>>& options,
                                 const std::vector<std::pair<std::string, std::string>>& files) {
    // Written straight to the file, while frames wait in current_ until the next one begins. It
    // has to be called before the first BeginFrame, because the reader refuses header lines after
    // frame entries.
    Put(std::string(kMagic) + " " + std::to_string(kReplayFormatVersion));
    // The build is the one header text written unescaped, so line breaks in it become spaces;
    // otherwise its second line would be read as an entry of its own.
    std::string buildLine(build);
    for (char& c : buildLine)
        if (c == '\n' || c == '\r') c = ' ';
    Put("build " + buildLine);
    Put("seed " + std::to_string(seed));
    for (const auto& [name, value] : options) Put("option " + EscapeReplayText(name) + " " + EscapeReplayText(value));
    for (const auto& [name, bytes] : files) Put("file " + EscapeReplayText(name) + " " + EncodeBase64(bytes));
}

void ReplayRecorder::Attach(Engine& engine) {
    std::weak_ptr<ReplayRecorder> self = shared_from_this();
    // The clock is wrapped first because the recording device needs the wrapped one. Readings and
    // requests made before this call are not in the record.
    auto clock = std::make_shared<RecordingClock>(engine.services.clock, self);
    engine.services.clock = clock;
    engine.services.http = std::make_shared<RecordingHttp>(engine.services.http, self);
    engine.services.device = std::make_shared<RecordingDevice>(engine.services.device, clock, self);
    current_ = {};
    // The reader wants frame 1 to be the first frame entry, so recording starts while frameCount
    // is 0. A run joined at frame 5 would write "frame 5" where frame 1 is due.
    current_.number = engine.time.frameCount;
    lastScreen_ = {engine.screen.width, engine.screen.height};
    // The starting size is stored whether or not it ever changes, since the player takes its first
    // screen size from frame 0.
    current_.screen = lastScreen_;
    engine.SetFrameSource(shared_from_this());
}

void ReplayRecorder::WriteFrame(const ReplayFrame& f) {
    // Frame 0 gets no line of its own; its entries stand between the header and frame 1, where the
    // reader adds them to the frame it starts with.
    if (f.number > 0) Put("frame " + std::to_string(f.number) + " " + FloatText(f.deltaTime));
    if (f.screen) Put("screen " + std::to_string(f.screen->first) + " " + std::to_string(f.screen->second));
    for (const auto& e : f.events)
        Put("event " + std::to_string(int(e.kind)) + " " + FloatText(e.position.x) + " " + FloatText(e.position.y) +
            " " + std::to_string(int(e.key)) + " " + EscapeReplayText(e.text));
    if (f.paused) Put(std::string("pause ") + (*f.paused ? "1" : "0"));
    if (f.quit) Put("quit");
    for (int64_t ticks : f.clock) Put("clock " + std::to_string(ticks));
    for (bool on : f.reachable) Put(std::string("reachable ") + (on ? "1" : "0"));
    for (bool on : f.urlOpened) Put(std::string("url ") + (on ? "1" : "0"));
    // Requests go before answers because the reader refuses an answer to a request it has not
    // seen, and one answered at once has both in the same frame.
    for (const auto& g : f.gets) Put("get " + std::to_string(g.request) + " " + EscapeReplayText(g.url));
    for (const auto& a : f.answers)
        Put("http " + std::to_string(a.request) + " " + (a.immediate ? "1 " : "0 ") + EscapeReplayText(a.result.error) +
            " " + EscapeReplayText(a.result.text));
    if (f.hash) Put("hash " + std::to_string(f.number) + " " + Hex(*f.hash, 16));
}

void ReplayRecorder::BeginFrame(Engine& engine, float& deltaTime) {
    // The previous frame is written only now, so whatever was read or asked after its EndFrame is
    // still part of it.
    WriteFrame(current_);
    // a crash keeps the frames before it, a minute at a time
    if (current_.number % 3600 == 0) std::fflush(file_);
    current_ = {};
    // This runs before the engine counts the new frame, hence the + 1; ReplayPlayer::BeginFrame
    // looks ahead by one in the same way.
    current_.number = engine.time.frameCount + 1;
    current_.deltaTime = deltaTime;
}

void ReplayRecorder::PollEvents(Engine& engine, FrameBackend* backend) {
    // The queue's length and the pause and quit states are noted before the backend runs. What
    // differs afterwards came from the backend and is recorded; events already waiting in the
    // queue are not taken.
    const size_t before = engine.input.queued().size();
    const bool paused = engine.IsPaused();
    const bool quit = engine.IsQuitRequested();
    if (backend) backend->PollEvents(engine);
    if (!inputTap_) {
        const auto& queued = engine.input.queued();
        for (size_t i = before; i < queued.size(); ++i) current_.events.push_back(queued[i]);
    }
    // Only a change is stored, with the state after polling. A pause set and lifted within one
    // poll leaves no entry.
    if (engine.IsPaused() != paused) current_.paused = engine.IsPaused();
    if (engine.IsQuitRequested() && !quit) current_.quit = true;
    const std::pair size{engine.screen.width, engine.screen.height};
    // Compared with the last recorded size and not with the size before polling, so a change made
    // elsewhere since the last poll is recorded as well.
    if (size != lastScreen_) current_.screen = lastScreen_ = size;
}

void ReplayRecorder::EndFrame(Engine& engine) {
    // The hash is taken at the end of the frame, where ReplayPlayer::EndFrame takes its own.
    // Moving one without the other would report differences in runs that are the same.
    if (engine.time.frameCount % kReplayHashEvery == 0) current_.hash = HashEngineState(engine);
}

bool ReplayRecorder::Finish(Engine& engine) {
    // A second call writes nothing and gives the result of the first, so the record has a single
    // end line.
    if (finished_) return !failed_;
    finished_ = true;
    // The end line carries a hash of this same frame taken now, so the one from EndFrame is left
    // out.
    current_.hash.reset();
    WriteFrame(current_);
    Put("end " + std::to_string(engine.time.frameCount) + " " + Hex(HashEngineState(engine), 16));
    if (std::fflush(file_) != 0) failed_ = true;
    engine.SetFrameSource(nullptr);
    return !failed_;
}

// [SECTION] Playing (public) ------------------------------------------------------------------------

ReplayPlayer::ReplayPlayer(ReplayRecord record) : record_(std::move(record)) {
    // Finds answers by request number, with the frame each came in. The pointers lead into
    // record_.frames, so the record must not be changed after this, and they are taken from the
    // member because the parameter has been moved from.
    for (const ReplayFrame& f : record_.frames)
        for (const auto& a : f.answers) answers_[a.request] = {f.number, &a};
}

void ReplayPlayer::Attach(Engine& engine) {
    std::weak_ptr<ReplayPlayer> self = shared_from_this();
    auto clock = std::make_shared<ReplayClock>(engine, self);
    // The clock and the HTTP client are replaced outright, so real time and the network do not
    // reach the game through them. The device is wrapped, because platform, screen size,
    // screen-awake and quit calls still go to the real one.
    engine.services.clock = clock;
    engine.services.http = std::make_shared<ReplayHttp>(engine, self);
    engine.services.device = std::make_shared<ReplayDevice>(engine, engine.services.device, clock, self);
    // The size recorded at the start is set before the first frame runs, so a layout made in that
    // frame sees the same screen as the recorded run.
    if (const ReplayFrame* f = FrameAt(engine.time.frameCount); f && f->screen) {
        engine.screen.width = f->screen->first;
        engine.screen.height = f->screen->second;
    }
    engine.SetFrameSource(shared_from_this());
}

const ReplayFrame* ReplayPlayer::FrameAt(uint64_t number) const {
    // The number serves as the index, which holds because the reader accepts frames only in
    // sequence from 0. A null result means the run has passed the end of the record, and callers
    // must check for it.
    return number < record_.frames.size() ? &record_.frames[number] : nullptr;
}

ReplayPlayer::Cursor& ReplayPlayer::CursorFor(uint64_t frame) {
    // All playing services share this cursor, and the first call in a new frame sets its positions
    // back to 0. Answers left over from the frame before are dropped: of three recorded clock
    // readings, a third that is never asked for does not carry into the next frame.
    if (cursor_.frame != frame) cursor_ = {.frame = frame};
    return cursor_;
}

void ReplayPlayer::Diverge(uint64_t frame, std::string reason) {
    // Only the first divergence is kept, since what follows is often just its consequence. The run
    // is not stopped here.
    if (!divergence_) divergence_ = ReplayDivergence{frame, std::move(reason)};
}

void ReplayPlayer::BeginFrame(Engine& engine, float& deltaTime) {
    // Looks up the frame about to begin, which the engine has not counted yet. Past the end of the
    // record the frame time passed in is left as it is and the run is marked as diverged.
    const ReplayFrame* f = FrameAt(engine.time.frameCount + 1);
    if (!f) {
        Diverge(engine.time.frameCount + 1, "the game ran past the recorded frames");
        return;
    }
    deltaTime = f->deltaTime;
}

void ReplayPlayer::PollEvents(Engine& engine, FrameBackend* backend) {
    const ReplayFrame* f = FrameAt(engine.time.frameCount);
    if (!f) return;
    for (const InputEvent& e : f->events) {
        // With deliverInput set, events go to that function and the backend is polled after them.
        // Otherwise they go straight into the input queue and the backend is not polled, so live
        // input cannot mix with the recorded.
        if (deliverInput)
            deliverInput(e);
        else
            engine.input.Push(e);
    }
    if (deliverInput && backend) backend->PollEvents(engine);
    // Pause, quit and screen size follow the events, as the recorder took them from the state left
    // after its own polling. An entry that is absent means no change.
    if (f->paused) engine.SetPaused(*f->paused);
    if (f->quit) engine.Quit();
    if (f->screen) {
        engine.screen.width = f->screen->first;
        engine.screen.height = f->screen->second;
    }
}

void ReplayPlayer::EndFrame(Engine& engine) {
    const ReplayFrame* f = FrameAt(engine.time.frameCount);
    // Most frames carry no hash and are passed over. A difference is therefore found at the next
    // recorded hash, so the frame reported may lie after the one where the runs parted.
    if (!f || !f->hash) return;
    ++hashesCompared_;
    if (HashEngineState(engine) != *f->hash) Diverge(engine.time.frameCount, "its state hash differs from the record's");
}

std::optional<ReplayDivergence> ReplayPlayer::Finish(Engine& engine) {
    if (!divergence_) {
        // The frame counts are compared first, because the final hashes of runs of different
        // length would not be taken at the same point. After an earlier divergence neither check
        // is made and that one is returned.
        if (engine.time.frameCount != record_.frameCount)
            Diverge(engine.time.frameCount, "the run ended after " + std::to_string(engine.time.frameCount) +
                                                " frames, the record after " + std::to_string(record_.frameCount));
        else {
            // The final comparison counts as well, so a matching run too short for any hash entry
            // still reports one comparison.
            ++hashesCompared_;
            if (HashEngineState(engine) != record_.finalHash)
                Diverge(engine.time.frameCount, "its final state hash differs from the record's");
        }
    }
    engine.SetFrameSource(nullptr);
    return divergence_;
}

}  // namespace sundral
