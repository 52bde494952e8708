// The board text as the client reads it, and the names as they go on the wire.
#include <gtest/gtest.h>

#include "core/http.h"
#include "services/leaderboard/board_names.h"
#include "services/leaderboard/leaderboard_client.h"

namespace sundral {
namespace {

using Row = LeaderBoardClient::Score;

// The sixth field is a place counted from zero, so 41 becomes position 42; with fewer than six
// fields the position stays 0. Text that is no number, or a number too big for an int, reads as 0,
// so a sixth field of "z" still gives position 1. Adding one to 2147483647 would overflow, so that
// place gives 0 instead.
TEST(LeaderboardRows, EachRowReadsItsFieldsAndThePlaceOnlyWithSix) {
    struct Case {
        const char* line;
        Row row;
    };
    const Case cases[] = {
        {"ann|120|3|hi|2026-01-01T00:00:00Z|0", {"ann", 120, 3, "hi", "2026-01-01T00:00:00Z", 1, false}},
        {"ann|120|3|hi|2026-01-01T00:00:00Z|41", {"ann", 120, 3, "hi", "2026-01-01T00:00:00Z", 42, false}},
        {"ann|120|3|hi|2026-01-01T00:00:00Z", {"ann", 120, 3, "hi", "2026-01-01T00:00:00Z", 0, false}},
        {"ann|120|3", {"ann", 120, 3, "", "", 0, false}},
        {"ann", {"ann", 0, 0, "", "", 0, false}},
        {"ann|lots|x|||", {"ann", 0, 0, "", "", 1, false}},
        {"ann|-5|0||d|z", {"ann", -5, 0, "", "d", 1, false}},
        {"ann|99999999999|0||d|0", {"ann", 0, 0, "", "d", 1, false}},
        {"ann|1|0||d|2147483646", {"ann", 1, 0, "", "d", 2147483647, false}},
        {"ann|1|0||d|2147483647", {"ann", 1, 0, "", "d", 0, false}},
        {"|7", {"", 7, 0, "", "", 0, false}},
    };
    for (const Case& c : cases) EXPECT_EQ(LeaderBoardClient::ParseRow(c.line), c.row) << c.line;
}

TEST(LeaderboardRows, ABoardSkipsEmptyLinesAndReadsATrailingLineFeedAsNothing) {
    EXPECT_TRUE(LeaderBoardClient::ParseBoard("").empty());
    EXPECT_TRUE(LeaderBoardClient::ParseBoard("\n\n").empty());
    // Three line endings in one text: a blank line in the middle, a CRLF after bob, and a last
    // line feed that must not add a fourth row.
    const auto rows = LeaderBoardClient::ParseBoard("ann|5|0||d|0\n\nbob|4|0||d|1\r\ncid|3\n");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].playerName, "ann");
    EXPECT_EQ(rows[1].position, 2) << "a carriage return before the line feed is no part of the place";
    EXPECT_EQ(rows[2].score, 3);
}

TEST(LeaderboardRows, ABoardIsReadUpToTenThousandRowsAndTheRestCounted) {
    struct Case {
        size_t rows;
        size_t kept;
        size_t dropped;
    };
    for (const Case c : {Case{9999, 9999, 0}, Case{10000, 10000, 0}, Case{10001, 10000, 1}, Case{25000, 10000, 15000}}) {
        std::string text;
        // empty lines between the rows count for nothing, on either side of the cap
        for (size_t i = 0; i < c.rows; ++i) text += "p" + std::to_string(i) + "|" + std::to_string(i) + "\n\n";
        // Starts at a value no case expects, so a call that leaves the count unwritten fails even
        // where nothing is dropped.
        size_t dropped = 99;
        const auto rows = LeaderBoardClient::ParseBoard(text, &dropped);
        ASSERT_EQ(rows.size(), c.kept) << c.rows;
        EXPECT_EQ(dropped, c.dropped) << c.rows;
        // With 25000 rows the last one kept is p9999, so the cap cuts the end of the text and not
        // its start.
        EXPECT_EQ(rows.back().playerName, "p" + std::to_string(c.kept - 1)) << "the first rows are the ones kept";
    }
}

