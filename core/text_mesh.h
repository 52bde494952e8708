// The 3D text label: text placed in the world at its object's transform, sized in world units,
// with an anchor, line alignment, colour and rich-text colour tags. It is its own renderer.
#pragma once

#include <string>

#include "core/renderer.h"
#include "core/rich_text.h"

namespace sundral {

class TextMesh : public Renderer {
public:
    std::string text;
    // world units per em are characterSize × fontSize / 10
    float characterSize = 1.0f;
    // 0: kDefaultFontSize
    int fontSize = 0;
    TextAnchor anchor = TextAnchor::UpperLeft;
    TextAlignment alignment = TextAlignment::Left;
    Color color = Color::White();
    // "DejaVuSans" or "DejaVuSans-Bold"; a bold style picks the bold face
    std::string font = "DejaVuSans";
    FontStyle fontStyle = FontStyle::Normal;
    bool richText = true;
    float tabSize = 4;
    float lineSpacing = 1;
    float offsetZ = 0;

    static constexpr int kDefaultFontSize = 16;

    int EffectiveFontSize() const { return fontSize > 0 ? fontSize : kDefaultFontSize; }
    // Height of one em in world units at scale 1.
    float EmHeight() const { return characterSize * float(EffectiveFontSize()) * 0.1f; }
    bool IsBold() const {
        return fontStyle == FontStyle::Bold || fontStyle == FontStyle::BoldAndItalic ||
               font.find("Bold") != std::string::npos;
    }
    RichLines Lines() const { return ParseRichText(text, color, richText, IsBold()); }

    // Approximate world bounds (from the text metrics the backend installed).
    Bounds bounds() const override;
};

}  // namespace sundral
