#!/usr/bin/env python3
"""Writes the pictures of the menu and round-end screens of the UI package "caozuo" (SVG) under
assets/UI/caozuo/art/, and their item list assets/UI/caozuo/items/screens.json. Same style as the
in-round pictures (make_hud_art.py): flat colours, the dark outline, soft shadows. Sizes are UI
pixels at the 1280x720 design size.

Run from anywhere:  python3 tools/art/make_screens_art.py   (deterministic output), then
python3 tools/ui/make_ui_package.py to merge the package.
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_art as art  # noqa: E402
import make_hud_art as hud  # noqa: E402
from make_art import OUTLINE, circle, poly, rrect, shade  # noqa: E402

OUT = "UI/caozuo/art/"
ITEMS = {}


def write(name, w, h, body, desc, item=None, item_id=None):
    file_name = "s_" + name.replace(" ", "_")
    art.write(OUT + file_name, w, h, body, desc)
    entry = {"picture": OUT + file_name}
    if item_id:
        entry = {"id": item_id, "picture": OUT + file_name}
    ITEMS[item or name] = entry


def alias(item, picture, item_id=None):
    entry = {"picture": OUT + picture}
    if item_id:
        entry = {"id": item_id, "picture": OUT + picture}
    ITEMS[item] = entry


def card(w, h, fill, r=18, shine=0.55):
    return (rrect(4, 7, w - 8, h - 8, r, "#000", stroke=None, extra=' opacity="0.35" filter="url(#soft2)"')
            + rrect(3, 3, w - 8, h - 8, r, fill, sw=4)
            + rrect(10, 10, w - 22, (h - 22) * 0.45, r * 0.7, shade(fill, 1.18), stroke=None,
                    extra=' opacity="%s"' % shine))


def at(x, y, s, body):
    return '<g transform="translate(%s %s) scale(%s)">%s</g>' % (art.fmt(x), art.fmt(y), art.fmt(s), body)


def lock_glyph(colour="#e8edf2"):
    return (rrect(-16, -4, 32, 26, 5, colour, sw=3)
            + '<path d="M -10 -4 v -8 a 10 10 0 0 1 20 0 v 8" fill="none" stroke="%s" stroke-width="9"/>' % OUTLINE
            + '<path d="M -10 -4 v -8 a 10 10 0 0 1 20 0 v 8" fill="none" stroke="%s" stroke-width="5"/>' % colour
            + circle(0, 8, 4, OUTLINE, stroke=None))


def ad_glyph(colour="#ffd23f"):
    return rrect(-22, -15, 44, 30, 6, colour, sw=3) + poly([(-6, -8), (10, 0), (-6, 8)], OUTLINE, stroke=None)


def speaker(on):
    body = poly([(-20, -8), (-8, -8), (6, -20), (6, 20), (-8, 8), (-20, 8)], "#ffffff", sw=3)
    if on:
        body += ('<path d="M 12 -10 q 8 10 0 20 M 18 -17 q 14 17 0 34" fill="none" stroke="%s" stroke-width="4"'
                 ' stroke-linecap="round"/>' % "#ffffff")
    else:
        body += ('<path d="M 12 -10 l 16 20 M 28 -10 l -16 20" stroke="#ff5a4a" stroke-width="5"'
                 ' stroke-linecap="round"/>')
    return body


def make_panels():
    write("panel", 400, 300, card(400, 300, "#1b2127", 22, 0.12), "screen: dark panel (stretched)")
    write("panel_light", 400, 120, card(400, 120, "#2a333c", 16, 0.25), "screen: list row")
    for name, colour in (("btn_green", "#4caf50"), ("btn_blue", "#3d8bd8"), ("btn_orange", "#f0912f"),
                         ("btn_grey", "#6b747c"), ("btn_red", "#d8493d"), ("btn_purple", "#8a5cd8")):
        write(name, 240, 84, card(240, 84, colour, 18), "screen: %s button (stretched)" % name)
    write("zhuye-2", 128, 72,
          '<defs><linearGradient id="m" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#1b2a20"/>'
          '<stop offset="1" stop-color="#0b100d"/></linearGradient></defs>'
          '<rect width="128" height="72" fill="url(#m)"/>', "screen: full-screen mask")
    write("home_bg", 128, 72,
          '<defs><radialGradient id="h" cx="0.5" cy="0.45" r="0.8"><stop offset="0" stop-color="#34503a"/>'
          '<stop offset="1" stop-color="#121b15"/></radialGradient></defs>'
          '<rect width="128" height="72" fill="url(#h)"/>', "screen: home backdrop")
    write("frame", 160, 160, rrect(5, 5, 150, 150, 18, "none", stroke="#ffd23f", sw=8), "screen: selection frame")
    write("dot", 32, 32, circle(16, 16, 12, "#ff3b30", sw=3), "screen: new-item marker")
    write("check", 64, 64, circle(32, 32, 26, "#4caf50", sw=4)
          + '<path d="M 19 33 l 9 9 l 18 -20" fill="none" stroke="#fff" stroke-width="7" stroke-linecap="round"/>',
          "screen: taken mark")
    write("lock", 64, 64, circle(32, 32, 28, "#000", stroke=None, extra=' opacity="0.45"') + at(32, 30, 1, lock_glyph()),
          "screen: lock overlay")
    write("ad_badge", 56, 40, at(28, 20, 1.1, ad_glyph()), "screen: rewarded-video badge")
    write("star", 48, 48, poly(art.star(24, 25, 20, 9, 5), "#ffd23f", sw=3), "screen: achievement star")
    write("box", 128, 112, rrect(10, 40, 108, 64, 10, "#b86b2a", sw=5) + rrect(4, 22, 120, 30, 8, "#d88a3a", sw=5)
          + rrect(54, 22, 20, 82, 3, "#ffd23f", sw=4), "screen: bonus box")
    write("tank_slot", 320, 240, circle(160, 150, 120, "#000", stroke=None, extra=' opacity="0.25" filter="url(#soft)"')
          + '<ellipse cx="160" cy="190" rx="140" ry="34" fill="#2f4536" stroke="%s" stroke-width="4"/>' % OUTLINE,
          "screen: tank pedestal")


def make_modes():
    modes = (("classic", "#3d8bd8", "play"), ("chaos", "#e0513f", "skull"), ("team", "#7d6bd8", "home"))
    for mode, colour, g in modes:
        base = card(300, 150, colour, 24) + at(62, 75, 1.3, hud.glyph(g))
        write(mode + " mode1", 300, 150, base, "screen: %s mode, play" % mode)
        write(mode + " mode2", 300, 150, base + at(250, 36, 1.0, ad_glyph()), "screen: %s mode, try for an ad" % mode)
        locked = card(300, 150, "#59626a", 24) + at(62, 75, 1.3, lock_glyph())
        write(mode + " mode3", 300, 150, locked, "screen: %s mode, locked" % mode)
    ITEMS["chaos modee3"] = ITEMS.pop("chaos mode3")
    for gone in ("team mode1", "team mode2"):
        ITEMS.pop(gone)
        os.remove(os.path.join(art.ASSETS, OUT + "s_" + gone.replace(" ", "_") + ".svg"))


def make_avatars():
    colours = ("#e0513f", "#3d8bd8", "#4caf50", "#f0912f", "#8a5cd8", "#2bb3a8", "#d8b13d", "#d84f8f")
    for i, c in enumerate(colours):
        body = (circle(64, 66, 58, "#000", stroke=None, extra=' opacity="0.35" filter="url(#soft2)"')
                + circle(64, 64, 58, shade(c, 0.55), sw=5)
                + circle(64, 54, 24, "#f2c9a0", sw=4)
                + '<path d="M 22 112 q 42 -44 84 0" fill="%s" stroke="%s" stroke-width="4"/>' % (c, OUTLINE)
                + '<path d="M 38 50 q 26 -40 52 0 z" fill="%s" stroke="%s" stroke-width="4"/>' % (shade(c, 0.8), OUTLINE)
                + rrect(36, 46, 56, 8, 3, shade(c, 0.6), sw=3))
        write("TX_%d" % (i + 1), 128, 128, body, "avatar %d" % (i + 1))


def make_icons():
    write("jinbi", 96, 96, circle(48, 48, 40, "#ffc83a", sw=5) + circle(48, 48, 28, "#ffdf6b", stroke="#d89a1f", sw=4),
          "coin, big")
    alias("jinbix", "s_jinbi")
    write("zuanshi1", 96, 96, poly([(48, 10), (86, 38), (48, 88), (10, 38)], "#48c8f0", sw=5)
          + poly([(48, 10), (64, 38), (48, 88), (32, 38)], "#8fe3ff", stroke=None), "diamond, big")
    alias("zuanshi2", "s_zuanshi1")
    alias("sign_coin", "s_jinbi", "qf0qwyf1")
    alias("sign_diamond", "s_zuanshi1", "qf0qwyez")
    ITEMS["sign_tank"] = {"id": "ov38wygr", "picture": "Images/Tank/4"}
    write("btn_bydim", 240, 84, card(240, 84, "#3d8bd8", 18) + at(40, 42, 0.5, poly([(0, -30), (30, -8), (0, 34), (-30, -8)], "#8fe3ff", sw=6)),
          "shop action: buy for diamonds")
    write("eqqw", 240, 84, card(240, 84, "#4caf50", 18), "shop action: equip")
    write("eqq", 240, 84, card(240, 84, "#59626a", 18) + at(120, 42, 0.8, poly([(-16, 0), (-6, 12), (18, -14)], "none", stroke="#fff", sw=7)),
          "shop action: equipped")
    write("shengyin-kai", 120, 120, card(120, 120, "#4caf50", 24) + at(60, 60, 1.2, speaker(True)), "sound on")
    write("shengyin-guan", 120, 120, card(120, 120, "#6b747c", 24) + at(60, 60, 1.2, speaker(False)), "sound off")
    stats = (("attributes_HP", "hp", "#4fe07a"), ("attributes_Speed", "speed", "#3fe6e6"),
             ("attributes_ATK", "atk", "#ff8f3a"), ("attributes_ATK SPD", "atkspd", "#ff5252"),
             ("attributes_ATK Range", "atkrange", "#4cb0ff"), ("attributes_Crit", "crit", "#ffd23f"))
    for name, g, c in stats:
        write(name, 64, 64, at(32, 32, 1.0, hud.glyph(g, c)), "garage stat icon: " + name)
    tasks = {"play": ("play", "#4fe07a"), "kill": ("skull", "#ff5252"), "level": ("upgrade", "#ffd23f"),
             "coin": ("crit", "#ffc83a"), "time": ("atkspd", "#4cb0ff"), "revive": ("hp", "#4fe07a"),
             "shot": ("atk", "#ff8f3a"), "streak": ("crit", "#ff5252"), "trytank": ("home", "#3fe6e6"),
             "bullet": ("twin", "#ff8f3a"), "login": ("task", "#4cb0ff"), "shells": ("twin", "#8fe3ff"),
             "tanks": ("home", "#ffd23f")}
    for prefix in ("task", "ach"):
        for key, (g, c) in tasks.items():
            fill = shade(c, 0.35) if prefix == "ach" else "#2a333c"
            write("%s_%s" % (prefix, key), 96, 96, card(96, 96, fill, 18) + at(47, 47, 1.1, hud.glyph(g, c)),
                  "task icon: %s %s" % (prefix, key))


def main():
    make_panels()
    make_modes()
    make_avatars()
    make_icons()
    path = os.path.join(art.ASSETS, "UI", "caozuo", "items", "screens.json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(ITEMS, f, indent=1)
        f.write("\n")
    print("wrote %d pictures and %s" % (len(ITEMS), os.path.relpath(path, art.ROOT)))


if __name__ == "__main__":
    main()