TEST(LeaderboardRows, HighToLowSortsByScoreAndKeepsTheBoardsOrderAmongTies) {
    LeaderBoardClient client;
    EXPECT_TRUE(client.ToListHighToLow().empty());
    // The tied pairs stand on the board as a before d and c before b, out of alphabetical order
    // for the second pair, so a sort that is not stable or that breaks ties by name would show.
    client.highScores = "c|10\na|30\nb|10\nd|30\ne|20\n";
    std::vector<std::string> names;
    for (const Row& r : client.ToListHighToLow()) names.push_back(r.playerName);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "d", "e", "c", "b"}));
}

// Cleaning drops slashes and bars; encoding then runs on what is left. A space becomes a plus, so
// a typed plus has to become %2B, and a typed "%41" has its percent sign encoded so that it does
// not arrive as "A".
TEST(BoardNames, NamesAreEncodedForThePathAndCleanedOfSlashesAndBars) {
    struct Case {
        const char* typed;
        const char* cleaned;
        const char* encoded;
    };
    const Case cases[] = {
        {"a b", "a b", "a+b"},      {"a+b", "a+b", "a%2Bb"},   {"\xC3\xA4", "\xC3\xA4", "%C3%A4"},
        {"a/b", "ab", "ab"},        {"a|b", "ab", "ab"},       {"x'); DROP", "x'); DROP", "x%27%29%3B+DROP"},
        {"A-Z_9.~", "A-Z_9.~", "A-Z_9.~"}, {"%41", "%41", "%2541"}, {"a?b#c&d", "a?b#c&d", "a%3Fb%23c%26d"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(CleanBoardName(c.typed), c.cleaned);
        EXPECT_EQ(UrlEncode(CleanBoardName(c.typed)), c.encoded);
    }
    // The check runs on the cleaned name: "/../" shrinks to "..", "|.|" to "." and "/" to nothing.
    for (const char* refused : {"", ".", "..", "...", "/../", "|.|", "/"})
        EXPECT_TRUE(IsPathChangingBoardName(CleanBoardName(refused))) << refused;
    for (const char* kept : {".a", "a.", "..a", " ..", "a b"}) EXPECT_FALSE(IsPathChangingBoardName(kept)) << kept;
}

TEST(BoardNames, TheFieldTakesThirtyTwoCharactersAndNoControlCharacters) {
    // Fitting shortens or strips a name without complaint, while BoardNameFault below reports one
    // that breaks the rules.
    EXPECT_EQ(FitBoardNameField(std::string(40, 'x')), std::string(32, 'x'));
    std::string umlauts;
    for (int i = 0; i < 40; ++i) umlauts += "\xC3\xA4";
    EXPECT_EQ(Utf8Length(FitBoardNameField(umlauts)), 32u) << "characters, not bytes";
    // The literals are split because a hex escape takes every hex digit after it, and "c" and "d"
    // are such digits. C2 85 is the control character U+0085 in UTF-8.
    EXPECT_EQ(FitBoardNameField("a\tb\x7F" "c\xC2\x85" "d\n"), "abcd");
    EXPECT_EQ(FitBoardNameField("a\xFF" "b\xC3"), "ab") << "broken UTF-8 is dropped";
    EXPECT_EQ(BoardNameFault(std::string(32, 'n')), std::nullopt);
    EXPECT_TRUE(BoardNameFault(std::string(33, 'n')));
    EXPECT_TRUE(BoardNameFault("\xED\xA0\x80")) << "a surrogate is not UTF-8";
    EXPECT_TRUE(BoardNameFault("\xF4\x90\x80\x80")) << "past U+10FFFF";
    EXPECT_TRUE(BoardNameFault("\xC0\xAF")) << "an overlong form";
}

}  // namespace
}  // namespace sundral
