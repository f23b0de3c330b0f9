#!/usr/bin/env python3
"""Writes the templates of the life in the walls and the water that the swimming-creature generator does
not make: the sand worm in its burrow, the sessile plants, polyps and sponges of the game database, the
toxic and ink clouds they and the fish release, the ambient creatures placed in the chunks (the
carnivorous plant, the cave worm, the jaw trap, the fish mouth, flocks), the predator fish and the
mini-submarine, and their clips (content/animations).

Sessile life stands on the rock: its spawn point lies in the water cell beside the rock, so the rock
surface is about 0.6 m below the template's origin and its up axis points away from the rock. Run from
the repository root after changing the table or the game database:

    python3 tools/fishgen/life_templates.py
"""
import json
import math
import os
import sys

from fish_templates import (build as build_fish, Builder, shape, pt, rgb, mask, CIRCLE, ELLIPSE, POLYGON, BLOB, GLOW, WALLS, PLAYER,
                            BOULDERS, BLOCKER, SMALL_FISH, HUNTERS, NO_PREDATORS)

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATABASE = os.path.join(ROOT, "content", "database", "lifeforms.json")
TEMPLATES = os.path.join(ROOT, "content", "templates")
ANIMATIONS = os.path.join(ROOT, "content", "animations")

PLAYER_TRIGGERS = 11
GROUND = -0.6  # the rock surface under a sessile spawn point
FIXED_BEACON = 10

# Looks of the sessile lifeforms. kind: fronds (swaying leaves), tuft (short blades), polyps (folding
# crowns), colony (pulsing glow dots), sponge (a barrel with a breathing lip), coral (branches), sting
# (a stinging polyp that releases a toxic cloud), worm (the sand worm's burrow).
SESSILE = {
    "Kutukuura": dict(kind="worm", hue=12),
    "Nagaratua": dict(kind="fronds", hue=150, height=1.5, leaves=5, glow=None),
    "Iatukuwetu": dict(kind="tuft", hue=110, height=0.45, leaves=7, glow=(0.6, 1.0, 0.6)),
    "Ringamariko": dict(kind="polyps", hue=320, height=0.7, leaves=9, glow=(1.0, 0.6, 0.9)),
    "Nenewiti": dict(kind="tuft", hue=175, height=0.6, leaves=5, glow=None, thin=True),
    "Nikaukau": dict(kind="fronds", hue=200, height=1.1, leaves=4, glow=None, broad=True),
    "Mamaitapu": dict(kind="colony", hue=190, height=0.35, leaves=9, glow=(0.5, 1.0, 1.0)),
    "Areongero": dict(kind="sponge", hue=35, height=0.8, glow=None),
    "Harorekino": dict(kind="sting", hue=95, height=0.5, leaves=8, glow=(0.7, 1.0, 0.3)),
    "Mahanahae": dict(kind="fronds", hue=18, height=1.0, leaves=6, glow=(1.0, 0.6, 0.3), marker="Sunflower"),
    "Ramamate": dict(kind="tuft", hue=265, height=0.55, leaves=6, glow=(0.75, 0.6, 1.0),
                     marker="ReactiveSessile"),
    "Totokupiapia": dict(kind="coral", hue=345, height=0.9, leaves=6, glow=None, marker="ReactiveSessile"),
}
# The plantern (Ramapingore) comes with the level decorations; the giant anemone is placed by the layouts.
PLACED_ONLY = ("Humenganui",)


def clip(length, curves, wrap="loop"):
    return {"wrapMode": wrap, "length": length,
            "curves": [{"path": p, "property": prop, "keys": [[round(t, 4), round(v, 4)] for t, v in keys]}
                       for p, prop, keys in curves]}


def sine_keys(length, amplitude, base=0.0, steps=8, phase=0.0):
    return [(length * i / steps, base + amplitude * math.sin(2 * math.pi * i / steps + phase)) for i in range(steps + 1)]


def clips():
    """The clips of these templates, by file name. Paths are from the object that plays them."""
    out = {
        # Plants lean to and fro about their foot.
        "sway": clip(4.0, [("Model/Body/Pose", "localEulerAngles.z", sine_keys(4.0, 7.0))]),
        # The giant anemone's crown: tucked in while closed, spread while open.
        "idleClosed": clip(3.0, [("Model/Body/Pose/Crown", "localScale.y", sine_keys(3.0, 0.03, 0.35))]),
        "open": clip(0.9, [("Model/Body/Pose/Crown", "localScale.y", [(0, 0.35), (0.5, 1.1), (0.9, 1.0)]),
                           ("Model/Body/Pose/Crown", "localScale.x", [(0, 0.7), (0.6, 1.05), (0.9, 1.0)])], "once"),
        "idleOpen": clip(3.0, [("Model/Body/Pose/Crown", "localScale.y", sine_keys(3.0, 0.05, 1.0)),
                               ("Model/Body/Pose/Crown", "localEulerAngles.z", sine_keys(3.0, 4.0))]),
        "close": clip(0.7, [("Model/Body/Pose/Crown", "localScale.y", [(0, 1.0), (0.4, 0.3), (0.7, 0.35)]),
                            ("Model/Body/Pose/Crown", "localScale.x", [(0, 1.0), (0.7, 0.7)])], "once"),
    }
    # The predator fish: four ways of waking and four strokes, each a bend of the body and a flick of
    # the tail.
    for i in range(1, 5):
        out["idleStart_%d" % i] = clip(0.8 + 0.1 * i, [
            ("Model/Body/Pose", "localEulerAngles.z", [(0, 0), (0.3, (-1) ** i * (4 + i)), (0.8 + 0.1 * i, 0)]),
            ("Model/Body/Pose", "localScale.y", [(0, 0.9), (0.4, 1.04), (0.8 + 0.1 * i, 1.0)])], "once")
        out["swim_%d" % i] = clip(0.5, [
            ("Model/Body/Pose", "localEulerAngles.z", [(0, 0), (0.12, (-1) ** i * (10 + 2 * i)), (0.3, -(-1) ** i * 6),
                                                       (0.5, 0)]),
            ("Model/Body/Pose/Hull", "material._SwimPhase", [(0, 0), (0.5, 3.1416 * (1 + i % 2))])], "once")
    return out


