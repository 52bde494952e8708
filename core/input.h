// Input state as the game reads it: the primary pointer, keys and typed text.
// Backends (SDL window, test harness) push events; the engine applies them at the start of a
// frame, so "went down this frame" holds for exactly one frame.
// Screen coordinates are pixels with the origin at the bottom-left corner, y up.
#pragma once

#include <bitset>
#include <string>
#include <vector>

#include "core/math.h"

namespace sundral {

enum class Key {
    None, Escape, Space, Return, Backspace, Delete, Tab, Left, Right, Up, Down, Home, End,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Count
};

struct InputEvent {
    enum class Kind { PointerDown, PointerUp, PointerMove, TouchDown, TouchUp, TouchMove, KeyDown, KeyUp, Text };
    Kind kind = Kind::PointerMove;
    Vec2 position;  // screen pixels, origin bottom-left
    Key key = Key::None;
    std::string text;
};

class Input {
public:
    // Events wait here until the next frame begins.
    void Push(InputEvent event) { queued_.push_back(std::move(event)); }
    // the events waiting for the next frame (a replay notes the ones the platform pushed)
    const std::vector<InputEvent>& queued() const { return queued_; }
    // Clears the per-frame flags and applies the queued events in order.
    void BeginFrame();

    bool GetMouseButtonDown() const { return pointerDown_; }
    bool GetMouseButtonUp() const { return pointerUp_; }
    bool GetMouseButton() const { return pointerHeld_; }
    Vec2 mousePosition() const { return pointer_; }
    bool GetKeyDown(Key k) const { return keysDown_[size_t(k)]; }
    bool GetKeyUp(Key k) const { return keysUp_[size_t(k)]; }
    bool GetKey(Key k) const { return keysHeld_[size_t(k)]; }
    // UTF-8 text typed this frame.
    const std::string& inputString() const { return text_; }
    // Keys pressed this frame, in order (text fields read editing keys from here).
    const std::vector<Key>& keysPressedThisFrame() const { return keyOrder_; }

    // When true, touches act as the primary mouse button; when false they are ignored by the
    // pointer state (a game that reads touches itself turns it off).
    bool simulateMouseWithTouches = true;

private:
    void Apply(const InputEvent& e);

    std::vector<InputEvent> queued_;
    bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
    Vec2 pointer_;
    std::bitset<size_t(Key::Count)> keysDown_, keysUp_, keysHeld_;
    std::vector<Key> keyOrder_;
    std::string text_;
};

}  // namespace sundral
