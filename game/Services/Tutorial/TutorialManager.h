#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Intro tutorial state, on the hub's object. So far the flags that the run life cycle and the star
// button read, set in the scene, the star permission and the end of the tutorial; the tutorial flow
// itself (deciding from the saved game, the swipe hint, its triggers) arrives with the tutorial.
class TutorialManager : public engine::Component {
public:
    bool MustPlayIntroTutorial = false;
    bool inTutorial = false;
    // A tutorial trigger has allowed the star; the star button has used the tutorial star.
    bool tutorialCanUseStar = false;
    bool didUseTutorialStar = false;

    // Ends the intro tutorial for good: recorded in the saved game, its achievement reported.
    void EndTutorial();
    void TutorialAllowUseOfStar() { tutorialCanUseStar = true; }

    static void Reflect(engine::TypeBuilder<TutorialManager>& t);
};
