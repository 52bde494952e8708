// The immediate-mode GUI: frame state, control ids, and the elements.
//
// [SECTION] Frame state and coordinates
// [SECTION] Drawing helpers
// [SECTION] Labels, boxes, pictures and groups
// [SECTION] Buttons
// [SECTION] Text fields
// [SECTION] Sliders
#include "core/gui.h"

#include <algorithm>
#include <cmath>

#include "core/engine.h"

namespace sundral {

// [SECTION] Frame state and coordinates ------------------------------------------------------------

Gui::Gui(Engine& engine) : engine_(engine), frame_(~uint64_t(0)) {}

// Runs at the head of each element and state call and does its work once per frame: the first call
// that sees a new frameCount resets the state, later ones return at once. The constructor sets
// frame_ to all ones, so frame 0 also counts as new. keyboardControl_ and caret_ are left alone,
// because focus has to outlive the frame.
void Gui::BeginFrameIfNeeded() {
    if (frame_ == engine_.time.frameCount) return;
    frame_ = engine_.time.frameCount;
    skin_ = nullptr;
    color_ = contentColor_ = backgroundColor_ = Color::White();
    enabled_ = true;
    matrix_ = {};
    changed_ = false;
    drawList_.clear();
    groups_.clear();
    // Runs left open by the last frame are dropped here, just as groups are, so a missing End call
    // can't shift the next frame's layout.
    layout.runs_.clear();
    idUses_.clear();
    pointerTaken_ = false;
    // A press held from an earlier frame keeps its control; a released one frees it a frame later,
    // so the element it was pressed on still sees the release.
    const Input& in = engine_.input;
    if (!in.GetMouseButton() && !in.GetMouseButtonUp()) hotControl_ = 0;
}

// The list is cleared at the next use of the GUI, not at the end of the frame, so the frame
// numbers are compared to keep an old list from being drawn again. The pointer refers to the
// member itself, whose contents change as more elements are recorded.
const DrawList* Gui::FrameDrawList() const { return frame_ == engine_.time.frameCount ? &drawList_ : nullptr; }

// The frame must start before the assignment; otherwise the first element would start it and reset
// the value just set. The other setters follow the same order. Only the pointer is kept, so the
// skin has to outlive its use in the frame.
void Gui::SetSkin(const GUISkin* newSkin) {
    BeginFrameIfNeeded();
    skin_ = newSkin;
}
// Getters start the frame too, so a read at the top of a frame gives the default and not what the
// last frame left behind.
const GUISkin* Gui::skin() {
    BeginFrameIfNeeded();
    return skin_;
}
void Gui::SetColor(Color c) {
    BeginFrameIfNeeded();
    color_ = c;
}
Color Gui::color() {
    BeginFrameIfNeeded();
    return color_;
}
void Gui::SetContentColor(Color c) {
    BeginFrameIfNeeded();
    contentColor_ = c;
}
Color Gui::contentColor() {
    BeginFrameIfNeeded();
    return contentColor_;
}
void Gui::SetBackgroundColor(Color c) {
    BeginFrameIfNeeded();
    backgroundColor_ = c;
}
Color Gui::backgroundColor() {
    BeginFrameIfNeeded();
    return backgroundColor_;
}
void Gui::SetEnabled(bool on) {
    BeginFrameIfNeeded();
    enabled_ = on;
}
bool Gui::enabled() {
    BeginFrameIfNeeded();
    return enabled_;
}
void Gui::SetMatrix(GuiMatrix m) {
    BeginFrameIfNeeded();
    matrix_ = m;
}
GuiMatrix Gui::matrix() {
    BeginFrameIfNeeded();
    return matrix_;
}
bool Gui::changed() {
    BeginFrameIfNeeded();
    return changed_;
}

// Replaces the whole matrix, including one set through SetMatrix, and lasts for this frame only,
// so it is called each frame before the elements it should scale.
void Gui::SetVirtualScreen(float width, float height) {
    BeginFrameIfNeeded();
    // (screen width / width, screen height / height) on a portrait screen, as on a phone. On a
    // landscape screen (a desktop window, full screen) that would stretch a portrait layout
    // across it: one scale serves both axes there and the virtual screen is centred.
    if (width <= 0 || height <= 0) {
        // A size of zero or less can't be divided by, so GUI units become plain pixels.
        matrix_ = GuiMatrix::Scale(1, 1);
        return;
    }
    const float sw = float(engine_.screen.width), sh = float(engine_.screen.height);
    // Each axis gets its own scale here: 480 x 800 on a 720 x 1280 screen gives 1.5 across and 1.6
    // down. A virtual screen wider than it is tall takes this path on any screen.
    if (sw <= sh || width > height) {
        matrix_ = GuiMatrix::Scale(sw / width, sh / height);
        return;
    }
    // The smaller ratio makes the whole layout fit. For 480 x 800 on 1920 x 1080 the ratios are 4
    // and 1.35, so the scale is 1.35, the layout is 648 pixels wide, and the x offset is (1920 -
    // 648) / 2 = 636.
    const float s = std::min(sw / width, sh / height);
    matrix_ = {{s, s}, {(sw - width * s) * 0.5f, (sh - height * s) * 0.5f}};
}

// Hashes the kind and the screen rectangle, so the caller passes no id. An element that moves or
// changes size gets a new id and loses a held press or the keyboard focus. Equal elements are told
// apart by call order, which therefore has to stay the same between frames.
uint64_t Gui::ControlId(Kind kind, Rect s) {
    // Controls are known by kind and place on screen; two equal ones in a frame count apart.
    uint64_t h = 1469598103934665603ULL ^ uint64_t(kind);
    for (float v : {s.x, s.y, s.width, s.height}) {
        // Rounding to quarter pixels absorbs small float differences: 10.0 and 10.1 both become
        // 40, while 10.2 becomes 41.
        h ^= uint64_t(int64_t(std::lround(v * 4)));
        h *= 1099511628211ULL;
    }
    int uses = 0;
    // idUses_ holds the base hash with the number of repeats so far. The first use stores 0 and
    // keeps the plain hash, the second gets 1 and the third 2, each shifting the id by that many
    // steps.
    for (auto& [id, count] : idUses_)
        if (id == h) uses = ++count;
    if (uses == 0) idUses_.emplace_back(h, 0);
    h += uint64_t(uses) * 0x9e3779b97f4a7c15ULL;
    // Zero means "no control" in hotControl_ and keyboardControl_, so it can't be handed out as an
    // id.
    return h ? h : 1;
}

// The group origin is in GUI units and is added before the matrix scales the result. With a group
// at x 100 and a scale of 1.5, an element at x 10 lands on pixel 165, plus the matrix offset.
Rect Gui::ToScreen(Rect r) const {
    Vec2 origin = groups_.empty() ? Vec2{} : groups_.back().origin;
    return matrix_.Apply(Rect{r.x + origin.x, r.y + origin.y, r.width, r.height});
}

Vec2 Gui::PointerScreen() const {
    Vec2 p = engine_.input.mousePosition();
    // The input counts y from the bottom, while GUI rectangles count it from the top.
    return {p.x, float(engine_.screen.height) - p.y};
}

Vec2 Gui::PointerPosition() const {
    Vec2 origin = groups_.empty() ? Vec2{} : groups_.back().origin;
    // Undoes ToScreen in reverse order: first the matrix, then the group origin.
    return matrix_.Inverse(PointerScreen()) - origin;
}

// Takes screen pixels. The clip test keeps the cut-off part of an element in a group from
// answering the pointer.
bool Gui::PointerOver(Rect s) const {
    Vec2 p = PointerScreen();
    if (!s.Contains(p)) return false;
    return groups_.empty() || groups_.back().clip.Contains(p);
}

// Text follows the vertical scale only: size 20 at a scale of 1.6 gives 32 pixels. The lower limit
// of 1 keeps very small scales from rounding to nothing.
int Gui::ScreenFontSize(const GUIStyle& style) const {
    int size = style.fontSize > 0 ? style.fontSize : CurrentSkin().fontSize;
    return std::max(1, int(std::lround(float(size) * matrix_.scale.y)));
}

// Uses the unscaled font size, so the result is in GUI units and fits layout rectangles;
// ScreenFontSize is the counterpart in pixels.
Vec2 Gui::MeasureText(std::string_view text, const GUIStyle& style) const {
    int size = style.fontSize > 0 ? style.fontSize : CurrentSkin().fontSize;
    bool bold = style.fontStyle == FontStyle::Bold || style.fontStyle == FontStyle::BoldAndItalic;
    const TextMetrics& metrics = engine_.Module<TextMetrics>();
    if (!style.richText) return metrics.MeasureLine(text, size, bold);
    // tags take no room
    Vec2 total;
    // The width is that of the widest line, and each line adds 1.2 times the base size whatever
    // sizes its runs have: two lines at size 20 are 48 high. The colour passed has no effect on
    // the measurement.
    for (const auto& line : ParseRichText(text, Color::White(), true, bold)) {
        float w = 0;
        for (const auto& run : line) w += metrics.MeasureLine(run.text, run.size > 0 ? run.size : size, run.bold).x;
        total.x = std::max(total.x, w);
        total.y += float(size) * 1.2f;
    }
    return total;
}

// [SECTION] Drawing helpers ------------------------------------------------------------------------

void Gui::Push(DrawCommand command) {
    // The innermost clip is enough, since BeginGroup has already cut it by the groups around it.
    // An empty clip would show nothing, so the command is dropped.
    if (!groups_.empty()) {
        command.clipped = true;
        command.clip = groups_.back().clip;
        if (command.clip.width <= 0 || command.clip.height <= 0) return;
    }
    if (!enabled_) command.color.a *= 0.5f;
    drawList_.push_back(std::move(command));
}

// Picks by priority: active, focused, hover, normal. A state without a picture, fill or outline is
// passed over, so one that sets only a text colour has no effect. The result refers into the
// style, which must live as long as it is used.
const GUIStyleState& Gui::StateFor(const GUIStyle& style, bool hover, bool active, bool focused) const {
    auto drawn = [](const GUIStyleState& s) { return s.background || s.fill.a > 0 || s.outline.a > 0; };
    if (active && drawn(style.active)) return style.active;
    if (focused && drawn(style.focused)) return style.focused;
    if (hover && drawn(style.hover)) return style.hover;
    return style.normal;
}

void Gui::DrawBackground(Rect s, const GUIStyle& style, const GUIStyleState& state) {
    Color tint = color_ * backgroundColor_;
    // A picture replaces fill and outline; they are not combined. With none of the three, nothing
    // is recorded.
    if (state.background) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Picture;
        c.rect = s;
        c.texture = state.background;
        c.color = tint;
        Push(std::move(c));
    } else if (state.fill.a > 0 || state.outline.a > 0) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Rect;
        c.rect = s;
        c.color = state.fill * tint;
        c.outline = state.outline * tint;
        // The radius is one number, so under uneven scaling it takes the smaller scale.
        c.cornerRadius = style.cornerRadius * std::min(matrix_.scale.x, matrix_.scale.y);
        Push(std::move(c));
    }
}

