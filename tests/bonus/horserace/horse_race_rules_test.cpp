// The horse race's plain rules and its runners' file.
#include <gtest/gtest.h>

#include <string>

#include "bonus/horserace/horse_race.h"
#include "bonus/horserace/horse_race_data.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

// Checks the race's plain functions and the parser of the runners' file without playing a race.
// The functions are called with tables of cases, among them the edges of each rule. The parser
// gets JSON put together in the test, and its error has to start with the file's name and the path
// of the field at fault. Only the last test reads a real file, with a harness to find it.
TEST(HorseRaceRules, OrdinalSuffixesFollowTheLastDigitsOfTheNumber) {
    const struct {
        int num;
        const char* suffix;
    } cases[] = {{1, "st"},   {2, "nd"},   {3, "rd"},   {4, "th"},   {5, "th"},   {6, "th"},   {7, "th"},
                 {8, "th"},   {9, "th"},   {10, "th"},  {11, "th"},  {12, "th"},  {13, "th"},  {21, "st"},
                 {22, "nd"},  {23, "rd"},  {101, "st"}, {111, "th"}, {112, "th"}, {0, "th"},   {-1, "st"}};
    // The last two digits are looked at before the last one: 111 and 112 take "th" as 11 and 12
    // do, while 101 takes "st". The sign does not count, so -1 reads like 1.
    for (const auto& c : cases) EXPECT_EQ(getOrdinalSuffix(c.num), c.suffix) << c.num;
}

TEST(HorseRaceRules, PlacesPayTenFiveTwoAndOneOrNothingInABetGame) {
    const struct {
        int place;
        int plain;
        int bet;
    } cases[] = {{1, 10, 10}, {2, 5, 5}, {3, 2, 2}, {4, 1, 0}, {5, 1, 0}, {6, 1, 0}, {kUnplaced, 1, 0}};
    // A horse without a place is treated like one in fourth to sixth: the stake back in a plain
    // game, nothing in a bet game.
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceMultiplier(c.place, false), c.plain) << "place " << c.place;
        EXPECT_EQ(PlaceMultiplier(c.place, true), c.bet) << "place " << c.place << " in a bet game";
    }
}

TEST(HorseRaceRules, TheProgressSquaresSpanTheStripFromEdgeToEdge) {
    const float side = (60.0f - 26.0f) / 6.0f;
    const struct {
        float completion;
        float x;
    } cases[] = {{0, 2.4f}, {0.5f, 2.4f + (475.2f - side - 6) * 0.5f}, {1, 2.4f + 475.2f - side - 6}};
    // With a side of about 5.67 the square travels 475.2 - 5.67 - 6, about 463.53, so x is 2.4 at
    // the start, 234.17 half way and 465.93 at the finish.
    for (const auto& c : cases) {
        const MinimapSquare s = MinimapSquareAt(c.completion, 6);
        EXPECT_NEAR(s.x, c.x, 1e-4f) << c.completion;
        EXPECT_NEAR(s.side, side, 1e-5f);
    }
    // the last square ends inside the 476-wide box, with its 2-unit offset
    EXPECT_LT(2 + MinimapSquareAt(1, 6).x + side, 2 + 476.0f);
    EXPECT_NEAR(MinimapRowY(0, 6), 4, 1e-5f);
    EXPECT_NEAR(MinimapRowY(5, 6), 4 + 5 * (side + 4), 1e-4f);
    // The last row starts at 4 + 5 * 9.67, about 52.33, and ends at 58, inside the 60 units.
    EXPECT_LT(MinimapRowY(5, 6) + side, 60.0f) << "six rows fit the strip's height";
}

TEST(HorseRaceFile, RefusesAnotherCountASpeedNotAboveZeroAndANegativeRadius) {
    // Numbers are passed as text and go into the JSON as they stand, so a case controls exactly
    // what the parser reads.
    auto runner = [](const char* name, const char* velocity, const char* radius) {
        return std::string("{\"Name\": \"") + name + "\", \"MinimapColor\": [1, 0, 0, 1], \"Velocity\": " + velocity +
               ", \"Radius\": " + radius + "}";
    };
    // Only the sixth runner takes the special values, so the error must point to index 5 and not
    // just to the list.
    auto file = [&](int count, const char* velocity5 = "2.5", const char* radius5 = "0.9") {
        std::string horses;
        for (int i = 0; i < count; ++i)
            horses += (i ? ", " : "") + runner("H", i == 5 ? velocity5 : "2.5", i == 5 ? radius5 : "0.9");
        return "{\"horses\": [" + horses + "]}";
    };
    // The last two texts have a wrong number of runners as well, yet the missing name and the
    // unknown key must be what is reported.
    const struct {
        const char* name;
        std::string text;
        std::string error;
    } cases[] = {
        {"five runners", file(5), "horserace.json:/horses: has 5 runners; the race has 6"},
        {"seven runners", file(7), "horserace.json:/horses: has 7 runners; the race has 6"},
        {"a speed of 0", file(6, "0"), "horserace.json:/horses/5/Velocity: must be above 0, found 0"},
        {"a negative speed", file(6, "-1"), "horserace.json:/horses/5/Velocity: must be above 0, found -1"},
        {"a negative Radius", file(6, "2.5", "-0.1"), "horserace.json:/horses/5/Radius: must be 0 or more, found -0.1"},
        {"a missing name", R"({"horses": [{"MinimapColor": [1, 0, 0, 1], "Velocity": 1, "Radius": 0}]})",
         "horserace.json:/horses/0/Name: is missing"},
        {"an unknown key", R"({"horses": [], "stake": 5})", "horserace.json:/stake: is not a field"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const HorseRaceConfigResult r = ParseHorseRaceConfig(c.text, "horserace.json");
        EXPECT_FALSE(r);
        // Only the start is compared, so the message may go on after it; a shorter message still
        // fails.
        EXPECT_EQ(r.error.substr(0, c.error.size()), c.error) << r.error;
        // A refused file leaves no runners behind, not even those read before the error.
        EXPECT_TRUE(r.config.horses.empty());
    }
    EXPECT_TRUE(ParseHorseRaceConfig(file(6, "0.01", "0"), "horserace.json")) << "a slow runner and no Radius";
}

TEST(HorseRaceFile, TheShippedRunnersAreTheSixColoursInOrder) {
    test::SceneHarness h;
    const auto path = h.engine().ResolveAsset(kHorseRaceConfigFile);
    ASSERT_TRUE(path);
    const HorseRaceConfigResult r = LoadHorseRaceConfig(*path);
    ASSERT_TRUE(r) << r.error;
    std::string names;
    for (const RunnerInfo& runner : r.config.horses) names += runner.Name + " ";
    // The order matters as much as the names, because a pick is an index: StartRace(0) means Blue.
    EXPECT_EQ(names, "Blue Cyan Green Pink Red Yellow ");
}

}  // namespace
}  // namespace sundral
