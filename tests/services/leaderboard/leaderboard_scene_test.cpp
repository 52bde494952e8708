// The leaderboard scene against a real sundral-services on loopback: a free name and a taken one,
// a later visit, no connection, missing codes, a name edited during its check, the names that are
// refused before any request, the secrets kept out of both logs, and the ways back.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "fixtures/loopback_server.h"
#include "fixtures/temp_folder.h"
#include "tests/services/leaderboard/leaderboard_world.h"

namespace sundral::test {
namespace {

using namespace leaderboard_text;

// Puts rows on the built-in board straight through the service.
void Seed(LocalServicesFixture& services, const std::vector<std::pair<std::string, int>>& rows) {
    // The names in these paths are already encoded by UrlEncode, so the HTTP client's own encoding
    // is switched off and the path goes out as built.
    httplib::Client http("127.0.0.1", services.server().Port());
    http.set_url_encode(false);
    for (const auto& [name, score] : rows)
        http.Get(fmt::format("/{}/add-pipe/{}/{}", services.settings().leaderboardPrivateCode, UrlEncode(name), score));
    // Drops the log lines of the seeding itself, so the tests see just the requests that come
    // after it.
    services.ClearLines();
}

// The server's log lines about the board's entries, in order, without their timings.
std::vector<std::string> BoardRequests(LocalServicesFixture& services) {
    std::vector<std::string> out;
    for (const std::string& line : services.Lines()) {
        // A line such as "GET board ...: pipe -> 200" yields "pipe": the text after the first
        // colon and space, up to the arrow. Lines with another start, such as those for an unknown
        // board, are left out.
        const size_t colon = line.find(": ");
        const size_t arrow = line.find(" -> ");
        if (line.find("GET board ") == 0 && colon != std::string::npos && arrow != std::string::npos)
            out.push_back(line.substr(colon + 2, arrow - colon - 2));
    }
    return out;
}

// Follows one name through the whole exchange: a single-entry read finds it free, the old entry is
// deleted, the score is added, and a second read fetches the place. The balance 2500.9 is cut to
// 2500, which lands between the seeded 9000 and 100.
TEST(LeaderboardScene, AFreeNameIsCheckedPostedStoredAndShownWithItsPosition) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    Seed(services, {{"ann", 9000}, {"bob", 100}});
    LeaderboardVisit visit(folder.Path(), services.settings(), 2500.9f);
    EXPECT_EQ(visit.screen().gs, LeaderBoardSample::gameState::enterscore);
    visit.h.Step();
    EXPECT_TRUE(visit.Shows("Total Score: 2500"));
    EXPECT_TRUE(visit.Shows(kLoading)) << "the board waits for a single-entry read";

