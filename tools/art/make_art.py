#!/usr/bin/env python3
"""Writes the game's vector art (SVG) under assets/.

Run from anywhere:  python3 tools/art/make_art.py
The output is deterministic, so re-running it only changes files whose design changed here.

Conventions shared by every picture (the renderer relies on them):
  - 100 SVG user units are 1 world unit; the document's width and height are its size.
  - Top-down view; anything with a facing faces up (angle 0 = up, +Y).
  - The pivot (the point a sprite's position and rotation refer to) is the centre unless the root
    carries data-pivot="x y": fractions of the size, (0, 0) bottom left, (1, 1) top right.
  - Flat colours, a dark outline, soft shadows. Objects that turn (tanks, shells, planes) carry only
    a soft contact shadow that is the same from every side; the offset drop shadow of a moving
    object is drawn by the renderer's shadow material. Objects that never turn (crates, walls)
    carry their offset shadow baked in.
"""

import math
import os
import random

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
ASSETS = os.path.join(ROOT, "assets")
OUTLINE = "#23262e"

README_ROWS = []  # (resource path, size in units, pivot, description)


# ----------------------------------------------------------------------------- helpers

def hex_rgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgb_hex(r, g, b):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def shade(c, f):
    """f < 1 darkens toward black, f > 1 lightens toward white."""
    r, g, b = hex_rgb(c)
    if f < 1:
        return rgb_hex(r * f, g * f, b * f)
    t = f - 1
    return rgb_hex(r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t)


def fmt(v):
    return ("%.2f" % v).rstrip("0").rstrip(".")


def pts(points):
    return " ".join("%s,%s" % (fmt(x), fmt(y)) for x, y in points)


FILTERS = """<defs>
<filter id="soft" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="5"/></filter>
<filter id="soft2" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="2.5"/></filter>
<filter id="glow" x="-50%" y="-50%" width="200%" height="200%"><feGaussianBlur stdDeviation="8"/></filter>
</defs>"""


def write(path, w, h, body, desc, pivot=None, extra_defs=""):
    """path: resource path without extension, relative to assets/."""
    piv = "" if pivot is None else ' data-pivot="%s %s"' % (fmt(pivot[0]), fmt(pivot[1]))
    text = ('<svg xmlns="http://www.w3.org/2000/svg" width="%s" height="%s" viewBox="0 0 %s %s"%s>\n'
            % (fmt(w), fmt(h), fmt(w), fmt(h), piv))
    text += FILTERS.replace("</defs>", extra_defs + "</defs>") + "\n" + body + "\n</svg>\n"
    file = os.path.join(ASSETS, path + ".svg")
    os.makedirs(os.path.dirname(file), exist_ok=True)
    with open(file, "w") as f:
        f.write(text)
    README_ROWS.append((path, w / 100.0, h / 100.0, pivot or (0.5, 0.5), desc))


def rrect(x, y, w, h, r, fill, stroke=OUTLINE, sw=4, extra=""):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw)) if stroke else ""
    return ('<rect x="%s" y="%s" width="%s" height="%s" rx="%s" fill="%s"%s%s/>'
            % (fmt(x), fmt(y), fmt(w), fmt(h), fmt(r), fill, s, extra))


def circle(cx, cy, r, fill, stroke=OUTLINE, sw=4, extra=""):
    s = ' stroke="%s" stroke-width="%s"' % (stroke, fmt(sw)) if stroke else ""
    return '<circle cx="%s" cy="%s" r="%s" fill="%s"%s%s/>' % (fmt(cx), fmt(cy), fmt(r), fill, s, extra)


def poly(points, fill, stroke=OUTLINE, sw=4, extra=""):
    s = ' stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (stroke, fmt(sw)) if stroke else ""
    return '<polygon points="%s" fill="%s"%s%s/>' % (pts(points), fill, s, extra)


def star(cx, cy, r_out, r_in, n, rot=0.0, jitter=0.0, seed=0):
    rnd = random.Random(seed)
    out = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        r *= 1.0 + (rnd.uniform(-jitter, jitter) if jitter else 0.0)
        a = rot + math.pi * i / n
        out.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    return out


def blob(cx, cy, r, n, jitter, seed):
    rnd = random.Random(seed)
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        rr = r * (1 + rnd.uniform(-jitter, jitter))
        out.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return out


# ----------------------------------------------------------------------------- tanks

# id: name, body colour, accent, hull (w, h), track width, turret kind, description
TANKS = {
    1: dict(name="Scout", body="#7cc24f", accent="#f2d14b", hull=(124, 156), track=26,
            turret="round", barrel=(12, 78), desc="light tank, green"),
    2: dict(name="Ranger", body="#d8ae5a", accent="#8a5a2b", hull=(142, 172), track=30,
            turret="square", barrel=(15, 84), desc="medium tank, desert tan"),
    3: dict(name="Bastion", body="#6f86a6", accent="#d9e2ec", hull=(176, 200), track=38,
            turret="heavy", barrel=(22, 92), desc="heavy tank, steel blue"),
    4: dict(name="Gemini", body="#d2573f", accent="#f7e1b5", hull=(150, 178), track=30,
            turret="twin", barrel=(11, 84), desc="twin-barrel tank, red"),
    5: dict(name="Viper", body="#8c63c9", accent="#ffd34d", hull=(136, 180), track=28,
            turret="long", barrel=(12, 108), desc="long-gun tank, violet"),
    6: dict(name="Titan", body="#2f9c92", accent="#f0b43c", hull=(182, 206), track=40,
            turret="triple", barrel=(13, 90), desc="triple-barrel tank, teal and gold"),
}
M = 14  # margin around tank parts for the contact shadow


def tracks(x0, y0, w, h, tw):
    out = []
    for tx in (x0, x0 + w - tw):
        out.append(rrect(tx, y0, tw, h, 8, "#3b3f47"))
        # tread plates
        n = int(h // 12)
        for i in range(1, n):
            y = y0 + i * h / n
            out.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="#262930" stroke-width="3"/>'
                       % (fmt(tx + 4), fmt(y), fmt(tx + tw - 4), fmt(y)))
        out.append(rrect(tx + tw * 0.38, y0 + 6, tw * 0.24, h - 12, 3, "#5a606b", stroke=None))
    return out


