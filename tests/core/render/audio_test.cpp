// Sound: clip lengths from WAV headers, and audio players on the headless backend keeping
// "is playing" true for the clip's length of game time.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "core/audio.h"
#include "core/engine.h"
#include "core/resources.h"

namespace sundral {
namespace {

// A silent 16-bit mono WAV of `seconds` at 8000 Hz.
void WriteWav(const std::filesystem::path& file, float seconds) {
    // One mono frame is a single 16-bit sample of 2 bytes, so half a second gives 4000 frames and
    // 8000 bytes.
    const uint32_t rate = 8000, frames = uint32_t(seconds * rate), bytes = frames * 2;
    std::ofstream out(file, std::ios::binary);
    // Both helpers write the bytes as they lie in memory. WAV stores numbers with the low byte
    // first, so this relies on a little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out the 8 bytes written so far. The 36 are 4 for the WAVE tag, 24 for
    // the format chunk and 8 for the head of the data chunk.
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    // The format chunk holds 16 bytes in a fixed order: PCM, one channel, frames per second, bytes
    // per second, bytes per frame, bits per sample.
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    std::string silence(bytes, '\0');
    out.write(silence.data(), std::streamsize(silence.size()));
}

struct AudioFixture : ::testing::Test {
    // The process id keeps test processes that run at the same time out of each other's folder.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("sundral-audio-" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(dir / "sounds");
        WriteWav(dir / "sounds" / "half.wav", 0.5f);
        // The file starts with the right four letters but has no WAVE tag after them, so checking
        // the first tag alone would not be enough to reject it.
        std::ofstream(dir / "sounds" / "broken.wav") << "RIFFnot really";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

TEST_F(AudioFixture, AWavHeaderGivesTheClipsLengthAndABrokenFileGivesNone) {
    auto info = ReadAudioFileInfo(dir / "sounds" / "half.wav");
    ASSERT_TRUE(info);
    EXPECT_NEAR(info->length, 0.5f, 1e-4);
    EXPECT_EQ(info->frequency, 8000);
    EXPECT_EQ(info->channels, 1);
    EXPECT_FALSE(ReadAudioFileInfo(dir / "sounds" / "broken.wav"));
    EXPECT_FALSE(ReadAudioFileInfo(dir / "missing.wav"));
}

// An engine whose first asset root is the temporary folder, with one audio player on the clip.
struct PlayerFixture : AudioFixture {
    std::unique_ptr<Engine> engine;
    AudioSource* source = nullptr;
    void Build(bool loop, bool playOnAwake) {
        EngineConfig config;
        config.logToStderr = false;
        config.assetRoots = {dir};
        engine = std::make_unique<Engine>(config);
        // The scene function refers to the parameters of Build, so it may run only while Build
        // does. That is why the scene is loaded here and not left to the tests.
        engine->scenes.Register("Sound", [&](Scene& s) {
            source = &s.CreateObject("Speaker").AddComponent<AudioSource>();
            source->clip = s.engine().Module<Resources>().LoadAudioClip("sounds/half");
            source->loop = loop;
            source->playOnAwake = playOnAwake;
        });
        engine->LoadSceneNow("Sound");
        Step(1);
    }
    // Time advances by a fixed 1/60 s a frame, so the tests measure game time and never wait for a
    // real clock.
    void Step(int frames) {
        for (int i = 0; i < frames; ++i) engine->Step(1.0f / 60.0f, false);
    }
    // Adding a half rounds to the nearest frame, so a product that falls just under a whole number
    // does not lose one.
    void StepSeconds(double seconds) { Step(int(seconds * 60 + 0.5)); }
    // The engine goes before the folder it takes its assets from is deleted.
    void TearDown() override {
        engine.reset();
        AudioFixture::TearDown();
    }
};

TEST_F(PlayerFixture, AClipPlaysForItsLengthOfGameTime) {
    Build(false, true);
    ASSERT_TRUE(source->clip);
    EXPECT_TRUE(source->isPlaying()) << "play on awake starts it on the first frame";
    StepSeconds(0.4);
    EXPECT_TRUE(source->isPlaying());
    // With the frame stepped in Build this makes 1 + 24 + 9 = 34 frames, about 0.57 s, which is
    // past the clip's 0.5 s. The check before it came at 25 frames, about 0.42 s.
    StepSeconds(0.15);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(PlayerFixture, ALoopPlaysUntilStoppedAndStopEndsOneShotsToo) {
    Build(true, false);
    EXPECT_FALSE(source->isPlaying());
    source->Play();
    source->PlayOneShot(source->clip);
    // Two seconds are four lengths of the clip, so only the loop can still be playing.
    StepSeconds(2);
    EXPECT_TRUE(source->isPlaying());
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(PlayerFixture, LongPlayKeepsTheHeadlessBackendsMemoryFlat) {
    Build(false, false);
    auto& audio = engine->Module<HeadlessAudio>();
    // a soak's worth of one-shots, each ended before the next
    for (int i = 0; i < 30000; ++i) {
        source->PlayOneShot(source->clip);
        // The clock moves on every hundredth pass only. One second is twice the clip's length, so
        // the shots started up to then have run out before the next batch.
        if (i % 100 == 0) StepSeconds(1);
    }
    // The list of names may grow to twice the kept number before it is cut back, so its size is
    // checked against a range and not one value.
    EXPECT_LE(audio.played().size(), 2 * HeadlessAudio::kPlayedKept);
    EXPECT_GE(audio.played().size(), HeadlessAudio::kPlayedKept) << "the newest names are kept";
    source->Play();
    EXPECT_TRUE(source->isPlaying()) << "a voice started after the clean-up plays";
}

TEST_F(PlayerFixture, MuteSilencesAPlayingVoiceWithoutStoppingIt) {
    Build(true, true);
    auto& audio = engine->Module<HeadlessAudio>();
    ASSERT_EQ(audio.played().size(), 1u);
    source->mute = true;
    Step(1);
    EXPECT_TRUE(source->isPlaying());
    EXPECT_EQ(source->EffectiveVolume(), 0);
}

TEST_F(PlayerFixture, HidingThePlayersObjectStopsIt) {
    Build(true, true);
    // No frame is stepped after this, so the voice must stop at once. The clip loops and could not
    // have ended by itself.
    source->gameObject().SetActive(false);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
}  // namespace sundral