// The rectangle is already in screen pixels but padding and offset are in GUI units, hence the
// scaling: a left padding of 10 at a scale of 1.5 moves the content 15 pixels. contentOffset
// shifts the content without changing its size.
void Gui::DrawContent(Rect s, std::string_view text, const std::shared_ptr<Texture>& image, const GUIStyle& style,
                      const GUIStyleState& state) {
    Rect content{s.x + (style.padding.left + style.contentOffset.x) * matrix_.scale.x,
                 s.y + (style.padding.top + style.contentOffset.y) * matrix_.scale.y,
                 s.width - style.padding.horizontal() * matrix_.scale.x,
                 s.height - style.padding.vertical() * matrix_.scale.y};
    if (image) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Picture;
        c.rect = content;
        c.texture = image;
        c.scaleMode = ScaleMode::ScaleToFit;
        c.color = color_ * contentColor_;
        Push(std::move(c));
    }
    if (!text.empty()) {
        DrawCommand c;
        c.kind = DrawCommand::Kind::Text;
        c.rect = content;
        // The command owns a copy, because the list is read after this call, when the caller's
        // text may be gone.
        c.text = std::string(text);
        c.color = state.textColor * color_ * contentColor_;
        c.fontSize = ScreenFontSize(style);
        c.bold = style.fontStyle == FontStyle::Bold || style.fontStyle == FontStyle::BoldAndItalic;
        c.wordWrap = style.wordWrap;
        c.richText = style.richText;
        c.alignment = style.alignment;
        // Cuts the text at the element's full rectangle, padding included. Inside a group, Push
        // replaces this clip with the group's.
        if (style.clipping && !c.clipped) {
            c.clipped = true;
            c.clip = s;
        }
        Push(std::move(c));
    }
}