def hull_body(t, ox, oy):
    w, h = t["hull"]
    tw = t["track"]
    body, accent = t["body"], t["accent"]
    out = []
    out.append(rrect(ox + 2, oy + 2, w - 4, h - 4, 18, "#000", stroke=None,
                     extra=' opacity="0.45" filter="url(#soft)"'))
    out += tracks(ox, oy, w, h, tw)
    bx, bw = ox + tw - 6, w - 2 * tw + 12
    by, bh = oy + 10, h - 20
    out.append(rrect(bx, by, bw, bh, 14, body))
    out.append(rrect(bx + 8, by + 8, bw - 16, bh * 0.55, 10, shade(body, 1.18), stroke=None))
    # front glacis and headlights
    out.append(poly([(bx + 10, by + 6), (bx + bw - 10, by + 6), (bx + bw - 18, by + 22),
                     (bx + 18, by + 22)], shade(body, 0.85), sw=3))
    out.append(circle(bx + 14, by + 12, 4, accent, sw=2))
    out.append(circle(bx + bw - 14, by + 12, 4, accent, sw=2))
    # engine deck
    gy = by + bh - 34
    out.append(rrect(bx + 14, gy, bw - 28, 24, 5, shade(body, 0.72), sw=3))
    for i in range(1, 5):
        x = bx + 14 + i * (bw - 28) / 5
        out.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="3"/>'
                   % (fmt(x), fmt(gy + 4), fmt(x), fmt(gy + 20), shade(body, 0.5)))
    # side stripe in the accent colour
    out.append(rrect(bx + 6, by + bh * 0.62, 8, bh * 0.18, 3, accent, sw=2))
    out.append(rrect(bx + bw - 14, by + bh * 0.62, 8, bh * 0.18, 3, accent, sw=2))
    return out


def barrel(cx, top, bottom, width, colour):
    out = [rrect(cx - width / 2, top + 8, width, bottom - top - 8, width * 0.3, shade(colour, 0.8))]
    out.append(rrect(cx - width * 0.7, top, width * 1.4, 16, 4, shade(colour, 0.62)))  # muzzle
    out.append(rrect(cx - width * 0.18, top + 18, width * 0.36, bottom - top - 30, 2,
                     shade(colour, 1.15), stroke=None))
    return out


def turret_parts(t, cx, cy):
    """cx, cy: turret ring centre (the pivot). Barrels reach up from it."""
    body, accent = t["body"], t["accent"]
    bw, bl = t["barrel"]
    kind = t["turret"]
    top = cy - bl - 24
    out = []
    shadow = []
    if kind == "twin":
        for dx in (-15, 15):
            out += barrel(cx + dx, top + 6, cy, bw, body)
    elif kind == "triple":
        out += barrel(cx - 20, top + 16, cy, bw, body)
        out += barrel(cx + 20, top + 16, cy, bw, body)
        out += barrel(cx, top, cy, bw + 3, body)
    else:
        out += barrel(cx, top, cy, bw, body)
        if kind == "heavy":  # muzzle brake
            out.append(rrect(cx - bw, top + 2, bw * 2, 12, 3, shade(body, 0.55)))
    if kind == "round":
        shadow.append(circle(cx, cy, 34, "#000", stroke=None, extra=' opacity="0.5" filter="url(#soft2)"'))
        out.append(circle(cx, cy, 32, body))
        out.append(circle(cx - 6, cy - 6, 18, shade(body, 1.2), stroke=None))
        out.append(circle(cx + 10, cy + 12, 7, accent, sw=3))
    elif kind == "square":
        shadow.append(rrect(cx - 38, cy - 34, 76, 72, 14, "#000", stroke=None,
                            extra=' opacity="0.5" filter="url(#soft2)"'))
        out.append(rrect(cx - 36, cy - 34, 72, 70, 14, body))
        out.append(rrect(cx - 26, cy - 26, 44, 34, 8, shade(body, 1.2), stroke=None))
        out.append(rrect(cx + 8, cy + 8, 18, 18, 4, accent, sw=3))
    elif kind == "heavy":
        hexa = [(cx - 30, cy - 44), (cx + 30, cy - 44), (cx + 48, cy - 8), (cx + 40, cy + 40),
                (cx - 40, cy + 40), (cx - 48, cy - 8)]
        shadow.append(poly(hexa, "#000", stroke=None, extra=' opacity="0.5" filter="url(#soft2)"'))
        out.append(poly(hexa, body))
        out.append(poly([(cx - 22, cy - 34), (cx + 22, cy - 34), (cx + 34, cy - 6), (cx - 34, cy - 6)],
                        shade(body, 1.2), stroke=None))
        out.append(circle(cx + 18, cy + 18, 10, accent, sw=3))
        out.append(circle(cx - 18, cy + 18, 6, shade(body, 0.7), sw=3))
    elif kind == "twin":
        shadow.append(rrect(cx - 42, cy - 32, 84, 68, 22, "#000", stroke=None,
                            extra=' opacity="0.5" filter="url(#soft2)"'))
        out.append(rrect(cx - 40, cy - 32, 80, 66, 22, body))
        out.append(rrect(cx - 30, cy - 24, 60, 26, 10, shade(body, 1.2), stroke=None))
        out.append(circle(cx, cy + 12, 9, accent, sw=3))
    elif kind == "long":
        shape = [(cx - 16, cy - 40), (cx + 16, cy - 40), (cx + 34, cy - 10), (cx + 30, cy + 34),
                 (cx - 30, cy + 34), (cx - 34, cy - 10)]
        shadow.append(poly(shape, "#000", stroke=None, extra=' opacity="0.5" filter="url(#soft2)"'))
        out.append(poly(shape, body))
        out.append(poly([(cx - 10, cy - 32), (cx + 10, cy - 32), (cx + 22, cy - 8), (cx - 22, cy - 8)],
                        shade(body, 1.22), stroke=None))
        out.append(rrect(cx - 8, cy + 8, 16, 16, 4, accent, sw=3))
    elif kind == "triple":
        shape = [(cx - 40, cy - 36), (cx + 40, cy - 36), (cx + 50, cy), (cx + 40, cy + 42),
                 (cx - 40, cy + 42), (cx - 50, cy)]
        shadow.append(poly(shape, "#000", stroke=None, extra=' opacity="0.5" filter="url(#soft2)"'))
        out.append(poly(shape, body))
        out.append(poly([(cx - 32, cy - 28), (cx + 32, cy - 28), (cx + 40, cy - 4), (cx - 40, cy - 4)],
                        shade(body, 1.2), stroke=None))
        out.append(poly(star(cx, cy + 18, 13, 5.5, 5), accent, sw=3))
    return shadow + out, top


def turret_extent(t):
    bw, bl = t["barrel"]
    half_w = 56 if t["turret"] in ("heavy", "triple") else 48
    up = bl + 24
    down = 48
    return half_w, up, down


