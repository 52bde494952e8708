// A run of the scene "demo" for the wheel's tests: the scene harness with a fixed seed, the real
// SQLite store, a clock the test sets, a setup of the test's own (or the shipped file), and the
// scene loaded and started.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "bonus/wheel/spin_turn_timer.h"
#include "bonus/wheel/spin_wheel.h"
#include "bonus/wheel/ui_manager.h"
#include "bonus/wheel/wheel_parts.h"
#include "bonus/wheel/wheel_scene.h"
#include "bonus/wheel/wheel_setup.h"
#include "core/audio.h"
#include "core/clock.h"
#include "core/engine.h"
#include "core/prefs.h"
#include "core/sprite.h"
#include "core/ui.h"
#include "platform/sqlite/sqlite_prefs.h"
#include "profile/carriers.h"
#include "profile/user_data.h"
#include "tests/support/scene_harness.h"

namespace sundral::test {

// 2026-03-14 12:00:00 local time
inline DateTime WheelTestNow() { return *DateTime::FromCivil(2026, 3, 14, 12, 0, 0, DateTimeKind::Local); }

// A setup whose sixteen prizes are all the same, with the shipped icons.
inline SpinWheelSetup UniformSetup(RewardType type, int quantity, bool freeTurn, bool paidTurn) {
    SpinWheelSetup s;
    s.speed = 3;
    s.freeTurn = freeTurn;
    s.paidTurn = paidTurn;
    for (RewardItem& prize : s.rewarItem)
        prize = {.icon = type == RewardType::Coin ? "sprites/wheel/icons/coin.svg" : "sprites/wheel/icons/diamond.svg",
                 .rewardQuantity = quantity,
                 .rewardType = type};
    return s;
}

struct WheelWorldOptions {
    uint64_t seed = 20260314;
    // the shipped assets/config/wheel.json when unset
    std::optional<SpinWheelSetup> setup;
    // called with the store before the scene loads
    std::function<void(Prefs&)> storeBefore;
};

class WheelWorld {
public:
    explicit WheelWorld(WheelWorldOptions options = {}) : h(HarnessOptions{.seed = options.seed}) {
        prefs = SqlitePrefs::Open(h.dataDir() / "prefs.sqlite", h.log());
        h.engine().services.prefs = prefs;
        clock = std::make_shared<ManualClock>(WheelTestNow());
        h.engine().services.clock = clock;
        audio = std::make_shared<HeadlessAudio>(h.engine());
        h.engine().services.audio = audio;
        if (options.storeBefore) options.storeBefore(*prefs);
        if (options.setup) SpinWheelSetup::SetInstance(h.engine(), *options.setup);
        h.engine().scenes.Register(std::string(kWheelScene), BuildWheelScene);
        h.LoadScene(std::string(kWheelScene));
        // the first frame runs every Start
        h.Step();
        // the tests count the wheel's sequences: the profile's ads manager, which waits for the
        // consent step in a sequence of its own, is taken out of the count
        if (auto* profile = h.engine().FindObjectOfType<UserData>(); profile && profile->ads)
            h.engine().DestroyImmediate(*profile->ads);
    }

    SpinWheel& wheel() { return *h.FindBehaviour<SpinWheel>("SpinWheel"); }
    UIManager& manager() { return *h.FindBehaviour<UIManager>("UIManager"); }
    const SpinWheelSetup& setup() { return SpinWheelSetup::Instance(h.engine()); }
    float carrier() { return WheelScore::Class(h.engine().runState).coins; }
    UIButton* Button(std::string_view name) {
        GameObject* o = h.engine().scene().FindIncludingInactive(name);
        return o ? o->GetComponent<UIButton>() : nullptr;
    }
    bool Shown(std::string_view name) {
        GameObject* o = h.engine().scene().FindIncludingInactive(name);
        return o && o->IsActiveInHierarchy();
    }
    // Clicks a shown UI element through the pointer, as a player does.
    void Click(std::string_view name) {
        GameObject* o = h.engine().scene().FindIncludingInactive(name);
        ASSERT_NE(o, nullptr) << name;
        auto* element = o->GetComponent<UIElement>();
        ASSERT_NE(element, nullptr) << name;
        const Rect r = element->ScreenRect();
        h.ClickAt({r.x + r.width / 2, float(h.engine().screen.height) - (r.y + r.height / 2)});
    }
    // Runs frames until the spin under way has ended (false if it did not within a minute).
    bool FinishSpin() {
        return h.StepUntil([&] { return !wheel().spinning; }, 60 * 60);
    }
    std::string TextOf(std::string_view name) {
        GameObject* o = h.engine().scene().FindIncludingInactive(name);
        auto* t = o ? o->GetComponent<UIText>() : nullptr;
        return t ? t->text : std::string("<no text " + std::string(name) + ">");
    }

    SceneHarness h;
    std::shared_ptr<Prefs> prefs;
    std::shared_ptr<ManualClock> clock;
    std::shared_ptr<HeadlessAudio> audio;
};

// Which of the sixteen chunks show the lit chunk sprite.
inline std::vector<int> LitChunks(SpinWheel& wheel) {
    std::vector<int> lit;
    for (size_t i = 0; i < wheel.chunkSlices.size(); ++i)
        if (wheel.chunkSlices[i]->spRend->sprite == wheel.chunkSp[1]) lit.push_back(int(i));
    return lit;
}

}  // namespace sundral::test
