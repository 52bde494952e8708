// The race as played: the stake, the pick, the finish order and the payout, the result rows and
// the closing screen, the progress strip, the way back, the camera and the background.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bonus/horserace/horse_race.h"
#include "bonus/horserace/horse_race_autoplay.h"
#include "core/camera.h"
#include "core/draw_list.h"
#include "core/gui.h"
#include "core/number_text.h"
#include "core/sprite.h"
#include "core/ui.h"
#include "tests/bonus/horserace/race_world.h"

namespace sundral {
namespace {

using test::RaceWorld;

// Plays the race from the pick to the way back to the main scene. Most tests call StartRace and
// then use PlaceNose to set chosen horses near or past the finish line, so the test decides the
// finish order and not the random speeds. On the next Step the game hands out places, sorts
// HorsesInfo by place, writes the rows and, for the player's horse, the payout into the carrier.
// The sort moves entries of HorsesInfo, but w.horse(i) keeps its starting index: 0 Blue, 1 Cyan, 2
// Green, 3 Pink, 4 Red, 5 Yellow.
std::string Row(RaceWorld& w, int i) { return w.game().FinishText[size_t(i)]->text; }
// Copies the names in the order HorsesInfo has at the call, so a list taken earlier does not
// change with a later sort.
std::vector<std::string> Order(Game& game) {
    std::vector<std::string> names;
    for (const HorseInfo& info : game.HorsesInfo) names.push_back(info.HorseScripts->Name);
    return names;
}

// "Plumtide" stood in by a probe that notes the carried amount when it is built.
struct Landing {
    bool arrived = false;
    // -1 stands for a scene that was never built, since 0 is a real result: a race left early
    // carries 0.
    float carried = -1;
};
// The builder runs when the scene change takes place, so it notes the amount that really crosses
// over. It holds both arguments by reference, so they must still be alive at that moment.
void RegisterProbeSlotScene(RaceWorld& w, Landing& landing) {
    w.h.engine().scenes.Register(std::string(DefData::mainScene), [&w, &landing](Scene&) {
        landing.arrived = true;
        landing.carried = w.carrier().coins;
    });
}

TEST(HorseRaceStake, TheStakeIs1000OrTheCarriedCoinsInABetGame) {
    {
        RaceWorld w;
        EXPECT_EQ(w.game().PlayerCredits(), 1000);
    }
    test::HarnessOptions options{.seed = 1};
    test::SceneHarness h(options);
    // The carrier has to be filled before the scene loads, so the harness is built by hand here; a
    // RaceWorld comes with the race already up.
    BetScore::Class(h.engine().runState) = {.coins = 250, .isBetGame = true};
    h.LoadScene(std::string(scenes::kHorseRace), BuildHorseRace);
    h.Step();
    Game& game = *h.engine().FindObjectOfType<Game>();
    EXPECT_EQ(game.PlayerCredits(), 250);
    EXPECT_EQ(game.betScore->tempCoins, 250);
}

TEST(HorseRacePick, APickStartsTheRaceWithThatHorse) {
    RaceWorld w;
    EXPECT_TRUE(w.Shown("ButtonHorseOff"));
    EXPECT_FALSE(w.Shown("Horse")) << "runners hidden until the start";
    const float before = w.horse(2).transform().position().x;
    // Half a second without a pick shows that the race does not start by itself.
    w.h.Step(30);
    EXPECT_FALSE(w.game().IsStarted);
    w.game().CallByName("ButtonHorseGreen");
    w.h.Step(60);
    EXPECT_TRUE(w.game().IsStarted);
    EXPECT_FALSE(w.Shown("ButtonHorseOff"));
    EXPECT_TRUE(w.Shown("Horse"));
    EXPECT_EQ(w.game().playerHorse.Get(), &w.horse(2));
    EXPECT_EQ(w.h.Find("Main Camera")->GetComponent<CameraFollowHorse>()->horse.Get(), &w.horse(2));
    EXPECT_GT(w.horse(2).transform().position().x, before) << "the runners run";
    // One second into the race, each of the six runners, not just the picked one, must have a
    // speed within 1.75 to 4.
    for (int i = 0; i < kHorseCount; ++i) {
        EXPECT_GE(w.horse(i).newVelocity, 1.75f);
        EXPECT_LE(w.horse(i).newVelocity, 4.0f);
    }
}

// The stake of 1000 times 10, 5, 2, 1, 1 and 1 gives the table's payouts. Each place gets its own
// world, because a horse keeps its place for the rest of a race.
TEST(HorseRacePayout, EachPlaceOfThePlayersHorsePaysTheStakeTimesItsMultiplier) {
    const struct {
        int place;
        float payout;
    } cases[] = {{1, 10000}, {2, 5000}, {3, 2000}, {4, 1000}, {5, 1000}, {6, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE("place " + std::to_string(c.place));
        RaceWorld w;
        w.game().StartRace(0);
        // the others finish first, one a frame, then the player's horse
        for (int i = 1; i < c.place; ++i) {
            w.PlaceNose(w.horse(i), 0.5f);
            w.h.Step();
        }
        // Still nothing: finishes of other horses pay nothing, even when all five are home.
        EXPECT_EQ(w.carrier().coins, 0);
        w.PlaceNose(w.horse(0), 0.5f);
        w.h.Step();
        EXPECT_EQ(w.horse(0).Place, c.place);
        EXPECT_EQ(w.game().PlayerWins, c.payout);
        // The carrier is filled in the frame of the horse's own finish, before the closing screen
        // and the collect button.
        EXPECT_EQ(w.carrier().coins, c.payout);
        EXPECT_EQ(w.game().betScore->tempCoins, c.payout);
        EXPECT_EQ(w.h.engine().scene().FindIncludingInactive("Amount")->GetComponent<UIText>()->text,
                  FloatText(c.payout) + " COINS ")
            << "the closing message's amount";
        // the fifth finish's rows come 3 s apart, each after the closing wait
        if (c.place == 5) continue;
        // Rows 0 to 5 hold the places, so the payout sits in the seventh row, index 6.
        EXPECT_EQ(Row(w, kHorseCount), FloatText(c.payout) + " COINS ") << "the payout row, at once";
        EXPECT_EQ(Row(w, c.place - 1), "<color=lime>" + std::to_string(c.place) + getOrdinalSuffix(c.place) + " Blue</color>");
    }
}

TEST(HorseRacePayout, ASixthPlaceInABetGamePaysNothing) {
    RaceWorld w;
    w.carrier().isBetGame = true;
    w.game().StartRace(5);
    EXPECT_EQ(w.game().CheckMiltiplier(6), 0);
    // All six cross in one frame and take places in the array's order, which makes index 5 sixth.
    // Its multiplier is 0 in a bet game, so the product is 0 whatever the stake.
    for (int i = 0; i < kHorseCount; ++i) w.PlaceNose(w.horse(i), 0.5f);
    w.h.Step();
    EXPECT_EQ(w.horse(5).Place, 6);
    EXPECT_EQ(w.carrier().coins, 0);
}

TEST(HorseRaceFinish, HorsesHomeInOneFrameTakePlacesInTheArraysOrderBeforeAndAfterASort) {
    RaceWorld w;
    w.game().StartRace(3);
    // Pink and Cyan in one frame, before any sort: Cyan is earlier in the array
    w.PlaceNose(w.horse(3), 0.2f);
    w.PlaceNose(w.horse(1), 0.1f);
    w.h.Step();
    EXPECT_EQ(w.horse(1).Place, 1);
    EXPECT_EQ(w.horse(3).Place, 2);
    // The four horses still running share the same unset place, so the sort has to keep equal
    // entries in order; otherwise it would change who wins a later tie.
    EXPECT_EQ(Order(w.game()), (std::vector<std::string>{"Cyan", "Pink", "Blue", "Green", "Red", "Yellow"}))
        << "sorted by place, the others in their order";
    // after the sort: Yellow (further ahead) and Blue in one frame — Blue comes first in the array
    w.PlaceNose(w.horse(5), 0.9f);
    w.PlaceNose(w.horse(0), 0.1f);
    w.h.Step();
    EXPECT_EQ(w.horse(0).Place, 3);
    EXPECT_EQ(w.horse(5).Place, 4);
    EXPECT_EQ(Row(w, 0), "1st Cyan");
    // Lime marks the player's horse, here Pink in second place; the other rows stay plain.
    EXPECT_EQ(Row(w, 1), "<color=lime>2nd Pink</color>");
    EXPECT_EQ(Row(w, 3), "4th Yellow");
    EXPECT_TRUE(w.Shown("TextOn"));
}

TEST(HorseRaceFinish, TheClosingScreenComesThreeSecondsAfterTheFifthFinish) {
    RaceWorld w;
    w.game().StartRace(4);
    for (int i = 0; i < 4; ++i) {
        w.PlaceNose(w.horse(i), 0.5f);
        w.h.Step();
    }
    // Five seconds is longer than the closing wait of three, so a wait started by the fourth
    // finish would have shown the button by now.
    w.h.StepSeconds(5);
    EXPECT_FALSE(w.Shown("buttoncollect")) << "four finishes close nothing";
    w.PlaceNose(w.horse(4), 0.5f);
    w.h.Step();
    const double fifth = w.h.engine().time.time;
    ASSERT_TRUE(w.h.StepUntil([&] { return w.Shown("buttoncollect"); }, 60 * 10));
    // The moment is only seen on a frame, so the tolerance is a little more than one frame of 1/60
    // s.
    EXPECT_NEAR(w.h.engine().time.time - fifth, 3.0, 0.02);
    EXPECT_FALSE(w.Shown("TextOn"));
    EXPECT_TRUE(w.Shown("youWinText"));
    // The player picked horse 4, which came fifth: 1000 times 1.
    EXPECT_EQ(w.h.Find("Amount")->GetComponent<UIText>()->text, "1000 COINS ");
    EXPECT_EQ(w.horse(5).Place, kUnplaced) << "the last horse may still be running";
}

TEST(HorseRaceStrip, TheSquaresFollowThePlaceOrderOnceAHorseHasFinished) {
    RaceWorld w;
    w.game().StartRace(0);
    w.PlaceNose(w.horse(4), 0.5f);  // Red home first
    // Completion is measured at the nose, which is Radius ahead of the centre, so the radius is
    // taken off the halfway point. Both speeds are then set to 0 so that the two steps below do
    // not move the horse on.
    w.horse(2).newPos.x = w.startX() - w.horse(2).collisionSphere.Radius + (w.finishX() - w.startX()) * 0.5f;
    w.horse(2).Velocity = w.horse(2).newVelocity = 0;
    w.h.Step(2);
    const DrawList* list = w.h.engine().Module<Gui>().FrameDrawList();
    ASSERT_NE(list, nullptr);
    // These point into the frame's draw list, so they are read before another frame is stepped.
    // The width filter works because a square for six horses is (60 - 26) / 6, about 5.67 wide.
    std::vector<const DrawCommand*> squares;
    for (const DrawCommand& c : *list)
        if (c.kind == DrawCommand::Kind::Rect && c.rect.width < 10) squares.push_back(&c);
    ASSERT_EQ(squares.size(), 6u);
    const std::vector<std::string> order = Order(w.game());
    EXPECT_EQ(order.front(), "Red");
    for (size_t row = 0; row < squares.size(); ++row) {
        // Row and HorsesInfo index must name the same horse: after the sort Red is entry 0 and so
        // has the top square.
        const Horse& horse = *w.game().HorsesInfo[row].HorseScripts;
        SCOPED_TRACE(horse.Name);
        const MinimapSquare s = MinimapSquareAt(horse.TrackCompletionPercentage(), 6);
        // 480 × 800 screen: GUI units are pixels; the group sits at (2, 2)
        EXPECT_NEAR(squares[row]->rect.x, 2 + s.x, 1e-3f);
        EXPECT_NEAR(squares[row]->rect.y, 2 + MinimapRowY(int(row), 6), 1e-3f);
        // The horse's colour is applied twice, so a channel of 0.5 is drawn as 0.25, while 0 and 1
        // stay as they are.
        EXPECT_EQ(squares[row]->color, horse.MinimapColor * horse.MinimapColor) << "GUI and background colour";
    }
    EXPECT_NEAR(w.horse(2).TrackCompletionPercentage(), 0.5f, 1e-3f);
}

TEST(HorseRaceExit, CollectingBeforeThePlayersHorseFinishesGivesItTheLastPlace) {
    RaceWorld w;
    Landing landing;
    RegisterProbeSlotScene(w, landing);
    w.game().StartRace(2);
    for (int i : {0, 1, 3, 4, 5}) {
        w.PlaceNose(w.horse(i), 0.5f);
        w.h.Step();
    }
    // Green is set 5 short of the line, so it is still without a place when the button appears.
    w.PlaceNose(w.horse(2), -5);
    ASSERT_TRUE(w.h.StepUntil([&] { return w.Shown("buttoncollect"); }, 60 * 10));
    EXPECT_EQ(w.horse(2).Place, kUnplaced);
    const Rect r = w.h.Find("Collect")->GetComponent<UIButton>()->ScreenRect();
    // ClickAt counts y from the other edge than ScreenRect does, hence the flip by the screen
    // height of 800: a button centre at y = 120 is clicked at 680.
    w.h.ClickAt({r.x + r.width / 2, 800 - (r.y + r.height / 2)});
    w.h.Step();
    EXPECT_TRUE(landing.arrived);
    EXPECT_EQ(landing.carried, 1000) << "sixth pays the stake";
}

TEST(HorseRaceExit, LeavingWithFewerThanFivePlacedCarriesNothing) {
    RaceWorld w;
    Landing landing;
    RegisterProbeSlotScene(w, landing);
    w.game().StartRace(2);
    // With three horses home, Green could still come fourth, fifth or sixth, so no place can be
    // given to it on leaving, unlike after five finishes.
    for (int i : {0, 1, 3}) w.PlaceNose(w.horse(i), 0.5f);
    w.h.Step();
    w.game().Back();
    w.h.Step();
    EXPECT_TRUE(landing.arrived);
    EXPECT_EQ(landing.carried, 0);
}

TEST(HorseRaceCamera, TheCameraWaitsForTheHorseFollowsItAndStopsAtTheFinishLine) {
    RaceWorld w;
    Transform& camera = w.h.Find("Main Camera")->transform;
    const float startX = camera.position().x;
    w.game().StartRace(1);
    Horse& horse = w.horse(1);
    auto& follower = *w.h.Find("Main Camera")->GetComponent<CameraFollowHorse>();
    // Runs until the horse is within 0.05 of the camera's x, the last moment at which the camera
    // should still stand at its start.
    w.h.StepUntil([&] { return horse.transform().position().x >= startX - 0.05f; }, 60 * 10);
    EXPECT_FALSE(follower.startFollowing);
    EXPECT_EQ(camera.position().x, startX) << "still until the horse reaches it";
    ASSERT_TRUE(w.h.StepUntil([&] { return follower.startFollowing; }, 60));
    EXPECT_NEAR(camera.position().x, horse.transform().position().x, 0.1f) << "jumps to the horse";
    w.h.StepSeconds(2);
    EXPECT_NEAR(camera.position().x, horse.transform().position().x, 0.3f) << "and follows it";
    ASSERT_TRUE(w.h.StepUntil([&] { return camera.position().x >= w.finishX(); }, 60 * 60));
    // Exact equality on purpose: the camera must be set onto the line, not left wherever the last
    // frame carried it past.
    EXPECT_EQ(camera.position().x, w.finishX());
    EXPECT_FALSE(follower.horse) << "stopped for good";
    w.h.StepSeconds(2);
    EXPECT_EQ(camera.position().x, w.finishX());
    EXPECT_GT(horse.transform().position().x, w.finishX()) << "the horse runs on alone";
}

TEST(HorseRaceCamera, AFrameTimeOfZeroLeavesTheCameraWhereItIs) {
    RaceWorld w;
    w.game().StartRace(0);
    auto& follower = *w.h.Find("Main Camera")->GetComponent<CameraFollowHorse>();
    // Following is switched on by hand because no frame has brought the horse to the camera yet.
    follower.startFollowing = true;
    const Vec3 before = follower.transform().position();
    // A speed found by dividing by this frame time would be infinite or not a number, so both the
    // position and the speed are checked to be unchanged.
    follower.Update(0);
    EXPECT_EQ(follower.transform().position(), before);
    EXPECT_EQ(follower.cameraSpeed, 5);
}

TEST(HorseRaceBackground, TheBackgroundCoversTheScreenFromItsLeftEdge) {
    // One screen is taller than wide, 0.6 to 1, and one wider than tall, about 1.14 to 1, so the
    // picture is tested against both shapes.
    for (const Screen screen : {Screen{480, 800}, Screen{1024, 900}}) {
        SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
        test::SceneHarness h({.seed = 3, .screen = screen});
        h.LoadScene(std::string(scenes::kHorseRace), BuildHorseRace);
        h.Step();
        Camera& camera = *Camera::Main(h.engine());
        const Bounds bg = h.Find("Background")->GetComponent<SpriteRenderer>()->bounds();
        const Vec3 bottomLeft = camera.ViewportToWorldPoint({0, 0, 0}), topRight = camera.ViewportToWorldPoint({1, 1, 0});
        EXPECT_NEAR(bg.min().x, bottomLeft.x, 1e-3f) << "left edges meet";
        EXPECT_LE(bg.min().y, bottomLeft.y + 1e-3f);
        EXPECT_GE(bg.max().y, topRight.y - 1e-3f);
        // Only the left edges have to meet; on the other three sides the picture may reach beyond
        // the screen.
        EXPECT_GE(bg.max().x, topRight.x);
        // the rule itself: a wide picture is fitted by height, a tall one by width
        const auto tall = FitToCamera::FitFor(5, 0, float(screen.width), float(screen.height), 1, 1);
        // A camera size of 5 shows 10 units in height and 10 * width / height across: 6 on the
        // first screen, about 11.38 on the second. A picture of 1 by 1 must be scaled by at least
        // the larger of the two to leave no gap.
        EXPECT_GE(tall.scale, 10 * float(screen.width) / float(screen.height) - 1e-4f);
        EXPECT_GE(tall.scale, 10 - 1e-4f);
    }
}

TEST(HorseRaceTrack, TheTrackLiesEdgeToEdgeAndEndsPastTheFinishLine) {
    RaceWorld w;
    auto& track = *w.h.Find("TrackManager")->GetComponent<TrackManager>();
    Transform& t = track.transform();
    // At least two pieces are needed, or the edge check in the loop would never run.
    ASSERT_GT(t.childCount(), 1u);
    float width = 0;
    for (size_t i = 0; i < t.childCount(); ++i) {
        const Bounds b = t.GetChild(i).gameObject().GetComponent<SpriteRenderer>()->bounds();
        if (i > 0) {
            const Bounds before = t.GetChild(i - 1).gameObject().GetComponent<SpriteRenderer>()->bounds();
            EXPECT_NEAR(b.min().x, before.max().x, 1e-4f) << "piece " << i;
        }
        width += b.size().x;
    }
    // The pieces neither overlap nor leave gaps, so the sum of their widths is the track's whole
    // length.
    EXPECT_NEAR(track.TrackWidth(), width, 1e-4f);
    for (int i = 0; i < kHorseCount; ++i)
        EXPECT_LT(w.finishX() - w.horse(i).collisionSphere.Radius, track.TrackWidth())
            << "a runner that stops at the track's end has crossed the finish line";
}

TEST(HorseRaceRaces, EverySeededRaceGivesSixPlacesAndTheCollectButton) {
    test::SceneHarness h({.seed = 1, .frameTime = 1.0f / 30.0f});
    h.engine().scenes.Register(std::string(scenes::kHorseRace), BuildHorseRace);
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // Seeded before the load, so random numbers drawn while the scene is built or started
        // belong to the seed as well.
        h.engine().random.Seed(seed);
        h.engine().LoadSceneNow(scenes::kHorseRace);
        h.Step();
        Game& game = *h.engine().FindObjectOfType<Game>();
        game.StartRace(int(seed % kHorseCount));
        // The button can appear while the last horse is still running, so the counter is awaited
        // too: it stands at 7 once six places are given. The limit is 120 s at 30 frames a second.
        ASSERT_TRUE(h.StepUntil([&] { return game.tmp == kHorseCount + 1 && h.Find("buttoncollect"); }, 30 * 120));
        std::vector<int> places;
        for (const HorseInfo& info : game.HorsesInfo) places.push_back(info.HorseScripts->Place);
        // The array is sorted by place, so a place given twice or left out breaks this sequence.
        EXPECT_EQ(places, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    }
}

TEST(HorseRaceAutoplay, PicksAHorseWaitsForCollectAndGoesBack) {
    for (uint64_t seed : {11u, 12u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        RaceWorld w({.seed = seed, .frameTime = 1.0f / 30.0f});
        Landing landing;
        // Registered before autoplay starts, so the scene it goes back to exists by then.
        RegisterProbeSlotScene(w, landing);
        StartHorseRaceAutoplay(w.h.engine());
        double collectShownAt = -1;
        // The condition also notes when the button is first shown. Arrival is tested first,
        // because after it the race scene is gone.
        ASSERT_TRUE(w.h.StepUntil([&] {
            if (landing.arrived) return true;
            if (collectShownAt < 0 && w.Shown("buttoncollect")) collectShownAt = w.h.engine().time.time;
            return false;
        }, 30 * 120));
        EXPECT_GE(collectShownAt, 0) << "collect was pressed once it was shown";
        EXPECT_GE(landing.carried, 1000) << "every place pays at least the stake";
    }
}

TEST(HorseRaceDecoration, FinishTextWritesTheFirstHorsesUnsetPlaceOrPraznaWithoutAGame) {
    test::SceneHarness h({.seed = 2});
    const ObjectTemplate line{"Line", [](GameObject& o) { o.CreateChild("Textfinis").AddComponent<UIText>(); }};
    h.LoadScene("Decoration", [&](Scene& s) {
        GameObject& runner = s.CreateObject("Runner");
        runner.AddComponent<Horse>().Name = "Blue";
        s.CreateObject("Controller").AddComponent<Game>();
        s.CreateObject("FinishText").AddComponent<FinishText>().lineTemplate = line;
    });
    h.Step();
    GameObject* decoration = h.Find("FinishText");
    ASSERT_EQ(decoration->children().size(), 6u);
    // The runner never finished, so its place is still the largest int; that number ends in 47 and
    // takes "th", and the name follows without a space.
    for (const auto& copy : decoration->children())
        EXPECT_EQ(copy->transform.Find("Textfinis")->gameObject().GetComponent<UIText>()->text, "2147483647thBlue");

    // Without a Game there is nothing to read a horse from, so the script logs a word and makes no
    // copies.
    test::SceneHarness bare({.seed = 2});
    bare.LoadScene("Bare", [&](Scene& s) { s.CreateObject("FinishText").AddComponent<FinishText>().lineTemplate = line; });
    bare.Step();
    EXPECT_TRUE(bare.log().Contains("Prazna"));
    EXPECT_TRUE(bare.Find("FinishText")->children().empty());
}

}  // namespace
}  // namespace sundral