// [SECTION] Labels, boxes, pictures and groups -----------------------------------------------------

void Gui::Label(Rect r, std::string_view text) { Label(r, text, CurrentSkin().label); }

// Hover is the one special state a label can show; it takes no id and leaves the pointer press to
// other elements.
void Gui::Label(Rect r, std::string_view text, const GUIStyle& style) {
    BeginFrameIfNeeded();
    Rect s = ToScreen(r);
    const GUIStyleState& st = StateFor(style, enabled_ && PointerOver(s), false, false);
    DrawBackground(s, style, st);
    DrawContent(s, text, nullptr, style, st);
}

void Gui::Label(Rect r, std::shared_ptr<Texture> image, const GUIStyle* style) {
    BeginFrameIfNeeded();
    const GUIStyle& st = style ? *style : CurrentSkin().label;
    Rect s = ToScreen(r);
    DrawBackground(s, st, st.normal);
    DrawContent(s, {}, image, st, st.normal);
}

void Gui::Box(Rect r, std::string_view text) { Box(r, text, CurrentSkin().box); }

void Gui::Box(Rect r, std::string_view text, const GUIStyle& style) {
    BeginFrameIfNeeded();
    Rect s = ToScreen(r);
    DrawBackground(s, style, style.normal);
    DrawContent(s, text, nullptr, style, style.normal);
}

