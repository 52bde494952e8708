// The scene "Plumtide": a machine file that cannot be read leaves an error text and no machine,
// and a headless frame shows the reels moving in their window.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "core/text_mesh.h"
#include "platform/sdl/sdl_surface_backend.h"
#include "slot/rules/machine_config.h"
#include "tests/slot/main/machine_world.h"

namespace sundral {
namespace {

using test::MachineWorld;

// An asset folder whose config/plumtide.json holds `text` (no file at all when `text` is null).
class AssetFolder {
public:
    // Two random draws go into the folder name, so test processes running side by side don't share
    // one. With null text the config folder still exists, but is empty.
    explicit AssetFolder(const char* text) {
        std::random_device rd;
        root_ = std::filesystem::temp_directory_path() / ("sundral-plumtide-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_ / "config");
        // The stream is a temporary: it ends with this statement, which flushes and closes the
        // file before a loader can open it.
        if (text) std::ofstream(root_ / "config" / "plumtide.json") << text;
    }
    ~AssetFolder() {
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    // The destructor deletes the folder, so a copy would delete it under the other owner.
    AssetFolder(const AssetFolder&) = delete;
    AssetFolder& operator=(const AssetFolder&) = delete;
    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path file() const { return root_ / "config" / "plumtide.json"; }

private:
    std::filesystem::path root_;
};

TEST(Plumtide, AMachineFileThatCannotBeReadShowsAnErrorTextInsteadOfReels) {
    const struct {
        const char* name;
        const char* text;
    } cases[] = {
        {"no file", nullptr},
        {"not JSON", "{ \"name\": \"Plumtide\", "},
        {"a field out of range", "{ \"name\": \"Plumtide\", \"spinSpeed\": -4 }"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AssetFolder folder(c.text);
        // For unreadable text the loader itself supplies the expected message, so rewording it
        // there doesn't break this test. Only the missing file's message is spelled out.
        const std::string expected = c.text ? LoadMachineConfig(folder.file()).error
                                            : "config/plumtide.json: the file is missing";
        // An empty error would mean the loader accepted the text, and the log check below would
        // then match any line holding the bare prefix.
        ASSERT_FALSE(expected.empty());
        test::HarnessOptions options{.seed = 1};
        options.assetRoots = {folder.root(), std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets"};
        // The source assets are dropped as a second root here, so a plumtide.json found there
        // cannot stand in for the missing one.
        if (!c.text) options.assetRoots = {folder.root()};
        test::SceneHarness h(options);
        h.LoadScene("Plumtide", BuildPlumtide);
        h.Step(30);
        EXPECT_TRUE(h.log().Contains("SLOT: " + expected)) << expected;
        EXPECT_EQ(h.engine().FindObjectOfType<OlvarSlots>(), nullptr) << "no half-read machine runs";
        ASSERT_NE(h.Find("MachineError"), nullptr);
        EXPECT_FALSE(h.Find("MachineError")->GetComponent<TextMesh>()->text.empty());
        EXPECT_NE(h.Find("SlotCamera"), nullptr) << "the scene still draws";
    }
}

TEST(Plumtide, AHeadlessFrameShowsTheReelsMovingInTheirWindowOnly) {
    MachineWorld w;
    auto backend = SdlSurfaceBackend::Create(w.h.engine(), 480, 800);
    ASSERT_TRUE(backend);
    w.h.engine().SetBackend(backend);
    auto column = [&] {
        // down the middle reel, through the window and past it
        std::vector<Color> pixels;
        // Rows 250 to 517 in steps of 3 give 90 samples.
        for (int y = 250; y < 520; y += 3) pixels.push_back(backend->PixelAt(240, y));
        return pixels;
    };
    w.h.engine().Step(1.0f / 60, true);
    const auto idle = column();
    // the spin's diamond burst would fly over the frame
    w.slots().sendDiamonds = nullptr;
    w.slots().Spin(20);
    w.h.Step(20);
    w.h.engine().Step(1.0f / 60, true);
    const auto moving = column();
    ASSERT_EQ(idle.size(), moving.size());
    int changedInWindow = 0, changedOutside = 0;
    const Camera& camera = *w.slots().gameObject().GetComponent<Camera>();
    for (size_t i = 0; i < idle.size(); ++i) {
        const float y = 250 + 3 * float(i);
        // Pixel rows count down from the top while screen points count up from the bottom, hence
        // the flip: sample 10 is row 280, screen height 520.
        const float worldY = camera.ScreenToWorldPoint({240, 800 - y, 10}).y;
        // Heights from 1.5 to 1.9 and from -0.9 to -0.5 count as neither inside nor outside, which
        // leaves slack at the window's edges.
        const bool inWindow = worldY < 1.5f && worldY > -0.5f;
        const bool outside = worldY > 1.9f || worldY < -0.9f;
        const bool changed = idle[i] != moving[i];
        changedInWindow += inWindow && changed;
        changedOutside += outside && changed;
    }
    // Not every sample has to differ, since a moved symbol can put the same colour on a pixel.
    EXPECT_GT(changedInWindow, 10) << "the symbols in the window move";
    EXPECT_EQ(changedOutside, 0) << "the strips never show outside the window";
    w.h.engine().SetBackend(nullptr);
}

}  // namespace
}  // namespace sundral