def frond_points(h, w, bend, steps=6):
    """A leaf from its foot at the origin, curving by `bend`."""
    left, right = [], []
    for i in range(steps + 1):
        t = i / steps
        x = bend * h * t * t
        half = w * math.sin(math.pi * min(1.0, t * 1.1)) * (1.0 - 0.6 * t) + 0.005
        left.append(pt(x - half, h * t))
        right.append(pt(x + half, h * t))
    return left + right[::-1]


def discovery(name):
    return {"type": "Discovery", "selectedLifeform": name, "discoveryMethod": FIXED_BEACON}


def glow_obj(b, name, at, radius, color, alpha=0.6, order=12):
    return b.obj(name, at, [shape(GLOW, order, lit=False, additive=True, radius=radius, fillColor=list(color) + [alpha],
                                  falloff=1.8)])


def cloud(b, name, color, radius, rate=40, at=(0, 0, -0.05)):
    """A soft particle cloud, off until a release switches it on."""
    return b.obj(name, at, [{
        "type": "ParticleSystem", "lit": False, "blendMode": 2, "playOnAwake": True, "looping": True,
        "emissionEnabled": False, "rateOverTime": rate, "startLifetime": [1.2, 2.2], "startSpeed": [0.2, 0.8],
        "startSize": [0.25, 0.6], "startColor": list(color) + [0.35], "shapeType": 1, "shapeRadius": radius,
        "sizeOverLifetimeEnd": 2.2, "colorOverLifetimeEnd": [1, 1, 1, 0], "maxParticles": 80}])


