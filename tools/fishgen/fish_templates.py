#!/usr/bin/env python3
"""Writes the object templates of the swimming creatures (content/templates/<lifeform><variant>.json).

Each creature is a Fish on a 2D body with a procedural model: a hull, a tail, fins, eyes that catch
the jellyfish's light, and for hunters a hinged jaw with teeth, for prey glowing spots. The look and
the tuning of each species come from the table below and from the game database (speed, vision,
damage, pause between bites, defence, scale). Run from the repository root after changing either:

    python3 tools/fishgen/fish_templates.py
"""
import colorsys
import json
import math
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DATABASE = os.path.join(ROOT, "content", "database", "lifeforms.json")
OUT = os.path.join(ROOT, "content", "templates")

# Physics layers (content/physics/layers.json).
WALLS, PLAYER, BOULDERS, BLOCKER = 8, 9, 10, 17
SMALL_FISH, HUNTERS, NO_PREDATORS = 24, 25, 28


def mask(*layers):
    m = 0
    for layer in layers:
        m |= 1 << layer
    return m


# Bodies: mass and drag shared by every creature, so that a swim force F settles at F / (mass x drag).
MASS, DRAG = 0.1, 2.0
# Swim force per unit of database speed: wandering settles at 0.3 x speed m/s, chasing at 0.6 x speed.
WANDER_FORCE, CHASE_FORCE = 0.3 * MASS * DRAG, 0.6 * MASS * DRAG

# Looks and roles. kind: round (prey), long (slender), angular (hunter), eel, flat (ray-like), jelly.
# hue in degrees; length in world units; role: prey or hunter; extra: spots, spikes, lure, teeth.
SPECIES = {
    "Heru": dict(kind="round", hue=188, length=0.55, height=0.55, spots=3, glow=(0.45, 1.0, 0.95)),
    "Kotiri": dict(kind="long", hue=200, length=0.6, height=0.35, spots=2, glow=(0.6, 0.85, 1.0)),
    "Koupaihana": dict(kind="round", hue=262, length=0.7, height=0.7, spots=4, glow=(0.75, 0.6, 1.0), shield=True),
    "Opupu": dict(kind="round", hue=300, length=0.6, height=0.62, spots=1, glow=(1.0, 0.6, 0.95), shield=True),
    "Parakuka": dict(kind="flat", hue=170, length=0.8, height=0.3, spots=2, glow=(0.4, 1.0, 0.8)),
    "Piripi": dict(kind="long", hue=176, length=0.45, height=0.3, spots=1, glow=(0.5, 1.0, 1.0)),
    "Purapaari": dict(kind="jelly", hue=280, length=0.5, height=0.55, spots=4, glow=(0.8, 0.55, 1.0)),
    "Roimatapera": dict(kind="long", hue=210, length=0.5, height=0.26, spots=3, glow=(0.55, 0.8, 1.0)),
    "Momona": dict(kind="round", hue=150, length=0.9, height=0.85, spots=5, glow=(0.5, 1.0, 0.7)),
    "Ikakina": dict(kind="round", hue=40, length=0.7, height=0.68, spots=0, spikes=14, glow=(1.0, 0.8, 0.4),
                    shield=True, sting=True),
    # Bumped, it bursts into a poison cloud that trails its head.
    "Patapaihana": dict(kind="flat", hue=330, length=1.1, height=0.4, spots=0, spikes=9, glow=(1.0, 0.45, 0.6),
                        sting=True, toxic=True),
    # Vanishes in a cloud of ink when it flees.
    "Taringanui": dict(kind="long", hue=220, length=1.1, height=0.5, spots=4, glow=(0.6, 0.7, 1.0), ink=True),
    "Anahera": dict(kind="flat", hue=185, length=1.3, height=0.45, spots=6, glow=(0.7, 1.0, 1.0)),
    "Honumara": dict(kind="round", hue=95, length=1.0, height=0.8, spots=3, glow=(0.7, 1.0, 0.55)),
    "Matakohatu": dict(kind="round", hue=25, length=1.0, height=0.9, spots=2, spikes=7, glow=(1.0, 0.75, 0.5),
                       shield=True),
    # Clings to the jellyfish's hood and drinks its light.
    "Piritaka": dict(kind="round", hue=335, length=0.44, height=0.44, spots=1, spikes=11, glow=(1.0, 0.45, 0.7),
                     brain="parasite"),
    # Hunters: dark, angular, big-jawed, small bright eyes.
    "Nimoariti": dict(kind="angular", hue=0, length=0.75, height=0.45, teeth=6, eye=(1.0, 0.35, 0.25),
                      death="Piranha"),
    "Wakakakao": dict(kind="angular", hue=350, length=0.8, height=0.5, teeth=7, eye=(1.0, 0.5, 0.2),
                      death="Piranha"),
    # Creeps along the walls on its legs; its pincer bite stings.
    "Karapoga": dict(kind="flat", hue=15, length=0.9, height=0.42, teeth=5, spikes=6, eye=(1.0, 0.6, 0.2),
                     death="Karapoga", legs=6, brain="crawler"),
    "Tokitaki": dict(kind="angular", hue=200, length=0.7, height=0.62, teeth=5, eye=(0.9, 0.95, 1.0),
                     death="Hatchetfish"),
    "Unamaene": dict(kind="angular", hue=230, length=1.0, height=0.55, teeth=9, eye=(1.0, 0.3, 0.3),
                     death="Fangtooth", fangs=True),
    # Lies in wait under its lure and kills with one bite.
    "Nogohika": dict(kind="angular", hue=250, length=1.3, height=0.75, teeth=10, eye=(0.6, 0.9, 1.0), lure=True,
                     death="Anglerfish", fangs=True, brain="angler"),
    "Hikukiore": dict(kind="eel", hue=160, length=1.6, height=0.28, teeth=6, eye=(1.0, 0.9, 0.3),
                      death="Hikukiore"),
    "Nimoari": dict(kind="angular", hue=210, length=1.3, height=0.55, teeth=8, eye=(1.0, 0.4, 0.2),
                    death="Shark"),
    "Nakahika": dict(kind="eel", hue=280, length=1.5, height=0.3, teeth=7, eye=(1.0, 0.3, 0.6), lure=True,
                     death="Dragonfish"),
    "Rangaranga": dict(kind="angular", hue=120, length=1.0, height=0.5, teeth=7, eye=(0.7, 1.0, 0.3),
                       death="RangaRanga"),
    "Tarakona": dict(kind="eel", hue=330, length=1.8, height=0.34, teeth=8, eye=(1.0, 0.5, 0.3), lure=True,
                     death="BlobEel"),
    "Nanakia": dict(kind="flat", hue=300, length=1.4, height=0.5, teeth=6, spikes=8, eye=(1.0, 0.3, 0.9),
                    death="Nanakia"),
    "Uganga": dict(kind="flat", hue=30, length=1.3, height=0.5, teeth=6, spikes=10, eye=(1.0, 0.7, 0.2),
                   death="Uganga"),
    "Makuru": dict(kind="angular", hue=195, length=1.6, height=0.6, teeth=10, eye=(0.9, 1.0, 1.0),
                   death="Shark"),
    "Kraga": dict(kind="round", hue=260, length=1.5, height=1.1, teeth=9, spikes=12, eye=(1.0, 0.35, 0.35),
                  death="Kraga"),
    "Taeroporo": dict(kind="angular", hue=10, length=1.7, height=0.7, teeth=11, eye=(1.0, 0.55, 0.15),
                      death="Taeroporo", fangs=True),
    "Makotaipo": dict(kind="angular", hue=240, length=1.9, height=0.75, teeth=12, eye=(1.0, 0.2, 0.2), lure=True,
                      death="Fangtooth", fangs=True),
    "Makonui": dict(kind="angular", hue=205, length=2.6, height=1.0, teeth=14, eye=(1.0, 0.9, 0.6),
                    death="Shark"),
}

