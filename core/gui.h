// The immediate-mode GUI, reached as engine.Module<Gui>(). Behaviours call it from OnGUI; each
// call both answers input (a button returns true on the frame it is released over after being
// pressed on it) and records what to draw. Rectangles are in GUI units: pixels with the origin at
// the top-left, mapped to the screen by `matrix` (SetVirtualScreen(480, 800) scales a 480 × 800
// layout to the window). Everything works with no renderer; the backend draws drawList().
// State (colours, matrix, skin, enabled) goes back to its defaults at the start of every frame.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/draw_list.h"
#include "core/gui_style.h"

namespace sundral {

class Engine;
class Gui;

// Maps GUI units to screen pixels: screen = gui × scale + offset.
struct GuiMatrix {
    Vec2 scale{1, 1};
    Vec2 offset;
    static GuiMatrix Scale(float sx, float sy) { return {{sx, sy}, {}}; }
    Vec2 Apply(Vec2 p) const { return {p.x * scale.x + offset.x, p.y * scale.y + offset.y}; }
    Rect Apply(Rect r) const { return {r.x * scale.x + offset.x, r.y * scale.y + offset.y, r.width * scale.x, r.height * scale.y}; }
    Vec2 Inverse(Vec2 p) const {
        return {scale.x != 0 ? (p.x - offset.x) / scale.x : 0, scale.y != 0 ? (p.y - offset.y) / scale.y : 0};
    }
};

// Optional size of a layout element; 0 means "from the style and content".
struct LayoutSize {
    float width = 0;
    float height = 0;
};

// Automatic layout: elements placed one after the other in runs (vertical by default inside an
// area, horizontal between BeginHorizontal and EndHorizontal). Reached as gui.layout.
class GuiLayout {
public:
    explicit GuiLayout(Gui& gui) : gui_(gui) {}

    void BeginArea(Rect area);
    void BeginArea(Rect area, std::string_view text, const GUIStyle& style);
    void EndArea();
    void BeginHorizontal();
    void EndHorizontal();
    void BeginVertical();
    void EndVertical();
    // Empty room along the current run.
    void Space(float pixels);

    void Label(std::string_view text, LayoutSize size = {}, const GUIStyle* style = nullptr);
    void Box(std::string_view text, LayoutSize size = {}, const GUIStyle* style = nullptr);
    bool Button(std::string_view text, LayoutSize size = {}, const GUIStyle* style = nullptr);
    std::string TextField(std::string_view text, LayoutSize size = {}, int maxLength = -1, const GUIStyle* style = nullptr);
    float HorizontalSlider(float value, float left, float right, LayoutSize size = {});

    // The rectangle the next element of this size and style takes (advances the run).
    Rect GetRect(std::string_view content, const GUIStyle& style, LayoutSize size);

private:
    friend class Gui;
    struct Run {
        // in the coordinates of the enclosing group
        Rect area;
        bool horizontal = false;
        Vec2 cursor;
        // widest (vertical run) or tallest (horizontal run) element so far
        float across = 0;
        bool first = true;
        // an area also opened a group
        bool ownsGroup = false;
    };
    void Push(Run run);
    void Advance(Rect placed);
    // Where the next element of the current run goes (spacing included).
    Vec2 NextPosition();
    std::vector<Run> runs_;
    Gui& gui_;
};

class Gui {
public:
    explicit Gui(Engine& engine);

    // State of the current frame; it goes back to the defaults when a new frame begins, so it is
    // set through these calls (which start the frame first), never kept from an earlier frame.
    // The skin drawn with; nullptr: the default skin.
    void SetSkin(const GUISkin* newSkin);
    const GUISkin* skin();
    // Tints everything / text and pictures only / backgrounds only.
    void SetColor(Color c);
    Color color();
    void SetContentColor(Color c);
    Color contentColor();
    void SetBackgroundColor(Color c);
    Color backgroundColor();
    // When false, elements are drawn faded and answer no input.
    void SetEnabled(bool on);
    bool enabled();
    void SetMatrix(GuiMatrix m);
    GuiMatrix matrix();
    // Set when any element changed its value this frame.
    bool changed();
    GuiLayout layout{*this};

