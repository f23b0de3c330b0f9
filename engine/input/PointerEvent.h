#pragma once
#include "engine/core/Vector2.h"

namespace engine {

enum class PointerPhase { Down, Move, Up, Cancel };

// One pointer event. Positions are screen pixels with the origin at the BOTTOM LEFT, y up (as the game
// reads them); topLeft is the same point with the origin at the top left (as the UI toolkit takes it).
// Pointer ids: fingers from 0 (scripted fingers from 1000), the mouse as one finger per button:
// -1 left, -2 right, -3 middle.
struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vector2 position;
    Vector2 topLeft;
    double time = 0.0;  // real seconds since start
};

inline constexpr int kMouseLeft = -1;
inline constexpr int kMouseRight = -2;
inline constexpr int kMouseMiddle = -3;
inline constexpr int kFirstScriptedFinger = 1000;

}  // namespace engine
