// Rich-text tag parsing and text measurement.
#include "core/rich_text.h"

#include <charconv>
#include <cstdint>

namespace sundral {

// Places, splits and measures text. ParseRichText walks the text once, keeping stacks of colours
// and sizes and counters for bold and italic, and adds each plain stretch to the last line as a
// run in the current style. Tags change that state without producing text, and the state carries
// over line breaks. MeasureLine is independent of the parser and takes one line of plain text,
// using the installed backend function if there is one and an estimate otherwise.
float AnchorX(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::MiddleLeft: case TextAnchor::LowerLeft: return 0.0f;
        case TextAnchor::UpperCenter: case TextAnchor::MiddleCenter: case TextAnchor::LowerCenter: return 0.5f;
        default: return 1.0f;
    }
}

// The default covers the lower row. Together with AnchorX, MiddleRight gives (1, 0.5).
float AnchorY(TextAnchor a) {
    switch (a) {
        case TextAnchor::UpperLeft: case TextAnchor::UpperCenter: case TextAnchor::UpperRight: return 0.0f;
        case TextAnchor::MiddleLeft: case TextAnchor::MiddleCenter: case TextAnchor::MiddleRight: return 0.5f;
        default: return 1.0f;
    }
}

namespace {

// Colours are packed as 0xRRGGBBAA, the order FromRgba unpacks. Names must be lower case, because
// ParseColorName folds only the value it is given.
struct NamedColor {
    std::string_view name;
    uint32_t rgba;
};
// the tag colour names of common rich-text markup
constexpr NamedColor kNames[] = {
    {"aqua", 0x00ffffff}, {"black", 0x000000ff}, {"blue", 0x0000ffff}, {"brown", 0xa52a2aff},
    {"cyan", 0x00ffffff}, {"darkblue", 0x0000a0ff}, {"fuchsia", 0xff00ffff}, {"green", 0x008000ff},
    {"grey", 0x808080ff}, {"gray", 0x808080ff}, {"lightblue", 0xadd8e6ff}, {"lime", 0x00ff00ff},
    {"magenta", 0xff00ffff}, {"maroon", 0x800000ff}, {"navy", 0x000080ff}, {"olive", 0x808000ff},
    {"orange", 0xffa500ff}, {"purple", 0x800080ff}, {"red", 0xff0000ff}, {"silver", 0xc0c0c0ff},
    {"teal", 0x008080ff}, {"white", 0xffffffff}, {"yellow", 0xffff00ff},
};

// Orange, 0xffa500ff, becomes red 1, green 165 / 255 = 0.647, blue 0 and alpha 1.
Color FromRgba(uint32_t v) {
    return {float((v >> 24) & 0xff) / 255.0f, float((v >> 16) & 0xff) / 255.0f, float((v >> 8) & 0xff) / 255.0f,
            float(v & 0xff) / 255.0f};
}

// Both ends must carry the same quote mark. The size test keeps a lone quote from counting as both
// ends.
std::string_view Unquote(std::string_view v) {
    if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) return v.substr(1, v.size() - 2);
    return v;
}

}  // namespace

std::optional<Color> ParseColorName(std::string_view value) {
    value = Unquote(value);
    if (!value.empty() && value[0] == '#') {
        std::string_view hex = value.substr(1);
        if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
        uint32_t v = 0;
        auto [ptr, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), v, 16);
        // from_chars stops at the first character that is not a hex digit, so the end pointer must
        // be checked too: "12345g" would otherwise pass as 0x12345.
        if (ec != std::errc() || ptr != hex.data() + hex.size()) return std::nullopt;
        // Six digits carry no alpha, so an opaque one is appended: ff8000 becomes 0xff8000ff.
        if (hex.size() == 6) v = (v << 8) | 0xff;
        return FromRgba(v);
    }
    for (const auto& n : kNames) {
        if (n.name.size() != value.size()) continue;
        bool same = true;
        // Setting bit 0x20 turns an ASCII capital into its small letter, 'R' (0x52) into 'r'
        // (0x72), so "Red" matches.
        for (size_t i = 0; i < value.size() && same; ++i)
            same = char(value[i] | 0x20) == n.name[i];
        if (same) return FromRgba(n.rgba);
    }
    return std::nullopt;
}

