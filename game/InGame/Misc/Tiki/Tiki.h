#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

class GameManager;
class Jelly;
namespace engine {
class UILabel;
}

// A talking statue. When the hatched player comes close and can be seen, it shakes, speaks, puffs from
// its mouth and shows its hint in one of the tutorial's shared labels; the hint fades once the player
// swims away. A tutorial hint is shown at most twice: each showing is counted in the preferences under
// the hint's own key, and the statue stays hidden once the count is above 1.
class Tiki : public engine::Component {
public:
    static constexpr float kDisableFactor = 1.3f;
    static constexpr float kBackgroundZ = 1.2f;
    static constexpr float kForegroundZ = -1.3f;
    static constexpr float kFxSeconds = 4.0f;
    static constexpr float kPunchSeconds = 2.0f;
    static constexpr int kPunchVibrato = 4;
    static constexpr float kPunchElasticity = 1.0f;  // the fullest swing back the punch allows
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr int kMaxShowings = 2;

    engine::Ref<engine::SceneObject> mouthPoint;
    float distanceTrigger = 2.0f;
    float distanceTriggerSqr = 0.0f;
    float distanceDisableSqr = 0.0f;
    float distanceCheckInterval = 0.5f;
    bool checkPlayerVisibility = false;
    int obstacleLayers = 0;
    bool onlyReactOnce = false;
    std::string localizationKey;
    int tikiIndex = 0;
    engine::Ref<engine::SceneObject> labelAnchor;
    bool inGameTutorial = true;
    engine::Vector3 punchVector{0, 0, 1.5f};

    bool interact = false;
    bool tikiTriggered = false;
    bool talking = false;
    bool talkingTiki = false;
    bool playerVisible = false;
    float distanceMagnitude = 0.0f;
    engine::Vector3 distanceOffset;
    std::string localizedText;
    engine::Ref<engine::UILabel> correspondingTikiLabel;
    engine::Tween labelFadeTween;
    engine::Tween punchTween;
    engine::Vector3 startEuler;
    engine::Ref<engine::SceneObject> tikiTalkFx;
    engine::Ref<GameManager> gameManager;
    engine::Ref<Jelly> playerScript;
    engine::Ref<engine::SceneObject> player;
    engine::Transform* thisTransform = nullptr;

    // How many times the hint under `key` was shown (0 when never).
    static int Showings(const std::string& key);

    static void Reflect(engine::TypeBuilder<Tiki>& t);
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    engine::Routine CheckDistance();
    void Check();
    void React();
    void ShowText();
    void HideText();
    void RestoreRotation();
    // The shared label goes back to the tutorial manager unless another statue has taken it since.
    void GiveLabelBack();
    engine::Vector3 MouthPosition() const;
};
