// Applies queued input events to the per-frame input state.
#include "core/input.h"

namespace sundral {

// Held keys, the held pointer and its position survive the reset, since they last until an event
// changes them. A press and release queued together leave both the down and up flags set, with
// held false.
void Input::BeginFrame() {
    pointerDown_ = pointerUp_ = false;
    keysDown_.reset();
    keysUp_.reset();
    keyOrder_.clear();
    text_.clear();
    std::vector<InputEvent> events;
    // Swapping empties the queue, so no event is applied twice.
    events.swap(queued_);
    for (const auto& e : events) Apply(e);
}

void Input::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    bool touch = e.kind == K::TouchDown || e.kind == K::TouchUp || e.kind == K::TouchMove;
    // An ignored touch does not even move the pointer.
    if (touch && !simulateMouseWithTouches) return;
    switch (e.kind) {
        case K::PointerDown:
        case K::TouchDown:
            pointer_ = e.position;
            pointerDown_ = true;
            pointerHeld_ = true;
            break;
        case K::PointerUp:
        case K::TouchUp:
            pointer_ = e.position;
            pointerUp_ = true;
            pointerHeld_ = false;
            break;
        case K::PointerMove:
        case K::TouchMove:
            pointer_ = e.position;
            break;
        case K::KeyDown:
            // Tested before the held bit is set: a repeated KeyDown of a held key is no new press,
            // yet still enters keyOrder_, so editing keys can repeat.
            if (!keysHeld_[size_t(e.key)]) keysDown_[size_t(e.key)] = true;
            keysHeld_[size_t(e.key)] = true;
            keyOrder_.push_back(e.key);
            break;
        case K::KeyUp:
            keysUp_[size_t(e.key)] = true;
            keysHeld_[size_t(e.key)] = false;
            break;
        case K::Text:
            text_ += e.text;
            break;
    }
}

}  // namespace sundral
