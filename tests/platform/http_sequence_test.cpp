// A behaviour's sequence awaits a real HTTP request on loopback, polled by the frame loop.
#include <gtest/gtest.h>

#include "core/engine.h"
#include "core/http.h"
#include "platform/curl/curl_http.h"
#include "fixtures/loopback_server.h"

namespace sundral {
namespace {

// Runs a behaviour's sequence that awaits a real HTTP answer while the engine keeps stepping
// frames. Fetch notes the frame number, suspends on Get, and stores the result and the frame
// number once it is resumed. The test must set url before starting the sequence, then steps the
// engine until result is filled.
class Fetcher final : public Behaviour {
public:
    std::string url;
    std::optional<HttpResult> result;
    uint64_t startedFrame = 0, finishedFrame = 0;
    Sequence Fetch() {
        startedFrame = engine().time.frameCount;
        result = co_await engine().services.http->Get(url);
        finishedFrame = engine().time.frameCount;
    }
};

TEST(HttpInSequences, ASequenceResumesWithTheAnswerWithoutBlockingFrames) {
    LoopbackServer server;
    server.Routes().Get("/slots/country-code.php", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("ok|1|DE", "text/plain");
    });
    ASSERT_TRUE(server.Start());

    Engine engine({.logToStderr = false, .seed = 1});
    engine.services.http = std::make_shared<CurlHttp>(engine.log);
    Fetcher* fetcher = nullptr;
    engine.scenes.Register("s", [&](Scene& s) { fetcher = &s.CreateObject("f").AddComponent<Fetcher>(); });
    engine.LoadSceneNow("s");
    fetcher->url = server.Url("/slots/country-code.php");
    engine.Step(1.0f / 60.0f);
    fetcher->StartSequence(fetcher->Fetch());

    // At most 600 frames, so a lost answer fails the assertion below instead of hanging. The pause
    // of a millisecond gives the server's thread time to answer between frames.
    for (int i = 0; i < 600 && !fetcher->result; ++i) {
        engine.Step(1.0f / 60.0f);
        if (!fetcher->result) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(fetcher->result.has_value());
    EXPECT_EQ(fetcher->result->text, "ok|1|DE");
    EXPECT_TRUE(fetcher->result->error.empty());
    EXPECT_GT(fetcher->finishedFrame, fetcher->startedFrame) << "the request never completes inside the frame that sent it";
}

}  // namespace
}  // namespace sundral
