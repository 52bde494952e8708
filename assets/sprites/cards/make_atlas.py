#!/usr/bin/env python3
"""Draws the playing-card atlas and keeps the shape table in step with it.

    python3 assets/sprites/cards/make_atlas.py

writes assets/sprites/cards/atlas.svg (2048 x 1024: twelve court pictures, the back, the paper,
the four suits, the thirteen index glyphs) and replaces the "shapes" list of
assets/config/cards.json with the rectangles it drew, leaving the rest of that file alone.
"""
import json
import math
import os

W, H = 2048, 1024
HERE = os.path.dirname(os.path.abspath(__file__))
OUT_SVG = os.path.join(HERE, "atlas.svg")
OUT_JSON = os.path.join(HERE, "..", "..", "config", "cards.json")

RED = "#c8182a"
RED_DARK = "#6a0612"
INK = "#16101e"
GOLD = "#f5c542"
GOLD_DARK = "#8a5a0a"
GOLD_LIGHT = "#ffe9a0"
PAPER = "#fbf7ec"
CREAM = "#fff4dc"

shapes = []  # (id, x0, y0, x1, y1) in atlas pixels, y down
parts = []


def add(s):
    parts.append(s)


def shape(sid, x0, y0, w, h):
    shapes.append((sid, x0, y0, x0 + w, y0 + h))



def clipped(x1, y1, x2, y2, w, h):
    """The part of the segment inside the rectangle 0..w x 0..h (Liang-Barsky), or None."""
    t0, t1 = 0.0, 1.0
    dx, dy = x2 - x1, y2 - y1
    for p, q in ((-dx, x1), (dx, w - x1), (-dy, y1), (dy, h - y1)):
        if p == 0:
            if q < 0:
                return None
            continue
        t = q / p
        if p < 0:
            t0 = max(t0, t)
        else:
            t1 = min(t1, t)
    if t0 >= t1:
        return None
    return (x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy)


def line(x1, y1, x2, y2, w, h, attrs):
    c = clipped(x1, y1, x2, y2, w, h)
    if not c:
        return ""
    return f'<path d="M{c[0]:.1f},{c[1]:.1f} L{c[2]:.1f},{c[3]:.1f}" {attrs}/>'

# ---------------------------------------------------------------------------------------------
# Suit symbols (design box 100 x 100)
# ---------------------------------------------------------------------------------------------
HEART = ("M50,96 C36,80 4,60 4,32 C4,14 17,4 30,4 C40,4 47,10 50,20 "
         "C53,10 60,4 70,4 C83,4 96,14 96,32 C96,60 64,80 50,96 Z")
DIAMOND = "M50,2 Q66,28 90,50 Q66,72 50,98 Q34,72 10,50 Q34,28 50,2 Z"
SPADE = ("M50,3 C62,24 96,40 96,64 C96,80 84,88 72,88 C62,88 56,84 53,78 "
         "C54,88 58,94 68,98 L32,98 C42,94 46,88 47,78 C44,84 38,88 28,88 "
         "C16,88 4,80 4,64 C4,40 38,24 50,3 Z")


def club_parts(fill):
    return (f'<circle cx="50" cy="27" r="22" fill="{fill}"/>'
            f'<circle cx="26" cy="60" r="22" fill="{fill}"/>'
            f'<circle cx="74" cy="60" r="22" fill="{fill}"/>'
            f'<path d="M46,40 L54,40 L56,74 C58,88 62,94 70,98 L30,98 C38,94 42,88 44,74 Z" fill="{fill}"/>')


def suit_svg(suit, fill, extra=""):
    if suit == "Heart":
        return f'<path d="{HEART}" fill="{fill}" {extra}/>'
    if suit == "Diamond":
        return f'<path d="{DIAMOND}" fill="{fill}" {extra}/>'
    if suit == "Spade":
        return f'<path d="{SPADE}" fill="{fill}" {extra}/>'
    return club_parts(fill)


def suit_colour(suit):
    return RED if suit in ("Heart", "Diamond") else INK


