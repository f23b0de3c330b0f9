#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

class GameManager;

// The window state machine, on the hub's object. So far only what the run life cycle needs: the two
// locks, the score label's text, the star labels' refresh, the delayed unlock after a reset, and the
// restart request answered at once with the safe restart (the windows, the black mask and the fade
// arrive with the user interface).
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

private:
    void HandleGameRestartRequest();
};
