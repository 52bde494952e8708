/*
 * Feeds arbitrary bytes to the game's parsers and text converters and aborts as soon as a result
 * breaks a property that should hold for every input. A runner takes an entry from the table at
 * the end, and its function views the bytes as text, calls the code under test and passes what it
 * finds to Check, which ends the process through FuzzFail. A refusal is a normal outcome, and for
 * the data files it must also name the file and field in one line. Accepted input is tested
 * further, by using it, by checking its ranges or by converting it back. Nothing is kept between
 * inputs but the shipped service settings, which are loaded once.
 */
#include "tests/fuzz/fuzz_targets.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "bonus/cards/blackjack_table_file.h"
#include "bonus/cards/card_atlas_file.h"
#include "bonus/dice/dice_rules.h"
#include "bonus/horserace/horse_race_data.h"
#include "bonus/memory/memory_data.h"
#include "bonus/wheel/wheel_setup.h"
#include "core/date_time.h"
#include "core/http.h"
#include "core/number_text.h"
#include "core/random.h"
#include "core/replay.h"
#include "flow/lobby_config.h"
#include "services/answer_fields.h"
#include "services/leaderboard/leaderboard_client.h"
#include "services/service_settings.h"
#include "slot/rules/cascade_config.h"
#include "slot/rules/evaluation.h"
#include "slot/rules/machine_config.h"
#include "tools/sim/board_text.h"