def sessile_plant(name, variant, look):
    b = Builder()
    seed = sum(ord(c) for c in name) + 31 * (variant or 0)
    hue = look["hue"] + (variant or 0) * 14
    H = look.get("height", 0.8) * (1.0 + 0.12 * (variant or 0))
    kind = look["kind"]
    fill = rgb(hue, 0.55, 0.42)
    rim = rgb(hue + 12, 0.35, 0.8, 0.8)
    root = b.obj(name + ("" if variant is None else str(variant)), layer=HUNTERS if kind == "sting" else 14)
    pose = b.obj("Pose")
    parts = []
    comps = []
    extra = []
    n = look.get("leaves", 5)
    if kind in ("fronds", "tuft"):
        w = (0.16 if look.get("broad") else 0.07) * H if kind == "fronds" else 0.05 * H
        if look.get("thin"):
            w *= 0.5
        for i in range(n):
            a = (i - (n - 1) / 2) / max(1, n - 1)
            bend = a * (0.5 if kind == "fronds" else 0.9) + 0.08 * math.sin(seed + i)
            h = H * (0.7 + 0.3 * math.cos(a * 2.2) + 0.05 * math.sin(seed * 3 + i))
            parts.append(b.obj("Leaf%d" % i, (a * 0.18, 0, 0.002 * i), [
                shape(POLYGON, 2 + i % 2, points=frond_points(h, w, bend), fillColor=rgb(hue + 6 * a, 0.55, 0.38 + 0.1 * (i % 2)),
                      rimColor=rim, rimWidth=0.018)]))
            if look.get("glow") and i % 2 == 0:
                parts.append(glow_obj(b, "Glow%d" % i, (a * 0.18 + bend * h, h, -0.01), 0.09 * H + 0.05, look["glow"], 0.55))
    elif kind == "coral":
        for i in range(n):
            a = (i - (n - 1) / 2) / max(1, n - 1)
            h = H * (0.6 + 0.4 * math.cos(a * 1.8))
            parts.append(b.obj("Branch%d" % i, (a * 0.25, 0, 0.003 * i), [
                shape(POLYGON, 2, points=frond_points(h, 0.045, a * 0.7), fillColor=fill, rimColor=rim, rimWidth=0.02)],
                children=[b.obj("Tip", (a * 0.7 * h, h, -0.004), [shape(CIRCLE, 3, radius=0.05, fillColor=rgb(hue, 0.3, 0.75))])]))
        # The crust is solid: the jellyfish bumps into it.
        comps.append({"type": "PolygonCollider2D", "points": [pt(-0.3, GROUND), pt(-0.12, GROUND + H * 0.6),
                                                               pt(0.12, GROUND + H * 0.6), pt(0.3, GROUND)]})
        root["tag"] = "Wall"
    elif kind == "colony":
        for i in range(n):
            x = 0.42 * ((i + 0.5) / n - 0.5) * 2
            y = H * (0.3 + 0.5 * abs(math.sin(seed + 1.7 * i)))
            parts.append(b.obj("Polyp%d" % i, (x, y * 0.5, 0.002 * i), [
                shape(ELLIPSE, 2, size=[0.09, y], fillColor=fill, rimColor=rim, rimWidth=0.012)],
                children=[glow_obj(b, "Light", (0, y * 0.5, -0.005), 0.08, look["glow"], 0.75)]))
        parts.append(b.obj("Hull", (0, 0.02, -0.003), [shape(ELLIPSE, 4, size=[0.9, 0.14], fillColor=rgb(hue, 0.4, 0.25))]))
        comps.append({"type": "Blob", "thisAnimation": {"ref": root["id"]}})
    elif kind == "sponge":
        parts.append(b.obj("Barrel", (0, H * 0.5, 0), [shape(BLOB, 2, size=[0.5, H], radius=H / 2, fillColor=fill,
                                                             coreColor=rgb(hue, 0.5, 0.55), rimColor=rim, rimWidth=0.03,
                                                             wobble=0.05, wobbleLobes=5, wobbleSpeed=0.6,
                                                             wobbleSeed=seed % 7)]))
        for i in range(4):
            parts.append(b.obj("Pore%d" % i, (0.12 * math.sin(i * 2.3), H * (0.25 + 0.15 * i), -0.004),
                               [shape(CIRCLE, 3, radius=0.03, fillColor=rgb(hue, 0.6, 0.15))]))
        # The lip at the top breathes open and shut for ever.
        parts.append(b.obj("Lip", (0, H * 0.95, -0.006), [
            shape(ELLIPSE, 4, size=[0.36, 0.14], fillColor=rgb(hue, 0.6, 0.12), rimColor=rim, rimWidth=0.03),
            {"type": "FishMouthMovement", "movementDuration": 2.2, "movementAmplitude": 55.0}]))
    elif kind in ("polyps", "sting"):
        stalk_h = H * 0.45
        parts.append(b.obj("Stalk", (0, 0, 0), [shape(POLYGON, 2, points=[pt(-0.06, 0), pt(-0.04, stalk_h),
                                                                          pt(0.04, stalk_h), pt(0.06, 0)],
                                                      fillColor=fill, rimColor=rim, rimWidth=0.015)]))
        crown = []
        for i in range(n):
            a = math.pi * (i + 0.5) / n
            tip = (math.cos(a) * H * 0.55, math.sin(a) * H * 0.5)
            crown.append(b.obj("Tentacle%d" % i, (0, 0, 0.001 * i), [
                shape(POLYGON, 3, points=[pt(-0.02, 0), pt(tip[0] * 0.5 - 0.02, tip[1] * 0.6), pt(tip[0], tip[1]),
                                          pt(tip[0] * 0.5 + 0.02, tip[1] * 0.6), pt(0.02, 0)],
                      fillColor=rgb(hue, 0.5, 0.55), rimColor=rim, rimWidth=0.01)],
                children=[glow_obj(b, "Tip", (tip[0], tip[1], -0.003), 0.06, look["glow"], 0.7)]))
        # The crown lies across the depth axis inside its part, so that the part's fold turns it from
        # spread (seen at 25 degrees) to shut (edge on).
        half = n // 2
        # The stinging polyp never folds: its crown stays spread.
        fold = 90 if kind == "polyps" else 0
        top = b.obj("Top", (0, stalk_h, -0.002), children=[b.obj("Crown", rotation=[fold, 0, 0] if fold else None,
                                                                  children=crown[:half])])
        low = b.obj("Low", (0, stalk_h, -0.001), children=[b.obj("Crown", rotation=[-fold, 0, 0] if fold else None,
                                                                 children=crown[half:])])
        parts += [top, low]
        parts.append(glow_obj(b, "Heart", (0, stalk_h, -0.01), 0.16, look["glow"], 0.35))
        # The sensing trigger sits on the root, where the polyp's component hears it; only the jellyfish
        # reaches its layer.
        root["layer"] = PLAYER_TRIGGERS
        comps.append({"type": "CircleCollider2D", "isTrigger": True, "radius": round(H * 0.75, 3),
                      "offset": [0, round(GROUND + stalk_h, 3)]})
        if kind == "polyps":
            comps.append({"type": "Zoanthid", "topPart": {"ref": top["id"]}, "lowPart": {"ref": low["id"]}})
        else:
            emit = cloud(b, "ToxicCloud", (0.55, 0.9, 0.25), 0.3, at=(0, GROUND + stalk_h, -0.05))
            extra.append(emit)
            comps.append({"type": "ReleaseToxins", "emitters": [{"ref": emit["id"]}],
                          "minimumInterval": 6.0, "emissionDuration": 4.0, "toxicZone": "ToxicZone"})
            # The stinging crown itself: a touch hurts and poisons by the jellyfish's own rule.
            extra.append(b.obj("Sting", (0, GROUND + stalk_h, 0),
                               [{"type": "CircleCollider2D", "radius": round(H * 0.3, 3)}], tag="Toxic", layer=HUNTERS))
    pose["children"] = parts
    model = b.obj("Model", (0, GROUND, 0), children=[b.obj("Body", children=[pose])])
    anim_clip = "idle" if kind == "colony" else "sway"
    if kind in ("fronds", "tuft", "colony", "polyps", "sting"):
        comps.insert(0, {"type": "Animation", "clip": anim_clip, "clips": [anim_clip]})
        if comps[-1].get("type") == "Blob":
            comps[-1]["thisAnimation"] = {"ref": root["id"]}
    if look.get("marker"):
        comps.append({"type": look["marker"]})
    comps.append(discovery(name))
    root["components"] = comps
    root["children"] = [model] + extra
    return {"objects": [root]}


def toxic_zone():
    b = Builder()
    root = b.obj("ToxicZone", tag="Toxic", layer=PLAYER_TRIGGERS, components=[
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 1.2}], children=[
        glow_obj(b, "Haze", (0, 0, -0.05), 1.6, (0.55, 0.9, 0.2), 0.22, 20),
        glow_obj(b, "Core", (0, 0, -0.06), 0.7, (0.7, 1.0, 0.3), 0.25, 21)])
    return {"objects": [root]}


def ink_area():
    b = Builder()
    # A blot of ink that hides the fish from what hunts it: it blocks the hunters' sight lines.
    root = b.obj("InkArea", layer=BLOCKER, components=[{"type": "CircleCollider2D", "isTrigger": True, "radius": 0.9}],
                 children=[b.obj("Ink", (0, 0, -0.05), [shape(BLOB, 25, size=[2.0, 1.7], radius=0.95,
                                                               fillColor=[0.02, 0.02, 0.05, 0.85], softness=0.7,
                                                               wobble=0.12, wobbleLobes=5, wobbleSpeed=1.2,
                                                               wobbleSeed=3)])])
    return {"objects": [root]}


