// The dice rules: roll descriptions, material paths and the faces of a d6 and a d10.
#include <gtest/gtest.h>

#include "bonus/dice/dice_rules.h"

namespace sundral {
namespace {

// A count of 0 marks the rows that must give no result. The number before the first d is the
// count, 1 if the text starts with d, and the kind ends at the next d: 3d6d8 is three d6. With no
// leading number the rest stays whole, as in d6d8.
TEST(DiceRules, ARollDescriptionGivesItsCountAndKind) {
    const struct {
        const char* text;
        int count;
        const char* kind;
        bool logged;
    } cases[] = {
        {"2d6", 2, "d6", false},
        {"d6", 1, "d6", false},
        {"2D6", 2, "d6", false},
        {"3d6d8", 3, "d6", false},
        {"d6d8", 1, "d6d8", false},
        {"0d6", 0, "", false},
        {"-1d6", 0, "", false},
        {"abc", 0, "", false},
        {"", 0, "", false},
        {"xd6", 0, "", true},
        {"99999999999d6", 0, "", true},
        {"101d6", 0, "", true},
        {"100d6", 100, "d6", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("\"") + c.text + "\"");
        std::string why;
        const auto spec = ParseRollDescription(c.text, &why);
        if (c.count == 0) {
            EXPECT_FALSE(spec) << "makes nothing";
        } else {
            ASSERT_TRUE(spec);
            EXPECT_EQ(spec->count, c.count);
            EXPECT_EQ(spec->kind, c.kind);
        }
        // Checked apart from the result, because some refusals are silent: 0d6 gives no reason,
        // while 101d6, one above the limit, does.
        EXPECT_EQ(!why.empty(), c.logged) << why;
    }
}

// The part before the hyphen becomes a folder if it is a die kind, with its case kept. The plain
// path follows as the fallback, and is the sole one for names such as red-dots or -d6.
TEST(DiceRules, AMaterialNameIsLookedForInItsKindsFolderFirst) {
    const struct {
        const char* name;
        std::vector<std::string> paths;
    } cases[] = {
        {"d6-red-dots", {"Materials/d6/d6-red-dots", "Materials/d6-red-dots"}},
        {"D10-blue", {"Materials/D10/D10-blue", "Materials/D10-blue"}},
        {"red-dots", {"Materials/red-dots"}},
        {"d6", {"Materials/d6"}},
        {"-d6", {"Materials/-d6"}},
    };
    for (const auto& c : cases) EXPECT_EQ(MaterialPaths(c.name), c.paths) << c.name;
}

TEST(DiceRules, EachFaceMatchesItsVectorWithinTheMarginOnly) {
    for (int side = 1; side <= 6; ++side) EXPECT_EQ(FaceUp(D6HitVector(side), D6HitVector, 0.45f), side);
    for (int side = 1; side <= 10; ++side) EXPECT_EQ(FaceUp(D10HitVector(side), D10HitVector, 0.45f), side);
    // FaceUp is given no number of sides, so the zero vector is what marks the end of a die's
    // list.
    EXPECT_EQ(D6HitVector(7), Vec3{}) << "zero ends the d6 list";
    EXPECT_EQ(D10HitVector(11), Vec3{}) << "zero ends the d10 list";
    const struct {
        const char* name;
        Vec3 up;
        int value;
    } cases[] = {
        {"tilted within the margin", {0.3f, 0.9f, -0.2f}, 5},
        {"exactly 0.45 off on one axis: no match", {0.45f, 1, 0}, 0},
        {"just inside 0.45", {0.449f, 1, 0}, 5},
        {"on an edge: no face within the margin", Vec3{1, 1, 0}.Normalized(), 0},
        {"on a corner", Vec3{1, 1, 1}.Normalized(), 0},
        // within the margin on every axis, but the differences add up to 1 or more
        {"the summed difference must stay below 1", {0.44f, 0.56f, 0.44f}, 0},
    };
    // The tilted row differs from face 5 by 0.3 + 0.1 + 0.2 = 0.6 and matches. The last row stays
    // within 0.45 on each axis but sums to 0.44 x 3 = 1.32, so it gives 0.
    for (const auto& c : cases) EXPECT_EQ(FaceUp(c.up, D6HitVector, 0.45f), c.value) << c.name;
    // of two faces within the margin, the nearer wins
    auto two = [](int side) -> Vec3 { return side == 1 ? Vec3{0, 1, 0} : side == 2 ? Vec3{0.3f, 0.9f, 0} : Vec3{}; };
    // The summed differences are 0.33 to side 1 and 0.07 to side 2, so the first match must not
    // end the search. The next line has 0.06 against 0.34, so the last match must not win either.
    EXPECT_EQ(FaceUp({0.25f, 0.92f, 0}, two, 0.45f), 2);
    EXPECT_EQ(FaceUp({0.05f, 0.99f, 0}, two, 0.45f), 1);
}

}  // namespace
}  // namespace sundral