def make_tanks():
    for tid, t in TANKS.items():
        w, h = t["hull"]
        write("Images/Tanks/hull_%d" % tid, w + 2 * M, h + 2 * M, "\n".join(hull_body(t, M, M)),
              "tank %d %s: hull, %s" % (tid, t["name"], t["desc"]))
        half_w, up, down = turret_extent(t)
        tw, th = 2 * half_w + 2 * M, up + down + 2 * M
        cx, cy = tw / 2, M + up
        parts, _ = turret_parts(t, cx, cy)
        # pivot: the turret ring centre, fraction from the bottom left
        write("Images/Tanks/turret_%d" % tid, tw, th, "\n".join(parts),
              "tank %d: turret; pivot = ring centre, mount it on the hull's centre" % tid,
              pivot=(0.5, (th - cy) / th))
        # garage / result picture: the tank composed, turret over the hull centre
        size = 260
        hx, hy = (size - w) / 2, (size - h) / 2 + 18
        body = hull_body(t, hx, hy)
        tparts, _ = turret_parts(t, size / 2, hy + h / 2)
        ring = circle(size / 2, size / 2 + 10, 118, shade(t["body"], 1.55), stroke=shade(t["body"], 0.7),
                      sw=5, extra=' opacity="0.9"')
        write("Images/Tank/%d" % tid, size, size, "\n".join([ring] + body + tparts),
              "tank %d: composed icon for screens" % tid)
        # track marks: two tread prints as far apart as the tank's tracks
        tw2 = t["track"]
        mw, mh = w + 8, 34
        marks = []
        for tx in (4, 4 + w - tw2):
            marks.append(rrect(tx, 4, tw2, mh - 8, 4, "#3a2e22", stroke=None, extra=' opacity="0.55"'))
            for i in range(3):
                y = 7 + i * 8
                marks.append(rrect(tx + 3, y, tw2 - 6, 4, 1, "#241b13", stroke=None, extra=' opacity="0.6"'))
        write("Images/Ch/trail_%d" % tid, mw, mh, "\n".join(marks),
              "track mark of tank %d (faded out by its view)" % tid)


# ----------------------------------------------------------------------------- shells

SHELL_SIZES = {"s": 1.0, "m": 1.25, "l": 1.5}


def shell_shape(kind, cx, cy, k):
    """A projectile centred at (cx, cy), pointing up, scale k."""
    out = []
    if kind == "shell":
        w, h = 14 * k, 30 * k
        out.append(circle(cx, cy, 16 * k, "#ffcc66", stroke=None, extra=' opacity="0.45" filter="url(#soft2)"'))
        out.append('<path d="M %s %s L %s %s Q %s %s %s %s Q %s %s %s %s Z" fill="#e3a33a" stroke="%s" stroke-width="3"/>'
                   % (fmt(cx - w / 2), fmt(cy + h / 2), fmt(cx - w / 2), fmt(cy - h / 6),
                      fmt(cx - w / 2), fmt(cy - h / 2), fmt(cx), fmt(cy - h / 2),
                      fmt(cx + w / 2), fmt(cy - h / 2), fmt(cx + w / 2), fmt(cy - h / 6), OUTLINE))
        out.append(poly([(cx + w / 2, cy - h / 6), (cx + w / 2, cy + h / 2), (cx - w / 2, cy + h / 2),
                         (cx - w / 2, cy - h / 6)], "#c98a2c", sw=3))
        out.append(rrect(cx - w / 2, cy + h / 2 - 6 * k, w, 6 * k, 1, "#8d5b1c", sw=2))
        out.append(rrect(cx - w * 0.2, cy - h * 0.35, w * 0.22, h * 0.5, 2, "#ffe3a1", stroke=None))
    elif kind == "pierce":
        w, h = 8 * k, 40 * k
        out.append(circle(cx, cy, 14 * k, "#9ad7ff", stroke=None, extra=' opacity="0.5" filter="url(#soft2)"'))
        out.append(poly([(cx, cy + h * 0.3), (cx - 10 * k, cy + h / 2), (cx + 10 * k, cy + h / 2)],
                        "#4f7fc4", sw=3))
        out.append(poly([(cx, cy - h / 2), (cx + w / 2, cy - h / 2 + 10 * k), (cx + w / 2, cy + h * 0.42),
                         (cx - w / 2, cy + h * 0.42), (cx - w / 2, cy - h / 2 + 10 * k)], "#c9d6e6", sw=3))
        out.append(rrect(cx - 1.2 * k, cy - h / 2 + 10 * k, 2.4 * k, h * 0.6, 1, "#ffffff", stroke=None))
    else:  # rocket / missile
        w, h = 12 * k, 40 * k
        out.append(poly([(cx - 5 * k, cy + h / 2), (cx + 5 * k, cy + h / 2), (cx, cy + h / 2 + 16 * k)],
                        "#ffb23e", stroke=None, extra=' opacity="0.9"'))
        out.append(poly([(cx - 2.5 * k, cy + h / 2), (cx + 2.5 * k, cy + h / 2), (cx, cy + h / 2 + 9 * k)],
                        "#fff3c2", stroke=None))
        out.append(poly([(cx - w / 2, cy + h * 0.2), (cx - w / 2 - 7 * k, cy + h / 2), (cx - w / 2, cy + h / 2)],
                        "#9b2f2f", sw=3))
        out.append(poly([(cx + w / 2, cy + h * 0.2), (cx + w / 2 + 7 * k, cy + h / 2), (cx + w / 2, cy + h / 2)],
                        "#9b2f2f", sw=3))
        out.append('<path d="M %s %s L %s %s Q %s %s %s %s Q %s %s %s %s Z" fill="#e5e2dc" stroke="%s" stroke-width="3"/>'
                   % (fmt(cx - w / 2), fmt(cy + h / 2), fmt(cx - w / 2), fmt(cy - h / 4),
                      fmt(cx - w / 2), fmt(cy - h / 2), fmt(cx), fmt(cy - h / 2),
                      fmt(cx + w / 2), fmt(cy - h / 2), fmt(cx + w / 2), fmt(cy - h / 4), OUTLINE))
        out.append(rrect(cx - w / 2, cy - h * 0.28, w, 7 * k, 1, "#d23b35", sw=2))
        out.append(rrect(cx - w / 2, cy + h * 0.18, w, 5 * k, 1, "#d23b35", sw=2))
    return out


def make_shells():
    for kind, label in (("shell", "shell"), ("pierce", "penetrator"), ("rocket", "missile shell")):
        for size, k in SHELL_SIZES.items():
            w, h = 44 * k, (72 if kind == "rocket" else 58) * k
            write("Images/Bullets/%s_%s" % (kind, size), w, h,
                  "\n".join(shell_shape(kind, w / 2, h / 2 - (6 * k if kind == "rocket" else 0), k)),
                  "%s in flight, size %s" % (label, size))
    k = 1.6
    w, h = 44 * k, 72 * k
    write("Images/Bullets/missile", w, h, "\n".join(shell_shape("rocket", w / 2, h / 2 - 6 * k, k)),
          "missile of the missile plane (bullet_3)")


