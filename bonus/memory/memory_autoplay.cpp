// The memory game's autoplay driver (see memory_autoplay.h): presses as a player does, one
// frame down and the next frame up, a little apart.
#include "bonus/memory/memory_autoplay.h"

#include <memory>
#include <optional>
#include <vector>

#include "bonus/memory/memory_game.h"
#include "core/animation.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/input.h"
#include "core/ui.h"
#include "flow/scene_names.h"

namespace sundral {

namespace {

// game seconds between two card turns
constexpr double kTurnPause = 0.3;
// after the reveal's last card has turned, a moment to see the end
constexpr double kLookAtTheEnd = 0.8;
// a table without a game (a refused memory file) is left after this long
constexpr double kOutOfOrderWait = 1.0;

class MemoryDriver {
public:
    explicit MemoryDriver(Engine& engine) : engine_(engine) {}

    void Frame() {
        if (release_) {
            Push(InputEvent::Kind::PointerUp, *release_);
            release_.reset();
            return;
        }
        if (engine_.scene().name() != scenes::kMemory) {
            sceneStart_.reset();
            pressedBack_ = false;
            return;
        }
        const double now = engine_.time.time;
        if (!sceneStart_) sceneStart_ = now;
        if (pressedBack_ || now - lastPress_ < kTurnPause) return;
        GameObject* camera = engine_.Find(kMemoryCameraName);
        Shuffle* shuffle = camera ? camera->GetComponent<Shuffle>() : nullptr;
        auto* clicks = camera ? camera->GetComponent<ClickController>() : nullptr;
        if (!shuffle || !clicks) {
            if (now - *sceneStart_ >= kOutOfOrderWait) PressBack();
            return;
        }
        if (clicks->IsEnabled()) {
            TurnRandomClosedCard(*shuffle);
            return;
        }
        if (!endSeen_ || *endSeen_ < *sceneStart_) endSeen_ = now;
        if (RevealRunning(*shuffle, now)) return;
        PressBack();
    }

private:
    void TurnRandomClosedCard(Shuffle& shuffle) {
        std::vector<MemoryCard*> closed;
        for (const auto& ref : shuffle.allMemoryCard)
            if (MemoryCard* c = ref.Get(); c && !c->selected) closed.push_back(c);
        Camera* camera = Camera::Main(engine_);
        if (closed.empty() || !camera) return;
        MemoryCard* card = closed[size_t(engine_.random.Range(0, int(closed.size())))];
        const Vec3 at = camera->WorldToScreenPoint(card->transform().position());
        Press({at.x, at.y});
    }

    // The reveal runs for 1 s and then 0.3 s for each closed card; its last turn must have ended.
    bool RevealRunning(Shuffle& shuffle, double now) const {
        int closed = 0;
        for (const auto& ref : shuffle.allMemoryCard) {
            MemoryCard* c = ref.Get();
            if (!c) continue;
            if (!c->selected) ++closed;
            if (auto* a = c->gameObject().GetComponent<Animation>(); a && a->IsPlaying()) return true;
        }
        return now - *endSeen_ < 1.0 + 0.3 * closed + kLookAtTheEnd;
    }

    void PressBack() {
        GameObject* back = engine_.Find("Back");
        auto* button = back ? back->GetComponent<UIButton>() : nullptr;
        if (!button) return;
        const Rect r = button->ScreenRect();
        // the UI's rectangles have their origin top-left, the pointer bottom-left
        Press({r.x + r.width / 2, float(engine_.screen.height) - (r.y + r.height / 2)});
        pressedBack_ = true;
    }

    void Press(Vec2 point) {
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
    std::optional<double> sceneStart_, endSeen_;
    std::optional<Vec2> release_;
    double lastPress_ = -1e9;
    bool pressedBack_ = false;
};

}  // namespace

void StartMemoryAutoplay(Engine& engine) {
    auto driver = std::make_shared<MemoryDriver>(engine);
    engine.serviceUpdates.push_back([driver](float) { driver->Frame(); });
}

}  // namespace sundral