def suit_at(suit, cx, cy, size, fill=None):
    """A suit symbol centred at (cx, cy), size px across."""
    k = size / 100.0
    return (f'<g transform="translate({cx - size / 2:.2f} {cy - size / 2:.2f}) scale({k:.4f})">'
            + suit_svg(suit, fill or suit_colour(suit)) + '</g>')


# ---------------------------------------------------------------------------------------------
# Index glyphs: strokes in a design box 100 wide, 130 tall (drawn white: the card tints them)
# ---------------------------------------------------------------------------------------------
GLYPHS = {
    "A": ["M12,128 L50,4 L88,128", "M26,86 L74,86"],
    "2": ["M16,34 C16,6 84,2 84,36 C84,64 24,92 14,126 L88,126"],
    "3": ["M16,12 L84,12 L46,56 C98,52 98,126 50,126 C32,126 18,118 12,108"],
    "4": ["M66,128 L66,4 L10,90 L94,90"],
    "5": ["M84,6 L24,6 L18,60 C36,46 88,46 88,88 C88,130 30,132 12,112"],
    "6": ["M80,12 C60,2 16,4 14,78 C12,134 88,134 88,90 C88,50 30,48 16,82"],
    "7": ["M10,6 L90,6 C64,40 48,80 42,128"],
    "8": ["M50,64 C22,64 18,34 20,26 C24,6 76,6 80,26 C82,34 78,64 50,64 "
          "C16,64 12,96 14,104 C18,130 82,130 86,104 C88,96 84,64 50,64 Z"],
    "9": ["M20,118 C40,128 84,126 86,52 C88,-4 12,-4 12,40 C12,80 70,82 84,48"],
    "10": ["M6,24 L28,6 L28,128",
           "M70,6 C46,6 42,40 42,66 C42,92 46,126 70,126 C94,126 98,92 98,66 C98,40 94,6 70,6 Z"],
    "J": ["M44,6 L84,6", "M70,6 L70,94 C70,132 16,132 14,96"],
    "Q": ["M50,6 C20,6 10,36 10,66 C10,98 22,124 50,124 C78,124 90,98 90,66 C90,36 80,6 50,6 Z",
          "M58,94 L92,130"],
    "K": ["M16,4 L16,128", "M86,4 L18,84", "M40,60 L90,128"],
}


def glyph_at(text, x0, y0, size):
    """A white index glyph in a size x size cell; the strokes fill its middle 76 %."""
    gh = size * 0.78
    k = gh / 130.0
    gw = 100 * k
    if text == "10":
        gw = 104 * k
    ox = x0 + (size - gw) / 2
    oy = y0 + (size - gh) / 2
    sw = 15.5 if text != "10" else 14
    out = [f'<g transform="translate({ox:.2f} {oy:.2f}) scale({k:.4f})" fill="none" stroke="#ffffff" '
           f'stroke-width="{sw}" stroke-linecap="round" stroke-linejoin="round">']
    for d in GLYPHS[text]:
        out.append(f'<path d="{d}"/>')
    out.append('</g>')
    return "".join(out)


# ---------------------------------------------------------------------------------------------
# Court pictures (300 x 225): the upper half of a court card; the card shows it again turned
# ---------------------------------------------------------------------------------------------
SUIT_LOOK = {
    # robe, robe shade, trim, background
    "Heart": ("#c8182a", "#7a0a16", GOLD, "#fde9e0"),
    "Spade": ("#2a3a8a", "#141c4a", GOLD, "#e6e8f6"),
    "Diamond": ("#e07818", "#8a3e06", "#1ea8a8", "#fdf0dc"),
    "Club": ("#1f7a3e", "#0c3e1c", GOLD, "#e4f2e4"),
}
SKIN = "#f4c9a0"
SKIN_SHADE = "#d9a377"