def make_muzzle_flashes():
    for size, k in (("s", 1.0), ("m", 1.3), ("l", 1.65)):
        w, h = 60 * k, 70 * k
        cx, base = w / 2, h - 6 * k
        body = [circle(cx, base - 24 * k, 26 * k, "#ffcf5a", stroke=None, extra=' opacity="0.55" filter="url(#soft)"')]
        flame = [(cx - 11 * k, base), (cx - 24 * k, base - 26 * k), (cx - 9 * k, base - 22 * k),
                 (cx, base - 62 * k), (cx + 9 * k, base - 22 * k), (cx + 24 * k, base - 26 * k),
                 (cx + 11 * k, base)]
        body.append(poly(flame, "#ff8a2a", stroke="#b34712", sw=2.5))
        inner = [(cx - 6 * k, base), (cx - 12 * k, base - 20 * k), (cx, base - 44 * k),
                 (cx + 12 * k, base - 20 * k), (cx + 6 * k, base)]
        body.append(poly(inner, "#ffd95a", stroke=None))
        body.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="#fffbe6"/>'
                    % (fmt(cx), fmt(base - 12 * k), fmt(5 * k), fmt(11 * k)))
        write("Images/FirePot/firepot_%s" % size, w, h, "\n".join(body),
              "muzzle flash %s; pivot at the muzzle, flame points up" % size,
              pivot=(0.5, 6 * k / h))


# ----------------------------------------------------------------------------- explosions

def fireball(cx, cy, r, seed, palette=("#5b5450", "#ff7a1f", "#ffc23a", "#fff6d6"), smoke=True):
    out = [circle(cx, cy, r * 1.05, palette[1], stroke=None, extra=' opacity="0.5" filter="url(#glow)"')]
    if smoke:
        for i in range(7):
            a = 2 * math.pi * i / 7 + seed
            out.append('<path d="M %s Z" fill="%s" opacity="0.75"/>' % (
                " L ".join("%s %s" % (fmt(x), fmt(y)) for x, y in
                           blob(cx + math.cos(a) * r * 0.55, cy + math.sin(a) * r * 0.55, r * 0.38, 12, 0.18,
                                seed * 10 + i)), palette[0]))
    out.append(poly(blob(cx, cy, r * 0.78, 18, 0.22, seed), palette[1], stroke=shade(palette[1], 0.6), sw=3))
    out.append(poly(blob(cx, cy, r * 0.55, 14, 0.2, seed + 1), palette[2], stroke=None))
    out.append(poly(blob(cx, cy, r * 0.3, 10, 0.2, seed + 2), palette[3], stroke=None))
    return out


def sparks(cx, cy, r, n, colour, seed):
    rnd = random.Random(seed)
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n + rnd.uniform(-0.2, 0.2)
        r0, r1 = r * rnd.uniform(0.55, 0.7), r * rnd.uniform(0.85, 1.0)
        out.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="%s" stroke-linecap="round"/>'
                   % (fmt(cx + math.cos(a) * r0), fmt(cy + math.sin(a) * r0), fmt(cx + math.cos(a) * r1),
                      fmt(cy + math.sin(a) * r1), colour, fmt(rnd.uniform(3, 6))))
    return out


def make_explosions():
    def boom(name, r, seed, desc, palette=None, spark=None, smoke=True):
        size = 2 * r + 40
        c = size / 2
        body = []
        if spark:
            body += sparks(c, c, r * 1.08, 12, spark, seed)
        body += fireball(c, c, r, seed, palette or ("#5b5450", "#ff7a1f", "#ffc23a", "#fff6d6"), smoke)
        write("Images/Explosions/" + name, size, size, "\n".join(body), desc)

    boom("boom_1", 42, 1, "shell explosion, small")
    boom("boom_2", 55, 2, "shell explosion, medium", spark="#ffd66b")
    boom("boom_3", 70, 3, "shell explosion, large", spark="#ffd66b")
    boom("boom_pierce", 44, 4, "penetrator impact: blue-white flash",
         palette=("#3b4d66", "#4fa3ff", "#aee0ff", "#ffffff"), spark="#d7f0ff", smoke=False)
    boom("boom_rocket_1", 64, 5, "missile-shell explosion", spark="#ffb347")
    boom("boom_rocket_2", 82, 6, "missile-shell explosion, large", spark="#ffb347")
    boom("boom_19", 90, 7, "missile explosion (missile plane)", spark="#ffcf6b")
    boom("boom_31", 110, 8, "tank destroyed", palette=("#3d3835", "#ff5a1f", "#ffb02e", "#fff1c9"),
         spark="#ffd36b")
    # crate: dust puff and flying planks
    size, c = 190, 95
    rnd = random.Random(30)
    body = [circle(c, c, 70, "#cdb48a", stroke=None, extra=' opacity="0.55" filter="url(#glow)"')]
    for i in range(6):
        a = 2 * math.pi * i / 6 + 0.3
        body.append(poly(blob(c + math.cos(a) * 34, c + math.sin(a) * 34, 26, 11, 0.2, 300 + i), "#d8c7a4",
                         stroke=None, extra=' opacity="0.85"'))
    body.append(poly(blob(c, c, 40, 14, 0.2, 31), "#ffcf6b", stroke="#b07a2a", sw=3))
    body.append(poly(blob(c, c, 20, 10, 0.2, 32), "#fff2c4", stroke=None))
    for i in range(7):
        a = 2 * math.pi * i / 7 + rnd.uniform(-0.3, 0.3)
        d = rnd.uniform(55, 78)
        x, y = c + math.cos(a) * d, c + math.sin(a) * d
        body.append('<rect x="%s" y="%s" width="22" height="8" rx="2" fill="#b07636" stroke="%s" stroke-width="2.5" transform="rotate(%s %s %s)"/>'
                    % (fmt(x - 11), fmt(y - 4), OUTLINE, fmt(rnd.uniform(0, 180)), fmt(x), fmt(y)))
    write("Images/Explosions/boom_30", size, size, "\n".join(body), "crate breaking: dust and planks")


# ----------------------------------------------------------------------------- boxes

def box_frame(size, fill, edge, inner=None):
    s = size
    out = [rrect(10, 14, s - 14, s - 14, 12, "#000", stroke=None, extra=' opacity="0.45" filter="url(#soft)"')]
    out.append(rrect(4, 4, s - 14, s - 14, 12, fill, stroke=OUTLINE, sw=4))
    out.append(rrect(10, 10, s - 26, s - 26, 8, inner or shade(fill, 1.12), stroke=edge, sw=3))
    return out