// The image fills the rectangle by the given mode with no style or padding. A null image records
// nothing.
void Gui::DrawTexture(Rect r, std::shared_ptr<Texture> image, ScaleMode mode) {
    BeginFrameIfNeeded();
    if (!image) return;
    DrawCommand c;
    c.kind = DrawCommand::Kind::Picture;
    c.rect = ToScreen(r);
    c.texture = std::move(image);
    c.scaleMode = mode;
    c.color = color_ * contentColor_;
    Push(std::move(c));
}

// Origins add up in GUI units while clips are kept in pixels: a group at (10, 20) inside one at
// (100, 50) has its origin at (110, 70). A later matrix change moves the elements inside but not
// the stored clip.
void Gui::BeginGroup(Rect r) {
    BeginFrameIfNeeded();
    Vec2 origin = groups_.empty() ? Vec2{} : groups_.back().origin;
    Rect s = ToScreen(r);
    Rect clip = groups_.empty() ? s : Intersect(groups_.back().clip, s);
    groups_.push_back({{origin.x + r.x, origin.y + r.y}, clip});
}

void Gui::BeginGroup(Rect r, std::string_view text, const GUIStyle& style) {
    // The box is drawn before the group opens, so it is placed in the parent's coordinates and cut
    // only by the parent's clip.
    Box(r, text, style);
    BeginGroup(r);
}

void Gui::EndGroup() {
    // An extra EndGroup does nothing; groups still open are cleared when the next frame starts.
    if (!groups_.empty()) groups_.pop_back();
}

// [SECTION] Buttons --------------------------------------------------------------------------------

bool Gui::ButtonBehaviour(Rect s, uint64_t id) {
    const Input& in = engine_.input;
    bool over = PointerOver(s);
    // Where elements overlap, the one called first takes the press, as pointerTaken_ then stops
    // the others for the rest of the frame.
    if (in.GetMouseButtonDown() && over && !pointerTaken_) {
        hotControl_ = id;
        pointerTaken_ = true;
    }
    // Not an else branch, so a press and release within one frame still count as a click. A
    // release outside the rectangle frees the control but returns false.
    if (in.GetMouseButtonUp() && hotControl_ == id) {
        hotControl_ = 0;
        return over;
    }
    return false;
}

bool Gui::Button(Rect r, std::string_view text) { return Button(r, text, CurrentSkin().button); }

bool Gui::Button(Rect r, std::string_view text, const GUIStyle& style) {
    BeginFrameIfNeeded();
    Rect s = ToScreen(r);
    // The id is taken even while the GUI is disabled, so the repeat numbers of equal buttons don't
    // depend on the enabled state.
    uint64_t id = ControlId(Kind::Button, s);
    bool pressed = enabled_ && ButtonBehaviour(s, id);
    // Read after ButtonBehaviour, so the pressed look starts on the very frame of the press. It
    // stays while the button is held, even when the pointer has moved off.
    bool held = hotControl_ == id && engine_.input.GetMouseButton();
    const GUIStyleState& st = StateFor(style, enabled_ && PointerOver(s), held, false);
    DrawBackground(s, style, st);
    DrawContent(s, text, nullptr, style, st);
    return pressed;
}

bool Gui::Button(Rect r, std::shared_ptr<Texture> image) { return Button(r, std::move(image), CurrentSkin().button); }

