#pragma once
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

class GameManager;
namespace engine {
class SceneObject;
class UILabel;
}  // namespace engine

// The social-incentive hooks: the game offers no incentives. The component keeps its settings and
// listens to the game over with a handler that does nothing; InitializeIncentives reads the old
// incentive preferences and retires the revive counter, for a caller that no longer exists.
class IncentiveManager : public engine::Component {
public:
    static constexpr int DefaultIncentiveInterval = 10;

    engine::Ref<GameManager> gameManager;
    engine::Ref<engine::SceneObject> ratePopUpGO;
    engine::Ref<engine::SceneObject> ratePopUpTsfm;  // the pop-up whose transform was kept
    int32_t totalRatePopUps = 0;
    engine::Ref<engine::SceneObject> IncentiveWindow;
    engine::Ref<engine::UILabel> IncentiveLbl;
    engine::Ref<engine::UILabel> IncentiveRewardLbl;
    float timeBeforeAnswer = 0.0f;
    int32_t lastIncentiveTime = 0;
    int32_t incentiveInterval = DefaultIncentiveInterval;
    int32_t hasLikedOnFacebook = 0;
    int32_t hasFollowedOnTwitter = 0;
    int32_t selectedIncentive = 0;

    void InitializeIncentives();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Reflect(engine::TypeBuilder<IncentiveManager>& t);

private:
    void OnGameOver() {}
};
