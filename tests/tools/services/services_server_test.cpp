// sundral-services in-process on loopback: the settings routes, the leaderboard routes with their
// checks, ordering and limits, what its log shows, and what survives a restart.
#include <gtest/gtest.h>

#include <mutex>

#include <httplib.h>

#include "fixtures/temp_folder.h"
#include "tools/services/services_server.h"

namespace sundral::services {
namespace {

// Runs the server inside the test process, with a database file in a temporary folder and real
// HTTP requests over loopback. A test takes TestData, changes it where needed, starts a ServerRun
// on it and sends raw targets through Get, with W and R putting the write or the read code in
// front. It then checks status, body and, where it matters, the log. The server's threads append
// to the log lines while the test reads them, so both sides take the mutex. The TempFolder is
// declared before the ServerRun, so the folder outlives the server using it.
constexpr const char* kPublic = "board-read-5c1d";
constexpr const char* kPrivate = "board-write-93fe0a7b";

ServicesData TestData() {
    ServicesData data;
    data.adSettings["com.sundral.slots"] = "ad|1|1|2|2|net|0|keyFromServer|no";
    data.countryCheck = "ZZ|1";
    data.boards = {{kPublic, kPrivate}};
    return data;
}

class ServerRun {
public:
    // Without a clock the server gets an empty time function. With one, each call returns the
    // current value and moves it on by a millisecond, so no two readings are equal; the pointed-to
    // value has to outlive the server.
    explicit ServerRun(const std::filesystem::path& folder, ServicesData data = TestData(), int64_t* clock = nullptr) {
        std::string error;
        server = ServicesServer::Start({.data = std::move(data),
                                        .database = folder / "board.sqlite",
                                        .log =
                                            [this](const std::string& line) {
                                                std::lock_guard lock(mutex);
                                                lines.push_back(line);
                                            },
                                        .now = clock ? std::function<int64_t()>([clock] { return (*clock)++; })
                                                     : std::function<int64_t()>{}},
                                       error);
        EXPECT_TRUE(server) << error;
        client = std::make_unique<httplib::Client>("127.0.0.1", server->Port());
        // Targets must reach the server exactly as written. Encoding by the client could alter the
        // escapes under test, such as "%2F" or the broken "%2".
        client->set_url_encode(false);
        // Small requests go out at once instead of waiting to be merged, which matters for the
        // test that sends over a thousand.
        client->set_tcp_nodelay(true);
    }
    // status and body of a GET of the raw target
    std::pair<int, std::string> Get(const std::string& target) {
        auto res = client->Get(target.c_str());
        // No answer at all becomes status 0, which is no HTTP status and so fails any comparison
        // with an expected one.
        if (!res) return {0, ""};
        return {res->status, res->body};
    }
    std::string Log() {
        std::lock_guard lock(mutex);
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }

