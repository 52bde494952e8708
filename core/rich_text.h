// Text shared by the 3D labels, the immediate-mode GUI and the UI toolkit: anchors, styles, and
// the rich-text tags <color=name|#rrggbb[aa]>, <b>, <i> and <size=n> split into coloured runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/math.h"

namespace sundral {

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };
enum class TextAlignment { Left, Center, Right };
enum class FontStyle { Normal, Bold, Italic, BoldAndItalic };

// 0 left / top, 0.5 centre, 1 right / bottom.
float AnchorX(TextAnchor a);
float AnchorY(TextAnchor a);

struct TextRun {
    std::string text;
    Color color;
    bool bold = false;
    bool italic = false;
    // 0: the label's own size
    int size = 0;
};

// One line of runs per text line ("\n" breaks a line; tags carry across lines).
using RichLines = std::vector<std::vector<TextRun>>;

// Splits text into lines of runs. With `rich` false tags are kept as plain text. An unknown or
// unclosed tag is shown as written.
RichLines ParseRichText(std::string_view text, Color baseColor, bool rich = true, bool baseBold = false);

// A colour from a tag value: a name (red, lime, yellow, ...) or #rrggbb / #rrggbbaa.
std::optional<Color> ParseColorName(std::string_view value);

// Text size measurement, installed by the backend that owns the fonts. Without one, an estimate
// from the font size (0.55 em per character, 1.2 em per line) keeps layouts usable headless.
class TextMetrics {
public:
    explicit TextMetrics(class Engine&) {}
    using Measure = Vec2 (*)(void* context, std::string_view text, int pixelSize, bool bold);
    void Install(Measure measure, void* context) {
        measure_ = measure;
        context_ = context;
    }
    void Uninstall(void* context) {
        if (context_ == context) measure_ = nullptr, context_ = nullptr;
    }
    // Width and height in pixels of one line of text.
    Vec2 MeasureLine(std::string_view text, int pixelSize, bool bold = false) const;

private:
    Measure measure_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace sundral
