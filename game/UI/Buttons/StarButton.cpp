/*
 * Spends stars and alternates between two displays, the star icon and the reload timer. A tap or
 * double tap passes CanUseStar and reaches UseOneSpark, which starts the reload, takes the star
 * and messages the player. Update then drains the timer and brings the icon back, and only outside
 * a reload does it look at the player's energy to start or stop the pulse. The pop and the pulse
 * both drive the icon's scale, so starAnimFinished keeps the pulse waiting until the pop is over.
 */
#include "game/UI/Buttons/StarButton.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/pool/Pools.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceController.h"

namespace {
constexpr float kEffectLifetime = 6.0f;
constexpr float kTimerPopTime = 0.2f;
constexpr float kStarPopTime = 1.0f;
constexpr float kPulseTime = 0.2f;

// The player answers a star use with every equipped ability.
uint32_t UseAbilityMessage() {
    // The id is computed on the first call and reused afterwards.
    static const uint32_t id = engine::NameId::Of("UseAbility");
    return id;
}
}  // namespace

void StarButton::Reflect(engine::TypeBuilder<StarButton>& t) {
    t.Field("playerScript", &StarButton::playerScript)
        .Field("starsLbl", &StarButton::starsLbl)
        .Field("starSprite", &StarButton::starSprite)
        .Field("timerSprite", &StarButton::timerSprite)
        .Field("labelNormalColor", &StarButton::labelNormalColor)
        .Field("labelZeroColor", &StarButton::labelZeroColor)
        .Field("reloadTime", &StarButton::reloadTime)
        .Field("starUsedFX", &StarButton::starUsedFX);
    t.Message("OnClick", &StarButton::OnClick);
    t.Message("OnDoubleTap", &StarButton::OnDoubleTap);
}

void StarButton::Awake() {
    gameManager = GameManager::Instance();
    if (gameManager) userInterfaceController = gameManager->userInterfaceController;
    if (starSprite) starGO = &starSprite->gameObject();
    if (timerSprite) timerGO = &timerSprite->gameObject();
    if (engine::UILabel* label = starsLbl.Get()) label->SetColor(labelNormalColor);
}

void StarButton::OnEnable() {
    SetLabelColor();
    // Shows the display that matches the current state: a running reload gets its timer back,
    // otherwise the icon pops in again.
    ToggleTimer(timerActive);
}

bool StarButton::CanUseStar() const {
    GameManager* hub = gameManager.Get();
    if (hub && hub->gameOver) return false;
    if (Jelly* player = playerScript.Get(); player && player->isDead) return false;
    // The comparison is strict, so the star is still locked at the exact moment the reload ends.
    return engine::Time::time() > reloaded && Wallet::Stars() > 0;
}

void StarButton::OnClick() {
    if (CanUseStar()) {
        UseOneSpark();
        return;
    }
    GameManager* hub = gameManager.Get();
    bool inTutorial = hub && hub->tutorialManager && hub->tutorialManager->inTutorial;
    // Only an empty wallet leads to the shop; a tap during a reload with stars left does nothing.
    // The tutorial never gets the shop from here.
    if (Wallet::Stars() <= 0 && !inTutorial && userInterfaceController)
        userInterfaceController->DisplayShop();
}

void StarButton::OnDoubleTap() {
    // Unlike a tap, a refused double tap does not open the shop, as it can happen anywhere during
    // play.
    if (CanUseStar()) UseOneSpark();
}

// Does not check the balance, the reload or the player's state itself; callers must pass
// CanUseStar first.
void StarButton::UseOneSpark() {
    GameManager* hub = gameManager.Get();
    TutorialManager* tutorial = hub ? hub->tutorialManager.Get() : nullptr;
    bool inTutorial = tutorial && tutorial->inTutorial;
    // Leaves before anything has changed, so a star refused by the tutorial costs nothing and
    // starts no reload.
    if (inTutorial && !tutorial->tutorialCanUseStar) return;
    // With reloadTime 16, a star used at game time 100 unlocks the button just after 116.
    reloaded = engine::Time::time() + reloadTime;
    ToggleTimer(true);
    Wallet::ConsumeStars(1);
    if (inTutorial && !tutorial->didUseTutorialStar) tutorial->didUseTutorialStar = true;
    Jelly* player = playerScript.Get();
    if (player) player->gameObject().SendMessage(UseAbilityMessage(), {}, false);
    if (userInterfaceController) userInterfaceController->RefreshStarsLabels();
    engine::AudioSystem::Get().Play("Birth");
    if (player) {
        engine::SpawnPool& effects =
            engine::Pools::Get(world()).Pool(Deeplume::Constants::SpawnPoolNames::Effects);
        engine::Transform& at = player->transform();
        // The effect goes back to its pool after kEffectLifetime seconds; if the spawn gives
        // nothing, there is nothing to return.
        if (engine::SceneObject* fx =
                effects.Spawn(starUsedFX, at.Position(), engine::Quaternion::identity(), &at).Get())
            effects.Despawn(fx, kEffectLifetime);
    }
    // Runs after the star is taken, so spending the last one switches the label to its zero
    // colour.
    SetLabelColor();
    // Ends the pulse and clears its flag together, so that Update can start a new one after the
    // reload if energy is still low.
    ResetEmphasiseTween();
    emphasise = false;
}

