#include "game/Services/Tutorial/TutorialManager.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/Constants/SaveKey.h"
#include "game/Services/AchievementsLeaderboards/AchievementManager.h"
#include "game/Services/GameSaving/GameSaver.h"

namespace {
constexpr const char* kIntroTutorial = "Intro";
}

void TutorialManager::Reflect(engine::TypeBuilder<TutorialManager>& t) {
    t.Field("MustPlayIntroTutorial", &TutorialManager::MustPlayIntroTutorial);
    t.Field("inTutorial", &TutorialManager::inTutorial);
    t.Message("EndTutorial", &TutorialManager::EndTutorial);
    t.Message("TutorialAllowUseOfStar", &TutorialManager::TutorialAllowUseOfStar);
}

void TutorialManager::EndTutorial() {
    MustPlayIntroTutorial = false;
    if (auto* saver = Deeplume::Services::GameSaving::GameSaver::Instance())
        saver->SaveTutorial(kIntroTutorial);
    inTutorial = false;
    AchievementManager::ReportAchievement(AchievementName::autodidact);
    engine::PlayerPrefs::SetBool(SaveKey::AchievementTutorialFinished, true);
}
