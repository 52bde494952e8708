// The retained UI toolkit: elements are components on objects under a Canvas, laid out in the
// canvas's reference resolution (480 × 800, origin top-left) and scaled to the screen. Hiding a
// panel is hiding its object. A press that lands on a shown element goes to the UI and never
// reaches the colliders (the UISystem registers itself in engine.pointerBlockers); a click (press
// and release on the same element) goes to the nearest button or drop-down at or above it.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/behaviour.h"
#include "core/draw_list.h"

namespace sundral {

struct Sprite;
class Canvas;

template <class... Args>
class UIEvent {
public:
    using Listener = std::function<void(Args...)>;
    void AddListener(Listener listener) { listeners_.push_back(std::move(listener)); }
    void RemoveAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    void Invoke(Args... args) const {
        // a listener may add or remove listeners; the call goes to the ones present now
        auto copy = listeners_;
        for (auto& l : copy) l(args...);
    }

private:
    std::vector<Listener> listeners_;
};

class UIElement : public Component {
public:
    // reference pixels relative to the parent element (or the canvas), origin top-left;
    // a width or height of 0 takes the parent's; an empty rectangle takes that of another
    // element on the same object, so a button on an image is the image's size
    Rect rect;
    // a shown element with this set takes presses (and hides them from what lies below)
    bool raycastTarget = true;

    Canvas* canvas() const;
    // Rectangle in the canvas's reference pixels.
    Rect ReferenceRect() const;
    // Rectangle on the screen (pixels, origin top-left).
    Rect ScreenRect() const;
    virtual void Draw(DrawList& out) const { (void)out; }
};

class Canvas : public Behaviour {
public:
    Vec2 referenceResolution{480, 800};
    // canvases draw in ascending order; the highest takes presses first
    int sortingOrder = 0;
    // Reference pixels to screen pixels: each axis scaled to the screen on a portrait screen (as
    // on a phone); on a landscape one (a desktop window, full screen) one scale for both axes,
    // the largest that fits, so the UI stays in a centred portrait column.
    Vec2 ScaleFactor() const;
    // Screen pixels from the screen's left and top edges to the column.
    Vec2 Offset() const;

    // makes the UI system, so presses on the UI are held back from colliders from the first frame
    void Awake() override;
    void Update(float deltaTime) override;
    std::string_view ClassName() const override { return "Canvas"; }
};

class UIText : public UIElement {
public:
    UIText() { raycastTarget = false; }
    std::string text;
    int fontSize = 20;
    Color color = Color::White();
    TextAnchor alignment = TextAnchor::UpperLeft;
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    bool wordWrap = true;
    void Draw(DrawList& out) const override;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class UIImage : public UIElement {
public:
    // drawn over the rectangle; a plain rectangle of `color` when empty
    std::shared_ptr<Sprite> sprite;
    Color color = Color::White();
    FillMethod fillMethod = FillMethod::None;
    // fraction shown, 0..1 (filled from the left, the bottom, or clockwise from the top)
    float fillAmount = 1;
    // 1: fill from the right (horizontal) or the top (vertical) instead
    int fillOrigin = 0;
    bool preserveAspect = false;
    float cornerRadius = 0;
    void Draw(DrawList& out) const override;
};

class UIButton : public UIElement {
public:
    bool interactable = true;
    UIEvent<> onClick;
    // tints of the image on the same object
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    // Calls the listeners as a click would (nothing when not interactable).
    void Click();
    Color CurrentTint() const;
    bool isPressed() const { return pressed_; }

private:
    friend class UISystem;
    bool pressed_ = false;
};

class UIDropdown : public UIElement {
public:
    std::vector<std::string> options;
    int value = 0;
    UIEvent<int> onValueChanged;
    int fontSize = 20;
    Color color{0.12f, 0.1f, 0.2f, 0.95f};
    Color textColor = Color::White();
    bool interactable = true;

    // Sets the value; the listeners hear of a change (and only of a change).
    void SetValue(int newValue);
    bool isExpanded() const { return expanded_; }
    void Show() { expanded_ = interactable && !options.empty(); }
    void Hide() { expanded_ = false; }
    // Screen rectangle of option i in the open list.
    Rect OptionScreenRect(int index) const;
    void Draw(DrawList& out) const override;
    void DrawOptions(DrawList& out) const;

private:
    bool expanded_ = false;
};

// Per-engine: pointer routing and drawing of every canvas.
class UISystem {
public:
    explicit UISystem(Engine& engine);

    // The element that takes a press at a screen point (origin bottom-left), or nullptr.
    UIElement* HitTest(Vec2 screenPoint) const;
    // Presses and releases of this frame (once per frame, from the first canvas updated).
    void ProcessPointer();
    // What every shown canvas draws, in order, open drop-down lists last.
    void BuildDrawList(DrawList& out) const;
    std::vector<Canvas*> Canvases() const;

private:
    struct Hit {
        UIElement* element = nullptr;
        UIDropdown* list = nullptr;
        int option = -1;
    };
    Hit HitAt(Vec2 topLeftPoint) const;
    UIDropdown* OpenDropdown() const;

    Engine& engine_;
    uint64_t processedFrame_ = 0;
    Ref<UIElement> pressed_;
    int pressedOption_ = -1;
};

}  // namespace sundral
