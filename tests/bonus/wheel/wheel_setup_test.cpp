// The wheel's setup file: the shipped file loads, a broken file is refused naming the field, a
// missing or refused file leaves the defaults with a log line, and the easing curve.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <unistd.h>

#include "bonus/wheel/wheel_setup.h"
#include "core/engine.h"
#include "nlohmann/json.hpp"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

// Checks the wheel's setup at three levels: the parser on JSON text, the loader on a real path,
// and the instance an engine holds. Refusal cases start from the shipped JSON and change one
// field, so that field alone can explain the error. The icon check is passed in as a function,
// which lets parser and loader run without an engine. The fallback cases do need an engine,
// because there the outcome shows in its log and in the values it keeps.
const std::filesystem::path kShipped = std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets" / "config" / "wheel.json";

// Takes an icon path relative to assets and asks only whether that file exists; its contents are
// not read.
bool ShippedIconExists(std::string_view icon) {
    return std::filesystem::exists(std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets" / icon);
}

nlohmann::json ShippedJson() {
    std::ifstream in(kShipped);
    return nlohmann::json::parse(in);
}

TEST(WheelSetup, TheShippedFileOffersOneFreeTurnOfSixteenPrizes) {
    auto loaded = LoadSpinWheelSetup(kShipped, ShippedIconExists);
    // The assert ends the test here with the loader's error, because the next line dereferences
    // the optional setup.
    ASSERT_TRUE(loaded.setup) << loaded.error;
    const SpinWheelSetup& s = *loaded.setup;
    EXPECT_EQ(s.rewarItem.size(), 16u);
    EXPECT_TRUE(s.freeTurn);
    EXPECT_FALSE(s.paidTurn);
    EXPECT_GE(s.speed, 1);
    EXPECT_EQ(s.spinTurnCost, 300);
    EXPECT_EQ(s.spinCurve.keys.back(), (Vec2{1, 1}));
    int coins = 0;
    // Each comparison adds 0 or 1, so this counts the coin prizes; a count strictly between 0 and
    // 16 proves that the shipped list mixes kinds.
    for (const RewardItem& prize : s.rewarItem) coins += prize.rewardType == RewardType::Coin;
    EXPECT_GT(coins, 0);
    EXPECT_LT(coins, 16) << "the wheel shows prizes of other kinds too";
}

TEST(WheelSetup, ABrokenFileIsRefusedNamingTheFieldAndTheFault) {
    const struct {
        const char* name;
        std::function<void(nlohmann::json&)> edit;
        const char* error;
    } cases[] = {
        {"fifteen prizes", [](auto& j) { j["rewarItem"].erase(15); },
         "wheel.json:/rewarItem: must hold 16 prizes, one per chunk, found 15"},
        {"an unknown kind", [](auto& j) { j["rewarItem"][3]["rewardType"] = "Gem"; },
         "wheel.json:/rewarItem/3/rewardType: unknown name \"Gem\" (expected one of Coin, Diamond, Time, Magnet, Shield)"},
        {"a negative quantity", [](auto& j) { j["rewarItem"][7]["rewardQuantity"] = -5; },
         "wheel.json:/rewarItem/7/rewardQuantity: must not be negative, found -5"},
        {"a theme past 4", [](auto& j) { j["theme"] = 5; }, "wheel.json:/theme: must lie between 0 and 4, found 5"},
        {"a theme by an unknown name", [](auto& j) { j["theme"] = "Theme6"; },
         "wheel.json:/theme: unknown name \"Theme6\" (expected one of Theme1, Theme2, Theme3, Theme4, Theme5)"},
        {"speed 0", [](auto& j) { j["speed"] = 0; }, "wheel.json:/speed: must be at least 1, found 0"},
        {"an icon that does not load", [](auto& j) { j["rewarItem"][2]["rewardSprite"] = "sprites/wheel/icons/none.svg"; },
         "wheel.json:/rewarItem/2/rewardSprite: the picture \"sprites/wheel/icons/none.svg\" does not load"},
        {"a curve ending below 1", [](auto& j) { j["spinCurve"] = {{0, 0}, {1, 0.9}}; },
         "wheel.json:/spinCurve: must end at [1, 1], found [1, 0.9]"},
        {"a curve going back in time", [](auto& j) { j["spinCurve"] = {{0, 0}, {0.5, 0.7}, {0.4, 0.8}, {1, 1}}; },
         "wheel.json:/spinCurve/2/0: must be later than the key before (0.5), found 0.4"},
        {"a misspelt field", [](auto& j) { j["paidTurns"] = true; }, "wheel.json:/paidTurns: is not a field of this record"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json j = ShippedJson();
        // For example, erase(15) removes the last of sixteen prizes, so the message counts 15. In
        // the curve that goes back in time, key 2 has time 0.4 after 0.5, hence the path
        // /spinCurve/2/0.
        c.edit(j);
        auto result = ParseSpinWheelSetup(j.dump(), "wheel.json", ShippedIconExists);
        EXPECT_FALSE(result.setup);
        // The whole message is compared, so a change of wording, field path or printed number
        // fails the case. The leading wheel.json is the name passed to the parser.
        EXPECT_EQ(result.error, c.error);
    }
}

TEST(WheelSetup, AMissingOrRefusedFileLeavesTheDefaultsAndSaysSo) {
    // The process id keeps test runs going on at the same time out of each other's directory.
    const auto root = std::filesystem::temp_directory_path() / ("sundral-wheel-setup-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "config");
    const struct {
        const char* name;
        const char* text;
        const char* logged;
    } cases[] = {
        {"no file", nullptr, "WHEEL: config/wheel.json is missing; the wheel plays with the default setup (no prizes)"},
        {"speed 0", R"({"rewarItem": [], "speed": 0})", "WHEEL: wheel.json:/rewarItem: must hold 16 prizes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what an earlier case or run left behind; removing a file that is not there is no
        // error.
        std::filesystem::remove(root / "config" / "wheel.json");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the harness starts. A null text means no file at all.
        if (c.text) std::ofstream(root / "config" / "wheel.json") << c.text;
        test::HarnessOptions options;
        options.assetRoots = {root};
        test::SceneHarness h(options);
        const SpinWheelSetup& s = SpinWheelSetup::Instance(h.engine());
        EXPECT_TRUE(h.log().Contains(c.logged));
        // The refused text has an empty prize list, so sixteen entries here show that nothing of
        // it reached the defaults.
        EXPECT_EQ(s.rewarItem.size(), 16u);
        EXPECT_EQ(s.spinTurnCost, 300);
        EXPECT_FALSE(s.freeTurn);
        EXPECT_FALSE(s.paidTurn);
        EXPECT_EQ(&SpinWheelSetup::Instance(h.engine()), &s) << "made once and kept";
    }
    std::filesystem::remove_all(root);
}

TEST(WheelSetup, TheCurveJoinsItsKeysWithStraightLines) {
    EaseCurve curve{{{0, 0}, {0.5f, 0.8f}, {1, 1}}};
    EXPECT_FLOAT_EQ(curve.Evaluate(0), 0);
    // 0.25 lies halfway to the key at 0.5, giving half of 0.8; 0.75 lies halfway between 0.8 and
    // 1, giving 0.9.
    EXPECT_FLOAT_EQ(curve.Evaluate(0.25f), 0.4f);
    EXPECT_FLOAT_EQ(curve.Evaluate(0.75f), 0.9f);
    EXPECT_FLOAT_EQ(curve.Evaluate(1), 1);
    EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 1) << "past the end it holds the last key";
    EXPECT_FLOAT_EQ(curve.Evaluate(-1), 0);
}

}  // namespace
}  // namespace sundral
