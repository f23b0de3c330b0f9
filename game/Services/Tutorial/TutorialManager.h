#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

// Intro tutorial state, on the hub's object. So far only the two flags that the run life cycle reads,
// set in the scene; the tutorial flow itself (deciding from the saved game, the swipe hint, ending the
// tutorial) arrives with the tutorial.
class TutorialManager : public engine::Component {
public:
    bool MustPlayIntroTutorial = false;
    bool inTutorial = false;

    static void Reflect(engine::TypeBuilder<TutorialManager>& t);
};
