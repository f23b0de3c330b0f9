#include "game/Services/Tutorial/TutorialManager.h"

ENGINE_REGISTER_COMPONENT(TutorialManager)

void TutorialManager::Reflect(engine::TypeBuilder<TutorialManager>& t) {
    t.Field("MustPlayIntroTutorial", &TutorialManager::MustPlayIntroTutorial);
    t.Field("inTutorial", &TutorialManager::inTutorial);
}
