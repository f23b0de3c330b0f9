/*
 * Runs the state of the intro tutorial across game runs. Awake reads the saved record to decide
 * whether the intro must play, and SetUp applies that decision at Start and again on each game
 * reset. While it must play, SetUp arms a delayed tween that reveals the swipe hint; EndTutorial
 * clears the decision and records it, so later resets leave the tutorial off. The hub's game-over
 * and reset events are listened to only while the component is enabled.
 */
#include "game/Services/Tutorial/TutorialManager.h"

#include <algorithm>

#include "engine/core/StateSnapshot.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/tween/Easing.h"
#include "engine/ui/UILabel.h"
#include "game/Constants/SaveKey.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Misc/Tiki/TikiLabel.h"
#include "game/Services/AchievementsLeaderboards/AchievementManager.h"
#include "game/Services/GameSaving/GameSaver.h"

using Deeplume::Services::GameSaving::GameSaver;

void TutorialManager::Reflect(engine::TypeBuilder<TutorialManager>& t) {
    t.Field("gameManager", &TutorialManager::gameManager);
    t.Field("MustPlayIntroTutorial", &TutorialManager::MustPlayIntroTutorial);
    t.Field("inTutorial", &TutorialManager::inTutorial);
    t.Field("SwipeHint", &TutorialManager::SwipeHint);
    t.Field("tikiLabels", &TutorialManager::tikiLabels);
    t.Message("EndTutorial", &TutorialManager::EndTutorial);
    t.Message("TutorialAllowUseOfStar", &TutorialManager::TutorialAllowUseOfStar);
    t.Message("ResetTikiLabels", &TutorialManager::ResetTikiLabels);
}

void TutorialManager::Awake() {
    // The service started in Init and lives on. A scene opened without it (a test scene) keeps the flags
    // it sets rather than creating one here from an empty record.
    if (GameSaver::HasInstance()) {
        gameSaver = GameSaver::Instance();
        const auto& tutorials = gameSaver->CurrentSavedGame().Tutorials;
        // The intro must play exactly when its name is absent from the saved list, so an empty
        // list means it plays.
        MustPlayIntroTutorial =
            std::find(tutorials.begin(), tutorials.end(), IntroTutorial) == tutorials.end();
    }
    // A reference set in the scene wins; otherwise the hub is looked for on this same object. The
    // event subscriptions depend on it.
    if (!gameManager) gameManager = GetComponent<GameManager>();
    RegisterState();
}

void TutorialManager::OnEnable() {
    if (GameManager* hub = gameManager.Get()) {
        hub->OnGameOver.Add(this, &TutorialManager::OnGameOver);
        hub->OnGameReset.Add(this, &TutorialManager::OnGameReset);
    }
}

void TutorialManager::OnDisable() {
    // Removes exactly what OnEnable added, so switching the component off and on does not leave a
    // handler registered twice.
    if (GameManager* hub = gameManager.Get()) {
        hub->OnGameOver.Remove(this, &TutorialManager::OnGameOver);
        hub->OnGameReset.Remove(this, &TutorialManager::OnGameReset);
    }
}

void TutorialManager::Start() {
    SetUp();
}

void TutorialManager::OnGameOver() {
    // The permission lasts for one run at most and has to be granted again in the next.
    tutorialCanUseStar = false;
}

void TutorialManager::OnGameReset() {
    SetUp();
}

void TutorialManager::SetUp() {
    // A tween left from the previous run could still be waiting out its delay and would show the
    // hint in the new one, so it is killed before anything else is decided.
    if (swipeHintScaleTween.IsActive()) swipeHintScaleTween.Kill();
    swipeHintScaleTween = {};
    engine::SceneObject* hint = SwipeHint.Get();
    // Also the path of a reset after EndTutorial: the hint is hidden and the run counts as an
    // ordinary one.
    if (!MustPlayIntroTutorial) {
        if (hint) hint->SetActive(false);
        inTutorial = false;
        return;
    }
    if (hint) {
        // Set on every set-up, since an earlier tween may have left the hint at full size; it
        // grows from 0.01 to 1 in 0.3 seconds after a 3 second wait.
        hint->transform.SetLocalScale({kSwipeHintStartScale, kSwipeHintStartScale, kSwipeHintStartScale});
        // Shown only if the player is still in the egg when the delay ends.
        swipeHintScaleTween = engine::Tween::Scale(hint->transform, 1.0f, kSwipeHintGrow)
                                  .SetEase(engine::Ease::OutQuad)
                                  .SetDelay(kSwipeHintDelay)
                                  .SetTarget(hint)
                                  .OnPlay([this] {
                                      // State is read when the tween begins to play, not when it
                                      // is created, because the player may have left the egg or
                                      // ended the tutorial during the delay.
                                      GameManager* hub = gameManager.Get();
                                      bool playing = hub && hub->playing;
                                      if (SwipeHint && !playing && inTutorial) SwipeHint->SetActive(true);
                                  });
    }
    inTutorial = true;
}

void TutorialManager::HideSwipeHint() {
    // The tween is not killed here; if it is still waiting, its OnPlay test keeps the hint hidden
    // once the hub is playing.
    if (SwipeHint) SwipeHint->SetActive(false);
}

void TutorialManager::EndTutorial() {
    // Cleared in memory as well as saved, because OnGameReset goes by this flag and does not read
    // the saved list again.
    MustPlayIntroTutorial = false;
    // gameSaver is empty when Awake found no running service, so the instance is asked for at this
    // point instead.
    if (GameSaver* saver = gameSaver ? gameSaver.Get() : GameSaver::Instance())
        saver->SaveTutorial(IntroTutorial);
    inTutorial = false;
    AchievementManager::ReportAchievement(AchievementName::autodidact);
    engine::PlayerPrefs::SetBool(SaveKey::AchievementTutorialFinished, true);
}

void TutorialManager::ResetTikiLabels() {
    for (const auto& label : tikiLabels) ReclaimTikiLabel(label.Get());
}

void TutorialManager::ReclaimTikiLabel(engine::UILabel* label) {
    if (!label) return;
    // A label without a follower is only hidden; one with it is anchored to this object first, so
    // it no longer depends on its statue.
    if (TikiLabel* follower = label->GetComponent<TikiLabel>()) follower->AnchorTo(&gameObject());
    label->gameObject().SetActive(false);
}

void TutorialManager::RegisterState() {
    // The function reads the members each time it is called, so a snapshot shows the state of that
    // moment and not that of Awake.
    engine::StateSnapshot::Register("TutorialManager", this, [this] {
        return nlohmann::json{{"MustPlayIntroTutorial", MustPlayIntroTutorial},
                              {"inTutorial", inTutorial},
                              {"tutorialCanUseStar", tutorialCanUseStar},
                              {"didUseTutorialStar", didUseTutorialStar},
                              {"swipeHintShown", SwipeHint && SwipeHint->activeSelf()}};
    });
}
