#!/usr/bin/env python3
"""Writes the wall spots that place plants in the chunks, "DecorationSpot" (a plant of the biome),
"BotanicaSpot" (a rare plant) and "AnemoneSpot" (the giant anemone, once with its hint), and the rare plant
"Ramapingore" (content/templates/<name>.json). The biome's decoration plants and the giant anemone come
from tools/fishgen/life_templates.py with the other lifeforms.

The plant stands on the rock at its origin, growing along its up direction; its stem is a ribbon that
ripples in the water, its crown glows softly. Running it again writes the same files. Run from the
repository root after changing it:

    python3 tools/propgen/plant_templates.py
"""
import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from prop_templates import ADDITIVE, ELLIPSE, POLYGON, glow, pts, r3, shape, write  # noqa: E402

def frond(name, at, angle, length, width, colour, tip, rng, wave=0.1):
    """A ribbon growing from `at`, leaning `angle` degrees from straight up."""
    a = math.radians(angle)
    return {"name": name, "position": [r3(at[0]), r3(at[1]), 0.02], "components": [{
        "type": "RibbonRenderer", "length": r3(length), "segments": 10, "startWidth": r3(width),
        "endWidth": r3(width * 0.25), "startColor": colour, "endColor": tip,
        "trailDirection": [r3(-math.sin(a)), r3(math.cos(a))], "followSpeed": 6.0,
        "waveAmplitude": r3(wave * length), "waveNumber": r3(rng.uniform(0.8, 1.4)),
        "waveSpeed": r3(rng.uniform(1.2, 2.2)), "sortingOrder": 1}]}


GROUND = -0.6  # the rock surface under a spot, which stands at its cell's centre


def holdfast(colour, width=0.35):
    outline = [(-width, -0.05), (-width * 0.6, 0.12), (0, 0.18), (width * 0.6, 0.12), (width, -0.05)]
    return {"name": "Holdfast", "components": [shape(POLYGON, points=pts(outline), fillColor=colour, sortingOrder=2)]}


def ramapingore():
    """The rare one: a tall stem crowned with a ring of glowing petals."""
    rng = random.Random("Ramapingore")
    children = [holdfast([0.2, 0.25, 0.3, 1.0], 0.25),
                frond("Stem", (0, 0.1), 0, 1.6, 0.1, [0.25, 0.35, 0.4, 1.0], [0.5, 0.8, 1.0, 0.8], rng, 0.04)]
    crown = (0.0, 1.7)
    children.append({"name": "Crown", "position": [crown[0], crown[1], 0], "components": [
        glow(1.2, [0.5, 0.9, 1.0, 0.4], sorting=2)]})
    for i in range(7):
        a = 2 * math.pi * i / 7
        children.append({"name": "Petal %d" % (i + 1),
                         "position": [r3(crown[0] + math.cos(a) * 0.22), r3(crown[1] + math.sin(a) * 0.22), 0],
                         "rotation": [0, 0, r3(math.degrees(a))], "components": [
            shape(ELLIPSE, size=[0.32, 0.12], fillColor=[0.6, 0.95, 1.0, 0.85], lit=False, blendMode=ADDITIVE,
                  sortingOrder=3)]})
    write("Ramapingore", {"children": [{"name": "Plant", "position": [0, GROUND, 0], "children": children}]})


def spots():
    write("DecorationSpot", {"components": [{"type": "DecorationSpawner", "probability": 0.7}]})
    write("BotanicaSpot", {"components": [{"type": "SpecialBotanicaSpawner", "probability": 0.25,
                                           "spawnables": ["Ramapingore", "Nikaukau", "Ringamariko1"]}]})
    # The statue beside the anemone tells, the first time one grows, that the jellyfish can hide in it.
    write("AnemoneSpot", {
        "components": [{"type": "GiantAnemoneSpawner", "probability": 0.5, "tutorialTiki": {"ref": 2}}],
        "children": [{"template": "Tiki_HideInAnemone", "name": "Hint", "id": 2, "position": [2.0, 0, 0]}]})


def main():
    ramapingore()
    spots()


if __name__ == "__main__":
    main()
