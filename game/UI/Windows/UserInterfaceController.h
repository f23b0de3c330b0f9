#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

// The window state machine, on the hub's object. So far only what the run life cycle needs: the two
// locks, the score label's text, the star labels' refresh, the delayed unlock after a reset, the restart
// request answered at once with the safe restart, and the replay: until the game-over window and its
// replay control exist, a tap or a swipe once the run has ended asks for it (the windows, the black mask
// and the fade arrive with the user interface).
class UserInterfaceController : public engine::Component {
public:
    // Stands for the in-game score label until the widget toolkit's label is used.
    struct Label {
        std::string text;
    };

    bool UILock = false;
    bool ControlsLocked = false;
    Label scoreLbl;
    // The star balance the star labels show.
    int shownStars = 0;

    void RefreshStarsLabels();
    // Locks touch input at once and unlocks it 3 s (game time) later.
    engine::Routine UnlockControlsDelayed();

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<UserInterfaceController>& t);

    // Seconds (real time) after a game over before a touch asks for the replay.
    float replayDelay = 1.5f;

private:
    void HandleGameRestartRequest();
    void HandleGameOver();
    engine::Routine AwaitReplay();

    bool replayTouched_ = false;
    uint64_t tapToken_ = 0;
    uint64_t swipeToken_ = 0;
};
