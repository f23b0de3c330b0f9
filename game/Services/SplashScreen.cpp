/*
 * Waits in a routine and then loads the next scene; Start finds the routine by the string
 * registered in Reflect, so the two must match.
 */
#include "game/Services/SplashScreen.h"

#include "engine/core/World.h"

void SplashScreen::Reflect(engine::TypeBuilder<SplashScreen>& t) {
    t.Routine("GoToInit", &SplashScreen::GoToInit);
}

void SplashScreen::Start() {
    StartRoutine("GoToInit");
}

engine::Routine SplashScreen::GoToInit() {
    co_await engine::Seconds(kSplashSeconds);
    world().scenes().LoadScene(InitSceneName);
}
