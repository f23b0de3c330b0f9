/*
 * Runs a statue that reacts to a nearby player with sound, effect, shake and, if it has a label, a
 * text. Awake caches the hub, the player and the resting angles; OnEnable starts CheckDistance,
 * which polls Check, and Check moves the statue between React and HideText. The label is shared,
 * so its TikiLabel anchor tells who holds it, and that is tested before the label is given back or
 * switched off after a fade. One tween handle serves both fades, so starting one ends the other.
 */
#include "game/InGame/Misc/Tiki/Tiki.h"

#include "engine/core/World.h"
#include "engine/audio/AudioSystem.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics2D.h"
#include "engine/pool/Pools.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UILabel.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Misc/Tiki/TikiLabel.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/Localization/Localizer.h"
#include "game/Services/Tutorial/TutorialManager.h"

namespace {
constexpr const char* kTalkSound = "TikiTalk";
constexpr const char* kTalkFx = "FX_TikiTalk";
}  // namespace

void Tiki::Reflect(engine::TypeBuilder<Tiki>& t) {
    t.Field("mouthPoint", &Tiki::mouthPoint);
    t.Field("distanceTrigger", &Tiki::distanceTrigger);
    t.Field("distanceCheckInterval", &Tiki::distanceCheckInterval);
    t.Field("checkPlayerVisibility", &Tiki::checkPlayerVisibility);
    t.Field("obstacleLayers", &Tiki::obstacleLayers);
    t.Field("onlyReactOnce", &Tiki::onlyReactOnce);
    t.Field("localizationKey", &Tiki::localizationKey);
    t.Field("tikiIndex", &Tiki::tikiIndex);
    t.Field("labelAnchor", &Tiki::labelAnchor);
    t.Field("inGameTutorial", &Tiki::inGameTutorial);
    t.Field("punchVector", &Tiki::punchVector);
    // OnEnable starts the routine by this name, so the two strings must stay the same.
    t.Routine("CheckDistance", &Tiki::CheckDistance);
}

// An empty key counts as never shown, so a statue without a key is not held to the limit.
int Tiki::Showings(const std::string& key) {
    return key.empty() ? 0 : engine::PlayerPrefs::GetInt(key, 0);
}

void Tiki::Awake() {
    thisTransform = &transform();
    if (engine::SceneObject* hubObject = world().FindWithTag("GameManager"))
        gameManager = hubObject->GetComponent<GameManager>();
    if (GameManager* hub = gameManager.Get()) {
        playerScript = hub->PlayerScript;
        player = hub->Player;
    }
    distanceTriggerSqr = distanceTrigger * distanceTrigger;
    // The factor applies to the squared distance. With a trigger of 2 the squares are 4 and 5.2,
    // so the statue reacts within 2 units and lets go beyond about 2.28.
    distanceDisableSqr = distanceTriggerSqr * kDisableFactor;
    // Statues set deep behind or in front of the play plane belong to those layers.
    float z = thisTransform->Position().z;
    // From -1.3 to 1.2, both ends included, the object keeps the layer it already has.
    if (z > kBackgroundZ)
        gameObject().layer = engine::LayerMask::NameToLayer("Background");
    else if (z < kForegroundZ)
        gameObject().layer = engine::LayerMask::NameToLayer("Foreground");
    startEuler = thisTransform->LocalEulerAngles();
}

// Each early return leaves talkingTiki unset; such a statue still shakes and sounds, but React
// skips the text.
void Tiki::Start() {
    if (!labelAnchor || localizationKey.empty()) return;
    GameManager* hub = gameManager.Get();
    TutorialManager* tutorial = hub ? hub->tutorialManager.Get() : nullptr;
    if (!tutorial || tikiIndex < 0 || tikiIndex >= static_cast<int>(tutorial->tikiLabels.size())) return;
    correspondingTikiLabel = tutorial->tikiLabels[static_cast<size_t>(tikiIndex)];
    if (!correspondingTikiLabel) return;
    talkingTiki = true;
    // Without a localizer the key itself is shown as the text.
    localizedText = hub->localizer ? hub->localizer->GetLocal(localizationKey) : localizationKey;
}