DEATH_TYPES = {
    "None": 0, "Sting": 78464, "Shark": 74275, "Piranha": 7472642, "Fangtooth": 326486684,
    "Hatchetfish": 428243834, "Viperfish": 847373474, "Dragonfish": 372466347, "BlobEel": 2562335,
    "RangaRanga": 626342856, "Hikukiore": 445854673, "Nanakia": 6262542, "Karapoga": 52727642,
    "Uganga": 842642, "Taeroporo": 823767676, "Kraga": 57242, "Anglerfish": 264537347,
}


def rgb(hue, sat, val, alpha=1.0):
    r, g, b = colorsys.hsv_to_rgb((hue % 360) / 360.0, sat, val)
    return [round(r, 3), round(g, 3), round(b, 3), alpha]


def pt(x, y):
    return [round(x, 4), round(y, 4)]


def hull_points(kind, L, H):
    """The body outline, head towards +x, centred on the origin."""
    h = H / 2
    if kind == "angular":
        return [pt(L * 0.5, h * 0.05), pt(L * 0.32, h * 0.95), pt(0.0, h), pt(-L * 0.3, h * 0.6),
                pt(-L * 0.5, h * 0.15), pt(-L * 0.5, -h * 0.15), pt(-L * 0.28, -h * 0.55), pt(L * 0.05, -h * 0.8),
                pt(L * 0.3, -h * 0.55)]
    if kind == "eel":
        pts = []
        for i in range(9):
            t = i / 8.0
            pts.append(pt(L * (0.5 - t), h * (0.55 + 0.45 * math.sin(math.pi * (0.15 + 0.85 * t)))))
        for i in range(8, -1, -1):
            t = i / 8.0
            pts.append(pt(L * (0.5 - t), -h * (0.45 + 0.45 * math.sin(math.pi * (0.15 + 0.85 * t)))))
        return pts
    if kind == "flat":
        return [pt(L * 0.5, 0.0), pt(L * 0.3, h * 0.7), pt(-L * 0.1, h), pt(-L * 0.45, h * 0.35),
                pt(-L * 0.5, 0.0), pt(-L * 0.45, -h * 0.35), pt(-L * 0.1, -h * 0.8), pt(L * 0.3, -h * 0.6)]
    # long: a slender spindle
    return [pt(L * 0.5, 0.0), pt(L * 0.3, h * 0.85), pt(-L * 0.1, h), pt(-L * 0.45, h * 0.4), pt(-L * 0.5, 0.0),
            pt(-L * 0.45, -h * 0.4), pt(-L * 0.1, -h * 0.9), pt(L * 0.3, -h * 0.75)]


