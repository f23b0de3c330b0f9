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
GROUND = -0.6  # a wall template's origin is its cell's centre; the rock surface lies this far below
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
            # Buoyant: it rises at about its own start speed. Heavy enough that a current carries it no
            # faster than it carries the jellyfish.
            {"type": "Rigidbody2D", "mass": 0.5, "drag": 2.0, "angularDrag": 2.0, "gravityScale": -0.3,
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
    chimney = [(x, y + GROUND) for x, y in
               [(-0.55, -0.05), (-0.32, 0.35), (-0.16, 0.62), (0.16, 0.62), (0.3, 0.38), (0.55, -0.05)]]
    rim = [(x, y + GROUND) for x, y in [(-0.2, 0.56), (-0.14, 0.7), (0.14, 0.7), (0.2, 0.56)]]
    write("ThermalVent", {
        "components": [{"type": "BubbleSpawner", "minInterval": 0.6, "maxInterval": 1.8, "maxBubbles": 10,
                        "spawnPoints": [ref(2), ref(3)]}],
        "children": [
            {"id": 2, "name": "Mouth A", "position": [-0.08, r3(1.25 + GROUND), 0]},
            {"id": 3, "name": "Mouth B", "position": [0.1, r3(1.3 + GROUND), 0]},
            {"name": "Halo", "position": [0, r3(0.75 + GROUND), 0],
             "components": [glow(1.6, [1.0, 0.45, 0.15, 0.4], sorting=-1)]},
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
            {"name": "Embers", "position": [0, r3(0.7 + GROUND), 0], "components": [particles(
                rateOverTime=6, startLifetime=[0.6, 1.2], startSpeed=[0.3, 0.8], startSize=[0.03, 0.07],
                startColor=[1.0, 0.7, 0.3, 0.9], gravityModifier=-0.05, drag=1.0, shapeType=CONE, shapeRadius=0.12,
                coneAngle=20, sizeOverLifetimeEnd=0.3, colorOverLifetimeEnd=[1, 1, 1, 0], maxParticles=12)]},
            dict(heat_shimmer(4, 0.35, 8), position=[0, r3(0.75 + GROUND), 0]),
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
            {"name": "Stream", "position": [0, -0.5, 0], "layer": IGNORE_RAYCAST, "components": [
                {"type": "BoxCollider2D", "isTrigger": True, "size": [1, 1], "offset": [0, 0.5]},
                {"type": "WaterCurrent", "streamForce": 4.5, "checkObstruction": True, "boulderLayer": 1 << BOULDERS,
                 "streamParticles": ref(2)}],
             "children": [
                 # Drifting motes show the stream; faint swells of lighter water move with them.
                 {"id": 2, "name": "Flow", "components": [particles(
                     rateOverTime=30, startLifetime=[1.8, 2.6], startSpeed=[1.6, 2.6], startSize=[0.14, 0.26],
                     startColor=[0.6, 0.92, 1.0, 0.75], startColor2=[0.75, 0.8, 1.0, 0.5], shapeType=CONE,
                     shapeRadius=0.5, coneAngle=3, sizeOverLifetimeEnd=0.4, colorOverLifetimeEnd=[1, 1, 1, 0],
                     maxParticles=64)]},
                 {"name": "Swell", "components": [particles(
                     rateOverTime=6, startLifetime=[2.0, 3.0], startSpeed=[1.2, 1.8], startSize=[0.5, 0.9],
                     startColor=[0.35, 0.7, 0.9, 0.12], shapeType=CONE, shapeRadius=0.45, coneAngle=4,
                     sizeOverLifetimeEnd=1.6, colorOverLifetimeEnd=[1, 1, 1, 0], maxParticles=20)]}]},
        ],
    })


# --- spikes ---

SPIKE_FILL, SPIKE_TIP = [0.3, 0.22, 0.24, 1.0], [0.85, 0.2, 0.18, 1.0]


def spike_shadow(name, at, length):
    """A dark smear from a spine's foot away from the jellyfish's glow: the component points the object's
    forward axis at the player, and the smear, turned back into the view, lies behind it."""
    return {"name": name, "position": [r3(at[0]), r3(at[1]), 0.02], "components": [{"type": "SpikeShadow"}],
            "children": [{"name": "Smear", "position": [0, 0, r3(-length * 0.45)], "rotation": [-90, 0, 0],
                          "components": [shape(ELLIPSE, size=[0.22, r3(length)], fillColor=[0, 0, 0, 0.45],
                                               softness=1.0, lit=False, sortingOrder=1)]}]}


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
        g = GROUND
        spine = [(x - base, g - 0.05), (x + lean, g + h), (x + base, g - 0.05)]
        tip = [(x + lean * 0.7 - base * 0.3, g + h * 0.7), (x + lean, g + h), (x + lean * 0.7 + base * 0.3, g + h * 0.7)]
        colliders.append({"type": "PolygonCollider2D", "points": pts(spine)})
        children.append({"name": "Spine %d" % (i + 1), "components": [
            shape(POLYGON, points=pts(spine), fillColor=SPIKE_FILL, rimColor=[0.55, 0.4, 0.4, 1.0], rimWidth=0.03,
                  lightingDetail=1.0, sortingOrder=2)]})
        children.append({"name": "Tip %d" % (i + 1), "components": [
            shape(POLYGON, points=pts(tip), fillColor=SPIKE_TIP, lit=False, sortingOrder=3)]})
        children.append(spike_shadow("Shadow %d" % (i + 1), (x, g + h * 0.2), h * 1.4))
    children.insert(0, {"name": "Warning", "position": [0, r3(GROUND + height * 0.6), 0], "components": [
        glow(width * 0.8, [0.8, 0.1, 0.08, 0.18], sorting=1)]})
    write(name, {"tag": "Wall", "layer": WALLS,
                 "components": colliders + [{"type": "Spikes", "damage": damage, "knockBack": True,
                                             "knockBackForce": 55}],
                 "children": children})


def all_spikes():
    spikes("Spikes", 4, 1.2, 0.6, random.Random("Spikes"), 15)
    spikes("SpikesTall", 3, 1.1, 1.0, random.Random("SpikesTall"), 20)


# --- what changes from visit to visit ---

def inst(template, ident, **fields):
    o = {"template": template, "name": template, "id": ident}
    o.update(fields)
    return o


def variation():
    """Wall pieces whose content a visit draws: by difficulty, by chance, by the way they are turned."""
    # A ledge that grows teeth as the run goes on: bare at first, spiked later, worse later still.
    write("SpikedLedge", {
        "components": [{"type": "Randomizer", "variants": [
            {"variant": ref(2), "minDifficulty": 0, "maxDifficulty": 6},
            {"variant": ref(3), "minDifficulty": 4, "maxDifficulty": 0},
            {"variant": ref(4), "minDifficulty": 12, "maxDifficulty": 0}]}],
        "children": [inst("Stalagmite", 2), inst("Spikes", 3), inst("SpikesTall", 4)]})
    # Spikes that may come up from a floor (never a wall or a ceiling) once the run is under way.
    write("FloorSpikes", {
        "components": [{"type": "Obstacle", "obstacles": [ref(2), ref(3)], "difficultyTrigger": 8, "rarity": 0.5,
                        "restrictAngle": True, "minAngle": 0, "maxAngle": 1}],
        "children": [inst("Spikes", 2), inst("SpikesTall", 3)]})
    # A vent that is there only some visits, and only from difficulty 3.
    write("RareVent", {
        "components": [{"type": "Rarity", "targetObject": ref(2), "minDifficulty": 3, "maxDifficulty": 0,
                        "rarity": 0.4}],
        "children": [inst("ThermalVent", 2)]})
    # A field of vents: one early in a run, two later, two with spikes between them late.
    write("VentField", {
        "components": [{"type": "SetRandomizer", "sets": [ref(2), ref(3), ref(4)],
                        "setDifficulties": [[0, 8], [5, 0], [14, 0]]}],
        "children": [
            {"id": 2, "name": "One", "children": [inst("ThermalVent", 10)]},
            {"id": 3, "name": "Two", "children": [inst("ThermalVent", 11, position=[-0.5, 0, 0]),
                                                  inst("ThermalVent", 12, position=[0.55, 0, 0])]},
            {"id": 4, "name": "Spiked", "children": [inst("ThermalVent", 13, position=[-0.5, 0, 0]),
                                                     inst("Spikes", 14, position=[0.6, 0, 0])]}]})
    # A loose rock in the ceiling that may come down shortly after the chunk is entered.
    write("LooseRock", {"components": [{"type": "Spawner", "poolName": "LooseElements", "templateName": "Boulder_04",
                                        "checkDifficulty": True, "minDifficulty": 2, "maxDifficulty": 0,
                                        "rarity": 0.5, "randomSpawnRotationZ": True}]})
    # Pebbles strewn on the rock, a different heap each visit.
    rng = random.Random("Pebbles")
    heaps = []
    for _ in range(4):
        heap = []
        for k in range(rng.randint(4, 6)):
            cx, r = rng.uniform(-0.5, 0.5), rng.uniform(0.07, 0.16)
            heap += [(cx + math.cos(a) * r, GROUND + r * 0.7 + math.sin(a) * r * 0.7)
                     for a in [2 * math.pi * i / 5 + k for i in range(5)]]
        heaps.append({"mesh": pts(convex_hull(heap)), "weight": 1.0})
    write("Pebbles", {"children": [{"name": "Heap", "position": [0, 0, 0.3], "components": [
        shape(POLYGON, points=heaps[0]["mesh"], fillColor=ROCK_CORE, rimColor=ROCK_RIM, rimWidth=0.03, sortingOrder=-1),
        {"type": "MeshVariant", "meshVariants": heaps, "initializationTime": 1}]}]})


# --- the hazards' test area ---

def rock_slab(name, at, w, h):
    outline = [(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)]
    return {"name": name, "tag": "Wall", "layer": WALLS, "position": [at[0], at[1], 0], "components": [
        shape(POLYGON, points=pts(outline), fillColor=ROCK_FILL, rimColor=ROCK_RIM, rimWidth=0.08, lightingDetail=1.0),
        {"type": "PolygonCollider2D", "points": pts(outline)}]}


def hazards_test_area():
    """A walled pocket around the egg: a current rising from two vents carries the jellyfish up, and the
    vents' hot bubbles ride it faster still. The test scene "HazardsTest" is the game scene with this
    area."""
    floor = -5.0
    write("HazardsTestArea", {"children": [
        rock_slab("Floor", (0, floor - 1), 18, 2),
        rock_slab("Ceiling", (0, 9), 18, 2),
        rock_slab("Left Wall", (-8, 1.5), 2, 14),
        rock_slab("Right Wall", (8, 1.5), 2, 14),
        {"template": "WaterCurrent", "name": "Vent Current", "position": [0, 0, 0], "scale": [3, 8, 1]},
        {"template": "ThermalVent", "name": "Vent 1", "position": [-0.6, floor - GROUND, 0]},
        {"template": "ThermalVent", "name": "Vent 2", "position": [0.7, floor - GROUND, 0]},
        {"template": "Spikes", "name": "Spikes 1", "position": [-5, floor - GROUND, 0]},
    ]})


def convex_hull(points):
    points = sorted(set((r3(x), r3(y)) for x, y in points))
    def cross(o, a, b):
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0])
    lower, upper = [], []
    for p in points:
        while len(lower) >= 2 and cross(lower[-2], lower[-1], p) <= 0:
            lower.pop()
        lower.append(p)
    for p in reversed(points):
        while len(upper) >= 2 and cross(upper[-2], upper[-1], p) <= 0:
            upper.pop()
        upper.append(p)
    return lower[:-1] + upper[:-1]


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
    variation()
    hazards_test_area()


if __name__ == "__main__":
    main()
