// Behaviours: activation hand-over to the engine, sequences and calls by name.
#include "core/behaviour.h"

#include "core/engine.h"

namespace sundral {

// Connects a behaviour to the engine, which is handed `*this` as the owner of each sequence and
// delayed call. Activation before waking becomes an awake request, and the enable, disable and
// destroy hooks run from here only once `awoken_` is set. Operations named by text are looked up
// in the class's call table: CallByName runs them at once, while Invoke only checks the name and
// queues the call.
Behaviour::~Behaviour() = default;

void Behaviour::OnActivated() {
    if (!awoken_) {
        engine().RequestAwake(*this);
        return;
    }
    OnEnable();
}

void Behaviour::OnDeactivated() {
    if (!awoken_) return;
    OnDisable();
}

void Behaviour::OnComponentDestroy() {
    // The hook runs before the clean-up, so a call it schedules with Invoke is still cancelled
    // below. A behaviour that never woke skips the hook but is cleaned up and unregistered all the
    // same.
    if (awoken_) OnDestroy();
    StopAllSequences();
    CancelInvoke();
    engine().UnregisterBehaviour(*this);
}

uint64_t Behaviour::StartSequence(Sequence sequence) {
    if (!sequence.IsValid()) return 0;
    if (!gameObject().IsActiveInHierarchy() || IsPendingDestroy()) {
        log().ErrorOnce(std::string(ClassName()) + ":inactive-sequence",
                        "ENGINE: " + std::string(ClassName()) + " on " + gameObject().name +
                            " cannot start a sequence while its object is inactive");
        return 0;
    }
    return engine().AddSequence(*this, std::move(sequence));
}

bool Behaviour::StartSequence(std::string_view operation) {
    // True means the name was found, not that a sequence is running: a Sequence member's thunk
    // drops the id it gets, even a 0, and a void member is simply called.
    if (CallByName(operation)) return true;
    log().ErrorOnce(std::string(ClassName()) + ":" + std::string(operation),
                    "CALL: " + std::string(ClassName()) + " has no operation " + std::string(operation));
    return false;
}

void Behaviour::StopSequence(uint64_t id) { engine().StopSequence(*this, id); }

void Behaviour::StopAllSequences() { engine().StopSequences(*this); }

void Behaviour::Invoke(std::string_view operation, float delay) {
    const CallTable* table = Calls();
    // Checked now so that an unknown name is logged at the call rather than after the delay.
    if (!table || !table->Find(operation)) {
        log().ErrorOnce(std::string(ClassName()) + ":" + std::string(operation),
                        "CALL: " + std::string(ClassName()) + " has no operation " + std::string(operation));
        return;
    }
    engine().AddInvoke(*this, operation, delay);
}

void Behaviour::CancelInvoke() { engine().CancelInvokes(*this, std::nullopt); }

void Behaviour::CancelInvoke(std::string_view operation) { engine().CancelInvokes(*this, operation); }

bool Behaviour::IsInvoking(std::string_view operation) const { return engine().HasInvoke(*this, operation); }

bool Behaviour::CallByName(std::string_view operation) {
    const CallTable* table = Calls();
    const CallTable::Thunk* thunk = table ? table->Find(operation) : nullptr;
    if (!thunk) return false;
    (*thunk)(*this);
    return true;
}

const Time& Behaviour::time() const { return engine().time; }
const Input& Behaviour::input() const { return engine().input; }
Random& Behaviour::random() const { return engine().random; }
Log& Behaviour::log() const { return engine().log; }

}  // namespace sundral