def spiked(L, H, count):
    """A round outline with spines, for the creatures that sting or bristle."""
    pts = []
    for i in range(count * 2):
        a = math.pi * 2 * i / (count * 2)
        r = 1.0 if i % 2 == 0 else 0.72
        pts.append(pt(math.cos(a) * L * 0.5 * r * 1.18, math.sin(a) * H * 0.5 * r * 1.18))
    return pts


class Builder:
    """Collects the objects of one template, numbering them for references."""

    def __init__(self):
        self.next_id = 1

    def obj(self, name, position=(0, 0, 0), components=None, children=None, scale=None, rotation=None, **extra):
        o = {"name": name, "id": self.next_id}
        self.next_id += 1
        if any(position):
            o["position"] = [round(v, 4) for v in position]
        if scale:
            o["scale"] = scale
        if rotation:
            o["rotation"] = rotation
        o.update(extra)
        if components:
            o["components"] = components
        if children:
            o["children"] = children
        return o


def shape(shape_type, order, lit=True, additive=False, **fields):
    c = {"type": "ShapeRenderer", "shape": shape_type, "sortingOrder": order}
    if not lit:
        c["lit"] = False
    if additive:
        c["blendMode"] = 2
    c.update(fields)
    return c


CIRCLE, ELLIPSE, POLYGON, BLOB, GLOW = 0, 1, 2, 3, 4