def kutukuura(config):
    """The sand worm: a burrow in the rock, a chain of bodies (base, two neck links, head, two claws) that
    never touch the rock, and the hide-out trigger at the burrow's mouth where what it drags in dies."""
    b = Builder()
    S = 0.25               # the worm object's scale: its local axis is the burrow, 4.2 local units ~ 1 m
    BOTTOM = -1.25         # the burrow's end, below the surface
    LINK = 0.3             # neck links (m)
    flesh = rgb(8, 0.55, 0.35)
    flesh_rim = rgb(30, 0.5, 0.85, 0.8)
    chitin = rgb(45, 0.25, 0.85)

    def local(d):
        return (-d / S, 0.0, 0.0)

    def body(name, d, mass, drag, radius, parts, joints):
        comps = [{"type": "Rigidbody2D", "mass": mass, "drag": drag, "angularDrag": 4.0, "gravityScale": 0.0},
                 {"type": "CircleCollider2D", "isTrigger": True, "radius": round(radius / S, 3)}]
        return b.obj(name, local(d), comps + joints, children=parts, layer=HUNTERS)

    def bead(r, order):
        return [b.obj("Look", components=[shape(ELLIPSE, order, size=[r * 2.4 / S, r * 2 / S], fillColor=flesh,
                                                coreColor=rgb(14, 0.5, 0.5), rimColor=flesh_rim, rimWidth=0.02 / S)])]

    anchor = b.obj("Anchor", components=[{"type": "Rigidbody2D", "bodyType": 2}], layer=HUNTERS)
    # Far to the side: a rod to it keeps the base on the burrow's axis (an arc of 50 m is straight enough).
    rail = b.obj("Rail", (0, 50.0 / S, 0), [{"type": "Rigidbody2D", "bodyType": 2}], layer=HUNTERS)
    base = body("Base", 0.1, 0.3, 10.0, 0.1, bead(0.12, 3), [
        # Out of the burrow 2.4 m at most, and never through its end.
        {"type": "DistanceJoint2D", "connectedBody": {"ref": anchor["id"]}, "connectedAnchor": [0, 0],
         "autoConfigureConnectedAnchor": False, "autoConfigureDistance": False, "maxDistanceOnly": True,
         "distance": 2.4, "minDistance": 0.1},
        {"type": "DistanceJoint2D", "connectedBody": {"ref": rail["id"]}, "connectedAnchor": [0, 0],
         "autoConfigureConnectedAnchor": False}])

    def rod(other):
        return [{"type": "DistanceJoint2D", "connectedBody": {"ref": other["id"]}, "autoConfigureDistance": False,
                 "distance": LINK}]

    neck1 = body("Neck1", 0.1 + LINK, 0.08, 4.0, 0.09, bead(0.11, 4), rod(base))
    neck2 = body("Neck2", 0.1 + 2 * LINK, 0.08, 4.0, 0.09, bead(0.105, 5), rod(neck1))
    eyes = [b.obj("Eye%d" % i, (-0.06 / S, s * 0.055 / S, -0.01), [shape(CIRCLE, 8, radius=0.018 / S, fillColor=[1.0, 0.55, 0.2, 1])],
                  children=[glow_obj(b, "Glint", (0, 0, -0.002), 0.06 / S, (1.0, 0.45, 0.15), 0.55)]) for i, s in enumerate((1, -1))]
    head = body("Head", 0.1 + 3 * LINK, 0.15, 3.0, 0.09, bead(0.11, 6) + eyes, rod(neck2))

    def claw(name, side):
        # A curved hook from the head's front, its point toward the axis.
        pts = [pt(0, 0), pt(-0.09 / S, side * 0.03 / S), pt(-0.17 / S, side * 0.005 / S), pt(-0.2 / S, -side * 0.02 / S),
               pt(-0.12 / S, side * 0.012 / S), pt(-0.03 / S, -side * 0.02 / S)]
        lo, hi = (-25, 30) if side > 0 else (-30, 25)
        return b.obj(name, (-(0.1 + 3 * LINK + 0.07) / S, side * 0.05 / S, -0.005), [
            {"type": "Rigidbody2D", "mass": 0.03, "drag": 2.0, "angularDrag": 2.0, "gravityScale": 0.0},
            {"type": "CircleCollider2D", "isTrigger": True, "radius": round(0.03 / S, 3)},
            {"type": "HingeJoint2D", "connectedBody": {"ref": head["id"]}, "useLimits": True, "lowerAngle": lo,
             "upperAngle": hi}], children=[b.obj("Look", components=[
                 shape(POLYGON, 7, points=pts, fillColor=chitin, rimColor=[1.0, 0.9, 0.7, 0.9], rimWidth=0.01 / S)])],
            layer=HUNTERS)

    left, right = claw("LeftClaw", 1), claw("RightClaw", -1)
    # Just behind the rock's plane, so that the rock hides what lies in the burrow.
    worm = b.obj("Worm", (0, BOTTOM, 0.05), [{
        "type": "BobbitWorm", "baseRigidbody": {"ref": base["id"]}, "headRigidbody": {"ref": head["id"]},
        "leftClawRigidbody": {"ref": left["id"]}, "rightClawRigidbody": {"ref": right["id"]}, "speed": 1.2,
        "preyLayers": mask(PLAYER), "obstacleLayers": mask(WALLS, BOULDERS)}],
        children=[anchor, rail, base, neck1, neck2, head, left, right], rotation=[0, 0, -90], scale=[S, S, S])
    # The burrow's rim hides the head while it waits; it is drawn over the worm.
    mound = b.obj("Burrow", (0, GROUND, -0.02), [shape(ELLIPSE, 20, size=[1.1, 0.55], fillColor=rgb(35, 0.35, 0.3),
                                                       rimColor=rgb(40, 0.3, 0.55, 0.8), rimWidth=0.04)],
                  children=[b.obj("Hole", (0, 0.12, -0.001), [shape(ELLIPSE, 21, size=[0.42, 0.16],
                                                                    fillColor=[0.02, 0.01, 0.01, 1], softness=0.3)]),
                            b.obj("Grains", (0, 0.05, -0.002), [shape(ELLIPSE, 22, size=[0.9, 0.12],
                                                                     fillColor=rgb(38, 0.3, 0.38), softness=0.5)])])
    # What the claws drag down to the rim does not come back. The trigger barely rises out of the rock:
    # only a jellyfish pressed onto the burrow's mouth reaches it, not one swimming past.
    hideout = b.obj("BobbitHideOut", (0, GROUND + 0.05, 0), children=[
        b.obj("Jaws", components=[{"type": "CircleCollider2D", "isTrigger": True, "radius": 0.3}], tag="Deadly",
              layer=PLAYER_TRIGGERS)])
    root = b.obj("Kutukuura", components=[discovery("Kutukuura")], children=[worm, mound, hideout])
    return {"objects": [root]}


