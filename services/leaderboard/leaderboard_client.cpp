// The leaderboard client: request addresses, the four requests, the board text.
#include "services/leaderboard/leaderboard_client.h"

#include <algorithm>
#include <climits>

#include "core/engine.h"
#include "core/number_text.h"
#include "services/answer_fields.h"
#include "services/leaderboard/board_names.h"

namespace sundral {

// Sends GET requests to the leaderboard service and turns its "|"-separated text into rows. The
// sequences await their requests one after another and leave the results in public fields, with
// singleScoreLoaded telling a polling caller that the entry in `current` is final. Addresses built
// on the private code change the board, those on the public code read it. The sorted rows are
// derived from highScores on demand and cached against that text.
const CallTable* LeaderBoardClient::Calls() const {
    static const CallTable table = CallTable::Of<LeaderBoardClient>({
        {"GetScores", &LeaderBoardClient::GetScores},
    }, Behaviour::Calls());
    return &table;
}

// ---- Board text ------------------------------------------------------------------------------

LeaderBoardClient::Score LeaderBoardClient::ParseRow(std::string_view line) {
    // SplitFields returns at least one field, so f[0] exists even for an empty line. Missing later
    // fields fall back to 0 or "".
    const std::vector<std::string> f = SplitFields(line);
    Score row;
    row.playerName = f[0];
    row.score = f.size() > 1 ? ParseWholeNumber(f[1]) : 0;
    row.seconds = f.size() > 2 ? ParseWholeNumber(f[2]) : 0;
    row.shortText = f.size() >= 4 ? f[3] : "";
    row.dateString = f.size() >= 5 ? f[4] : "";
    // the wire counts places from 0; the last int has no 1-based place and reads as none
    const int at = f.size() >= 6 ? ParseWholeNumber(f[5]) : -1;
    // A wire place of 2 gives position 3; a row with fewer than six fields gets 0, meaning no
    // place.
    row.position = f.size() >= 6 && at < INT_MAX ? at + 1 : 0;
    row.error = false;
    return row;
}

std::vector<LeaderBoardClient::Score> LeaderBoardClient::ParseBoard(std::string_view text, size_t* dropped) {
    std::vector<Score> rows;
    size_t over = 0;
    // line by line rather than split whole: a 1 MiB answer of line feeds is a million lines
    while (!text.empty()) {
        const size_t end = text.find('\n');
        std::string_view row = text.substr(0, end);
        // Without a line feed the rest of the text was the last row, and emptying `text` ends the
        // loop. With one, end + 1 is at most the size, so substr stays in range even when the line
        // feed is the last byte.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        // a row written with a carriage return before its line feed reads the same
        if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
        if (row.empty()) continue;
        if (rows.size() < kMaxBoardRows)
            rows.push_back(ParseRow(row));
        else
            ++over;
    }
    if (dropped) *dropped = over;
    return rows;
}

std::vector<LeaderBoardClient::Score> LeaderBoardClient::ToListHighToLow() const {
    // sortedText_ holds no value before the first call, so even an empty board differs from it
    // once. Later calls with unchanged text skip the parse and the sort, and so also log the
    // dropped rows only once per text.
    if (sortedText_ != highScores) {
        size_t dropped = 0;
        sortedRows_ = ParseBoard(highScores, &dropped);
        if (dropped > 0)
            log().Warning("LEADERBOARD: the board has more than " + std::to_string(kMaxBoardRows) + " rows; " +
                          std::to_string(dropped) + " dropped");
        std::stable_sort(sortedRows_.begin(), sortedRows_.end(),
                         [](const Score& a, const Score& b) { return a.score > b.score; });
        sortedText_ = highScores;
    }
    return sortedRows_;
}

// ---- Addresses -------------------------------------------------------------------------------

std::string LeaderBoardClient::DeleteUrl(std::string_view name) const {
    return webserviceURL + privateCode + "/delete/" + UrlEncode(name);
}

std::string LeaderBoardClient::AddUrl(std::string_view name, int score) const {
    return webserviceURL + privateCode + "/add-pipe/" + UrlEncode(name) + "/" + std::to_string(score);
}

std::string LeaderBoardClient::BoardUrl() const { return webserviceURL + publicCode + "/pipe"; }

std::string LeaderBoardClient::EntryUrl(std::string_view name) const {
    return webserviceURL + publicCode + "/pipe-get/" + UrlEncode(name);
}

std::string LeaderBoardClient::Redacted(std::string_view url) const {
    std::string out(url);
    // An empty string is found at every position, so the loop below would insert "***" without
    // end.
    if (privateCode.empty()) return out;
    // The search resumes behind the three stars just written, so the mask itself is never
    // searched.
    for (size_t at = out.find(privateCode); at != std::string::npos; at = out.find(privateCode, at + 3))
        out.replace(at, privateCode.size(), "***");
    return out;
}

// ---- Requests --------------------------------------------------------------------------------

HttpFuture LeaderBoardClient::Request(const std::string& url) {
    // The code is hidden before the text is shortened: cut first, a code lying across the limit
    // would no longer match whole, and its beginning would be logged.
    log().Info("LEADERBOARD: GET " + LoggableText(Redacted(url)));
    return engine().services.http->Get(url);
}

Sequence LeaderBoardClient::GetScores() {
    highScores = "";
    const HttpResult result = co_await Request(BoardUrl());
    // a failed request's text (an error page) is no board
    highScores = result.Failed() ? "" : result.text;
    if (result.Failed()) log().Warning("LEADERBOARD: the board could not be read: " + result.error);
}

void LeaderBoardClient::GetSingleScore(std::string name) {
    // Lowered before the sequence starts, so that a caller polling the flag cannot take the
    // previous entry for the answer.
    singleScoreLoaded = false;
    singleScore = "";
    StartSequence(ReadEntry(std::move(name)));
}

// Each path ends with singleScoreLoaded set. `current` then has `error` set for a failure or a
// refused name, an empty playerName when the service sent no row, or else the entry. The name is
// taken by value because the sequence goes on after the caller's own string may be gone.
Sequence LeaderBoardClient::ReadEntry(std::string name) {
    current = Score{};
    if (IsPathChangingBoardName(name)) {
        log().Error("LEADERBOARD: a name that is empty or only dots is never sent");
        current.error = true;
        singleScoreLoaded = true;
        co_return;
    }
    const HttpResult result = co_await Request(EntryUrl(name));
    singleScore = result.text;
    if (result.Failed()) {
        // the text of a failed read is an error page, never a row: read as one it would make
        // any name look taken
        current.error = true;
    } else if (!singleScore.empty()) {
        // ParseBoard skips blank lines, so an answer of line feeds alone counts as no entry rather
        // than as an empty row.
        const std::vector<Score> rows = ParseBoard(singleScore);
        if (!rows.empty()) current = rows.front();
    }
    singleScoreLoaded = true;
}

// Both flags stay down until their part is over. The requests are awaited in turn, because a
// delete arriving after the add would remove the new score.
Sequence LeaderBoardClient::AddScoreWithPipe(std::string name, int score) {
    highScoresLoaded = false;
    singleScoreLoaded = false;
    name = CleanBoardName(name);
    if (IsPathChangingBoardName(name)) {
        log().Error("LEADERBOARD: a name that is empty or only dots is never sent");
        current = Score{.error = true};
        highScoresLoaded = true;
        singleScoreLoaded = true;
        co_return;
    }
    co_await Request(DeleteUrl(name));
    const HttpResult added = co_await Request(AddUrl(name, score));
    // The answer to the add serves as the board text, so no separate GetScores is needed.
    highScores = added.Failed() ? "" : added.text;
    highScoresLoaded = true;
    // This read raises singleScoreLoaded last, when the board text is already in place, and brings
    // the player's new position.
    co_await ReadEntry(name);
}

}  // namespace sundral