    visit.TypeName("Jo Ann");
    visit.Save();
    ASSERT_TRUE(visit.AwaitBoard());
    // the first frame's board read is answered whenever it is; the rest keeps its order
    std::vector<std::string> requests = BoardRequests(services);
    // Also proves that the whole board was read exactly once, since erase returns the number of
    // elements removed.
    EXPECT_EQ(std::erase(requests, "pipe"), 1u);
    EXPECT_EQ(requests, (std::vector<std::string>{"pipe-get \"Jo Ann\"", "delete \"Jo Ann\"", "add-pipe \"Jo Ann\" 2500",
                                                  "pipe-get \"Jo Ann\""}));
    EXPECT_EQ(visit.game.prefs->GetString(prefkeys::kPlayerName), "Jo Ann");
    EXPECT_EQ(visit.screen().gs, LeaderBoardSample::gameState::leaderboard);
    visit.h.Step();
    EXPECT_TRUE(visit.Shows(kYourPosition));
    EXPECT_EQ(visit.ColourOf("Jo Ann"), Color(1, 0.92f, 0.016f, 1)) << "the player's own row is yellow";
    EXPECT_TRUE(visit.Shows("RANK"));
    EXPECT_EQ(visit.ColourOf("RANK"), Color::Black());
    const auto texts = visit.Texts();
    const auto rank = std::find(texts.begin(), texts.end(), "RANK");
    ASSERT_NE(rank, texts.end());
    // Compares all texts from the table's heading to the end, so an extra row, a missing one or a
    // wrong order fails here.
    EXPECT_EQ(std::vector<std::string>(rank, texts.end()),
              (std::vector<std::string>{"RANK", "NAME", "SCORE", "1", "ann", "9000", "2", "Jo Ann", "2500", "3", "bob",
                                        "100", "X"}));
    // "Your position" shows the place the service gave
    EXPECT_EQ(visit.screen().currentScore.position, 2);
    // Visiting the board and posting a score must not call the ad SDKs.
    EXPECT_TRUE(visit.game.ads->calls.empty());
}

TEST(LeaderboardScene, ATakenNameSaysSoAndPostsNothing) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    Seed(services, {{"ann", 9000}});
    LeaderboardVisit visit(folder.Path(), services.settings(), 50);
    visit.TypeName("ann");
    visit.Save();
    // The flag is set once the read has found an entry under the typed name; the message is drawn
    // in the frame after that.
    ASSERT_TRUE(visit.Await([&] { return visit.screen().exist; }));
    visit.h.Step();
    EXPECT_TRUE(visit.Shows(kNameTaken));
    EXPECT_EQ(visit.screen().gs, LeaderBoardSample::gameState::enterscore);
    EXPECT_FALSE(visit.game.prefs->HasKey(prefkeys::kPlayerName));
    // Gives a wrongly sent post or delete time to reach the server's log before the log is
    // searched.
    visit.h.StepSeconds(0.5);
    for (const std::string& r : BoardRequests(services)) EXPECT_EQ(r.find("add-pipe"), std::string::npos) << r;
    EXPECT_EQ(services.Count("delete"), 0u);
}

TEST(LeaderboardScene, ALaterVisitPostsAtOnceAndALowerBalanceReplacesTheEntry) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    Seed(services, {{"Jo", 5000}});
    {
        // This visit serves to put the name into the preferences of the shared folder. The next
        // visit finds it there when its scene is built, and so skips the name entry.
        LeaderboardVisit first(folder.Path(), services.settings(), 5000);
        first.game.prefs->SetString(prefkeys::kPlayerName, "Jo");
    }
    LeaderboardVisit visit(folder.Path(), services.settings(), 1200);
    EXPECT_EQ(visit.screen().gs, LeaderBoardSample::gameState::leaderboard);
    ASSERT_TRUE(visit.AwaitBoard());
    EXPECT_EQ(visit.client().current.score, 1200);
    EXPECT_EQ(visit.client().current.playerName, "Jo");
    visit.h.Step();
    EXPECT_TRUE(visit.Shows("1200"));
    // The old, higher score must be gone: the entry follows the current balance and is not a
    // record of the best one.
    EXPECT_FALSE(visit.Shows("5000"));
}

TEST(LeaderboardScene, WithTheServiceDownTheScreenAsksForAConnection) {
    TempFolder folder;
    ServiceSettings settings = BuiltInServiceSettings();
    // The port has no listener, so the requests fail at the connection and not with an HTTP
    // status.
    settings.leaderboardUrl = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/";
    {
        LeaderboardVisit visit(folder.Path(), settings, 10);
        visit.TypeName("ann");
        visit.Save();
        ASSERT_TRUE(visit.Await([&] { return visit.screen().currentScore.error; }));
        visit.h.Step();
        EXPECT_TRUE(visit.Shows(kNoConnection));
        EXPECT_FALSE(visit.Shows(kYourName)) << "the message stands in for the name row";
    }
    // a stored name: the post fails, the position row asks for a connection too
    LeaderboardVisit later(folder.Path(), settings, 10);
    // The constructor has already built the scene, before any name was stored here. The scene is
    // therefore loaded again, so that it starts with the stored name and posts at once.
    later.game.prefs->SetString(prefkeys::kPlayerName, "ann");
    later.h.LoadScene(std::string(scenes::kLeaderboard), BuildLeaderBoardScene);
    later.h.Step();
    ASSERT_TRUE(later.Await([&] { return later.client().singleScoreLoaded; }));
    later.h.Step();
    EXPECT_TRUE(later.Shows(kNoConnection));
    EXPECT_FALSE(later.Shows(kYourPosition));
}