def predator():
    """The predator fish: the swimming creatures' model on a body of its own brain, with venomous jaws
    (a toxic touch hurts and poisons by the jellyfish's own rule)."""
    look = dict(kind="angular", hue=355, length=1.25, height=0.55, teeth=9, eye=(1.0, 0.25, 0.2), death="Shark",
                fangs=True)
    config = {"speed": 4.0, "visionRange": 7.0, "attackDamage": 0.0, "timeBetweenAttacks": [0, 0]}
    t = build_fish("Predator", None, config, look)
    root = t["objects"][0]
    comps = root["components"]
    anim = next(c for c in comps if c["type"] == "Animation")
    anim.update({"clip": "idle", "clips": ["idle"] + ["idleStart_%d" % i for i in range(1, 5)] +
                 ["swim_%d" % i for i in range(1, 5)]})
    body = next(c for c in comps if c["type"] == "Rigidbody2D")
    body.update({"drag": 1.2, "fixedRotation": True})
    # No brain tilts its model: it lies turned so that its head (-forward) points along the predator's
    # heading, the X axis it swims and turns by, and the swim model faces and mirrors it from there.
    model = next(c for c in root["children"] if c["name"] == "Model")
    model["rotation"] = [0, -90, 0]
    fish = next(c for c in comps if c["type"] == "Fish")
    comps[comps.index(fish)] = {"type": "Predator", "swimForce": 5.0, "activationRange": 9.0, "visionRange": 8.0,
                                "wallsLayer": mask(WALLS), "anim": {"ref": root["id"]}}
    b = Builder()
    b.next_id = 1000
    root["children"].append(b.obj("Jaws", (0.62, -0.03, 0), [{"type": "CircleCollider2D", "radius": 0.16}],
                                  tag="Toxic", layer=HUNTERS))
    return t


def mini_sub():
    """The mini-submarine: a rounded hull with a lit window, two propellers on a tilting motor mount, a
    bubble trail and the light zone it shines on the jellyfish it sees."""
    b = Builder()
    steel = rgb(200, 0.18, 0.42)
    rim = rgb(190, 0.2, 0.85, 0.8)
    warm = (1.0, 0.85, 0.5)
    props = []
    for name, x in (("LeftPropeller", -0.16), ("RightPropeller", 0.16)):
        props.append(b.obj(name, (x, 0, -0.01), [shape(POLYGON, 9, points=[pt(-0.09, 0.015), pt(0.09, -0.015),
                                                                           pt(0.09, 0.015), pt(-0.09, -0.015)],
                                                       fillColor=[0.75, 0.8, 0.82, 1])]))
    motors = b.obj("Motors", (-0.55, 0, 0.01), [shape(ELLIPSE, 8, size=[0.2, 0.34], fillColor=rgb(210, 0.2, 0.3),
                                                      rimColor=rim, rimWidth=0.015)], children=props)
    window = b.obj("Window", (0.28, 0.06, -0.01), [shape(CIRCLE, 6, radius=0.12, fillColor=[0.95, 0.85, 0.55, 1],
                                                          lit=False)],
                   children=[glow_obj(b, "Glow", (0, 0, -0.002), 0.4, warm, 0.5, 7)])
    model = b.obj("Model", children=[
        b.obj("Hull", components=[shape(ELLIPSE, 4, size=[1.2, 0.55], fillColor=steel, coreColor=rgb(200, 0.15, 0.6),
                                        rimColor=rim, rimWidth=0.03)]),
        b.obj("Fin", (-0.1, 0.3, 0.005), [shape(POLYGON, 3, points=[pt(-0.2, 0), pt(0.05, 0.16), pt(0.18, 0)],
                                                 fillColor=rgb(205, 0.2, 0.32))]),
        window, motors,
        glow_obj(b, "Lamp", (0.62, -0.05, -0.01), 0.18, warm, 0.9, 8)])
    look = b.obj("Look", children=[model])
    bubbles = b.obj("Bubbles", (-0.7, 0, 0.02), [{
        "type": "ParticleSystem", "lit": False, "blendMode": 2, "playOnAwake": True, "looping": True,
        "emissionEnabled": False, "rateOverTime": 16, "startLifetime": [0.6, 1.2], "startSpeed": [0.2, 0.5],
        "startSize": [0.03, 0.08], "startColor": [0.75, 0.9, 1.0, 0.5], "simulationSpace": 1, "shapeType": 1,
        "shapeRadius": 0.08, "sizeOverLifetimeEnd": 0.4, "colorOverLifetimeEnd": [1, 1, 1, 0], "maxParticles": 30}])
    # The beam it shines on the jellyfish: a light zone the jellyfish recovers in.
    light = b.obj("LightZone", (0.0, 0, -0.03), [{"type": "CircleCollider2D", "isTrigger": True, "radius": 1.6},
                                                  shape(GLOW, 1, lit=False, additive=True, radius=2.2,
                                                        fillColor=list(warm) + [0.18], falloff=2.0)],
                  tag="LightZone", layer=PLAYER_TRIGGERS, active=False)
    root = b.obj("MiniSub", layer=HUNTERS, components=[
        {"type": "Rigidbody2D", "mass": 0.2, "drag": 2.0, "angularDrag": 4.0, "gravityScale": 0.0, "fixedRotation": True},
        {"type": "CircleCollider2D", "radius": 0.3},
        {"type": "MiniSub", "lightZone": {"ref": light["id"]}, "subLookTransform": {"ref": look["id"]},
         "subAnimTransform": {"ref": model["id"]}, "motors": {"ref": motors["id"]},
         "leftPropeller": {"ref": props[0]["id"]}, "rightPropeller": {"ref": props[1]["id"]},
         "propulsionBubbles": {"ref": bubbles["id"]}, "activationRange": 9.0, "obstacleLayers": mask(WALLS, BOULDERS)}],
        children=[look, bubbles, light])
    return {"objects": [root]}


