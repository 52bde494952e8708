// The scene "demoDice": the tap and the throw, the dice's release and reading in Bullet, the
// result, gravity and the carrier on the way back, and visits that follow one another.
#include <gtest/gtest.h>

#include "core/mesh.h"
#include "core/resources.h"
#include "core/ui.h"
#include "tests/bonus/dice/dice_world.h"

namespace sundral {
namespace {

using test::DiceWorld;

// Runs the dice scene frame by frame and checks what a player sees and is paid. A DiceWorld loads
// the scene and hands out its AppDemo, the dice registry and the carried coins; a test steps
// frames, taps, waits and then reads the registry. The usual order is one Step before the first
// Tap, then FinishRoll, WaitUntilStill and two more frames before the values are read, because the
// end of a roll does not mean that the dice lie still. Leaving goes through Back, after which the
// carrier holds a thousand times the pips.
TEST(DiceScene, ATapBeforeTheFirstDiceStepOrOutsideThePlayAreaThrowsNothing) {
    DiceWorld w;
    // the press reaches the first frame, before the Dice step has cleared the app-start flag
    w.h.PressAt({240, 400});
    w.h.Step();
    w.h.ReleaseAt({240, 400});
    w.h.Step();
    EXPECT_FALSE(w.app().diceRolledFlag);
    EXPECT_TRUE(w.registry().allDice.empty());
    // With {30, 770} accepted below, x = 10 and y = 790 lie 20 units beyond those two edges; the
    // third point sits near the opposite corner, so the far edges are probed too.
    for (Vec2 outside : {Vec2{10, 400}, Vec2{240, 790}, Vec2{475, 10}}) {
        w.Tap(outside);
        EXPECT_FALSE(w.app().diceRolledFlag) << outside.x << ", " << outside.y;
    }
    // the rectangle's edges count
    w.Tap({30, 800 - 30});
    EXPECT_TRUE(w.app().diceRolledFlag);
}

TEST(DiceScene, ATapThrowsTwoDiceAQuarterSecondApartAndOnlyOncePerVisit) {
    DiceWorld w;
    w.h.Step();
    w.Tap();
    ASSERT_TRUE(w.app().diceRolledFlag);
    ASSERT_EQ(w.registry().allDice.size(), 2u);
    EXPECT_FALSE(w.h.Find("TapHereText"));
    std::vector<double> shownAt;
    // Notes the engine time at which each die is first seen active. Starting at shownAt.size()
    // keeps a die from being noted again in later frames, and checking before the Step counts a
    // die that the tap itself has shown. Sixty frames bound the wait.
    for (int frame = 0; frame < 60 && shownAt.size() < 2; ++frame) {
        for (size_t i = shownAt.size(); i < 2; ++i)
            if (w.registry().allDice[i].gameObject->IsActiveSelf()) shownAt.push_back(w.h.engine().time.time);
        w.h.Step();
    }
    ASSERT_EQ(shownAt.size(), 2u);
    // A release can only be seen on a frame, so the gap of 0.25 s, 15 frames, may be off by one
    // frame and a half.
    EXPECT_NEAR(shownAt[1] - shownAt[0], 0.25, 1.5 / 60) << "released one after the other";
    ASSERT_TRUE(w.FinishRoll());
    ASSERT_TRUE(w.WaitUntilStill());
    w.h.Step(2);
    const auto values = w.Values();
    for (int v : values) EXPECT_TRUE(v >= 1 && v <= 6) << v;
    EXPECT_EQ(w.h.Find("endText") != nullptr, true);
    EXPECT_EQ(w.h.Find("startText"), nullptr);
    const auto* score = w.h.engine().scene().FindIncludingInactive("scoreText")->GetComponent<UIText>();
    // Faces 3 and 5, for example, must read "8000".
    EXPECT_EQ(score->text, std::to_string(1000 * (values[0] + values[1])));
    const auto played = w.audio->played();
    EXPECT_EQ(std::count(played.begin(), played.end(), "dice_roll"), 1);
    EXPECT_EQ(std::count(played.begin(), played.end(), "win_small"), 1) << "the end sound once";
    // A second throw that replaced both dice would still leave two in the list, so the object's
    // identity is kept and compared as well as the count.
    auto* first = w.registry().allDice[0].gameObject.Get();
    w.Tap();
    EXPECT_EQ(w.registry().allDice.size(), 2u);
    EXPECT_EQ(w.registry().allDice[0].gameObject.Get(), first) << "no second throw";
}

TEST(DiceScene, GravityIsSixtyFromTheFirstFrameUntilBackAndBackCarriesTheValue) {
    DiceWorld w;
    EXPECT_EQ(Physics::Of(w.h.engine()).gravity, kNormalGravity);
    w.h.Step();
    EXPECT_EQ(Physics::Of(w.h.engine()).gravity, kDiceGravity);
    w.Tap();
    ASSERT_TRUE(w.FinishRoll());
    ASSERT_TRUE(w.WaitUntilStill());
    w.h.Step(2);
    EXPECT_EQ(Physics::Of(w.h.engine()).gravity, kDiceGravity);
    // Copied out before Back, since the dice belong to the visit that ends there.
    const auto values = w.Values();
    w.app().Back();
    // No frame runs between Back and these two reads, so Back itself has to restore gravity and
    // fill the carrier; the scene changes only with the next Step.
    EXPECT_EQ(Physics::Of(w.h.engine()).gravity, kNormalGravity);
    EXPECT_EQ(w.carrier(), 1000.0f * float(values[0] + values[1]));
    w.h.Step();
    EXPECT_EQ(w.h.engine().scene().name(), "Plumtide");
}

TEST(DiceScene, TheValueIsAThousandTimesThePipsOfTheDiceOfAKind) {
    DiceWorld w;
    w.h.Step();
    Dice::Roll(w.h.engine(), "2d6", "d6-red-dots", {0, 8, 0}, {});
    ASSERT_EQ(w.registry().allDice.size(), 2u);
    // The pips are written by hand and no frame runs before they are read, so physics cannot
    // replace them: (3 + 5) * 1000 = 8000. Asking for d10, of which none were made, gives 0.
    w.registry().allDice[0].die->value = 3;
    w.registry().allDice[1].die->value = 5;
    EXPECT_EQ(Dice::Value(w.h.engine(), ""), 8000);
    EXPECT_EQ(Dice::Value(w.h.engine(), "d6"), 8000);
    EXPECT_EQ(Dice::Value(w.h.engine(), "d10"), 0);
    Dice::Roll(w.h.engine(), "d10", "", {0, 8, 0}, {});
    EXPECT_TRUE(w.h.log().Contains("Prefab d10 not found!"));
    EXPECT_EQ(w.registry().allDice.size(), 2u);
    Dice::Roll(w.h.engine(), "xd6", "", {0, 8, 0}, {});
    EXPECT_TRUE(w.h.log().Contains("DICE: no dice made for \"xd6\""));
    // The roll was never stepped to its end, so Clear must drop the rolling flag itself instead of
    // waiting for the dice to rest.
    Dice::Clear(w.h.engine());
    EXPECT_TRUE(w.registry().allDice.empty());
    EXPECT_FALSE(w.registry().rolling);
}

// Each side placed up on the floor and left to rest reads that side: the texture's faces, the
// mesh and the table agree.
TEST(DiceScene, EachSidePlacedUpOnTheFloorReadsThatSide) {
    // Indexed by side, with entry 0 as padding. Opposite faces add up to 7 and need turns half a
    // circle apart: 1 and 6, 3 and 4, 2 and 5.
    const Vec3 turns[7] = {{}, {-90, 0, 0}, {180, 0, 0}, {0, 0, -90}, {0, 0, 90}, {0, 0, 0}, {90, 0, 0}};
    for (int side = 1; side <= 6; ++side) {
        SCOPED_TRACE("side " + std::to_string(side));
        // A new world for each side, so the die of the previous side is not on the floor.
        DiceWorld w;
        w.h.Step();
        GameObject* die = Dice::MakeDie(w.h.engine(), "d6", {0, 1.6f, 0}, turns[side], {3, 3, 3}, "d6-red-dots");
        ASSERT_NE(die, nullptr);
        // the face pointing up in world space is the table's vector turned by the die's rotation
        EXPECT_NEAR((die->transform.rotation() * D6HitVector(side) - Vec3{0, 1, 0}).Length(), 0, 1e-4f);
        w.h.StepSeconds(1);
        EXPECT_EQ(die->GetComponent<Die>()->value, side);
        // the face's picture: the atlas cell of `side` is on the triangles facing +y
        const auto mesh = die->GetComponent<MeshFilter>()->mesh;
        // The mesh's vertices are in the die's own space, so world up is brought into that space
        // instead of turning every vertex.
        const Vec3 up = die->transform.rotation().Inverse() * Vec3{0, 1, 0};
        int found = 0;
        // Vertices come four to a face, and v and v + 2 are opposite corners, so their average is
        // the face's centre. A dot product of 0.99 or more keeps only the face pointing up; if
        // none does, found stays 0 and the check fails.
        for (size_t v = 0; v < mesh->vertices.size(); v += 4) {
            const Vec3 centre = (mesh->vertices[v] + mesh->vertices[v + 2]) * 0.5f;
            if (Vec3::Dot(centre.Normalized(), up) < 0.99f) continue;
            const Vec2 uv = (mesh->uv[v] + mesh->uv[v + 2]) * 0.5f;
            // The atlas has three columns and two rows, counted from the top, while uv.y grows
            // upwards, hence 1 - uv.y. A cell centre at (0.5, 0.25) gives column 1, row 1, and so
            // side 5.
            const int col = int(uv.x * 3), row = int((1 - uv.y) * 2);
            found = row * 3 + col + 1;
        }
        EXPECT_EQ(found, side);
    }
}

// Seeded throws as a player makes them: every die comes to rest inside the tray showing a face.
TEST(DiceScene, SeededThrowsAllComeToRestInsideTheTrayShowingAFace) {
    DiceWorld w(7);
    w.h.Step();
    int throws = 0;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
        // Reseeding before each tap ties the throw to the seed named in a failure, not to how many
        // random numbers earlier throws drew.
        w.h.engine().random.Seed(seed);
        AppDemo& app = w.app();
        // A visit allows one throw; clearing the flag by hand lets the same world throw 200 times.
        app.diceRolledFlag = false;
        w.Tap();
        ASSERT_TRUE(app.diceRolledFlag) << "seed " << seed;
        ASSERT_TRUE(w.FinishRoll(30)) << "seed " << seed;
        ASSERT_TRUE(w.WaitUntilStill()) << "seed " << seed;
        w.h.Step(2);
        for (const RollingDie& d : w.registry().allDice) {
            const Vec3 p = d.gameObject->transform.position();
            EXPECT_TRUE(std::fabs(p.x) < 12 && std::fabs(p.z) < 20 && p.y > 0 && p.y < 14)
                << "seed " << seed << " at " << p.x << ", " << p.y << ", " << p.z;
            EXPECT_TRUE(d.die->value >= 1 && d.die->value <= 6) << "seed " << seed << " value " << d.die->value;
        }
        ++throws;
    }
    EXPECT_EQ(throws, 200);
}

// The registries are shared for the run; each visit forgets the dice of the one before.
TEST(DiceScene, AVisitLeftBeforeTheThrowPaysNothingWhateverTheVisitBefore) {
    DiceWorld w;
    w.h.Step();
    w.Tap();
    ASSERT_TRUE(w.FinishRoll());
    // Shows that there was something to pay; with a value of 0 the last check would pass for no
    // reason.
    ASSERT_GT(Dice::Value(w.h.engine(), ""), 0);
    w.LeaveAndComeBack();
    w.app().Back();
    EXPECT_EQ(w.carrier(), 0) << "the earlier visit's dice are not paid again";
}

TEST(DiceScene, AVisitLeftInMidThrowLeavesTheNextVisitToThrowAndPayNormally) {
    DiceWorld w;
    w.h.Step();
    w.Tap();
    // Three frames are 0.05 s, well short of the quarter second between releases, so the second
    // die is still waiting.
    w.h.Step(3);
    ASSERT_TRUE(w.registry().rolling);
    ASSERT_FALSE(w.registry().rollQueue.empty()) << "left with a die still queued";
    w.LeaveAndComeBack();
    EXPECT_TRUE(w.registry().allDice.empty());
    w.h.Step();
    EXPECT_FALSE(w.registry().rolling) << "the new visit's first Dice step clears the flag";
    w.Tap();
    ASSERT_TRUE(w.app().diceRolledFlag);
    ASSERT_TRUE(w.FinishRoll());
    ASSERT_TRUE(w.WaitUntilStill());
    w.h.Step(2);
    const auto values = w.Values();
    ASSERT_EQ(values.size(), 2u);
    w.app().Back();
    EXPECT_EQ(w.carrier(), 1000.0f * float(values[0] + values[1]));
    // Two dice show at least 1 each, so 2000 is the least a real throw pays; the equality above
    // would also hold for dice that were never read.
    EXPECT_GE(w.carrier(), 2000);
}

TEST(DiceScene, AMaterialMissIsNotCachedAndIsTriedAgain) {
    DiceWorld w;
    std::vector<std::string> asked;
    bool available = false;
    // The flag and the list are captured by reference, so flipping the flag later changes the
    // answer without a new loader, and an unchanged list size means that the cache answered.
    Dice::SetMaterialLoader(w.h.engine(), [&](Engine&, const std::string& path) -> std::shared_ptr<Material> {
        asked.push_back(path);
        return available && path == "Materials/d6-blue" ? std::make_shared<Material>() : nullptr;
    });
    EXPECT_EQ(Dice::material(w.h.engine(), "d6-blue"), nullptr);
    EXPECT_EQ(asked, (std::vector<std::string>{"Materials/d6/d6-blue", "Materials/d6-blue"}));
    available = true;
    const auto found = Dice::material(w.h.engine(), "d6-blue");
    EXPECT_NE(found, nullptr) << "tried again";
    // Two paths on the miss and two on the second try, where the first path fails again and the
    // second succeeds, make four.
    EXPECT_EQ(asked.size(), 4u);
    EXPECT_EQ(Dice::material(w.h.engine(), "d6-blue"), found);
    EXPECT_EQ(asked.size(), 4u) << "a found material is cached";
    // the shipped file
    Dice::SetMaterialLoader(w.h.engine(), nullptr);
    const auto shipped = Dice::material(w.h.engine(), "d6-red-dots");
    ASSERT_NE(shipped, nullptr);
    EXPECT_NE(shipped->mainTexture, nullptr);
}

}  // namespace
}  // namespace sundral
