// Automatic layout of the immediate-mode GUI: areas and horizontal / vertical runs, placed in one
// pass (an element's size comes from its options, its style's fixed size or its content).
#include <algorithm>

#include "core/engine.h"
#include "core/gui.h"

namespace sundral {

void GuiLayout::Push(Run run) { runs_.push_back(run); }

// Moves the cursor to the far edge of the placed rectangle, relative to the run's corner, and
// records the largest extent across it. A run closed by EndHorizontal or EndVertical hands both to
// its parent as its size.
void GuiLayout::Advance(Rect placed) {
    if (runs_.empty()) return;
    Run& run = runs_.back();
    if (run.horizontal) {
        run.cursor.x = placed.xMax() - run.area.x;
        run.across = std::max(run.across, placed.yMax() - run.area.y);
    } else {
        run.cursor.y = placed.yMax() - run.area.y;
        run.across = std::max(run.across, placed.xMax() - run.area.x);
    }
    run.first = false;
}

// Doesn't move the cursor; Advance does that once the size is known. It leaves at least one run on
// the stack, which GetRect and the Begin calls rely on.
Vec2 GuiLayout::NextPosition() {
    gui_.BeginFrameIfNeeded();
    if (runs_.empty()) {
        // outside any area: a vertical run over the whole screen
        const Screen& sc = gui_.engine_.screen;
        // Divided by the scale because runs are in GUI units: 720 pixels at a scale of 1.5 are 480
        // units. The run stays for later elements until EndArea or the next frame removes it.
        Push({{0, 0, float(sc.width) / gui_.matrix_.scale.x, float(sc.height) / gui_.matrix_.scale.y}});
    }
    const Run& run = runs_.back();
    float spacing = run.first ? 0 : gui_.CurrentSkin().layoutSpacing;
    return run.horizontal ? Vec2{run.area.x + run.cursor.x + spacing, run.area.y + run.cursor.y}
                          : Vec2{run.area.x + run.cursor.x, run.area.y + run.cursor.y + spacing};
}

Rect GuiLayout::GetRect(std::string_view content, const GUIStyle& style, LayoutSize size) {
    Vec2 at = NextPosition();
    // Taken after NextPosition, which may add a run and so move the vector's storage.
    Run& run = runs_.back();
    Vec2 measured = content.empty() ? Vec2{} : gui_.MeasureText(content, style);
    measured.x += style.padding.horizontal();
    measured.y += style.padding.vertical();
    // The first that applies wins: the requested width, the style's fixed width, the rest of the
    // run, the padded content. Stretching works only in vertical runs; in a horizontal one the
    // first element would take all the room.
    float w = size.width > 0 ? size.width
              : style.fixedWidth > 0 ? style.fixedWidth
              : (!run.horizontal && style.stretchWidth) ? run.area.xMax() - at.x
                                                       : measured.x;
    float h = size.height > 0 ? size.height : style.fixedHeight > 0 ? style.fixedHeight : measured.y;
    Rect r{at.x, at.y, w, h};
    Advance(r);
    return r;
}

void GuiLayout::BeginArea(Rect area) {
    gui_.BeginGroup(area);
    // The group moves the origin to the area's corner, so its run starts at (0, 0). The outer run
    // is not advanced: an area takes no room in it.
    Push({{0, 0, area.width, area.height}, false, {}, 0, true, true});
}

void GuiLayout::BeginArea(Rect area, std::string_view text, const GUIStyle& style) {
    gui_.BeginGroup(area, text, style);
    // Elements start inside the style's padding, while the group still clips at the full area.
    Push({style.padding.Remove({0, 0, area.width, area.height}), false, {}, 0, true, true});
}

// Pops up to and including the nearest run that opened a group, so that group closes exactly once.
void GuiLayout::EndArea() {
    // closes any run left open inside the area as well
    while (!runs_.empty()) {
        bool area = runs_.back().ownsGroup;
        runs_.pop_back();
        if (area) {
            gui_.EndGroup();
            return;
        }
    }
}

// The new run gets the room left in its parent from the next position on. The parent advances only
// in EndHorizontal, when the size is known.
void GuiLayout::BeginHorizontal() {
    Vec2 at = NextPosition();
    Rect parentArea = runs_.back().area;
    Push({{at.x, at.y, parentArea.xMax() - at.x, parentArea.yMax() - at.y}, true});
}

void GuiLayout::EndHorizontal() {
    if (runs_.empty() || !runs_.back().horizontal) return;
    // Copied because the pop destroys the original; Advance must then see the parent as the
    // current run.
    Run run = runs_.back();
    runs_.pop_back();
    // A row's size is its length by its tallest element: elements 100 and 50 wide with a spacing
    // of 4 take 154.
    Advance({run.area.x, run.area.y, run.cursor.x, run.across});
}

void GuiLayout::BeginVertical() {
    Vec2 at = NextPosition();
    Rect parentArea = runs_.back().area;
    Push({{at.x, at.y, parentArea.xMax() - at.x, parentArea.yMax() - at.y}, false});
}

void GuiLayout::EndVertical() {
    // An area's run is vertical too, but only EndArea may close it, since its group has to close
    // with it.
    if (runs_.empty() || runs_.back().horizontal || runs_.back().ownsGroup) return;
    Run run = runs_.back();
    runs_.pop_back();
    Advance({run.area.x, run.area.y, run.across, run.cursor.y});
}

// Leaves first unchanged, so room before the first element doesn't bring the skin's spacing with
// it. Without an open run it does nothing.
void GuiLayout::Space(float pixels) {
    if (runs_.empty()) return;
    Run& run = runs_.back();
    if (run.horizontal)
        run.cursor.x += pixels;
    else
        run.cursor.y += pixels;
}

void GuiLayout::Label(std::string_view text, LayoutSize size, const GUIStyle* style) {
    const GUIStyle& st = style ? *style : gui_.CurrentSkin().label;
    gui_.Label(GetRect(text, st, size), text, st);
}

void GuiLayout::Box(std::string_view text, LayoutSize size, const GUIStyle* style) {
    const GUIStyle& st = style ? *style : gui_.CurrentSkin().box;
    gui_.Box(GetRect(text, st, size), text, st);
}

bool GuiLayout::Button(std::string_view text, LayoutSize size, const GUIStyle* style) {
    const GUIStyle& st = style ? *style : gui_.CurrentSkin().button;
    return gui_.Button(GetRect(text, st, size), text, st);
}

std::string GuiLayout::TextField(std::string_view text, LayoutSize size, int maxLength, const GUIStyle* style) {
    const GUIStyle& st = style ? *style : gui_.CurrentSkin().textField;
    // An empty field is measured as if it held one letter, so it keeps the height of a line of
    // text.
    return gui_.TextField(GetRect(text.empty() ? "M" : text, st, size), text, maxLength, st);
}

float GuiLayout::HorizontalSlider(float value, float left, float right, LayoutSize size) {
    const GUISkin& skin = gui_.CurrentSkin();
    LayoutSize s = size;
    // A slider has no content to measure, so its height is the larger of track and thumb: 8 and 20
    // give 20.
    if (s.height <= 0) s.height = std::max(skin.horizontalSlider.fixedHeight, skin.horizontalSliderThumb.fixedHeight);
    return gui_.HorizontalSlider(GetRect({}, skin.horizontalSlider, s), value, left, right);
}

}  // namespace sundral