def glimmer():
    """A flock member: a small glowing fish of the background, its head along its forward (depth) axis
    so that the flock's 3D turns show it side on."""
    b = Builder()
    glow = (0.55, 0.95, 1.0)
    model = b.obj("Model", rotation=[0, -90, 0], children=[
        b.obj("Hull", components=[shape(ELLIPSE, 2, size=[0.3, 0.12], fillColor=rgb(190, 0.4, 0.45),
                                        rimColor=rgb(185, 0.3, 0.9, 0.8), rimWidth=0.015)]),
        b.obj("Tail", (-0.15, 0, 0.002), [shape(POLYGON, 1, points=[pt(0, 0), pt(-0.09, 0.06), pt(-0.09, -0.06)],
                                                fillColor=rgb(195, 0.4, 0.4))]),
        glow_obj(b, "Glow", (0.03, 0, -0.005), 0.16, glow, 0.45, 3)])
    root = b.obj("Glimmer", layer=30, components=[{"type": "FlockAgent"}], children=[model])
    return {"objects": [root]}


def flock_anchor():
    b = Builder()
    root = b.obj("GlimmerFlock", components=[{
        "type": "FlockController", "flockCreature": "Glimmer", "numberOfAgents": 9, "minSpeed": 1.6,
        "maxSpeed": 2.8, "minDamping": 1.5, "maxDamping": 3.0, "zPositionMin": 2.0, "zPositionMax": 5.0,
        "positionRadius": 5.0, "waypointRadius": 3.0, "waypointDistance": 0.8, "randomPositionTimer": 9.0}])
    return {"objects": [root]}


def giant_anemone():
    """The giant anemone: a refuge whose crown opens while something is inside; the hunters' sight of the
    jellyfish ends at its blocker."""
    b = Builder()
    hue = 300
    crown = []
    n = 13
    for i in range(n):
        a = math.pi * (0.08 + 0.84 * i / (n - 1))
        tip = (math.cos(a) * 1.3, math.sin(a) * 1.5)
        crown.append(b.obj("Arm%d" % i, (0, 0, 0.001 * i), [
            shape(POLYGON, 3 + i % 2, points=[pt(-0.05, 0), pt(tip[0] * 0.5 - 0.06, tip[1] * 0.55), pt(tip[0], tip[1]),
                                              pt(tip[0] * 0.5 + 0.06, tip[1] * 0.55), pt(0.05, 0)],
                  fillColor=rgb(hue + 8 * math.sin(i), 0.5, 0.5), rimColor=rgb(hue, 0.3, 0.9, 0.8), rimWidth=0.02)],
            children=[glow_obj(b, "Tip", (tip[0], tip[1], -0.003), 0.12, (1.0, 0.55, 0.95), 0.6)]))
    pose = b.obj("Pose", children=[
        b.obj("Column", components=[shape(POLYGON, 2, points=[pt(-0.35, 0), pt(-0.28, 0.55), pt(0.28, 0.55), pt(0.35, 0)],
                                          fillColor=rgb(hue, 0.4, 0.3), rimColor=rgb(hue, 0.3, 0.7, 0.8), rimWidth=0.03)]),
        b.obj("Crown", (0, 0.5, 0.002), children=crown, scale=[0.7, 0.35, 1]),
        glow_obj(b, "Heart", (0, 0.6, -0.01), 0.5, (1.0, 0.6, 0.95), 0.3)])
    model = b.obj("Model", (0, GROUND, 0), children=[b.obj("Body", children=[pose])])
    blocker = b.obj("Refuge", (0, GROUND + 0.9, 0), [{"type": "CircleCollider2D", "isTrigger": True, "radius": 1.3}],
                    layer=BLOCKER)
    root = b.obj("Humenganui", layer=PLAYER_TRIGGERS, components=[
        {"type": "Animation", "clip": "idleClosed", "clips": ["idleClosed", "open", "idleOpen", "close"]},
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 1.5, "offset": [0, GROUND + 0.9]},
        {"type": "Anemone"},
        discovery("Humenganui")], children=[model, blocker])
    root["components"][2]["thisAnimation"] = {"ref": root["id"]}
    return {"objects": [root]}


