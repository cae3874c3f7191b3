#!/usr/bin/env python3
"""Writes the view and arena templates under assets/Prefabs (format: engine/world/README.md).

Edit this script, not the JSON files, and run `python3 assets/Prefabs/make_prefabs.py`.
Picture sizes come from assets/Images/README.md; sorting layers are listed in LAYER below.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))

# Sorting layers, bottom to top.
LAYER = {
    "ground": 0, "walls": 5, "marks": 10, "pickups": 20, "under_tank": 25, "tanks": 30,
    "shells": 40, "effects": 50, "planes": 60, "overhead": 70, "previews": 80,
}


def write(rel_path, node):
    path = os.path.join(HERE, rel_path + ".json")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(node, f, indent=1)
        f.write("\n")


def obj(name, components=None, children=None, behaviours=None, **kw):
    node = {"name": name}
    node.update(kw)
    if components:
        node["components"] = components
    if behaviours:
        node["behaviours"] = behaviours
    if children:
        node["children"] = children
    return node


def sprite(picture, layer, order=0, **kw):
    c = {"type": "SpriteRenderer", "picture": picture, "layer": LAYER[layer], "order": order}
    c.update(kw)
    return c


def behaviour(cls, **fields):
    b = {"class": cls}
    if fields:
        b["fields"] = fields
    return b


# ---------------------------------------------------------------------------------------------
# Arenas: 120 x 120 units inside an edge-chain outline, a wall ring just outside it, obstacles
# tagged "Block" (1-unit wall blocks), tiled ground, the walkable-grid settings.

HALF = 60.0


def wall(name, x, y, w, h, picture):
    return obj(name, tag="Block", position=[x, y], components=[
        {"type": "Collider2D", "shape": "box", "size": [w, h]},
        sprite("Images/Ground/" + picture, "walls", tileArea=[w, h], tileSize=[1, 1], still=True),
    ])


def mirrored(layout):
    """Each (x, y, w, h, pic) entry repeated in the four quadrants (duplicates dropped)."""
    out = []
    seen = set()
    for x, y, w, h, pic in layout:
        for sx, sy in ((1, 1), (-1, 1), (1, -1), (-1, -1)):
            key = (sx * x, sy * y, w, h)
            if key in seen:
                continue
            seen.add(key)
            out.append((sx * x, sy * y, w, h, pic))
    return out


CLASSIC_LAYOUT = mirrored([
    # corner L shapes
    (36, 40.5, 10, 1, "wall_1"), (40.5, 36, 1, 10, "wall_1"),
    # inner cross around the centre
    (0, 14, 12, 1, "wall_2"), (14, 0, 1, 12, "wall_2"),
    # long walls half-way to the edge
    (46, 0, 1, 16, "wall_3"), (0, 46, 16, 1, "wall_3"),
    # pillars
    (24, 24, 3, 3, "wall_2"), (24, 0, 2, 2, "wall_1"), (0, 26, 2, 2, "wall_1"),
    (52, 22, 2, 4, "wall_3"), (22, 52, 4, 2, "wall_3"), (52, 52, 3, 3, "wall_2"),
    (8, 34, 2, 2, "wall_1"), (34, 8, 2, 2, "wall_1"),
])

TEAM_LAYOUT = mirrored([
    (0, 20, 20, 1, "wall_2"), (30, 30, 1, 14, "wall_3"), (44, 10, 8, 1, "wall_1"),
    (10, 44, 1, 8, "wall_1"), (20, 0, 3, 3, "wall_2"), (50, 45, 2, 2, "wall_3"),
    (45, 50, 2, 2, "wall_3"), (0, 40, 3, 3, "wall_2"),
])

CHAOS_LAYOUT = mirrored([
    (18, 18, 6, 1, "wall_3"), (18, 18 - 2.5, 1, 4, "wall_3"), (40, 0, 1, 20, "wall_1"),
    (0, 40, 20, 1, "wall_1"), (50, 50, 4, 4, "wall_2"), (30, 44, 2, 2, "wall_2"),
    (44, 30, 2, 2, "wall_2"), (8, 8, 2, 2, "wall_1"),
])


def arena(name, ground, patch, layout, border_picture):
    outline = [[-HALF, -HALF], [HALF, -HALF], [HALF, HALF], [-HALF, HALF]]
    patches = []
    for i, (x, y) in enumerate([(-30, 18), (28, -26), (-20, -40), (36, 34), (0, 0)]):
        patches.append(obj("Patch_%d" % i, position=[x, y], components=[
            sprite("Images/Ground/" + patch, "ground", 1, tileArea=[12, 8], tileSize=[2, 2],
                   still=True)]))
    border_w = 2 * HALF + 2
    border = [
        wall("North", 0, HALF + 0.5, border_w, 1, border_picture),
        wall("South", 0, -HALF - 0.5, border_w, 1, border_picture),
        wall("East", HALF + 0.5, 0, 1, 2 * HALF, border_picture),
        wall("West", -HALF - 0.5, 0, 1, 2 * HALF, border_picture),
    ]
    obstacles = [wall("Wall_%d" % i, x, y, w, h, pic)
                 for i, (x, y, w, h, pic) in enumerate(layout)]
    return obj(name, components=[
        {"type": "WalkableGrid", "nodeSize": 1.0, "obstacleTag": "Block", "clearance": 0.7,
         "maxSnapDistance": 4.0, "bounds": [-HALF, -HALF, HALF, HALF]},
    ], children=[
        obj("Ground", components=[
            sprite("Images/Ground/" + ground, "ground", 0, tileArea=[2 * HALF + 4, 2 * HALF + 4],
                   tileSize=[2, 2], still=True)]),
        obj("Patches", children=patches),
        obj("Outline", tag="Block", components=[
            {"type": "Collider2D", "shape": "edgeChain", "points": outline, "loop": True,
             "facing": "inward"}]),
        obj("Border", children=border),
        obj("Obstacles", children=obstacles),
    ])


# ---------------------------------------------------------------------------------------------
# Tanks. Sizes from the picture table: hull (w, h), turret (h, pivot y), muzzle x offsets.

TANKS = {
    1: ((1.52, 1.84), (1.78, 0.35), [0.0]),
    2: ((1.70, 2.00), (1.84, 0.34), [0.0]),
    3: ((2.04, 2.28), (1.92, 0.32), [0.0]),
    4: ((1.78, 2.06), (1.84, 0.34), [-0.2, 0.2]),
    5: ((1.64, 2.08), (2.08, 0.30), [0.0]),
    6: ((2.10, 2.34), (1.90, 0.33), [-0.24, 0.24]),
}


def tank_skeleton(n, barrel_tip):
    return {
        "bones": [
            {"name": "root"},
            {"name": "hull", "parent": "root"},
            {"name": "barbette", "parent": "root"},
            {"name": "turret", "parent": "barbette"},
            {"name": "muzzle", "parent": "turret", "y": barrel_tip},
            # The aim target the view places 5 units out along the aim; the skeleton's aim bone
            # (the turret) turns toward it (Skeleton::AimAt).
            {"name": "aim", "parent": "root", "y": 5.0},
        ],
        "aim": "turret",
        "attachments": [
            {"name": "hull", "bone": "hull", "picture": "Images/Tanks/hull_%d" % n, "order": 0},
            {"name": "turret", "bone": "turret", "picture": "Images/Tanks/turret_%d" % n,
             "order": 1},
        ],
        "animations": {
            "idle": {"duration": 1.0},
            # Recoil: the turret kicks back, the shell leaves at the "shoot" event.
            "fire": {
                "bones": {"turret": {"translate": [
                    {"time": 0.0, "x": 0, "y": 0}, {"time": 0.06, "x": 0, "y": -0.14},
                    {"time": 0.25, "x": 0, "y": 0}]}},
                "events": [{"time": 0.06, "name": "shoot"}],
                "duration": 0.3,
            },
        },
    }


def tank(n):
    (hw, hh), (th, pivot), muzzles = TANKS[n]
    tip = round(th * (1.0 - pivot), 3)
    top = round(hh / 2 + 0.55, 3)
    muzzle_objects = [obj("muzzle_%d" % i, position=[x, tip]) for i, x in enumerate(muzzles)]
    return obj("tank_%d" % n, tag="Tank", components=[
        {"type": "RigidBody2D", "bodyType": "dynamic", "stopAfterStep": True},
    ], behaviours=[behaviour(
        "VehicleView", boneName="aim", skeletonAni="@skeleton", fortObj="@fort",
        father="@father", child="@child", hg="@hg", ghuan="@ghuan", nameText="@ui/name",
        hpText="@ui/hp", levelText="@ui/level", hpSlider="@ui/hpbar")],
        children=[
            obj("ghuan", components=[sprite("Images/Common/player_marker", "under_tank",
                                            alpha=0.85)]),
            obj("skeleton", components=[
                {"type": "SkeletonAnimation", "skeleton": tank_skeleton(n, tip),
                 "animation": "idle", "loop": True, "layer": LAYER["tanks"], "order": 0}]),
            obj("fort", children=muzzle_objects),
            obj("father", tag="Tank", components=[
                {"type": "Collider2D", "shape": "box", "size": [round(hw * 0.9, 3),
                                                                round(hh * 0.9, 3)]}]),
            obj("child", tag="Tank", components=[
                {"type": "Collider2D", "shape": "circle", "radius": round(hw * 0.3, 3)}]),
            obj("hg", active=False, position=[0, top + 0.55], components=[
                sprite("Images/Common/crown", "overhead", 0)]),
            obj("ui", children=[
                obj("name", components=[{"type": "TextLabel", "text": "", "height": 0.36,
                                         "offset": [0, top + 0.05], "layer": LAYER["overhead"],
                                         "order": 3}]),
                obj("level", components=[{"type": "TextLabel", "text": "1", "height": 0.3,
                                          "offset": [-0.95, top - 0.3], "color": "#ffd84a",
                                          "layer": LAYER["overhead"], "order": 3}]),
                # Health bar: a solid strip (concrete tile squeezed and tinted), pivot centre.
                obj("hpbar_back", position=[0, top - 0.3], components=[
                    sprite("Images/Ground/ground_4", "overhead", 0, scale=[0.7, 0.08],
                           tint="#151515")]),
                obj("hpbar", position=[0, top - 0.3], components=[
                    sprite("Images/Ground/ground_4", "overhead", 1, scale=[0.68, 0.06],
                           tint="#49f049")]),
                obj("hp", components=[{"type": "TextLabel", "text": "", "height": 0.22,
                                       "offset": [0, top - 0.62], "layer": LAYER["overhead"],
                                       "order": 3}]),
            ]),
        ])


# ---------------------------------------------------------------------------------------------
# Shells, muzzle flashes, explosions.

SHELL_RADIUS = {"s": 0.18, "m": 0.22, "l": 0.27}


def shell(kind, size):
    name = "bullet_%s_%s" % (kind, size)
    comps = [
        {"type": "RigidBody2D", "bodyType": "dynamic", "bullet": True},
        {"type": "Collider2D", "shape": "circle", "radius": SHELL_RADIUS[size], "trigger": True},
        sprite("Images/Bullets/%s_%s" % (kind, size), "shells"),
    ]
    if kind == "rocket":
        comps.append({"type": "TrailRenderer", "lifetime": 0.35, "width": 0.22,
                      "color": [0.85, 0.85, 0.85, 0.6], "layer": LAYER["shells"], "order": -1})
    view = "ParticleBulletView" if kind == "pierce" else "BulletView"
    return name, obj(name, tag="Bullet", components=comps, behaviours=[behaviour(view)])


def missile():
    return obj("bullet_3", tag="Bullet", components=[
        {"type": "RigidBody2D", "bodyType": "dynamic", "bullet": True},
        {"type": "Collider2D", "shape": "circle", "radius": 0.3, "trigger": True},
        sprite("Images/Bullets/missile", "shells"),
        {"type": "TrailRenderer", "lifetime": 0.5, "width": 0.3, "color": [0.9, 0.9, 0.9, 0.65],
         "layer": LAYER["shells"], "order": -1},
        {"type": "ParticleSystem", "count": 6, "speed": [0.2, 0.8], "lifetime": 0.4,
         "startSize": 0.2, "endSize": 0.05, "repeatInterval": 0.1, "layer": LAYER["shells"],
         "order": -2},
    ], behaviours=[behaviour("MissileBulletView"), behaviour("MissleTrial")])


def firepot(size):
    name = "firepot_" + size
    return name, obj(name, components=[
        sprite("Images/FirePot/" + name, "effects"),
        {"type": "ParticleSystem", "count": 8, "speed": [0.5, 1.6], "lifetime": 0.35,
         "startColor": [1, 0.9, 0.5, 0.9], "endColor": [0.4, 0.4, 0.4, 0], "startSize": 0.22,
         "endSize": 0.06, "layer": LAYER["effects"], "order": 1},
    ], behaviours=[behaviour("ParticlePotView")])


def boom_skeleton(picture, grow):
    return {
        "bones": [{"name": "root"}],
        "attachments": [{"name": "flash", "bone": "root", "picture": picture,
                         "visible": False}],
        "animations": {"hit": {
            "bones": {"root": {"scale": [
                {"time": 0.0, "x": 0.35, "y": 0.35}, {"time": 0.14, "x": 1.0, "y": 1.0},
                {"time": 0.4, "x": grow, "y": grow}]}},
            "attachments": {"flash": [{"time": 0.0, "visible": True},
                                      {"time": 0.42, "visible": False}]},
            "duration": 0.45,
        }},
    }


BOOMS = {  # name: (picture size, damaging area radius, sparks)
    "boom_1": (1.24, 0.6, 14), "boom_2": (1.5, 0.75, 18), "boom_3": (1.8, 0.9, 22),
    "boom_pierce": (1.28, 0.6, 12), "boom_rocket_1": (1.68, 1.6, 24),
    "boom_rocket_2": (2.04, 2.0, 30), "boom_19": (2.2, 2.0, 30),
}


def skeletal_boom(name):
    size, radius, sparks = BOOMS[name]
    return obj(name, components=[
        {"type": "RigidBody2D", "bodyType": "dynamic"},
        {"type": "Collider2D", "shape": "circle", "radius": radius, "trigger": True},
        {"type": "SkeletonAnimation",
         "skeleton": boom_skeleton("Images/Explosions/" + name, 1.12),
         "layer": LAYER["effects"], "order": 0},
        {"type": "ParticleSystem", "count": sparks, "speed": [1.5, 4.0 + size],
         "lifetime": 0.55, "layer": LAYER["effects"], "order": 5},
    ], behaviours=[behaviour("BoomView", skeletonAni="@", trackIndex=1)])


def particle_boom(name, view, smoke):
    return obj(name, components=[
        sprite("Images/Explosions/" + name, "effects"),
        {"type": "ParticleSystem", "count": 28, "speed": [1.0, 5.0], "lifetime": 0.8,
         "startColor": smoke[0], "endColor": smoke[1], "startSize": 0.45, "endSize": 0.1,
         "layer": LAYER["effects"], "order": 5},
    ], behaviours=[behaviour(view)])


# ---------------------------------------------------------------------------------------------
# Boxes, buffs, planes, marks, aim line.

def crate():
    return obj("box_2", tag="Box", components=[
        {"type": "Collider2D", "shape": "box", "size": [1.0, 1.0]},
    ], behaviours=[behaviour("BoxView", boxspr1="@intact", boxspr2="@cracked")], children=[
        obj("intact", components=[sprite("Images/Boxes/crate", "pickups", material="normal")]),
        obj("cracked", active=False, components=[sprite("Images/Boxes/crate_cracked",
                                                        "pickups")]),
    ])


def bee_box():
    return obj("box_4", tag="Bee", components=[
        {"type": "Collider2D", "shape": "box", "size": [1.0, 1.0], "trigger": True},
        sprite("Images/Boxes/bee_box", "pickups"),
    ], behaviours=[behaviour("BeeBoxView")])


def power_box(name):
    return obj(name, tag="Buffer", components=[
        {"type": "Collider2D", "shape": "box", "size": [1.0, 1.0], "trigger": True},
        sprite("Images/Boxes/" + name, "pickups"),
    ], behaviours=[behaviour("MediBoxView")])


def aura_skeleton(picture):
    # A ring that swells, turns and fades out: the aura's "hit" animation, after which its view
    # ends the effect (an aura that never ended would pile up on the tank).
    return {
        "bones": [{"name": "root"}],
        "attachments": [{"name": "ring", "bone": "root", "picture": picture}],
        "animations": {"hit": {
            "bones": {"root": {
                "scale": [{"time": 0.0, "x": 0.6, "y": 0.6}, {"time": 0.3, "x": 1.0, "y": 1.0},
                          {"time": 1.6, "x": 1.15, "y": 1.15}],
                "rotate": [{"time": 0.0, "angle": 0}, {"time": 1.6, "angle": 120}]}},
            "attachments": {"ring": [{"time": 0.0, "visible": True},
                                     {"time": 1.55, "visible": False}]},
            "duration": 1.6,
        }},
    }


def buff(n):
    return obj("buffer_%d" % n, components=[
        {"type": "SkeletonAnimation",
         "skeleton": aura_skeleton("Images/Buffers/buffer_%d" % n),
         "layer": LAYER["under_tank"], "order": 1},
        {"type": "ParticleSystem", "count": 10, "speed": [0.3, 1.2], "lifetime": 0.6,
         "startColor": [1, 1, 0.8, 0.9], "endColor": [1, 1, 1, 0], "startSize": 0.16,
         "endSize": 0.04, "repeatInterval": 0.5, "layer": LAYER["effects"], "order": 0},
    ], behaviours=[behaviour("BoomView", skeletonAni="@", trackIndex=1)])


def plane(name, picture, view, children=None):
    # The body's DropShadow makes the sibling "Shadow" at start and keeps it under the body.
    body = obj("body", components=[sprite("Images/Planes/" + picture, "planes", 1)],
               behaviours=[behaviour("DropShadow", ShadowOffset=[0.9, -0.9], sc=[1, 1],
                                     ShadowMaterial="shadow")])
    return obj(name, behaviours=[behaviour(view)], children=[body] + (children or []))


def parachute():
    # The crate under the canopy casts a shadow the template provides (DropShadow1).
    return obj("plane_3", behaviours=[behaviour("SanView")], children=[
        obj("shadow", components=[sprite("Images/Planes/parachute", "planes", 0,
                                         material="shadow", shadowOffset=[0, 0])]),
        obj("canopy", components=[sprite("Images/Planes/parachute", "planes", 1)],
            behaviours=[behaviour("DropShadow1", ShadowOffset=[0.5, -0.5], sc=[1, 1],
                                  shadowObject="@shadow")]),
    ])


def fly_score():
    # The floating "+N exp" text: a panel that rises and fades, with its text label "n0".
    return obj("FlyScore", behaviours=[behaviour("FlyScore")], children=[
        obj("panel", children=[
            obj("n0", components=[{"type": "TextLabel", "text": "", "height": 0.5,
                                   "color": "#ffe066", "layer": LAYER["overhead"],
                                   "order": 10}]),
        ]),
    ])


def mark(name, picture):
    return obj(name, components=[sprite(picture, "marks", alpha=1.0)],
               behaviours=[behaviour("Tail")])


def pot_view():
    return obj("PotView", behaviours=[
        behaviour("PotIndicatorView", headSprite="@head", lineSprite="@line")], children=[
        obj("line", position=[0, 0.9], components=[
            sprite("Images/Common/aim_line", "effects", alpha=0.8)]),
        obj("head", position=[0, 4.9], components=[
            sprite("Images/Common/aim_head", "effects", 1)]),
    ])


def shell_preview(icon):
    # The shop's shell preview: an object showing the icon picture of the same resource path.
    return obj(icon, components=[sprite("Prefabs/BulletUI/" + icon, "previews")])


def shop_icons():
    with open(os.path.join(HERE, os.pardir, "Data", "shop.json")) as f:
        return [row["Icon"] for row in json.load(f)["bullet"]]


def main():
    write("Map", arena("Map", "ground_1", "ground_3", CLASSIC_LAYOUT, "wall_2"))
    write("Map_team", arena("Map_team", "ground_4", "ground_3", TEAM_LAYOUT, "wall_2"))
    write("Map_dld", arena("Map_dld", "ground_2", "ground_1", CHAOS_LAYOUT, "wall_3"))
    for n in TANKS:
        write("tanks/tank_%d" % n, tank(n))
    for kind in ("shell", "pierce", "rocket"):
        for size in ("s", "m", "l"):
            name, node = shell(kind, size)
            write("Bullets/" + name, node)
    write("Bullets/bullet_3", missile())
    for size in ("s", "m", "l"):
        name, node = firepot(size)
        write("FirePot/" + name, node)
    for name in BOOMS:
        write("Explosions/" + name, skeletal_boom(name))
    write("Explosions/boom_30", particle_boom(
        "boom_30", "ParticleBoomView", ([0.75, 0.6, 0.4, 1], [0.4, 0.3, 0.2, 0])))
    write("Explosions/boom_31", particle_boom(
        "boom_31", "ParticleDeadBoomView", ([1, 0.7, 0.2, 1], [0.2, 0.2, 0.2, 0])))
    write("Boxes/box_2", crate())
    write("Boxes/box_4", bee_box())
    for name in ("medbox_1", "speed_box", "atkspd_box", "atkrange_box", "dubble_box"):
        write("Boxes/" + name, power_box(name))
    for n in range(1, 7):
        write("Buffers/buffer_%d" % n, buff(n))
    write("Planes/plane_1", plane("plane_1", "plane_1", "AirPlane"))
    write("Planes/plane_2", plane("plane_2", "plane_2", "MissileAirPlane", children=[
        obj("p0", position=[-0.8, -0.2]), obj("p1", position=[0.8, -0.2])]))
    write("Planes/plane_3", parachute())
    write("Tankh/trail", mark("trail", "Images/Ch/trail_1"))
    for n in range(1, 7):
        write("Tankh/trail_%d" % n, mark("trail_%d" % n, "Images/Ch/trail_%d" % n))
    write("Common/PotView", pot_view())
    write("Common/FlyScore", fly_score())
    for icon in shop_icons():
        write("BulletUI/" + icon, shell_preview(icon))


if __name__ == "__main__":
    main()