def make_boxes():
    s = 104  # about one unit with its shadow
    # wooden crate
    def crate(cracked):
        wood, dark = ("#c48a45", "#8a5a26") if not cracked else ("#a8733b", "#6e4519")
        out = [rrect(12, 16, s - 16, s - 16, 6, "#000", stroke=None, extra=' opacity="0.45" filter="url(#soft)"')]
        out.append(rrect(4, 4, s - 14, s - 14, 6, wood))
        for i in range(1, 4):
            y = 4 + i * (s - 14) / 4
            out.append('<line x1="8" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="3"/>' % (fmt(y), fmt(s - 14), fmt(y), dark))
        out.append(rrect(4, 4, s - 14, s - 14, 6, "none", stroke=OUTLINE, sw=4))
        out.append(rrect(10, 10, s - 26, s - 26, 3, "none", stroke=dark, sw=6))
        out.append('<line x1="14" y1="14" x2="%s" y2="%s" stroke="%s" stroke-width="9" stroke-linecap="round"/>' % (fmt(s - 24), fmt(s - 24), dark))
        out.append('<line x1="14" y1="14" x2="%s" y2="%s" stroke="%s" stroke-width="4" stroke-linecap="round"/>' % (fmt(s - 24), fmt(s - 24), shade(wood, 1.2)))
        for x, y in ((10, 10), (s - 20, 10), (10, s - 20), (s - 20, s - 20)):
            out.append(circle(x, y, 3, "#e8d9b8", stroke=OUTLINE, sw=1.5))
        if cracked:
            out.append('<polyline points="30,8 38,30 28,44 44,60 38,80" fill="none" stroke="#2b1a0c" stroke-width="4" stroke-linejoin="round"/>')
            out.append('<polyline points="86,40 70,50 74,66 60,76" fill="none" stroke="#2b1a0c" stroke-width="3.5" stroke-linejoin="round"/>')
            out.append(poly([(60, 4), (72, 4), (66, 14)], "#2b1a0c", stroke=None))
        return out
    write("Images/Boxes/crate", s, s, "\n".join(crate(False)), "crate (box_2), intact")
    write("Images/Boxes/crate_cracked", s, s, "\n".join(crate(True)), "crate (box_2) after its first hit")

    # bee box: honey-yellow with hexagon cells and a little bee
    out = box_frame(s, "#f3c23b", "#b4831a", "#ffd863")
    for (cx, cy) in ((30, 34), (50, 34), (70, 34), (40, 52), (60, 52), (30, 70), (50, 70), (70, 70)):
        out.append(poly(star(cx, cy, 9, 9, 3, rot=math.pi / 6), "#f0a92a", stroke="#b4831a", sw=2))
    out.append('<ellipse cx="47" cy="48" rx="13" ry="9" fill="#2a2420" stroke="%s" stroke-width="2.5"/>' % OUTLINE)
    out.append('<rect x="41" y="40" width="4" height="17" fill="#ffd54a"/><rect x="49" y="40" width="4" height="17" fill="#ffd54a"/>')
    out.append('<ellipse cx="42" cy="36" rx="7" ry="5" fill="#e8f6ff" stroke="%s" stroke-width="2" opacity="0.9"/>' % OUTLINE)
    out.append('<ellipse cx="54" cy="36" rx="7" ry="5" fill="#e8f6ff" stroke="%s" stroke-width="2" opacity="0.9"/>' % OUTLINE)
    write("Images/Boxes/bee_box", s, s, "\n".join(out), "bee box (box_4), experience pickup")

    def powerup(name, fill, icon, desc):
        out = box_frame(s, fill, shade(fill, 0.6))
        out.append('<g transform="translate(45 45)">%s</g>' % icon)
        write("Images/Boxes/" + name, s, s, "\n".join(out), desc)

    W = "#ffffff"
    powerup("medbox_1", "#e9ecef",
            poly([(-8, -26), (8, -26), (8, -8), (26, -8), (26, 8), (8, 8), (8, 26), (-8, 26), (-8, 8),
                  (-26, 8), (-26, -8), (-8, -8)], "#e0413a", sw=3),
            "power-up box: cure (MEDICAL)")
    powerup("speed_box", "#3ea0e6",
            poly([(-20, -18), (0, -18), (18, 0), (0, 18), (-20, 18), (-2, 0)], W, sw=3) +
            poly([(2, -18), (14, -18), (30, 0), (14, 18), (2, 18), (18, 0)], "#d6f0ff", sw=3),
            "power-up box: speed (SPEED)")
    powerup("atkspd_box", "#f08a2c",
            poly([(6, -28), (-16, 4), (-2, 4), (-8, 28), (16, -6), (2, -6)], "#fff3b0", sw=3),
            "power-up box: attack speed (ATKSPD)")
    powerup("atkrange_box", "#48b45a",
            circle(0, 0, 20, "none", stroke=W, sw=6) + circle(0, 0, 5, W, stroke=None) +
            "".join('<rect x="%s" y="%s" width="%s" height="%s" fill="%s"/>' % r for r in
                    (("-3", "-30", "6", "14", W), ("-3", "16", "6", "14", W), ("-30", "-3", "14", "6", W),
                     ("16", "-3", "14", "6", W))),
            "power-up box: attack range (ATKRANGE)")
    powerup("dubble_box", "#8d5fd3",
            rrect(-18, -28, 12, 40, 3, W, sw=3) + rrect(6, -28, 12, 40, 3, W, sw=3) +
            rrect(-24, 8, 48, 18, 6, "#e3d4ff", sw=3),
            "power-up box: multi-weapon (MUTIWEAPON)")


# ----------------------------------------------------------------------------- planes

