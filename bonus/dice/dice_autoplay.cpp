// The dice game's autoplay driver.
#include "bonus/dice/dice_autoplay.h"

#include <memory>
#include <optional>

#include "bonus/dice/app_demo.h"
#include "bonus/dice/dice.h"
#include "core/engine.h"
#include "core/ui.h"

namespace sundral {

namespace {

// game seconds before the tap, and how long the result is looked at before leaving
constexpr double kBeforeTap = 0.5;
constexpr double kLookAtResult = 1.5;

// Plays one step per frame, steered by two optionals: release_ holds the point of a press still to
// be let go, since_ the start of the current wait. AppDemo's diceRolledFlag decides whether the
// next press is the tap or Back.
class DiceDriver {
public:
    explicit DiceDriver(Engine& engine) : engine_(engine) {}

    void Frame() {
        const double now = engine_.time.time;
        // The release goes out one frame after the press. It comes before the scene check, so a
        // press on Back is still released when the scene has changed.
        if (release_) {
            Push(InputEvent::Kind::PointerUp, *release_);
            release_.reset();
            return;
        }
        AppDemo* app = engine_.FindObjectOfType<AppDemo>();
        if (!app || !app->HasStarted()) {
            // Makes the next visit start its wait afresh.
            since_.reset();
            return;
        }
        if (!since_) since_ = now;
        const bool rolling = Dice::Registry(engine_).rolling;
        if (rolling) {
            // Moved on during the whole roll, so the 1.5 seconds count from its end and not from
            // the tap.
            since_ = now;
            return;
        }
        if (now - *since_ < (app->diceRolledFlag ? kLookAtResult : kBeforeTap)) return;
        if (!app->diceRolledFlag) {
            // the middle of the play area
            const Rect area = app->GameAreaRect;
            // The area is measured from the top and the pointer from the bottom: 300 down an
            // 800-pixel screen becomes 500.
            Press({area.x + area.width / 2, float(engine_.screen.height) - (area.y + area.height / 2)});
            since_ = now;
            return;
        }
        GameObject* back = engine_.Find("Back");
        auto* button = back ? back->GetComponent<UIButton>() : nullptr;
        // since_ stays as it is, so the button is tried again on the next frame.
        if (!button || !button->interactable) return;
        const Rect r = button->ScreenRect();
        Press({r.x + r.width / 2, float(engine_.screen.height) - (r.y + r.height / 2)});
        since_ = now;
    }

private:
    void Press(Vec2 point) {
        Push(InputEvent::Kind::PointerMove, point);
        Push(InputEvent::Kind::PointerDown, point);
        release_ = point;
    }

    void Push(InputEvent::Kind kind, Vec2 point) {
        InputEvent e;
        e.kind = kind;
        e.position = point;
        engine_.input.Push(std::move(e));
    }

    Engine& engine_;
    std::optional<Vec2> release_;
    // when the driver last acted or saw the dice move
    std::optional<double> since_;
};

}  // namespace

void StartDiceAutoplay(Engine& engine) {
    // Shared ownership lets the callback be copied while its copies still use one driver and keep
    // it alive.
    auto driver = std::make_shared<DiceDriver>(engine);
    engine.serviceUpdates.push_back([driver](float) { driver->Frame(); });
}

}  // namespace sundral
