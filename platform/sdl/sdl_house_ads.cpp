// The house ads as the SDL renderer draws them (banner strip, interstitial and video cards over a
// dimmed game) and the pointer gate that hands their presses to HouseAds before the game.
#include "platform/sdl/sdl_house_ads.h"

#include <cmath>
#include <string>

#include "core/resources.h"
#include "platform/desktop/house_ads.h"
#include "platform/sdl/sdl_painter.h"

namespace sundral {

bool HouseAdsPointerGate::Takes(const InputEvent& e) {
    if (!ads_) return false;
    using K = InputEvent::Kind;
    auto gate = [&](bool& held) {
        switch (e.kind) {
            case K::PointerDown:
            case K::TouchDown: held = ads_->PressAt(e.position); return held;
            case K::PointerUp:
            case K::TouchUp: {
                const bool taken = held;
                held = false;
                return taken;
            }
            default: return held;
        }
    };
    switch (e.kind) {
        case K::PointerDown: case K::PointerUp: case K::PointerMove: return gate(pointerHeld_);
        case K::TouchDown: case K::TouchUp: case K::TouchMove: return gate(touchHeld_);
        default: return false;
    }
}

namespace {

constexpr const char* kBannerArt = "sprites/ui/ad_banner.svg";
constexpr const char* kCardArt = "sprites/ui/ad_card.svg";
constexpr Color kGold{0.96f, 0.77f, 0.26f, 1};
constexpr Color kCream{1.0f, 0.96f, 0.85f, 1};

// HouseAds keeps its rectangles with the origin at the bottom-left; draw lists have it top-left.
Rect TopDown(const Rect& r, float screenHeight) { return {r.x, screenHeight - r.yMax(), r.width, r.height}; }

DrawCommand Text(Rect rect, std::string text, int size, bool bold, Color color, TextAnchor alignment) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Text;
    c.rect = rect;
    c.text = std::move(text);
    c.fontSize = std::max(1, size);
    c.bold = bold;
    c.color = color;
    c.alignment = alignment;
    c.wordWrap = true;
    return c;
}

DrawCommand Picture(Rect rect, std::shared_ptr<Texture> texture) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Picture;
    c.rect = rect;
    c.texture = std::move(texture);
    return c;
}

DrawCommand Fill(Rect rect, Color color, float radius = 0, Color outline = Color::Clear()) {
    DrawCommand c;
    c.kind = DrawCommand::Kind::Rect;
    c.rect = rect;
    c.color = color;
    c.cornerRadius = radius;
    c.outline = outline;
    return c;
}

}  // namespace

void SdlPainter::DrawHouseAds(const HouseAdsView& view) {
    if (!view.banner && !view.interstitial && !view.video) return;
    Resources& resources = engine_.Module<Resources>();
    const float height = view.screenSize.y;
    DrawList list;

    if (view.banner) {
        const Rect r = TopDown(view.banner->rect, height);
        list.push_back(Picture(r, resources.LoadTexture(kBannerArt)));
        // the art's text area is x 54..264 of its 320 × 50
        const float k = r.width / 320.0f;
        list.push_back(Text({r.x + 56 * k, r.y + 8 * k, 206 * k, 34 * k}, view.banner->text, int(std::lround(12 * k)),
                            true, kCream, TextAnchor::MiddleCenter));
    }

    for (const auto* card : {&view.interstitial, &view.video}) {
        if (!*card) continue;
        const HouseAdCard& c = **card;
        // the game stays visible but dimmed under the card
        list.push_back(Fill({0, 0, view.screenSize.x, height}, {0, 0, 0, 0.6f}));
        const Rect r = TopDown(c.rect, height);
        list.push_back(Picture(r, resources.LoadTexture(kCardArt)));
        // the art is 400 × 600: the title goes above the sun, the promotion in the panel at y 460..560
        const float k = r.width / 400.0f;
        list.push_back(Text({r.x + 60 * k, r.y + 40 * k, 280 * k, 60 * k}, c.title, int(std::lround(30 * k)), true,
                            kGold, TextAnchor::MiddleCenter));
        list.push_back(Text({r.x + 52 * k, r.y + 464 * k, 296 * k, 92 * k}, c.text, int(std::lround(20 * k)), true,
                            kCream, TextAnchor::MiddleCenter));
        const Rect close = TopDown(c.closeButton, height);
        const bool closable = c.IsClosable();
        list.push_back(Fill(close, closable ? Color{0.1f, 0.03f, 0.16f, 0.9f} : Color{0.1f, 0.03f, 0.16f, 0.6f},
                            close.width * 0.5f, closable ? kGold : Color::Gray(0.6f)));
        // a running video shows its countdown where the close button will be
        const std::string mark = closable ? "\xC3\x97" : std::to_string(int(std::ceil(c.secondsLeft)));
        list.push_back(Text(close, mark, int(std::lround(close.height * (closable ? 0.7f : 0.5f))), true,
                            closable ? kCream : Color::Gray(0.8f), TextAnchor::MiddleCenter));
    }
    DrawOverlay(list);
}

}  // namespace sundral
