#!/usr/bin/env python3
"""Writes the object templates of the chunks' pooled props (content/templates/<name>.json): the star to
grab, the prey fish, the fixed elements that layouts place with 'f', and the small gulp effect of eating
and collecting.

Everything is drawn with procedural shapes in the game's look: rock is lit by the jellyfish's light,
what glows (stars, prey, crystals) is drawn additively and unlit. Shapes are seeded per name, so running
it again writes the same files. Run from the repository root after changing it:

    python3 tools/propgen/prop_templates.py
"""
import json
import math
import os
import random

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
OUT = os.path.join(ROOT, "content", "templates")

# Physics layers (content/physics/layers.json).
WALLS, BOULDERS, PLAYER_TRIGGERS, PROPS, SMALL_FISH = 8, 10, 11, 14, 24
ALPHA, ADDITIVE = 1, 2
CIRCLE, ELLIPSE, POLYGON, BLOB, GLOW = 0, 1, 2, 3, 4


def r3(v):
    return round(v, 3)


def pts(points):
    return [[r3(x), r3(y)] for x, y in points]


def shape(kind, **fields):
    c = {"type": "ShapeRenderer", "shape": kind}
    c.update(fields)
    return c


def glow(radius, color, sorting=0, falloff=2.0):
    return shape(GLOW, radius=radius, fillColor=color, falloff=falloff, lit=False, blendMode=ADDITIVE,
                 sortingOrder=sorting)


def star_points(outer, inner, n=5, turn=90.0):
    out = []
    for i in range(2 * n):
        a = math.radians(turn + i * 180.0 / n)
        rad = outer if i % 2 == 0 else inner
        out.append((math.cos(a) * rad, math.sin(a) * rad))
    return out


def rock_outline(rng, radius, lumps=9, rough=0.18, squash=1.0):
    out = []
    for i in range(lumps):
        a = 2 * math.pi * i / lumps + rng.uniform(-0.15, 0.15)
        rad = radius * (1 + rng.uniform(-rough, rough))
        out.append((math.cos(a) * rad, math.sin(a) * rad * squash))
    return out


def write(name, obj):
    obj["name"] = name
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump({"objects": [obj]}, f, indent=1)
        f.write("\n")


# --- stars ---

STAR_GOLD = [1.0, 0.86, 0.42, 1.0]
STAR_CORE = [1.0, 0.98, 0.85, 1.0]


def star_mesh(scale):
    """The star's first child: the spawner sets its local position, rotation and scale."""
    return {
        "name": "Mesh",
        "children": [
            {"name": "Halo", "components": [glow(1.1 * scale, [1.0, 0.8, 0.35, 0.55], sorting=4)]},
            {"name": "Shimmer", "components": [
                shape(BLOB, radius=0.5 * scale, wobble=0.25, wobbleLobes=5, wobbleSpeed=3.0,
                      fillColor=[1.0, 0.85, 0.45, 0.22], softness=0.8, lit=False, blendMode=ADDITIVE,
                      sortingOrder=5)]},
            {"name": "Star", "components": [
                shape(POLYGON, points=pts(star_points(0.42 * scale, 0.18 * scale)), fillColor=STAR_GOLD,
                      rimColor=STAR_CORE, rimWidth=0.05 * scale, lit=False, blendMode=ALPHA, sortingOrder=6)]},
            {"name": "Core", "components": [glow(0.22 * scale, STAR_CORE, sorting=7, falloff=1.5)]},
        ],
    }


def collectible_star():
    write("CollectibleStar", {
        "layer": PLAYER_TRIGGERS,
        "components": [
            {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.55},
            {"type": "CollectibleStar"},
        ],
        "children": [star_mesh(1.0)],
    })


# --- prey ---

PREY_CLIPS = ["idle_1", "idle_2", "idle_3", "swim_1", "swim_2", "swim_3", "swim_4"]


def bulb_fish_parts():
    """The prey fish's look, under "Model/Body/Pose": the body the clips bend (the swim clips are the
    ones the other fish share)."""
    body = [0.35, 0.95, 0.85, 1.0]
    parts = [
        {"name": "Glow", "components": [glow(0.9, [0.3, 1.0, 0.85, 0.5], sorting=1)]},
        {"name": "Tail", "position": [-0.2, 0, 0], "components": [
            shape(POLYGON, points=pts([(0, 0.04), (-0.16, 0.14), (-0.12, 0), (-0.16, -0.14), (0, -0.04)]),
                  fillColor=[0.2, 0.7, 0.65, 0.9], lit=False, sortingOrder=2)]},
        {"name": "Body", "components": [
            shape(ELLIPSE, size=[0.42, 0.3], fillColor=body, coreColor=[0.85, 1.0, 0.95, 1.0], lit=False,
                  sortingOrder=3)]},
        {"name": "Bulb", "position": [0.12, 0.2, 0], "components": [
            glow(0.16, [0.9, 1.0, 0.8, 1.0], sorting=4, falloff=1.2)]},
        {"name": "Eye", "position": [0.1, 0.04, 0], "components": [
            shape(CIRCLE, radius=0.035, fillColor=[0.02, 0.08, 0.1, 1.0], lit=False, sortingOrder=5)]},
    ]
    return [{"name": "Model", "children": [{"name": "Body", "children": [{"name": "Pose", "children": parts}]}]}]


