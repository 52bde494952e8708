// The wheel's autoplay driver.
#include "bonus/wheel/wheel_autoplay.h"

#include <memory>
#include <optional>

#include "bonus/wheel/spin_wheel.h"
#include "bonus/wheel/ui_manager.h"
#include "core/engine.h"
#include "core/ui.h"

namespace sundral {

namespace {

// game seconds between two presses, and how long the prize is looked at before collecting
constexpr double kPressPause = 0.5;
constexpr double kLookAtPrize = 1.5;

// Plays the wheel through pointer events pushed into the engine's input, as a player would. Each
// Frame does at most one thing: release the last press, wait, or press a button that is on offer.
// Collect comes first, then the free turn, then the paid one.
class WheelDriver {
public:
    explicit WheelDriver(Engine& engine) : engine_(engine) {}

    void Frame() {
        const double now = engine_.time.time;
        // The release goes out one frame after the press and before any other check, so it is sent
        // even if the wheel has disappeared meanwhile.
        if (release_) {
            Push(InputEvent::Kind::PointerUp, *release_);
            release_.reset();
            return;
        }
        SpinWheel* wheel = SpinWheel::Find(engine_);
        UIManager* manager = UIManager::Find(engine_);
        if (!wheel || !manager || !wheel->HasStarted()) {
            // Forgets the viewing time, so a wheel opened later gets its full pause.
            prizeSince_.reset();
            return;
        }
        if (wheel->spinning || now - lastPress_ < kPressPause) return;
        UIButton* collect = wheel->buttoncollect.Get();
        if (Offered(collect)) {
            if (!prizeSince_) prizeSince_ = now;
            if (now - *prizeSince_ >= kLookAtPrize) Press(*collect);
            // Returns even while waiting, so no further turn is started once a prize can be
            // collected.
            return;
        }
        if (Offered(manager->spinBtnFree.Get()))
            Press(*manager->spinBtnFree);
        else if (Offered(manager->spinBtnPaid.Get()))
            Press(*manager->spinBtnPaid);
    }

private:
    static bool Offered(UIButton* button) {
        return button && button->interactable && button->gameObject().IsActiveInHierarchy();
    }

    void Press(UIButton& button) {
        const Rect r = button.ScreenRect();
        // the UI's rectangles have their origin top-left, the pointer bottom-left
        const Vec2 point{r.x + r.width / 2, float(engine_.screen.height) - (r.y + r.height / 2)};
        Push(InputEvent::Kind::PointerMove, point);
        Push(InputEvent::Kind::PointerDown, point);
        release_ = point;
        lastPress_ = engine_.time.time;
    }

    void Push(InputEvent::Kind kind, Vec2 point) {
        InputEvent e;
        e.kind = kind;
        e.position = point;
        engine_.input.Push(std::move(e));
    }

    Engine& engine_;
    std::optional<Vec2> release_;
    std::optional<double> prizeSince_;
    // Far in the past, so the first press is not held back.
    double lastPress_ = -1e9;
};

}  // namespace

void StartWheelAutoplay(Engine& engine) {
    // The registered callback shares ownership, which keeps the driver and its state alive between
    // frames.
    auto driver = std::make_shared<WheelDriver>(engine);
    engine.serviceUpdates.push_back([driver](float) { driver->Frame(); });
}

}  // namespace sundral