def make_planes():
    def plane(name, w, h, body, wing, desc, extra):
        cx = w / 2
        out = []
        fus = [(cx, 10), (cx + 14, 30), (cx + 14, h - 60), (cx + 6, h - 14), (cx - 6, h - 14), (cx - 14, h - 60),
               (cx - 14, 30)]
        wings = [(cx - 14, h * 0.36), (14, h * 0.5), (14, h * 0.58), (cx - 14, h * 0.52),
                 (cx + 14, h * 0.52), (w - 14, h * 0.58), (w - 14, h * 0.5), (cx + 14, h * 0.36)]
        tail = [(cx - 8, h - 48), (cx - 50, h - 24), (cx - 50, h - 14), (cx, h - 26), (cx + 50, h - 14),
                (cx + 50, h - 24), (cx + 8, h - 48)]
        for shape in (wings, tail, fus):
            out.append(poly(shape, "#000", stroke=None, extra=' opacity="0.35" filter="url(#soft)"'))
        out.append(poly(wings, wing))
        out.append(poly(tail, wing))
        out += extra
        out.append(poly(fus, body))
        out.append('<ellipse cx="%s" cy="38" rx="7" ry="12" fill="#9fd8ff" stroke="%s" stroke-width="3"/>' % (fmt(cx), OUTLINE))
        out.append(rrect(cx - 4, h * 0.42, 8, h * 0.3, 3, shade(body, 1.2), stroke=None))
        write("Images/Planes/" + name, w, h, "\n".join(out), desc)

    w, h = 300, 240
    engines = []
    for dx in (-78, -44, 44, 78):
        engines.append(rrect(w / 2 + dx - 9, h * 0.36 - 12, 18, 34, 6, "#55603f"))
        engines.append('<ellipse cx="%s" cy="%s" rx="16" ry="3" fill="#d9d9d9" opacity="0.7"/>' % (fmt(w / 2 + dx), fmt(h * 0.36 - 14)))
    plane("plane_1", w, h, "#7d8f52", "#94a862", "supply plane (drops parachutes)", engines)
    w, h = 260, 230
    missiles = []
    for dx in (-70, 70):
        missiles.append(rrect(w / 2 + dx - 6, h * 0.4, 12, 40, 5, "#e5e2dc"))
        missiles.append(poly([(w / 2 + dx - 6, h * 0.4 + 10), (w / 2 + dx, h * 0.4 - 6), (w / 2 + dx + 6, h * 0.4 + 10)], "#d23b35", sw=3))
    plane("plane_2", w, h, "#6b7685", "#8793a3", "missile plane (launch points p0, p1 under the wings)", missiles)
    w, h = 220, 190
    prop = ['<ellipse cx="%s" cy="12" rx="34" ry="4" fill="#3b3f47" opacity="0.6"/>' % fmt(w / 2)]
    plane("plane_3", w, h, "#d9863a", "#efa14f", "light plane (spare, decoration)", prop)

    # parachute from above: striped canopy with the crate's corner peeking below
    s, c = 170, 85
    out = [circle(c + 6, c + 10, 70, "#000", stroke=None, extra=' opacity="0.35" filter="url(#soft)"')]
    n = 8
    for i in range(n):
        a0, a1 = 2 * math.pi * i / n, 2 * math.pi * (i + 1) / n
        col = "#f3f1ea" if i % 2 == 0 else "#e8663d"
        out.append(poly([(c, c), (c + 72 * math.sin(a0), c - 72 * math.cos(a0)),
                         (c + 72 * math.sin((a0 + a1) / 2) * 0.96, c - 72 * math.cos((a0 + a1) / 2) * 0.96),
                         (c + 72 * math.sin(a1), c - 72 * math.cos(a1))], col, stroke=OUTLINE, sw=3))
    out.append(circle(c, c, 12, "#c9c4b6", sw=3))
    write("Images/Planes/parachute", s, s, "\n".join(out), "parachute canopy (plane_3 template)")


# ----------------------------------------------------------------------------- common marks and auras

def make_common():
    w, h = 16, 400
    write("Images/Common/aim_line", w, h,
          '<line x1="8" y1="%s" x2="8" y2="4" stroke="#ffffff" stroke-width="7" stroke-dasharray="22 14" stroke-linecap="round" opacity="0.9"/>' % fmt(h - 4),
          "aim line; pivot at its base, tinted red while firing", pivot=(0.5, 0.0))
    write("Images/Common/aim_head", 50, 44,
          poly([(25, 4), (46, 40), (25, 30), (4, 40)], "#ffffff", stroke=OUTLINE, sw=3),
          "aim line arrow head; pivot at its base", pivot=(0.5, 0.1))
    crown = [(8, 58), (4, 16), (24, 34), (40, 6), (56, 34), (76, 16), (72, 58)]
    body = [poly(crown, "#000", stroke=None, extra=' opacity="0.35" filter="url(#soft2)"'),
            poly(crown, "#f6c431", stroke="#8a5a0c", sw=4), rrect(8, 50, 64, 12, 3, "#e0a520", stroke="#8a5a0c", sw=3)]
    for x in (24, 40, 56):
        body.append(circle(x, 56, 3.5, "#e0413a", stroke=None))
    for x, y in ((4, 16), (40, 6), (76, 16)):
        body.append(circle(x, y, 5, "#fff2b0", stroke="#8a5a0c", sw=2))
    write("Images/Common/crown", 80, 68, "\n".join(body), "leader mark (crown) above the first tank of the leaderboard")
    s, c = 260, 130
    ring = [circle(c, c, 118, "#5dff8a", stroke=None, extra=' opacity="0.18"'),
            circle(c, c, 112, "none", stroke="#5dff8a", sw=7, extra=' opacity="0.85" stroke-dasharray="36 16"'),
            circle(c, c, 100, "none", stroke="#ffffff", sw=2.5, extra=' opacity="0.6"')]
    for a in (0, 90, 180, 270):
        x, y = c + 124 * math.sin(math.radians(a)), c - 124 * math.cos(math.radians(a))
        ring.append('<g transform="rotate(%d %s %s)">%s</g>' % (a, fmt(x), fmt(y),
                    poly([(x - 9, y - 8), (x + 9, y - 8), (x, y + 6)], "#5dff8a", stroke=OUTLINE, sw=2.5)))
    write("Images/Common/player_marker", s, s, "\n".join(ring), "marker ring under the player's tank")

    auras = {
        1: ("#4fe07a", "cross", "cure (MEDICAL)"),
        2: ("#ffd23f", "arrow", "level up (LEVELUP)"),
        3: ("#ff8f3a", "twin", "multi-weapon (MUTIWEAPON)"),
        4: ("#4cb0ff", "target", "attack range (ATKRANGE)"),
        5: ("#ff5252", "bolt", "attack speed (ATKSPD)"),
        6: ("#3fe6e6", "chevron", "speed (SPEED)"),
    }
    s, c = 280, 140
    for i, (col, icon, desc) in auras.items():
        out = [circle(c, c, 118, col, stroke=None, extra=' opacity="0.25" filter="url(#glow)"'),
               circle(c, c, 108, "none", stroke=col, sw=8, extra=' opacity="0.85"'),
               circle(c, c, 92, "none", stroke="#ffffff", sw=3, extra=' opacity="0.55" stroke-dasharray="10 12"')]
        for k in range(6):
            a = 2 * math.pi * k / 6
            x, y = c + 108 * math.sin(a), c - 108 * math.cos(a)
            if icon == "cross":
                g = poly([(-4, -12), (4, -12), (4, -4), (12, -4), (12, 4), (4, 4), (4, 12), (-4, 12), (-4, 4),
                          (-12, 4), (-12, -4), (-4, -4)], "#ffffff", stroke=OUTLINE, sw=2)
            elif icon == "arrow":
                g = poly([(0, -14), (12, 2), (4, 2), (4, 12), (-4, 12), (-4, 2), (-12, 2)], "#ffffff", stroke=OUTLINE, sw=2)
            elif icon == "twin":
                g = rrect(-9, -12, 6, 22, 2, "#ffffff", sw=2) + rrect(3, -12, 6, 22, 2, "#ffffff", sw=2)
            elif icon == "target":
                g = circle(0, 0, 9, "none", stroke="#ffffff", sw=4) + circle(0, 0, 3, "#ffffff", stroke=None)
            elif icon == "bolt":
                g = poly([(3, -14), (-9, 2), (-1, 2), (-4, 14), (9, -3), (1, -3)], "#ffffff", stroke=OUTLINE, sw=2)
            else:
                g = poly([(-10, 4), (0, -8), (10, 4), (10, 12), (0, 0), (-10, 12)], "#ffffff", stroke=OUTLINE, sw=2)
            out.append('<g transform="translate(%s %s) rotate(%s)">%s</g>' % (fmt(x), fmt(y), fmt(math.degrees(a)), g))
        write("Images/Buffers/buffer_%d" % i, s, s, "\n".join(out), "power-up effect aura: " + desc)


