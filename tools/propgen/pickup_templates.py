#!/usr/bin/env python3
"""Writes the object templates of the level pickups (content/templates/<name>.json): drops of light, the
level star and a chest's reward star, the treasure chest, the plantern and its burst, the light crystal
with the sparks it sheds, and their effects.

Drawn like the other props (tools/propgen/prop_templates.py, whose helpers it shares): what glows is
additive and unlit, rock-like parts are lit by the jellyfish. Pickups that stand on rock ("wall" in a
layout) have their origin at the cell's centre with their base half a cell below it. Run from the
repository root after changing it:

    python3 tools/propgen/pickup_templates.py
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import prop_templates as props  # noqa: E402
from prop_templates import (ADDITIVE, BLOB, CIRCLE, ELLIPSE, FLOOR, GLOW, PLAYER_TRIGGERS, POLYGON, PROPS,  # noqa: E402
                            WALLS, glow, pts, r3, shape, star_mesh, write)

RECTANGLE = 5


class Ids:
    """Object ids of one template, for the fields that name its parts."""

    def __init__(self):
        self.n = 0

    def __call__(self, obj):
        self.n += 1
        obj["id"] = self.n
        return obj


def ref(obj):
    return {"ref": obj["id"]}


def burst(color, count, speed, lifetime, size, radius=0.15, **extra):
    """A one-off puff of particles in world space."""
    p = {"type": "ParticleSystem", "lit": False, "blendMode": ADDITIVE, "playOnAwake": True, "looping": False,
         "duration": 0.12, "rateOverTime": round(count / 0.12), "startLifetime": lifetime, "startSpeed": speed,
         "startSize": size, "startColor": color, "drag": 2.0, "simulationSpace": 1, "shapeType": 1,
         "shapeRadius": radius, "sizeOverLifetimeEnd": 0.2, "colorOverLifetimeEnd": [1, 1, 1, 0],
         "maxParticles": count}
    p.update(extra)
    return p


# --- light ---

LIGHT = [0.45, 1.0, 0.95, 1.0]


def collectible_light():
    # Placed in chunk scenes, so it hides when taken rather than going back to a pool.
    write("CollectibleLight", {
        "layer": PLAYER_TRIGGERS,
        "components": [{"type": "CircleCollider2D", "radius": 0.32}, {"type": "CollectibleLight", "persistent": True}],
        "children": [
            {"name": "Halo", "position": [0, 0, 0.02], "components": [glow(1.3, [0.3, 0.95, 0.9, 0.45])]},
            {"name": "Drop", "components": [
                shape(BLOB, radius=0.26, wobble=0.18, wobbleLobes=3, wobbleSpeed=2.2, fillColor=[0.4, 1.0, 0.92, 0.8],
                      coreColor=[0.95, 1.0, 1.0, 1.0], softness=0.5, lit=False, blendMode=ADDITIVE, sortingOrder=2)]},
            {"name": "Core", "position": [0, 0, -0.01], "components": [glow(0.16, [1, 1, 1, 0.95], 3, 1.4)]},
        ],
    })


# --- stars ---

def star_object(ids, rarity, check_difficulty):
    mesh = ids(star_mesh(1.0))
    return ids({
        "layer": PLAYER_TRIGGERS,
        "components": [
            {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.55},
            {"type": "Star", "star": ref(mesh), "rarity": rarity, "checkDifficulty": check_difficulty},
        ],
        "children": [mesh],
    })


def level_star():
    write("Star", star_object(Ids(), 0.3, True))


def pop_star():
    ids = Ids()
    mesh = ids(star_mesh(0.8))
    write("PopStar", ids({
        "layer": PLAYER_TRIGGERS,
        "components": [{"type": "Rigidbody2D", "bodyType": 1},
                       {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.5},
                       {"type": "PopStar", "star": ref(mesh)}],
        "children": [mesh],
    }))


# --- chest ---

# Sunken wood, lit like the rock, held by bands of old gold that catch a little light of their own.
WOOD, WOOD_RIM = [0.3, 0.19, 0.14, 1.0], [0.55, 0.38, 0.26, 1.0]
BRASS, TREASURE = [0.7, 0.55, 0.26, 0.9], [1.0, 0.78, 0.35, 1.0]
CHEST_W, BODY_H, LID_H = 1.2, 0.55, 0.24


def chest():
    ids = Ids()
    # A little below the cell's floor: half sunk into the sand rather than hovering over a rounded rock.
    base = FLOOR - 0.2
    top_y = base + BODY_H
    lid_shapes = [
        {"name": "Lid", "position": [r3(-CHEST_W / 2), r3(LID_H / 2), 0], "components": [
            shape(RECTANGLE, size=[CHEST_W, LID_H], cornerRadius=0.08, fillColor=WOOD, rimColor=WOOD_RIM,
                  rimWidth=0.04, sortingOrder=3)]},
        {"name": "Band", "position": [r3(-CHEST_W / 2), r3(LID_H / 2), -0.01], "components": [
            shape(RECTANGLE, size=[0.12, LID_H + 0.02], fillColor=BRASS, lit=False, sortingOrder=4)]},
    ]
    # The lid turns about its hinge at the back edge; the template turns it about the view axis, since the
    # chest is drawn side on.
    lid = ids({"name": "Top", "position": [r3(CHEST_W / 2), r3(top_y), -0.02], "children": lid_shapes})
    lid_collider = ids({"name": "Lid Collider", "position": [0, r3(top_y + LID_H / 2), 0],
                        "components": [{"type": "BoxCollider2D", "size": [CHEST_W, LID_H]}]})
    spawn = ids({"name": "Spawn Point", "position": [0, r3(top_y + 0.1), 0]})
    bubbles = ids({"name": "Idle Bubbles", "position": [0.1, r3(top_y + 0.05), -0.03], "components": [{
        "type": "ParticleSystem", "lit": False, "blendMode": ADDITIVE, "playOnAwake": False, "looping": True,
        "duration": 2.0, "rateOverTime": 2.5, "startLifetime": [1.6, 2.6], "startSpeed": [0.25, 0.5],
        "startSize": [0.04, 0.09], "startColor": [0.7, 0.95, 1.0, 0.55], "simulationSpace": 1, "shapeType": 2,
        "coneAngle": 12, "shapeRadius": 0.3, "sizeOverLifetimeEnd": 1.3, "colorOverLifetimeEnd": [1, 1, 1, 0],
        "maxParticles": 12}]})
    children = [
        {"name": "Treasure Glow", "position": [0, r3(top_y), 0.03], "components": [
            glow(1.1, [1.0, 0.75, 0.3, 0.35], sorting=0)]},
        {"name": "Body", "position": [0, r3(base + BODY_H / 2), 0], "components": [
            shape(RECTANGLE, size=[CHEST_W, BODY_H], cornerRadius=0.06, fillColor=WOOD, rimColor=WOOD_RIM,
                  rimWidth=0.05, sortingOrder=1)]},
        {"name": "Band Left", "position": [-0.38, r3(base + BODY_H / 2), -0.01], "components": [
            shape(RECTANGLE, size=[0.1, BODY_H], fillColor=BRASS, lit=False, sortingOrder=2)]},
        {"name": "Band Right", "position": [0.38, r3(base + BODY_H / 2), -0.01], "components": [
            shape(RECTANGLE, size=[0.1, BODY_H], fillColor=BRASS, lit=False, sortingOrder=2)]},
        {"name": "Lock", "position": [0, r3(top_y - 0.1), -0.02], "components": [
            shape(CIRCLE, radius=0.08, fillColor=TREASURE, rimColor=[1, 0.95, 0.8, 1], rimWidth=0.02, lit=False,
                  sortingOrder=5)]},
        {"name": "Lock Glint", "position": [0, r3(top_y - 0.1), -0.03], "components": [
            glow(0.3, [1.0, 0.8, 0.4, 0.5], sorting=6)]},
        lid, lid_collider, spawn, bubbles,
    ]
    write("Chest", ids({
        "layer": WALLS,
        "components": [
            # Body and closed lid: the touch is felt here, whichever part the jellyfish meets.
            {"type": "BoxCollider2D", "size": [CHEST_W, BODY_H + LID_H], "offset": [0, r3(base + (BODY_H + LID_H) / 2)]},
            {"type": "Chest", "top": ref(lid), "topCollider": ref(lid_collider), "spawnPoint": ref(spawn),
             "idleBubbles": ref(bubbles), "idleTweenMaxEuler": [0, 0, -5], "openTweenMaxEuler": [0, 0, -110]},
        ],
        "children": children,
    }))
    write("FX_OpenChest", {"components": [
        burst([1.0, 0.85, 0.45, 1.0], 40, [1.0, 3.2], [0.5, 1.2], [0.05, 0.12], radius=0.35, shapeType=2,
              coneAngle=35, startColor2=[0.7, 0.95, 1.0, 0.9])]})


# --- plantern ---

BULB, BULB_CORE = [0.78, 0.5, 1.0, 0.85], [1.0, 0.9, 1.0, 1.0]
STEM = [0.16, 0.3, 0.3, 1.0]


def plantern():
    ids = Ids()
    bulb_y = FLOOR + 1.0
    rng = random.Random("Plantern")
    stem = [(-0.05, FLOOR), (-0.09, FLOOR + 0.35), (-0.04, bulb_y - 0.25), (0.04, bulb_y - 0.25),
            (0.1, FLOOR + 0.4), (0.06, FLOOR)]
    leaves = []
    for i, side in enumerate((-1, 1)):
        y = FLOOR + 0.2 + 0.15 * i
        tip = (side * 0.42, y + 0.25 + rng.uniform(-0.05, 0.05))
        leaves.append({"name": "Leaf %d" % (i + 1), "components": [
            shape(POLYGON, points=pts([(0, y), (side * 0.2, y + 0.2), tip, (side * 0.25, y + 0.06)]), fillColor=STEM,
                  rimColor=[0.3, 0.5, 0.45, 1.0], rimWidth=0.03, sortingOrder=1)]})
    glass = ids({"name": "Glass", "children": [
        {"name": "Glow", "position": [0, 0, 0.02], "components": [glow(1.5, [0.65, 0.4, 1.0, 0.45])]},
        {"name": "Shell", "components": [
            shape(BLOB, radius=0.3, wobble=0.06, wobbleLobes=6, wobbleSpeed=0.8, fillColor=BULB, coreColor=BULB_CORE,
                  rimColor=[1.0, 0.85, 1.0, 0.8], rimWidth=0.03, lit=False, sortingOrder=3)]},
        {"name": "Shine", "position": [-0.1, 0.12, -0.01], "components": [
            shape(ELLIPSE, size=[0.12, 0.07], fillColor=[1, 1, 1, 0.6], lit=False, sortingOrder=4)]},
    ]})
    core = ids({"name": "Core", "components": [
        shape(CIRCLE, radius=0.12, fillColor=[0.35, 0.25, 0.4, 1.0], rimColor=[0.7, 0.5, 0.85, 1.0], rimWidth=0.03,
              sortingOrder=3),
    ], "children": [{"name": "Ember", "position": [0, 0, -0.01], "components": [glow(0.35, [0.7, 0.45, 1.0, 0.35])]}]})
    # Tagged and named for the shockwave and the supersense, which find the bulb by its collider.
    bulb = ids({"name": "Bulb", "tag": "Plantern", "layer": PROPS, "position": [0, r3(bulb_y), 0],
                "components": [{"type": "CircleCollider2D", "radius": 0.26}],
                "children": [glass, core]})
    bulb["components"].append({"type": "Plantern", "bulb": ref(glass), "core": ref(core)})
    write("Plantern", ids({"components": [shape(POLYGON, points=pts(stem), fillColor=STEM,
                                                rimColor=[0.3, 0.5, 0.45, 1.0], rimWidth=0.03, sortingOrder=2)],
                           "children": leaves + [bulb]}))
    write("PlanternBurst", {"children": [
        {"name": "Motes", "components": [
            burst([0.8, 0.55, 1.0, 1.0], 60, [1.5, 4.0], [0.5, 1.3], [0.05, 0.14], radius=0.25,
                  startColor2=[1.0, 0.9, 1.0, 1.0])]},
        {"name": "Flash", "components": [
            burst([0.75, 0.5, 1.0, 0.5], 1, [0, 0], [0.35, 0.35], [2.2, 2.2], sizeOverLifetimeEnd=1.6)]},
    ]})
    write("BrokenBulb", {"components": [{
        "type": "ParticleSystem", "lit": True, "blendMode": 1, "playOnAwake": True, "looping": False,
        "duration": 0.1, "rateOverTime": 120, "startLifetime": [3.0, 5.0], "startSpeed": [0.4, 1.2],
        "startSize": [0.05, 0.11], "startColor": [0.75, 0.6, 0.9, 0.85], "gravityModifier": 0.05, "drag": 1.2,
        "simulationSpace": 1, "shapeType": 1, "shapeRadius": 0.25, "softParticles": False,
        "sizeOverLifetimeEnd": 0.7, "colorOverLifetimeEnd": [1, 1, 1, 0], "maxParticles": 12}]})


# --- crystal and sparks ---

CRYSTAL, CRYSTAL_GLOW = [0.55, 0.95, 1.0, 0.95], [0.3, 0.85, 1.0, 0.4]


def light_crystal():
    ids = Ids()
    rng = random.Random("LightCrystal")
    children = [{"name": "Glow", "position": [0, r3(FLOOR + 0.5), 0.03], "components": [glow(2.2, CRYSTAL_GLOW)]}]
    outline = []
    tips = []
    for i, (angle, length, width) in enumerate(((-28, 0.7, 0.14), (-8, 1.05, 0.18), (12, 0.85, 0.16), (32, 0.55, 0.12))):
        a = math.radians(90 - angle)
        bx = (i - 1.5) * 0.14
        tip = (bx + math.cos(a) * length, FLOOR + math.sin(a) * length)
        side = (math.sin(a) * width, -math.cos(a) * width)
        shard = [(bx - side[0], FLOOR - side[1] * 0.2), (tip[0] - side[0] * 0.3, tip[1]), tip,
                 (tip[0] + side[0] * 0.3, tip[1] - 0.08), (bx + side[0], FLOOR)]
        tips.append(tip)
        fill = [c * rng.uniform(0.85, 1.0) for c in CRYSTAL[:3]] + [CRYSTAL[3]]
        children.append({"name": "Shard %d" % (i + 1), "components": [
            shape(POLYGON, points=pts(shard), fillColor=fill, rimColor=[0.9, 1.0, 1.0, 0.9], rimWidth=0.035,
                  lit=False, sortingOrder=2 + i % 2)]})
        outline.extend([tip])
    children.append({"name": "Heart", "position": [0, r3(FLOOR + 0.35), -0.01],
                     "components": [glow(0.45, [0.85, 1.0, 1.0, 0.8], 4, 1.5)]})
    points = [ids({"name": "Spark Point %d" % (i + 1), "position": [r3(x), r3(y + 0.1), 0]})
              for i, (x, y) in enumerate(tips)]
    sparks = {"name": "Sparks", "layer": PLAYER_TRIGGERS, "position": [0, r3(FLOOR + 0.5), 0],
              "components": [{"type": "CircleCollider2D", "isTrigger": True, "radius": 3.5},
                             {"type": "SparkSpawner", "minInterval": 0.35, "maxInterval": 0.8,
                              "spawnPoints": [ref(p) for p in points]}]}
    hull = [(-0.45, FLOOR)] + sorted(outline, key=lambda p: p[0]) + [(0.45, FLOOR)]
    write("LightCrystal", ids({
        "tag": "LightZone",
        "layer": WALLS,
        "components": [{"type": "PolygonCollider2D", "points": pts(hull)}],
        "children": children + points + [sparks],
    }))
    write("Spark", {
        "layer": PLAYER_TRIGGERS,
        # Kinematic, so that moving it wakes the contact with a jellyfish at rest.
        "components": [{"type": "Rigidbody2D", "bodyType": 1}, {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.15},
                       {"type": "CrystalSpark"}],
        "children": [
            {"name": "Glow", "components": [glow(0.5, [0.4, 0.95, 1.0, 0.6], 5)]},
            {"name": "Core", "position": [0, 0, -0.01], "components": [glow(0.12, [0.9, 1.0, 1.0, 1.0], 6, 1.3)]},
        ],
    })


# --- Kohatora ---

def kohatora_spot():
    # A piece while any remain to be found; once every set is complete, a star that always shows rewards
    # the detour instead.
    ids = Ids()
    piece = ids({"template": "CollectibleKohatora", "name": "Piece"})
    star = star_object(ids, 0.1, False)
    star["name"] = "Star"
    write("KohatoraSpot", {
        "components": [{"type": "KohatoraAvailability", "kohatoraVariant": ref(piece),
                        "noKohatoraVariant": ref(star)}],
        "children": [piece, star],
    })


# --- the pickups' test area ---

def pickup_test_area():
    """The open-water test area's floor, walls and start light, with a pickup of each kind straight above
    the egg, where the first strokes upward pass, and the others beside them to look at."""
    import json
    with open(os.path.join(props.OUT, "OpenWaterTestArea.json")) as f:
        open_water = json.load(f)["objects"][0]
    kept = [c for c in open_water["children"] if c["name"] in ("Floor", "Left Wall", "Right Wall", "Start Light")]
    def at(template, x, y, name, **fields):
        o = {"template": template, "name": name, "position": [x, y, 0]}
        o.update(fields)
        return o
    write("PickupTestArea", {"children": kept + [
        at("CollectibleLight", 0, 3, "Light Drop"),
        at("Star", 0, 5, "Level Star"),
        at("Plantern", 0, 6.4, "Plantern Above"),
        at("Chest", -4, -21.8, "Chest"),
        at("LightCrystal", 4, -21.8, "Light Crystal"),
        at("CollectibleLight", -6, 4, "Light Drop Aside"),
    ]})


def main():
    collectible_light()
    level_star()
    pop_star()
    chest()
    plantern()
    light_crystal()
    kohatora_spot()
    pickup_test_area()


if __name__ == "__main__":
    main()
