#!/usr/bin/env python3
"""Writes the object templates of the chunks' hazards and currents (content/templates/<name>.json): the
falling boulders and crystal boulders, the hot bubbles and their pop, the vents that let them rise, the
boulder falls and the cleaner zones under them, the water currents, and the spikes.

Drawn in the game's look (procedural shapes lit by the jellyfish's light; heat, crystals and currents glow
on their own). Area templates (currents, falls, cleaners) are made for a 1 m x 1 m box: a layout's
`place ... area` line scales them to the cells they cover. Wall templates stand on the rock at their
origin with their up direction away from it. Shapes are seeded per name, so running it again writes the
same files. Run from the repository root after changing it:

    python3 tools/propgen/hazard_templates.py
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from prop_templates import (ADDITIVE, ALPHA, BLOB, CIRCLE, ELLIPSE, GLOW, POLYGON, glow, pts, r3,  # noqa: E402
                            rock_outline, shape, write)

IGNORE_RAYCAST, WALLS, BOULDERS, PLAYER_TRIGGERS, PROPS = 2, 8, 10, 11, 14
RECTANGLE = 5
WORLD = 1
CONE = 2

ROCK_FILL, ROCK_CORE, ROCK_RIM = [0.16, 0.2, 0.25, 1.0], [0.24, 0.29, 0.34, 1.0], [0.42, 0.5, 0.56, 1.0]
CRACK = [0.07, 0.09, 0.12, 1.0]
HEAT = [1.0, 0.55, 0.2, 1.0]
WATER_PALE = [0.7, 0.9, 1.0, 1.0]


def ref(i):
    return {"ref": i}


def particles(**fields):
    c = {"type": "ParticleSystem", "lit": False, "blendMode": ADDITIVE, "playOnAwake": True, "looping": True,
         "simulationSpace": WORLD, "softParticles": True}
    c.update(fields)
    return c


def alpha(colour, a):
    return colour[:3] + [a]


# --- boulders ---

def crack(rng, radius):
    """A thin dark wedge into the rock from its rim: the stone reads as heavy and old."""
    a = rng.uniform(0, 2 * math.pi)
    outer = radius * 0.92
    inner = radius * rng.uniform(0.3, 0.55)
    width = radius * 0.05
    ox, oy = math.cos(a) * outer, math.sin(a) * outer
    ix, iy = math.cos(a + rng.uniform(-0.3, 0.3)) * inner, math.sin(a + rng.uniform(-0.3, 0.3)) * inner
    nx, ny = -math.sin(a) * width, math.cos(a) * width
    return [(ox + nx, oy + ny), (ix, iy), (ox - nx, oy - ny)]


def bubble_trail(name="Trail", ident=None, rate=10):
    o = {"name": name, "components": [particles(
        blendMode=ALPHA, emissionEnabled=False, rateOverTime=rate, startLifetime=[0.9, 1.6], startSpeed=[0.1, 0.4],
        startSize=[0.04, 0.1], startColor=alpha(WATER_PALE, 0.45), gravityModifier=-0.12, drag=1.0, shapeType=1,
        shapeRadius=0.2, sizeOverLifetimeEnd=0.6, colorOverLifetimeEnd=[1, 1, 1, 0], maxParticles=30)]}
    if ident is not None:
        o["id"] = ident
    return o


def boulder(name, radius, rng, crystal=None):
    outline = rock_outline(rng, radius, lumps=rng.randint(7, 10), rough=0.16, squash=rng.uniform(0.78, 1.0))
    facet = [(x * 0.62, y * 0.55 + radius * 0.18) for x, y in outline]
    children = [
        {"name": "Rock", "tag": "Boulder", "layer": BOULDERS, "components": [
            {"type": "PolygonCollider2D", "points": pts(outline), "friction": 0.6},
            shape(POLYGON, points=pts(outline), fillColor=ROCK_FILL, rimColor=ROCK_RIM, rimWidth=0.07,
                  lightingDetail=1.0, sortingOrder=1)]},
        {"name": "Facet", "components": [
            shape(POLYGON, points=pts(facet), fillColor=alpha(ROCK_CORE, 0.55), softness=0.6, sortingOrder=2)]},
    ]
    for i in range(rng.randint(2, 3)):
        children.append({"name": "Crack %d" % (i + 1), "components": [
            shape(POLYGON, points=pts(crack(rng, radius)), fillColor=CRACK, sortingOrder=3)]})
    if crystal:
        hue_fill, hue_glow = crystal
        for i in range(rng.randint(2, 4)):
            a = rng.uniform(0, 2 * math.pi)
            at = (math.cos(a) * radius * 0.45, math.sin(a) * radius * 0.45)
            length, width = radius * rng.uniform(0.5, 0.8), radius * rng.uniform(0.14, 0.22)
            tip = (math.cos(a) * length, math.sin(a) * length)
            side = (-math.sin(a) * width, math.cos(a) * width)
            shard = [(side[0], side[1]), (tip[0], tip[1]), (-side[0], -side[1])]
            children.append({"name": "Crystal %d" % (i + 1), "position": [r3(at[0]), r3(at[1]), 0], "components": [
                shape(POLYGON, points=pts(shard), fillColor=hue_fill, rimColor=[1, 1, 1, 0.6], rimWidth=0.03,
                      lit=False, sortingOrder=4)]})
        children.insert(0, {"name": "Glow", "components": [glow(radius * 1.8, hue_glow, sorting=0)]})
    children.append(bubble_trail(ident=2))
    write(name, {
        "tag": "Boulder",
        "layer": BOULDERS,
        "components": [
            # Sinks slowly through the water: heavy, but never faster than a few metres a second.
            {"type": "Rigidbody2D", "mass": 6.0 * radius * radius, "drag": 0.9, "angularDrag": 1.5,
             "gravityScale": 0.55},
            {"type": "Boulder", "bubbles": ref(2)},
        ],
        "children": children,
    })


def boulders():
    for i in range(10):
        rng = random.Random("Boulder_%02d" % i)
        boulder("Boulder_%02d" % i, 0.3 + 0.04 * i, rng)
    hues = [([0.55, 0.9, 1.0, 0.95], [0.3, 0.8, 1.0, 0.35]), ([0.8, 0.6, 1.0, 0.95], [0.6, 0.4, 1.0, 0.35]),
            ([0.6, 1.0, 0.75, 0.95], [0.35, 1.0, 0.6, 0.3])]
    for i in range(9):
        rng = random.Random("CrystalBoulder_%d" % i)
        boulder("CrystalBoulder_%d" % i, 0.35 + 0.04 * i, rng, crystal=hues[i % 3])


# --- hot bubbles ---

def heat_shimmer(ident, radius, rate):
    """Warm, wavering haze rising off something hot."""
    return {"id": ident, "name": "HeatShimmer", "components": [particles(
        rateOverTime=rate, startLifetime=[0.5, 0.9], startSpeed=[0.2, 0.5], startSize=[radius * 0.8, radius * 1.4],
        startColor=alpha(HEAT, 0.16), startColor2=[1.0, 0.8, 0.45, 0.1], gravityModifier=-0.1, drag=1.5,
        shapeType=1, shapeRadius=radius * 0.6, sizeOverLifetimeEnd=2.2, colorOverLifetimeEnd=[1, 1, 1, 0],
        maxParticles=24)]}


def bubble(name, radius):
    write(name, {
        "layer": PROPS,
        "components": [
            {"type": "Rigidbody2D", "mass": 0.02, "drag": 0.6, "angularDrag": 2.0, "gravityScale": -0.1,
             "fixedRotation": True},
            {"type": "Bubble", "mainBubble": ref(2), "mainCollider": ref(3), "bubbleParticles": ref(4),
             "hotFlow": ref(5), "bubbleDamage": 25},
        ],
        "children": [
            {"id": 2, "name": "Bubble", "children": [
                {"name": "Heat", "components": [glow(radius * 2.2, [1.0, 0.5, 0.2, 0.35], sorting=2)]},
                {"name": "Film", "components": [
                    shape(CIRCLE, radius=radius, fillColor=[1.0, 0.75, 0.5, 0.1], coreColor=[1.0, 0.6, 0.3, 0.22],
                          rimColor=[1.0, 0.88, 0.7, 0.7], rimWidth=r3(radius * 0.12), lit=False, sortingOrder=3)]},
                {"name": "Shine", "position": [r3(-radius * 0.35), r3(radius * 0.4), 0], "components": [
                    shape(ELLIPSE, size=[r3(radius * 0.4), r3(radius * 0.22)], fillColor=[1, 1, 1, 0.5], lit=False,
                          sortingOrder=4)]}]},
            {"id": 3, "name": "Collider", "layer": PROPS, "components": [
                {"type": "CircleCollider2D", "radius": r3(radius * 0.9)}]},
            bubble_trail(ident=4, rate=6),
            heat_shimmer(5, radius, 10),
        ],
    })


def bubble_pop():
    write("BubblePop", {
        "components": [particles(
            blendMode=ALPHA, looping=False, duration=0.08, rateOverTime=220, startLifetime=[0.35, 0.8],
            startSpeed=[0.6, 1.8], startSize=[0.04, 0.1], startColor=alpha(WATER_PALE, 0.7), drag=3.0, shapeType=1,
            shapeRadius=0.15, emitFromEdge=True, gravityModifier=-0.1, sizeOverLifetimeEnd=0.4,
            colorOverLifetimeEnd=[1, 1, 1, 0], maxParticles=16)],
        "children": [
            {"name": "Flash", "components": [particles(
                looping=False, duration=0.05, rateOverTime=120, startLifetime=[0.2, 0.35], startSpeed=[0.0, 0.2],
                startSize=[0.5, 0.8], startColor=[1.0, 0.7, 0.4, 0.35], shapeType=0, sizeOverLifetimeEnd=1.8,
                colorOverLifetimeEnd=[1, 1, 1, 0], maxParticles=4)]},
            {"name": "Steam", "components": [particles(
                looping=False, duration=0.1, rateOverTime=80, startLifetime=[0.6, 1.0], startSpeed=[0.2, 0.6],
                startSize=[0.25, 0.45], startColor=alpha(HEAT, 0.14), gravityModifier=-0.15, drag=2.0, shapeType=1,
                shapeRadius=0.2, sizeOverLifetimeEnd=2.0, colorOverLifetimeEnd=[1, 1, 1, 0], maxParticles=8)]},
        ],
    })


def vent():
    """A chimney of rock on the floor, glowing at its mouth, that lets hot bubbles rise and burns what
    touches its rim."""
    chimney = [(-0.55, -0.05), (-0.32, 0.35), (-0.16, 0.62), (0.16, 0.62), (0.3, 0.38), (0.55, -0.05)]
    rim = [(-0.2, 0.56), (-0.14, 0.7), (0.14, 0.7), (0.2, 0.56)]
    write("ThermalVent", {
        "components": [{"type": "BubbleSpawner", "minInterval": 0.6, "maxInterval": 1.8, "maxBubbles": 10,
                        "spawnPoints": [ref(2), ref(3)]}],
        "children": [
            {"id": 2, "name": "Mouth A", "position": [-0.08, 1.25, 0]},
            {"id": 3, "name": "Mouth B", "position": [0.1, 1.3, 0]},
            {"name": "Halo", "position": [0, 0.75, 0], "components": [glow(1.6, [1.0, 0.45, 0.15, 0.4], sorting=-1)]},
            {"name": "Chimney", "tag": "Wall", "layer": WALLS, "components": [
                {"type": "PolygonCollider2D", "points": pts(chimney)},
                shape(POLYGON, points=pts(chimney), fillColor=ROCK_FILL, rimColor=ROCK_RIM, rimWidth=0.06,
                      lightingDetail=1.0, sortingOrder=1)]},
            {"name": "Rim", "tag": "Wall", "layer": WALLS, "components": [
                {"type": "PolygonCollider2D", "points": pts(rim)},
                {"type": "Damager", "damage": 10, "deathType": 2876, "knockBack": True, "knockBackForce": 60,
                 "spawnEffect": True, "effectName": "FX_SpikeDamage"},
                shape(POLYGON, points=pts(rim), fillColor=[0.95, 0.45, 0.15, 1.0], coreColor=[1.0, 0.85, 0.5, 1.0],
                      lit=False, sortingOrder=2)]},
            {"name": "Embers", "position": [0, 0.7, 0], "components": [particles(
                rateOverTime=6, startLifetime=[0.6, 1.2], startSpeed=[0.3, 0.8], startSize=[0.03, 0.07],
                startColor=[1.0, 0.7, 0.3, 0.9], gravityModifier=-0.05, drag=1.0, shapeType=CONE, shapeRadius=0.12,
                coneAngle=20, sizeOverLifetimeEnd=0.3, colorOverLifetimeEnd=[1, 1, 1, 0], maxParticles=12)]},
            dict(heat_shimmer(4, 0.35, 8), position=[0, 0.75, 0]),
        ],
    })


# --- boulder falls and cleaners ---

def boulder_fall():
    """An area the boulders fall through while the player swims in it: they drop from near its top."""
    write("BoulderFall", {
        "layer": PLAYER_TRIGGERS,
        "components": [
            {"type": "BoxCollider2D", "isTrigger": True, "size": [1, 1]},
            {"type": "BoulderSpawner", "spawnPoints": [ref(2), ref(3), ref(4)], "maxBoulders": 6,
             "spawnCrystalBoulders": True, "crystalRarity": 0.6},
        ],
        "children": [
            {"id": 2, "name": "Drop A", "position": [-0.3, 0.42, 0]},
            {"id": 3, "name": "Drop B", "position": [0.0, 0.45, 0]},
            {"id": 4, "name": "Drop C", "position": [0.3, 0.42, 0]},
            # Grit trickling from above warns of the fall.
            {"name": "Grit", "position": [0, 0.48, 0], "components": [particles(
                blendMode=ALPHA, rateOverTime=5, startLifetime=[1.5, 2.5], startSpeed=[0.0, 0.1],
                startSize=[0.03, 0.06], startColor=[0.55, 0.6, 0.62, 0.6], gravityModifier=0.12, drag=1.0,
                shapeType=CONE, shapeRadius=0.45, coneAngle=5, lit=True, colorOverLifetimeEnd=[1, 1, 1, 0],
                maxParticles=14)]},
        ],
    })


def cleaner():
    write("Cleaner", {"tag": "Cleaner", "layer": IGNORE_RAYCAST,
                      "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [1, 1]}]})


# --- currents ---

def water_current():
    """A stream through its box along the box's up direction. Its mouth, where a lodged boulder chokes
    it, is the middle of the box's bottom edge."""
    write("WaterCurrent", {
        "children": [
            {"name": "Haze", "components": [
                shape(RECTANGLE, size=[1, 1], cornerRadius=0.5, softness=1.0, fillColor=[0.45, 0.8, 1.0, 0.05],
                      lit=False, blendMode=ADDITIVE, sortingOrder=-3)]},
            {"name": "Stream", "position": [0, -0.5, 0], "layer": IGNORE_RAYCAST, "components": [
                {"type": "BoxCollider2D", "isTrigger": True, "size": [1, 1], "offset": [0, 0.5]},
                {"type": "WaterCurrent", "streamForce": 4.5, "checkObstruction": True, "boulderLayer": 1 << BOULDERS,
                 "streamParticles": ref(2)}],
             "children": [
                 {"id": 2, "name": "Flow", "components": [particles(
                     rateOverTime=16, startLifetime=[1.6, 2.4], startSpeed=[1.4, 2.4], startSize=[0.03, 0.07],
                     startColor=[0.6, 0.9, 1.0, 0.5], startColor2=[0.75, 0.8, 1.0, 0.35], shapeType=CONE,
                     shapeRadius=0.5, coneAngle=3, sizeOverLifetimeEnd=0.5, colorOverLifetimeEnd=[1, 1, 1, 0],
                     maxParticles=48)]},
                 {"name": "Silt", "components": [particles(
                     blendMode=ALPHA, rateOverTime=5, startLifetime=[2.0, 3.0], startSpeed=[0.8, 1.4],
                     startSize=[0.1, 0.18], startColor=[0.5, 0.65, 0.7, 0.18], shapeType=CONE, shapeRadius=0.5,
                     coneAngle=6, lit=True, colorOverLifetimeEnd=[1, 1, 1, 0], maxParticles=18)]}]},
        ],
    })


