// The profile's sounds on the headless audio backend: the count-up clip replayed while the
// balance counts up, the coin one-shot on an uncounted win, and a looped source ended.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>

#include "core/audio.h"
#include "profile/user_data.h"
#include "profile/user_data_template.h"
#include "tests/profile/profile_world.h"

namespace sundral::test {
namespace {

// A silent 16-bit mono PCM WAV of this length.
void WriteWav(const std::filesystem::path& file, float seconds) {
    const uint32_t rate = 44100, frames = uint32_t(seconds * float(rate)), bytes = frames * 2;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::vector<char> silence(bytes, 0);
    out.write(silence.data(), std::streamsize(silence.size()));
}

// The scene harness has no asset roots of its own, so this engine is made directly, with the
// two sounds of the template in a temporary asset folder. It has no services at all.
class UserDataSound : public ::testing::Test {
protected:
    SharedDataDir assets;
    std::unique_ptr<Engine> engine;
    UserData* u = nullptr;

    void SetUp() override {
        WriteWav(assets.path() / "sounds/count_up.wav", 0.08f);
        WriteWav(assets.path() / "sounds/coin.wav", 0.4f);
        engine = std::make_unique<Engine>(EngineConfig{.logToStderr = false, .seed = 1, .assetRoots = {assets.path()}});
        engine->scenes.Register("Plumtide", [](Scene&) {});
        engine->LoadSceneNow("Plumtide");
        u = &EnsureUserData(*engine);
        Step();
    }
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f, false);
    }
    const std::vector<std::string>& Played() { return engine->Module<HeadlessAudio>().played(); }
    long Count(std::string_view clip) { return std::count(Played().begin(), Played().end(), clip); }
    AudioSource& Source() { return *u->gameObject().GetComponent<AudioSource>(); }
};

TEST_F(UserDataSound, TheCountUpSoundRepeatsUntilTheDisplayCatchesUpAndThenStops) {
    u->AddCoins(2000, true, 1);
    int frames = 0;
    while (u->fluxCoins < u->coins && frames < 2000) {
        Step();
        ++frames;
    }
    ASSERT_EQ(u->fluxCoins, u->coins);
    // a clip of 0.08 s lasts about five frames, so it is started again many times
    EXPECT_GE(Count("count_up"), frames / 10);
    const long afterCatchUp = Count("count_up");
    Step(30);
    EXPECT_EQ(Count("count_up"), afterCatchUp);
    EXPECT_FALSE(Source().isPlaying());
    EXPECT_EQ(Count("coin"), 0);
}

TEST_F(UserDataSound, AnUncountedWinPlaysTheCoinSoundOnce) {
    u->AddCoins(100, false, 1);
    EXPECT_EQ(Count("coin"), 1);
    Step(10);
    EXPECT_EQ(Count("coin"), 1);
    EXPECT_EQ(Count("count_up"), 0);
}

TEST_F(UserDataSound, ALoopedSourceIsEndedWhenTheDisplayCatchesUp) {
    Source().loop = true;
    u->AddCoins(300, true, 5);
    Step();
    ASSERT_TRUE(Source().isPlaying());
    for (int i = 0; i < 2000 && u->fluxCoins < u->coins; ++i) Step();
    Step();
    EXPECT_FALSE(Source().loop);
    EXPECT_FALSE(Source().isPlaying());
}

}  // namespace
}  // namespace sundral::test