# ----------------------------------------------------------------------------- shop icons

# shell uid -> (category, size), as the shell table assigns them
ICON_SHELLS = {}
for uid in (1, 3, 4): ICON_SHELLS[uid] = ("shell", "s")
for uid in (5, 6, 7): ICON_SHELLS[uid] = ("shell", "m")
for uid in (8, 9, 10): ICON_SHELLS[uid] = ("shell", "l")
for uid in (2, 11, 12): ICON_SHELLS[uid] = ("pierce", "s")
for uid in (13, 14, 15): ICON_SHELLS[uid] = ("pierce", "m")
for uid in (16, 17): ICON_SHELLS[uid] = ("pierce", "l")
for uid in (18, 19, 20): ICON_SHELLS[uid] = ("rocket", "s")
for uid in (21, 22): ICON_SHELLS[uid] = ("rocket", "m")
for uid in (23, 24): ICON_SHELLS[uid] = ("rocket", "l")
TILE = {"shell": ("#f3c76a", "#b07a2a"), "pierce": ("#7fb6f0", "#2f5f9e"), "rocket": ("#f08a7a", "#9b2f2f")}


def make_icons():
    s = 120
    groups = {}
    for uid in sorted(ICON_SHELLS):
        groups.setdefault(ICON_SHELLS[uid], []).append(uid)
    bodies = {}
    for uid, (kind, size) in sorted(ICON_SHELLS.items()):
        tier = groups[(kind, size)].index(uid) + 1  # 1..3 within its look
        fill, edge = TILE[kind]
        out = [rrect(8, 10, s - 12, s - 12, 18, "#000", stroke=None, extra=' opacity="0.35" filter="url(#soft)"'),
               rrect(4, 4, s - 12, s - 12, 18, fill, stroke=OUTLINE, sw=4),
               rrect(10, 10, s - 24, (s - 24) * 0.5, 12, shade(fill, 1.25), stroke=None, extra=' opacity="0.7"')]
        k = {"s": 1.7, "m": 1.95, "l": 2.2}[size] * {"shell": 1.0, "pierce": 0.9, "rocket": 0.72}[kind]
        lift = 8 * k if kind == "rocket" else 0
        out.append('<g transform="rotate(35 54 54)">%s</g>' % "".join(shell_shape(kind, 54, 54 - lift, k)))
        for p in range(tier):
            out.append(poly(star(22 + p * 17, s - 28, 9, 4, 5), "#fff3b0", stroke=edge, sw=2))
        out.append('<text x="%s" y="30" font-family="DejaVu Sans" font-weight="bold" font-size="22" fill="#ffffff" stroke="%s" stroke-width="1.5" text-anchor="end">%d</text>'
                   % (fmt(s - 18), edge, uid))
        bodies[uid] = "\n".join(out)
        write("Prefabs/BulletUI/bullet_icon_%d" % uid, s, s, "\n".join(out),
              "shop icon of shell %d (%s, size %s)" % (uid, {"shell": "shell", "pierce": "penetrator", "rocket": "missile"}[kind], size))


    # reward pictures of the level-up and sign-in screens: shell 2 and shell 24 at twice the size
    for name, uid in (("Images/b12", 2), ("Images/b24", 24)):
        write(name, 2 * s, 2 * s, '<g transform="scale(2)">%s</g>' % bodies[uid],
              "reward picture: shell %d (level-up and sign-in screens)" % uid)


# ----------------------------------------------------------------------------- ground and walls