def build(name, variant, config, look):
    b = Builder()
    prey = "death" not in look and not config.get("playerIsEdible")
    hunter = not prey
    seed = sum(ord(c) for c in name) + 17 * (variant or 0)
    hue = look["hue"] + (variant or 0) * 24
    L = look["length"] * (1.0 + 0.08 * (variant or 0))
    H = look["height"] * (1.0 + 0.05 * (variant or 0))
    kind = look["kind"]
    body_val = 0.55 if prey else 0.3
    body_sat = 0.55 if prey else 0.45
    fill = rgb(hue, body_sat, body_val)
    core = rgb(hue, body_sat * 0.6, min(1.0, body_val + 0.3))
    rim = rgb(hue + 10, 0.3, 0.85, 0.9)
    fin = rgb(hue - 15, body_sat, body_val * 0.8, 0.85)
    root = b.obj(name + ("" if variant is None else str(variant)))
    root_id = root["id"]
    model = b.obj("Model")
    body = b.obj("Body")
    pose = b.obj("Pose")
    parts = []

    # Hull.
    if kind in ("round", "jelly") and not look.get("spikes"):
        hull = shape(BLOB if kind == "jelly" else ELLIPSE, 2, size=[L, H], radius=max(L, H) / 2, fillColor=fill,
                     coreColor=core, rimColor=rim, rimWidth=0.03, wobble=0.06 if kind == "jelly" else 0.0,
                     wobbleLobes=6, wobbleSpeed=2.0, wobbleSeed=seed % 7)
    elif look.get("spikes") and kind in ("round",):
        hull = shape(POLYGON, 2, points=spiked(L, H, look["spikes"]), fillColor=fill, rimColor=rim, rimWidth=0.03)
    else:
        hull = shape(POLYGON, 2, points=hull_points(kind, L, H), fillColor=fill, rimColor=rim, rimWidth=0.035)
    hull_obj = b.obj("Hull", components=[hull])
    parts.append(hull_obj)
    if kind not in ("round", "jelly"):
        parts.append(b.obj("Belly", (L * 0.05, -H * 0.12, -0.002),
                           [shape(ELLIPSE, 3, size=[L * 0.6, H * 0.35], fillColor=core, softness=0.6)]))
    if look.get("spikes") and kind != "round":
        parts.append(b.obj("Spines", (0, H * 0.25, 0.004),
                           [shape(POLYGON, 1, points=[pt(-L * 0.35 + i * L * 0.7 / look["spikes"] + dx, dy)
                                                      for i in range(look["spikes"])
                                                      for dx, dy in ((0, 0), (L * 0.035, H * 0.45))] +
                                  [pt(L * 0.35, 0), pt(-L * 0.35, 0)], fillColor=fin)]))

    # Tail, pivoting where it meets the body.
    tx = -L * (0.46 if kind != "eel" else 0.5)
    tl = L * (0.38 if kind in ("round", "long", "angular") else 0.22)
    th = H * (0.75 if kind != "eel" else 1.1)
    if kind == "eel":
        tail_pts = [pt(0, th * 0.3), pt(-tl, th * 0.05), pt(-tl * 1.1, 0), pt(-tl, -th * 0.05), pt(0, -th * 0.3)]
    elif hunter:
        tail_pts = [pt(0, th * 0.12), pt(-tl, th * 0.62), pt(-tl * 0.7, 0), pt(-tl, -th * 0.62), pt(0, -th * 0.12)]
    else:
        tail_pts = [pt(0, th * 0.1), pt(-tl * 0.9, th * 0.55), pt(-tl, th * 0.3), pt(-tl * 0.8, 0),
                    pt(-tl, -th * 0.3), pt(-tl * 0.9, -th * 0.55), pt(0, -th * 0.1)]
    tail = b.obj("Tail", (tx, 0, 0.003), [shape(POLYGON, 1, points=tail_pts, fillColor=fin, rimColor=rim,
                                                 rimWidth=0.02)])
    parts.append(tail)

    # Fins.
    fin_top = b.obj("FinTop", (-L * 0.05, H * 0.42, 0.004),
                    [shape(POLYGON, 1, points=[pt(L * 0.18, 0), pt(-L * 0.05, H * (0.45 if hunter else 0.3)),
                                               pt(-L * 0.22, 0)], fillColor=fin)])
    fin_bottom = b.obj("FinBottom", (-L * 0.12, -H * 0.4, 0.004),
                       [shape(POLYGON, 1, points=[pt(L * 0.1, 0), pt(-L * 0.06, -H * 0.28), pt(-L * 0.16, 0)],
                              fillColor=fin)])
    fin_side = b.obj("FinSide", (L * 0.1, -H * 0.05, -0.004),
                     [shape(POLYGON, 5, points=[pt(0, 0), pt(-L * 0.2, H * 0.12), pt(-L * 0.24, -H * 0.08)],
                            fillColor=rgb(hue - 15, body_sat * 0.7, body_val + 0.15, 0.75))])
    has_fins = kind != "jelly"
    if has_fins:
        parts += [fin_top, fin_bottom, fin_side]
    # Jointed legs for the creatures that walk the rock, splayed under and behind the shell.
    for i in range(look.get("legs", 0)):
        x = L * (0.28 - 0.56 * i / max(1, look["legs"] - 1))
        knee, foot = (x - L * 0.12, -H * 0.62), (x - L * 0.05, -H * 0.98)
        parts.append(b.obj("Leg%d" % i, (0, 0, 0.005), [
            shape(POLYGON, 1, points=[pt(x - 0.02, -H * 0.3), pt(x + 0.02, -H * 0.3), pt(knee[0] + 0.02, knee[1]),
                                      pt(foot[0] + 0.012, foot[1]), pt(foot[0] - 0.012, foot[1]),
                                      pt(knee[0] - 0.02, knee[1])], fillColor=fin, rimColor=rim, rimWidth=0.01)]))

    # Jaw with teeth for hunters.
    jaw = None
    head_x = L * 0.5
    if hunter:
        jaw_len = L * (0.34 if look.get("fangs") else 0.28)
        jaw_h = H * 0.22
        teeth = look.get("teeth", 6)
        tooth_pts = [pt(0, 0)]
        for i in range(teeth):
            x0 = jaw_len * i / teeth
            tooth_pts += [pt(x0 + jaw_len * 0.5 / teeth, jaw_h * (0.9 if look.get("fangs") and i % 3 == 1 else 0.55)),
                          pt(x0 + jaw_len / teeth, 0)]
        jaw = b.obj("Jaw", (head_x - jaw_len * 0.95, -H * 0.08, -0.006), [
            shape(POLYGON, 6, points=[pt(0, 0.0), pt(jaw_len, -jaw_h * 0.05), pt(jaw_len * 0.85, -jaw_h),
                                      pt(jaw_len * 0.1, -jaw_h * 0.9)], fillColor=rgb(hue, body_sat, body_val * 0.8),
                  rimColor=rim, rimWidth=0.02)],
            children=[b.obj("LowerTeeth", (0, -0.005, -0.001),
                            [shape(POLYGON, 7, points=tooth_pts + [pt(jaw_len, 0)], fillColor=[0.92, 0.95, 0.9, 1])])])
        parts.append(jaw)
        upper = [pt(0, 0)]
        for i in range(teeth):
            x0 = jaw_len * i / teeth
            upper += [pt(x0 + jaw_len * 0.5 / teeth, -jaw_h * (0.85 if look.get("fangs") and i % 3 == 0 else 0.45)),
                      pt(x0 + jaw_len / teeth, 0)]
        parts.append(b.obj("UpperTeeth", (head_x - jaw_len * 0.95, -H * 0.06, -0.005),
                           [shape(POLYGON, 5, points=upper + [pt(jaw_len, 0)], fillColor=[0.92, 0.95, 0.9, 1])]))

    # Eyes: a lit white that brightens in the jellyfish's light, a pupil, and a glint.
    eye_r = max(0.035, min(L, H) * (0.09 if prey else 0.06))
    eye_x, eye_y = head_x - L * (0.2 if prey else 0.16), H * (0.12 if prey else 0.16)
    eye_color = look.get("eye", (0.95, 1.0, 1.0))
    parts.append(b.obj("Eye", (eye_x, eye_y, -0.008), [shape(CIRCLE, 8, radius=eye_r,
                                                               fillColor=[0.95, 0.98, 1.0, 1] if prey else
                                                               list(eye_color) + [1])],
                       children=[b.obj("Pupil", (eye_r * 0.2, 0, -0.001),
                                       [shape(CIRCLE, 9, radius=eye_r * (0.55 if prey else 0.35),
                                              fillColor=[0.02, 0.03, 0.06, 1])]),
                                 b.obj("Glint", (0, 0, -0.002),
                                       [shape(GLOW, 10, lit=False, additive=True, radius=eye_r * 3.2,
                                              fillColor=list(eye_color) + [0.55 if hunter else 0.3])])]))

    # Bioluminescence: spots on prey, a lure on some hunters.
    glow = look.get("glow")
    if glow:
        for i in range(look.get("spots", 0)):
            a = (i + 0.5) / max(1, look["spots"])
            x = L * (0.25 - 0.55 * a)
            y = H * (0.18 * math.sin(seed + i * 2.1))
            parts.append(b.obj("Spot%d" % i, (x, y, -0.007), [
                shape(GLOW, 11, lit=False, additive=True, radius=max(0.06, H * 0.2), fillColor=list(glow) + [0.7],
                      falloff=1.6)]))
        parts.append(b.obj("Aura", (0, 0, 0.01), [shape(GLOW, 0, lit=False, additive=True, radius=max(L, H) * 0.9,
                                                         fillColor=list(glow) + [0.16], falloff=2.4)]))
    if look.get("lure"):
        lure_color = list(look.get("eye", (1, 0.6, 0.2)))
        stalk = [pt(0, 0), pt(L * 0.18, H * 0.55), pt(L * 0.32, H * 0.6), pt(L * 0.2, H * 0.5), pt(0.02, 0)]
        parts.append(b.obj("Lure", (head_x - L * 0.3, H * 0.35, 0.002),
                           [shape(POLYGON, 4, points=stalk, fillColor=fin)],
                           children=[b.obj("LureGlow", (L * 0.32, H * 0.6, -0.01),
                                           [shape(GLOW, 12, lit=False, additive=True, radius=0.22,
                                                  fillColor=lure_color + [0.85], falloff=1.8)]),
                                     b.obj("LureBulb", (L * 0.32, H * 0.6, -0.011),
                                           [shape(CIRCLE, 13, lit=False, radius=0.035,
                                                  fillColor=lure_color + [1])])]))

    mouth = b.obj("Mouth", (head_x - 0.02, -H * 0.05, 0))
    parts.append(mouth)
    pose["children"] = parts
    body["children"] = [pose]
    body["components"] = [{
        "type": "FishModel", "swimRenderer": {"ref": hull_obj["id"]}, "tail": {"ref": tail["id"]},
        "jaw": {"ref": jaw["id"]} if jaw else None,
        # A jelly has no fins in its model: a reference to them would dangle and refuse the template.
        "finTop": {"ref": fin_top["id"]} if has_fins else None,
        "finBottom": {"ref": fin_bottom["id"]} if has_fins else None,
        "finSide": {"ref": fin_side["id"]} if has_fins else None,
        "tailSwing": 10.0 if kind == "eel" else (14.0 if hunter else 18.0),
        # A round, spiny body looks the same from either side: it never folds thin when it turns.
        "turnWidth": 0.02 if look.get("brain") == "parasite" else None,
        "jawOpen": 38.0 if look.get("fangs") else 30.0,
    }]
    body["components"][0] = {k: v for k, v in body["components"][0].items() if v is not None}
    model["children"] = [body]

    # Effects.
    stun = b.obj("StunEffect", (0, H * 0.6, -0.02), [{
        "type": "ParticleSystem", "lit": False, "blendMode": 2, "playOnAwake": True, "looping": True,
        "emissionEnabled": False, "rateOverTime": 14, "startLifetime": [0.6, 1.0], "startSpeed": [0.2, 0.5],
        "startSize": [0.05, 0.1], "startColor": [1.0, 0.95, 0.55, 0.9], "shapeType": 1, "shapeRadius": L * 0.3,
        "sizeOverLifetimeEnd": 0.2, "colorOverLifetimeEnd": [1, 1, 1, 0], "maxParticles": 24}])
    flow = b.obj("SwimFlow", (-L * 0.5, 0, 0.02), [{
        "type": "ParticleSystem", "lit": False, "blendMode": 2, "playOnAwake": True, "looping": True,
        "emissionEnabled": False, "rateOverTime": 18, "startLifetime": [0.4, 0.8], "startSpeed": [0.05, 0.2],
        "startSize": [0.03, 0.07], "startColor": list(glow or (0.6, 0.8, 0.9)) + [0.45], "simulationSpace": 1,
        "shapeType": 1, "shapeRadius": H * 0.2, "sizeOverLifetimeEnd": 0.1, "colorOverLifetimeEnd": [1, 1, 1, 0],
        "maxParticles": 24}])

    speed = float(config.get("speed", 1.0)) * (1.0 + 0.06 * (variant or 0))
    vision = float(config.get("visionRange", 3.0)) or 3.0
    damage = float(config.get("attackDamage", 0.0))
    pauses = config.get("timeBetweenAttacks", [0, 0])
    layer = NO_PREDATORS if name == "Makonui" else (HUNTERS if hunter else SMALL_FISH)
    fish = {
        "type": "Fish", "lifeformName": name, "wanderSpeed": round(WANDER_FORCE * speed, 4),
        "chaseSpeed": round(CHASE_FORCE * speed, 4), "directionSmoothTime": 0.35 if hunter else 0.25,
        "visionRange": vision, "obstacleLayers": mask(WALLS, BOULDERS), "blockerLayers": mask(BLOCKER),
        "animationTransform": {"ref": model["id"]}, "maxEulerX": 90.0, "maxEulerY": 40.0, "minEulerX": 25.0,
        "eulerSmoothing": 0.25, "useVertexAnimation": True, "useVerticalDamping": True,
        "animationRenderer": {"ref": hull_obj["id"]}, "idleAnimationSpeed": 2.0, "wanderAnimationSpeed": 5.0,
        "chaseAnimationSpeed": 9.0, "stunEffect": {"ref": stun["id"]}, "swimFlowEffect": {"ref": flow["id"]},
        "collisionDetectionDistance": round(max(1.5, L * 1.2), 3), "mouthPoint": {"ref": mouth["id"]},
    }
    if prey:
        preds = [HUNTERS, NO_PREDATORS]
        fish.update({"passive": True, "predators": mask(*preds),
                     "defensiveBehavior": 1 if look.get("shield") else 0,
                     "reversedEscape": kind == "flat"})
        if look.get("sting"):
            fish.update({"contactHurts": True, "contactDamage": max(5.0, damage), "knockBack": True,
                         "knockBackForce": 60.0, "playerDeathType": DEATH_TYPES["Sting"]})
        if name == "Taringanui":
            fish["predators"] = mask(NO_PREDATORS)
    else:
        eats_fish = bool(config.get("preys"))
        preys = [PLAYER] + ([SMALL_FISH] if eats_fish else []) + ([HUNTERS] if name == "Makonui" else [])
        bite = L * 0.45
        fish.update({
            "preys": mask(*preys), "prioritizePlayer": True, "hungerRate": 0.25,
            "predators": mask(NO_PREDATORS) if config.get("predators") else 0,
            "playerDeathType": DEATH_TYPES[look["death"]], "mouthSize": round(max(0.25, L * 0.2), 3),
            "attackDistance": round(bite * bite + 0.4, 3), "minTimeBetweenAttacks": float(pauses[0]),
            "maxTimeBetweenAttacks": float(pauses[1]), "playerDamage": damage,
            "playerKnockBackForce": 120.0 + 40.0 * L, "eatTime": 1.2, "funnelVision": -0.25 * vision,
            "takeScreenshots": damage >= 50.0 or name in ("Makuru", "Makonui", "Makotaipo"),
        })
        if look.get("spikes"):
            fish.update({"contactHurts": True, "contactDamage": 4.0, "knockBack": True, "knockBackForce": 50.0})
    brain = look.get("brain")
    if brain:
        fish = brain_of(brain, name, config, look, fish, L, H)
    # The shield-bearers pose by a state-machine animator (its "shield" state); the others by clips.
    if look.get("shield"):
        animation = {"type": "Animator", "controller": "Fish"}
        fish["animator"] = {"ref": root_id}
    else:
        clips = ["idle", "swim", "chase", "attack1", "attack2", "Stuck"] if brain == "angler" else \
            ["swim", "eat", "attack1", "attack2", "shield"]
        animation = {"type": "Animation", "clip": "idle" if brain == "angler" else "swim", "clips": clips}
        fish["thisAnimation"] = {"ref": root_id}
    crawler = brain == "crawler"
    if crawler:
        # The swim model turns the body to face its head in the plane; at rest (a portrait of the
        # template) the two turns cancel and the crawler lies flat.
        model["rotation"] = [0, -90, 0]
        body["rotation"] = [0, 90, 0]
    extra = []
    if crawler:
        # The pincers: a stinging collider ahead of the mouth, switched on for each bite only. The
        # jellyfish's own contact rules answer its tag: a toxic touch hurts and poisons.
        extra.append(b.obj("Pincers", (L * 0.55, -H * 0.05, 0), [
            {"type": "CircleCollider2D", "radius": round(max(0.18, H * 0.45), 3)}], tag="Toxic", active=False))
        fish["mouthCollider"] = {"ref": extra[-1]["id"]}
    emissions = []
    if look.get("ink"):
        ink = b.obj("Ink", (-L * 0.3, 0, 0.03), [{
            "type": "ParticleSystem", "lit": False, "playOnAwake": True, "looping": True, "emissionEnabled": False,
            "rateOverTime": 45, "startLifetime": [1.5, 2.5], "startSpeed": [0.1, 0.6], "startSize": [0.3, 0.7],
            "startColor": [0.02, 0.02, 0.06, 0.8], "simulationSpace": 1, "shapeType": 1, "shapeRadius": H * 0.4,
            "sizeOverLifetimeEnd": 2.5, "colorOverLifetimeEnd": [1, 1, 1, 0], "maxParticles": 90}])
        extra.append(ink)
        emissions.append({"type": "InkReleaser", "emitters": [{"ref": ink["id"]}], "minimumInterval": 8.0,
                          "emissionDuration": 2.5, "areaTrigger": "InkArea"})
    if look.get("toxic"):
        poison = b.obj("PoisonCloud", (0, 0, -0.03), [{
            "type": "ParticleSystem", "lit": False, "blendMode": 2, "playOnAwake": True, "looping": True,
            "emissionEnabled": False, "rateOverTime": 35, "startLifetime": [1.0, 1.8], "startSpeed": [0.1, 0.5],
            "startSize": [0.2, 0.5], "startColor": [0.55, 0.9, 0.25, 0.35], "simulationSpace": 1, "shapeType": 1,
            "shapeRadius": H * 0.5, "sizeOverLifetimeEnd": 2.0, "colorOverLifetimeEnd": [1, 1, 1, 0],
            "maxParticles": 70}])
        # The poisoned water trails the head; only the jellyfish reaches its layer.
        area = b.obj("ToxicArea", (L * 0.4, 0, -0.04), [
            {"type": "CircleCollider2D", "isTrigger": True, "radius": round(max(0.5, L * 0.6), 3)},
            shape(GLOW, 14, lit=False, additive=True, radius=round(max(0.8, L), 3), fillColor=[0.55, 0.95, 0.2, 0.25],
                  falloff=1.5)], tag="Toxic", layer=11, active=False)
        extra += [poison, area]
        emissions.append({"type": "ReleaseToxinsOnContact", "emitters": [{"ref": poison["id"]}],
                          "minimumInterval": 5.0, "emissionDuration": 3.0, "toxicArea": {"ref": area["id"]},
                          "head": {"ref": mouth["id"]}, "layerMask": mask(PLAYER)})
    root.update({"layer": layer, "components": [
        # Crawlers are heavy on the rock: gravity keeps them on the ground they walk, and they turn
        # to face their way.
        {"type": "Rigidbody2D", "mass": MASS, "drag": DRAG, "angularDrag": 4.0,
         "gravityScale": 0.35 if crawler else 0.0, "fixedRotation": not crawler},
        {"type": "BoxCollider2D" if not brain == "parasite" else "CircleCollider2D",
         **({"size": [round(L * 0.8, 3), round(H * 0.8, 3)]} if brain != "parasite" else {"radius": round(L * 0.42, 3)}),
         "friction": 0.6 if crawler else 0.1},
        # Before the brain, so that it is awake when the brain's first state poses it.
        animation,
        fish,
    ] + emissions, "children": [model, stun, flow] + extra})
    return {"objects": [root]}


