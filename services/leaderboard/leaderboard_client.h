// `LeaderBoardClient`, on the scene object "LeaderBoardClient": the leaderboard web service's four
// requests (webserviceURL + code + path) and the board text they answer, one row per line:
// name|score|seconds|short text|date|0-based place.
//
// Names go on the wire URL-encoded (UTF-8, space as "+", every byte but A-Z a-z 0-9 - _ . ~ as
// %XX); a name that is empty or made only of dots is never sent (HTTP clients collapse "/./" and
// "/../", which would turn the request into another one). The private code never appears in a
// log line: a request address is logged with it as "***".
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/behaviour.h"
#include "core/http.h"

namespace sundral {

class LeaderBoardClient : public Behaviour {
public:
    // One row of the board.
    struct Score {
        std::string playerName;
        int score = 0;
        int seconds = 0;
        std::string shortText;
        std::string dateString;
        // 1-based place; 0 when the row carries none
        int position = 0;
        // the request that produced this row reported an error
        bool error = false;

        bool operator==(const Score&) const = default;
    };

    // the service's base address, ending in "/"
    std::string webserviceURL;
    // the board's write code (a secret) and read code
    std::string privateCode;
    std::string publicCode;
    // the last board text received, and the last single-row text
    std::string highScores;
    std::string singleScore;
    bool singleScoreLoaded = false;
    bool highScoresLoaded = false;
    // the last single row read
    Score current;

    // Reads the board into highScores.
    virtual Sequence GetScores();
    // Starts the read of one entry; singleScoreLoaded is set when it is over.
    virtual void GetSingleScore(std::string name);
    // Deletes the name's entry, adds it with `score` (so the posted value replaces the old one),
    // keeps the board, then reads the entry. "/" and "|" are removed from the name first.
    virtual Sequence AddScoreWithPipe(std::string name, int score);
    // highScores as rows, highest score first; rows of equal score keep the board's order.
    virtual std::vector<Score> ToListHighToLow() const;

    // One row of the board text (see the file comment).
    static Score ParseRow(std::string_view line);
    // Every non-empty line of a board text, up to kMaxBoardRows; the count of non-empty lines
    // past them goes to `dropped` (the board's owner logs it once).
    static std::vector<Score> ParseBoard(std::string_view text, size_t* dropped = nullptr);
    // a board is shown 18 rows at a time: more than this is a broken or hostile answer
    static constexpr size_t kMaxBoardRows = 10000;

    // The request addresses, the name URL-encoded.
    std::string DeleteUrl(std::string_view name) const;
    std::string AddUrl(std::string_view name, int score) const;
    std::string BoardUrl() const;
    std::string EntryUrl(std::string_view name) const;
    // An address as a log line may show it: the private code as "***".
    std::string Redacted(std::string_view url) const;

    const CallTable* Calls() const override;
    std::string_view ClassName() const override { return "LeaderBoardClient"; }

private:
    // ToListHighToLow runs in every GUI pass: the rows of the board text last sorted
    mutable std::optional<std::string> sortedText_;
    mutable std::vector<Score> sortedRows_;

    // The read-one-entry sequence.
    Sequence ReadEntry(std::string name);
    // The GET, logged with the private code hidden; an empty, failed result when there is no
    // HTTP client.
    HttpFuture Request(const std::string& url);
};

}  // namespace sundral
