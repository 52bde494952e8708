// The double-up autoplay driver.
#include "bonus/cards/double_up_autoplay.h"

#include <array>
#include <memory>
#include <optional>
#include <string_view>

#include "bonus/cards/card_game.h"
#include "core/camera.h"
#include "core/engine.h"
#include "core/physics3d.h"
#include "flow/scene_names.h"
#include "profile/user_data.h"

namespace sundral::cards {

namespace {

// the slot machine's double-up button, by its object's name in the machine's file
constexpr std::string_view kDoubleButton = "Double";
constexpr std::array<std::string_view, 2> kColours = {"red", "black"};
constexpr std::array<std::string_view, 4> kSuits = {"pik", "herc", "karon", "tref"};

// Plays through the engine's input queue, as a pointer would. Each Frame either finishes the press
// begun earlier or takes one decision, chosen by the current scene's name: AtTable in the
// double-up scene, AtMachine in every other.
class Driver {
public:
    Driver(Engine& engine, DoubleUpAutoplayOptions options) : engine_(engine), options_(options) {}

    DoubleUpAutoplayCounts counts;

    void Frame() {
        // A press spans two frames, down and then up. Returning here keeps a new press from
        // starting in the frame that releases the old one.
        if (release_) {
            Push(InputEvent::Kind::PointerUp, *release_);
            release_.reset();
            return;
        }
        const std::string& scene = engine_.scene().name();
        if (scene == scenes::kDoubleUp)
            AtTable();
        else
            AtMachine();
    }

private:
    bool Waiting() const { return engine_.time.time - lastPress_ < double(options_.pause); }

    bool Chance(float p) {
        // The certain cases return without drawing, so they leave the engine's shared random
        // sequence untouched.
        if (p <= 0) return false;
        if (p >= 1) return true;
        return engine_.random.Value() < p;
    }

    void AtMachine() {
        // Away from the table the run of bets is over, so the next visit counts from zero.
        bets_ = 0;
        auto* profile = engine_.FindObjectOfType<UserData>();
        const bool offered = profile && profile->winDoubleBet && engine_.Find(kDoubleButton);
        if (offered && !offerOpen_) {
            // a new offer: taken or let go once, for the whole time it stands
            ++counts.offersSeen;
            taking_ = Chance(options_.takeOffer);
            if (taking_) ++counts.offersTaken;
        }
        // Remembered so that the next frame knows this offer; otherwise it would be counted and
        // decided again on every frame it stands.
        offerOpen_ = offered;
        if (offered && taking_ && !Waiting()) PressObject(kDoubleButton);
    }

    void AtTable() {
        // An offer found on returning to the machine then counts as new.
        offerOpen_ = false;
        CardGame* game = engine_.FindObjectOfType<CardGame>();
        if (!game || Waiting()) return;
        if (const Card* card = game->lastCard.Get(); card && card->m_flying) return;
        // after a loss every button collects; after a right guess, now and then
        const bool collect = game->lose || bets_ >= options_.maxBets || (bets_ > 0 && Chance(options_.collectAfterWin));
        if (collect) {
            if (PressObject("collect")) ++counts.collects;
            return;
        }
        const std::string_view bet = Chance(options_.colourBet) ? kColours[engine_.random.Range(0, int(kColours.size()))]
                                                                 : kSuits[engine_.random.Range(0, int(kSuits.size()))];
        if (PressObject(bet)) {
            ++bets_;
            ++counts.bets;
        }
    }

    // Pointer down over the object's collider (up on the next frame); false when it is not shown.
    bool PressObject(std::string_view name) {
        GameObject* object = engine_.Find(name);
        Camera* camera = Camera::Main(engine_);
        if (!object || !camera) return false;
        auto* collider = object->GetComponent<Collider>();
        // Aims at the middle of the collider's bounds, or at the object's own position when it has
        // no collider.
        const Vec3 at = camera->WorldToScreenPoint(collider ? collider->bounds().center : object->transform.position());
        const Vec2 point{at.x, at.y};
        Push(InputEvent::Kind::PointerMove, point);
        Push(InputEvent::Kind::PointerDown, point);
        // Arms the release for the next Frame, at this same point even if the object has moved by
        // then.
        release_ = point;
        lastPress_ = engine_.time.time;
        return true;
    }

    void Push(InputEvent::Kind kind, Vec2 point) {
        InputEvent e;
        e.kind = kind;
        e.position = point;
        engine_.input.Push(std::move(e));
    }

    Engine& engine_;
    DoubleUpAutoplayOptions options_;
    std::optional<Vec2> release_;
    // Far in the past, so the first press does not wait out the pause.
    double lastPress_ = -1e9;
    bool offerOpen_ = false;
    bool taking_ = false;
    int bets_ = 0;
};

}  // namespace

const DoubleUpAutoplayCounts& StartDoubleUpAutoplay(Engine& engine, DoubleUpAutoplayOptions options) {
    auto driver = std::make_shared<Driver>(engine, options);
    // The callback's shared pointer keeps the driver alive after this function returns, so the
    // returned counts stay valid as long as the callback is stored.
    engine.serviceUpdates.push_back([driver](float) { driver->Frame(); });
    return driver->counts;
}

}  // namespace sundral::cards