# --- spikes ---

SPIKE_FILL, SPIKE_TIP = [0.3, 0.22, 0.24, 1.0], [0.85, 0.2, 0.18, 1.0]


def spikes(name, count, width, height, rng, damage):
    """A row of sharp spines standing on the rock, dark with deep red tips: they read as danger from afar."""
    children = []
    colliders = []
    step = width / count
    for i in range(count):
        x = -width / 2 + step * (i + 0.5) + rng.uniform(-0.05, 0.05) * step
        h = height * rng.uniform(0.75, 1.0)
        lean = rng.uniform(-0.12, 0.12) * h
        base = step * 0.42
        spine = [(x - base, -0.05), (x + lean, h), (x + base, -0.05)]
        tip = [(x + lean - base * 0.3 + lean * -0.3, h * 0.7), (x + lean, h), (x + lean + base * 0.3 - lean * 0.3, h * 0.7)]
        colliders.append({"type": "PolygonCollider2D", "points": pts(spine)})
        children.append({"name": "Spine %d" % (i + 1), "components": [
            shape(POLYGON, points=pts(spine), fillColor=SPIKE_FILL, rimColor=[0.55, 0.4, 0.4, 1.0], rimWidth=0.03,
                  lightingDetail=1.0, sortingOrder=2)]})
        children.append({"name": "Tip %d" % (i + 1), "components": [
            shape(POLYGON, points=pts(tip), fillColor=SPIKE_TIP, lit=False, sortingOrder=3)]})
    children.insert(0, {"name": "Warning", "position": [0, height * 0.6, 0], "components": [
        glow(width * 0.8, [0.8, 0.1, 0.08, 0.18], sorting=1)]})
    write(name, {"tag": "Wall", "layer": WALLS,
                 "components": colliders + [{"type": "Spikes", "damage": damage, "knockBack": True,
                                             "knockBackForce": 55}],
                 "children": children})


def all_spikes():
    spikes("Spikes", 4, 1.2, 0.6, random.Random("Spikes"), 15)
    spikes("SpikesTall", 3, 1.1, 1.0, random.Random("SpikesTall"), 20)


def main():
    boulders()
    for name, radius in (("Bubble_01", 0.25), ("Bubble_02", 0.4)):
        bubble(name, radius)
    bubble_pop()
    vent()
    boulder_fall()
    cleaner()
    water_current()
    all_spikes()


if __name__ == "__main__":
    main()
