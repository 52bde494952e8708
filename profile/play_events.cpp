// The run's play listeners (see play_events.h).
#include "profile/play_events.h"

#include <algorithm>

#include "core/run_state.h"

namespace sundral {

std::string_view JournalKind(CreditKind kind) {
    switch (kind) {
        case CreditKind::LevelReward: return "level-reward";
        case CreditKind::Gift: return "gift";
        case CreditKind::PickBonus: return "pick-bonus";
        default: return "external";
    }
}

void PlayEvents::Add(std::shared_ptr<PlayListener> listener) {
    if (listener) listeners_.push_back(std::move(listener));
}

void PlayEvents::Remove(const PlayListener* listener) {
    std::erase_if(listeners_, [&](const auto& l) { return l.get() == listener; });
}

// A listener may add or remove listeners while it hears: the call goes to the ones present now.
void PlayEvents::SpinSettled(const SpinOutcome& spin, int freeSpinsLeft) {
    for (const auto& l : std::vector(listeners_)) l->SpinSettled(spin, freeSpinsLeft);
}

void PlayEvents::Credited(CreditKind kind, double amount) {
    for (const auto& l : std::vector(listeners_)) l->Credited(kind, amount);
}

void PlayEvents::DoubleUpStaked(double stake) {
    for (const auto& l : std::vector(listeners_)) l->DoubleUpStaked(stake);
}

PlayEvents& PlayEventsOf(RunState& run) { return run.Get<PlayEvents>(); }

}  // namespace sundral