// Here the server does answer, but with status 503 and a page of text. Reading that text as a row
// would make the name look taken, so the status has to decide first.
TEST(LeaderboardScene, AFailedReadIsNeverTakenForATakenName) {
    TempFolder folder;
    services::ServicesData data = ShippedServicesData();
    data.leaderboardRoute.status = 503;
    LocalServicesFixture services(folder.Path(), data);
    LeaderboardVisit visit(folder.Path(), services.settings(), 10);
    visit.TypeName("ann");
    visit.Save();
    // Waits for the end of the read and not for the taken flag, which must stay false in this
    // test.
    ASSERT_TRUE(visit.Await([&] { return visit.client().singleScoreLoaded; }));
    visit.h.Step();
    EXPECT_FALSE(visit.screen().exist) << "the error page's text is no row";
    EXPECT_TRUE(visit.Shows(kNoConnection));
}

TEST(LeaderboardScene, MissingCodesAreLoggedAndTheRequestsAreSentAnyway) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    ServiceSettings settings = services.settings();
    LeaderboardVisit visit(folder.Path(), settings, 10);
    // The codes are cleared on the client after the scene is built and before Save, so the name
    // check and what follows it run without them.
    visit.client().publicCode = "";
    visit.client().privateCode = "";
    visit.TypeName("ann");
    visit.Save();
    ASSERT_TRUE(visit.Await([&] { return visit.client().singleScoreLoaded; }));
    EXPECT_TRUE(visit.h.log().Contains(kNoPublicCode));
    EXPECT_TRUE(visit.h.log().Contains(kNoPrivateCode));
    EXPECT_EQ(services.Count("GET (unknown board)/pipe-get -> 404"), 1u) << "the read went out, to no board";
}

// The answer is held back for 0.3 seconds, which leaves time to type another name while the check
// is under way. All four requests, the stored name and the screen must keep the name taken at
// Save, or a score could be posted under a name that was never checked.
TEST(LeaderboardScene, TheNameCheckedIsTheNamePostedEvenWhenTheFieldChangesMeanwhile) {
    TempFolder folder;
    services::ServicesData data = ShippedServicesData();
    data.leaderboardRoute.delaySeconds = 0.3;
    LocalServicesFixture services(folder.Path(), data);
    LeaderboardVisit visit(folder.Path(), services.settings(), 70);
    visit.TypeName("a/b");
    visit.Save();
    EXPECT_EQ(visit.screen().checkedName(), "ab") << "cleaned once, before the check";
    visit.TypeName("zzz");
    ASSERT_TRUE(visit.AwaitBoard());
    // the first frame's board read is answered whenever it is; the rest keeps its order
    std::vector<std::string> requests = BoardRequests(services);
    std::erase(requests, "pipe");
    EXPECT_EQ(requests, (std::vector<std::string>{"pipe-get \"ab\"", "delete \"ab\"", "add-pipe \"ab\" 70",
                                                  "pipe-get \"ab\""}));
    EXPECT_EQ(visit.game.prefs->GetString(prefkeys::kPlayerName), "ab");
    EXPECT_EQ(visit.screen().playerName, "ab");
}

