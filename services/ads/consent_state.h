// The consent flags of the app run, shared by the consent panel (flow/consent_panel.h, which
// sets them) and the ads manager (which waits for them). They live in the engine's run state:
// every app run, and every test, starts with both false.
#pragma once

#include "core/run_state.h"

namespace sundral {

struct ConsentState {
    // consent to personalised ads; read from the store when a panel starts
    bool AgreeBool = false;
    // the consent step of this run is over (the panel closed, or was never needed); the ads
    // manager initialises the ad SDKs only once it is set
    bool windowClosed = false;

    static ConsentState& Of(RunState& run) { return run.Get<ConsentState>(); }
};

}  // namespace sundral
