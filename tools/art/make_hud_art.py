#!/usr/bin/env python3
"""Writes the pictures of the in-round screens of the UI package "caozuo" (SVG) under
assets/UI/caozuo/art/, in the arena's style (flat colours, the dark outline, soft shadows; the
helpers of make_art.py). Sizes are UI pixels at the 1280x720 design size.

Run from anywhere:  python3 tools/art/make_hud_art.py   (deterministic output)
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_art as art  # noqa: E402
from make_art import OUTLINE, circle, fmt, poly, rrect, shade  # noqa: E402

OUT = "UI/caozuo/art/"
WRITTEN = []


def write(name, w, h, body, desc):
    art.write(OUT + name, w, h, body, desc)
    WRITTEN.append(name)


def shadowed_disc(c, r, fill, edge):
    return (circle(c + 3, c + 5, r, "#000", stroke=None, extra=' opacity="0.4" filter="url(#soft2)"')
            + circle(c, c, r, fill, stroke=OUTLINE, sw=4)
            + circle(c, c, r - 7, shade(fill, 1.15), stroke=edge, sw=3))


# Glyphs drawn in a 60 x 60 box centred on (0, 0).
def glyph(kind, colour="#ffffff"):
    if kind == "atk":        # crossed shell: attack
        return (poly([(-4, -22), (4, -22), (8, -12), (8, 18), (-8, 18), (-8, -12)], colour, sw=3)
                + rrect(-11, 12, 22, 8, 2, shade(colour, 0.8), sw=3))
    if kind == "hp":         # cross: health
        return poly([(-7, -20), (7, -20), (7, -7), (20, -7), (20, 7), (7, 7), (7, 20), (-7, 20),
                     (-7, 7), (-20, 7), (-20, -7), (-7, -7)], colour, sw=3)
    if kind == "atkspd":     # bolt: attack speed
        return poly([(5, -24), (-14, 4), (-2, 4), (-7, 24), (14, -4), (2, -4)], colour, sw=3)
    if kind == "atkrange":   # target: attack range
        return (circle(0, 0, 17, "none", stroke=OUTLINE, sw=9) + circle(0, 0, 17, "none", stroke=colour, sw=5)
                + circle(0, 0, 5, colour, sw=3)
                + "".join(rrect(x - 2.5, y - 2.5, 5, 5, 1, colour, sw=2) for x, y in ((0, -24), (0, 24), (-24, 0), (24, 0))))
    if kind == "speed":      # double chevron: speed
        return (poly([(-16, 0), (0, -18), (16, 0), (16, 8), (0, -8), (-16, 8)], colour, sw=3)
                + poly([(-16, 14), (0, -4), (16, 14), (16, 22), (0, 6), (-16, 22)], colour, sw=3))
    if kind == "crit":       # burst: critical hit
        return poly(art.star(0, 0, 24, 10, 8), colour, sw=3)
    if kind == "twin":       # two shells: multi-weapon
        return (poly([(-13, -20), (-5, -20), (-3, -12), (-3, 18), (-15, 18), (-15, -12)], colour, sw=3)
                + poly([(5, -20), (13, -20), (15, -12), (15, 18), (3, 18), (3, -12)], colour, sw=3))
    if kind == "skull":
        return (circle(0, -4, 18, colour, sw=3) + rrect(-10, 8, 20, 12, 3, colour, sw=3)
                + circle(-7, -5, 5, OUTLINE, stroke=None) + circle(7, -5, 5, OUTLINE, stroke=None)
                + poly([(0, 2), (3, 8), (-3, 8)], OUTLINE, stroke=None))
    if kind == "home":
        return (poly([(0, -22), (22, 0), (14, 0), (14, 20), (-14, 20), (-14, 0), (-22, 0)], colour, sw=3)
                + rrect(-5, 6, 10, 14, 2, OUTLINE, stroke=None))
    if kind == "upgrade":
        return (poly([(0, -24), (20, -2), (8, -2), (8, 22), (-8, 22), (-8, -2), (-20, -2)], colour, sw=3))
    if kind == "task":
        return (rrect(-16, -20, 32, 42, 4, colour, sw=3)
                + "".join(rrect(-9, y, 18, 4, 1, OUTLINE, stroke=None) for y in (-10, -1, 8)))
    if kind == "play":
        return poly([(-12, -20), (20, 0), (-12, 20)], colour, sw=3)
    raise ValueError(kind)


SKILLS = {  # icon name: (glyph, colour, what)
    "jn0001": ("atkspd", "#ff5252", "skill: attack speed (ATKSPD)"),
    "jn0002": ("speed", "#3fe6e6", "skill: speed (SPEED)"),
    "jn0003": ("hp", "#4fe07a", "skill: health (HP)"),
    "jn0004": ("atkrange", "#4cb0ff", "skill: attack range (ATKRANGE)"),
    "jn0005": ("atk", "#ff8f3a", "skill: attack (ATK)"),
    "jn0006": ("crit", "#ffd23f", "skill: critical hit (CRIT)"),
}

BUFFS = {
    "buff_z_dubblebullet": ("twin", "#ff8f3a", "power-up: multi-weapon"),
    "buff_z_atkrange": ("atkrange", "#4cb0ff", "power-up: attack range"),
    "buff_z_atkspd": ("atkspd", "#ff5252", "power-up: attack speed"),
    "buff_z_speed": ("speed", "#3fe6e6", "power-up: speed"),
}


def make_icons():
    s, c = 128, 64
    for name, (g, col, desc) in SKILLS.items():
        body = [shadowed_disc(c, 56, shade(col, 0.55), shade(col, 0.35)),
                circle(c, c, 44, "none", stroke=col, sw=5, extra=' opacity="0.9"'),
                '<g transform="translate(%d %d) scale(1.35)">%s</g>' % (c, c, glyph(g))]
        write(name, s, s, "\n".join(body), desc)
    s, c = 64, 32
    for name, (g, col, desc) in BUFFS.items():
        body = [rrect(5, 7, 56, 56, 12, "#000", stroke=None, extra=' opacity="0.4" filter="url(#soft2)"'),
                rrect(3, 3, 56, 56, 12, col, sw=4),
                rrect(8, 8, 46, 46, 8, shade(col, 1.15), stroke=shade(col, 0.6), sw=2.5),
                '<g transform="translate(31 31) scale(0.8)">%s</g>' % glyph(g)]
        write(name, s, s, "\n".join(body), desc)
    for name, (g, col, desc) in {"icon_kill": ("skull", "#f2f2f2", "kill counter icon"),
                                 "icon_home": ("home", "#ffffff", "follow-up icon: home / play"),
                                 "icon_upgrade": ("upgrade", "#7cff6b", "follow-up icon: upgrade"),
                                 "icon_task": ("task", "#ffe28a", "follow-up icon: tasks")}.items():
        write(name, 64, 64, '<g transform="translate(32 32)">%s</g>' % glyph(g, col), desc)
    # follow-up icon for the shell shop: a shell
    write("icon_bullet", 64, 64, '<g transform="translate(32 32) rotate(35)">%s</g>' % glyph("atk", "#f3c76a"),
          "follow-up icon: shell shop")


def make_money():
    s, c = 72, 36
    coin = [circle(c + 2, c + 4, 30, "#000", stroke=None, extra=' opacity="0.4" filter="url(#soft2)"'),
            circle(c, c, 30, "#f6c431", stroke="#8a5a0c", sw=4), circle(c, c, 21, "#ffd95a", stroke="#c48a16", sw=3),
            poly([(c - 5, c - 12), (c + 5, c - 12), (c + 5, c + 12), (c - 5, c + 12)], "#c48a16", stroke=None)]
    write("coin", s, s, "\n".join(coin), "coin")
    gem = [(c, 6), (c + 28, c - 8), (c, s - 6), (c - 28, c - 8)]
    dia = [poly([(x + 2, y + 4) for x, y in gem], "#000", stroke=None, extra=' opacity="0.4" filter="url(#soft2)"'),
           poly(gem, "#5fd3ff", stroke="#1c5f86", sw=4),
           poly([(c, 6), (c + 12, c - 8), (c, c + 20), (c - 12, c - 8)], "#bdf0ff", stroke=None, extra=' opacity="0.8"'),
           '<line x1="%d" y1="%d" x2="%d" y2="%d" stroke="#1c5f86" stroke-width="3"/>' % (c - 28, c - 8, c + 28, c - 8)]
    write("diamond", s, s, "\n".join(dia), "diamond")


def panel(w, h, r, fill, edge, alpha):
    return (rrect(3, 5, w - 6, h - 6, r, "#000", stroke=None, extra=' opacity="0.35" filter="url(#soft2)"')
            + rrect(2, 2, w - 6, h - 6, r, fill, stroke=edge, sw=3, extra=' fill-opacity="%s"' % fmt(alpha)))


# Digits as strokes in a 14 x 20 box (text in SVG depends on the machine's fonts).
DIGITS = {
    1: "M4 4 L8 1 L8 19 M4 19 L12 19",
    2: "M1 5 Q2 0 7 0 Q13 0 13 5 Q13 9 1 19 L13 19",
    3: "M1 2 Q5 0 8 0 Q13 0 13 5 Q13 9 7 9 Q13 9 13 14 Q13 19 7 19 Q3 19 1 17",
    4: "M10 19 L10 1 L1 13 L13 13",
    5: "M12 1 L3 1 L2 9 Q5 7 8 7 Q13 7 13 13 Q13 19 7 19 Q3 19 1 17",
    6: "M11 1 Q3 1 2 10 Q1 19 7 19 Q13 19 13 13.5 Q13 8 7 8 Q3 8 2 11",
}


def make_panels():
    write("hud_panel", 320, 120, panel(320, 120, 16, "#1b2127", "#0e1114", 0.78), "HUD panel (stretched)")
    write("clock_bg", 200, 64, panel(200, 64, 30, "#1b2127", "#0e1114", 0.82), "round clock pill")
    rows = {"ph-1": ("#e8b423", "leaderboard row: first"), "ph-2": ("#a9b4bf", "leaderboard row: second"),
            "ph-3": ("#27313a", "leaderboard row: others"), "ph-4": ("#2f7a3e", "leaderboard row: the player")}
    for name, (col, desc) in rows.items():
        alpha = 0.92 if name in ("ph-1", "ph-2") else 0.8
        write(name, 300, 40, panel(300, 40, 10, col, shade(col, 0.5), alpha), desc)
    medal = {1: "#f6c431", 2: "#c9d2da", 3: "#d58a4a"}
    for i in range(1, 7):
        col = medal.get(i, "#59636d")
        ink = "#23262e" if i <= 3 else "#ffffff"
        body = [circle(18, 18, 16, col, stroke=OUTLINE, sw=2.5),
                '<path d="%s" transform="translate(11 8)" fill="none" stroke="%s" stroke-width="4.4" '
                'stroke-linecap="round" stroke-linejoin="round"/>' % (DIGITS[i], ink)]
        write(str(i), 36, 36, "\n".join(body), "rank number %d" % i)
    write("streak_bg", 420, 110,
          panel(420, 110, 20, "#5a1620", "#2a0a10", 0.85)
          + poly([(10, 55), (40, 14), (40, 96)], "#ff5a3a", sw=3) + poly([(410, 55), (380, 14), (380, 96)], "#ff5a3a", sw=3),
          "kill streak banner")
    write("notice_bg", 460, 56, panel(460, 56, 26, "#1b2127", "#0e1114", 0.82), "kill notice strip")
    write("countdown", 160, 160,
          circle(83, 85, 70, "#000", stroke=None, extra=' opacity="0.4" filter="url(#soft)"')
          + circle(80, 80, 70, "#8f1d1d", stroke=OUTLINE, sw=5, extra=' fill-opacity="0.85"')
          + circle(80, 80, 58, "none", stroke="#ff6a5a", sw=5, extra=' stroke-dasharray="18 10"'),
          "last seconds countdown disc")
    write("timeup", 560, 150,
          panel(560, 150, 24, "#8f1d1d", "#3a0808", 0.92)
          + '<g transform="translate(70 75)">%s</g>' % (circle(0, 0, 34, "#ffffff", sw=4)
                                                        + '<line x1="0" y1="0" x2="0" y2="-22" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % OUTLINE
                                                        + '<line x1="0" y1="0" x2="16" y2="8" stroke="%s" stroke-width="6" stroke-linecap="round"/>' % OUTLINE),
          "time-up banner")
    write("stick_knob", 120, 120,
          circle(62, 64, 52, "#000", stroke=None, extra=' opacity="0.35" filter="url(#soft2)"')
          + circle(60, 60, 52, "#f2f2f2", stroke=OUTLINE, sw=5)
          + circle(60, 60, 36, "none", stroke="#c8d4c0", sw=4),
          "stick knob")
    write("stick_base", 200, 200,
          circle(100, 100, 94, "#000000", stroke=None, extra=' opacity="0.22"')
          + circle(100, 100, 94, "none", stroke="#ffffff", sw=6, extra=' opacity="0.7"')
          + "".join('<g transform="rotate(%d 100 100)">%s</g>' % (a, poly([(92, 16), (108, 16), (100, 6)], "#ffffff", stroke=None, extra=' opacity="0.7"'))
                    for a in (0, 90, 180, 270)),
          "stick base ring")
    write("fire_ring", 200, 200, circle(100, 100, 94, "none", stroke="#ffffff", sw=6, extra=' opacity="0.5"'),
          "fire button ring")
    write("mode_chaos", 240, 160,
          panel(240, 160, 22, "#5b2a86", "#2a1040", 0.95)
          + '<g transform="translate(120 80) scale(1.6)">%s</g>' % glyph("crit", "#ffd23f"),
          "chaos mode picture")
    write("levelup_bg", 640, 460, panel(640, 460, 28, "#1b2127", "#0e1114", 0.92), "level-up window")
    write("button_green", 240, 72, panel(240, 72, 20, "#3fae4f", "#1d5a27", 1.0), "green button")
    write("loading_bg", 1280, 720,
          '<rect width="1280" height="720" fill="#1f2a22"/>'
          + "".join('<rect x="%d" y="0" width="80" height="720" fill="#2b3a2e" opacity="0.5"/>' % x for x in range(0, 1280, 160)),
          "loading backdrop (stretched)")
    write("wifi_off", 160, 120,
          "".join('<path d="M %s %s A %s %s 0 0 1 %s %s" fill="none" stroke="#ffffff" stroke-width="10" stroke-linecap="round"/>'
                  % (fmt(80 - r * math.cos(0.8)), fmt(100 - r * math.sin(0.8)), r, r, fmt(80 + r * math.cos(0.8)), fmt(100 - r * math.sin(0.8)))
                  for r in (30, 55, 80))
          + circle(80, 100, 8, "#ffffff", stroke=None)
          + '<line x1="30" y1="20" x2="130" y2="112" stroke="#ff5252" stroke-width="12" stroke-linecap="round"/>',
          "no network")


def main():
    make_icons()
    make_money()
    make_panels()
    print("wrote %d HUD pictures" % len(WRITTEN))


if __name__ == "__main__":
    main()
