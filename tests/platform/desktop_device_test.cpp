// The desktop device: which links it opens and how, reachability, quitting, the data folder.
#include "platform/desktop/desktop_device.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "core/data_dir.h"
#include "core/log.h"
#include "platform/headless/recording_services.h"
#include "fixtures/loopback_server.h"
#include "fixtures/temp_folder.h"

namespace sundral {
namespace {

using namespace std::chrono_literals;

// Checks how the device opens links through a helper program, learns reachability and quits, and
// how the data folder is chosen. Devices from MakeDevice get a launcher that appends the argument
// list to launched and reports success, so OpenUrl is judged by what would have been started.
// Devices built directly in a test start a real program or probe a real loopback address, and the
// probe's result is awaited by calling Update until its line is in the fixture's log.
class DesktopDeviceTest : public ::testing::Test {
protected:
    DesktopDeviceTest() { log.SetEchoToStderr(false); }

    // a device whose helper programs are recorded instead of started
    std::unique_ptr<DesktopDevice> MakeDevice(DesktopDeviceOptions options = {}) {
        auto device = std::make_unique<DesktopDevice>(log, clock, std::move(options));
        device->SetLauncher([this](const std::vector<std::string>& argv) {
            launched.push_back(argv);
            return true;
        });
        return device;
    }

