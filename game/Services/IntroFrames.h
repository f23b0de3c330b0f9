#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Paints the intro animation of the scene "Init" into an atlas when the scene is created: the game's
// glowing jellyfish emblem coming out of the dark, one sprite per frame ("Intro/Frame00", ...). The game
// ships no image files, so the frames are drawn here.
class IntroFrames : public engine::Component {
public:
    std::string atlas = "Intro";
    int frameCount = 12;
    // Pixels per side of each square frame.
    int frameSize = 384;

    void Awake() override;

    // "Frame00", "Frame01", ...
    static std::string FrameName(int index);
    // The emblem at `progress` (0: dark, 1: fully lit) at the point (u, v) of a frame, both in -1..1 with
    // v pointing down. Straight alpha.
    static engine::Color Emblem(float u, float v, float progress);

    static void Reflect(engine::TypeBuilder<IntroFrames>& t);
};