def bulb_fish():
    write("BulbFish", {
        "tag": "Prey",
        "layer": SMALL_FISH,
        "components": [
            {"type": "Rigidbody2D", "mass": 0.05, "drag": 2.0, "angularDrag": 4.0, "gravityScale": 0.0,
             "fixedRotation": True},
            {"type": "CircleCollider2D", "radius": 0.22},
            {"type": "Animation", "clips": PREY_CLIPS},
            {"type": "BulbFish", "escapeForce": 2.6, "visionRange": 2.6, "collisionLayer": (1 << WALLS) | (1 << BOULDERS)},
        ],
        "children": bulb_fish_parts(),
    })


def prey_clips():
    """The prey's idles: its body sways gently at three paces (its swims are the shared "swim_" clips)."""
    for n, (length, swing) in enumerate([(1.6, 6), (2.0, 5), (1.2, 7)], 1):
        steps = 8
        keys = [[r3(length * i / steps), r3(swing * math.sin(2 * math.pi * i / steps))] for i in range(steps + 1)]
        with open(os.path.join(ROOT, "content", "animations", "idle_%d.json" % n), "w") as f:
            json.dump({"wrapMode": "loop", "length": length,
                       "curves": [{"path": "Model/Body/Pose", "property": "localEulerAngles.z", "keys": keys}]},
                      f, indent=1)
            f.write("\n")


def eat_fx():
    write("Eat_FX", {"components": [{
        "type": "ParticleSystem", "lit": False, "blendMode": ADDITIVE, "playOnAwake": True, "looping": False,
        "duration": 0.1, "rateOverTime": 200, "startLifetime": [0.3, 0.7], "startSpeed": [0.4, 1.4],
        "startSize": [0.05, 0.12], "startColor": [1.0, 0.95, 0.7, 0.9], "drag": 2.0, "simulationSpace": 1,
        "shapeType": 1, "shapeRadius": 0.2, "sizeOverLifetimeEnd": 0.2, "colorOverLifetimeEnd": [1, 1, 1, 0],
        "maxParticles": 20}]})


# The boulders and bubbles are written by tools/propgen/hazard_templates.py.


# --- fixed elements ---

ROCK_FILL, ROCK_RIM = [0.2, 0.26, 0.32, 1.0], [0.46, 0.56, 0.62, 1.0]
FLOOR = -0.6  # a layout's f cell lies on rock; its floor is half a cell (1.25 m) below the cell's centre

def ground_shadow(width):
    """A dark smear on the floor at the element's foot, on the side away from the jellyfish's glow: the
    component turns the object about the vertical toward the player, and the smear lies behind it."""
    return {"name": "Shadow", "position": [0, FLOOR + 0.02, 0.02], "components": [{"type": "FakeGroundShadow"}],
            "children": [{"name": "Smear", "position": [0, 0, -width * 0.4], "rotation": [0, 90, 0],
                          "components": [shape(ELLIPSE, size=[width, 0.22], fillColor=[0, 0, 0, 0.5],
                                               softness=1.0, lit=False, sortingOrder=-1)]}]}


def coral(name, rng, colour):
    """A branching coral standing on the floor of its cell (half a cell below the cell's centre)."""
    branches = []
    def grow(x, y, angle, length, width, depth):
        x2, y2 = x + math.cos(angle) * length, y + math.sin(angle) * length
        nx, ny = -math.sin(angle) * width, math.cos(angle) * width
        branches.append([(x + nx, y + ny), (x2 + nx * 0.6, y2 + ny * 0.6), (x2 - nx * 0.6, y2 - ny * 0.6),
                         (x - nx, y - ny)])
        if depth > 0:
            for turn in (-0.5, 0.45):
                grow(x2, y2, angle + turn + rng.uniform(-0.15, 0.15), length * 0.72, width * 0.65, depth - 1)
    grow(0, FLOOR, math.pi / 2, 0.45, 0.08, 3)
    children = []
    for i, b in enumerate(branches):
        children.append({"name": "Branch %d" % (i + 1), "components": [
            shape(POLYGON, points=pts(b), fillColor=colour, rimColor=[1, 0.9, 0.9, 0.5], rimWidth=0.03,
                  sortingOrder=1)]})
    write(name, {"tag": "Wall", "layer": WALLS, "components": [
        {"type": "PolygonCollider2D", "points": pts([(-0.1, FLOOR), (-0.07, FLOOR + 0.6), (0.07, FLOOR + 0.6),
                                                     (0.1, FLOOR)])}],
        "children": children + [ground_shadow(1.1)]})


def stalagmite(name, rng):
    h = rng.uniform(0.8, 1.1)
    outline = [(-0.4, FLOOR), (-0.18, FLOOR + h * 0.5), (-0.04, FLOOR + h), (0.07, FLOOR + h * 0.95),
               (0.2, FLOOR + h * 0.45), (0.4, FLOOR)]
    write(name, {"tag": "Wall", "layer": WALLS, "components": [
        shape(POLYGON, points=pts(outline), fillColor=ROCK_FILL, rimColor=ROCK_RIM, rimWidth=0.06),
        {"type": "PolygonCollider2D", "points": pts(outline)}],
        "children": [ground_shadow(1.3)]})


def fixed_elements():
    coral("Coral", random.Random("Coral"), [0.85, 0.42, 0.5, 1.0])
    coral("CoralFan", random.Random("CoralFan"), [0.55, 0.45, 0.9, 1.0])
    stalagmite("Stalagmite", random.Random("Stalagmite"))


def main():
    collectible_star()
    bulb_fish()
    prey_clips()
    eat_fx()
    fixed_elements()


if __name__ == "__main__":
    main()