bool Gui::Button(Rect r, std::shared_ptr<Texture> image, const GUIStyle& style) {
    BeginFrameIfNeeded();
    Rect s = ToScreen(r);
    uint64_t id = ControlId(Kind::Button, s);
    bool pressed = enabled_ && ButtonBehaviour(s, id);
    bool held = hotControl_ == id && engine_.input.GetMouseButton();
    const GUIStyleState& st = StateFor(style, enabled_ && PointerOver(s), held, false);
    DrawBackground(s, style, st);
    DrawContent(s, {}, image, style, st);
    return pressed;
}

// [SECTION] Text fields ----------------------------------------------------------------------------

namespace {
// UTF-8 continuation bytes have the top bits 10. The caret code skips them so that it stops only
// at the start of a character.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }
// Steps back one byte, then on to the lead byte: in "aé", which is 3 bytes long, offset 3 goes to
// 1. At 0 it stays.
size_t PrevGlyph(const std::string& s, size_t at) {
    if (at == 0) return 0;
    --at;
    while (at > 0 && IsContinuation(s[at])) --at;
    return at;
}
// The forward counterpart: in "aé" offset 1 goes to 3. At or past the end it returns the size.
size_t NextGlyph(const std::string& s, size_t at) {
    if (at >= s.size()) return s.size();
    ++at;
    while (at < s.size() && IsContinuation(s[at])) ++at;
    return at;
}
// Counts code points by their lead bytes, so "aé" is 2; a combining accent counts as one of its
// own.
size_t GlyphCount(const std::string& s) {
    return size_t(std::count_if(s.begin(), s.end(), [](char c) { return !IsContinuation(c); }));
}
}  // namespace

std::string Gui::TextField(Rect r, std::string_view text, int maxLength) {
    return TextField(r, text, maxLength, CurrentSkin().textField);
}

// The field stores no text: the caller passes it in and must keep the returned string for the next
// call, or the edit is lost. Only focus and caret live in the GUI, as one pair shared by the
// fields.
std::string Gui::TextField(Rect r, std::string_view text, int maxLength, const GUIStyle& style) {
    BeginFrameIfNeeded();
    Rect s = ToScreen(r);
    uint64_t id = ControlId(Kind::TextField, s);
    std::string value(text);
    const Input& in = engine_.input;
    if (enabled_ && in.GetMouseButtonDown()) {
        if (PointerOver(s) && !pointerTaken_) {
            keyboardControl_ = id;
            // A press puts the caret at the end, wherever in the field it landed.
            caret_ = value.size();
            pointerTaken_ = true;
        } else if (keyboardControl_ == id) {
            keyboardControl_ = 0;
        }
    }
    bool focused = enabled_ && keyboardControl_ == id;
    if (focused) {
        std::string before = value;
        // The caller may have passed a different text since the last frame, so the caret is first
        // brought inside it and then back to the start of a character.
        caret_ = std::min(caret_, value.size());
        while (caret_ > 0 && caret_ < value.size() && IsContinuation(value[caret_])) --caret_;
        // Keys are applied in order, before the typed text, so characters typed in the same frame
        // go in at the caret position the keys leave.
        for (Key k : in.keysPressedThisFrame()) {
            switch (k) {
                case Key::Backspace:
                    if (caret_ > 0) {
                        size_t from = PrevGlyph(value, caret_);
                        value.erase(from, caret_ - from);
                        caret_ = from;
                    }
                    break;
                case Key::Delete:
                    if (caret_ < value.size()) value.erase(caret_, NextGlyph(value, caret_) - caret_);
                    break;
                case Key::Left: caret_ = PrevGlyph(value, caret_); break;
                case Key::Right: caret_ = NextGlyph(value, caret_); break;
                case Key::Home: caret_ = 0; break;
                case Key::End: caret_ = value.size(); break;
                // Focus ends for the next frame; focused is still true in this call, so text typed
                // in this frame is kept.
                case Key::Return:
                case Key::Escape: keyboardControl_ = 0; break;
                default: break;
            }
        }
        // Control characters are dropped, as editing keys are handled above. The unsigned
        // comparison keeps UTF-8 bytes of 0x80 and up, which may be negative as plain char.
        std::string typed;
        for (char c : in.inputString())
            if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) typed += c;
        if (!typed.empty()) {
            value.insert(caret_, typed);
            caret_ += typed.size();
        }
        // A negative maxLength means no limit. Characters are cut from the end, not from what was
        // typed: with a limit of 3, X typed after the a of "abc" gives "aXbc" and then "aXb". This
        // runs only in the focused field, so a longer text is left whole until then.
        if (maxLength >= 0) {
            while (GlyphCount(value) > size_t(maxLength)) {
                size_t from = PrevGlyph(value, value.size());
                value.erase(from);
            }
            caret_ = std::min(caret_, value.size());
        }
        // Compared with the text at the start, so edits that cancel out within a frame don't count
        // as a change.
        if (value != before) changed_ = true;
    }
    const GUIStyleState& st = StateFor(style, enabled_ && PointerOver(s), false, focused);
    DrawBackground(s, style, st);
    // Wrapping and tags are turned off on a copy, so the text is drawn as the single raw line that
    // the caret position is measured against.
    GUIStyle plain = style;
    plain.wordWrap = false;
    plain.richText = false;
    DrawContent(s, value, nullptr, plain, st);
    // The caret shows during the first half of each second: at 3.2 s it is drawn, at 3.7 s it is
    // not.
    if (focused && std::fmod(engine_.time.time, 1.0) < 0.5) {
        const TextMetrics& metrics = engine_.Module<TextMetrics>();
        int px = ScreenFontSize(style);
        // Measured at the pixel font size, so the width is already in screen pixels and only the
        // padding needs scaling.
        float x = s.x + style.padding.left * matrix_.scale.x + metrics.MeasureLine(std::string_view(value).substr(0, caret_), px).x;
        DrawCommand c;
        c.kind = DrawCommand::Kind::Rect;
        float h = float(px) * 1.15f;
        c.rect = {x, s.y + (s.height - h) * 0.5f, std::max(1.0f, matrix_.scale.x), h};
        c.color = st.textColor * color_ * contentColor_;
        Push(std::move(c));
    }
    return value;
}

