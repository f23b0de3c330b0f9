#pragma once
#include <string>

#include "engine/core/Color.h"
#include "engine/ui/UIEventReceiver.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"
#include "engine/tween/Tween.h"

namespace engine {
class UILabel;
class UISprite;
}  // namespace engine
class GameManager;
class Jelly;
class UserInterfaceController;

// The in-game star button: it shows the star balance, and a tap (or the player's double tap anywhere)
// spends one star to fire every equipped ability, after which it reloads for `reloadTime` seconds of
// game time behind a filling timer. With no stars a tap opens the shop; the star pulses while the
// jellyfish's light is low.
class StarButton : public engine::UIEventReceiver {
public:
    static constexpr float kLowEnergy = 35.0f;

    engine::Ref<GameManager> gameManager;
    engine::Ref<UserInterfaceController> userInterfaceController;
    engine::Ref<Jelly> playerScript;
    engine::Ref<engine::UILabel> starsLbl;
    engine::Ref<engine::UISprite> starSprite;
    engine::Ref<engine::SceneObject> starGO;
    engine::Tween starTween;
    engine::Tween emphasiseTween;
    engine::Ref<engine::UISprite> timerSprite;
    engine::Ref<engine::SceneObject> timerGO;
    engine::Vector3 vector3AlmostZero{0.01f, 0.01f, 0.01f};
    engine::Vector3 vector3Emphasise{1.15f, 1.15f, 1.15f};
    engine::Color labelNormalColor = engine::Color::white();
    engine::Color labelZeroColor{0.85f, 0.35f, 0.3f, 1.0f};
    float reloadTime = 16.0f;
    // Game time at which the running reload ends; 0 when reloaded.
    float reloaded = 0.0f;
    bool timerActive = false;
    bool emphasise = false;
    bool starAnimFinished = false;
    std::string starUsedFX = "FX_StarUsed";

    void OnClick();
    void OnDoubleTap();
    void UseOneSpark();
    void ToggleTimer(bool display);
    void ShowStarIcon();
    void SetLabelColor();
    void AddStars(const std::string& text);
    void ResetTimer() { reloaded = 0.0f; }
    void ResetEmphasiseTween();

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnPointerClick(const engine::UIPointerEvent&) override { OnClick(); }

    static void Reflect(engine::TypeBuilder<StarButton>& t);

private:
    bool CanUseStar() const;
    void ResetStarTween();
    void OnStarAnimFinished() { starAnimFinished = true; }
    float PlayerEnergy() const;
};
