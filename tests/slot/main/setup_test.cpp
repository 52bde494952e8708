// OlvarSlots' creation and first frame: their order and log lines, the profile made when no scene
// made it and found by its tag, the return from an external game, and a machine without symbols.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "core/camera.h"
#include "core/sprite.h"
#include "core/text_mesh.h"
#include "slot/rules/machine_config.h"
#include "tests/slot/main/machine_world.h"

namespace sundral {
namespace {

using test::MachineWorld;

// Index of the first log line that is exactly `text`, or -1.
long LineIndex(const Log& log, std::string_view text) {
    const auto& lines = log.Lines();
    auto it = std::find_if(lines.begin(), lines.end(), [&](const LogLine& l) { return l.text == text; });
    return it == lines.end() ? -1 : long(it - lines.begin());
}

MachineConfig PlumtideConfig() {
    auto loaded = LoadMachineConfig(std::filesystem::path(SUNDRAL_SOURCE_DIR) / "assets" / "config" / "plumtide.json");
    EXPECT_TRUE(loaded) << loaded.error;
    return loaded ? *loaded.config : MachineConfig{};
}

// The machine alone on a camera away from the origin: no scene object makes the profile.
void BuildBareMachine(Scene& scene) {
    GameObject& camera = scene.CreateObject("SlotCamera");
    camera.transform.localPosition = {1, 2, -10};
    camera.AddComponent<Camera>();
    camera.AddComponent<OlvarSlots>().Configure(PlumtideConfig());
}

TEST(Setup, CreationAndTheFirstFrameRunInOrderAndLeaveTheMachineReady) {
    MachineWorld w;
    OlvarSlots& m = w.slots();
    const Log& log = w.h.log();
    const long awake = LineIndex(log, "awake"), varable = LineIndex(log, "varable"), start = LineIndex(log, "start"),
               flag = LineIndex(log, "userData.isDoubleWinScene False");
    ASSERT_GE(awake, 0);
    EXPECT_LT(awake, varable);
    EXPECT_LT(varable, start);
    EXPECT_LT(start, flag);

    EXPECT_TRUE(m.iconsSet);
    EXPECT_EQ(m.prevIconCount, 30);
    EXPECT_EQ(m.lineCount, 20);
    EXPECT_EQ(m.slotCamera.Get(), &m.gameObject());
    ASSERT_TRUE(m.background);
    EXPECT_EQ(m.background->name, "Classic Background");
    EXPECT_FLOAT_EQ(m.slotCamera->GetComponent<Camera>()->aspect, 0.5859375f);
    EXPECT_EQ(m.spriteSize, m.reelInfo[0].slotOrder[0].size.x);
    EXPECT_EQ(m.spriteSizeY, m.reelInfo[0].slotOrder[0].size.y);
    EXPECT_TRUE(w.h.engine().input.simulateMouseWithTouches);
    // every button's released look is the picture it shows
    ASSERT_EQ(m.buttonInfo.size(), 13u);
    for (const auto& b : m.buttonInfo) {
        ASSERT_TRUE(b.sprite);
        EXPECT_EQ(b.buttonUp, b.sprite->GetComponent<SpriteRenderer>()->sprite) << b.sprite->name;
        EXPECT_TRUE(b.buttonDown) << b.sprite->name;
    }
    // the displays: 20 lines, 1 coin a line, 20 in all, nothing won yet
    const std::pair<const char*, const char*> shown[] = {
        {"LineCountText", "20"}, {"BetAmountText", "1"}, {"TotalBetText", "20"}, {"TotalWinText", ""}};
    for (const auto& [name, text] : shown) EXPECT_EQ(w.h.Find(name)->GetComponent<TextMesh>()->text, text) << name;
}

TEST(Setup, TheMachineMakesTheProfileWhenNoSceneDidAndFindsItByItsTag) {
    MachineWorld w({.seed = 7}, BuildBareMachine);
    GameObject* made = w.h.engine().Find("UserData(Clone)");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->tag, "Player");
    EXPECT_EQ(made->transform.position(), (Vec3{1, 2, -10})) << "made at the machine's position";
    EXPECT_EQ(&w.slots().userData->gameObject(), made);

    // the next load of the scene finds the kept profile instead of making another
    w.h.LoadScene("Plumtide");
    w.h.Step();
    EXPECT_EQ(w.h.engine().FindGameObjectsWithTag("Player").size(), 1u);
    EXPECT_EQ(&w.slots().userData->gameObject(), made);
}

TEST(Setup, ComingBackFromAnExternalGameClearsItsFlagAndTheInterstitialCount) {
    MachineWorld w;
    w.profile().inExternalBonusGame = true;
    w.profile().interstitialBonusCounter = 3;
    w.h.LoadScene("Plumtide");
    w.h.Step();
    EXPECT_FALSE(w.profile().inExternalBonusGame);
    EXPECT_EQ(w.profile().interstitialBonusCounter, 0);
}

TEST(Setup, AMachineWithoutSymbolsSpinsBlankReelsThatWinNothing) {
    MachineWorld w({.seed = 7}, [](Scene& scene) {
        BuildBareMachine(scene);
        scene.Find("SlotCamera")->GetComponent<OlvarSlots>()->iconInfo.clear();
    });
    OlvarSlots& m = w.slots();
    const float coins = w.profile().coins;
    ASSERT_TRUE(w.SpinAndStop());
    EXPECT_EQ(m.SpinTotal(), 0);
    EXPECT_EQ(w.profile().coins, coins - 20);
    for (const auto& reel : m.reelInfo)
        for (const auto& cell : reel.slotOrder) EXPECT_FALSE(cell.sprite->GetComponent<SpriteRenderer>()->sprite);
}

}  // namespace
}  // namespace sundral