// [SECTION] Sliders --------------------------------------------------------------------------------

float Gui::HorizontalSlider(Rect r, float value, float left, float right) {
    return HorizontalSlider(r, value, left, right, CurrentSkin().horizontalSlider, CurrentSkin().horizontalSliderThumb);
}

// Returns the value for the caller to keep and pass back. left may be greater than right, which
// makes the slider run backwards.
float Gui::HorizontalSlider(Rect r, float value, float left, float right, const GUIStyle& slider, const GUIStyle& thumb) {
    BeginFrameIfNeeded();
    Rect s = ToScreen(r);
    uint64_t id = ControlId(Kind::Slider, s);
    float thumbW = (thumb.fixedWidth > 0 ? thumb.fixedWidth : 12) * matrix_.scale.x;
    const Input& in = engine_.input;
    // std::clamp needs its limits in order, so they are sorted apart from left and right, which
    // keep the direction.
    float lo = std::min(left, right), hi = std::max(left, right);
    if (enabled_ && in.GetMouseButtonDown() && PointerOver(s) && !pointerTaken_) {
        hotControl_ = id;
        pointerTaken_ = true;
    }
    // Follows the pointer for as long as the press is held, even outside the rectangle, and takes
    // the position on the release frame too before letting go.
    if (enabled_ && hotControl_ == id) {
        // The thumb's centre travels the width less one thumb. With width 112, thumb 12 and a
        // range of 0 to 10, a pointer 56 pixels in gives (56 - 6) / 100 = 0.5, so 5. The minimum
        // of 1 avoids dividing by zero when the thumb fills the track.
        float travel = std::max(1.0f, s.width - thumbW);
        float t = Clamp01((PointerScreen().x - s.x - thumbW * 0.5f) / travel);
        float v = left + (right - left) * t;
        if (v != value) changed_ = true;
        value = v;
        if (in.GetMouseButtonUp()) hotControl_ = 0;
    }
    // A value passed in from outside the range is returned clamped without setting changed_.
    value = std::clamp(value, lo, hi);

    float trackH = (slider.fixedHeight > 0 ? slider.fixedHeight * matrix_.scale.y : s.height);
    Rect track{s.x, s.y + (s.height - trackH) * 0.5f, s.width, trackH};
    DrawBackground(track, slider, slider.normal);
    // The reverse of the pointer mapping, also for backward sliders: from 10 to 0, a value of 10
    // puts the thumb at the left end. An empty range leaves it there as well.
    float t = right != left ? (value - left) / (right - left) : 0;
    float thumbH = (thumb.fixedHeight > 0 ? thumb.fixedHeight * matrix_.scale.y : s.height);
    Rect knob{s.x + t * (s.width - thumbW), s.y + (s.height - thumbH) * 0.5f, thumbW, thumbH};
    DrawBackground(knob, thumb, StateFor(thumb, enabled_ && PointerOver(s), hotControl_ == id, false));
    return value;
}

}  // namespace sundral