def carnivorous_plant():
    """Two toothed jaws on hinges over a stem; they close on the jellyfish inside them."""
    b = Builder()
    hue = 105
    stem = b.obj("Stem", (0, GROUND, 0), [shape(POLYGON, 2, points=[pt(-0.08, 0), pt(-0.05, 0.5), pt(0.05, 0.5), pt(0.08, 0)],
                                                fillColor=rgb(hue, 0.5, 0.3), rimColor=rgb(hue, 0.3, 0.7, 0.8),
                                                rimWidth=0.02)])
    base = b.obj("Base", (0, GROUND + 0.5, 0), [{"type": "Rigidbody2D", "bodyType": 2}])

    def jaw(name, side, lo, hi):
        teeth = [pt(0, 0)]
        for i in range(6):
            y0 = 0.1 + 0.12 * i
            teeth += [pt(-side * 0.07, y0 + 0.06), pt(0, y0 + 0.12)]
        lobe = [pt(0, 0), pt(side * 0.35, 0.25), pt(side * 0.38, 0.65), pt(side * 0.12, 0.88), pt(0, 0.86)]
        return b.obj(name, (0, GROUND + 0.5, 0), [
            {"type": "Rigidbody2D", "mass": 0.2, "drag": 1.0, "angularDrag": 3.0, "gravityScale": 0.0},
            {"type": "PolygonCollider2D", "points": lobe},
            {"type": "HingeJoint2D", "connectedBody": {"ref": base["id"]}, "useLimits": True, "lowerAngle": lo,
             "upperAngle": hi}], children=[
            b.obj("Lobe", components=[shape(POLYGON, 3, points=lobe, fillColor=rgb(hue - 10, 0.55, 0.4),
                                            rimColor=rgb(20, 0.6, 0.8, 0.9), rimWidth=0.03)]),
            b.obj("Teeth", (0, 0, -0.002), [shape(POLYGON, 4, points=teeth + [pt(0, 0.86)], fillColor=[0.92, 0.9, 0.75, 1])]),
            glow_obj(b, "Nectar", (side * 0.15, 0.5, -0.004), 0.12, (1.0, 0.5, 0.6), 0.5)], layer=14)

    # The hinge reads the jaw's turn against the stem's: the left jaw opens to +50 and shuts at +1, never
    # below 0, where its opening test (an angle read in [0, 360)) would hold it shut for good.
    left = jaw("LeftJaw", -1, -50, -1)
    right = jaw("RightJaw", 1, 1, 50)
    # The inside of the jaws: the plant hears the jellyfish come and go there.
    root = b.obj("CarnivorousPlant", layer=PLAYER_TRIGGERS, components=[
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.35, "offset": [0, GROUND + 0.95]},
        {"type": "CarnivorousPlant", "leftJaw": {"ref": left["id"]}, "rightJaw": {"ref": right["id"]}}],
                 children=[stem, base, left, right])
    return {"objects": [root]}


def cave_worm():
    """A pale worm in a hole of the rock behind the play: disturbed, it shoots out toward the viewer."""
    b = Builder()
    segments = [b.obj("Segment%d" % i, (0, 0, -0.18 * i), [shape(CIRCLE, 3 + i, radius=0.16 - 0.012 * i,
                                                                  fillColor=rgb(30, 0.25, 0.6 - 0.04 * i),
                                                                  rimColor=rgb(30, 0.2, 0.9, 0.7), rimWidth=0.02)])
                for i in range(6)]
    pose = b.obj("Pose", children=segments + [glow_obj(b, "Eyes", (0, 0.05, -1.0), 0.1, (1.0, 0.4, 0.3), 0.7)])
    model = b.obj("Model", children=[b.obj("Body", children=[pose, b.obj("Hull", components=[
        shape(CIRCLE, 2, radius=0.2, fillColor=[0.02, 0.01, 0.02, 1])])])])
    # It faces the viewer: its forward axis points out of the rock toward the camera. Its sense of the
    # passing jellyfish lies on its own object, where its component hears it.
    worm = b.obj("Worm", (0, 0, 1.2), [{"type": "Animation", "clip": "idle", "clips": ["idle", "swim"]},
                                       {"type": "CaveWorm"},
                                       {"type": "CircleCollider2D", "isTrigger": True, "radius": 1.4}],
                 children=[model], rotation=[0, 180, 0], layer=PLAYER_TRIGGERS)
    worm["components"][1]["anim"] = {"ref": worm["id"]}
    hole = b.obj("Hole", (0, 0, 1.25), [shape(ELLIPSE, 1, size=[0.55, 0.5], fillColor=[0.01, 0.01, 0.02, 1], softness=0.4)])
    root = b.obj("CaveWorm", children=[hole, worm])
    return {"objects": [root]}


def jaw_trap():
    """Two jaws of stone on the floor, held apart until something swims between them. The trap's frame
    is tipped back so that its forward axis points up the jaws; the jaw bodies inside it turn upright
    again, and their height along that axis is their local depth."""
    b = Builder()
    stone = rgb(190, 0.3, 0.3)
    rim = rgb(185, 0.3, 0.7, 0.8)
    anchor = b.obj("Anchor", (0, GROUND + 0.8, 0), [{"type": "Rigidbody2D", "bodyType": 2}])

    def jaw(name, h, up):
        s = 1 if up else -1
        pts = [pt(-0.6, 0), pt(-0.5, s * 0.25), pt(0.5, s * 0.25), pt(0.6, 0)]
        teeth = [pt(-0.55, 0)] + [p for i in range(6) for p in (pt(-0.45 + 0.18 * i, -s * 0.14), pt(-0.36 + 0.18 * i, 0))]
        return b.obj(name, (0, 0, h), [
            {"type": "Rigidbody2D", "mass": 0.3, "drag": 4.0, "gravityScale": 0.0, "fixedRotation": True},
            {"type": "BoxCollider2D", "size": [1.2, 0.3], "offset": [0, s * 0.12]},
            {"type": "DistanceJoint2D", "connectedBody": {"ref": anchor["id"]}, "autoConfigureConnectedAnchor": False,
             "connectedAnchor": [0, 0], "autoConfigureDistance": False, "maxDistanceOnly": True,
             "distance": 0.75, "minDistance": 0.12}], rotation=[90, 0, 0], children=[
            b.obj("Stone", components=[shape(POLYGON, 3, points=pts, fillColor=stone, rimColor=rim, rimWidth=0.03)]),
            b.obj("Teeth", (0, 0, -0.002), [shape(POLYGON, 4, points=teeth + [pt(0.6, 0)], fillColor=[0.85, 0.88, 0.8, 1])])],
            layer=14)

    top = jaw("TopJaw", 0.7, True)
    bottom = jaw("BottomJaw", -0.7, False)
    bone = b.obj("Bone", (0, 0, -0.35))
    lid = b.obj("Lid", (0, 0, 0.3), children=[b.obj("Shell", rotation=[90, 0, 0], components=[
        shape(ELLIPSE, 2, size=[0.8, 0.3], fillColor=rgb(0, 0.55, 0.3), rimColor=rgb(0, 0.4, 0.7, 0.8), rimWidth=0.02)])])
    trap = b.obj("Trap", (0, GROUND + 0.8, 0), [
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.4},
        {"type": "Vahatitipa", "topJaw": {"ref": lid["id"]}, "topCollider": {"ref": top["id"]},
         "bottomJawBone": {"ref": bone["id"]}, "topJawRigidbody2D": {"ref": top["id"]},
         "bottomJawRigidbody": {"ref": bottom["id"]}, "closingForce": 6.0, "openingForce": 1.5}],
        rotation=[-90, 0, 0], children=[top, bottom, bone, lid])
    root = b.obj("Vahatitipa", children=[anchor, trap])
    return {"objects": [root]}


