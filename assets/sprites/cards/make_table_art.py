#!/usr/bin/env python3
"""Draws the double-up table's art into this folder:

    python3 assets/sprites/cards/make_table_art.py

table.svg (the felt), frame.svg (the frame over a dealt card) and the bet buttons btn_<name>.svg
with their pressed looks btn_<name>_pressed.svg.
"""
import math
import os

OUT = os.path.dirname(os.path.abspath(__file__))
GOLD = "#f5c542"
GOLD_DARK = "#8a5a0a"
GOLD_LIGHT = "#ffe9a0"
RED = "#c8182a"
INK = "#16101e"

HEART = ("M50,96 C36,80 4,60 4,32 C4,14 17,4 30,4 C40,4 47,10 50,20 "
         "C53,10 60,4 70,4 C83,4 96,14 96,32 C96,60 64,80 50,96 Z")
DIAMOND = "M50,2 Q66,28 90,50 Q66,72 50,98 Q34,72 10,50 Q34,28 50,2 Z"
SPADE = ("M50,3 C62,24 96,40 96,64 C96,80 84,88 72,88 C62,88 56,84 53,78 "
         "C54,88 58,94 68,98 L32,98 C42,94 46,88 47,78 C44,84 38,88 28,88 "
         "C16,88 4,80 4,64 C4,40 38,24 50,3 Z")


def suit(name, cx, cy, size, fill, stroke=None):
    k = size / 100.0
    st = f' stroke="{stroke}" stroke-width="{3 / k:.1f}"' if stroke else ""
    if name == "Club":
        body = (f'<circle cx="50" cy="27" r="22" fill="{fill}"{st}/><circle cx="26" cy="60" r="22" fill="{fill}"{st}/>'
                f'<circle cx="74" cy="60" r="22" fill="{fill}"{st}/>'
                f'<path d="M46,40 L54,40 L56,74 C58,88 62,94 70,98 L30,98 C38,94 42,88 44,74 Z" fill="{fill}"{st}/>')
    else:
        d = {"Heart": HEART, "Diamond": DIAMOND, "Spade": SPADE}[name]
        body = f'<path d="{d}" fill="{fill}"{st}/>'
    return f'<g transform="translate({cx - size / 2:.2f} {cy - size / 2:.2f}) scale({k:.4f})">{body}</g>'


