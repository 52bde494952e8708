// The profile object's life: made once per run from its template, whichever scene asks first,
// found by its tag and group names, and kept across scene loads.
#include <gtest/gtest.h>

#include "core/text_mesh.h"
#include "tests/profile/profile_world.h"

namespace sundral::test {
namespace {

TEST(UserDataLifetime, TheProfileIsMadeOnceAndKeptAcrossSceneLoads) {
    Launch run;
    Engine& engine = run.h.engine();
    UserData* made = nullptr;
    UserData* found = nullptr;
    float coinsSeenInBuilder = -1;
    // a scene builder asks for the profile and reads it at once, as the lobby and the slot
    // machine do while their objects are made
    engine.scenes.Register("Lobby", [&](Scene&) {
        made = &EnsureUserData(engine);
        coinsSeenInBuilder = made->coins;
    });
    engine.scenes.Register("Plumtide", [&](Scene&) { found = &EnsureUserData(engine); });

    ASSERT_TRUE(run.h.LoadScene("Lobby"));
    run.h.Step();
    EXPECT_FLOAT_EQ(coinsSeenInBuilder, 1000) << "the profile had not run its creation when the builder read it";
    made->AddCoins(25, false, 0);

    ASSERT_TRUE(engine.LoadScene("Plumtide"));
    run.h.Step(3);
    EXPECT_EQ(found, made);
    EXPECT_FLOAT_EQ(found->coins, 1025);
    EXPECT_EQ(engine.FindObjectsOfType<UserData>().size(), 1u);
    EXPECT_EQ(&made->gameObject().scene(), &engine.persistentScene());
    EXPECT_EQ(run.h.log().Count("UserData awake"), 1u);
    EXPECT_EQ(run.h.log().Count("UserData variable"), 1u);

    // the names and tag other scenes look the profile up by
    EXPECT_EQ(made->gameObject().name, "UserData(Clone)");
    EXPECT_EQ(engine.FindWithTag("Player"), &made->gameObject());
    EXPECT_EQ(engine.Find("CoinInfo"), made->objCoinInfo.Get());
    EXPECT_EQ(engine.Find("ExpInfo"), made->objExpInfo.Get());
    EXPECT_EQ(engine.Find("LevelInfo"), made->objLevelInfo.Get());
}

TEST(UserDataLifetime, AHiddenProfileIsStillFoundAndNotMadeTwice) {
    Launch run;
    UserData& first = run.Start();
    first.gameObject().SetActive(false);
    UserData& again = EnsureUserData(run.h.engine());
    EXPECT_EQ(&again, &first);
}

}  // namespace
}  // namespace sundral::test

namespace sundral::test {
namespace {

TEST(UserDataDisplays, EveryBalanceFitsTheCoinBoxAndAShortOneKeepsTheLabelsSize) {
    Launch run;
    Engine& engine = run.h.engine();
    engine.scenes.Register("Lobby", [&](Scene&) { EnsureUserData(engine); });
    ASSERT_TRUE(run.h.LoadScene("Lobby"));
    run.h.Step();
    UserData& p = *engine.FindObjectOfType<UserData>();
    TextMesh& label = *p.coinText.Get();
    const int own = label.fontSize;
    // the room from the label's start to the box's inner right edge, in world units
    constexpr float kRoom = 0.93f;

    int previous = own;
    for (float balance : {1000.0f, 9999.0f, 99999.0f, 288888.0f, 1234567.0f, 12345678.0f, 1e9f}) {
        p.fluxCoins = p.coins = balance;
        p.UpdateUserInfo();
        SCOPED_TRACE(label.text);
        const float width = label.bounds().size().x;
        EXPECT_GT(width, 0.0f);
        EXPECT_LE(width, kRoom);
        EXPECT_LE(label.fontSize, previous) << "a longer balance is never set larger";
        previous = label.fontSize;
    }
    p.fluxCoins = p.coins = 500;
    p.UpdateUserInfo();
    EXPECT_EQ(label.fontSize, own);
}

}  // namespace
}  // namespace sundral::test