def court_at(suit, rank, x0, y0):
    w, h = 300, 225
    robe, shade, trim, bg = SUIT_LOOK[suit]
    hair = {"Jack": "#6a3a12", "Queen": "#e8b84a", "King": "#d8d8d8"}[rank]
    o = []
    o.append(f'<g transform="translate({x0} {y0})">')
    # background with a bleed past the picture's edges
    o.append(f'<rect x="-6" y="-6" width="{w + 12}" height="{h + 12}" fill="{bg}"/>')
    # a fine diagonal pattern behind the figure
    for i in range(-8, 20):
        x = i * 24
        o.append(line(x, 0, x + 60, h, w, h, f'stroke="{robe}" stroke-opacity="0.08" stroke-width="6"'))
    # frame lines on the three outer sides; the fourth is the card's middle
    o.append(f'<path d="M6,{h + 6} L6,6 L{w - 6},6 L{w - 6},{h + 6}" fill="none" stroke="{trim}" stroke-width="5"/>')
    o.append(f'<path d="M14,{h + 6} L14,14 L{w - 14},14 L{w - 14},{h + 6}" fill="none" stroke="{shade}" '
             f'stroke-width="2"/>')
    cx = 150
    # shoulders and robe, cut by the middle line
    o.append(f'<path d="M48,{h + 4} C52,168 90,150 {cx},148 C210,150 248,168 252,{h + 4} Z" fill="{robe}" '
             f'stroke="{shade}" stroke-width="3"/>')
    # a trimmed collar
    o.append(f'<path d="M104,156 C120,176 180,176 196,156 L206,166 C184,196 116,196 94,166 Z" fill="{trim}" '
             f'stroke="{shade}" stroke-width="2"/>')
    # a band of the suit down the robe
    o.append(f'<rect x="138" y="186" width="24" height="{h - 180}" fill="{trim}" stroke="{shade}" stroke-width="2"/>')
    o.append(suit_at(suit, cx, 206, 22, fill="#ffffff"))
    # neck and head
    o.append(f'<rect x="{cx - 14}" y="124" width="28" height="30" fill="{SKIN_SHADE}"/>')
    if rank == "Queen":
        # long hair behind the face
        o.append(f'<path d="M104,70 C98,130 108,160 124,166 L176,166 C192,160 202,130 196,70 Z" fill="{hair}" '
                 f'stroke="#a07820" stroke-width="2"/>')
    o.append(f'<ellipse cx="{cx}" cy="96" rx="36" ry="42" fill="{SKIN}" stroke="{SKIN_SHADE}" stroke-width="2"/>')
    # eyes, brows, nose, mouth
    o.append(f'<ellipse cx="{cx - 13}" cy="92" rx="4" ry="5" fill="{INK}"/>'
             f'<ellipse cx="{cx + 13}" cy="92" rx="4" ry="5" fill="{INK}"/>')
    o.append(f'<path d="M{cx - 21},82 Q{cx - 13},77 {cx - 6},82 M{cx + 6},82 Q{cx + 13},77 {cx + 21},82" '
             f'fill="none" stroke="{INK}" stroke-width="2.5" stroke-linecap="round"/>')
    o.append(f'<path d="M{cx},96 L{cx - 5},110 L{cx + 3},111" fill="none" stroke="{SKIN_SHADE}" stroke-width="2.5" '
             f'stroke-linecap="round"/>')
    lips = "#b0303a" if rank == "Queen" else "#9a4a3a"
    o.append(f'<path d="M{cx - 10},120 Q{cx},126 {cx + 10},120" fill="none" stroke="{lips}" stroke-width="3" '
             f'stroke-linecap="round"/>')
    if rank == "Queen":
        o.append(f'<circle cx="{cx - 22}" cy="108" r="6" fill="#f08a8a" fill-opacity="0.45"/>'
                 f'<circle cx="{cx + 22}" cy="108" r="6" fill="#f08a8a" fill-opacity="0.45"/>')
    if rank == "King":
        # a full beard and moustache
        o.append(f'<path d="M{cx - 36},100 C{cx - 36},150 {cx - 14},164 {cx},164 C{cx + 14},164 {cx + 36},150 '
                 f'{cx + 36},100 C{cx + 26},124 {cx + 14},114 {cx},118 C{cx - 14},114 {cx - 26},124 {cx - 36},100 Z" '
                 f'fill="{hair}" stroke="#9a9a9a" stroke-width="2"/>')
        o.append(f'<path d="M{cx - 18},116 Q{cx},108 {cx + 18},116" fill="none" stroke="#9a9a9a" stroke-width="4" '
                 f'stroke-linecap="round"/>')
    if rank == "Jack":
        # hair curls at the sides and a cap with a feather
        o.append(f'<path d="M{cx - 36},88 C{cx - 46},96 {cx - 44},118 {cx - 32},124 C{cx - 34},108 {cx - 32},98 '
                 f'{cx - 26},90 Z" fill="{hair}"/>')
        o.append(f'<path d="M{cx + 36},88 C{cx + 46},96 {cx + 44},118 {cx + 32},124 C{cx + 34},108 {cx + 32},98 '
                 f'{cx + 26},90 Z" fill="{hair}"/>')
        o.append(f'<path d="M{cx - 44},72 C{cx - 40},38 {cx + 40},38 {cx + 44},72 Z" fill="{robe}" stroke="{shade}" '
                 f'stroke-width="3"/>')
        o.append(f'<rect x="{cx - 46}" y="66" width="92" height="12" rx="4" fill="{trim}" stroke="{shade}" '
                 f'stroke-width="2"/>')
        o.append(f'<path d="M{cx + 30},66 C{cx + 60},40 {cx + 84},30 {cx + 100},18 C{cx + 90},46 {cx + 64},62 '
                 f'{cx + 34},70 Z" fill="{CREAM}" stroke="{GOLD_DARK}" stroke-width="2"/>')
        o.append(f'<path d="M{cx + 36},66 C{cx + 60},50 {cx + 80},36 {cx + 98},20" fill="none" stroke="{GOLD_DARK}" '
                 f'stroke-width="1.5"/>')
    if rank == "Queen":
        # a crown of five points with jewels, and a rose held up
        pts = []
        for i in range(11):
            x = cx - 38 + i * 7.6
            y = 40 if i % 2 == 0 else 58
            pts.append(f"{x:.1f},{y}")
        o.append(f'<path d="M{cx - 40},72 L{cx - 38},40 L{" L".join(pts)} L{cx + 40},72 Z" fill="{GOLD}" '
                 f'stroke="{GOLD_DARK}" stroke-width="2.5" stroke-linejoin="round"/>')
        for i in range(0, 11, 2):
            x = cx - 38 + i * 7.6
            o.append(f'<circle cx="{x:.1f}" cy="40" r="4" fill="{robe}" stroke="{GOLD_DARK}" stroke-width="1"/>')
        o.append(f'<rect x="{cx - 40}" y="64" width="80" height="10" fill="{GOLD_LIGHT}" stroke="{GOLD_DARK}" '
                 f'stroke-width="2"/>')
        o.append(f'<path d="M222,{h + 2} L214,150" stroke="#2e6a2a" stroke-width="5"/>')
        o.append(f'<circle cx="214" cy="144" r="14" fill="#e0304a" stroke="#7a0a16" stroke-width="2"/>'
                 f'<path d="M206,140 Q214,132 222,142 Q214,150 206,140 Z" fill="#ff8a9a"/>')
    if rank == "King":
        # a tall crown with crosses and a sceptre
        o.append(f'<path d="M{cx - 42},74 L{cx - 46},30 L{cx - 24},50 L{cx},22 L{cx + 24},50 L{cx + 46},30 '
                 f'L{cx + 42},74 Z" fill="{GOLD}" stroke="{GOLD_DARK}" stroke-width="2.5" stroke-linejoin="round"/>')
        for x, y in ((cx - 46, 26), (cx, 16), (cx + 46, 26)):
            o.append(f'<path d="M{x},{y - 8} L{x},{y + 8} M{x - 6},{y} L{x + 6},{y}" stroke="{GOLD_DARK}" '
                     f'stroke-width="3" stroke-linecap="round"/>')
        o.append(f'<rect x="{cx - 44}" y="64" width="88" height="12" fill="{GOLD_LIGHT}" stroke="{GOLD_DARK}" '
                 f'stroke-width="2"/>')
        o.append(f'<circle cx="{cx}" cy="70" r="5" fill="{robe}"/>')
        o.append(f'<path d="M70,{h + 2} L86,120" stroke="{GOLD_DARK}" stroke-width="7" stroke-linecap="round"/>'
                 f'<path d="M70,{h + 2} L86,120" stroke="{GOLD}" stroke-width="4" stroke-linecap="round"/>')
        o.append(suit_at(suit, 89, 108, 30, fill=GOLD))
    # the suit in the picture's upper corner, as on a real court card
    o.append(suit_at(suit, 44, 48, 40))
    o.append('</g>')
    return "".join(o)


