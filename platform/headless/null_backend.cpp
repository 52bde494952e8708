// The null frame backend.
#include "platform/headless/null_backend.h"

namespace sundral {

void NullBackend::PresentFrame(Engine& engine, bool draw) {
    if (draw) ++framesToDraw_;
    engine.RunGuiPass();
}

}  // namespace sundral
