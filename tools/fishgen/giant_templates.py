#!/usr/bin/env python3
"""Writes the giant jaws' zone (content/templates/MonsterZone.json) and their clip "attack_1", and the
giant squid's back-off clip "swimStart" (content/animations/).

The zone is a trigger that the jellyfish enters; it reads as dangerous before it snaps: rock fangs
jut from its rim and a deep red glow breathes in the cracks. An attack puts the head (`Front`) under
the jellyfish, a red maw opens beneath it, the two jaws grow out of the dark above and below, snap
shut on the mouth collider (tag "Deadly", a child of "MonsterZone" so that the jellyfish names its
killer), and then sink into the depth with what they caught. Run from the repository root:

    python3 tools/fishgen/giant_templates.py
"""
import json
import math
import os

from fish_templates import Builder, shape, pt, rgb, mask, CIRCLE, ELLIPSE, POLYGON, GLOW

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TEMPLATES = os.path.join(ROOT, "content", "templates")
ANIMATIONS = os.path.join(ROOT, "content", "animations")

PLAYER_TRIGGERS = 11
ZONE_RADIUS = 3.6
JAW_WIDTH = 3.2
JAW_OPEN = 2.3     # how far above and below the head the jaws wait
JAW_SHUT = 0.32    # where they meet
SINK_DEPTH = 8.0   # past 5 whatever rides the lower jaw is gone

ROCK = rgb(190, 0.35, 0.22)
ROCK_RIM = rgb(185, 0.3, 0.5, 0.9)
GUM = rgb(350, 0.7, 0.35)
TOOTH = [0.86, 0.88, 0.8, 1.0]
DANGER = [0.85, 0.08, 0.1]


def jaw_points(upper):
    """A heavy arc of rock with a row of fangs along its biting edge, the edge on y = 0."""
    s = -1.0 if upper else 1.0
    w = JAW_WIDTH / 2
    back = [pt(x * w, -s * (0.55 + 0.35 * (1 - x * x))) for x in (1.0, 0.6, 0.2, -0.2, -0.6, -1.0)]
    return [pt(-w, 0.0)] + [pt(w * 1.05, 0.0)] + back


def teeth_points(upper, count=9):
    s = -1.0 if upper else 1.0
    w = JAW_WIDTH / 2 * 0.92
    pts = [pt(-w, 0.0)]
    for i in range(count):
        x0 = -w + 2 * w * i / count
        x1 = -w + 2 * w * (i + 1) / count
        long = 0.42 if i in (1, count - 2) else 0.26 + 0.06 * math.sin(i * 1.7)
        pts += [pt((x0 + x1) / 2, s * long), pt(x1, 0.0)]
    return pts


def jaw(b, name, upper):
    return b.obj(name, (0, 0, -0.05), [shape(POLYGON, 30, points=jaw_points(upper), fillColor=ROCK, rimColor=ROCK_RIM,
                                              rimWidth=0.06)],
                 children=[
                     b.obj("Gum", (0, (0.12 if not upper else -0.12), 0.01),
                           [shape(ELLIPSE, 29, size=[JAW_WIDTH * 0.95, 0.34], fillColor=GUM, softness=0.5)]),
                     b.obj("Teeth", (0, 0, -0.01), [shape(POLYGON, 31, points=teeth_points(upper),
                                                          fillColor=TOOTH, rimColor=[1, 1, 1, 0.6], rimWidth=0.015)]),
                 ], active=False)


