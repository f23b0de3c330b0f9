#include "game/Services/Tutorial/TutorialManager.h"

void TutorialManager::Reflect(engine::TypeBuilder<TutorialManager>& t) {
    t.Field("MustPlayIntroTutorial", &TutorialManager::MustPlayIntroTutorial);
    t.Field("inTutorial", &TutorialManager::inTutorial);
}
