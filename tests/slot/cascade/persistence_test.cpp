// The cascade machine's spins through the profile's acceptance and settlement: the bet and the
// whole cascade's win are stored when the spin is taken, each winning step is paid on the record
// as it is shown, and a run ended at any of those moments comes back on the next launch with the
// cascade's win paid once, neither a coin more nor a coin less.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "profile/pref_keys.h"
#include "tests/slot/cascade/cascade_world.h"

namespace sundral {
namespace {

using test::CascadeWorld;

// ruby's three across the middle row: one winning step of 6 × the bet per line
constexpr Board kMiddleThree{1, 0, 2, 2, 0, 4, 1, 0, 5, 3, 3, 3, 4, 4, 4};

struct Folder {
    Folder()
        : path(std::filesystem::temp_directory_path() /
               ("sundral-cascade-resume-" + std::to_string(::getpid()) + "-" + std::to_string(counter++))) {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
    static inline int counter = 0;
};

TEST(CascadePersistence, TheSpinIsAcceptedWithItsWholeCascadeAndEachStepIsPaidOnTheRecord) {
    CascadeWorld w;
    ASSERT_TRUE(w.FirstBoardDown());
    DropSlots& m = w.slots();
    UserData& p = w.profile();
    w.MakeRich(1000);
    w.ScriptBoard(kMiddleThree);
    for (int symbol : {5, 4, 5}) m.nextSymbols.push_back(symbol);
    const double cost = 20 * double(m.BetPerLine());
    const double win = 6 * double(m.BetPerLine());
    w.Spin();

    // taken: the bet off the stored balance, the cascade's win on the record before any door opens
    ASSERT_TRUE(w.h.StepUntil([&] { return p.SpinInFlight().has_value(); }, 10));
    EXPECT_TRUE(m.dropping);
    EXPECT_EQ(p.SpinInFlight()->win, win);
    EXPECT_EQ(p.SpinInFlight()->paid, 0);
    EXPECT_EQ(w.prefs->GetDouble(prefkeys::kCoins), 1000 - cost);
    EXPECT_EQ(m.nextSymbols.size(), 18u) << "the board and the refill wait for the drop, in order";

    ASSERT_TRUE(w.h.StepUntil([&] { return m.totalPayout > 0; }, 600));
    ASSERT_TRUE(p.SpinInFlight()) << "the cascade goes on: evaluated once more after the refill";
    EXPECT_EQ(p.SpinInFlight()->paid, win);
    EXPECT_EQ(w.prefs->GetDouble(prefkeys::kCoins), 1000 - cost + win);
    EXPECT_NE(w.prefs->GetString(prefkeys::kSpinInFlight).find("paid="), std::string::npos);

    ASSERT_TRUE(w.Settle());
    EXPECT_FALSE(p.SpinInFlight());
    EXPECT_FALSE(w.prefs->HasKey(prefkeys::kSpinInFlight));
    EXPECT_EQ(w.prefs->GetDouble(prefkeys::kCoins), 1000 - cost + win);
    EXPECT_EQ(m.faceIcons, (Board{5, 1, 2, 4, 2, 4, 5, 1, 5, 3, 3, 3, 4, 4, 4})) << "the symbols drawn at the bet dropped";
    EXPECT_EQ(w.h.log().ErrorCount(), 0u);
}

TEST(CascadePersistence, ARunEndedDuringTheCascadeIsPaidTheRestOfItsWinOnTheNextLaunch) {
    struct Case {
        const char* when;
        // the run ends once this holds
        bool (*ended)(DropSlots&);
    };
    const Case cases[] = {
        {"with the doors still closed", [](DropSlots& m) { return m.dropping; }},
        {"with the new board landing", [](DropSlots& m) { return m.spinning; }},
        {"after the winning step was paid", [](DropSlots& m) { return m.totalPayout > 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Folder folder;
        double before = 0, cost = 0, win = 0;
        {
            CascadeWorld w({.seed = 3, .dataDir = folder.path});
            ASSERT_TRUE(w.FirstBoardDown());
            DropSlots& m = w.slots();
            UserData& p = w.profile();
            before = p.coins;
            w.ScriptBoard(kMiddleThree);
            for (int symbol : {5, 4, 5}) m.nextSymbols.push_back(symbol);
            cost = 20 * double(m.BetPerLine());
            win = 6 * double(m.BetPerLine());
            w.Spin();
            ASSERT_TRUE(w.h.StepUntil([&] { return c.ended(m); }, 600));
            ASSERT_TRUE(p.SpinInFlight());
        }
        CascadeWorld again({.seed = 4, .dataDir = folder.path});
        UserData& p = again.profile();
        EXPECT_EQ(p.coins, before - cost + win);
        EXPECT_EQ(again.prefs->GetDouble(prefkeys::kCoins), before - cost + win);
        EXPECT_FALSE(again.prefs->HasKey(prefkeys::kSpinInFlight));
        EXPECT_EQ(p.scattersLeft, 0) << "the reel machine's series is not the cascade's";
        EXPECT_TRUE(again.h.log().Contains("was left in flight"));
    }
}

}  // namespace
}  // namespace sundral