def zone():
    b = Builder()
    root = b.obj("MonsterZone", layer=PLAYER_TRIGGERS)
    mouth = b.obj("Mouth", tag="Deadly", components=[
        {"type": "CircleCollider2D", "radius": 0.85, "isTrigger": True}], active=False)
    upper_ref = b.obj("UpperJawRef", (0, JAW_OPEN, 0))
    lower_ref = b.obj("LowerJawRef", (0, -JAW_OPEN, 0))
    center = b.obj("MouthCenter")
    maw = b.obj("Maw", (0, 0, 0.3), [shape(GLOW, 20, lit=False, additive=True, radius=2.4, fillColor=DANGER + [0.5],
                                           falloff=1.6)],
                children=[b.obj("Throat", (0, 0, 0.05), [shape(ELLIPSE, 19, size=[2.6, 1.6],
                                                               fillColor=[0.02, 0.0, 0.01, 0.9], softness=0.8)])])
    model = b.obj("Model", components=[{"type": "Animation", "clip": "attack_1", "clips": ["attack_1"],
                                        "playAutomatically": False}],
                  children=[upper_ref, lower_ref, center, maw])
    front = b.obj("Front", children=[model])
    upper = jaw(b, "UpperJaw", True)
    lower = jaw(b, "LowerJaw", False)
    particles = b.obj("JawParticles", components=[{
        "type": "ParticleSystem", "lit": False, "blendMode": 2, "playOnAwake": False, "looping": False,
        "duration": 0.25, "emissionEnabled": True, "rateOverTime": 160, "startLifetime": [0.5, 1.2],
        "startSpeed": [1.0, 3.0], "startSize": [0.06, 0.16], "startColor": [0.75, 0.95, 1.0, 0.8], "shapeType": 1,
        "shapeRadius": 1.2, "drag": 1.5, "sizeOverLifetimeEnd": 0.2, "colorOverLifetimeEnd": [1, 1, 1, 0],
        "maxParticles": 60}])
    # The warning: fangs of rock around the rim and a red glow breathing in the cracks.
    warning = []
    for i in range(10):
        a = 2 * math.pi * (i + 0.5) / 10
        r = ZONE_RADIUS * 0.95
        tip = ZONE_RADIUS * (0.62 if i % 2 else 0.72)
        base_w = 0.28
        nx, ny = math.cos(a), math.sin(a)
        tx, ty = -ny, nx
        pts = [pt(nx * r + tx * base_w, ny * r + ty * base_w), pt(nx * tip, ny * tip),
               pt(nx * r - tx * base_w, ny * r - ty * base_w)]
        warning.append(b.obj("Fang%d" % i, (0, 0, 0.4), [shape(POLYGON, 3, points=pts, fillColor=rgb(190, 0.3, 0.16),
                                                               rimColor=ROCK_RIM, rimWidth=0.03)]))
    for i in range(5):
        a = 2 * math.pi * i / 5 + 0.4
        warning.append(b.obj("Ember%d" % i, (math.cos(a) * ZONE_RADIUS * 0.55, math.sin(a) * ZONE_RADIUS * 0.55, 0.45),
                             [shape(GLOW, 2, lit=False, additive=True, radius=0.9, fillColor=DANGER + [0.22],
                                    falloff=2.2)]))
    warning.append(b.obj("Dread", (0, 0, 0.6), [shape(GLOW, 1, lit=False, additive=True, radius=ZONE_RADIUS * 1.1,
                                                       fillColor=[0.5, 0.03, 0.06, 0.12], falloff=2.6)]))
    root["components"] = [
        {"type": "CircleCollider2D", "radius": ZONE_RADIUS, "isTrigger": True},
        {"type": "Monster", "anim": {"ref": model["id"]}, "monsterFront": {"ref": front["id"]},
         "mouthCollider": {"ref": mouth["id"]}, "mouthCenter": {"ref": center["id"]}, "difficultyTrigger": 0,
         "rarity": 0.0, "upperJaw": {"ref": upper["id"]}, "lowerJaw": {"ref": lower["id"]},
         "upperJawRef": {"ref": upper_ref["id"]}, "lowerJawRef": {"ref": lower_ref["id"]},
         "JawParticles": {"ref": particles["id"]}},
    ]
    root["children"] = [mouth, front, upper, lower, particles] + warning
    return {"objects": [root]}


def attack_clip():
    """The jaws' references: waiting apart, closing at 1.35 s, sinking with their catch from 1.85 s."""
    def ref(path, sign):
        return [
            {"path": path, "property": "localPosition.y",
             "keys": [[0, sign * JAW_OPEN], [1.0, sign * JAW_OPEN], [1.25, sign * JAW_OPEN * 1.1],
                      [1.4, sign * JAW_SHUT], [1.85, sign * JAW_SHUT], [2.85, sign * JAW_SHUT * 0.6]]},
            {"path": path, "property": "localPosition.z",
             "keys": [[0, 0.0], [1.85, 0.0], [2.85, SINK_DEPTH], [6.85, SINK_DEPTH]]},
        ]
    curves = ref("UpperJawRef", 1.0) + ref("LowerJawRef", -1.0) + [
        {"path": "Maw", "property": "localScale.x", "keys": [[0, 0.2], [1.0, 1.0], [1.35, 1.2], [1.6, 0.3], [2.0, 0.0]]},
        {"path": "Maw", "property": "localScale.y", "keys": [[0, 0.2], [1.0, 1.0], [1.35, 1.2], [1.6, 0.3], [2.0, 0.0]]},
    ]
    return {"wrapMode": "once", "length": 6.85, "curves": curves}


def swim_start_clip():
    """The squid pulls its mantle in and darts off."""
    return {"wrapMode": "once", "length": 1.2, "curves": [
        {"path": "Model", "property": "localScale.x", "keys": [[0, 1.0], [0.3, 0.8], [0.6, 1.1], [1.2, 1.0]]},
        {"path": "Model", "property": "localScale.y", "keys": [[0, 1.0], [0.3, 1.15], [0.6, 0.9], [1.2, 1.0]]},
    ]}


def write(folder, name, data):
    with open(os.path.join(folder, name + ".json"), "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def main():
    write(TEMPLATES, "MonsterZone", zone())
    write(ANIMATIONS, "attack_1", attack_clip())
    write(ANIMATIONS, "swimStart", swim_start_clip())
    print("MonsterZone, attack_1, swimStart")


if __name__ == "__main__":
    main()