def make_ground():
    s = 200  # 2 x 2 units, tiles seamlessly
    grounds = {
        1: ("#d9c596", "#cbb582", "#e6d6ad", "sand"),
        2: ("#8fbf5a", "#7fae4c", "#a3d06e", "grass"),
        3: ("#c2a77c", "#b0956b", "#d1b98f", "packed earth"),
        4: ("#9aa3ab", "#8b949c", "#aeb6bd", "concrete"),
    }
    for i, (base, dark, light, desc) in grounds.items():
        rnd = random.Random(100 + i)
        out = ['<rect width="%d" height="%d" fill="%s"/>' % (s, s, base)]
        for _ in range(26):
            x, y, r = rnd.uniform(10, s - 10), rnd.uniform(10, s - 10), rnd.uniform(2, 7)
            out.append('<ellipse cx="%s" cy="%s" rx="%s" ry="%s" fill="%s" opacity="0.8"/>'
                       % (fmt(x), fmt(y), fmt(r * 1.6), fmt(r), dark if rnd.random() < 0.6 else light))
        if i == 2:
            for _ in range(18):
                x, y = rnd.uniform(8, s - 8), rnd.uniform(8, s - 8)
                out.append('<path d="M %s %s l -3 -8 M %s %s l 0 -10 M %s %s l 3 -8" stroke="%s" stroke-width="2" fill="none"/>'
                           % (fmt(x), fmt(y), fmt(x), fmt(y), fmt(x), fmt(y), shade(dark, 0.8)))
        if i == 4:
            out.append('<path d="M 0 0.5 H 200 M 0.5 0 V 200 M 100 0 V 200 M 0 100 H 200" stroke="%s" stroke-width="2"/>' % dark)
        write("Images/Ground/ground_%d" % i, s, s, "\n".join(out), "ground tile: %s (2 x 2 units, seamless)" % desc)

    s = 100
    walls = {
        1: ("#8d8a84", "stone block"),
        2: ("#5d6b78", "steel block"),
        3: ("#b45a3c", "brick block"),
    }
    for i, (col, desc) in walls.items():
        out = [rrect(10, 12, s - 6, s - 6, 6, "#000", stroke=None, extra=' opacity="0.45" filter="url(#soft)"')]
        out.append(rrect(2, 2, s - 8, s - 8, 6, col))
        if i == 1:
            out.append(poly([(10, 10), (s - 14, 10), (s - 22, 24), (18, 24)], shade(col, 1.25), stroke=None))
            out.append('<path d="M 30 40 l 14 10 l -4 18 M 60 30 l 8 22" stroke="%s" stroke-width="3" fill="none"/>' % shade(col, 0.65))
        elif i == 2:
            out.append(rrect(10, 10, s - 24, s - 24, 4, shade(col, 1.15), stroke=shade(col, 0.6), sw=3))
            for x, y in ((18, 18), (s - 26, 18), (18, s - 26), (s - 26, s - 26)):
                out.append(circle(x, y, 4, shade(col, 1.4), stroke=OUTLINE, sw=1.5))
            out.append('<path d="M 24 24 L %s %s M %s 24 L 24 %s" stroke="%s" stroke-width="5"/>' % (fmt(s - 32), fmt(s - 32), fmt(s - 32), fmt(s - 32), shade(col, 0.75)))
        else:
            for row in range(4):
                y = 2 + row * (s - 8) / 4
                out.append('<line x1="4" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="3"/>' % (fmt(y), fmt(s - 8), fmt(y), shade(col, 0.6)))
                off = 0 if row % 2 == 0 else (s - 8) / 4
                for k in range(3):
                    x = 2 + off + k * (s - 8) / 2
                    if 4 < x < s - 8:
                        out.append('<line x1="%s" y1="%s" x2="%s" y2="%s" stroke="%s" stroke-width="3"/>' % (fmt(x), fmt(y), fmt(x), fmt(y + (s - 8) / 4), shade(col, 0.6)))
            out.append(rrect(6, 6, s - 16, 8, 3, shade(col, 1.25), stroke=None, extra=' opacity="0.7"'))
        out.append(rrect(2, 2, s - 8, s - 8, 6, "none"))
        write("Images/Ground/wall_%d" % i, s, s, "\n".join(out), "wall block: %s (1 x 1 unit, blocks movement)" % desc)


# ----------------------------------------------------------------------------- README

def write_readme():
    lines = [
        "# Pictures",
        "",
        "Vector art (SVG) written by `tools/art/make_art.py`; edit the script, not the files, and run",
        "`python3 tools/art/make_art.py` to regenerate. Loaded by resource path without the extension",
        "(for example `Images/Ch/trail_1`); SVG is tried first, then PNG.",
        "",
        "- 100 SVG units (or PNG pixels) make one world unit; the camera shows about 20 units top to bottom.",
        "- Top-down view. Tanks, shells, planes and flames face up: angle 0 is up (+Y), angles turn",
        "  counter-clockwise.",
        "- Pivot: fractions of the picture's size from its bottom left; (0.5, 0.5) is the centre.",
        "  A different pivot is stored on the SVG root as `data-pivot=\"x y\"`.",
        "- Tanks: draw `Images/Tanks/hull_N`, then `Images/Tanks/turret_N` at the hull's position",
        "  (its pivot is the turret ring's centre, the point it turns about). Both carry a soft contact",
        "  shadow; the offset drop shadow comes from the renderer's shadow material.",
        "- Shell icons for the shop are under `assets/Prefabs/BulletUI/` (resource path",
        "  `Prefabs/BulletUI/bullet_icon_N`, N = shell uid 1..24).",
        "- Buff auras: `buffer_1` cure, `buffer_2` level up, `buffer_3` multi-weapon, `buffer_4` attack",
        "  range, `buffer_5` attack speed, `buffer_6` speed (as the effect table assigns them).",
        "",
        "## Which picture each view template shows",
        "",
        "| Template (pool name) | Pictures |",
        "|---|---|",
        "| `tank_1` .. `tank_6` | `Images/Tanks/hull_N` and `Images/Tanks/turret_N`; overhead `Images/Common/crown`, under the player `Images/Common/player_marker` |",
        "| `bullet_shell_s/m/l`, `bullet_pierce_s/m/l`, `bullet_rocket_s/m/l` | `Images/Bullets/shell_*`, `pierce_*`, `rocket_*` of the same size letter |",
        "| `bullet_3` (missile of the missile plane) | `Images/Bullets/missile` |",
        "| `firepot_s/m/l` | `Images/FirePot/firepot_*` |",
        "| `boom_*` (shell, missile, crate and tank explosions) | `Images/Explosions/boom_*` of the same name, plus particle sparks |",
        "| `box_2` (crate) | `Images/Boxes/crate`, then `Images/Boxes/crate_cracked` after the first hit |",
        "| `box_4` (bee box) | `Images/Boxes/bee_box` |",
        "| `medbox_1`, `speed_box`, `atkspd_box`, `atkrange_box`, `dubble_box` | `Images/Boxes/` + the same name |",
        "| `plane_1` (supply), `plane_2` (missile plane) | `Images/Planes/plane_1`, `Images/Planes/plane_2` |",
        "| `plane_3` (parachute) | `Images/Planes/parachute` |",
        "| `PotView` (aim line) | `Images/Common/aim_line` with `Images/Common/aim_head` at its far end |",
        "| `buffer_1` .. `buffer_6` | `Images/Buffers/buffer_N` |",
        "| `trail` (track mark) | `Images/Ch/trail_` + tank id |",
        "| arena ground and walls | `Images/Ground/ground_1..4` (2 x 2 tiles), `Images/Ground/wall_1..3` (1 x 1 blocks) |",
        "",
        "`Images/Planes/plane_3` is a spare light plane for decoration.",
        "",
        "## Every picture",
        "",
        "| Resource path | Size (units) | Pivot | What |",
        "|---|---|---|---|",
    ]
    for path, w, h, pivot, desc in README_ROWS:
        lines.append("| `%s` | %s x %s | (%s, %s) | %s |" % (path, fmt(w), fmt(h), fmt(pivot[0]), fmt(pivot[1]), desc))
    with open(os.path.join(ASSETS, "Images", "README.md"), "w") as f:
        f.write("\n".join(lines) + "\n")


def main():
    make_tanks()
    make_shells()
    make_muzzle_flashes()
    make_explosions()
    make_boxes()
    make_planes()
    make_common()
    make_icons()
    make_ground()
    write_readme()
    print("wrote %d pictures" % len(README_ROWS))


if __name__ == "__main__":
    main()
