// Turbo and quick stop: one seeded session of presses played with each of them on and off gives
// the same boards, wins, balance and store; a quick stop stops every reel in one frame, in index
// order, and ends the spin once.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/audio.h"
#include "core/clock.h"
#include "core/reduced_motion.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/pref_keys.h"
#include "profile/user_data.h"
#include "core/ui.h"
#include "slot/main/autoplay_panel.h"
#include "slot/main/olvar_slots.h"
#include "slot/main/plumtide_scene.h"
#include "slot/main/reel_turbo.h"
#include "slot/main/spin_press.h"
#include "slot/shared/autoplay_summary.h"
#include "tests/support/scene_harness.h"

namespace sundral {
namespace {

// Records the volume of every voice started, with the frame it started in.
class PlayLog final : public HeadlessAudio {
public:
    explicit PlayLog(Engine& engine) : HeadlessAudio(engine), engine_(engine) {}
    uint64_t Play(const AudioClip& clip, float volume, bool loop) override {
        plays.push_back({engine_.time.frameCount, volume});
        return HeadlessAudio::Play(clip, volume, loop);
    }
    struct Voice {
        uint64_t frame;
        float volume;
    };
    std::vector<Voice> plays;

private:
    Engine& engine_;
};

struct Session {
    // the board and line wins of every spin that stopped (paid and free), in turn
    std::vector<Board> boards;
    std::vector<float> wins;
    double balance = 0;
    int presses = 0;
    // every row of the preference store but the two switches under test
    std::map<std::string, std::string> store;
    // frames from the first press to the end of the session
    uint64_t frames = 0;
    // paid spins whose reels all stopped in the frame after the quick-stop press, in index order
    int stoppedAtOnce = 0;
};

std::map<std::string, std::string> StoreRows(SqlitePrefs& prefs) {
    std::map<std::string, std::string> rows;
    SqliteStatement row = prefs.Database()->Prepare("SELECT key, kind, value FROM prefs");
    while (row.Step() == 100 /* SQLITE_ROW */) {
        const std::string key = row.ColumnText(0);
        if (key == prefkeys::kTurbo || key == prefkeys::kQuickStop) continue;
        rows[key] = row.ColumnText(1) + ":" + row.ColumnText(2);
    }
    return rows;
}

// Plays `spins` presses of Spin, each followed 12 frames into its travel by a second press (which
// the machine refuses and counts whatever the settings, and which quick stop also acts on).
Session Play(ReelSpeedSettings settings, int spins) {
    test::SceneHarness h({.seed = 424242});
    auto prefs = std::shared_ptr<SqlitePrefs>(SqlitePrefs::Open(h.dataDir() / "prefs.sqlite", h.log()));
    h.engine().services.prefs = prefs;
    h.engine().services.clock = std::make_shared<ManualClock>(DateTime{kUnixEpochTicks + 18'000'000'000'000'000LL, DateTimeKind::Utc});
    auto audio = std::make_shared<PlayLog>(h.engine());
    h.engine().services.audio = audio;
    StoreReelSpeedSettings(*prefs, settings);
    h.LoadScene(std::string(kPlumtideScene), BuildPlumtide);
    h.Step(2);
    OlvarSlots& m = *h.FindBehaviour<OlvarSlots>("SlotCamera");
    UserData& p = *m.userData;
    // line play without the offers, which would ask the player mid-session
    p.nextBonus = 1 << 30;
    p.doubleWinEnabled = false;
    p.coins = p.fluxCoins = 100000;

    Session s;
    bool wasMoving = false;
    auto step = [&](int frames) {
        for (int i = 0; i < frames; ++i) {
            h.Step();
            const bool moving = ReelsMoving(m);
            if (wasMoving && !moving) {
                s.boards.push_back(m.faceIcons);
                s.wins.push_back(m.SpinTotal());
            }
            wasMoving = moving;
        }
    };
    auto press = [&] {
        const auto point = SpinButtonPoint(h.engine(), m);
        EXPECT_TRUE(point.has_value());
        if (!point) return;
        AutoplayPointer pointer;
        pointer.Press(h.engine(), *point);
        step(1);
        pointer.Release(h.engine());
    };
    const int pressesBefore = p.counterBonus;
    const uint64_t firstFrame = h.engine().time.frameCount;
    for (int spin = 0; spin < spins; ++spin) {
        // idle for half a second
        int idle = 0;
        for (int guard = 0; idle < 30 && guard < 60 * 120; ++guard) {
            idle = AutoplayPanel::TakesSpin(m, p) ? idle + 1 : 0;
            step(1);
        }
        press();
        step(1);
        EXPECT_TRUE(ReelsMoving(m)) << "spin " << spin << " did not start";
        step(11);
        EXPECT_TRUE(ReelsMoving(m)) << "spin " << spin << " stopped before the second press";
        // each reel's stop sound at its own volume, to tell the stops apart
        for (size_t r = 0; r < m.reelInfo.size(); ++r)
            if (auto* sound = m.reelInfo[r].reel->GetComponent<AudioSource>()) sound->volume = 0.1f * float(r + 1);
        const size_t playsBefore = audio->plays.size();
        // the frame in which the press goes down
        press();
        const uint64_t pressFrame = h.engine().time.frameCount;
        std::vector<float> stops;
        // the reels' stop sounds come first; the end of the spin may add a win's sound after them
        for (size_t i = playsBefore; i < audio->plays.size() && stops.size() < 5; ++i)
            if (audio->plays[i].frame == pressFrame) stops.push_back(audio->plays[i].volume);
        if (stops == std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f, 0.5f} && !ReelsMoving(m)) ++s.stoppedAtOnce;
        step(1);
    }
    step(60 * 10);
    EXPECT_TRUE(AutoplayPanel::TakesSpin(m, p));
    s.frames = h.engine().time.frameCount - firstFrame;
    s.balance = double(p.coins);
    s.presses = p.counterBonus - pressesBefore;
    h.engine().Shutdown();
    s.store = StoreRows(*prefs);
    return s;
}

TEST(ReelTurbo, TurboAndQuickStopChangeHowLongReelsTravelAndNothingElse) {
    constexpr int kSpins = 40;
    const Session plain = Play({}, kSpins);
    ASSERT_GE(plain.boards.size(), size_t(kSpins));
    EXPECT_EQ(plain.presses, 2 * kSpins + int(plain.boards.size()) - kSpins)
        << "every press counted, and every free spin (the second presses are refused)";
    EXPECT_EQ(plain.stoppedAtOnce, 0);
    int won = 0;
    for (float w : plain.wins) won += w > 0;
    EXPECT_GT(won, 5) << "the session must hold wins for the comparison to mean something";

    const struct {
        const char* name;
        ReelSpeedSettings settings;
    } variants[] = {{"turbo", {.turbo = true}}, {"quick stop", {.quickStop = true}}, {"both", {.turbo = true, .quickStop = true}}};
    for (const auto& v : variants) {
        SCOPED_TRACE(v.name);
        const Session s = Play(v.settings, kSpins);
        EXPECT_EQ(s.boards, plain.boards);
        EXPECT_EQ(s.wins, plain.wins);
        EXPECT_EQ(s.balance, plain.balance);
        EXPECT_EQ(s.presses, plain.presses);
        EXPECT_EQ(s.store, plain.store);
        EXPECT_LT(s.frames, plain.frames) << "the reels were seen travelling for less time";
        EXPECT_EQ(s.stoppedAtOnce, v.settings.quickStop ? kSpins : 0);
    }
}

TEST(ReelTurbo, TheSwitchesAreRememberedAndShownOnTheSettingsPanel) {
    // (turbo, quick stop and reduced motion: the settings panel's switches of our own)
    test::SceneHarness h;
    auto prefs = std::shared_ptr<SqlitePrefs>(SqlitePrefs::Open(h.dataDir() / "prefs.sqlite", h.log()));
    h.engine().services.prefs = prefs;
    h.LoadScene(std::string(kPlumtideScene), BuildPlumtide);
    h.Step(2);
    auto* turbo = h.FindBehaviour<ReelTurbo>("PlayerExtras");
    ASSERT_NE(turbo, nullptr);
    EXPECT_EQ(turbo->turboState->text, "OFF");
    // pressed on the settings panel, where a player presses them
    h.FindBehaviour<OlvarSlots>("SlotCamera")->Settings();
    for (const char* name : {"SettingsTurbo", "SettingsQuickStop", "SettingsReducedMotion"}) {
        auto* button = h.Find(name)->GetComponent<UIButton>();
        const Rect r = button->ScreenRect();
        h.ClickAt({r.x + r.width / 2, float(h.engine().screen.height) - (r.y + r.height / 2)});
    }
    EXPECT_EQ(turbo->turboState->text, "ON");
    EXPECT_EQ(turbo->quickStopState->text, "ON");
    // reduced motion is in force at once, and remembered
    EXPECT_TRUE(h.engine().runState.Get<MotionSettings>().reduced);
    EXPECT_EQ(prefs->GetInt(prefkeys::kReducedMotion), 1);
    const ReelSpeedSettings stored = LoadReelSpeedSettings(*prefs);
    EXPECT_TRUE(stored.turbo);
    EXPECT_TRUE(stored.quickStop);
    h.Step();
    OlvarSlots& m = *h.FindBehaviour<OlvarSlots>("SlotCamera");
    EXPECT_FLOAT_EQ(m.spinSpeed, 50 * turbo->turboFactor);
}

}  // namespace
}  // namespace sundral
