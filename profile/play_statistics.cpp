// The player's play statistics (see play_statistics.h): counting the play events, the stored
// record and its texts.
#include "profile/play_statistics.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <vector>

#include "core/clock.h"
#include "core/engine.h"
#include "core/log.h"
#include "core/prefs.h"
#include "profile/pref_keys.h"

namespace sundral {

namespace {

// Written as the record's "v" field; ParseRecord refuses any other number. Adding a field needs no
// new version, since a field missing from an older record just stays 0.
constexpr int kRecordVersion = 1;
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();

// Sums saturate rather than wrap: a count at the 64-bit end stays there.
int64_t Plus(int64_t a, int64_t b) {
    // The room left is compared before adding, because signed overflow is undefined. With a = kMax
    // - 1 and b = 5, kMax - b is below a, so the result is kMax.
    if (b > 0 && a > kMax - b) return kMax;
    if (b < 0 && a < std::numeric_limits<int64_t>::min() - b) return std::numeric_limits<int64_t>::min();
    return a + b;
}

// Integer arithmetic throughout, so no digit is lost to a double: 180500 gives "180.5", -500 gives
// "-0.5" and 3000 gives "3".
std::string MilliText(int64_t milli) {
    const bool negative = milli < 0;
    // the magnitude as unsigned, so the most negative count has one too
    const uint64_t magnitude = negative ? uint64_t(0) - uint64_t(milli) : uint64_t(milli);
    std::string text = (negative ? "-" : "") + std::to_string(magnitude / 1000);
    if (uint64_t fraction = magnitude % 1000) {
        std::string digits = std::to_string(fraction);
        // Leading zeros keep the place value: 12050 leaves fraction 50, padded to "050" and then
        // trimmed to "05", giving "12.05". The fraction is not zero here, so the trimming stops at
        // a digit.
        digits.insert(0, 3 - digits.size(), '0');
        while (digits.back() == '0') digits.pop_back();
        text += "." + digits;
    }
    return text;
}

// The whole text must be one decimal number within 64 bits; from_chars accepts a minus but no plus
// sign or leading space, and leftover characters give nullopt.
std::optional<int64_t> ParseCount(std::string_view text) {
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// "-12.345" → -12345; at most three decimals.
std::optional<int64_t> ParseMilli(std::string_view text) {
    const size_t dot = text.find('.');
    const std::string_view whole = text.substr(0, dot);
    std::optional<int64_t> units = ParseCount(whole);
    if (!units || *units > kMax / 1000 || *units < -(kMax / 1000)) return std::nullopt;
    int64_t fraction = 0;
    if (dot != std::string_view::npos) {
        std::string digits(text.substr(dot + 1));
        // Checked before stoll, which would accept a sign or stop quietly at a stray character:
        // "1." and "1.-5" are both refused.
        if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string::npos)
            return std::nullopt;
        // Padding on the right turns the digits into thousandths: "5" becomes 500, "05" becomes
        // 50.
        digits.append(3 - digits.size(), '0');
        fraction = std::stoll(digits);
    }
    // The sign comes from the text, because the whole part of "-0.5" parses as 0 and has lost it.
    const bool negative = !whole.empty() && whole.front() == '-';
    return *units * 1000 + (negative ? -fraction : fraction);
}

// The record's fields: name, the count it holds, and whether it counts coins.
struct Field {
    std::string_view name;
    int64_t PlayCounts::*count;
    bool coins;
};

// One table drives both writing and reading. Renaming an entry makes ParseRecord skip the old
// name, so that count restarts at 0; flipping the coins flag changes the unit in which stored
// numbers are read.
std::vector<Field> Fields() {
    return {{"spins", &PlayCounts::spinsPaid, false},   {"free", &PlayCounts::freeSpins, false},
            {"bet", &PlayCounts::bet, true},            {"won", &PlayCounts::won, true},
            {"doubles", &PlayCounts::doubleUps, false}, {"doubleswon", &PlayCounts::doubleUpsWon, false},
            {"doubleslost", &PlayCounts::doubleUpsLost, false}, {"doublenet", &PlayCounts::doubleUpNet, true},
            {"granted", &PlayCounts::granted, true},    {"biggest", &PlayCounts::biggestWin, true},
            {"series", &PlayCounts::seriesHit, false},  {"bonus", &PlayCounts::bonusHit, false},
            {"first", &PlayCounts::firstPlayed, false}};
}

// Indexed by PrizeGame, so the order must follow the enum. These names share the record with those
// of Fields(), "v" and "open", and must differ from them.
constexpr std::array<std::string_view, size_t(PrizeGame::Count)> kPrizeNames{"pick", "wheel", "memory", "dice", "horse"};

// Credits without a prize game give nullopt and land in granted; Credited handles DoubleUp before
// asking here.
std::optional<PrizeGame> PrizeOf(CreditKind kind) {
    switch (kind) {
        case CreditKind::PickBonus: return PrizeGame::Pick;
        case CreditKind::Wheel: return PrizeGame::Wheel;
        case CreditKind::Memory: return PrizeGame::Memory;
        case CreditKind::Dice: return PrizeGame::Dice;
        case CreditKind::HorseRace: return PrizeGame::HorseRace;
        default: return std::nullopt;
    }
}

// The run's statistics, shared by every scene.
struct StatisticsHolder {
    std::shared_ptr<PlayStatistics> statistics;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Texts
// ---------------------------------------------------------------------------------------------

int64_t MilliCoins(double coins) {
    if (!std::isfinite(coins)) return 0;
    const double milli = std::round(coins * 1000);
    // Converting a double outside the 64-bit range is undefined, so the bound sits a little below
    // the real end, about 9.223e18.
    if (milli >= 9.2e18) return kMax;
    if (milli <= -9.2e18) return -kMax;
    return int64_t(milli);
}

std::string WholeCoinsText(int64_t milli) {
    // halves away from zero, as the displays round
    const int64_t half = milli < 0 ? -500 : 500;
    // The division truncates toward zero, so 1500 becomes 2000 / 1000 = 2 and -1500 becomes -2.
    // Next to either end adding the half could overflow, so there the value is only truncated.
    const int64_t whole = (milli > kMax - 500 || milli < -kMax + 500) ? milli / 1000 : (milli + half) / 1000;
    return std::to_string(whole);
}

// Only settled spins feed won and bet, so prizes, grants and double-ups do not move this
// percentage.
std::string ReturnText(const PlayCounts& counts) {
    if (counts.bet <= 0) return "\u2014";
    const double percent = double(counts.won) / double(counts.bet) * 100;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f %%", percent);
    return text;
}

std::string PlayStatistics::RecordText(const PlayCounts& c, std::optional<int64_t> openSeries) {
    std::string text = "v=" + std::to_string(kRecordVersion);
    for (const Field& f : Fields())
        text += " " + std::string(f.name) + "=" + (f.coins ? MilliText(c.*f.count) : std::to_string(c.*f.count));
    for (size_t g = 0; g < kPrizeNames.size(); ++g) text += " " + std::string(kPrizeNames[g]) + "=" + MilliText(c.prizes[g]);
    // Written only while a series runs: "open=0" is a series that has won nothing yet, no field
    // means no series.
    if (openSeries) text += " open=" + MilliText(*openSeries);
    return text;
}

// Fields may come in any order, and a repeated one takes its last value. A single bad known field
// rejects the whole record, so the caller never gets half of one.
std::optional<PlayStatistics::Record> PlayStatistics::ParseRecord(std::string_view text) {
    Record record;
    bool versioned = false;
    const std::vector<Field> fields = Fields();
    while (!text.empty()) {
        const size_t space = text.find(' ');
        const std::string_view pair = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view{} : text.substr(space + 1);
        if (pair.empty()) continue;
        const size_t eq = pair.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        const std::string_view name = pair.substr(0, eq), value = pair.substr(eq + 1);
        if (name == "v") {
            // An unreadable version parses to nullopt, which also differs from the number and is
            // refused.
            if (ParseCount(value) != kRecordVersion) return std::nullopt;
            versioned = true;
            continue;
        }
        std::optional<int64_t> parsed;
        bool known = false;
        for (const Field& f : fields)
            if (f.name == name) {
                known = true;
                parsed = f.coins ? ParseMilli(value) : ParseCount(value);
                if (parsed) record.counts.*f.count = *parsed;
            }
        for (size_t g = 0; g < kPrizeNames.size(); ++g)
            if (kPrizeNames[g] == name) {
                known = true;
                parsed = ParseMilli(value);
                if (parsed) record.counts.prizes[g] = *parsed;
            }
        if (name == "open") {
            known = true;
            parsed = ParseMilli(value);
            record.openSeries = parsed;
        }
        // a field this build does not know is another build's; a known one must be a number
        if (known && !parsed) return std::nullopt;
    }
    if (!versioned) return std::nullopt;
    return record;
}

// ---------------------------------------------------------------------------------------------
// Counting
// ---------------------------------------------------------------------------------------------

PlayStatistics::PlayStatistics(Prefs& prefs, std::shared_ptr<Clock> clock, Log& log)
    : prefs_(prefs), clock_(std::move(clock)) {
    if (!prefs_.HasKey(prefkeys::kPlayStatistics)) return;
    const std::string stored = prefs_.GetString(prefkeys::kPlayStatistics);
    if (auto record = ParseRecord(stored)) {
        lifetime_ = record->counts;
        openSeries_ = record->openSeries;
        return;
    }
    log.Error("STATS: the stored statistics are unreadable (\"" + stored.substr(0, 80) +
              "\"); kept aside, counting starts again");
    prefs_.SetAside(prefkeys::kPlayStatistics);
    prefs_.DeleteKey(prefkeys::kPlayStatistics);
}

void PlayStatistics::SpinSettled(const SpinOutcome& spin, int freeSpinsLeft) {
    const int64_t win = MilliCoins(spin.win);
    const int64_t now = clock_ ? clock_->NowUtc().ticks : 0;
    std::optional<int64_t> finished;
    // A paid spin that starts a series opens the running sum; otherwise its own win is already
    // final. A paid win of 2000 followed by free wins of 500, 0 and 1500 finishes as 4000.
    if (!spin.inSeries) {
        if (spin.freeSpins > 0 && freeSpinsLeft > 0)
            openSeries_ = win;
        else
            finished = win;
    } else {
        openSeries_ = Plus(openSeries_.value_or(0), win);
        if (freeSpinsLeft <= 0) {
            finished = openSeries_;
            openSeries_.reset();
        }
    }
    // The series sum is worked out before this point because Both runs the function twice, for
    // session and lifetime, and would add the win twice.
    Both([&](PlayCounts& c) {
        if (spin.inSeries) {
            c.freeSpins = Plus(c.freeSpins, 1);
        } else {
            c.spinsPaid = Plus(c.spinsPaid, 1);
            // Session and lifetime each keep their own first time. Without a clock it stays 0, and
            // the next paid spin tries again.
            if (c.firstPlayed == 0) c.firstPlayed = now;
            if (spin.freeSpins > 0) c.seriesHit = Plus(c.seriesHit, 1);
        }
        c.bet = Plus(c.bet, MilliCoins(spin.bet));
        c.won = Plus(c.won, win);
        if (spin.bonusSymbols > 0) c.bonusHit = Plus(c.bonusHit, 1);
        if (finished && *finished > c.biggestWin) c.biggestWin = *finished;
    });
    Store();
}

void PlayStatistics::Credited(CreditKind kind, double amount) {
    const int64_t milli = MilliCoins(amount);
    if (kind == CreditKind::DoubleUp) {
        // Taken and cleared outside Both, so both sets of counts see the same stake and a later
        // credit cannot reuse it.
        const int64_t stake = stake_;
        stake_ = 0;
        Both([&](PlayCounts& c) {
            c.doubleUps = Plus(c.doubleUps, 1);
            // A stake of 500 that brings back 1000 is a win with net +500; 0 back is a loss with
            // net -500; 500 back raises only doubleUps.
            if (milli > stake) c.doubleUpsWon = Plus(c.doubleUpsWon, 1);
            if (milli < stake) c.doubleUpsLost = Plus(c.doubleUpsLost, 1);
            c.doubleUpNet = Plus(c.doubleUpNet, milli - stake);
        });
    } else if (const auto game = PrizeOf(kind)) {
        Both([&](PlayCounts& c) { c.prizes[size_t(*game)] = Plus(c.prizes[size_t(*game)], milli); });
    } else {
        Both([&](PlayCounts& c) { c.granted = Plus(c.granted, milli); });
    }
    Store();
}

// Must come before the DoubleUp credit it belongs to. No count changes yet, so nothing is stored.
void PlayStatistics::DoubleUpStaked(double stake) { stake_ = MilliCoins(stake); }

void PlayStatistics::ResetLifetime() {
    // openSeries_ is left alone, so a series still running ends with its full sum.
    lifetime_ = {};
    Store();
}

void PlayStatistics::Store() { prefs_.SetString(prefkeys::kPlayStatistics, RecordText(lifetime_, openSeries_)); }

PlayStatistics& StatisticsOf(Engine& engine) {
    StatisticsHolder& held = engine.runState.Get<StatisticsHolder>();
    if (!held.statistics) {
        held.statistics = std::make_shared<PlayStatistics>(*engine.services.prefs, engine.services.clock, engine.log);
        // Registered only when the object is made, so later calls add no second registration.
        // Events sent before the first call are not counted.
        PlayEventsOf(engine.runState).Add(held.statistics);
    }
    return *held.statistics;
}

}  // namespace sundral