namespace sundral::fuzz {

// Ends the process, which is how libFuzzer learns that an input failed; in the ordinary corpus
// test it ends the whole test program. The lengths are passed to the format because a string_view
// need not end in a zero byte. Callers such as BuiltInSettings and UrlEncodeTarget count on it not
// returning.
void FuzzFail(std::string_view target, std::string_view what) {
    std::fprintf(stderr, "fuzz target %.*s: %.*s\n", int(target.size()), target.data(), int(what.size()),
                 what.data());
    std::abort();
}

namespace {

// A view and no copy, so it is valid only as long as the runner's buffer. It may hold zero bytes
// and invalid UTF-8, and is empty for a size of 0.
std::string_view Text(const uint8_t* data, size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// `what` is evaluated even when the check holds, so a message joined from parts costs its time on
// each call.
void Check(bool holds, std::string_view target, std::string_view what) {
    if (!holds) FuzzFail(target, what);
}

// A refusal names the file, then the field as a JSON pointer: "FILE:/pointer: message".
void CheckFileFieldError(std::string_view target, std::string_view fileName, const std::string& error) {
    // For example "lobby.json:/slotData/0/Icon: ..." passes, and so does "lobby.json:/: must be an
    // object", where the pointer names the whole file.
    const std::string prefix = std::string(fileName) + ":/";
    // Searching backwards from position 0 can match only at the start, so this tests a prefix
    // without scanning the rest.
    Check(error.rfind(prefix, 0) == 0, target, "refusal not in the FILE:/field: form: " + error);
    Check(error.find('\n') == std::string::npos, target, "refusal of more than one line: " + error);
}

// ---- designer data files --------------------------------------------------------------------

// An accepted machine file is one the game can play: 100 boards drawn from its own table
// evaluate under its rules to a finite, non-negative win.
void CheckPlays(std::string_view target, const SlotMachineData& config, std::span<const Rules> rules, uint64_t seed) {
    const PayTable pays = PayTable::FromIcons(config.iconInfo);
    const DrawTable draw = DrawTable::FromIcons(config.iconInfo);
    const Paylines lines(config.linesInfo.lineInfo);
    // These two checks come before the loop because it depends on them: DrawWindow needs some
    // weight to draw from, and `betAmounts.back()` needs an element.
    Check(draw.TotalWeight() > 0, target, "accepted a machine with nothing to draw");
    Check(!config.betAmounts.empty(), target, "accepted a machine without a bet");
    // The callers pass the input's size as the seed, so the same bytes give the same 100 boards
    // and a failure can be repeated.
    Random rng(seed);
    // One result for each payline, allocated once and handed to every evaluation.
    std::vector<LineResult> results(size_t(lines.Count()));
    for (int spin = 0; spin < 100; ++spin) {
        Board board{};
        // Every cell must be below SymbolCount() - 1: the last index of the pay table must not be
        // drawn, and a negative one would be no symbol at all.
        DrawWindow(draw, rng, board);
        for (const int cell : board)
            Check(cell >= 0 && cell < pays.SymbolCount() - 1, target, "drew a symbol outside the table");
        for (const Rules r : rules) {
            // Each board is evaluated under every rule set given. Even spins pay plainly and odd
            // ones double, so both ways get 50 boards, at the last bet of the file.
            const EvaluationOptions options{.rules = r,
                                            .payoutOrder = config.payoutOrder,
                                            .betPerLine = config.betAmounts.back(),
                                            .doublePayout = spin % 2 == 1};
            const SpinResult result = EvaluateSpin(pays, board, lines, lines.Count(), options, results);
            // Infinity and NaN are refused by isfinite; a bare `>= 0` would let infinity through.
            Check(std::isfinite(result.total) && result.total >= 0, target,
                  "a board won a non-finite or negative amount");
        }
    }
}

void MachineConfigTarget(const uint8_t* data, size_t size) {
    const MachineConfigResult result = ParseMachineConfig(Text(data, size), "machine.json");
    if (!result) {
        CheckFileFieldError("machine_config", "machine.json", result.error);
        return;
    }
    // both rule sets: the evaluation is shared, and a reel file must not break the cascade's
    constexpr Rules kBoth[] = {Rules::Main, Rules::Cascade};
    CheckPlays("machine_config", *result, kBoth, size);
}

void CascadeConfigTarget(const uint8_t* data, size_t size) {
    const CascadeConfigResult result = ParseCascadeConfig(Text(data, size), "cascade.json");
    if (!result) {
        CheckFileFieldError("cascade_config", "cascade.json", result.error);
        return;
    }
    // Unlike a machine file, a cascade file is played under its own rules only.
    constexpr Rules kCascade[] = {Rules::Cascade};
    CheckPlays("cascade_config", *result, kCascade, size);
}

// Accepts every path, so a made-up picture name does not stop the parser before it reaches the
// other fields, and no asset is needed.
bool AnyPicture(std::string_view) { return true; }

void WheelSetupTarget(const uint8_t* data, size_t size) {
    const SpinWheelSetupResult result = ParseSpinWheelSetup(Text(data, size), "wheel.json", AnyPicture);
    // Fails in both directions: a setup together with an error, and neither of the two, which
    // would be a refusal without a reason.
    Check(result.setup.has_value() == result.error.empty(), "wheel_setup", "a setup and an error at once");
    if (!result.setup) CheckFileFieldError("wheel_setup", "wheel.json", result.error);
}

void MemoryConfigTarget(const uint8_t* data, size_t size) {
    const MemoryConfigResult result = ParseMemoryConfig(Text(data, size), "memory.json", AnyPicture);
    if (!result) {
        CheckFileFieldError("memory_config", "memory.json", result.error);
        return;
    }
    const MemoryConfig& c = result.config;
    // There must be 1 to kMaxMemoryKinds cards with exactly one value each, as the two lists are
    // matched in length.
    Check(!c.cards.empty() && int(c.cards.size()) <= kMaxMemoryKinds && c.value.size() == c.cards.size(),
          "memory_config", "accepted a deal the game cannot make");
}

void HorseRaceConfigTarget(const uint8_t* data, size_t size) {
    const HorseRaceConfigResult result = ParseHorseRaceConfig(Text(data, size), "horserace.json");
    if (!result) {
        CheckFileFieldError("horserace_config", "horserace.json", result.error);
        return;
    }
    // The number of runners is fixed, so five or seven must be refused by the parser.
    Check(result.config.horses.size() == 6, "horserace_config", "accepted a field other than six runners");
    // Velocity must be above zero, while a Radius of zero is allowed.
    for (const RunnerInfo& h : result.config.horses)
        Check(std::isfinite(h.Velocity) && h.Velocity > 0 && std::isfinite(h.Radius) && h.Radius >= 0,
              "horserace_config", "accepted a runner that cannot run");
}

void CardTableTarget(const uint8_t* data, size_t size) {
    const cards::BlackjackTableResult result = cards::ReadBlackjackTable(Text(data, size), "cards_table.json");
    // Exactly one of the two must be there; the branch below relies on the error being filled in
    // when the table is not.
    Check(result.table.has_value() == result.error.empty(), "card_table", "a table and an error at once");
    if (!result.table) {
        CheckFileFieldError("card_table", "cards_table.json", result.error);
        return;
    }
    // A button is tied to its action by its message text, so one outside kButtonMessages would be
    // accepted and then do nothing known.
    for (const cards::TableButton& b : result.table->buttons)
        Check(std::find(std::begin(cards::kButtonMessages), std::end(cards::kButtonMessages), b.message) !=
                  std::end(cards::kButtonMessages),
              "card_table", "accepted a button whose message the game does not know");
}

void CardAtlasTarget(const uint8_t* data, size_t size) {
    // every texture loads, as a picture of the given path would
    const auto load = [](std::string_view path) {
        // Only the path and a size of 256 × 256 are set; no file is opened.
        auto texture = std::make_shared<Texture>();
        texture->assetPath = std::string(path);
        texture->width = texture->height = 256;
        return texture;
    };
    const cards::CardAtlasResult result = cards::ReadCardAtlasData(Text(data, size), "cards.json", load);
    Check(result.data.has_value() == result.error.empty(), "card_atlas", "an atlas and an error at once");
    if (!result.data) CheckFileFieldError("card_atlas", "cards.json", result.error);
}

// The built-in settings, which every override file and line starts from.
const ServiceSettings& BuiltInSettings() {
    // The file is read on the first call only, since the targets ask for these settings several
    // times for each input.
    static const ServiceSettings settings = [] {
        ServiceSettings s;
        std::ifstream in(SUNDRAL_SOURCE_DIR "/assets/config/services.json", std::ios::binary);
        const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        // An empty result means that the settings were applied, hence the `!`. Reading through the
        // buffer iterators leaves the stream's state alone, so `in` is false here only if the file
        // could not be opened.
        if (in && !ApplyServiceSettingsJson(s, text, "services.json")) return s;
        FuzzFail("service_settings", "the shipped services.json does not load");
    }();
    return settings;
}

void ServiceSettingsTarget(const uint8_t* data, size_t size) {
    // A copy, because the settings are changed in place and the built-in ones are needed unchanged
    // for the comparison below.
    ServiceSettings settings = BuiltInSettings();
    const auto error = ApplyServiceSettingsJson(settings, Text(data, size), "services.json");
    if (!error) return;
    CheckFileFieldError("service_settings", "services.json", *error);
    // all of a file or none of it
    Check(settings == BuiltInSettings(), "service_settings", "a refused file changed a setting");
}

void ServiceOverridesTarget(const uint8_t* data, size_t size) {
    std::vector<std::string> pairs;
    const std::string_view text = Text(data, size);
    // Cuts the text into lines. The `<=` makes empty input give one empty pair and a final newline
    // give an empty last one. For "a=1\nb", of size 5, it takes 0 to 3, goes on at 4, finds no
    // further newline, takes "b" up to 5, and ends with start at 6.
    for (size_t start = 0; start <= text.size();) {
        // Without a newline find gives npos, and the minimum turns that into the end of the text.
        const size_t end = std::min(text.find('\n', start), text.size());
        pairs.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    ServiceSettings settings = BuiltInSettings();
    const auto error = ApplyServiceSettingOverrides(settings, pairs);
    // One refused line undoes the whole list, including good lines that came before it.
    if (error) Check(settings == BuiltInSettings(), "service_overrides", "a refused line changed a setting");
    // What the game prints of its settings never depends on the secrets, whatever they are.
    ServiceSettings other = settings;
    // Both secrets are replaced and the two descriptions compared, which catches a secret shown
    // whole, in part or by its length. This runs after a refusal too, as the settings are then the
    // built-in ones.
    other.leaderboardPrivateCode = "other";
    other.mediationAppKey = "other";
    Check(other.Describe() == settings.Describe(), "service_overrides", "Describe() shows a secret");
}

// ---- texts of the store and the displays ----------------------------------------------------

void PackedDateTarget(const uint8_t* data, size_t size) {
    constexpr std::string_view kName = "packed_date";
    // Text that cannot be read is no fault here. Text that can be read must survive being written
    // and read again, kind included.
    if (const auto read = ParsePackedDateTimeText(Text(data, size))) {
        const auto again = ParsePackedDateTimeText(PackedDateTimeText(*read));
        Check(again && *again == *read, kName, "a packed date's text does not read back as the same date");
    }
    // Every in-range date packs and unpacks to itself (UTC and unzoned; a local date is
    // re-read in the current zone by design).
    if (size >= 9) {
        int64_t raw = 0;
        // Copied byte by byte because the buffer need not be aligned for a 64-bit read.
        std::memcpy(&raw, data, 8);
        // The remainder is taken unsigned: a negative raw value would otherwise give negative
        // ticks. Dividing by kMaxTicks + 1 gives 0 to kMaxTicks, with both ends possible.
        const int64_t ticks = int64_t(uint64_t(raw) % uint64_t(DateTime::kMaxTicks + 1));
        // The ninth byte chooses the kind, odd for UTC and even for unspecified, which is why nine
        // bytes are needed.
        const DateTime value{ticks, data[8] % 2 ? DateTimeKind::Utc : DateTimeKind::Unspecified};
        const auto back = UnpackDateTime(PackDateTime(value));
        Check(back && *back == value, kName, "packing then unpacking a date did not give it back");
        // The same date also goes by way of its text, which the numeric round trip above does not
        // touch.
        const auto text = ParsePackedDateTimeText(PackedDateTimeText(value));
        Check(text && *text == value, kName, "a date's packed text did not read back");
    }
}

void GeneralDateTarget(const uint8_t* data, size_t size) {
    const auto read = TryParseGeneralDateTimeText(Text(data, size));
    if (!read) {
        // The two readers must agree: where one reports failure, the other gives the least date.
        Check(ParseGeneralDateTimeText(Text(data, size)) == DateTime::MinValue(), "general_date",
              "unreadable text did not give the least date");
        return;
    }
    Check(read->ticks >= 0 && read->ticks <= DateTime::kMaxTicks, "general_date", "read a date out of range");
    const auto again = TryParseGeneralDateTimeText(GeneralDateTimeText(*read));
    // the text keeps whole seconds
    Check(again && again->ticks == read->ticks - read->ticks % kTicksPerSecond, "general_date",
          "a date's general text does not read back as the same date");
}

void NumberTextTarget(const uint8_t* data, size_t size) {
    constexpr std::string_view kName = "number_text";
    const std::string_view text = Text(data, size);
    const auto whole = TryParseWholeNumber(text);
    // Text that is no number must give 0 in the plain version, and a readable one the same value
    // in both.
    Check(ParseWholeNumber(text) == whole.value_or(0), kName, "ParseWholeNumber disagrees with TryParseWholeNumber");
    if (whole) {
        const auto again = TryParseWholeNumber(std::to_string(*whole));
        Check(again && *again == *whole, kName, "a whole number's text does not read back");
    }
    if (size < 4) return;
    float f = 0;
    // The first four bytes are used again as the bits of a float, so NaN, the infinities and the
    // smallest denormals all come up.
    std::memcpy(&f, data, 4);
    const std::string shown = FloatText(f);
    Check(shown.find(',') == std::string::npos, kName, "a float's text has a group or decimal comma");
    // NaN and the infinities go first: the comparison further down would fail for them even with
    // the right text.
    if (std::isnan(f)) {
        Check(shown == "NaN", kName, "NaN not shown as NaN");
    } else if (std::isinf(f)) {
        Check(shown == (f > 0 ? "Infinity" : "-Infinity"), kName, "an infinity shown wrongly");
    } else {
        // seven significant digits: the text reads back within their rounding
        const float back = std::strtof(shown.c_str(), nullptr);
        // The difference may be a millionth of the value, so 2 for 2000000. Near zero that product
        // itself rounds to nothing, and the fixed 1e-44 takes its place.
        Check(std::fabs(back - f) <= std::max(std::fabs(f) * 1e-6f, 1e-44f), kName,
              "a float's text does not read back as the same float: " + shown);
        // Beyond about 2147483647 the cast to int would be undefined, so larger floats are left
        // out. Halves go away from zero: 2.5 has to give 3 and -2.5 has to give -3.
        if (std::fabs(f) < 2e9f) {
            const auto coins = TryParseWholeNumber(WholeNumberText(f));
            Check(coins && *coins == static_cast<int>(std::round(f)), kName,
                  "a coin text is not the float rounded half away from zero");
        }
    }
}

void UrlEncodeTarget(const uint8_t* data, size_t size) {
    constexpr std::string_view kName = "url_encode";
    const std::string_view text = Text(data, size);
    const std::string encoded = UrlEncode(text);
    // Only unreserved characters, "+" and "%XX" come out, so no "/", "?", "&", "#" or "=" of the
    // text can end a query value or start a path (a ".." without a "/" is no path segment).
    std::string decoded;
    // Decodes with code of its own and not the game's, so a mistake shared by an encoder and its
    // decoder cannot hide. For "a b/" the encoding is "a+b%2F": the plus gives the space, and 2 ×
    // 16 + 15 = 47 is the slash.
    for (size_t i = 0; i < encoded.size(); ++i) {
        const char c = encoded[i];
        // isalnum is undefined for negative values, which a plain char above 127 can be, hence the
        // cast.
        if (std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_' || c == '.' || c == '~') {
            decoded += c;
        } else if (c == '+') {
            decoded += ' ';
        } else {
            // (messages built only on a fault: the checks run once a character)
            if (c != '%') FuzzFail(kName, "a reserved character came through: " + encoded);
            // Takes upper-case digits only, so "%2f" counts as a bad escape. After the range test,
            // comparing with '9' is enough to tell digits from letters.
            const auto hex = [&](char h) {
                if (!((h >= '0' && h <= '9') || (h >= 'A' && h <= 'F'))) FuzzFail(kName, "a bad escape: " + encoded);
                return h <= '9' ? h - '0' : h - 'A' + 10;
            };
            // Both digits must exist before they are read: "%2F" at 0 has size 3 and passes, "%2"
            // has size 2 and fails.
            if (i + 2 >= encoded.size()) FuzzFail(kName, "a cut escape: " + encoded);
            decoded += char(hex(encoded[i + 1]) * 16 + hex(encoded[i + 2]));
            // Skips the two digits; the loop's own step skips the percent sign.
            i += 2;
        }
    }
    Check(decoded == text, kName, "the encoding does not decode to the text");
}

void DiceRollTarget(const uint8_t* data, size_t size) {
    std::string why;
    const auto roll = ParseRollDescription(Text(data, size), &why);
    // A refused description ends the run here, with nothing asked of `why`.
    if (!roll) return;
    Check(roll->count >= 1 && roll->count <= kMaxDicePerRoll, "dice_roll", "a dice count out of range");
    // The emptiness test must stand first, as it guards the read of the first character.
    Check(!roll->kind.empty() && roll->kind[0] == 'd', "dice_roll", "a die kind without its d");
    Check(std::none_of(roll->kind.begin(), roll->kind.end(), [](char c) { return c >= 'A' && c <= 'Z'; }),
          "dice_roll", "a die kind not lower-cased");
}

void SimBoardTarget(const uint8_t* data, size_t size) {
    // The table size given to the parser, so valid cells are 0 to 11.
    constexpr int kSymbols = 12;
    std::string why;
    const std::string_view text = Text(data, size);
    const auto board = sim::ParseBoard(text, kSymbols, why);
    if (!board) {
        Check(!why.empty(), "sim_board", "a board refused without a message");
        return;
    }
    // a board reads one way only: its cells written back are the text
    std::string written;
    for (const int cell : *board) {
        Check(cell >= 0 && cell < kSymbols, "sim_board", "a cell outside the table");
        written += (written.empty() ? "" : ",") + std::to_string(cell);
    }
    // Numbers are written back without spaces, signs or leading zeros, so if "01" were accepted
    // for 1, the texts would differ here.
    Check(written == text, "sim_board", "a board accepted in a second spelling");
}

// The "|"-split answers of the outside services (ad settings, country check, leaderboard).
void AnswerFieldsTarget(const uint8_t* data, size_t size) {
    const std::string_view text = Text(data, size);
    const std::vector<std::string> fields = SplitFields(text);
    std::string joined;
    // Puts a bar before every field but the first. Empty fields must be kept for this to match:
    // "a||b" has to split into "a", "" and "b".
    for (size_t i = 0; i < fields.size(); ++i) joined += (i ? "|" : "") + fields[i];
    Check(joined == text, "answer_fields", "the fields joined again are not the answer");
    const std::string logged = LoggableText(text);
    // 200 bytes at most, each control character shown as four ("\\xNN"), then "..."
    Check(logged.size() <= 200 * 4 + 3, "answer_fields", "a log line past its bound");
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would count
    // as control characters.
    Check(std::none_of(logged.begin(), logged.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
          "answer_fields", "a control character reached the log line");
}

void LeaderboardRowsTarget(const uint8_t* data, size_t size) {
    const std::string_view text = Text(data, size);
    size_t dropped = 0;
    const auto rows = LeaderBoardClient::ParseBoard(text, &dropped);
    // A text with n newlines has at most n + 1 lines, and kept and dropped rows together cannot be
    // more than that.
    Check(rows.size() + dropped <= size_t(std::count(text.begin(), text.end(), '\n')) + 1, "leaderboard_rows",
          "more rows than lines");
    // Rows may be dropped only once the board is full: a non-zero `dropped` requires exactly
    // kMaxBoardRows rows.
    Check(rows.size() <= LeaderBoardClient::kMaxBoardRows && (dropped == 0 || rows.size() == LeaderBoardClient::kMaxBoardRows),
          "leaderboard_rows", "rows dropped below the cap, or kept past it");
    // The bar separates fields and the newline separates rows, so a name with either would mean
    // that a row was cut in the wrong place.
    for (const auto& row : rows)
        Check(row.playerName.find('\n') == std::string::npos && row.playerName.find('|') == std::string::npos,
              "leaderboard_rows", "a name holding a separator");
}

// The replay file (sundral --replay): a record accepted is whole (frames 0 … N in order, every
// answer to a request made); a refusal gives a one-line message with a line inside the file.
void ReplayFileTarget(const uint8_t* data, size_t size) {
    const std::string_view text = Text(data, size);
    const auto read = ParseReplay(text);
    if (const auto* error = std::get_if<ReplayError>(&read)) {
        Check(!error->message.empty(), "replay_file", "a record refused without a message");
        Check(std::none_of(error->message.begin(), error->message.end(),
                           [](char c) { return static_cast<unsigned char>(c) < 0x20; }),
              "replay_file", "a control character in the message: " + error->message);
        // The line after the last newline counts too, hence the + 1.
        Check(error->line <= size_t(std::count(text.begin(), text.end(), '\n')) + 1, "replay_file",
              "a refusal names a line past the end");
        return;
    }
    const auto& record = std::get<ReplayRecord>(read);
    // Frames are numbered from 0 to frameCount inclusive, so there is one more of them than the
    // count.
    Check(record.frames.size() == record.frameCount + 1, "replay_file", "the end line does not count the frames");
    uint64_t requests = 0;
    for (size_t i = 0; i < record.frames.size(); ++i) {
        const ReplayFrame& frame = record.frames[i];
        Check(frame.number == i, "replay_file", "frames out of order");
        // `requests` runs on through all frames, so the numbers must go up by one without gaps. A
        // frame's requests are counted before its answers are looked at, which lets an answer
        // arrive in the very frame that asked.
        for (const auto& get : frame.gets) Check(get.request == requests++, "replay_file", "requests out of order");
        for (const auto& answer : frame.answers)
            Check(answer.request < requests, "replay_file", "an answer to a request not yet made");
        // A key is tested from both sides because the enum could hold a negative value read from
        // the file.
        for (const auto& event : frame.events)
            Check(int(event.key) >= 0 && event.key < Key::Count, "replay_file", "a key outside the table");
    }
}

// The lobby's file as the lobby scene reads it. An accepted file gives entries the strip can lay
// out (finite sizes, none negative), and the check the scene runs next reports every entry that
// would be a dead button: one fault per picture when none loads (and one for the lock), one per
// entry that is not "ComingSoon Logo" when no scene is registered, each a one-line FILE:/field.
void LobbyConfigTarget(const uint8_t* data, size_t size) {
    // Parser and reader write to the same fault, so the check below covers text that is no JSON as
    // well as a lobby that is refused.
    DataFault fault{"lobby.json"};
    std::optional<LobbyConfig> config;
    if (const auto json = ParseDataText(Text(data, size), fault)) config = ReadLobbyConfig(*json, fault);
    Check(config.has_value() == fault.Ok(), "lobby_config", "a lobby and a fault at once, or neither");
    if (!config) {
        CheckFileFieldError("lobby_config", "lobby.json", fault.message);
        return;
    }
    for (const Vec2 v : {config->buttonSize, config->lockSize})
        Check(std::isfinite(v.x) && std::isfinite(v.y) && v.x >= 0 && v.y >= 0, "lobby_config",
              "accepted a size that is negative or not finite");
    Check(std::isfinite(config->lockOffset.x) && std::isfinite(config->lockOffset.y), "lobby_config",
          "accepted a lock offset that is not finite");
    const auto noScene = [](std::string_view) { return false; };
    const auto everyScene = [](std::string_view) { return true; };
    // Counts the entries that should lead to a scene. For one machine and four coming-soon entries
    // it is 1, so one fault is expected without scenes and 5 + 1 = 6 without pictures.
    size_t opening = 0;
    for (const LevelInfoConfig& entry : config->slotData)
        if (IconName(entry.Icon) != kComingSoonIcon) ++opening;
    // One side is failed at a time: here all pictures load, so each fault reported is about a
    // scene.
    const auto unregistered = CheckLobbyConfig(*config, "lobby.json", noScene, AnyPicture);
    Check(unregistered.size() == opening, "lobby_config", "an entry that opens no scene went unreported");
    // `noScene` serves as the picture loader here, since it has the same form and refuses every
    // name.
    const auto unloaded = CheckLobbyConfig(*config, "lobby.json", everyScene, noScene);
    Check(unloaded.size() == config->slotData.size() + 1, "lobby_config", "a picture that does not load went unreported");
    Check(CheckLobbyConfig(*config, "lobby.json", everyScene, AnyPicture).empty(), "lobby_config",
          "a fault reported with every scene and picture there");
    for (const auto* faults : {&unregistered, &unloaded})
        for (const std::string& f : *faults) CheckFileFieldError("lobby_config", "lobby.json", f);
}

// The name is used in several places: it picks the target of a fuzz program, names its folder
// under tests/fuzz/corpus and becomes part of a test name, so it may hold only letters, digits and
// underscores. A new entry also needs that folder with at least one file in it, or the corpus test
// fails. The functions repeat their name in their messages, so a renaming has to be made there
// too.
constexpr FuzzTarget kTargets[] = {
    {"machine_config", MachineConfigTarget},
    {"cascade_config", CascadeConfigTarget},
    {"wheel_setup", WheelSetupTarget},
    {"memory_config", MemoryConfigTarget},
    {"horserace_config", HorseRaceConfigTarget},
    {"card_table", CardTableTarget},
    {"card_atlas", CardAtlasTarget},
    {"service_settings", ServiceSettingsTarget},
    {"service_overrides", ServiceOverridesTarget},
    {"packed_date", PackedDateTarget},
    {"general_date", GeneralDateTarget},
    {"number_text", NumberTextTarget},
    {"url_encode", UrlEncodeTarget},
    {"dice_roll", DiceRollTarget},
    {"sim_board", SimBoardTarget},
    {"answer_fields", AnswerFieldsTarget},
    {"leaderboard_rows", LeaderboardRowsTarget},
    {"replay_file", ReplayFileTarget},
    {"lobby_config", LobbyConfigTarget},
};

}  // namespace

// The table is a constant with static lifetime, so the span and pointers into it stay valid for
// the whole run.
std::span<const FuzzTarget> FuzzTargets() { return kTargets; }

// Compares the full name, case included, and gives null when there is none; the fuzz program's
// entry then prints the name and aborts.
const FuzzTarget* FindFuzzTarget(std::string_view name) {
    for (const FuzzTarget& t : kTargets)
        if (t.name == name) return &t;
    return nullptr;
}

}  // namespace sundral::fuzz