# ---------------------------------------------------------------------------------------------
# The back (300 x 225): a lattice on deep violet; the half sun at the bottom edge meets its turned
# copy in the card's middle and makes one medallion
# ---------------------------------------------------------------------------------------------
def back_at(x0, y0):
    w, h = 300, 225
    o = [f'<g transform="translate({x0} {y0})">']
    o.append(f'<rect x="-6" y="-6" width="{w + 12}" height="{h + 12}" fill="#2a0f3d"/>')
    o.append(f'<rect x="0" y="0" width="{w}" height="{h + 6}" fill="url(#backglow)"/>')
    for i in range(-10, 22):
        x = i * 22
        o.append(line(x, 0, x + h, h, w, h, 'stroke="#9a3ad0" stroke-opacity="0.55" stroke-width="3"'))
        o.append(line(x + h, 0, x, h, w, h, 'stroke="#9a3ad0" stroke-opacity="0.55" stroke-width="3"'))
    for i in range(0, 15):
        for j in range(0, 11):
            x = i * 22 + 11 * (j % 2)
            y = j * 22
            if x > w - 4 or y > h:
                continue
            o.append(f'<circle cx="{x}" cy="{y}" r="2.6" fill="{GOLD}" fill-opacity="0.8"/>')
    o.append(f'<path d="M8,{h + 6} L8,8 L{w - 8},8 L{w - 8},{h + 6}" fill="none" stroke="{GOLD}" stroke-width="5"/>')
    o.append(f'<path d="M17,{h + 6} L17,17 L{w - 17},17 L{w - 17},{h + 6}" fill="none" stroke="{GOLD_DARK}" '
             f'stroke-width="2"/>')
    cx, cy = 150, h
    for k in range(13):
        a = math.pi * (k + 0.5) / 13
        x1, y1 = cx + 54 * math.cos(a), cy - 54 * math.sin(a)
        x2, y2 = cx + 92 * math.cos(a), cy - 92 * math.sin(a)
        o.append(f'<path d="M{x1:.1f},{y1:.1f} L{x2:.1f},{y2:.1f}" stroke="{GOLD}" stroke-width="7" '
                 f'stroke-linecap="round"/>')
    o.append(f'<path d="M{cx - 62},{cy + 6} A62,62 0 0 1 {cx + 62},{cy + 6} Z" fill="{GOLD}" stroke="{GOLD_DARK}" '
             f'stroke-width="3"/>')
    o.append(f'<path d="M{cx - 46},{cy + 6} A46,46 0 0 1 {cx + 46},{cy + 6} Z" fill="#5a2a7a"/>')
    o.append(f'<path d="M{cx - 24},{cy + 6} A24,24 0 0 1 {cx + 24},{cy + 6} Z" fill="{GOLD_LIGHT}"/>')
    o.append('</g>')
    return "".join(o)


