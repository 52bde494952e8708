// The music and effects volumes: dragged on the settings panel's sliders, heard as the game's own
// volume of each player times the setting of its kind (the spin music still fades from 0.6),
// muted by the switches, and remembered.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "core/audio.h"
#include "core/log.h"
#include "core/ui.h"
#include "profile/pref_keys.h"
#include "slot/main/volumes.h"
#include "slot/shared/ui_slider.h"
#include "tests/slot/main/machine_world.h"
#include "tests/support/press_object.h"

namespace sundral {
namespace {

using test::MachineWorld;

// Keeps what every voice is heard at now, by the clip it plays.
class HeardLog final : public HeadlessAudio {
public:
    explicit HeardLog(Engine& engine) : HeadlessAudio(engine) {}
    uint64_t Play(const AudioClip& clip, float volume, bool loop) override {
        const uint64_t voice = HeadlessAudio::Play(clip, volume, loop);
        clips[voice] = clip.name;
        return voice;
    }
    // the newest voice of a clip whose name holds `part`, and what it is heard at
    std::optional<float> Heard(std::string_view part) const {
        std::optional<float> heard;
        for (const auto& [voice, name] : clips)
            if (name.find(part) != std::string::npos) heard = VolumeOf(voice);
        return heard;
    }
    std::map<uint64_t, std::string> clips;
};

struct VolumeWorld : MachineWorld {
    explicit VolumeWorld(test::HarnessOptions options) : MachineWorld(std::move(options)) {
        audio = std::make_shared<HeardLog>(h.engine());
        h.engine().services.audio = audio;
    }
    UiSlider& Slider(std::string_view name) { return *h.FindBehaviour<UiSlider>(name); }
    // Presses the slider, drags the pointer to `value` of its length, lets go.
    void Drag(std::string_view name, float value) {
        UiSlider& slider = Slider(name);
        const Rect r = slider.hit->ScreenRect();
        const float y = float(h.engine().screen.height) - (r.y + r.height / 2);
        h.PressAt({r.x + r.width * 0.9f, y});
        h.Step(2);
        h.engine().input.Push({InputEvent::Kind::PointerMove, {r.x + r.width * value, y}});
        h.Step(2);
        h.ReleaseAt({r.x + r.width * value, y});
        h.Step(2);
    }
    std::shared_ptr<HeardLog> audio;
};

struct Folder {
    Folder() : path(std::filesystem::path(::testing::TempDir()) / "sundral-volumes") {
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~Folder() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

TEST(Volumes, EachKindIsHeardAtTheGamesOwnVolumeTimesItsSettingAndTheSettingIsRemembered) {
    Folder folder;
    {
        VolumeWorld w({.seed = 5, .dataDir = folder.path});
        w.MakeRich();
        ASSERT_TRUE(test::ClickObject(w.h, "Settings"));
        w.Drag("EffectsVolume", 0.5f);
        w.Drag("MusicVolume", 0.25f);
        EXPECT_EQ(w.Slider("MusicVolume").label->text, "25 %");
        const VolumeSettings stored = LoadVolumeSettings(*w.prefs);
        EXPECT_EQ(stored.effects, 50);
        EXPECT_EQ(stored.music, 25);
        w.slots().SettingsClose();

        ASSERT_TRUE(w.SpinAndStop());
        // the reels' stops are effects at the machine's table volume
        const float reelStop = w.slots().audioInfo[1].audioVolume;
        ASSERT_TRUE(w.audio->Heard("reel").has_value());
        EXPECT_FLOAT_EQ(*w.audio->Heard("reel"), reelStop * 0.5f);
        // the spin music is music: 0.6 from the spin's start, fading after five seconds
        AudioSource& music = *w.slots().backgroundSpinAudio;
        ASSERT_TRUE(w.audio->Heard("music_main").has_value());
        w.h.Step();
        EXPECT_FLOAT_EQ(*w.audio->Heard("music_main"), music.volume * 0.25f);
        w.h.StepSeconds(6);
        EXPECT_LT(music.volume, 0.6f) << "the game's own fade goes on";
        EXPECT_GT(music.volume, 0.0f);
        EXPECT_FLOAT_EQ(*w.audio->Heard("music_main"), music.volume * 0.25f);

        // the music switch is the music's mute
        w.slots().SettingsMusic();
        w.h.Step();
        EXPECT_EQ(*w.audio->Heard("music_main"), 0.0f);
        w.slots().SettingsMusic();
        w.h.Step();
        EXPECT_FLOAT_EQ(*w.audio->Heard("music_main"), music.volume * 0.25f);
    }
    VolumeWorld again({.seed = 6, .dataDir = folder.path});
    const AudioMix& mix = again.h.engine().runState.Get<AudioMix>();
    EXPECT_FLOAT_EQ(mix.effects, 0.5f);
    EXPECT_FLOAT_EQ(mix.music, 0.25f);
    again.slots().Settings();
    EXPECT_FLOAT_EQ(again.Slider("EffectsVolume").value, 0.5f);
    EXPECT_EQ(again.Slider("MusicVolume").label->text, "25 %");
}

TEST(Volumes, StoredVolumesOutsideTheirRangeReadAsTheNearestEnd) {
    Log log;
    auto prefs = SqlitePrefs::OpenInMemory(log);
    EXPECT_EQ(LoadVolumeSettings(*prefs).music, 100) << "nothing stored";
    prefs->SetInt(prefkeys::kMusicVolume, 250);
    prefs->SetInt(prefkeys::kEffectsVolume, -3);
    EXPECT_EQ(LoadVolumeSettings(*prefs).music, 100);
    EXPECT_EQ(LoadVolumeSettings(*prefs).effects, 0);
}

}  // namespace
}  // namespace sundral
