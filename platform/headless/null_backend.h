// The null frame backend for fast tests and tools: no events, nothing drawn, but the GUI pass
// still runs every frame so immediate-mode buttons answer input.
#pragma once

#include "core/engine.h"

namespace sundral {

class NullBackend : public FrameBackend {
public:
    void PresentFrame(Engine& engine, bool draw) override;
    // Frames that asked to be drawn.
    uint64_t framesToDraw() const { return framesToDraw_; }

private:
    uint64_t framesToDraw_ = 0;
};

}  // namespace sundral
