// The player's play statistics, for this session and over the profile's life: spins, coins bet
// and won, each bonus game's prizes, double-ups, grants, the biggest win, features hit and when
// play began. A listener of the game's play events (profile/play_events.h); the lifetime counts
// are stored under a key of our own as "name=value" decimal text of 64-bit counts (coins in
// exact thousandths), written whenever they change — inside the game's own transaction when it
// notifies from one, so a settled spin and its count are stored together.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "profile/play_events.h"

namespace sundral {

class Clock;
class Engine;
class Log;
class Prefs;

// The bonus games whose prizes are counted apart, in the rotation's order.
enum class PrizeGame { Pick, Wheel, Memory, Dice, HorseRace, Count };

struct PlayCounts {
    int64_t spinsPaid = 0;
    int64_t freeSpins = 0;
    // coins, in thousandths: exact for every machine's bets
    int64_t bet = 0;
    // line wins, free spins' included
    int64_t won = 0;
    std::array<int64_t, size_t(PrizeGame::Count)> prizes{};
    int64_t doubleUps = 0, doubleUpsWon = 0, doubleUpsLost = 0;
    // what the double-ups brought back less their stakes (negative when they lost more)
    int64_t doubleUpNet = 0;
    // level-up rewards, gifts and other credits that are no game's prize
    int64_t granted = 0;
    // the largest win of one paid spin, its free-spin series included
    int64_t biggestWin = 0;
    // free-spin series started by a paid spin; bonus games started by bonus symbols
    int64_t seriesHit = 0, bonusHit = 0;
    // UTC ticks of the first paid spin counted; 0 before it
    int64_t firstPlayed = 0;

    bool operator==(const PlayCounts&) const = default;
};

// Thousandths of a coin from a coin amount (nearest; 0 for a value that is not finite).
int64_t MilliCoins(double coins);
// Whole coins as the displays show them (nearest, halves away from zero), plain digits, exact
// for every 64-bit count: 16777217000 → "16777217".
std::string WholeCoinsText(int64_t milliCoins);
// "—" before any bet, else won ÷ bet as a percentage with one decimal: "93.4 %".
std::string ReturnText(const PlayCounts& counts);

class PlayStatistics final : public PlayListener {
public:
    // Reads the stored lifetime counts; an unreadable record is logged and set aside, and the
    // counts start again from zero.
    PlayStatistics(Prefs& prefs, std::shared_ptr<Clock> clock, Log& log);

    const PlayCounts& session() const { return session_; }
    const PlayCounts& lifetime() const { return lifetime_; }
    // Forgets the lifetime counts (the panel asks first); the session's stay.
    void ResetLifetime();

    void SpinSettled(const SpinOutcome& spin, int freeSpinsLeft) override;
    void Credited(CreditKind kind, double amount) override;
    void DoubleUpStaked(double stake) override;

    // The stored record: "v=1 spins=12 free=3 bet=240 won=180.5 ..." (coins in plain decimals).
    static std::string RecordText(const PlayCounts& counts, std::optional<int64_t> openSeries);
    struct Record {
        PlayCounts counts;
        std::optional<int64_t> openSeries;
    };
    // nullopt for a text that is not such a record (another version, a field that is not a number)
    static std::optional<Record> ParseRecord(std::string_view text);

private:
    template <class Fn>
    void Both(Fn&& fn) {
        fn(session_);
        fn(lifetime_);
    }
    void Store();

    Prefs& prefs_;
    std::shared_ptr<Clock> clock_;
    PlayCounts session_;
    PlayCounts lifetime_;
    // the win so far of the paid spin whose free-spin series runs (stored: a series outlives a kill)
    std::optional<int64_t> openSeries_;
    // the stake of the double-up being played
    int64_t stake_ = 0;
};

// The run's statistics: made on first use (the profile's creation), listening from then on.
PlayStatistics& StatisticsOf(Engine& engine);

}  // namespace sundral
