// The coin journal (`sundral --journal FILE`): one appended line for every transaction that moves
// the player's coins, written just before it commits, so that an outside check (the kill loop)
// can follow the balance spin by spin. Lines:
//   accept n=12 bet=20 win=40 series=0 free=0 bonus=0 balance=980 experience=260 level=1 ...
//   settle n=12 balance=1020 experience=260 level=1 ...
//   credit kind=level-reward amount=200 balance=1220 experience=260 level=1 ...
// (kinds: level-reward, pick-bonus, gift, external; "settle n=12 on-launch" for a spin a killed
// run left in flight; every line ends with freeleft= and seriestotal=, the free spins left and the
// series total so far, and cascadefree=, the free spins the cascade machine owes). A series' total
// reaches the balance with the settle line of its last spin.
// A transaction that did not commit leaves its line as the last one; the store then holds the
// state of the line before it.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string_view>

namespace sundral {

class Log;

class CoinJournal {
public:
    CoinJournal() = default;
    ~CoinJournal();
    CoinJournal(const CoinJournal&) = delete;
    CoinJournal& operator=(const CoinJournal&) = delete;

    // Appends to this file from now on; false and an error line when it cannot be opened.
    bool Open(const std::filesystem::path& path, Log& log);
    bool IsOpen() const { return file_ != nullptr; }
    // One line, handed to the system at once (it survives a kill of the game).
    void Write(std::string_view line);

private:
    std::FILE* file_ = nullptr;
};

}  // namespace sundral
