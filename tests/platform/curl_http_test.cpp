// The curl HTTP client against a real server on loopback, URL encoding, and the scripted client.
#include "platform/curl/curl_http.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/log.h"
#include "platform/headless/scripted_http.h"
#include "fixtures/loopback_server.h"

namespace sundral {
namespace {

using namespace std::chrono_literals;

// Polls as the frame loop would until the request finishes (or a generous limit passes).
HttpResult Await(Http& http, const HttpFuture& future) {
    // The steady clock keeps a change of the system time from cutting this wait short or
    // stretching it. The limit only stops a hung test: the slowest route below answers after 600
    // ms.
    const auto giveUp = std::chrono::steady_clock::now() + 20s;
    while (!future.IsReady() && std::chrono::steady_clock::now() < giveUp) {
        http.Poll();
        // The pause keeps the loop from spinning a core while the server thread works on the
        // answer.
        std::this_thread::sleep_for(1ms);
    }
    // A non-fatal check, because the fatal ASSERT form cannot be used in a function that returns a
    // value. After a timeout the result is still read, and an unfinished request reads as failed.
    EXPECT_TRUE(future.IsReady()) << "the request never finished";
    return future.Result();
}

// Each test gets its own server and log. Clients are created inside the test bodies, so they are
// gone before the log they write to.
class CurlHttpTest : public ::testing::Test {
protected:
    CurlHttpTest() {
        log.SetEchoToStderr(false);
        auto& routes = server.Routes();
        // Echoes the bundle parameter after the server has decoded it, so the caller can see that
        // its encoded query arrived intact.
        routes.Get("/slots/kelmor-ads.php", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content("ad|1|1|3|2|bundle=" + req.get_param_value("bundle"), "text/plain");
        });
        routes.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("no such board", "text/plain");
        });
        routes.Get("/broken", [](const httplib::Request&, httplib::Response& res) { res.status = 500; });
        routes.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            // Longer than the 150 ms timeout used in the failure table, yet far below the limit in
            // Await, so the same route serves both the timeout case and the tests that wait for
            // "late".
            std::this_thread::sleep_for(600ms);
            res.set_content("late", "text/plain");
        });
        routes.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(5000, 'b'), "text/plain");
        });
        EXPECT_TRUE(server.Start());
    }

    Log log;
    LoopbackServer server;
};

TEST_F(CurlHttpTest, ASuccessfulGetGivesTheBodyAndNoError) {
    CurlHttp http(log);
    const HttpFuture future = http.Get(server.Url("/slots/kelmor-ads.php?bundle=" + UrlEncode("com.sundral.slots")));
    // Even on loopback the answer must not show before the first Poll.
    EXPECT_FALSE(future.IsReady());
    EXPECT_TRUE(future.Result().Failed()) << "an unfinished request must not read as a success";
    const HttpResult result = Await(http, future);
    EXPECT_EQ(result.error, "");
    EXPECT_EQ(result.text, "ad|1|1|3|2|bundle=com.sundral.slots");
    EXPECT_EQ(http.RunningCount(), 0u);
}

TEST_F(CurlHttpTest, FailuresReportAnErrorText) {
    struct Case {
        const char* what;
        std::string url;
        const char* errorPart;
        const char* text;
    };
    // The last column is the text that must remain beside the error: a 404 keeps the body the
    // server sent, while a timed-out or oversized answer leaves none.
    const Case cases[] = {
        {"refused", "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/x", "connect", ""},
        {"not found", server.Url("/missing"), "HTTP status 404", "no such board"},
        {"server error", server.Url("/broken"), "HTTP status 500", ""},
        {"timed out", server.Url("/slow"), "timed out after 150 ms", ""},
        {"too large", server.Url("/big"), "larger than 1000 bytes", ""},
        {"another scheme", "file:///etc/passwd", "not an http or https address", ""},
        {"no address", "", "not an http or https address", ""},
    };
    // One client runs every case in turn, so a failed request must leave it usable for the next.
    // The limits are chosen against the routes: 150 ms against a 600 ms answer, 1000 bytes against
    // 5000.
    CurlHttp http(log, {.timeout = 150ms, .maxBodyBytes = 1000});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const HttpResult result = Await(http, http.Get(c.url));
        EXPECT_TRUE(result.Failed());
        EXPECT_NE(result.error.find(c.errorPart), std::string::npos) << result.error;
        EXPECT_EQ(result.text, c.text);
    }
}