// The first table pairs each typed name with the encoded path the client logs and the cleaned,
// unencoded name it stores. The second loop types names that clean down to nothing or to dots
// alone, which must be refused before any request.
TEST(LeaderboardScene, NamesGoOnTheWireEncodedAndAPathChangingNameIsNeverSent) {
    struct Case {
        const char* typed;
        const char* path;
        const char* stored;
    };
    const Case sent[] = {
        {"a b", "/pipe-get/a+b", "a b"},
        {"a+b", "/pipe-get/a%2Bb", "a+b"},
        {"\xC3\xA4", "/pipe-get/%C3%A4", "\xC3\xA4"},
        {"a|b", "/pipe-get/ab", "ab"},
    };
    // One server serves all the cases, so a name posted by one is taken for the next. The cleaned
    // names "a b", "a+b", "ä" and "ab" must stay different from each other.
    TempFolder serverFolder;
    LocalServicesFixture services(serverFolder.Path());
    for (const Case& c : sent) {
        SCOPED_TRACE(c.typed);
        // A new folder for each case, as a name stored by the one before would skip the name
        // entry.
        TempFolder folder;
        LeaderboardVisit visit(folder.Path(), services.settings(), 1);
        visit.TypeName(c.typed);
        visit.Save();
        ASSERT_TRUE(visit.AwaitBoard());
        EXPECT_TRUE(visit.h.log().Contains(services.settings().leaderboardPublicCode + c.path));
        EXPECT_EQ(visit.game.prefs->GetString(prefkeys::kPlayerName), c.stored);
    }
    for (const char* typed : {".", "..", "...", "/../", "|"}) {
        SCOPED_TRACE(typed);
        TempFolder folder;
        services.ClearLines();
        LeaderboardVisit visit(folder.Path(), services.settings(), 1);
        // The visit reads the board on its own when it opens. That read must be finished before
        // the log is cleared, or its line could turn up later and look like a request caused by
        // Save.
        ASSERT_TRUE(visit.Await([&] { return services.Count(": pipe -> 200") == 1; }));
        services.ClearLines();
        visit.TypeName(typed);
        visit.Save();
        visit.h.Step();
        EXPECT_TRUE(visit.Shows(kChooseAnother));
        EXPECT_FALSE(visit.screen().isButtonSave);
        visit.h.StepSeconds(0.3);
        EXPECT_TRUE(services.Lines().empty()) << "no request at all";
        EXPECT_FALSE(visit.h.log().Contains("pipe-get"));
    }
    // an empty field: Save does nothing
    TempFolder folder;
    services.ClearLines();
    LeaderboardVisit visit(folder.Path(), services.settings(), 1);
    ASSERT_TRUE(visit.Await([&] { return services.Count(": pipe -> 200") == 1; }));
    services.ClearLines();
    visit.Save();
    visit.h.StepSeconds(0.3);
    EXPECT_TRUE(services.Lines().empty());
    // An empty field is not treated as a refused name, unlike a typed "|", which is only empty
    // after cleaning.
    EXPECT_FALSE(visit.screen().nameRefused());
}

// Without its slash, "/.." is "..", which is refused for a typed name too. The visit starts at the
// name entry as if nothing were stored, and the board read is its sole request.
TEST(LeaderboardScene, AStoredNameThatWouldChangeThePathCountsAsNotStored) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    {
        LeaderboardVisit first(folder.Path(), services.settings(), 1);
        first.game.prefs->SetString(prefkeys::kPlayerName, "/..");
    }
    services.ClearLines();
    LeaderboardVisit visit(folder.Path(), services.settings(), 1);
    EXPECT_EQ(visit.screen().gs, LeaderBoardSample::gameState::enterscore);
    ASSERT_TRUE(visit.Await([&] { return services.Count(": pipe -> 200") == 1; }));
    visit.h.StepSeconds(0.3);
    EXPECT_EQ(BoardRequests(services), std::vector<std::string>{"pipe"});
}

TEST(LeaderboardScene, ThePrivateCodeIsInNeitherLog) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    LeaderboardVisit visit(folder.Path(), services.settings(), 300);
    visit.TypeName("ann");
    visit.Save();
    ASSERT_TRUE(visit.AwaitBoard());
    const std::string secret = services.settings().leaderboardPrivateCode;
    // Shows first that a request carrying the private code was logged, with the code masked.
    // Without this, the searches below would also pass if nothing had been logged.
    EXPECT_TRUE(visit.h.log().Contains("***/add-pipe/ann/300"));
    for (const LogLine& line : visit.h.log().Lines()) EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    for (const std::string& line : services.Lines()) EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// Both ways out must reach the next scene with the 777 coins unchanged in the run's state and no
