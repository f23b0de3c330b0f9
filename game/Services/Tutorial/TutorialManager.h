#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/tween/Tween.h"

class GameManager;
namespace engine {
class UILabel;
}
namespace Deeplume::Services::GameSaving {
class GameSaver;
}

// The intro tutorial, on the hub's object: whether it must play (the saved game does not list "Intro"),
// whether it runs in this run, the swipe hint shown in the egg, the permission to use the tutorial star,
// the statues' shared talk labels, and its end for good.
class TutorialManager : public engine::Component {
public:
    static constexpr const char* IntroTutorial = "Intro";
    static constexpr float kSwipeHintDelay = 3.0f;
    static constexpr float kSwipeHintGrow = 0.3f;
    static constexpr float kSwipeHintStartScale = 0.01f;

    engine::Ref<GameManager> gameManager;
    engine::Ref<Deeplume::Services::GameSaving::GameSaver> gameSaver;
    bool MustPlayIntroTutorial = false;
    bool inTutorial = false;
    engine::Ref<engine::SceneObject> SwipeHint;
    engine::Tween swipeHintScaleTween;
    // A tutorial trigger has allowed the star; the star button has used the tutorial star.
    bool tutorialCanUseStar = false;
    bool didUseTutorialStar = false;
    std::vector<engine::Ref<engine::UILabel>> tikiLabels;

    // Ends the intro tutorial for good: recorded in the saved game, its achievement reported.
    void EndTutorial();
    void TutorialAllowUseOfStar() { tutorialCanUseStar = true; }
    // Every talk label back here, hidden.
    void ResetTikiLabels();
    // One label back here, hidden: its statue is going away and must not take the label with it.
    void ReclaimTikiLabel(engine::UILabel* label);
    // The player has swum out of the egg.
    void HideSwipeHint();

    static void Reflect(engine::TypeBuilder<TutorialManager>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;

private:
    void SetUp();
    void OnGameOver();
    void OnGameReset();
    void RegisterState();
};
