#!/usr/bin/env python3
"""Writes the templates of the intro tutorial and the talking statues (content/templates/<name>.json):
the statues, one per hint, their talk puff, the tutorial's steps, checkpoint and guarded fog wall with
its prey, and the swipe hint and talk labels of the tutorial's screen.

Statues are carved rock, lit by the jellyfish's light, with softly glowing eyes; what glows is drawn
additively and unlit. Run from the repository root after changing it:

    python3 tools/propgen/tutorial_templates.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from prop_templates import (ADDITIVE, ALPHA, ELLIPSE, POLYGON, PLAYER_TRIGGERS, SMALL_FISH, WALLS,  # noqa: E402
                            bulb_fish_parts, glow, pts, shape, star_mesh, write)

STONE = [0.27, 0.3, 0.33, 1.0]
STONE_RIM = [0.5, 0.56, 0.58, 1.0]
CARVING = [0.1, 0.12, 0.14, 1.0]
EYE = [0.55, 1.0, 0.9, 0.9]

# The hints the statues speak: template name and localisation key (also the key of its showing count).
HINTS = [
    ("Tiki_Swipe", "tikiswipe"),
    ("Tiki_Light", "tikilight"),
    ("Tiki_Eat", "tikieat"),
    ("Tiki_Checkpoint", "tikicheckpoint"),
    ("Tiki_Star", "tikistar"),
    ("Tiki_DoubleTap", "tikidoubletap"),
    ("Tiki_Teleport", "tikiteleport"),
    ("Tiki_Parasite", "tikiparasite"),
    ("Tiki_Danger", "tikidanger"),
    ("Tiki_HideInAnemone", "tikihideinanemone"),
]

# A statue stands on the rock: the cell's centre is 0.625 m off the rock face, so its foot lies there.
FOOT = -0.62
HEIGHT = 1.5


def statue_outline():
    w, top = 0.36, FOOT + HEIGHT
    return [(-w - 0.06, FOOT), (w + 0.06, FOOT), (w, FOOT + 0.35), (w + 0.04, top - 0.45), (w - 0.04, top - 0.12),
            (0.16, top), (-0.16, top), (-w + 0.04, top - 0.12), (-w - 0.04, top - 0.45), (-w, FOOT + 0.35)]


def tiki(name, key, distance=3.2):
    top = FOOT + HEIGHT
    eye_y, mouth_y = top - 0.42, top - 0.8
    # Carved into the rock face behind the play plane: drawn behind the jellyfish and the creatures, and
    # nothing to bump into on a narrow way.
    write(name, {
        "components": [
            {"type": "Tiki", "mouthPoint": {"ref": 2}, "labelAnchor": {"ref": 3}, "localizationKey": key,
             "tikiIndex": 0, "distanceTrigger": distance, "checkPlayerVisibility": True,
             "obstacleLayers": 1 << WALLS},
        ],
        "children": [
            {"name": "Body", "components": [
                shape(POLYGON, points=pts(statue_outline()), fillColor=STONE, rimColor=STONE_RIM, rimWidth=0.05,
                      lightingDetail=1.2, lit=True, blendMode=ALPHA, sortingOrder=-3)]},
            {"name": "Brow", "position": [0, eye_y + 0.16, 0], "components": [
                shape(POLYGON, points=pts([(-0.3, -0.03), (0.3, -0.03), (0.26, 0.05), (-0.26, 0.05)]),
                      fillColor=CARVING, lit=True, sortingOrder=-2)]},
            {"name": "Eye Left", "position": [-0.14, eye_y, 0], "components": [
                shape(ELLIPSE, size=[0.14, 0.07], fillColor=EYE, lit=False, sortingOrder=-2),
                glow(0.22, [0.4, 1.0, 0.85, 0.35], sorting=-1)]},
            {"name": "Eye Right", "position": [0.14, eye_y, 0], "components": [
                shape(ELLIPSE, size=[0.14, 0.07], fillColor=EYE, lit=False, sortingOrder=-2),
                glow(0.22, [0.4, 1.0, 0.85, 0.35], sorting=-1)]},
            {"id": 2, "name": "Mouth", "position": [0, mouth_y, 0], "components": [
                shape(ELLIPSE, size=[0.3, 0.14], fillColor=CARVING, lit=True, sortingOrder=-2)]},
            {"name": "Chin", "position": [0, mouth_y - 0.25, 0], "components": [
                shape(POLYGON, points=pts([(-0.22, 0.03), (0.22, 0.03), (0.16, -0.03), (-0.16, -0.03)]),
                      fillColor=CARVING, lit=True, sortingOrder=-2)]},
            {"name": "Aura", "position": [0, eye_y, 0.05], "components": [
                glow(1.1, [0.3, 0.8, 0.75, 0.12], sorting=-4)]},
            {"id": 3, "name": "Label Anchor", "position": [0, top + 0.55, 0]},
        ],
    })


def tiki_talk_fx():
    write("FX_TikiTalk", {"components": [{
        "type": "ParticleSystem", "lit": False, "blendMode": ADDITIVE, "playOnAwake": True, "looping": False,
        "duration": 0.25, "rateOverTime": 60, "startLifetime": [0.8, 1.6], "startSpeed": [0.3, 0.9],
        "startSize": [0.04, 0.1], "startColor": [0.6, 1.0, 0.92, 0.8], "drag": 1.5, "simulationSpace": 1,
        "shapeType": 1, "shapeRadius": 0.1, "sizeOverLifetimeEnd": 0.3, "colorOverLifetimeEnd": [1, 1, 1, 0],
        "maxParticles": 24}]})


def area(name, components, tag=None):
    """A trigger area of the tutorial chunk for a 1 m square; the layout scales it to its cells."""
    obj = {"layer": PLAYER_TRIGGERS,
           "components": [{"type": "BoxCollider2D", "isTrigger": True, "size": [1, 1]}] + components}
    if tag:
        obj["tag"] = tag
    write(name, obj)


def tutorial_steps():
    area("TutorialStep_EnergyBar", [{"type": "TutorialTrigger", "uiTriggerAction": 1}])
    area("TutorialStep_StarButton", [{"type": "TutorialTrigger", "sendToGameManager": True,
                                      "targetFunction": "ShowStarButton"}])
    area("TutorialStep_AllowStar", [{"type": "TutorialTrigger", "tutorialTriggerAction": 1,
                                     "sendToGameManager": True, "targetFunction": "TutorialAllowUseOfStar"}])
    area("TutorialStep_End", [{"type": "TutorialTrigger", "tutorialTriggerAction": 2}])
    # Back at a checkpoint, the display shows only what had been shown when it was first passed: the
    # first lies before the prey that shows the score, both before the star button's step.
    area("TutorialCheckpoint", [{"type": "Checkpoint", "hideScore": True, "hideStarButton": True}],
         tag="TutorialCheckpoint")
    area("TutorialCheckpoint_Score", [{"type": "Checkpoint", "hideStarButton": True}], tag="TutorialCheckpoint")


def prey_gate():
    # The fog wall closes a narrow way; its prey waits in the pocket before it, slow and hardly shy, as
    # the first prey of a game should be. Placed at the middle
    # cell of a three-cell way, the wall's width reaches into the rock on both sides.
    fish = {
        "name": "Tutorial Prey",
        "tag": "Prey",
        "layer": SMALL_FISH,
        "position": [0, -1.5, 0],
        "components": [
            {"type": "Rigidbody2D", "mass": 0.05, "drag": 2.0, "angularDrag": 4.0, "gravityScale": 0.0,
             "fixedRotation": True},
            {"type": "CircleCollider2D", "radius": 0.22},
            {"type": "Animation", "clips": ["idle_1", "idle_2", "idle_3", "swim_1", "swim_2", "swim_3", "swim_4"]},
            {"type": "BulbFishTutorial", "blockingFog": {"ref": 2}, "escapeForce": 1.0, "visionRange": 0.7,
             "collisionLayer": 1 << WALLS},
        ],
        "children": bulb_fish_parts(),
    }
    write("TutorialPreyGate", {"children": [{"template": "BlockingFog", "id": 2, "name": "Fog Wall"}, fish]})


def tutorial_star():
    # Always shown, whatever the balance; it gives its one star only to an empty wallet.
    mesh = star_mesh(1.0)
    mesh["id"] = 2
    write("TutorialStar", {
        "layer": PLAYER_TRIGGERS,
        "components": [
            {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.55},
            {"type": "Star", "star": {"ref": 2}, "tutorialStar": True},
        ],
        "children": [mesh],
    })


def tutorial_screen():
    # The swipe hint under the egg: a finger's glow rising past an arrow, and the words.
    write("SwipeHint", {
        "position": [0, -250, 0],
        "active": False,
        "components": [{"type": "Widget", "width": 400, "height": 260, "pivot": 4}],
        "children": [
            {"name": "Arrow", "position": [0, 40, 0], "components": [
                {"type": "UISprite", "spriteName": "ArrowUp", "width": 64, "height": 64, "depth": 30, "pivot": 4,
                 "color": [0.78, 0.95, 0.96, 0.9]},
                {"type": "TweenAlpha", "from": 0.35, "to": 1.0, "style": 2, "duration": 0.8,
                 "ignoreTimeScale": True}]},
            {"name": "Finger", "position": [0, -40, 0], "components": [
                {"type": "UISprite", "spriteName": "Glow", "width": 70, "height": 70, "depth": 29, "pivot": 4,
                 "color": [0.7, 1.0, 0.95, 0.8]},
                {"type": "TweenPosition", "from": [0, -50, 0], "to": [0, 70, 0], "style": 1, "duration": 1.2,
                 "method": 2, "ignoreTimeScale": True}]},
            {"name": "SwipeText", "position": [0, -110, 0], "components": [
                {"type": "UILabel", "width": 600, "height": 44, "fontSize": 30, "depth": 30,
                 "color": [0.78, 0.95, 0.96, 1], "text": "taptoplay", "font": "Fonts/Font_Localizable", "pivot": 4,
                 "alignment": 2, "effect": 1, "effectColor": [0, 0.02, 0.05, 0.7], "effectDistance": [1.5, -1.5]},
                {"type": "LocalizedLabel", "key": "taptoplay"}]},
        ],
    })
    # A statue's words: kept over its anchor in the world while shown.
    write("TikiLabel", {
        "active": False,
        "components": [
            {"type": "UILabel", "width": 520, "height": 120, "fontSize": 30, "depth": 28,
             "color": [0.86, 1.0, 0.96, 1], "text": "", "font": "Fonts/Font_Localizable", "pivot": 4,
             "alignment": 2, "maxLineCount": 3, "overflow": 3, "effect": 2, "effectColor": [0, 0.03, 0.05, 0.85],
             "effectDistance": [1.5, -1.5]},
            {"type": "TikiLabel"}],
    })


def main():
    for name, key in HINTS:
        # The first statue greets the hatchling from across its cradle; those beside a chunk's way in
        # call out from a little further.
        tiki(name, key, {"tikiswipe": 4.5, "tikidanger": 4.0, "tikiparasite": 4.0}.get(key, 3.2))
    tiki_talk_fx()
    tutorial_steps()
    prey_gate()
    tutorial_star()
    tutorial_screen()


if __name__ == "__main__":
    main()