// Showing the timer sets timerActive, but hiding it does not clear the flag; a caller ending a
// reload must do that first.
void StarButton::ToggleTimer(bool display) {
    if (display) {
        if (engine::SceneObject* timer = timerGO.Get()) {
            timer->transform.SetLocalScale(vector3AlmostZero);
            engine::Tween::Scale(timer->transform, 1.0f, kTimerPopTime).SetEase(engine::Ease::OutSine);
            timer->SetActive(true);
        }
        if (engine::SceneObject* star = starGO.Get()) star->SetActive(false);
        timerActive = true;
    } else {
        if (engine::SceneObject* timer = timerGO.Get()) timer->SetActive(false);
        ShowStarIcon();
        // Zero lies in the past for any later game time, so CanUseStar no longer waits.
        reloaded = 0.0f;
    }
}

void StarButton::ShowStarIcon() {
    GameManager* hub = gameManager.Get();
    // After the game is over the icon is not brought back, even when a reload ends.
    if (hub && hub->gameOver) return;
    engine::SceneObject* star = starGO.Get();
    if (!star) return;
    star->SetActive(true);
    star->transform.SetLocalScale(vector3AlmostZero);
    // Stops an earlier pop before a new one starts on the same scale, and holds the pulse back
    // until OnStarAnimFinished.
    ResetStarTween();
    starTween = engine::Tween::Scale(star->transform, 1.0f, kStarPopTime)
                    .SetEase(engine::Ease::OutElastic)
                    .OnComplete([this] { OnStarAnimFinished(); });
}

void StarButton::ResetStarTween() {
    starTween.Kill();
    starTween = {};
    starAnimFinished = false;
}

void StarButton::ResetEmphasiseTween() {
    emphasiseTween.Kill();
    emphasiseTween = {};
}

void StarButton::SetLabelColor() {
    if (engine::UILabel* label = starsLbl.Get())
        label->SetColor(Wallet::Stars() <= 0 ? labelZeroColor : labelNormalColor);
}

// Changes only the label: the text comes from the caller, while the colour is read from the
// wallet.
void StarButton::AddStars(const std::string& text) {
    if (engine::UILabel* label = starsLbl.Get()) label->SetText(text);
    SetLabelColor();
}

float StarButton::PlayerEnergy() const {
    Jelly* player = playerScript.Get();
    // Without a player the energy reads as full rather than as zero.
    return player ? player->curEnergy : Jelly::kFullEnergy;
}

void StarButton::Update() {
    if (timerActive) {
        // Falls from 1 to 0: with reloadTime 16 and 8 seconds left, the fill is 0.5. ResetTimer
        // makes it negative, which ends the reload at the next update.
        float fill = (reloaded - engine::Time::time()) / reloadTime;
        if (fill >= 0.0f) {
            if (engine::UISprite* timer = timerSprite.Get()) timer->SetFillAmount(fill);
        } else {
            // Cleared here because ToggleTimer(false) leaves it set; otherwise every update would
            // end the reload again and restart the icon's pop.
            timerActive = false;
            ToggleTimer(false);
        }
        return;
    }
    engine::SceneObject* star = starGO.Get();
    float energy = PlayerEnergy();
    // The emphasise flag lets each crossing act once: the pulse starts at 35 or below and stops
    // above 35, instead of restarting on every update.
    if (emphasise && energy > kLowEnergy) {
        ResetEmphasiseTween();
        emphasise = false;
        if (star) star->transform.SetLocalScale({1.0f, 1.0f, 1.0f});
    } else if (!emphasise && energy <= kLowEnergy && starAnimFinished) {
        emphasise = true;
        ResetEmphasiseTween();
        if (star) {
            // The pulse swings between this scale and 1.15, so it has to begin at exactly 1.
            star->transform.SetLocalScale({1.0f, 1.0f, 1.0f});
            emphasiseTween = engine::Tween::Scale(star->transform, vector3Emphasise, kPulseTime)
                                 .SetEase(engine::Ease::InOutSine)
                                 .SetLoops(-1, engine::LoopType::Yoyo);
        }
    }
}
