// The cascade machine's autoplay driver (see cascade_autoplay.h).
#include "slot/cascade/cascade_autoplay.h"

#include <memory>
#include <optional>
#include <string>

#include "core/camera.h"
#include "core/engine.h"
#include "core/physics3d.h"
#include "profile/user_data.h"
#include "slot/cascade/drop_slots.h"
#include "slot/shared/controls.h"

namespace sundral {

namespace {

// a machine at rest this long has settled
constexpr double kSettleTime = 1.5;
// with nothing happening for this long the run gives up, and without a machine for this long
constexpr double kStallTime = 120;
constexpr double kNoMachineTime = 20;
// a press the machine did not take is pressed again after this long
constexpr double kRetryPress = 1.0;

// Polls the machine once a frame and infers what happened from its state: a rise of dropping marks
// a spin's start, and a lower balance at that moment marks it as paid.
class CascadeDriver {
public:
    CascadeDriver(Engine& engine, AutoplayOptions options) : engine_(engine), options_(std::move(options)) {}

    void Frame() {
        if (finished_) return;
        const double now = engine_.time.time;
        // A true result ends the frame before lastCoins_ and wasDropping_ are updated, so the spin
        // check compares with the last frame that got past this point.
        if (pointer_.Release(engine_)) return;
        DropSlots* m = engine_.FindObjectOfType<DropSlots>();
        UserData* p = m && m->userData ? m->userData.Get() : nullptr;
        if (!m || !p || !m->HasStarted()) {
            if (now - lastProgress_ > kNoMachineTime) Finish(p, "no cascade machine to play");
            return;
        }
        if (!started_) {
            started_ = true;
            summary_.startBalance = p->coins;
            startWon_ = m->coinsWon;
            lastCoins_ = p->coins;
            lastProgress_ = now;
        }

        // A paid spin shows as coins taken at a spin's start.
        if (m->dropping && !wasDropping_) {
            pressed_ = false;
            lastProgress_ = now;
            // The fall in balance is the bet: 1000 down to 950 adds 50. A start that took nothing,
            // such as a free spin's, counts as progress but not as a spin.
            if (p->coins < lastCoins_) {
                summary_.spins += 1;
                summary_.totalBet += lastCoins_ - p->coins;
                if (summary_.spins % kAutoplaySampleSpins == 0) LogAutoplaySample(engine_, summary_.spins);
            }
        }
        wasDropping_ = m->dropping;
        lastCoins_ = p->coins;
        if (m->coinsWon != lastWon_) lastProgress_ = now;
        lastWon_ = m->coinsWon;
        summary_.totalWin = float(m->coinsWon - startWon_);

        const bool busy = m->dropping || m->spinning || m->generatingSymbols || m->FreeSpinsLeft() > 0;
        // restSince_ follows the clock while the machine is busy, so afterwards it holds the last
        // busy moment: 40.0 lets a completed run finish at 41.5.
        if (busy) restSince_ = now;
        if (summary_.spins >= options_.spins && now - restSince_ >= kSettleTime) return Finish(p, "");
        if (now - lastProgress_ > kStallTime) return Finish(p, "nothing happened for two minutes");
        if (busy || summary_.spins >= options_.spins) return;
        // A rise of dropping clears pressed_; until then a press at 10.0 is not repeated before
        // 11.0.
        if (pressed_ && now - lastPress_ < kRetryPress) return;
        const float cost = float(m->lineCount) * m->BetPerLine();
        if (p->coins < cost) return Finish(p, "too few coins for the next spin");
        PressSpin(*m);
    }

private:
    void PressSpin(DropSlots& m) {
        Camera* camera = m.gameObject().GetComponent<Camera>();
        // Without a camera or a button point nothing is recorded as pressed, so the next frame
        // tries again, until the stall limit ends the run.
        if (!camera) return;
        const std::optional<Vec2> point = machine::ButtonScreenPoint(*camera, m.buttonInfo, ButtonFunction::Spin);
        if (!point) return;
        pointer_.Press(engine_, *point);
        pressed_ = true;
        lastPress_ = engine_.time.time;
    }

    void Finish(UserData* p, std::string why) {
        // Makes later frames return at once, so the run is reported once. Without a profile the
        // start balance stands in for the final one.
        finished_ = true;
        FinishAutoplay(engine_, options_, summary_, p ? p->coins : summary_.startBalance, std::move(why));
    }

    Engine& engine_;
    AutoplayOptions options_;
    AutoplaySummary summary_;
    bool started_ = false, finished_ = false, wasDropping_ = false, pressed_ = false;
    float lastCoins_ = 0;
    double startWon_ = 0, lastWon_ = 0;
    double lastPress_ = -1e9, lastProgress_ = 0, restSince_ = 0;
    AutoplayPointer pointer_;
};

}  // namespace

void StartCascadeAutoplay(Engine& engine, AutoplayOptions options) {
    auto driver = std::make_shared<CascadeDriver>(engine, std::move(options));
    // The callback shares ownership of the driver, which therefore lives as long as the callback
    // does, even after the run has finished.
    engine.serviceUpdates.push_back([driver](float) { driver->Frame(); });
}

}  // namespace sundral
