// The cascade machine's spins through the profile's acceptance and settlement: the bet and the
// whole cascade's win are stored when the spin is taken, each winning step is paid on the record
// as it is shown, and a run ended at any of those moments comes back on the next launch with the
// cascade's win paid once, neither a coin more nor a coin less. The free spins it wins are owed
// from the settlement on and each is taken off in its own acceptance, so a run ended anywhere
// comes back owing exactly those not yet played, and plays them.
#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>

#include <unistd.h>

#include "core/text_mesh.h"
#include "profile/pref_keys.h"
#include "tests/slot/cascade/cascade_world.h"

namespace sundral {
namespace {

using test::CascadeWorld;

// ruby's three across the middle row: one winning step of 6 × the bet per line
constexpr Board kMiddleThree{1, 0, 2, 2, 0, 4, 1, 0, 5, 3, 3, 3, 4, 4, 4};
// no line wins; comets, the scatter, on the top row of columns 0, 2 and 4: three free spins
constexpr Board kThreeScatters{8, 0, 0, 1, 1, 1, 8, 2, 2, 3, 3, 3, 8, 4, 4};
constexpr Board kNoWin{0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};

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

// A paid spin on three scatters, then `freeBoards` for its free spins.
void SpinOnThreeScatters(CascadeWorld& w, std::initializer_list<Board> freeBoards) {
    w.ScriptBoard(kThreeScatters);
    for (const Board& board : freeBoards) w.ScriptBoard(board);
    w.Spin();
}

bool FreeSpinInFlight(CascadeWorld& w) {
    const auto& spin = w.profile().SpinInFlight();
    return spin && spin->inSeries;
}

TEST(CascadePersistence, FreeSpinsWonSurviveTheRunEndingAndArePlayedOnTheNextLaunch) {
    struct Case {
        const char* when;
        // the first run, up to its end without the scene's end (a kill)
        bool (*firstRun)(CascadeWorld&);
        // owed on the next launch
        int owed;
        const char* logged;
    };
    const Case cases[] = {
        {"a spin winning three is accepted, its doors still closed",
         [](CascadeWorld& w) {
             SpinOnThreeScatters(w, {});
             return w.h.StepUntil([&] { return w.slots().dropping; }, 10);
         },
         3, "settled with its win of 0 (0 paid before) and its 3 free spins"},
        {"a spin winning three is landing its board, not yet settled",
         [](CascadeWorld& w) {
             SpinOnThreeScatters(w, {});
             return w.h.StepUntil([&] { return w.slots().spinning && w.slots().tempScatter == 3; }, 600) &&
                    w.profile().SpinInFlight();
         },
         3, "and its 3 free spins"},
        {"the first of three free spins is in flight",
         [](CascadeWorld& w) {
             SpinOnThreeScatters(w, {kNoWin, kNoWin, kNoWin});
             return w.h.StepUntil([&] { return FreeSpinInFlight(w); }, 60 * 10) && w.slots().FreeSpinsLeft() == 2;
         },
         2, "was left in flight"},
        {"the first of three free spins is in flight and wins three more",
         [](CascadeWorld& w) {
             SpinOnThreeScatters(w, {kThreeScatters, kNoWin});
             return w.h.StepUntil([&] { return FreeSpinInFlight(w) && w.slots().tempScatter == 3; }, 60 * 10) &&
                    w.slots().FreeSpinsLeft() == 2;
         },
         5, "and its 3 free spins"},
        {"between the first and the second of three free spins",
         [](CascadeWorld& w) {
             SpinOnThreeScatters(w, {kNoWin, kNoWin, kNoWin});
             return w.h.StepUntil([&] { return FreeSpinInFlight(w); }, 60 * 10) &&
                    w.h.StepUntil([&] { return !w.profile().SpinInFlight() && w.Idle(); }, 60 * 10) &&
                    w.slots().FreeSpinsLeft() == 2;
         },
         2, ""},
        {"a text stored as the count",
         [](CascadeWorld& w) {
             w.prefs->SetString(prefkeys::kCascadeFreeSpins, "lots");
             return true;
         },
         0, "\"CascadeFreeSpins\" holds the text \"lots\""},
        {"a negative count",
         [](CascadeWorld& w) {
             w.prefs->SetInt(prefkeys::kCascadeFreeSpins, -3);
             return true;
         },
         0, "\"CascadeFreeSpins\" holds the whole number -3"},
        {"a count with a fraction",
         [](CascadeWorld& w) {
             w.prefs->SetFloat(prefkeys::kCascadeFreeSpins, 2.5f);
             return true;
         },
         0, "\"CascadeFreeSpins\" holds the number 2.5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.when);
        Folder folder;
        double coins = 0;
        {
            CascadeWorld w({.seed = 3, .dataDir = folder.path});
            ASSERT_TRUE(w.FirstBoardDown());
            w.MakeRich(1000);
            ASSERT_TRUE(c.firstRun(w));
            coins = w.profile().coins;
        }
        CascadeWorld again({.seed = 4, .dataDir = folder.path});
        DropSlots& m = again.slots();
        UserData& p = again.profile();
        EXPECT_TRUE(again.h.log().Contains(c.logged));
        EXPECT_EQ(m.FreeSpinsLeft(), c.owed);
        EXPECT_EQ(again.prefs->GetInt(prefkeys::kCascadeFreeSpins), c.owed);
        EXPECT_FALSE(p.SpinInFlight()) << "the spin left in flight settled on the launch";
        EXPECT_EQ(p.coins, coins) << "the boards scripted win nothing on the lines";
        EXPECT_EQ(p.scattersLeft, 0) << "the reel machine's series is not the cascade's";

        // The owed spins are played as pending ones are: the display with the count, the first
        // once the first board has landed, each taken off in its own acceptance.
        const long started = again.Played("spin_start");
        ASSERT_TRUE(again.FirstBoardDown());
        EXPECT_EQ(again.Played("spin_start"), started) << "no spin while the first board drops";
        if (c.owed == 0) {
            EXPECT_FALSE(m.scatterObject->IsActiveSelf());
            again.Spin();
            EXPECT_TRUE(m.dropping) << "nothing owed: the Spin button plays a paid spin";
            EXPECT_LT(p.coins, coins);
            continue;
        }
        again.h.Step();
        EXPECT_TRUE(m.scatterObject->IsActiveSelf());
        EXPECT_EQ(m.scatterCountObject->text, std::to_string(c.owed));
        ASSERT_TRUE(again.h.StepUntil([&] { return m.dropping; }, 60 * 5));
        ASSERT_TRUE(FreeSpinInFlight(again));
        EXPECT_EQ(p.SpinInFlight()->bet, 0);
        EXPECT_TRUE(p.SpinInFlight()->cascade);
        EXPECT_EQ(m.FreeSpinsLeft(), c.owed - 1);
        EXPECT_EQ(again.prefs->GetInt(prefkeys::kCascadeFreeSpins), c.owed - 1)
            << "taken off in the free spin's acceptance";
        EXPECT_EQ(p.coins, coins) << "a free spin costs nothing";
    }
}

}  // namespace
}  // namespace sundral