// coin balance written to the preferences.
TEST(LeaderboardScene, XAndTheBackKeyLoadTheSlotMachineAndCreditNothing) {
    for (const bool useX : {true, false}) {
        SCOPED_TRACE(useX ? "X" : "Escape");
        // Each way gets its own folder and server, so nothing kept by the first can affect the
        // second.
        TempFolder folder;
        LocalServicesFixture services(folder.Path());
        LeaderboardVisit visit(folder.Path(), services.settings(), 777);
        visit.h.Step();
        if (useX)
            ASSERT_TRUE(visit.ClickText("X"));
        else
            visit.h.PressKey(Key::Escape);
        visit.h.Step();
        EXPECT_NE(visit.h.Find("PlumtideMarker"), nullptr);
        EXPECT_FLOAT_EQ(Score::Class(visit.h.engine().runState).coins, 777);
        EXPECT_FALSE(visit.game.prefs->HasKey(prefkeys::kCoins));
    }
}

TEST(LeaderboardScene, ABoardOfMoreThanEighteenRowsShowsTheFirstEighteenByScore) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    std::vector<std::pair<std::string, int>> rows;
    // The scores run from 0 for p0 to 240 for p24, and "me" with 5 comes just above p0. The
    // eighteen best are therefore p24 down to p7, and p6 would be the nineteenth.
    for (int i = 0; i < 25; ++i) rows.push_back({"p" + std::to_string(i), i * 10});
    Seed(services, rows);
    LeaderboardVisit visit(folder.Path(), services.settings(), 5);
    visit.TypeName("me");
    visit.Save();
    ASSERT_TRUE(visit.AwaitBoard());
    visit.h.Step();
    EXPECT_TRUE(visit.Shows("p24"));
    EXPECT_TRUE(visit.Shows("18"));
    // Looks for the rank 19. The score 190 of p19 is among the rows shown, so this holds only
    // because Shows matches whole texts.
    EXPECT_FALSE(visit.Shows("19"));
    EXPECT_TRUE(visit.Shows("p7"));
    EXPECT_FALSE(visit.Shows("p6"));
}

TEST(LeaderboardScene, AnAnswerPastTenThousandRowsShowsItsFirstRowsAndLogsTheRestOnce) {
    TempFolder folder;
    LocalServicesFixture services(folder.Path());
    LeaderboardVisit visit(folder.Path(), services.settings(), 5);
    visit.TypeName("me");
    visit.Save();
    ASSERT_TRUE(visit.AwaitBoard());
    std::string board;
    // the highest score lies past the cap, so it is not shown
    for (int i = 0; i < 10003; ++i) board += fmt::format("p{}|{}\n", i, i);
    // as the next answer of the board would put it there
    visit.client().highScores = board;
    // Several frames are run on the same board, so a message repeated with each frame would push
    // the count above one.
    visit.h.Step(3);
    EXPECT_EQ(visit.h.log().Count("LEADERBOARD: the board has more than 10000 rows; 3 dropped"), 1u);
    // Rows p0 to p9999 are kept and p10000 to p10002 dropped. The cap applies before the sort, so
    // p9999 leads the list although p10002 has the higher score.
    EXPECT_TRUE(visit.Shows("p9999"));
    EXPECT_FALSE(visit.Shows("p10002"));
}

TEST(LeaderboardScene, WithoutAClientTheScreenRunsAndLogsAnError) {
    TempFolder folder;
    SceneHarness h({.dataDir = folder.Path()});
    WireGameServices(h, BuiltInServiceSettings());
    h.LoadScene("NoClient", [](Scene& s) {
        BuildLeaderBoardScene(s);
        // The client is removed while the scene is still being built, so the screen has to cope
        // without it from its first frame.
        s.engine().DestroyImmediate(*s.engine().Find("LeaderBoardClient"));
    });
    h.Step(3);
    EXPECT_TRUE(h.log().Contains("no LeaderBoardClient in the scene"));
    EXPECT_GT(h.log().ErrorCount(), 0u);
}

}  // namespace
}  // namespace sundral::test