def brain_of(brain, name, config, look, fish, L, H):
    """The component of the hunters with a brain of their own, on the references of the drawn model."""
    keep = ("animationTransform", "swimFlowEffect", "obstacleLayers", "collisionDetectionDistance")
    common = {k: fish[k] for k in keep if k in fish}
    speed = float(config.get("speed", 1.0))
    vision = float(config.get("visionRange", 3.0)) or 3.0
    pauses = config.get("timeBetweenAttacks", [0, 0])
    if brain == "angler":
        bite = max(0.3, L * 0.22)
        return dict(common, **{
            "type": "AnglerFish", "startAsleep": True, "wanderSpeed": round(WANDER_FORCE * speed * 0.6, 4),
            "chaseSpeed": round(CHASE_FORCE * speed, 4), "visionRange": vision,
            "predators": mask(NO_PREDATORS), "mouthPoint": fish["mouthPoint"], "mouthSize": round(bite, 3),
            "attackDistance": round((bite * 2.5) ** 2, 3), "minTimeBetweenAttacks": float(pauses[0]),
            "maxTimeBetweenAttacks": float(pauses[1]), "playerDamage": 1000.0, "playerLayer": mask(PLAYER),
            "maxEulerX": 90.0, "maxEulerY": 35.0})
    if brain == "crawler":
        # The crawler turns its whole body; its model only faces its head forward (+x), as a side-view
        # creature at rest does.
        common.pop("animationTransform", None)
        common.pop("collisionDetectionDistance", None)
        return dict(common, **{
            "type": "WallCrawler", "passive": config.get("attitudeTowardsPlayer", 0) < 3,
            "bodyHalf": round(H * 0.45, 3), "wanderCastDistance": round(max(1.0, L), 3), "rotationSpeed": 6.0,
            "directionSmoothTime": 0.3, "wanderSpeed": round(WANDER_FORCE * speed * 1.6, 4),
            "chaseSpeed": round(CHASE_FORCE * speed * 1.6, 4), "visionRange": vision,
            "attackDistance": round((L * 0.9) ** 2, 3), "minTimeBetweenAttacks": float(pauses[0]),
            "maxTimeBetweenAttacks": float(pauses[1]), "predators": mask(NO_PREDATORS), "preys": mask(PLAYER),
            "contactHurts": True, "contactDamage": float(config.get("attackDamage", 0.0)), "knockBack": True,
            "knockBackForce": 40.0})
    # parasite
    return dict(common, **{
        "type": "Parasite", "wanderSpeed": round(WANDER_FORCE * speed, 4),
        "chaseSpeed": round(CHASE_FORCE * speed * 1.2, 4), "scaleSpeed": True, "scaleSpeedPower": 1.0,
        "speedRandomness": 0.2, "directionSmoothTime": 0.2, "visionRange": vision,
        "predators": mask(HUNTERS, NO_PREDATORS), "contactHurts": True, "blockerLayers": mask(BLOCKER),
        "maxEulerX": 60.0, "maxEulerY": 30.0, "eulerSmoothing": 0.2, "idleAnimationSpeed": 0.6,
        "wanderAnimationSpeed": 1.2, "chaseAnimationSpeed": 2.0, "stunEffect": fish["stunEffect"],
        "parasitingEffect": fish["stunEffect"], "dizzyEffect": "FX_SpikeDamage"})


def main():
    with open(DATABASE) as f:
        lifeforms = json.load(f)["lifeforms"]
    written = []
    for config in lifeforms:
        name = config["lifeformName"]
        # Motile lifeforms with the general brain; the prey fish and the giant jaws have their own.
        if config.get("spawnType", 0) != 0 or name not in SPECIES:
            continue
        variants = config.get("numberOfVariants", 0)
        for variant in (range(variants) if variants > 0 else [None]):
            template = build(name, variant, config, SPECIES[name])
            file_name = template["objects"][0]["name"] + ".json"
            with open(os.path.join(OUT, file_name), "w") as f:
                json.dump(template, f, indent=1)
                f.write("\n")
            written.append(file_name)
    missing = [c["lifeformName"] for c in lifeforms
               if c.get("spawnType", 0) == 0 and c["lifeformName"] not in SPECIES
               and c["lifeformName"] not in ("Mapura", "Mutamara")]
    if missing:
        sys.exit("motile lifeforms without a look: " + ", ".join(missing))
    print("%d templates" % len(written))


if __name__ == "__main__":
    main()
