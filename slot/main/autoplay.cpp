// Autoplay: a driver in the engine's per-frame service step that plays the slot machine through
// the pointer, as a player does, and keeps the run's accounts (see autoplay.h).
#include "slot/main/autoplay.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>
#include <string_view>

#include "core/camera.h"
#include "core/engine.h"
#include "core/physics3d.h"
#include "core/ui.h"
#include "flow/scene_names.h"
#include "profile/user_data.h"
#include "slot/main/olvar_slots.h"
#include "slot/main/spin_press.h"

namespace sundral {

namespace {

// game seconds between two answers, and a machine at rest this long has settled
constexpr double kAnswerPause = 0.4;
constexpr double kSettleTime = 1.5;
// with nothing happening for this long the run gives up
constexpr double kStallTime = 120;
// without a machine in the scene for this long the run gives up
constexpr double kNoMachineTime = 20;
// a game the machine left for plays this long at most before the run gives up on it
constexpr double kGameSceneTime = 180;

// Answer buttons, most wanted first.
constexpr std::array<std::string_view, 16> kAnswers{
    "BonusSpin", "Collect", "Continue", "Close", "OK", "Take", "Claim", "Start",
    "notnow", "rateusoff", "CloseInternetPanel", "PaytableClose", "SettingsClose", "quitboostpanel", "GetCoin", "No"};

bool StartsWith(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

// The rank of an answer button's name, or -1 for a button the driver leaves alone.
int AnswerRank(std::string_view name) {
    for (size_t i = 0; i < kAnswers.size(); ++i) {
        const std::string_view answer = kAnswers[i];
        // the short names must match whole: "No" is not "notnow", "OK" not "OKAY…"
        const bool whole = answer == "No" || answer == "OK" || answer == "notnow";
        if (whole ? name == answer : StartsWith(name, answer)) return int(i);
    }
    return name.find("Answer") != std::string_view::npos ? int(kAnswers.size()) : -1;
}

class Driver {
public:
    Driver(Engine& engine, AutoplayOptions options) : engine_(engine), options_(std::move(options)) {}

    void Frame() {
        if (finished_) return;
        const double now = engine_.time.time;
        if (pointer_.Release(engine_)) return;
        OlvarSlots* m = engine_.FindObjectOfType<OlvarSlots>();
        UserData* p = m && m->userData ? m->userData.Get() : nullptr;
        if (!m || !p || !m->HasStarted()) {
            // a scene on the way to the machine or back to it: its way on is pressed
            if (now - lastPress_ >= kAnswerPause && PressWayOn()) return;
            // a bonus game the machine opened plays on its own (its scene's autoplay) for a while
            const double limit = sawMachine_ ? kGameSceneTime : kNoMachineTime;
            if (now - lastProgress_ > limit) Finish(p, "no slot machine to play");
            return;
        }
        if (!started_) {
            started_ = true;
            summary_.startBalance = p->coins;
            lastCoins_ = p->coins;
            ledgerAtStart_ = p->Ledger();
            lastProgress_ = now;
        }
        sawMachine_ = true;
        Track(*m, *p, now);

        const bool busy = ReelsMoving(*m) || m->spinning || p->scattersLeft > 0 || p->scatterSpinning ||
                          p->inBonusGame || p->inExternalBonusGame;
        if (busy || m->PressesBlocked()) restSince_ = now;
        // The run ends when the last spin has settled and nothing it set off is left. A level-up
        // reached in a series or a bonus game waits for a later spin: the run does not wait for it.
        // (its banner holds `spinning` while it pays, which keeps the machine busy)
        const bool unsettled = p->SpinInFlight() || !p->pickBonus.empty() || p->bonusOwed > 0;

        if (summary_.spins >= options_.spins && !spinOpen_ && !unsettled && now - restSince_ >= kSettleTime) {
            Finish(p, "");
            return;
        }
        if (now - lastProgress_ > kStallTime) {
            Finish(p, "nothing happened for two minutes (" + State(*m, *p) + ")");
            return;
        }
        if (now - lastPress_ < kAnswerPause) return;

        if (p->inBonusGame && m->picks > 0 && PickChest(*m)) return;
        if (!busy && !m->PressesBlocked() && summary_.spins < options_.spins && !pressedSpin_ &&
            now - restSince_ >= 0.2) {
            if (PressSpin(*m, *p)) return;
        }
        Answer();
    }

private:
    // what holds the machine, for the log of a stalled run
    static std::string State(const OlvarSlots& m, const UserData& p) {
        std::string out = std::string("spinning ") + (m.spinning ? "yes" : "no") + ", bonus game " +
                          (p.inBonusGame ? "yes" : "no") + ", picks " + std::to_string(m.picks) + ", free spins " +
                          std::to_string(p.scattersLeft) + ", panels:";
        for (const auto& panel : {m.BonusSpinPanel, m.QuitPanel, m.DoubleWinPanel, m.boostPanel, m.isOutofMoney,
                                  m.RateUs, m.NoInternetPanel, m.Paytable, m.settingsPanel})
            if (panel && panel->IsActiveSelf()) out += " " + panel->name;
        return out;
    }

    // Counts each spin once: paid when its start took coins, settled when the reels and the
    // machine have come to rest (its line wins are then on the paylines).
    void Track(OlvarSlots& m, UserData& p, double now) {
        const bool moving = ReelsMoving(m);
        if (moving && !wasMoving_) {
            spinOpen_ = true;
            pressedSpin_ = false;
            lastProgress_ = now;
            if (p.coins < lastCoins_) {
                summary_.spins += 1;
                if (summary_.spins % kAutoplaySampleSpins == 0) LogAutoplaySample(engine_, summary_.spins);
            }
        }
        if (spinOpen_ && !moving && !m.spinning) {
            spinOpen_ = false;
            lastProgress_ = now;
        }
        // a press the machine did not take (refused, offer shown) is pressed again later
        if (pressedSpin_ && !moving && now - lastPress_ > 1.0) pressedSpin_ = false;
        wasMoving_ = moving;
        lastCoins_ = p.coins;
    }

    bool PressSpin(OlvarSlots& m, UserData& p) {
        if (p.coins < double(m.lineCount) * double(m.BetPerLine())) {
            Finish(&p, "too few coins for the next spin");
            return true;
        }
        // a hidden button waits; something over it (a panel) is answered first
        const std::optional<Vec2> point = SpinButtonPoint(engine_, m);
        if (!point) return false;
        Press(*point);
        pressedSpin_ = true;
        return true;
    }

    bool PickChest(OlvarSlots& m) {
        std::vector<GameObject*> chests;
        for (GameObject* o : engine_.FindGameObjectsWithTag("Item"))
            if (o->IsActiveInHierarchy()) chests.push_back(o);
        Camera* camera = m.bonusInfo.bonusCamera ? m.bonusInfo.bonusCamera.Get() : Camera::Main(engine_);
        if (chests.empty() || !camera) return false;
        GameObject* chest = chests[size_t(engine_.random.Range(0, int(chests.size())))];
        auto* collider = chest->GetComponent<Collider>();
        const Vec3 at = camera->WorldToScreenPoint(collider ? collider->bounds().center : chest->transform.position());
        Press({at.x, at.y});
        return true;
    }

    // The best-ranked shown answer: a UI button, or an object with a 3D collider pressed through
    // the main camera.
    void Answer() {
        int bestRank = -1;
        std::optional<Vec2> point;
        for (UIButton* button : engine_.FindObjectsOfType<UIButton>()) {
            if (!button->interactable || !button->gameObject().IsActiveInHierarchy()) continue;
            const int rank = AnswerRank(button->gameObject().name);
            if (rank < 0 || (point && rank >= bestRank)) continue;
            const Rect r = button->ScreenRect();
            // the UI's rectangles have their origin top-left, the pointer bottom-left
            point = Vec2{r.x + r.width / 2, float(engine_.screen.height) - (r.y + r.height / 2)};
            bestRank = rank;
        }
        if (Camera* camera = Camera::Main(engine_))
            for (Collider* collider : engine_.FindObjectsOfType<Collider>()) {
                if (!collider->gameObject().IsActiveInHierarchy()) continue;
                const int rank = AnswerRank(collider->gameObject().name);
                if (rank < 0 || (point && rank >= bestRank)) continue;
                const Vec3 at = camera->WorldToScreenPoint(collider->bounds().center);
                point = Vec2{at.x, at.y};
                bestRank = rank;
            }
        if (!point) return;
        Press(*point);
        lastProgress_ = engine_.time.time;
    }

    // In a scene without the machine: the button that leads on ("Continue", "Leave" out of a
    // game's stand-in; on the consent screen "No", the answer that shares nothing, then its
    // "Close"). False when there is none.
    bool PressWayOn() {
        static constexpr std::array<std::string_view, 2> kConsentWay{"No", "Close"};
        static constexpr std::array<std::string_view, 2> kWayOn{"Continue", "Leave"};
        const bool consent = engine_.scene().name() == scenes::kConsent;
        for (std::string_view wanted : consent ? kConsentWay : kWayOn)
            for (UIButton* button : engine_.FindObjectsOfType<UIButton>()) {
                if (button->gameObject().name != wanted) continue;
                if (!button->interactable || !button->gameObject().IsActiveInHierarchy()) continue;
                const Rect r = button->ScreenRect();
                Press({r.x + r.width / 2, float(engine_.screen.height) - (r.y + r.height / 2)});
                lastProgress_ = engine_.time.time;
                return true;
            }
        return false;
    }

    void Press(Vec2 point) {
        pointer_.Press(engine_, point);
        lastPress_ = engine_.time.time;
    }

    void Finish(UserData* p, std::string why) {
        finished_ = true;
        // away from the machine the profile is found by its tag
        if (!p)
            if (GameObject* player = engine_.FindWithTag("Player")) p = player->GetComponent<UserData>();
        // Bets, wins and grants as the profile counted them where they were taken and paid.
        if (p) {
            const CoinLedger& now = p->Ledger();
            summary_.totalBet = now.bet - ledgerAtStart_.bet;
            summary_.totalWin = now.won - ledgerAtStart_.won;
            summary_.granted = now.granted - ledgerAtStart_.granted;
            summary_.grantsCounted = true;
        }
        FinishAutoplay(engine_, options_, summary_, p ? p->coins : summary_.startBalance, std::move(why));
    }

    Engine& engine_;
    AutoplayOptions options_;
    AutoplaySummary summary_;
    bool started_ = false, finished_ = false;
    bool wasMoving_ = false, spinOpen_ = false, pressedSpin_ = false;
    double lastCoins_ = 0;
    CoinLedger ledgerAtStart_;
    double lastPress_ = -1e9, lastProgress_ = 0, restSince_ = 0;
    AutoplayPointer pointer_;
    // the machine has been played: a scene without it is a game it left for
    bool sawMachine_ = false;
};

}  // namespace

void StartAutoplay(Engine& engine, AutoplayOptions options) {
    auto driver = std::make_shared<Driver>(engine, std::move(options));
    engine.serviceUpdates.push_back([driver](float) { driver->Frame(); });
}

}  // namespace sundral