RichLines ParseRichText(std::string_view text, Color baseColor, bool rich, bool baseBold) {
    // Starting with one line keeps lines.back() valid and gives empty text one empty line.
    RichLines lines(1);
    // The bottom entry of each stack is the label's own style. Closing tags never pop it, so
    // back() is always valid and a surplus closing tag is swallowed without effect.
    std::vector<Color> colors{baseColor};
    std::vector<int> sizes{0};
    int bold = baseBold ? 1 : 0, italic = 0;
    auto append = [&](std::string_view s) {
        if (s.empty()) return;
        auto& line = lines.back();
        TextRun style{{}, colors.back(), bold > 0, italic > 0, sizes.back()};
        // Text in an unchanged style extends the last run, so "a<b></b>b" gives the single run
        // "ab".
        if (!line.empty() && line.back().color == style.color && line.back().bold == style.bold &&
            line.back().italic == style.italic && line.back().size == style.size) {
            line.back().text += s;
        } else {
            style.text = std::string(s);
            line.push_back(std::move(style));
        }
    };
    size_t i = 0;
    while (i < text.size()) {
        char c = text[i];
        if (c == '\n') {
            // A trailing newline leaves an empty last line: "a\n" gives two lines.
            lines.emplace_back();
            ++i;
            continue;
        }
        if (rich && c == '<') {
            size_t close = text.find('>', i);
            if (close != std::string_view::npos) {
                std::string_view tag = text.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag.starts_with("color=")) {
                    if (auto col = ParseColorName(tag.substr(6)))
                        colors.push_back(*col);
                    else
                        known = false;
                } else if (tag == "/color") {
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.starts_with("size=")) {
                    int v = 0;
                    std::string_view num = Unquote(tag.substr(5));
                    // Parsing stops at the first non-digit, so "12px" counts as 12. Zero is
                    // refused because a run size of 0 means the label's own size.
                    auto [p, ec] = std::from_chars(num.data(), num.data() + num.size(), v);
                    if (ec == std::errc() && v > 0)
                        sizes.push_back(v);
                    else
                        known = false;
                } else if (tag == "/size") {
                    if (sizes.size() > 1) sizes.pop_back();
                } else if (tag == "b") {
                    ++bold;
                } else if (tag == "/b") {
                    // The floor is 1 for a bold label, so a closing tag cannot turn off its base
                    // style.
                    bold = std::max(baseBold ? 1 : 0, bold - 1);
                } else if (tag == "i") {
                    ++italic;
                } else if (tag == "/i") {
                    italic = std::max(0, italic - 1);
                } else {
                    known = false;
                }
                // An unknown tag leaves i on the '<' and falls through to be copied as text.
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        // Starting at i + 1 takes at least one character, so a '<' that opened no known tag is
        // passed and the loop advances.
        size_t next = i + 1;
        while (next < text.size() && text[next] != '\n' && !(rich && text[next] == '<')) ++next;
        append(text.substr(i, next - i));
        i = next;
    }
    return lines;
}

Vec2 TextMetrics::MeasureLine(std::string_view text, int pixelSize, bool bold) const {
    if (measure_) return measure_(context_, text, pixelSize, bold);
    // Ten characters at 20 pixels measure 10 * 20 * 0.55 = 110 wide, or 120 in bold, and 24 high.
    size_t glyphs = 0;
    for (unsigned char ch : text)
        if ((ch & 0xc0) != 0x80) ++glyphs;  // count UTF-8 lead bytes only
    return {float(glyphs) * float(pixelSize) * (bold ? 0.6f : 0.55f), float(pixelSize) * 1.2f};
}

}  // namespace sundral
