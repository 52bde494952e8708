// The horse race's autoplay driver (see horse_race_autoplay.h): presses as a player does, one
// frame down and the next frame up.
#include "bonus/horserace/horse_race_autoplay.h"

#include <array>
#include <memory>
#include <optional>

#include "core/engine.h"
#include "core/input.h"
#include "core/ui.h"
#include "flow/scene_names.h"

namespace sundral {

namespace {

// game seconds before the pick, as a player reads the panel
constexpr double kPickPause = 0.5;
constexpr std::array<const char*, 6> kPickButtons{"ButtonHorseBlue", "ButtonHorseCyan", "ButtonHorseGreen",
                                                  "ButtonHorsePink", "ButtonHorseRed", "ButtonHorseYellow"};

class RaceDriver {
public:
    explicit RaceDriver(Engine& engine) : engine_(engine) {}

    void Frame() {
        if (release_) {
            Push(InputEvent::Kind::PointerUp, *release_);
            release_.reset();
            return;
        }
        if (engine_.scene().name() != scenes::kHorseRace) {
            sceneStart_.reset();
            picked_ = collected_ = false;
            return;
        }
        const double now = engine_.time.time;
        if (!sceneStart_) sceneStart_ = now;
        if (collected_ || now - *sceneStart_ < kPickPause) return;
        if (!picked_) {
            const char* name = kPickButtons[size_t(engine_.random.Range(0, int(kPickButtons.size())))];
            if (PressButton(name)) picked_ = true;
        }
        // the collect button: shown at the end (or at once, on a closed track)
        if (PressButton("Collect")) collected_ = true;
    }

private:
    bool PressButton(const char* name) {
        GameObject* o = engine_.Find(name);
        auto* button = o ? o->GetComponent<UIButton>() : nullptr;
        if (!button || !button->interactable) return false;
        const Rect r = button->ScreenRect();
        // the UI's rectangles have their origin top-left, the pointer bottom-left
        const Vec2 point{r.x + r.width / 2, float(engine_.screen.height) - (r.y + r.height / 2)};
        Push(InputEvent::Kind::PointerMove, point);
        Push(InputEvent::Kind::PointerDown, point);
        release_ = point;
        return true;
    }

    void Push(InputEvent::Kind kind, Vec2 point) {
        InputEvent e;
        e.kind = kind;
        e.position = point;
        engine_.input.Push(std::move(e));
    }

    Engine& engine_;
    std::optional<double> sceneStart_;
    std::optional<Vec2> release_;
    bool picked_ = false, collected_ = false;
};

}  // namespace

void StartHorseRaceAutoplay(Engine& engine) {
    auto driver = std::make_shared<RaceDriver>(engine);
    engine.serviceUpdates.push_back([driver](float) { driver->Frame(); });
}

}  // namespace sundral