def rock(b, name, at, w, h):
    """A slab of rock for the test areas: a wall the jellyfish bumps into, lit at its rim."""
    pts = [pt(-w / 2, -h / 2), pt(w / 2, -h / 2), pt(w / 2, h / 2), pt(-w / 2, h / 2)]
    return b.obj(name, (at[0], at[1], 0), [
        shape(POLYGON, 0, points=pts, fillColor=[0.035, 0.07, 0.085, 1], rimColor=[0.09, 0.17, 0.19, 1], rimWidth=0.3,
              blendMode=1),
        {"type": "BoxCollider2D", "size": [w, h], "friction": 0.3}], tag="Wall", layer=WALLS)


def toxin_test_area():
    """Around the egg: a low cave whose ceiling holds a stinging polyp right above the egg, so that the
    hatching jellyfish rises into its reach and the toxic zone it releases."""
    b = Builder()
    polyp = b.obj("Harorekino", (0, 2.6, 0), rotation=[0, 0, 180])
    polyp["template"] = "Harorekino"
    root = b.obj("ToxinTestArea", children=[rock(b, "Floor", (0, -3.5), 14, 1), rock(b, "Ceiling", (0, 3.7), 14, 1),
                                            rock(b, "Left Wall", (-6.5, 0), 1, 8), rock(b, "Right Wall", (6.5, 0), 1, 8),
                                            polyp])
    return {"objects": [root]}


def life_garden_area():
    """The life of the walls side by side on two shelves around the egg, and the roaming things beside
    them: the test area for looking at them."""
    b = Builder()
    rows = (
        (-3.0, ["Kutukuura", "Nagaratua0", "Ringamariko0", "Iatukuwetu0", "Mamaitapu0", "Areongero", "Harorekino"]),
        (1.6, ["Mahanahae", "Nenewiti0", "Nikaukau", "Ramamate", "Totokupiapia", "CarnivorousPlant", "Vahatitipa"]),
    )
    children = [rock(b, "Ceiling", (0, 7.5), 30, 1)]
    for top, names in rows:
        children.append(rock(b, "Shelf %.1f" % top, (0, top - 0.5), 8.0, 1))
        for i, name in enumerate(names):
            o = b.obj(name, (-3.0 + 1.0 * i, top - GROUND, 0))
            o["template"] = name
            children.append(o)
    children.append(rock(b, "Floor", (0, -8.5), 30, 1))
    for name, at in (("Humenganui", (6.5, -8.0 - GROUND)), ("MiniSub", (2.5, 5.0)), ("Predator", (-2.5, 5.5)),
                     ("GlimmerFlock", (0, -8.0)), ("CaveWorm", (-2.5, -0.8))):
        o = b.obj(name, (at[0], at[1], 0))
        o["template"] = name
        children.append(o)
    return {"objects": [b.obj("LifeGardenArea", children=children)]}


def worm_burrow_test_start():
    """The sand worm's test scene starts the run at the entrance of a narrows chunk, whose crack holds a
    burrow."""
    b = Builder()
    return {"objects": [b.obj("WormBurrowTestStart", components=[{"type": "StartInChunk", "chunk": "U10"}])]}


def main():
    with open(DATABASE) as f:
        lifeforms = {c["lifeformName"]: c for c in json.load(f)["lifeforms"]}
    written = []

    def write(template, folder=TEMPLATES):
        name = template["objects"][0]["name"] if "objects" in template else None
        with open(os.path.join(folder, name + ".json"), "w") as f:
            json.dump(template, f, indent=1)
            f.write("\n")
        written.append(name)

    for name, look in SESSILE.items():
        config = lifeforms.get(name)
        if not config:
            sys.exit("no lifeform %s in the database" % name)
        if look["kind"] == "worm":
            write(kutukuura(config))
            continue
        variants = config.get("numberOfVariants", 0)
        for variant in (range(variants) if variants > 0 else [None]):
            write(sessile_plant(name, variant, look))
    for make in (predator, mini_sub, glimmer, flock_anchor, giant_anemone, carnivorous_plant, cave_worm, jaw_trap,
                 toxin_test_area, life_garden_area, worm_burrow_test_start):
        write(make())
    write(toxic_zone())
    write(ink_area())
    for name, c in clips().items():
        with open(os.path.join(ANIMATIONS, name + ".json"), "w") as f:
            json.dump(c, f, indent=1)
            f.write("\n")
    missing = [n for n, c in lifeforms.items() if c.get("spawnType", 0) != 0 and c.get("habitats")
               and n not in SESSILE]
    if missing:
        sys.exit("sessile lifeforms without a look: " + ", ".join(missing))
    print("%d templates, %d clips" % (len(written), len(clips())))


if __name__ == "__main__":
    main()