# ---------------------------------------------------------------------------------------------
# Layout
# ---------------------------------------------------------------------------------------------
PIC_W, PIC_H = 300, 225
suits = ["Heart", "Spade", "Diamond", "Club"]
prefixes = {"Heart": "H-", "Spade": "S-", "Diamond": "D-", "Club": "C-"}
ranks = ["Jack", "Queen", "King"]

defs = ('<defs><radialGradient id="backglow" gradientUnits="userSpaceOnUse" cx="150" cy="225" r="240">'
        '<stop offset="0%" stop-color="#6a2a9a" stop-opacity="1"/>'
        '<stop offset="100%" stop-color="#1a0628" stop-opacity="1"/></radialGradient></defs>')

court_cells = []
for si, suit in enumerate(suits):
    for ri, rank in enumerate(ranks):
        idx = si * 3 + ri
        col, row = idx % 6, idx // 6
        x0 = 24 + col * 334
        y0 = 12 + row * 242
        court_cells.append((prefixes[suit] + rank, suit, rank, x0, y0))

for sid, suit, rank, x0, y0 in court_cells:
    add(court_at(suit, rank, x0, y0))
    shape(sid, x0, y0, PIC_W, PIC_H)

ROW3 = 12 + 2 * 242
add(back_at(24, ROW3))
shape("Back", 24, ROW3, PIC_W, PIC_H)