    // the log's lines before the server: members go in reverse order, and the server's threads
    // (which write the lines) must be joined before the lines are destroyed
    std::mutex mutex;
    std::vector<std::string> lines;
    std::unique_ptr<ServicesServer> server;
    std::unique_ptr<httplib::Client> client;
};

// W("delete/ann") gives a slash, the write code and then "/delete/ann". The rest is not escaped,
// so callers write their own percent escapes.
std::string W(const std::string& rest) { return std::string("/") + kPrivate + "/" + rest; }
std::string R(const std::string& rest) { return std::string("/") + kPublic + "/" + rest; }

TEST(ServicesServer, TheSettingsRoutesAnswerTheirTextAsPlainText) {
    TempFolder folder;
    ServerRun run(folder.Path());
    // Goes to the client directly because Get drops the headers, and the content type is checked
    // here.
    auto res = run.client->Get("/slots/kelmor-ads.php?bundle=com.sundral.slots");
    ASSERT_TRUE(res);
    EXPECT_EQ(res->status, 200);
    EXPECT_EQ(res->body, "ad|1|1|2|2|net|0|keyFromServer|no");
    EXPECT_EQ(res->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_EQ(run.Get("/slots/country-code.php"), std::make_pair(200, std::string("ZZ|1")));
    // A missing bundle and an empty one are both bad requests (400), while a well-formed but
    // unknown one is not found (404).
    EXPECT_EQ(run.Get("/slots/kelmor-ads.php").first, 400);
    EXPECT_EQ(run.Get("/slots/kelmor-ads.php?bundle=").first, 400);
    EXPECT_EQ(run.Get("/slots/kelmor-ads.php?bundle=com.other.app").first, 404);
    EXPECT_EQ(run.client->Post("/slots/country-code.php", "x", "text/plain")->status, 405);
    EXPECT_EQ(run.Get("/slots/other.php").first, 404);
    EXPECT_NE(run.Log().find("GET /slots/kelmor-ads.php?bundle=com.sundral.slots -> 200"), std::string::npos);
}

TEST(ServicesServer, ARouteCanBeMadeToFailOrLagFromTheData) {
    TempFolder folder;
    ServicesData data = TestData();
    data.countryCheckRoute = {.status = 503, .delaySeconds = 0.2};
    data.adSettingsRoute = {.status = 500};
    data.leaderboardRoute = {.status = 502};
    ServerRun run(folder.Path(), data);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(run.Get("/slots/country-code.php"), std::make_pair(503, std::string("ZZ|1")))
        << "the usual text comes with the status, for the game to ignore";
    // The lower bound is 190 ms for a delay of 200 ms, which leaves a little room for timer
    // differences.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(190));
    EXPECT_EQ(run.Get("/slots/kelmor-ads.php?bundle=com.sundral.slots").first, 500);
    EXPECT_EQ(run.Get(W("add-pipe/ann/5")).first, 502);
    data.leaderboardRoute = {};
    // The new answers apply to the running server. Only the leaderboard route is reset in data;
    // the other two keep their failing status.
    run.server->SetAnswers(data);
    EXPECT_EQ(run.Get(R("pipe")), std::make_pair(200, std::string())) << "a failed add changed nothing";
}

// Scores must fit a signed 32-bit integer: 2147483647 and -2147483648 are taken, 2147483648 is
// refused. Only digits with an optional minus sign count, so "1.5", "1e3" and a leading space
// fail.
TEST(ServicesServer, BadLeaderboardRequestsAreRefusedWithTheirStatus) {
    TempFolder folder;
    ServerRun run(folder.Path());
    struct Case {
        std::string target;
        int status;
    };
    // One byte over the limit; the accepted cases below include a name of exactly 32.
    const std::string name33(33, 'n');
    // The refused names cover what would break a row or is not valid text. "%7C" is the field
    // separator '|', "%0A" a newline, "%C2%85" a control character and "%2E" a name made of dots
    // only. "%FF" cannot occur in UTF-8, "%C3" is a sequence cut short, "%E0%80%AF" an overlong
    // form of the slash, and "a%2/5" has an incomplete escape. The accepted "%C3%A4+%E2%82%AC" is
    // an a-umlaut, a space and a euro sign.
    const Case cases[] = {
        // unknown routes and codes
        {"/", 404}, {"/" + std::string(kPublic), 404}, {R("list"), 404}, {R("pipe/extra"), 404},
        {W("add-pipe/ann"), 404}, {W("add-pipe/ann/1/2"), 404}, {"/nobody/pipe", 404},
        // a read code cannot write, a write code cannot read
        {R("delete/ann"), 404}, {R("add-pipe/ann/1"), 404}, {W("pipe"), 404}, {W("pipe-get/ann"), 404},
        // names
        {W("delete/"), 400}, {W("add-pipe//5"), 400}, {W("add-pipe/" + name33 + "/5"), 400},
        {W("add-pipe/a%2Fb/5"), 400}, {W("add-pipe/a%7Cb/5"), 400}, {W("add-pipe/a%0Ab/5"), 400},
        {W("add-pipe/a%C2%85b/5"), 400}, {W("add-pipe/%FF/5"), 400}, {W("add-pipe/%C3/5"), 400},
        {W("add-pipe/%2E/5"), 400}, {W("add-pipe/%2E%2E%2E/5"), 400}, {W("add-pipe/a%2/5"), 400},
        {R("pipe-get/%E0%80%AF"), 400},
        // scores
        {W("add-pipe/ann/"), 400}, {W("add-pipe/ann/1.5"), 400}, {W("add-pipe/ann/+5"), 400},
        {W("add-pipe/ann/-"), 400}, {W("add-pipe/ann/2147483648"), 400}, {W("add-pipe/ann/1e3"), 400},
        {W("add-pipe/ann/%201"), 400},
        // fine
        {W("add-pipe/ann/2147483647"), 200}, {W("add-pipe/bob/-2147483648"), 200},
        {W("add-pipe/" + std::string(32, 'n') + "/1"), 200}, {W("add-pipe/%C3%A4+%E2%82%AC/3"), 200},
        {W("delete/nobody"), 200}, {R("pipe-get/nobody"), 200}, {R("pipe"), 200},
    };
    for (const Case& c : cases) EXPECT_EQ(run.Get(c.target).first, c.status) << c.target;
    for (const char* method : {"POST", "PUT", "DELETE"}) {
        httplib::Request req;
        req.method = method;
        // The same path answers a GET with 200, so the 405 comes from the method alone.
        req.path = R("pipe");
        auto res = run.client->send(req);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, 405) << method;
        EXPECT_EQ(res->get_header_value("Allow"), "GET, HEAD");
    }
}

TEST(ServicesServer, TheBoardIsRankedByScoreThenTheEarlierEntryAndAnswersRowsWithTheirPlace) {
    TempFolder folder;
    int64_t clock = 1'767'225'600'000;  // 2026-01-01T00:00:00Z
    // The clock moves by milliseconds and the rows show whole seconds, so every entry here prints
    // the same time. Carol still ranks above bob at 50 points because her entry is earlier.
    ServerRun run(folder.Path(), TestData(), &clock);
    run.Get(W("add-pipe/carol/50"));
    run.Get(W("add-pipe/ann/70"));
    run.Get(W("add-pipe/bob/50"));
    const auto [status, board] = run.Get(W("add-pipe/dan/10"));
    EXPECT_EQ(status, 200);
    // The second field is the score and the last one the place, counted from 0.
    EXPECT_EQ(board,
              "ann|70|0||2026-01-01T00:00:00Z|0\n"
              "carol|50|0||2026-01-01T00:00:00Z|1\n"
              "bob|50|0||2026-01-01T00:00:00Z|2\n"
              "dan|10|0||2026-01-01T00:00:00Z|3\n");
    EXPECT_EQ(run.Get(R("pipe")).second, board);
    EXPECT_EQ(run.Get(R("pipe-get/bob")).second, "bob|50|0||2026-01-01T00:00:00Z|2\n");
    EXPECT_EQ(run.Get(R("pipe-get/nobody")), std::make_pair(200, std::string()));
    EXPECT_EQ(run.Get(W("delete/carol")), std::make_pair(200, std::string()));
    // Bob moves from place 2 to 1 once carol is gone, so places follow the current board and are
    // not fixed when a score is added.
    EXPECT_EQ(run.Get(R("pipe-get/bob")).second, "bob|50|0||2026-01-01T00:00:00Z|1\n");
    EXPECT_EQ(run.Get(W("delete/carol")).first, 200) << "deleting a missing name is fine";
}

TEST(ServicesServer, AnAddKeepsTheHigherScoreAndTheGamesDeleteThenAddReplacesIt) {
    TempFolder folder;
    ServerRun run(folder.Path());
    run.Get(W("add-pipe/ann/500"));
    run.Get(W("add-pipe/ann/200"));
    EXPECT_EQ(run.Get(R("pipe-get/ann")).second.substr(0, 8), "ann|500|");
    run.Get(W("add-pipe/ann/900"));
    EXPECT_EQ(run.Get(R("pipe-get/ann")).second.substr(0, 8), "ann|900|");
    // The delete forgets the 900, so the lower 100 that follows is kept; without it the add would
    // change nothing.
    run.Get(W("delete/ann"));
    run.Get(W("add-pipe/ann/100"));
    EXPECT_EQ(run.Get(R("pipe-get/ann")).second.substr(0, 8), "ann|100|");
}

TEST(ServicesServer, NamesAreStoredLiterallyAndEncodedSlashesNeverMoveTheSegments) {
    TempFolder folder;
    ServerRun run(folder.Path());
    // Decoded, the name is a piece of SQL with a quote, a parenthesis and semicolons. It has to
    // come back unchanged, and the rows added later show that the table is still there.
    EXPECT_EQ(run.Get(W("add-pipe/x%27%29%3B+DROP+TABLE+entries%3B+--/7")).first, 200);
    EXPECT_EQ(run.Get(R("pipe-get/x%27%29%3B+DROP+TABLE+entries%3B+--")).second.substr(0, 30),
              "x'); DROP TABLE entries; --|7|");
    EXPECT_EQ(run.Get(W("add-pipe/J%C3%B6+Ann/8")).first, 200);
    EXPECT_EQ(run.Get(R("pipe-get/J%C3%B6+Ann")).second.substr(0, 10), "J\xC3\xB6 Ann|8|");
    // A bare '+' means a space and "%2B" a real plus. Turning '+' into spaces after decoding the
    // escapes would lose this name's plus.
    EXPECT_EQ(run.Get(W("add-pipe/a%2Bb/9")).first, 200);
    EXPECT_EQ(run.Get(R("pipe-get/a%2Bb")).second.substr(0, 6), "a+b|9|");
    // "%2F" is a byte of the name, refused; it never splits the path into another route
    EXPECT_EQ(run.Get(W("add-pipe/pipe%2F..%2F/1")).first, 400);
    EXPECT_EQ(run.Get(R("pipe")).second.find("pipe"), std::string::npos);
    const std::string board = run.Get(R("pipe")).second;
    // Three rows for the three accepted adds; the refused one left none.
    EXPECT_EQ(std::count(board.begin(), board.end(), '\n'), 3);
}

TEST(ServicesServer, ABoardAnswerHoldsAtMostAThousandRows) {
    TempFolder folder;
    ServerRun run(folder.Path());
    // Scores run from 0 to 1004, so the thousand best are 1004 down to 5, and p0 to p4 fall
    // outside the answer.
    for (int i = 0; i < 1005; ++i) run.Get(W("add-pipe/p" + std::to_string(i) + "/" + std::to_string(i)));
    const std::string board = run.Get(R("pipe")).second;
    EXPECT_EQ(std::count(board.begin(), board.end(), '\n'), 1000);
    EXPECT_EQ(board.substr(0, 10), "p1004|1004");
    EXPECT_EQ(run.Get(R("pipe-get/p0")).second.substr(0, 5), "p0|0|") << "an entry past the answer is still there";
}

TEST(ServicesServer, ThePrivateCodeNeverAppearsInTheLog) {
    TempFolder folder;
    ServerRun run(folder.Path());
    run.Get(W("add-pipe/ann/5"));
    run.Get(W("delete/ann"));
    run.Get(W("add-pipe/%FF/5"));
    run.Get(W("nothing"));
    run.Get(W("pipe"));
    // With the extra "x" this is no board's code, yet it contains the whole private code, so the
    // log has to hide unknown codes as well.
    run.Get("/" + std::string(kPrivate) + "x/delete/ann");
    httplib::Request req;
    req.method = "POST";
    req.path = W("delete/ann");
    run.client->send(req);
    const std::string log = run.Log();
    EXPECT_EQ(log.find(kPrivate), std::string::npos) << log;
    // The log names the board by its public code and puts the player's name in quotes.
    EXPECT_NE(log.find(std::string("board ") + kPublic + ": add-pipe \"ann\" 5 -> 200"), std::string::npos) << log;
}

TEST(ServicesServer, ScoresAreKeptAcrossARestart) {
    TempFolder folder;
    {
        // The inner scope ends the first server before the second one opens the same database
        // file.
        ServerRun run(folder.Path());
        run.Get(W("add-pipe/ann/321"));
    }
    ServerRun again(folder.Path());
    EXPECT_EQ(again.Get(R("pipe")).second.substr(0, 8), "ann|321|");
}

TEST(ServicesServer, BoardsWithBadOrSharedCodesAreRefused) {
    TempFolder folder;
    ServerRun run(folder.Path());
    // AddBoard's result tests true when the board is refused. The four cases are a write code
    // already in use, equal codes, an empty code and a code with a slash, which would split into
    // two path segments.
    EXPECT_TRUE(run.server->AddBoard({"other-read", kPrivate}));
    EXPECT_TRUE(run.server->AddBoard({"same", "same"}));
    EXPECT_TRUE(run.server->AddBoard({"", "x"}));
    EXPECT_TRUE(run.server->AddBoard({"a/b", "x"}));
    EXPECT_FALSE(run.server->AddBoard({"second-read", "second-write"}));
    // The new board answers without a restart, and ann's score must show up on it alone.
    run.Get("/second-write/add-pipe/ann/4");
    EXPECT_EQ(run.Get("/second-read/pipe").second.substr(0, 6), "ann|4|");
    EXPECT_EQ(run.Get(R("pipe")).second, "") << "boards are kept apart";
    std::string error;
    EXPECT_FALSE(ParseServicesData(R"({"adSettings": {}, "countryCheck": "", "boards": [{"publicCode": "a", "privateCode": "a"}]})",
                                   "s.json", error));
    // An error gives the file's label, then the path to the offending value inside the JSON, then
    // the reason.
    EXPECT_EQ(error, "s.json:/boards/0: a board's public and private codes are the same");
    EXPECT_FALSE(ParseServicesData(R"({"adSettings": {}, "countryCheck": "", "routes": {"adSettings": {"status": 9}}})",
                                   "s.json", error));
    EXPECT_EQ(error, "s.json:/routes/adSettings/status: must be an HTTP status from 100 to 599");
    EXPECT_FALSE(ParseServicesData(R"({"adSettings": {}, "countryCheck": "", "extra": 1})", "s.json", error));
    EXPECT_EQ(error.substr(0, 13), "s.json:/extra");
}

}  // namespace
}  // namespace sundral::services