void Tiki::OnEnable() {
    // Leaving before StartRoutine means that a used-up hint hides its statue without any polling.
    if (inGameTutorial && Showings(localizationKey) >= kMaxShowings) {
        gameObject().SetActive(false);
        return;
    }
    // This also re-arms a statue with onlyReactOnce, which may react once more after each
    // enabling.
    interact = true;
    tikiTriggered = false;
    if (labelFadeTween.IsActive()) labelFadeTween.Kill();
    RestoreRotation();
    StartRoutine("CheckDistance");
}

void Tiki::OnDisable() {
    // The label goes back even while the application pauses, so that it never goes with the chunk.
    GiveLabelBack();
    if (GameManager::ApplicationIsQuittingOrPausing()) return;
    if (labelFadeTween.IsActive()) labelFadeTween.Kill();
    if (talking && correspondingTikiLabel && correspondingTikiLabel->gameObject().activeSelf()) {
        correspondingTikiLabel->gameObject().SetActive(false);
        talking = false;
    }
}

void Tiki::OnDestroy() {
    GiveLabelBack();
}

void Tiki::GiveLabelBack() {
    engine::UILabel* label = correspondingTikiLabel.Get();
    TikiLabel* follower = label ? label->GetComponent<TikiLabel>() : nullptr;
    // An empty labelAnchor is refused first, since it would compare equal to the empty anchor of a
    // label that nobody holds.
    if (!follower || !labelAnchor || !follower->IsAnchoredTo(labelAnchor.Get())) return;
    GameManager* hub = gameManager.Get();
    if (TutorialManager* tutorial = hub ? hub->tutorialManager.Get() : nullptr) {
        // The fade must end before the label is handed over, or it would go on changing the alpha
        // of a label that another statue may be using.
        if (labelFadeTween.IsActive()) labelFadeTween.Kill();
        tutorial->ReclaimTikiLabel(label);
        talking = false;
    }
}

engine::Vector3 Tiki::MouthPosition() const {
    return mouthPoint ? mouthPoint->transform.Position() : thisTransform->Position();
}

engine::Routine Tiki::CheckDistance() {
    // The wait keeps the first check out of OnEnable, where Start has not yet picked the label on
    // the first enabling.
    co_await engine::NextFrame();
    while (interact) {
        Check();
        // Check clears interact on a statue that reacts once; the routine then ends, and only
        // OnEnable starts it again.
        if (!interact) break;
        co_await engine::Seconds(distanceCheckInterval);
    }
}

void Tiki::Check() {
    GameManager* hub = gameManager.Get();
    Jelly* jelly = playerScript.Get();
    engine::SceneObject* p = player.Get();
    // Nothing changes state before the player is born or after the game is over, so a hint on show
    // at that moment is left as it is.
    if (!hub || !jelly || !p || hub->gameOver || !jelly->born) return;
    engine::Vector3 mouth = MouthPosition(), at = p->transform.Position();
    distanceOffset = at - mouth;
    distanceMagnitude = distanceOffset.SqrMagnitude();
    // With checkPlayerVisibility off no line is cast and the player counts as visible.
    playerVisible = !(checkPlayerVisibility &&
                      engine::Physics2D::Linecast({mouth.x, mouth.y}, {at.x, at.y}, obstacleLayers));
    // Between the two distances neither branch runs, so a player hovering at the edge does not set
    // the statue off again and again. Losing sight of the player ends the reaction at any
    // distance.
    if (!tikiTriggered && distanceMagnitude <= distanceTriggerSqr && playerVisible) {
        React();
    } else if (tikiTriggered && (distanceMagnitude > distanceDisableSqr || !playerVisible)) {
        tikiTriggered = false;
        // The statue is retired when the player leaves, not when it reacts, so that the polling
        // lives long enough to hide the text.
        if (onlyReactOnce) interact = false;
        if (talkingTiki) HideText();
    }
}

