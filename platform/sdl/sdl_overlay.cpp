// The screen-space pass of the SDL renderer: replays the draw lists of the immediate-mode GUI and
// the UI toolkit (rounded rectangles, pictures, wrapped and aligned rich text, triangles).
#include <algorithm>
#include <cmath>

#include "platform/sdl/sdl_painter.h"

namespace sundral {

// Replays a list of draw commands in order, so a later command covers an earlier one. Each command
// sets its own clip rectangle first and then goes to the drawing method for its kind. Those
// methods share the renderer's state and one scratch_ vertex buffer, which each of them empties
// before filling. Pictures and text both ask assets_ for an already tinted image and use SDL's
// colour modulation only when they get the same one back. The clip is lifted at the end, so
// whatever is drawn next is not cut to the last command's rectangle.
void SdlPainter::DrawOverlay(const DrawList& list) {
    for (const DrawCommand& c : list) {
        SetClip(c);
        switch (c.kind) {
            case DrawCommand::Kind::Rect: FillRect(c); break;
            case DrawCommand::Kind::Picture: DrawPicture(c); break;
            case DrawCommand::Kind::Text: DrawTextBlock(c); break;
            case DrawCommand::Kind::Triangles: DrawTriangles(c); break;
        }
    }
    SDL_RenderSetClipRect(renderer_, nullptr);
}

// The renderer keeps its clip between commands, so an unclipped command has to clear the one
// before it.
void SdlPainter::SetClip(const DrawCommand& c) {
    if (!c.clipped) {
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    SDL_Rect r{int(std::floor(c.clip.x)), int(std::floor(c.clip.y)), int(std::ceil(c.clip.width)), int(std::ceil(c.clip.height))};
    SDL_RenderSetClipRect(renderer_, &r);
}

namespace {
// The outline of a rounded rectangle, corner arcs of `steps` segments, clockwise from top-left.
void RoundedOutline(const Rect& r, float radius, int steps, std::vector<Vec2>& out) {
    // Arcs may not pass the middle of a side: a 40 × 10 box asked for radius 8 gets 5.
    radius = std::min({radius, r.width * 0.5f, r.height * 0.5f});
    out.clear();
    const Vec2 centres[4] = {{r.x + radius, r.y + radius}, {r.xMax() - radius, r.y + radius},
                             {r.xMax() - radius, r.yMax() - radius}, {r.x + radius, r.yMax() - radius}};
    for (int k = 0; k < 4; ++k) {
        // With y pointing down, the angle pi points left and 1.5 pi points up, so the first corner
        // runs from the left edge to the top edge and each next corner starts a quarter turn
        // further on.
        float start = kPi + float(k) * kPi * 0.5f;
        // Both ends of the arc are included, so a corner has steps + 1 points. FillRect relies on
        // this equal share when it divides the ring by four.
        for (int i = 0; i <= steps; ++i) {
            float a = start + float(i) / float(steps) * kPi * 0.5f;
            out.push_back({centres[k].x + std::cos(a) * radius, centres[k].y + std::sin(a) * radius});
        }
    }
}
}  // namespace

void SdlPainter::FillRect(const DrawCommand& c) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (c.cornerRadius < 1) {
        SDL_FRect r{c.rect.x, c.rect.y, c.rect.width, c.rect.height};
        if (c.color.a > 0) {
            SDL_Color k = ToSdl(c.color);
            SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
            SDL_RenderFillRectF(renderer_, &r);
        }
        if (c.outline.a > 0) {
            SDL_Color k = ToSdl(c.outline);
            SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
            SDL_RenderDrawRectF(renderer_, &r);
        }
        return;
    }
    // On whole pixels: SDL fills rectangles of fractional edges each rounded its own way, so the
    // body's three pieces could leave a column or row of one pixel between them (seen in a
    // window, whose UI scale is rarely whole).
    const float left = std::round(c.rect.x), top = std::round(c.rect.y);
    // The size comes from the rounded edges, not from a rounded width: x 10.4 and width 20.3 end
    // at 30.7, which gives 10 to 31 and a width of 21. Boxes that share an edge thus meet on the
    // same pixel.
    const Rect box{left, top, std::round(c.rect.xMax()) - left, std::round(c.rect.yMax()) - top};
    // A whole radius keeps the inner edges of the body's pieces on whole pixels too.
    const float r = std::floor(std::min({c.cornerRadius, box.width * 0.5f, box.height * 0.5f}));
    std::vector<Vec2> ring;
    RoundedOutline(box, r, 4, ring);
    if (c.color.a > 0) {
        // the body as three rectangles, only the four corners as triangles
        SDL_Color k = ToSdl(c.color);
        SDL_SetRenderDrawColor(renderer_, k.r, k.g, k.b, k.a);
        // A full-height middle column and two side strips between the corners. They do not
        // overlap, because a translucent colour would show darker or denser where it was blended
        // twice.
        SDL_FRect body[3] = {{box.x + r, box.y, box.width - 2 * r, box.height},
                             {box.x, box.y + r, r, box.height - 2 * r},
                             {box.xMax() - r, box.y + r, r, box.height - 2 * r}};
        SDL_RenderFillRectsF(renderer_, body, 3);
        const Vec2 centres[4] = {{box.x + r, box.y + r}, {box.xMax() - r, box.y + r},
                                 {box.xMax() - r, box.yMax() - r}, {box.x + r, box.yMax() - r}};
        // Four steps give 5 points a corner, 20 in all. The loop below stops one point short of
        // the next corner, making 4 triangles that fan out from the arc's centre.
        size_t perCorner = ring.size() / 4;
        scratch_.clear();
        for (size_t corner = 0; corner < 4; ++corner) {
            for (size_t i = corner * perCorner; i + 1 < (corner + 1) * perCorner; ++i) {
                scratch_.push_back({{centres[corner].x, centres[corner].y}, k, {0, 0}});
                scratch_.push_back({{ring[i].x, ring[i].y}, k, {0, 0}});
                scratch_.push_back({{ring[i + 1].x, ring[i + 1].y}, k, {0, 0}});
            }
        }
        SDL_RenderGeometry(renderer_, nullptr, scratch_.data(), int(scratch_.size()), nullptr, 0);
    }
    if (c.outline.a > 0) {
        // a band 1.5 px wide just inside the edge
        SDL_Color k = ToSdl(c.outline);
        // Moving the box in by 1.5 and shortening the radius by 1.5 leaves the arc centres where
        // they were, so the band keeps its width around the corners. Both rings use 4 steps, so
        // points with the same index face each other.
        Rect inner{box.x + 1.5f, box.y + 1.5f, box.width - 3, box.height - 3};
        std::vector<Vec2> in;
        RoundedOutline(inner, std::max(0.0f, r - 1.5f), 4, in);
        scratch_.clear();
        for (size_t i = 0; i < ring.size() && i < in.size(); ++i) {
            // The wrap joins point 19 to point 0 and closes the band. The straight sides are the
            // quads between the last point of one corner and the first of the next.
            size_t j = (i + 1) % ring.size();
            SDL_Vertex o0{{ring[i].x, ring[i].y}, k, {0, 0}}, o1{{ring[j].x, ring[j].y}, k, {0, 0}};
            SDL_Vertex i0{{in[i].x, in[i].y}, k, {0, 0}}, i1{{in[j].x, in[j].y}, k, {0, 0}};
            scratch_.insert(scratch_.end(), {o0, o1, i1, o0, i1, i0});
        }
        SDL_RenderGeometry(renderer_, nullptr, scratch_.data(), int(scratch_.size()), nullptr, 0);
    }
}

void SdlPainter::DrawPicture(const DrawCommand& c) {
    if (!c.texture) return;
    Rect dst = c.rect;
    float aspect = c.texture->height > 0 ? float(c.texture->width) / float(c.texture->height) : 1.0f;
    Rect uv = c.uv;
    if (c.scaleMode == ScaleMode::ScaleToFit && dst.height > 0) {
        // The part of the texture being shown decides the shape: half the width of a 200 × 100
        // texture counts as 1:1. In a 300 × 100 target it is then drawn 100 wide, moved right by
        // 100.
        float shownAspect = aspect * (uv.height > 0 ? uv.width / uv.height : 1.0f);
        if (dst.width / dst.height > shownAspect) {
            float w = dst.height * shownAspect;
            dst = {dst.x + (dst.width - w) * 0.5f, dst.y, w, dst.height};
        } else {
            float h = dst.width / shownAspect;
            dst = {dst.x, dst.y + (dst.height - h) * 0.5f, dst.width, h};
        }
    } else if (c.scaleMode == ScaleMode::ScaleAndCrop && dst.height > 0) {
        float want = dst.width / dst.height;
        if (aspect > want) {
            // For a 200 × 100 texture with full uv in a square target, want is 1 and aspect is 2,
            // so f is 0.5 and the middle half remains: uv.x 0.25, width 0.5.
            float f = want / aspect;
            uv = {uv.x + uv.width * (1 - f) * 0.5f, uv.y, uv.width * f, uv.height};
        } else {
            float f = aspect / want;
            uv = {uv.x, uv.y + uv.height * (1 - f) * 0.5f, uv.width, uv.height * f};
        }
    }
    // The image is requested at the height the whole texture would have at this scale. A quarter
    // of its height shown 50 px tall asks for 200 px, so the visible part keeps its detail.
    float fullHeight = uv.height > 0 ? dst.height / uv.height : dst.height;
    SdlImage img = assets_.Picture(*c.texture, fullHeight);
    if (!img.texture) {
        // Without an image, a dimmed, slightly bluish fill marks the place. The copy keeps the
        // command's corner radius and outline.
        DrawCommand plain = c;
        plain.kind = DrawCommand::Kind::Rect;
        plain.rect = dst;
        plain.color = {c.color.r * 0.5f, c.color.g * 0.5f, c.color.b * 0.6f, c.color.a * 0.8f};
        FillRect(plain);
        return;
    }
    SDL_Color k = ToSdl(c.color);
    // A different texture already carries the colour, so the modulation becomes white; otherwise
    // the colour would be applied twice.
    if (SdlImage tinted = assets_.Tinted(img, k); tinted.texture != img.texture) {
        img = tinted;
        k = {255, 255, 255, 255};
    }
    SDL_SetTextureColorMod(img.texture, k.r, k.g, k.b);
    SDL_SetTextureAlphaMod(img.texture, k.a);
    SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
    SDL_FRect d{dst.x, dst.y, dst.width, dst.height};
    SDL_Rect s{int(uv.x * float(img.width)), int(uv.y * float(img.height)), std::max(1, int(uv.width * float(img.width))),
               std::max(1, int(uv.height * float(img.height)))};
    // within a pixel of the picture's own size: unscaled, on whole pixels (a much faster blit)
    if (std::fabs(d.w - float(s.w)) <= 1.0f && std::fabs(d.h - float(s.h)) <= 1.0f)
        d = {std::round(d.x + (d.w - float(s.w)) * 0.5f), std::round(d.y + (d.h - float(s.h)) * 0.5f), float(s.w), float(s.h)};
    SDL_RenderCopyF(renderer_, img.texture, &s, &d);
    // SDL keeps modulation on the texture itself, so it is reset for later users that do not set
    // their own.
    SDL_SetTextureColorMod(img.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(img.texture, 255);
}

// Works in three passes: wrap the parsed lines to the rectangle, measure each resulting line, then
// place and draw the runs. A fully transparent command colour hides the whole block, even runs
// with a colour of their own.
void SdlPainter::DrawTextBlock(const DrawCommand& c) {
    if (c.text.empty() || c.color.a <= 0) return;
    RichLines lines = ParseRichText(c.text, c.color, c.richText, c.bold);
    auto runSize = [&](const TextRun& r) { return r.size > 0 ? r.size : c.fontSize; };
    if (c.wordWrap && c.rect.width > 0) {
        // greedy wrapping at spaces, run by run
        RichLines wrapped;
        for (const auto& line : lines) {
            // Each parsed line opens a new output line, so explicit breaks and blank lines survive
            // the wrapping.
            wrapped.emplace_back();
            float x = 0;
            for (const auto& run : line) {
                size_t i = 0;
                while (i < run.text.size()) {
                    size_t sp = run.text.find(' ', i);
                    // A word keeps the space after it, so "ab cd" splits into "ab " and "cd" and
                    // joining the pieces restores the text.
                    size_t end = sp == std::string::npos ? run.text.size() : sp + 1;
                    std::string word = run.text.substr(i, end - i);
                    float w = assets_.MeasureLine(word, runSize(run), run.bold).x;
                    std::string trimmed = word;
                    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
                    // The trailing space does not count towards the fit. At x 60 in a width of
                    // 100, a word 39 wide, 43 with its space, still fits. A word wider than the
                    // rectangle stays whole, and x > 0 prevents an empty line before it.
                    float wTrim = assets_.MeasureLine(trimmed, runSize(run), run.bold).x;
                    if (x > 0 && x + wTrim > c.rect.width) {
                        wrapped.emplace_back();
                        x = 0;
                    }
                    auto& out = wrapped.back();
                    // Matching neighbours are joined again, so they are drawn as one image instead
                    // of one per word.
                    if (!out.empty() && out.back().color == run.color && out.back().bold == run.bold && out.back().size == run.size)
                        out.back().text += word;
                    else
                        out.push_back({word, run.color, run.bold, run.italic, run.size});
                    x += w;
                    i = end;
                }
            }
        }
        lines = std::move(wrapped);
    }
    std::vector<float> widths, heights;
    float total = 0;
    for (const auto& line : lines) {
        float w = 0;
        int tallest = c.fontSize;
        for (const auto& run : line) {
            w += assets_.MeasureLine(run.text, runSize(run), run.bold).x;
            tallest = std::max(tallest, runSize(run));
        }
        widths.push_back(w);
        // The height starts from the command's own font size, so a line without runs still takes
        // up space.
        heights.push_back(float(assets_.LineSkip(tallest, c.bold)));
        total += heights.back();
    }
    // The anchor takes its share of the spare height. Text taller than the rectangle makes that
    // negative, and with a share of one half it spills out equally above and below.
    float y = c.rect.y + (c.rect.height - total) * AnchorY(c.alignment);
    for (size_t li = 0; li < lines.size(); ++li) {
        float x = c.rect.x + (c.rect.width - widths[li]) * AnchorX(c.alignment);
        for (const auto& run : lines[li]) {
            SdlImage img = assets_.TextLine(run.text, runSize(run), run.bold);
            if (!img.texture) continue;
            SDL_Color k = ToSdl(run.color);
            if (SdlImage tinted = assets_.Tinted(img, k); tinted.texture != img.texture) {
                img = tinted;
                k = {255, 255, 255, 255};
            }
            SDL_SetTextureColorMod(img.texture, k.r, k.g, k.b);
            SDL_SetTextureAlphaMod(img.texture, k.a);
            // runs of a smaller size sit on the line's baseline area
            float dy = heights[li] - float(img.height);
            SDL_FRect d{std::round(x), std::round(y + dy), float(img.width), float(img.height)};
            SDL_RenderCopyF(renderer_, img.texture, nullptr, &d);
            // Advancing by the image's real width makes the next run start where this one ends.
            x += float(img.width);
        }
        y += heights[li];
    }
}

void SdlPainter::DrawTriangles(const DrawCommand& c) {
    scratch_.clear();
    for (const DrawVertex& v : c.vertices) scratch_.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    SdlImage img;
    if (c.texture) {
        // The vertical extent of the vertices chooses the image's raster height. With no vertices,
        // hi - lo is negative and the minimum of 16 applies.
        float lo = 1e9f, hi = -1e9f;
        for (const DrawVertex& v : c.vertices) {
            lo = std::min(lo, v.position.y);
            hi = std::max(hi, v.position.y);
        }
        img = assets_.Picture(*c.texture, std::max(16.0f, hi - lo));
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    // Without an index list, each three vertices in a row form a triangle; a null texture leaves
    // just the vertex colours.
    SDL_RenderGeometry(renderer_, img.texture, scratch_.data(), int(scratch_.size()), nullptr, 0);
}

}  // namespace sundral