# paper: one flat colour with a bleed; the card stretches it over every part of the face
add(f'<rect x="352" y="{ROW3 - 6}" width="132" height="{PIC_H + 12}" fill="{PAPER}"/>')
shape("Paper", 358, ROW3, 120, PIC_H)

for i, suit in enumerate(suits):
    x0 = 520 + i * 200
    add(suit_at(suit, x0 + 90, ROW3 + 112, 168))
    shape(suit, x0, ROW3 + 22, 180, 180)

ROW4 = ROW3 + PIC_H + 30
for i, text in enumerate(["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"]):
    x0 = 24 + i * 152
    add(glyph_at(text, x0, ROW4, 140))
    shape(text, x0, ROW4, 140, 140)

with open(OUT_SVG, "w") as f:
    f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}" viewBox="0 0 {W} {H}">\n')
    f.write('<!-- Playing-card atlas: twelve court pictures, the back, the paper, the four suits and the thirteen '
            'index glyphs (white: the card tints them red or black). Shapes are listed in config/cards.json. -->\n')
    f.write(defs + "\n")
    for p in parts:
        f.write(p + "\n")
    f.write('</svg>\n')


def frac(v, total):
    return round(v / total, 6)


out_shapes = []
for sid, x0, y0, x1, y1 in shapes:
    out_shapes.append({"Id": sid, "Min": [frac(x0, W), frac(H - y1, H)], "Max": [frac(x1, W), frac(H - y0, H)]})

# shapes in the order a designer reads them: paper, back, suits, indices, court pictures
order = ["Paper", "Back"] + suits + ["A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"] + \
        [c[0] for c in court_cells]
by_id = {s["Id"]: s for s in out_shapes}
with open(OUT_JSON) as f:
    doc = json.load(f)
doc["shapes"] = [by_id[i] for i in order]
# one shape a line, the rest as a designer would write it
lines = ["{"]
keys = list(doc.keys())
for k, key in enumerate(keys):
    comma = "," if k < len(keys) - 1 else ""
    if key == "shapes":
        lines.append('  "shapes": [')
        rows = [f'    {{"Id": {json.dumps(s["Id"])}, "Min": [{s["Min"][0]}, {s["Min"][1]}], '
                f'"Max": [{s["Max"][0]}, {s["Max"][1]}]}}' for s in doc["shapes"]]
        lines.append(",\n".join(rows))
        lines.append("  ]" + comma)
    elif key == "stock":
        lines.append('  "stock": {')
        items = list(doc["stock"].items())
        for n, (name, value) in enumerate(items):
            lines.append(f'    {json.dumps(name)}: {json.dumps(value)}' + ("," if n < len(items) - 1 else ""))
        lines.append("  }" + comma)
    else:
        lines.append(f'  {json.dumps(key)}: {json.dumps(doc[key])}' + comma)
lines.append("}")
with open(OUT_JSON, "w") as f:
    f.write("\n".join(lines) + "\n")