void Tiki::React() {
    tikiTriggered = true;
    engine::AudioSystem::Get().Play(kTalkSound);
    engine::SpawnPool& effects =
        engine::Pools::Get(world()).Pool(Deeplume::Constants::SpawnPoolNames::Effects);
    engine::Transform& mouth = mouthPoint ? mouthPoint->transform : *thisTransform;
    tikiTalkFx = effects.Spawn(kTalkFx, mouth.Position(), mouth.Rotation()).Get();
    // The effect goes back to its pool after kFxSeconds, without the statue having to track it.
    if (tikiTalkFx) effects.Despawn(tikiTalkFx.Get(), kFxSeconds);
    // The punch has to start from the resting angles; started in the middle of an earlier shake,
    // it would take the tilt as its base.
    RestoreRotation();
    punchTween = engine::Tween::PunchRotation(*thisTransform, punchVector, kPunchSeconds, kPunchVibrato,
                                              kPunchElasticity)
                     .SetTarget(&gameObject());
    if (talkingTiki) ShowText();
}

void Tiki::RestoreRotation() {
    // The running punch is ended first so that it cannot overwrite the angles set next.
    if (punchTween.IsActive()) punchTween.Kill();
    thisTransform->SetLocalEulerAngles(startEuler);
}

void Tiki::ShowText() {
    engine::UILabel* label = correspondingTikiLabel.Get();
    if (!label) return;
    // Taking the anchor is what claims the label: from here on a previous holder fails the
    // IsAnchoredTo test and no longer gives it back or hides it when its fade ends.
    if (TikiLabel* follower = label->GetComponent<TikiLabel>();
        follower && !follower->IsAnchoredTo(labelAnchor.Get()))
        follower->AnchorTo(labelAnchor.Get());
    label->gameObject().SetActive(true);
    label->SetText(localizedText);
    talking = true;
    // A fade-out may still be running; left alone it would pull the alpha down again and switch
    // the label off at its end.
    if (labelFadeTween.IsActive()) labelFadeTween.Kill();
    label->SetAlpha(0.0f);
    // The tween may outlive the label, so it holds a Ref that can be tested rather than a bare
    // pointer.
    engine::Ref<engine::UILabel> ref = label;
    labelFadeTween = engine::Tween::Value(0.0f, 1.0f, kFadeSeconds, [ref](float a) {
                         if (ref) ref->SetAlpha(a);
                     }).SetTarget(&label->gameObject());
    // The showing is counted as it starts, even if it is cut short. OnEnable reads the count, so
    // reaching the limit takes effect at the next enabling.
    if (inGameTutorial && !localizationKey.empty())
        engine::PlayerPrefs::SetInt(localizationKey, Showings(localizationKey) + 1);
}

void Tiki::HideText() {
    engine::UILabel* label = correspondingTikiLabel.Get();
    if (!label) return;
    if (labelFadeTween.IsActive()) labelFadeTween.Kill();
    engine::Ref<engine::UILabel> ref = label;
    labelFadeTween = engine::Tween::Value(1.0f, 0.0f, kFadeSeconds,
                                          [ref](float a) {
                                              if (ref) ref->SetAlpha(a);
                                          })
                         .SetTarget(&label->gameObject())
                         .OnComplete([self = engine::Ref<Tiki>(this), ref] {
                             // Another statue may have taken the label while it faded.
                             TikiLabel* follower = ref ? ref->GetComponent<TikiLabel>() : nullptr;
                             // A label without a TikiLabel has no anchor to compare, so it is
                             // treated as this statue's own.
                             bool mine =
                                 self && (!follower || follower->IsAnchoredTo(self->labelAnchor.Get()));
                             if (ref && mine) ref->gameObject().SetActive(false);
                             // The statue counts as talking until the fade is over, so OnDisable
                             // can still switch off a half-faded label.
                             if (self) self->talking = false;
                         });
}
