#pragma once
#include "engine/core/Routine.h"

class UserInterfaceController;

// The end of a run as the controller answers it until the game-over window exists: a moment after the
// game over the controller asks the hub for the restart itself, and the restart request fades the
// screen to black and hands over to the hub's safe restart, after which the hub's reset brings the main
// menu back. The game-over window's sequence replaces the first half.
class UIRunEndHandoff {
public:
    // Seconds of real time between the game over and the restart request.
    static constexpr float kRestartDelay = 2.5f;

    explicit UIRunEndHandoff(UserInterfaceController& owner) : ui_(owner) {}

    void OnGameOver();
    void OnGameRestartRequest();
    engine::Routine RestartAfterGameOver();

private:
    UserInterfaceController& ui_;
};
