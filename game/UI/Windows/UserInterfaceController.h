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
    // The open window; the numbers are stored.
    enum class MenuType {
        main = 0,
        inGame = 1,
        pause = 2,
        screenshot = 3,
        gameOver = 4,
        deathScreenshot = 5,
        abilities = 6,
        shop = 7,
        options = 8,
        credits = 9,
        incentive = 10,
        googlePlayConnect = 11,
        encyclopedia = 12,
        jellyfishes = 13,
        donation = 14,
    };

    // Stands for the in-game score label until the widget toolkit's label is used.
    struct Label {
        std::string text;
    };

    bool UILock = false;
    bool ControlsLocked = false;
    MenuType activeMenu = MenuType::main;
    MenuType lastMenu = MenuType::main;
    Label scoreLbl;
    // The star balance the star labels show.
    int shownStars = 0;

    void RefreshStarsLabels();
    // Locks touch input at once and unlocks it 3 s (game time) later.
    engine::Routine UnlockControlsDelayed();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<UserInterfaceController>& t);

    // Seconds (real time) after a game over before a touch asks for the replay.
    float replayDelay = 1.5f;

private:
    void HandleGameRestartRequest();
    void HandleGameOver();
    void HandleGameReset();
    engine::Routine AwaitReplay();

    bool replayTouched_ = false;
    uint64_t tapToken_ = 0;
    uint64_t swipeToken_ = 0;
};