def write(name, w, h, body, comment):
    with open(os.path.join(OUT, name), "w") as f:
        f.write(f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n')
        f.write(f'<!-- {comment} -->\n')
        f.write(body)
        f.write('\n</svg>\n')


# ---------------------------------------------------------------------------------------------
# The felt (600 x 1024, the portrait view at 100 px a unit): green baize under a lamp, a gold rim,
# the lane the dealt cards line up in, and the fields of the two kinds of bets
# ---------------------------------------------------------------------------------------------
def felt():
    o = []
    o.append('<defs>'
             '<radialGradient id="baize" gradientUnits="userSpaceOnUse" cx="300" cy="330" r="760">'
             '<stop offset="0%" stop-color="#1f8a52"/><stop offset="55%" stop-color="#0f5a34"/>'
             '<stop offset="100%" stop-color="#062a18"/></radialGradient>'
             '<linearGradient id="rim" x1="0%" y1="0%" x2="0%" y2="100%">'
             '<stop offset="0%" stop-color="#ffe9a0"/><stop offset="50%" stop-color="#c8922a"/>'
             '<stop offset="100%" stop-color="#6a4006"/></linearGradient>'
             '</defs>')
    o.append('<rect x="0" y="0" width="600" height="1024" fill="#3a1a0a"/>')
    o.append('<rect x="10" y="10" width="580" height="1004" rx="38" fill="url(#rim)"/>')
    o.append('<rect x="18" y="18" width="564" height="988" rx="32" fill="url(#baize)"/>')
    # a fine weave
    for i in range(0, 1024, 12):
        o.append(f'<path d="M18,{i} L582,{i}" stroke="#000" stroke-opacity="0.035" stroke-width="2"/>')
    # the card lane: y 1.45..3.55 units above the middle (512 - 355 .. 512 - 145 px)
    o.append('<rect x="22" y="150" width="556" height="222" rx="22" fill="#04140c" fill-opacity="0.28" '
             'stroke="#f5c542" stroke-opacity="0.7" stroke-width="3"/>')
    o.append('<rect x="32" y="160" width="536" height="202" rx="16" fill="none" stroke="#f5c542" '
             'stroke-opacity="0.35" stroke-width="1.5"/>')
    # the deck's place, right of the stake
    o.append('<rect x="438" y="357" width="142" height="190" rx="14" fill="none" stroke="#f5c542" '
             'stroke-opacity="0.5" stroke-width="2.5" stroke-dasharray="10,7"/>')
    # the colour field and the suit field, printed on the baize
    o.append('<rect x="40" y="557" width="520" height="175" rx="26" fill="#000" fill-opacity="0.16" '
             'stroke="#f5c542" stroke-opacity="0.55" stroke-width="2.5"/>')
    o.append('<rect x="30" y="747" width="540" height="160" rx="26" fill="#000" fill-opacity="0.16" '
             'stroke="#f5c542" stroke-opacity="0.55" stroke-width="2.5"/>')
    # faint suits in the corners of the colour field
    o.append(suit("Heart", 84, 596, 34, "#ffffff", None).replace('fill="#ffffff"', 'fill="#ffffff" fill-opacity="0.10"'))
    o.append(suit("Spade", 516, 596, 34, "#ffffff", None).replace('fill="#ffffff"', 'fill="#ffffff" fill-opacity="0.10"'))
    # the sunburst under the title
    for k in range(17):
        a = math.pi * (k + 0.5) / 17
        x1, y1 = 300 + 120 * math.cos(a), 126 - 40 * math.sin(a)
        x2, y2 = 300 + 210 * math.cos(a), 126 - 70 * math.sin(a)
        o.append(f'<path d="M{x1:.1f},{y1:.1f} L{x2:.1f},{y2:.1f}" stroke="#f5c542" stroke-opacity="0.22" '
                 f'stroke-width="5" stroke-linecap="round"/>')
    write("table.svg", 600, 1024, "\n".join(o), "Card table: green baize, gold rim, the card lane and the two bet fields.")


# ---------------------------------------------------------------------------------------------
# The frame drawn over every dealt card (260 x 360 at 100 px a unit around a 2.5 x 3.5 card): a
# gold rim just outside the card's edge, so it reads the same drawn over or under its card
# ---------------------------------------------------------------------------------------------
def frame():
    o = ['<rect x="2" y="2" width="256" height="356" rx="27" fill="none" stroke="#3a2202" stroke-opacity="0.6" '
         'stroke-width="4"/>',
         '<rect x="3.5" y="3.5" width="253" height="353" rx="26" fill="none" stroke="#f5c542" stroke-width="4"/>',
         '<rect x="6" y="6" width="248" height="348" rx="24" fill="none" stroke="#fff4b8" stroke-opacity="0.8" '
         'stroke-width="1.5"/>']
    write("frame.svg", 260, 360, "\n".join(o), "Okvir: the gold frame around a dealt card.")


# ---------------------------------------------------------------------------------------------
# Bet buttons: casino chips (160 x 160) for red, black and the four suits, a wide plate (300 x 96)
# for collect. The pressed look sits 4 px lower and darker, at the same size.
# ---------------------------------------------------------------------------------------------
def chip(name, face, edge, mark, pressed):
    dy = 4 if pressed else 0
    dark = '<circle cx="80" cy="80" r="70" fill="#000" fill-opacity="0.28"/>' if pressed else ""
    o = ['<defs>'
         f'<radialGradient id="face" gradientUnits="userSpaceOnUse" cx="80" cy="{60 + dy}" r="90">'
         f'<stop offset="0%" stop-color="{face[0]}"/><stop offset="70%" stop-color="{face[1]}"/>'
         f'<stop offset="100%" stop-color="{face[2]}"/></radialGradient>'
         '</defs>',
         f'<circle cx="80" cy="86" r="72" fill="#000" fill-opacity="0.35"/>',
         f'<g transform="translate(0 {dy})">',
         f'<circle cx="80" cy="78" r="72" fill="{edge}" stroke="#1a0a02" stroke-width="3"/>']
    # the chip's edge stripes
    for k in range(8):
        a = 2 * math.pi * k / 8
        x, y = 80 + 62 * math.cos(a), 78 + 62 * math.sin(a)
        o.append(f'<rect x="{x - 9:.1f}" y="{y - 5:.1f}" width="18" height="10" rx="2" fill="#fff4dc" '
                 f'transform="rotate({math.degrees(a) + 90:.1f} {x:.1f} {y:.1f})"/>')
    o.append(f'<circle cx="80" cy="78" r="52" fill="url(#face)" stroke="{GOLD}" stroke-width="4"/>')
    o.append(f'<circle cx="80" cy="78" r="44" fill="none" stroke="{GOLD_LIGHT}" stroke-opacity="0.6" '
             f'stroke-width="1.5" stroke-dasharray="5,4"/>')
    o.append(mark)
    o.append('<path d="M36,60 C46,34 114,34 124,60 C104,50 56,50 36,60 Z" fill="#ffffff" fill-opacity="0.22"/>')
    o.append(dark)
    o.append('</g>')
    state = "pressed" if pressed else "up"
    write(f"btn_{name}{'_pressed' if pressed else ''}.svg", 160, 168, "\n".join(o), f"Bet chip {name}, {state}.")


def plate(pressed):
    dy = 4 if pressed else 0
    o = ['<defs><linearGradient id="plate" x1="0%" y1="0%" x2="0%" y2="100%">'
         '<stop offset="0%" stop-color="#ffe9a0"/><stop offset="45%" stop-color="#e0a830"/>'
         '<stop offset="100%" stop-color="#7a4a06"/></linearGradient>'
         '<linearGradient id="inner" x1="0%" y1="0%" x2="0%" y2="100%">'
         '<stop offset="0%" stop-color="#2a8a5a"/><stop offset="100%" stop-color="#0a3a22"/></linearGradient></defs>',
         '<rect x="6" y="14" width="288" height="80" rx="36" fill="#000" fill-opacity="0.35"/>',
         f'<g transform="translate(0 {dy})">',
         '<rect x="6" y="6" width="288" height="80" rx="36" fill="url(#plate)" stroke="#3a2202" stroke-width="3"/>',
         '<rect x="16" y="15" width="268" height="62" rx="28" fill="url(#inner)" stroke="#fff4b8" stroke-opacity="0.7" '
         'stroke-width="2"/>',
         '<path d="M30,34 C60,18 240,18 270,34 C230,28 70,28 30,34 Z" fill="#ffffff" fill-opacity="0.25"/>']
    if pressed:
        o.append('<rect x="6" y="6" width="288" height="80" rx="36" fill="#000" fill-opacity="0.25"/>')
    o.append('</g>')
    write(f"btn_collect{'_pressed' if pressed else ''}.svg", 300, 96, "\n".join(o),
          f"Collect plate, {'pressed' if pressed else 'up'} (the label is written by the game).")


RED_FACE = ("#ff7080", "#c8182a", "#6a0612")
BLACK_FACE = ("#5a5068", "#221a2c", "#0a060e")
IVORY_FACE = ("#ffffff", "#f4ead4", "#c8b890")
felt()
frame()
for pressed in (False, True):
    chip("red", RED_FACE, "#8a0a18", "", pressed)
    chip("black", BLACK_FACE, "#120a18", "", pressed)
    for nm, s in (("spade", "Spade"), ("heart", "Heart"), ("diamond", "Diamond"), ("club", "Club")):
        colour = RED if s in ("Heart", "Diamond") else INK
        edge = "#8a0a18" if s in ("Heart", "Diamond") else "#120a18"
        chip(nm, IVORY_FACE, edge, suit(s, 80, 79, 50, colour), pressed)
    plate(pressed)
