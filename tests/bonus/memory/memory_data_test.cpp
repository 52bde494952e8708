// The memory file: what the loader refuses (with the file and the field) and what it accepts,
// and a scene whose file is refused.
#include <gtest/gtest.h>

#include <string>

#include "bonus/memory/memory_data.h"
#include "tests/bonus/memory/memory_world.h"

namespace sundral {
namespace {

// Pictures "load" unless their path names "missing".
bool PictureLoads(std::string_view path) { return path.find("missing") == std::string_view::npos; }

// Each case pairs a file text with the start of the error it must give. MemoryFile(10) runs out of
// its nine pictures and repeats the first one as the tenth, valued 100, so that file is well
// formed and falls on its count alone.
TEST(MemoryFile, RefusesWhatAGameCannotBeDealtFromWithItsField) {
    const struct {
        const char* name;
        std::string text;
        std::string error;
    } cases[] = {
        {"no kind", R"({"cards": [], "value": []})", "memory.json:/cards: has no picture; a game needs 1 to 9 kinds"},
        {"ten kinds", test::MemoryFile(10),
         "memory.json:/cards: has 10 pictures; at most 9 kinds fit (the 20 open cards of a game)"},
        {"six pictures, five values",
         R"({"cards": ["a.svg", "b.svg", "c.svg", "d.svg", "e.svg", "f.svg"], "value": [1, 2, 3, 4, 5]})",
         "memory.json:/value: has 5 values for 6 pictures; every picture needs its value"},
        {"a picture that does not load", R"({"cards": ["a.svg", "missing.svg"], "value": [1, 2]})",
         "memory.json:/cards/1: picture \"missing.svg\" does not load"},
        {"no values", R"({"cards": ["a.svg"]})", "memory.json:/value: is missing"},
        {"a misspelt key", R"({"cards": ["a.svg"], "value": [1], "values": [2]})", "memory.json:/values: is not a field of this record"},
        {"a value that is not a number", R"({"cards": ["a.svg"], "value": ["ten"]})", "memory.json:/value/0:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const MemoryConfigResult r = ParseMemoryConfig(c.text, "memory.json", PictureLoads);
        EXPECT_FALSE(r);
        // Compares as many characters as the case gives. The last case stops after "/value/0:",
        // which pins the file and the field but leaves the wording of a type error open. An error
        // shorter than the expected start fails too.
        EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << r.error;
        EXPECT_TRUE(r.config.cards.empty()) << "nothing half-read is handed on";
    }
}

// Nine is the largest count accepted, one below the refused ten. MemoryFile values its kinds 10 *
// (i + 1), so the last one is 90.
TEST(MemoryFile, AcceptsNineKindsAndTheShippedFile) {
    const MemoryConfigResult nine = ParseMemoryConfig(test::MemoryFile(9), "memory.json", PictureLoads);
    ASSERT_TRUE(nine) << nine.error;
    EXPECT_EQ(nine.config.cards.size(), 9u);
    EXPECT_EQ(nine.config.value.back(), 90);

    // A plain harness rather than a MemoryWorld, which would put its own written memory.json ahead
    // of the shipped one.
    test::SceneHarness h;
    const auto file = h.engine().ResolveAsset(kMemoryConfigFile);
    ASSERT_TRUE(file);
    // A picture passes here when its path resolves in the asset roots; the image itself is not
    // decoded.
    const MemoryConfigResult shipped = LoadMemoryConfig(*file, [&](std::string_view path) {
        return h.engine().ResolveAsset(path).has_value();
    });
    ASSERT_TRUE(shipped) << shipped.error;
    ASSERT_EQ(shipped.config.cards.size(), 9u);
    // Starts at 1 because each value is compared with the one before it. Two equal neighbours
    // would fail.
    for (size_t i = 1; i < shipped.config.value.size(); ++i)
        EXPECT_GT(shipped.config.value[i], shipped.config.value[i - 1]) << "values rise by kind";
}

// The scene still loads on a refused file. The camera object exists, since camera() dereferences
// it, but carries no Shuffle, so nothing is dealt; the notice and the back button stand in the
// table's place.
TEST(MemoryFile, ARefusedFileLeavesTheTableWithANoticeAndTheWayBack) {
    test::MemoryWorld w({.memoryJson = R"({"cards": [], "value": []})"});
    EXPECT_TRUE(w.h.log().Contains("MEMORY: "));
    EXPECT_TRUE(w.h.log().Contains("/cards: has no picture"));
    EXPECT_EQ(w.camera().GetComponent<Shuffle>(), nullptr) << "no game starts on a refused file";
    EXPECT_TRUE(w.h.Find("OutOfOrder"));
    EXPECT_TRUE(w.h.Find("Back"));
}

}  // namespace
}  // namespace sundral