    const GUISkin& CurrentSkin() const { return skin_ ? *skin_ : defaultSkin_; }
    GUISkin& defaultSkin() { return defaultSkin_; }
    // matrix = scale(screen width / width, screen height / height)
    void SetVirtualScreen(float width = 480, float height = 800);

    // Elements ----------------------------------------------------------------------------------
    void Label(Rect r, std::string_view text);
    void Label(Rect r, std::string_view text, const GUIStyle& style);
    void Label(Rect r, std::shared_ptr<Texture> image, const GUIStyle* style = nullptr);
    void Box(Rect r, std::string_view text);
    void Box(Rect r, std::string_view text, const GUIStyle& style);
    bool Button(Rect r, std::string_view text);
    bool Button(Rect r, std::string_view text, const GUIStyle& style);
    bool Button(Rect r, std::shared_ptr<Texture> image);
    bool Button(Rect r, std::shared_ptr<Texture> image, const GUIStyle& style);
    // Returns the edited text; keys and typed text reach the field that was last pressed.
    std::string TextField(Rect r, std::string_view text, int maxLength = -1);
    std::string TextField(Rect r, std::string_view text, int maxLength, const GUIStyle& style);
    float HorizontalSlider(Rect r, float value, float left, float right);
    float HorizontalSlider(Rect r, float value, float left, float right, const GUIStyle& slider, const GUIStyle& thumb);
    void DrawTexture(Rect r, std::shared_ptr<Texture> image, ScaleMode mode = ScaleMode::StretchToFill);
    // A clipping group: elements inside are placed relative to its top-left and cut at its edges.
    void BeginGroup(Rect r);
    void BeginGroup(Rect r, std::string_view text, const GUIStyle& style);
    void EndGroup();

    // Input as the GUI sees it ------------------------------------------------------------------
    // The pointer in the GUI units of the current group.
    Vec2 PointerPosition() const;
    uint64_t hotControl() const { return hotControl_; }
    uint64_t keyboardControl() const { return keyboardControl_; }
    // True once any element has taken the pointer press of this frame.
    bool pointerTaken() const { return pointerTaken_; }

    // Drawing -------------------------------------------------------------------------------------
    // What this frame recorded; nullptr when the GUI was not used this frame.
    const DrawList* FrameDrawList() const;
    // Font size in screen pixels for a style.
    int ScreenFontSize(const GUIStyle& style) const;
    // Width and height of text in GUI units.
    Vec2 MeasureText(std::string_view text, const GUIStyle& style) const;

private:
    friend class GuiLayout;
    struct Group {
        // top-left in GUI units (absolute)
        Vec2 origin;
        // screen pixels
        Rect clip;
    };
    enum class Kind : uint8_t { Button, TextField, Slider };

    void BeginFrameIfNeeded();
    uint64_t ControlId(Kind kind, Rect screenRect);
    Rect ToScreen(Rect r) const;
    bool PointerOver(Rect screenRect) const;
    Vec2 PointerScreen() const;
    const GUIStyleState& StateFor(const GUIStyle& style, bool hover, bool active, bool focused) const;
    void DrawBackground(Rect screen, const GUIStyle& style, const GUIStyleState& state);
    void DrawContent(Rect screen, std::string_view text, const std::shared_ptr<Texture>& image, const GUIStyle& style,
                     const GUIStyleState& state);
    void Push(DrawCommand command);
    bool ButtonBehaviour(Rect screen, uint64_t id);

    Engine& engine_;
    const GUISkin* skin_ = nullptr;
    Color color_ = Color::White();
    Color contentColor_ = Color::White();
    Color backgroundColor_ = Color::White();
    bool enabled_ = true;
    GuiMatrix matrix_;
    bool changed_ = false;
    GUISkin defaultSkin_ = GUISkin::Default();
    DrawList drawList_;
    std::vector<Group> groups_;
    uint64_t frame_ = 0;
    uint64_t hotControl_ = 0;
    uint64_t keyboardControl_ = 0;
    // caret as a byte offset into the focused field's text
    size_t caret_ = 0;
    bool pointerTaken_ = false;
    std::vector<std::pair<uint64_t, int>> idUses_;
};

}  // namespace sundral