TEST_F(CurlHttpTest, RequestsInFlightFinishIndependently) {
    CurlHttp http(log);
    const HttpFuture slow = http.Get(server.Url("/slow"));
    const HttpFuture quick = http.Get(server.Url("/slots/kelmor-ads.php?bundle=a"));
    // The later request is awaited first. Polling for it also moves the slow one along, since Poll
    // serves the whole client rather than one future.
    EXPECT_EQ(Await(http, quick).text, "ad|1|1|3|2|bundle=a");
    EXPECT_EQ(Await(http, slow).text, "late");
}

TEST_F(CurlHttpTest, AClientGoingAwayFailsItsRunningRequests) {
    HttpFuture pending;
    {
        // The inner scope destroys the client while its request is still running; the future
        // outlives it and must already hold the failure, as nobody is left to poll.
        CurlHttp http(log);
        pending = http.Get(server.Url("/slow"));
    }
    ASSERT_TRUE(pending.IsReady());
    EXPECT_EQ(pending.Result().error, "HTTP: client shut down");
}

TEST_F(CurlHttpTest, FailureLogLinesNameTheHostButNeverThePath) {
    CurlHttp http(log);
    // Nothing listens on this port, so the connection is refused and the client has a failure to
    // log.
    const int port = UnusedLoopbackPort();
    Await(http, http.Get("http://127.0.0.1:" + std::to_string(port) + "/writecode-1234/add-pipe/Ann/5"));
    EXPECT_TRUE(log.Contains("127.0.0.1:" + std::to_string(port)));
    EXPECT_FALSE(log.Contains("writecode-1234"));
}

TEST(UrlEncode, KeepsUnreservedCharactersAndEncodesTheRestAsUtf8Bytes) {
    struct Case {
        const char* text;
        const char* encoded;
    };
    // A space becomes "+", which is why a real plus sign has to become %2B. Other characters are
    // encoded byte by byte: "ë" is two bytes in UTF-8 and gives %C3%AB, while "日" is three and
    // gives %E6%97%A5.
    const Case cases[] = {
        {"Ann", "Ann"},
        {"Jo Ann", "Jo+Ann"},
        {"a+b", "a%2Bb"},
        {"a/b", "a%2Fb"},
        {"a|b", "a%7Cb"},
        {"AZaz09-_.~", "AZaz09-_.~"},
        {"100%", "100%25"},
        {"?&=#", "%3F%26%3D%23"},
        {"Zoë", "Zo%C3%AB"},
        {"日本", "%E6%97%A5%E6%9C%AC"},
        {"\x01\x7F", "%01%7F"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlEncode(c.text), c.encoded) << c.text;
}

TEST(ScriptedHttp, AnswersOnALaterPollAndRecordsEveryAddress) {
    ScriptedHttp http;
    // The last argument counts polls: the answer is still absent after the first Poll and present
    // after the second.
    http.SetAnswer("http://s/ok", {"ad|2", ""}, 2);
    http.Hold("http://s/held");
    const HttpFuture ok = http.Get("http://s/ok");
    const HttpFuture held = http.Get("http://s/held");
    // An address with no scripted answer does not hang; it fails on the first Poll.
    const HttpFuture unknown = http.Get("http://s/unknown");
    EXPECT_FALSE(ok.IsReady());
    http.Poll();
    EXPECT_FALSE(ok.IsReady());
    EXPECT_TRUE(unknown.IsReady());
    EXPECT_TRUE(unknown.Result().Failed());
    http.Poll();
    EXPECT_EQ(ok.Result().text, "ad|2");
    EXPECT_FALSE(held.IsReady());
    // A held request stays pending through any polls before its release; the Poll that follows
    // delivers it.
    http.Release("http://s/held");
    http.Poll();
    EXPECT_TRUE(held.IsReady());
    EXPECT_EQ(http.Requests(), (std::vector<std::string>{"http://s/ok", "http://s/held", "http://s/unknown"}));
}

}  // namespace
}  // namespace sundral