    // runs the frame updates until the line shows up (or a generous limit passes)
    void UpdateUntilLogged(DesktopDevice& device, std::string_view line) {
        // Real time, not the fixture's ManualClock, because the probe talks to a real socket. Ten
        // seconds leaves room beyond the 2000 ms probe timeout used below, and a wait that runs
        // out ends in a failed expectation instead of a hang.
        const auto giveUp = std::chrono::steady_clock::now() + 10s;
        while (!log.Contains(line) && std::chrono::steady_clock::now() < giveUp) {
            device.Update();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(log.Contains(line));
    }

    Log log;
    ManualClock clock;
    std::vector<std::vector<std::string>> launched;
};

TEST_F(DesktopDeviceTest, OpensWebAndStoreLinksWithTheUrlAsOneArgumentOfXdgOpen) {
    auto device = MakeDevice();
    // The second address holds & and ;, which a shell would take as the end of a command.
    // Comparing the whole argument list shows that it arrives as a single element after xdg-open.
    for (const char* url : {"https://sundral.example/privacy-policy.html",
                            "http://127.0.0.1:8470/x?a=1&b=2;echo",
                            "market://details?id=com.sundral.slots"}) {
        EXPECT_TRUE(device->OpenUrl(url)) << url;
        ASSERT_FALSE(launched.empty());
        EXPECT_EQ(launched.back(), (std::vector<std::string>{"xdg-open", url}));
    }
}

TEST_F(DesktopDeviceTest, RefusesEveryOtherLinkAndLogsTheRefusal) {
    auto device = MakeDevice();
    // Besides foreign schemes the list has an upper-case scheme, https with nothing after it, and
    // addresses holding a space or a line break. If --help were let through, the helper would read
    // it as an option.
    for (const char* url : {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://host/file",
                            "HTTPS://upper.example", "https://", "--help", "https://a b.example",
                            "https://a.example/\nrm -rf", "mailto:someone@example.com", "intent://x"}) {
        // Without this, the line logged for the previous address would satisfy the check for the
        // next one.
        log.Clear();
        EXPECT_FALSE(device->OpenUrl(url)) << url;
        EXPECT_TRUE(log.Contains("DEVICE: refused")) << url;
    }
    EXPECT_TRUE(launched.empty());
}

TEST_F(DesktopDeviceTest, StartsARealHelperWithoutAShell) {
    // "true" ignores its argument; a shell would have run the text after ";"
    TempFolder folder;
    const auto marker = folder / "ran";
    DesktopDevice device(log, clock, {.opener = "true"});
    // ${IFS} stands in for the blank before the file name, since an address with a space is
    // refused before a helper starts. A shell would expand it and create the marker.
    EXPECT_TRUE(device.OpenUrl("https://x.example/;touch${IFS}" + marker.string()));
    std::this_thread::sleep_for(100ms);
    device.Update();
    EXPECT_FALSE(std::filesystem::exists(marker));

    DesktopDevice missing(log, clock, {.opener = "sundral-no-such-opener"});
    EXPECT_FALSE(missing.OpenUrl("https://x.example/"));
    EXPECT_TRUE(log.Contains("cannot start sundral-no-such-opener"));
}

TEST_F(DesktopDeviceTest, ReachabilityFollowsTheProbeUnlessATestSetsIt) {
    LoopbackServer server;
    ASSERT_TRUE(server.Start());
    DesktopDevice up(log, clock, {.reachability = {.url = server.Url("/"), .timeout = 2000ms}});
    UpdateUntilLogged(up, "DEVICE: internet reachable");
    EXPECT_TRUE(up.IsInternetReachable());
    up.SetReachableOverride(false);
    EXPECT_FALSE(up.IsInternetReachable());

    // Nothing listens on this port, so the probe really fails. The override then runs the opposite
    // way from the first half: true over a failed probe, where before it was false over a good
    // one.
    const std::string closed = "http://127.0.0.1:" + std::to_string(UnusedLoopbackPort()) + "/";
    DesktopDevice down(log, clock, {.reachability = {.url = closed, .timeout = 2000ms}});
    UpdateUntilLogged(down, "DEVICE: internet not reachable");
    EXPECT_FALSE(down.IsInternetReachable());
    down.SetReachableOverride(true);
    EXPECT_TRUE(down.IsInternetReachable());
}

TEST_F(DesktopDeviceTest, QuitCallsTheProgramsHandlerAndKeepAwakeIsRecorded) {
    auto device = MakeDevice();
    device->Quit();
    EXPECT_TRUE(log.Contains("no quit handler"));
    int quits = 0;
    device->SetQuitHandler([&quits] { ++quits; });
    device->Quit();
    EXPECT_EQ(quits, 1);
    device->SetKeepScreenAwake(true);
    EXPECT_TRUE(device->KeepScreenAwake());
    EXPECT_EQ(device->Platform(), PlatformKind::Other);
    EXPECT_EQ(EnumName(device->Platform()), "Other");
}

TEST(RecordingDevice, RecordsEveryLinkAndOpensOnlyTheAllowedOnes) {
    ManualClock clock;
    RecordingDevice device(clock);
    EXPECT_TRUE(device.OpenUrl("market://details?id=a"));
    EXPECT_FALSE(device.OpenUrl("file:///x"));
    EXPECT_EQ(device.requestedUrls.size(), 2u);
    EXPECT_EQ(device.openedUrls, (std::vector<std::string>{"market://details?id=a"}));
}

TEST(DataDir, TheCommandLineWinsThenXdgDataHomeThenHome) {
    using std::filesystem::path;
    // A folder from the command line is taken as it is, while the fallbacks append the game's
    // name. With neither variable set, the last case gives a path relative to the working
    // directory.
    EXPECT_EQ(ResolveDataDir(path("/tmp/mine"), "sundral-slots", "/xdg", "/home/p"), path("/tmp/mine"));
    EXPECT_EQ(ResolveDataDir(std::nullopt, "sundral-slots", "/xdg", "/home/p"), path("/xdg/sundral-slots"));
    EXPECT_EQ(ResolveDataDir(std::nullopt, "sundral-slots", "", "/home/p"), path("/home/p/.local/share/sundral-slots"));
    // a relative XDG_DATA_HOME is not to be used
    EXPECT_EQ(ResolveDataDir(std::nullopt, "sundral-slots", "rel/xdg", "/home/p"), path("/home/p/.local/share/sundral-slots"));
    EXPECT_EQ(ResolveDataDir(std::nullopt, "sundral-slots", nullptr, nullptr), path("sundral-slots"));
}

TEST(DataDir, CreatingAFolderWhereAFileStandsFailsWithAnErrorLine) {
    TempFolder folder;
    Log log;
    log.SetEchoToStderr(false);
    EXPECT_TRUE(CreateDataDir(folder / "a/b", log));
    std::ofstream(folder / "file") << "x";
    EXPECT_FALSE(CreateDataDir(folder / "file", log));
    EXPECT_TRUE(log.Contains("DATA: cannot create"));
}

}  // namespace
}  // namespace sundral
