/*
 * Drives the player's jellyfish from the egg through swimming, feeding and harm to death, the
 * level exit or a return to a tutorial checkpoint. A swipe sets gestureVector, Swim raises
 * isPushing, and the next FixedUpdate turns both into a rotation and a velocity. curEnergy is the
 * life: Update drains it in the dark, contacts add to it or take from it, and running out leads to
 * Die. Poison, parasites and the chosen jellyfish meet in RestoreDrainRate, which works out drain
 * and swim speed afresh. The flags isDead, born and isTeleporting gate these paths, and Restart
 * must stop the running routines before it prepares a new life.
 */
#include "game/InGame/Player/Jelly.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/StateSnapshot.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UISprite.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/Abilities/AbilityManager.h"
#include "game/InGame/Abilities/StarUse.h"
#include "game/InGame/Abilities/Supersense.h"
#include "game/InGame/Audio/MusicController.h"
#include "game/InGame/Camera/GameCamera.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Misc/Checkpoint.h"
#include "game/InGame/Player/Egg.h"
#include "game/InGame/Player/IPlayerDisplay.h"
#include "game/Services/Data/Jellyfish.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceController.h"

using Deeplume::Constants::SpawnPoolNames;
using Deeplume::Services::GameSaving::GameSaver;
using engine::Vector2;
using engine::Vector3;

namespace {

// Interned once: per-stroke and per-frame calls pass ids, never names.
struct Ids {
    int idleEgg = engine::Animator::StringToHash("Base.idleEgg");
    int swim = engine::Animator::StringToHash("Base.Swim");
    int bornState = engine::Animator::StringToHash("Base.Born");
    int xDir = engine::Animator::StringToHash("xDir");
    int yDir = engine::Animator::StringToHash("yDir");
    int xDirSwim = engine::Animator::StringToHash("xDirSwim");
    int yDirSwim = engine::Animator::StringToHash("yDirSwim");
    int grounded = engine::Animator::StringToHash("Grounded");
    uint32_t onDoubleTap = engine::NameId::Of("OnDoubleTap");
    uint32_t detach = engine::NameId::Of("Detach");
};
// Built on the first call rather than at program start, so the hashing does not depend on the
// order in which other source files initialise their globals.
const Ids& ID() {
    static const Ids ids;
    return ids;
}

constexpr float kIdleSmoothTime = 0.3f;
constexpr float kBlinkInterval = 0.05f;
constexpr float kTrailInterval = 0.1f;
constexpr float kTrailSpeed = 2.0f;
constexpr float kScreenshotEnergy = 1.0f;
constexpr float kScreenshotInterval = 1.0f;
constexpr float kExitDuration = 1.5f;
constexpr float kExitDepth = 10.0f;
constexpr float kExitTurnRate = 0.7f;
constexpr float kFlashDuration = 0.3f;
constexpr float kParasiteSlowdown = 0.1f;
constexpr float kPreyFishEnergy = 50.0f;
constexpr float kPreyEnergy = 16.18f;
constexpr float kCrystalEnergy = 5.0f;
constexpr float kToxicContactDamage = 5.0f;
constexpr float kZoomInValue = -12.0f;
constexpr float kEffectLifetime = 3.0f;
constexpr float kDeathEffectLifetime = 5.0f;
constexpr float kCheckpointBlack = 1.0f;

// Whether the object carries the general creature's component. The creature is reached by its
// registered type name, so the player builds before the creatures do.
bool HasFishComponent(const engine::SceneObject& o) {
    // The lookup is kept once it succeeds. While no such type is registered, the call answers
    // false and the next one tries again.
    static const engine::ComponentType* fish = nullptr;
    if (!fish) fish = engine::TypeRegistry::Find("Fish");
    if (!fish) return false;
    for (const auto& c : o.Components())
        if (c->Type() == fish) return true;
    return false;
}

// The characters pass through unsigned char because std::tolower is undefined for negative values,
// which a plain char may hold for bytes above 127.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

void Jelly::Reflect(engine::TypeBuilder<Jelly>& t) {
    t.Field("thisCircleCollider2D", &Jelly::thisCircleCollider2D);
    t.Field("pointLight", &Jelly::pointLight);
    t.Field("Egg", &Jelly::Egg);
    t.Field("starArrow", &Jelly::starArrow);
    t.Field("doubleTapHint", &Jelly::doubleTapHint);
    t.Field("starButton", &Jelly::starButton);
    t.Field("energyBar", &Jelly::energyBar);
    t.Field("energyBarBgrd", &Jelly::energyBarBgrd);
    t.Field("energyBarHint", &Jelly::energyBarHint);
    t.Field("PushParticles", &Jelly::PushParticles);
    t.Field("bubbles", &Jelly::bubbles);
    t.Field("FX_speedBoost", &Jelly::FX_speedBoost);
    t.Field("poisonEffect", &Jelly::poisonEffect);
    t.Field("poisonTrail", &Jelly::poisonTrail);
    t.Field("supersense", &Jelly::supersense);
    t.Field("baseSpeed", &Jelly::baseSpeed);
    t.Field("baseResistanceFactor", &Jelly::baseResistanceFactor);
    t.Field("baseLightIntensity", &Jelly::baseLightIntensity);
    t.Field("baseLightRange", &Jelly::baseLightRange);
    t.Field("baseLightDepletionRate", &Jelly::baseLightDepletionRate);
    t.Field("poisonTime", &Jelly::poisonTime);
    t.Field("lightBoost", &Jelly::lightBoost);
    t.Field("magnetForce", &Jelly::magnetForce);
    t.Field("magnetLayerMask", &Jelly::magnetLayerMask);
    t.Field("stunLayerMask", &Jelly::stunLayerMask);
    t.Field("shockwaveLayerMask", &Jelly::shockwaveLayerMask);
    t.Field("shockwaveLayerMaskNoPrey", &Jelly::shockwaveLayerMaskNoPrey);
    t.Field("usingTouch", &Jelly::usingTouch);
    t.Field("debug", &Jelly::debug);
    t.Field("lightDoesNotDeplete", &Jelly::lightDoesNotDeplete);
    t.Field("eatSFX", &Jelly::eatSFX);
    t.Field("damageSFX", &Jelly::damageSFX);
    t.Field("touchCrystalFX", &Jelly::touchCrystalFX);
    t.Field("deathFX", &Jelly::deathFX);
    t.Field("poisonDamageFX", &Jelly::poisonDamageFX);
    t.Field("barMinWidth", &Jelly::barMinWidth);
    t.Message("Restart", &Jelly::Restart);
    t.Message("Teleconnect", &Jelly::Teleconnect);
    t.Message("OnTeleconnectFinished", &Jelly::OnTeleconnectFinished);
    t.Message("Die", &Jelly::Die);
    t.Message("ExitLevel", &Jelly::ExitLevel);
    t.Message("Depoison", &Jelly::Depoison);
    t.Message("UseAbility", &Jelly::UseAbility);
    t.Message("AddEnergy", &Jelly::AddEnergy);
    t.Message("KnockBack", &Jelly::KnockBack);
    // StartRoutine and StopRoutine below find these routines by the same strings, so a name
    // changed here must change at those calls too.
    t.Routine("Deplete", &Jelly::Deplete);
    t.Routine("Blink", &Jelly::Blink);
    t.Routine("TrailBubbles", &Jelly::TrailBubbles);
    t.Routine("LoadCheckpoint", &Jelly::LoadCheckpoint);
}

// --- life cycle ---

void Jelly::Awake() {
    // Without a tagged hub both references stay empty, which is why later uses of gameManager and
    // musicController are guarded.
    if (engine::SceneObject* hub = world().FindWithTag("GameManager")) {
        gameManager = hub->GetComponent<GameManager>();
        musicController = hub->GetComponent<MusicController>();
    }
    // The egg is the hub's when the player's own reference is empty (a player made from its template).
    if (!Egg && gameManager && gameManager->Egg) Egg = gameManager->Egg->GetComponent<::Egg>();
    gameSaver = GameSaver::Instance();
    thisTransform = &transform();
    thisRigidbody = GetComponent<engine::Rigidbody2D>();
    // The body stays static while in the egg. Swim makes it dynamic at hatching, and Die and
    // Restart make it static again.
    if (thisRigidbody) thisRigidbody->SetBodyType(engine::RigidbodyType2D::Static);
    if (!thisCircleCollider2D) thisCircleCollider2D = GetComponent<engine::CircleCollider2D>();
    // Restart puts the jellyfish back here, so the position has to be taken before anything moves
    // it.
    startPosition = thisTransform->LocalPosition();
    if (engine::SceneObject* camera = world().FindWithTag("MainCamera"))
        gameCamera = camera->GetComponent<GameCamera>();
    shockwaveForce = 20.0f;
    if (energyBarHint) energyBarHintGO = &energyBarHint->gameObject();
    if (!supersense) supersense = GetComponent<Supersense>();
    RegisterState();
}

void Jelly::OnEnable() {
    // The energy is not filled here: Deplete does that through StartLife two frames later.
    StartRoutine("Deplete");
    SetRendererShown(true);
    PlayState(ID().idleEgg);
    Subscribe();
    if (starArrow) starArrow->SetActive(false);
    if (doubleTapHint) doubleTapHint->SetActive(false);
}

void Jelly::Start() {
    // With an egg to break, the first stroke hatches instead of swimming. Without one, born keeps
    // the value it had.
    if (Egg) born = false;
    StartTrail();
    for (auto* fx : {bubbles.Get(), poisonEffect.Get(), poisonTrail.Get(), FX_speedBoost.Get()})
        if (fx) fx->Stop();
}

void Jelly::OnDisable() {
    if (GameManager::ApplicationIsQuittingOrPausing()) return;
    Unsubscribe();
}

void Jelly::Subscribe() {
    // With usingTouch off no gesture is subscribed, and both tokens stay as they are.
    if (!usingTouch) return;
    Unsubscribe();  // a disable skipped while pausing leaves the old subscriptions in place
    engine::Input& input = engine::Input::Get();
    swipeToken_ = input.OnSwipeEnd([this](const engine::SwipeGesture& g) { OnSwipeEnd(g); }, this);
    doubleTapToken_ = input.OnDoubleTap([this](const engine::TapGesture& g) { OnDoubleTap(g); }, this);
}

void Jelly::Unsubscribe() {
    // The input system may be absent here, and then there is nothing to unsubscribe from. The
    // tokens are zeroed either way, zero meaning no subscription, so that a later call does not
    // hand in a stale one.
    engine::Input* input = world().FindSystem<engine::Input>();
    if (input) {
        if (swipeToken_) input->Unsubscribe(swipeToken_);
        if (doubleTapToken_) input->Unsubscribe(doubleTapToken_);
    }
    swipeToken_ = doubleTapToken_ = 0;
}

void Jelly::RegisterState() {
    // The lambda reads the fields when it is run, so a snapshot shows the state of that moment and
    // not of the registration. A missing body is reported as zero velocity and a missing hub as no
    // cause of death.
    engine::StateSnapshot::Register("Player", this, [this] {
        Vector3 p = thisTransform->Position();
        Vector2 v = thisRigidbody ? thisRigidbody->velocity() : Vector2{};
        DeathType cause = gameManager ? gameManager->causeOfDeath : DeathType::None;
        return nlohmann::json{{"position", {p.x, p.y, p.z}},
                              {"velocity", {v.x, v.y}},
                              {"energy", curEnergy},
                              {"hatched", born},
                              {"isDead", isDead},
                              {"poisoned", poisoned},
                              {"inLightZone", inLightZone},
                              {"swimSpeed", swimSpeed},
                              {"jellyfish", jellyfishName_},
                              {"causeOfDeath", DeathTypeName(cause)},
                              {"parasites", parasites.size()},
                              {"equippedAbilities", {selectedAbility1, selectedAbility2, selectedAbility3}},
                              {"starUses", starUses},
                              {"abilitiesFired", abilitiesFired}};
    });
}

// --- characteristics ---

void Jelly::RefreshCharacteristics(const Jellyfish* selected) {
    // A null selection is logged and leaves the previous characteristics in force.
    if (!selected) {
        engine::Log::Error("SetupJellyfish : selectedJellyfish is null.");
        return;
    }
    const Jellyfish& j = *selected;
    jellyfishName_ = j.name;
    PlayState(ID().idleEgg);

    // The characteristics are base values shifted by the jellyfish's own ratings. A resistance of
    // 2 takes 1.0 off the damage factor, and a brightness of 2 adds 4 to the light range; the
    // intensity is the same for all jellyfish.
    jellyfishSpeed = baseSpeed + j.speed;
    jellyfishLightIntensity = baseLightIntensity;
    // Characteristics come from data: a factor or a rate below zero would turn damage or darkness into
    // light, so both stop at zero.
    jellyfishResistanceFactor = std::max(0.0f, baseResistanceFactor - 0.5f * j.resistance);
    jellyfishLightRange = baseLightRange + 2.0f * j.brightness;
    if (pointLight) {
        pointLight->intensity = jellyfishLightIntensity;
        pointLight->range = jellyfishLightRange;
    }
    // Lifetime takes the same amount off both rates, while poison doubles the base alone. With a
    // base of 5 and a lifetime of 2, the normal drain is 5 - 4 = 1 and the poisoned one 10 - 4 =
    // 6.
    jellyfishLightDepletionRate = std::max(0.0f, baseLightDepletionRate - 2.0f * j.lifetime);
    jellyfishPoisonLightDepletionRate = std::max(0.0f, 2.0f * baseLightDepletionRate - 2.0f * j.lifetime);
    // A jellyfish switched while something clings to it keeps paying for it.
    RestoreDrainRate();

    // Size 0 keeps the scale at 1 and size 3 gives 1.6, the same on all three axes.
    float s = 1.0f + 0.2f * j.size;
    transform().SetLocalScale({s, s, s});

    // Looked up here as well as in Awake, so the offset is applied whichever of the two runs
    // first.
    if (!thisCircleCollider2D) thisCircleCollider2D = GetComponent<engine::CircleCollider2D>();
    if (thisCircleCollider2D) thisCircleCollider2D->SetOffset({0.0f, j.name == "Manawanui" ? 0.18f : 0.05f});

    // Emptied first, so that a model without the bone does not keep the hood of the previous
    // jellyfish. AddParasite then counts the parasite but hangs no collider on it.
    hoodTransform.Reset();
    if (jellyfish) {
        engine::Transform* hood = nullptr;
        // One model is searched from its own root, the others below their Armature node.
        if (jellyfish->name == "Karumoana") {
            hood = jellyfish->transform.Find("Hood_Mid");
        } else if (engine::Transform* armature = jellyfish->transform.Find("Armature")) {
            hood = armature->Find("Hood_Mid");
        }
        if (hood) hoodTransform = &hood->gameObject();
    }
    poisonImmunity = j.poisonImmunity;
}

// --- input ---

bool Jelly::ControlsLocked() const {
    // A missing hub or interface controller counts as unlocked, so the jellyfish can swim without
    // the interface.
    return gameManager && gameManager->userInterfaceController &&
           gameManager->userInterfaceController->ControlsLocked;
}

bool Jelly::InTutorial() const {
    // Without a tutorial manager the run counts as an ordinary one, and Die ends it instead of
    // returning to a checkpoint.
    return gameManager && gameManager->tutorialManager && gameManager->tutorialManager->inTutorial;
}

void Jelly::OnSwipeEnd(const engine::SwipeGesture& gesture) {
    if (isDead || ControlsLocked()) return;
    float now = engine::Time::time();
    if (born) {
        Vector2 dir = gesture.vector.Normalized();  // zero for a swipe of no length
        if (poisoned) {
            // Poison shifts a unit direction by up to 0.5 on each axis. Normalising again makes
            // the heading wander without changing the speed.
            dir += Vector2{engine::Random::Range(-0.5f, 0.5f), engine::Random::Range(-0.5f, 0.5f)};
            dir = dir.Normalized();
        }
        gestureVector = dir;
        // The heading before the stroke is kept for the swim animation in Update. For a deferred
        // swipe Push takes it instead, when the stroke really starts.
        if (lockTimer < now)
            previousDir = thisTransform->Up();
        else if (now > lockTimer - kDeferWindow)
            deferSwipe = true;
        // Push divides this by 20, so a swipe straight up gains five per cent of speed and one
        // sideways or downward gains nothing.
        additionalForce = dir.y > 0.0f ? dir.y : 0.0f;
    }
    // An unhatched jellyfish comes here too, without a stored direction: Swim sends it upward
    // whatever the swipe was.
    if (lockTimer < now) Swim();
}

void Jelly::OnDoubleTap(const engine::TapGesture&) {
    if (isDead) return;
    // The star button receives the tap as a message and decides what follows. Before hatching or
    // with the controls locked the tap is dropped.
    if (!ControlsLocked() && born && starButton) starButton->SendMessage(ID().onDoubleTap, {}, true);
}

// Starts a stroke for a fresh swipe or, from Push, for a deferred one; in the egg the same call
// hatches instead. Both ways raise isPushing for Push to turn into motion and set lockTimer, which
// keeps further strokes out for kStrokeLock seconds.
void Jelly::Swim() {
    // Set ahead of the guard, so a call turned away by the lock sets it as well.
    // OnCollisionEnter2D ignores contacts until this is true.
    gameStarted = true;
    float now = engine::Time::time();
    if (isDead || lockTimer >= now) return;
    if (born) {
        isPushing = true;
        if (PushParticles) PushParticles->Emit(kPushParticles);
        PlayState(ID().swim);
        lockTimer = now + kStrokeLock;
        if (musicController) musicController->PlaySwimNote();
        return;
    }

    // Hatching: the start of a run.
    if (gameManager) gameManager->OnNewGame.Raise();
    // OnNewGame listeners have already run, with born still false. The body must be dynamic before
    // the next Push, since a velocity does not move a static one.
    if (thisRigidbody) thisRigidbody->SetBodyType(engine::RigidbodyType2D::Dynamic);
    isPushing = true;
    gestureVector = Vector2::up();
    if (PushParticles) PushParticles->Emit(kPushParticles);
    PlayState(ID().bornState);
    lockTimer = now + kStrokeLock;
    if (Egg) Egg->BreakEgg();
    born = true;
    if (gameManager) {
        TutorialManager* tutorial = gameManager->tutorialManager.Get();
        // A run that has to play the intro tutorial is left out of sessionGames, and its swipe
        // hint goes away now that the player has swiped.
        if (tutorial && tutorial->MustPlayIntroTutorial)
            tutorial->HideSwipeHint();
        else
            gameManager->sessionGames++;
        // Restart leaves the star count and the cause of death of the last run as they are; they
        // are cleared here, when the new one begins.
        gameManager->playing = true;
        gameManager->starsCollected = 0;
        gameManager->causeOfDeath = DeathType::None;
    }
    engine::AudioSystem::Get().Play("Birth");
    // Reads the equipped slots for this run. UseAbility goes by the flags set here and does not
    // look at the save.
    CheckUnlockedAbilities();
    // The jellyfish hatches as if lit, so the drain waits until it leaves a light zone or a
    // teleport ends.
    inLightZone = true;
}

void Jelly::FixedUpdate() {
    Push();
}

// Applies a requested stroke within the physics step. isPushing is cleared at the end, so one
// request sets the velocity once and the body then moves on by itself.
void Jelly::Push() {
    float now = engine::Time::time();
    // A deferred swipe starts at the first physics step after the lock ends. gestureVector still
    // holds its direction, and clearing the flag makes it fire once.
    if (deferSwipe && lockTimer < now) {
        previousDir = thisTransform->Up();
        deferSwipe = false;
        isPushing = true;
        Swim();
    }
    if (!isPushing) return;
    // Checked when a stroke is applied, so the boost ends with the first stroke after its time is
    // up and not at the very moment.
    if (speedBoosting && now > speedBoostTimer) EndSpeedBoost();

    float angle = 0.0f;
    // The angle from up is unsigned, while a positive rotation turns to the left, so a heading to
    // the right needs the minus sign: a swipe right gives 90 and becomes -90, a swipe left stays
    // 90. A zero direction leaves the angle at 0 and the velocity at zero.
    if (gestureVector.SqrMagnitude() > 0.0f) {
        angle = Vector2::Angle(Vector2::up(), gestureVector);
        if (gestureVector.x >= 0.0f) angle = -angle;
    }
    if (thisRigidbody) {
        thisRigidbody->SetRotation(angle);
        // The velocity is replaced and not added to, so strokes do not build up. With a swimSpeed
        // of 10, a swipe straight up and the boost of 1.15, the speed is 10 * 1.05 * 1.15 =
        // 12.075.
        thisRigidbody->SetVelocity(gestureVector *
                                   (swimSpeed * (1.0f + additionalForce / 20.0f) * speedBoostForce));
    }
    isPushing = false;
}

// --- each frame ---

void Jelly::Update() {
    const Ids& id = ID();
    float dt = engine::Time::deltaTime();
    // Drawn before this frame's drain, which therefore shows one frame later. AddEnergy, Damage
    // and StartLife redraw the bar themselves.
    UpdateLifeBarWidth();

    engine::Animator* anim = animator.Get();
    Vector3 up = thisTransform->Up();
    if (anim) {
        // The x part is mirrored for the animator: an upright body gives 0 and 1, a quarter turn
        // to the right gives -1 and 0.
        anim->SetFloat(id.xDir, -up.x);
        anim->SetFloat(id.yDir, up.y);
    }

    if (exiting) {
        // While the tweens of ExitLevel carry the jellyfish to the exit, it turns towards it by a
        // share of the remaining angle per frame: 0.7 * 0.02 = 0.014 at fifty frames a second.
        Vector3 d = exitPosition - thisTransform->LocalPosition();
        float deg = std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg;
        engine::Quaternion target = engine::Quaternion::AngleAxis(deg, Vector3::forward());
        engine::Quaternion turned =
            engine::Quaternion::Slerp(thisTransform->Rotation(), target, kExitTurnRate * dt);
        // Keeping just the z angle holds the turn within the plane of play.
        thisTransform->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, turned.EulerAngles().z));
    }

    if (born && !isDead) {
        // Energy drains outside a light zone, and not during a teleport. At a rate of 4 and a
        // frame of 0.02 seconds the loss is 0.08.
        if (!inLightZone && curEnergy > 0.0f && !isTeleporting) {
            if (!lightDoesNotDeplete) curEnergy -= lightDepletionRate * dt;
            if (curEnergy <= 0.0f) {
                // The cause must be in place before Die, because Die calls GameOver. A poisoned
                // jellyfish that runs dry in the dark is counted as poisoned.
                if (gameManager)
                    gameManager->causeOfDeath = poisoned ? DeathType::Poison : DeathType::Darkness;
                Die();
            }
            float now = engine::Time::time();
            // The frame of the death always asks: the picture is of the death itself, even when the
            // last request of the final stretch was less than a second ago.
            if (!InTutorial() && curEnergy <= kScreenshotEnergy && (now > screenshotDelay || isDead)) {
                // screenshotDelay is the earliest time of the next ordinary request: after one at
                // 12.0 seconds, the next waits until 13.0 has passed unless death comes first.
                RequestDeathScreenshot();
                screenshotDelay = now + kScreenshotInterval;
            }
        }
        // Up to 3 units of range go with the energy: a jellyfish with a range of 10 has 10 at full
        // energy, 8.5 at half and 7 when nearly empty.
        if (pointLight && !isDead)
            pointLight->range =
                jellyfishLightRange - 3.0f + 3.0f * std::clamp(curEnergy, 0.0f, kFullEnergy) / kFullEnergy;
    }

    // energyWarning remembers the side of the threshold last seen, so the hint is switched when
    // the energy crosses it and not in every frame.
    if (curEnergy <= kLowEnergy && !energyWarning) {
        energyWarning = true;
        if (energyBarHintGO) energyBarHintGO->SetActive(true);
    } else if (curEnergy > kLowEnergy && energyWarning) {
        energyWarning = false;
        if (energyBarHintGO) energyBarHintGO->SetActive(false);
        if (InTutorial() && starArrow) starArrow->SetActive(false);
    }

    if (poisoned && engine::Time::time() > depoisonTime) Depoison();

    // targetIdleState jumps to 1 on a low wall contact and back to 0 on leaving a wall. The
    // smoothing turns these jumps into a blend, and idleSmoothDampVel carries its speed from frame
    // to frame.
    smoothedIdleState =
        engine::Mathf::SmoothDamp(smoothedIdleState, targetIdleState, idleSmoothDampVel, kIdleSmoothTime, dt);
    if (anim) anim->SetFloat(id.grounded, smoothedIdleState);

    // Seen from the turned body, the old heading tells the animation which way the stroke bends.
    // After a turn from upright to the right, world up is (-1, 0) in local terms, so xDirSwim is 1
    // and yDirSwim is 0.
    offsetDir = thisTransform->InverseTransformDirection(previousDir).Normalized();
    if (anim) {
        anim->SetFloat(id.xDirSwim, -offsetDir.x);
        anim->SetFloat(id.yDirSwim, offsetDir.y);
    }
}

// Runs after the updates, so the bar takes the position and width its background has by then. A
// background 200 wide with a barMinWidth of 20 leaves 180 for the energy to fill.
void Jelly::LateUpdate() {
    engine::UISprite* bar = energyBar.Get();
    engine::UISprite* background = energyBarBgrd.Get();
    if (!bar || !background) return;
    bar->transform().SetLocalPosition(background->transform().LocalPosition());
    maxEnergyBarWidth = background->width() - barMinWidth;
}

void Jelly::UpdateLifeBarWidth() {
    engine::UISprite* bar = energyBar.Get();
    if (!bar) return;
    // Clamping keeps the bar at barMinWidth when the energy has fallen below zero. With a minimum
    // of 20 and 180 to fill, half the energy gives 20 + 90 = 110.
    float fraction = std::clamp(curEnergy, 0.0f, kFullEnergy) / kFullEnergy;
    bar->SetWidth(barMinWidth + static_cast<int>(fraction * static_cast<float>(maxEnergyBarWidth)));
}

void Jelly::SetLifeBarColor(float r, float g, float b) {
    // A flash still running would overwrite the new colour at its next step, so it is ended first.
    if (flashTween_.IsActive()) flashTween_.Kill();
    if (engine::UISprite* bar = energyBar.Get()) bar->SetColor({r, g, b, 1.0f});
}

void Jelly::FlashLifeBar() {
    engine::UISprite* bar = energyBar.Get();
    if (!bar) return;
    // This call also ends an earlier flash, so hits in quick succession restart it instead of
    // running side by side.
    SetLifeBarColor(1.0f, 0.0f, 0.0f);
    // The tween holds a Ref and not the raw pointer, so a bar destroyed during the flash is
    // noticed and left alone.
    engine::Ref<engine::UISprite> target = bar;
    // Real time, like the display's own tweens: the flash ends even while the game is paused.
    flashTween_ = engine::Tween::Value(engine::Color::red(), engine::Color::white(), kFlashDuration,
                                       [target](engine::Color c) {
                                           if (target) target->SetColor(c);
                                       })
                      .SetTarget(bar)
                      .SetEase(engine::Ease::Linear)
                      .SetUpdate(true);
}

void Jelly::SetRendererShown(bool shown) {
    if (engine::Renderer* r = jellyfishRenderer.Get())
        if (r->enabled() != shown) r->SetEnabled(shown);
}

void Jelly::PlayState(int stateHash) {
    // An animator not yet enabled starts in its default state, the egg's, when it is.
    engine::Animator* a = animator.Get();
    // Time 0 plays the state from its beginning even when it is already the current one, so a new
    // stroke shows its whole movement.
    if (a && a->isActiveAndEnabled()) a->Play(stateHash, -1, 0.0f);
}

// --- timed routines ---

engine::Routine Jelly::Deplete() {
    // The new life begins two frames after the enable or restart, and until then energy and isDead
    // keep their old values. Restart stops a wait still in progress before it starts another.
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    StartLife();
}

// Shared by Deplete and LoadCheckpoint. isDead has to be cleared before Blink starts, because
// Blink ends as soon as it finds the flag set; stopping the old Blink first keeps two of them from
// writing to the same light.
void Jelly::StartLife() {
    isDead = false;
    StopRoutine("Blink");
    StartRoutine("Blink");
    curEnergy = kFullEnergy;
    UpdateLifeBarWidth();
}

engine::Routine Jelly::Blink() {
    if (pointLight) pointLight->intensity = jellyfishLightIntensity;
    while (!isDead) {
        co_await engine::Seconds(kBlinkInterval);
        // Death may come during the wait, and Die has then put the light out. Without this second
        // check the step below would light it again.
        if (isDead) break;
        engine::Light* light = pointLight.Get();
        if (!light) continue;
        if (curEnergy < kFlickerEnergy) {
            // The flicker takes up to 2 off the full intensity: 4 varies between 2 and 4, while
            // 2.5 would fall to 0.5 and is held at 1. The lower bound also gives way to an
            // intensity below 1, since std::clamp requires its low end not to exceed its high end.
            float flicker = jellyfishLightIntensity - 2.0f * engine::Random::Value();
            light->intensity =
                std::clamp(flicker, std::min(1.0f, jellyfishLightIntensity), jellyfishLightIntensity);
        } else {
            light->intensity = jellyfishLightIntensity;
        }
    }
}

void Jelly::StartTrail() {
    // Stopping first keeps a single trail loop at work, however often a life is restarted.
    StopRoutine("TrailBubbles");
    StartRoutine("TrailBubbles");
}

engine::Routine Jelly::TrailBubbles() {
    // Started at a restart or a checkpoint reload while still dead: the trail waits for the new life
    // rather than ending before it began.
    if (isDead) co_await engine::Until([this] { return !isDead; });
    while (!isDead) {
        bool moving = thisRigidbody && thisRigidbody->velocity().Magnitude() > kTrailSpeed;
        // The boost effect takes part while speedBoosting is set; otherwise its place holds null
        // and is skipped. Play and Stop are called on a change and not at every tick, so a running
        // effect is not disturbed.
        for (engine::ParticleSystem* fx : {bubbles.Get(), speedBoosting ? FX_speedBoost.Get() : nullptr}) {
            if (!fx) continue;
            if (moving && !fx->isPlaying()) fx->Play();
            if (!moving && fx->isPlaying()) fx->Stop();
        }
        co_await engine::Seconds(kTrailInterval);
    }
    // A dead jellyfish leaves no trail behind.
    if (bubbles) bubbles->Stop();
    if (FX_speedBoost) FX_speedBoost->Stop();
}

// --- teleport ---

void Jelly::Teleconnect() {
    if (isDead) return;
    // Until OnTeleconnectFinished clears it, this flag suspends the drain, damage, feeding, deadly
    // triggers and the level exit.
    isTeleporting = true;
    // A swipe deferred before the jump would otherwise start a stroke on arrival, once the new
    // lock ends.
    deferSwipe = false;
    lockTimer = engine::Time::time() + kStrokeLock;
    if (gameManager) gameManager->OnTeleportation.Raise();
}

void Jelly::OnTeleconnectFinished() {
    isTeleporting = false;
    // Arrival counts as dark. If the jellyfish lands inside a light zone, OnTriggerStay2D sets the
    // flag again.
    inLightZone = false;
    if (thisRigidbody) thisRigidbody->SetVelocity({0.0f, 0.0f});
}

// --- restart ---

void Jelly::Restart() {
    // A Deplete or LoadCheckpoint still waiting would wake up inside the new run; the second would
    // move the jellyfish to the checkpoint and start a life of its own.
    StopRoutine("Deplete");
    StopRoutine("Blink");
    StopRoutine("LoadCheckpoint");
    exiting = false;
    // Ends the tweens of ExitLevel, which would go on pulling the jellyfish to the exit after it
    // has been put back at the start.
    if (engine::Tweens* tweens = engine::Tweens::Current()) tweens->Kill(*thisTransform);
    if (engine::Animator* a = animator.Get()) a->SetFloat(ID().grounded, 0.0f);
    // With true, active parasites go back to their pool. A crystal or the Antiparasite ability
    // passes false and just makes them let go.
    ClearParasites(true);
    if (pointLight) {
        pointLight->intensity = jellyfishLightIntensity;
        pointLight->range = jellyfishLightRange;
    }
    SetLifeBarColor(1.0f, 1.0f, 1.0f);
    thisTransform->SetLocalPosition(startPosition);
    thisTransform->SetLocalRotation(engine::Quaternion::identity());
    if (thisRigidbody) thisRigidbody->SetBodyType(engine::RigidbodyType2D::Static);
    SetRendererShown(true);
    if (energyBarHintGO) energyBarHintGO->SetActive(false);
    energyWarning = false;
    if (starArrow) starArrow->SetActive(false);
    if (doubleTapHint) doubleTapHint->SetActive(false);
    born = false;
    deferSwipe = false;
    isPushing = false;
    previousDir = Vector3::up();
    gestureVector = Vector2::zero();
    // isDead is not touched here. After a death, swipes are refused until Deplete reaches
    // StartLife.
    StartRoutine("Deplete");
    PlayState(ID().idleEgg);
    StartTrail();
    if (bubbles) bubbles->Stop();
    // Comes after ClearParasites, so the rates it recomputes are those of a jellyfish with neither
    // poison nor parasites.
    Depoison();
    isTeleporting = false;
    EndSpeedBoost();
}

// --- energy ---

void Jelly::AddEnergy(float energy) {
    if (isTeleporting || isDead) return;
    engine::AudioSystem::Get().Play(eatSFX);
    // A negative amount counts as zero, so feeding cannot take energy away, and what exceeds
    // kFullEnergy is lost.
    curEnergy = std::min(kFullEnergy, curEnergy + std::max(0.0f, energy));
    UpdateLifeBarWidth();
}

// The resistance factor scales the hit: a damage of 20 with a factor of 0.5 takes 10. A factor of
// 0 takes nothing, yet the camera still shakes and the sound still plays.
void Jelly::Damage(float damage, DeathType cause) {
    if (debug)
        engine::Log::Infof("Jelly : Taking damage of {0} with resistance factor of {1}", damage,
                           jellyfishResistanceFactor);
    // The egg is out of reach: nothing harms a jellyfish that has not hatched.
    if (isDead || curEnergy <= 0.0f || isTeleporting || !born) return;
    // A damage of zero or less kills outright; it never adds light on the way.
    if (damage > 0.0f) curEnergy -= damage * jellyfishResistanceFactor;
    UpdateLifeBarWidth();
    if (curEnergy <= 0.0f || damage <= 0.0f) {
        // The picture is requested and the cause set before Die, which hides the model and calls
        // GameOver.
        RequestDeathScreenshot();
        if (gameManager) gameManager->causeOfDeath = cause;
        Die();
    } else {
        if (gameCamera) gameCamera->ShakeCamera();
    }
    engine::AudioSystem::Get().Play(damageSFX);
    // The flash fades to white, which would wipe out the green of a poisoned bar.
    if (!poisoned) FlashLifeBar();
}

void Jelly::KnockBack(Vector2 direction) {
    // In the egg and after Die the body is static, so the push is dropped.
    if (thisRigidbody && thisRigidbody->bodyType() == engine::RigidbodyType2D::Dynamic)
        thisRigidbody->AddForce(direction);
}

// Works from the current state instead of adjusting old values, so repeated calls do no harm; it
// must follow a change of poison, parasites or characteristics. A parasite adds 1 to the drain and
// takes a tenth of the speed: three of them turn a rate of 2 into 5 and a speed of 10 into 7. From
// ten on the speed is zero.
void Jelly::RestoreDrainRate() {
    float rate = poisoned ? jellyfishPoisonLightDepletionRate : jellyfishLightDepletionRate;
    lightDepletionRate = rate + static_cast<float>(parasites.size());
    parasiteFactor = std::max(0.0f, 1.0f - kParasiteSlowdown * static_cast<float>(parasites.size()));
    swimSpeed = jellyfishSpeed * parasiteFactor;
}

void Jelly::Poison(bool byContact, float contactDamage, Vector3 contactPosition) {
    if (poisonImmunity) return;
    // The effects and the green bar begin with the first dose. A further dose while poisoned
    // renews the time and, on contact, does its damage.
    if (!poisoned) {
        poisoned = true;
        if (poisonEffect) poisonEffect->Play();
        if (poisonTrail) poisonTrail->Play();
        SetLifeBarColor(0.0f, 1.0f, 0.0f);
    }
    // The countdown starts anew and is not added to: with a poisonTime of 5, doses at 10 and 12
    // seconds end at 17.
    depoisonTime = engine::Time::time() + poisonTime;
    RestoreDrainRate();
    // poisoned is set by now, so Damage leaves the bar green instead of flashing it.
    if (byContact) {
        Damage(contactDamage, DeathType::Poison);
        SpawnEffect(poisonDamageFX, contactPosition, kEffectLifetime, SpawnPoolNames::Effects);
    }
}

// Restart calls this for a healthy jellyfish too, which resets the bar colour and the rates.
// poisoned must be cleared before RestoreDrainRate, which chooses the rate by it.
void Jelly::Depoison() {
    poisoned = false;
    depoisonTime = 0.0f;
    if (poisonEffect) poisonEffect->Stop();
    if (poisonTrail) poisonTrail->Stop();
    SetLifeBarColor(1.0f, 1.0f, 1.0f);
    RestoreDrainRate();
}

// --- parasites ---

void Jelly::AddParasite(engine::SceneObject* parasite, Vector3 attachPoint, Vector3 parasiteSize) {
    if (!parasite) return;
    // One parasite latches once: a second call for it would slow and drain the jellyfish for nothing.
    for (const auto& p : parasites)
        if (p.Get() == parasite) return;
    parasites.emplace_back(parasite);
    RestoreDrainRate();

    engine::SceneObject* hood = hoodTransform.Get();
    if (!hood) return;  // no hood bone: the parasite counts, but has no collider to hold on to
    engine::SpawnPool& pool = engine::Pools::Get(world()).Pool(SpawnPoolNames::System);
    engine::Ref<engine::SceneObject> collider =
        pool.Spawn("ParasiteCollider", Vector3::zero(), engine::Quaternion::identity(), &hood->transform);
    if (!collider) return;
    // Scale and position are set after the collider has been placed under the hood, so both are
    // measured in the hood's own space and follow it as it moves.
    collider->transform.SetLocalScale(parasiteSize);
    collider->transform.SetLocalPosition(attachPoint);
    parasiteColliders.push_back(collider);
}

void Jelly::ClearParasites(bool despawn) {
    // A collider is added after its parasite has been listed, so an empty list means that there
    // are no colliders to give back either.
    if (parasites.empty()) return;
    engine::Pools& pools = engine::Pools::Get(world());
    for (const auto& ref : parasites) {
        engine::SceneObject* p = ref.Get();
        // A parasite destroyed in the meantime is passed over here; it still counted towards drain
        // and slowdown until the list is emptied below.
        if (!p) continue;
        if (!despawn)
            p->SendMessage(ID().detach, false, false);
        else if (p->activeInHierarchy())
            pools.Pool(SpawnPoolNames::Wildlife).Despawn(p);
        else
            p->SendMessage(ID().detach, true, false);
    }
    // Emptied before RestoreDrainRate, which takes its penalty from the length of this list.
    parasites.clear();
    engine::SpawnPool& system = pools.Pool(SpawnPoolNames::System);
    for (const auto& c : parasiteColliders)
        if (c) system.Despawn(c.Get());
    parasiteColliders.clear();
    RestoreDrainRate();
}

// --- death ---

IPlayerDisplay* Jelly::Display() const {
    if (!gameManager) return nullptr;
    // The first component on the hub's object that implements the interface is used. The search
    // runs anew at each call, so no pointer to a display is kept that could outlive it.
    for (const auto& c : gameManager->gameObject().Components())
        if (auto* d = dynamic_cast<IPlayerDisplay*>(c.get())) return d;
    return nullptr;
}

void Jelly::RequestDeathScreenshot() {
    // Raised even when there is no hub, so listeners hear of the death without the screenshot
    // controller.
    OnDeathScreenshotRequested.Raise();
    if (!gameManager) return;
    // Reached as a plain component: the controller's routine is started by its name.
    engine::Object* o = engine::Object::Resolve(gameManager->screenshotController.Handle());
    if (auto* controller = dynamic_cast<engine::Component*>(o))
        controller->StartRoutine("TakeDeathScreenshot");
}

void Jelly::Die() {
    // A further call while dead hides the model and stops, so GameOver is not called twice for one
    // death. ExitLevel sets isDead as well, so a Die that follows it ends here.
    if (isDead) {
        SetRendererShown(false);
        return;
    }
    if (doubleTapHint) doubleTapHint->SetActive(false);
    // In a tutorial with a checkpoint reached, death is not final: LoadCheckpoint takes over, and
    // neither the death effect nor GameOver follows.
    if (InTutorial() && lastTutorialCheckpoint) {
        StartRoutine("LoadCheckpoint");
        return;
    }
    isDead = true;
    SetRendererShown(false);
    if (pointLight) pointLight->intensity = 0.0f;
    if (thisRigidbody) thisRigidbody->SetBodyType(engine::RigidbodyType2D::Static);
    if (PushParticles) PushParticles->Clear();
    // The checkpoint belongs to the run that ends here. Kept, it could take a later tutorial death
    // back to it.
    lastTutorialCheckpoint.Reset();
    if (gameManager) gameManager->playing = false;
    deferSwipe = false;
    SpawnEffect(deathFX, thisTransform->LocalPosition(), kDeathEffectLifetime, SpawnPoolNames::Effects);
    // Comes last, so whatever it sets off finds the flags set, the body static and the model
    // hidden.
    if (gameManager) gameManager->GameOver();
}

void Jelly::ExitLevel() {
    exiting = true;
    // Set without going through Die: it blocks input, contacts and the drain while the tweens run,
    // and no GameOver is called here.
    isDead = true;
    StopRoutine("Blink");
    // x and y start fast and slow down, while z starts slowly and speeds up, so the jellyfish
    // first lines up with the exit and then moves off in depth. An exit at z 2 leads to a final z
    // of 12.
    engine::Tween::MoveX(*thisTransform, exitPosition.x, kExitDuration).SetEase(engine::Ease::OutCubic);
    engine::Tween::MoveY(*thisTransform, exitPosition.y, kExitDuration).SetEase(engine::Ease::OutCubic);
    engine::Tween::MoveZ(*thisTransform, exitPosition.z + kExitDepth, kExitDuration)
        .SetEase(engine::Ease::InCubic);
}

engine::Routine Jelly::LoadCheckpoint() {
    GameManager* hub = gameManager.Get();
    if (hub && hub->debugMode) engine::Log::Info("Loading Checkpoint");
    if (IPlayerDisplay* d = Display()) d->BlackMaskToBlack();
    // Dead for as long as the screen is black: swipes and contacts are refused, and the Blink and
    // trail loops run out.
    isDead = true;
    co_await engine::Seconds(kCheckpointBlack);

    isDead = false;
    if (IPlayerDisplay* d = Display()) d->BlackMaskToTransparent();
    // Resolved after the wait, since the checkpoint may have gone by then. In that case the steps
    // that need it are skipped and the new life starts where the jellyfish is.
    Checkpoint* checkpoint = lastTutorialCheckpoint.Get();
    if (checkpoint) thisTransform->SetLocalPosition(checkpoint->transform().Position());
    curEnergy = kFullEnergy;
    if (pointLight) pointLight->intensity = jellyfishLightIntensity;
    if (checkpoint) {
        if (IPlayerDisplay* d = Display()) {
            if (checkpoint->hideLifeBar) d->HideEnergyBar();
            if (checkpoint->hideScore) d->HideScoreLabel();
            if (checkpoint->hideStarButton) d->HideStarButton();
        }
    }
    if (thisRigidbody) thisRigidbody->SetVelocity({0.0f, 0.0f});
    if (checkpoint) {
        thisTransform->SetRotation(checkpoint->transform().Rotation());
        checkpoint->LoadCheckpoint();
    }
    // The hub is resolved again too, because the pointer taken before the wait may no longer hold.
    hub = gameManager.Get();
    if (checkpoint && hub && hub->mainCamera) {
        engine::Transform& cam = hub->mainCamera->transform();
        Vector3 c = cam.Position();
        Vector3 at = checkpoint->transform().Position();
        // The camera jumps to the checkpoint in x and y at once and keeps its own z, and with it
        // its zoom.
        cam.SetPosition({at.x, at.y, c.z});
    }
    if (checkpoint && hub) {
        hub->curScore = checkpoint->savedScore;
        if (hub->userInterfaceController) hub->userInterfaceController->SetScoreText(hub->curScore);
        // The wallet is brought back to the saved balance by the difference: with 10 stars saved,
        // a balance of 7 gains 3 and a balance of 12 spends 2.
        int balance = Wallet::Stars();
        if (balance < checkpoint->savedStars)
            Wallet::AddStars(checkpoint->savedStars - balance);
        else if (balance > checkpoint->savedStars)
            Wallet::ConsumeStars(balance - checkpoint->savedStars);
        if (hub->userInterfaceController) hub->userInterfaceController->RefreshStarsLabels();
        if (IPlayerDisplay* d = Display()) {
            char text[16];
            // Pads to three digits, so 7 becomes 007, while a longer number keeps all its digits
            // and still fits the buffer.
            std::snprintf(text, sizeof text, "%03d", Wallet::Stars());
            d->ShowStarBalance(text);
        }
    }
    // The new life starts clean: no cause of death carried over, the light flickering and the trail
    // following again (the first life's routines ended with the black screen).
    if (hub) hub->causeOfDeath = DeathType::None;
    SetRendererShown(true);
    StartLife();
    StartTrail();
}

// --- contacts ---

void Jelly::OnCollisionEnter2D(const engine::Collision2D& collision) {
    // gameStarted and born keep contacts with the surroundings of the egg from counting before the
    // first stroke.
    if (!gameStarted || isDead || !born) return;
    GameManager* hub = gameManager.Get();
    if (collision.CompareTag("Deadly")) {
        // The root object of what was hit names the monster. Any other deadly contact leaves the
        // cause as it was.
        if (hub && collision.transform().Root().gameObject().name == "MonsterZone")
            hub->causeOfDeath = DeathType::Monster;
        Die();
    } else if (collision.CompareTag("Prey")) {
        AddEnergy(HasFishComponent(collision.gameObject()) ? kPreyFishEnergy : kPreyEnergy);
        if (hub) hub->IncreaseScore();
    } else if (collision.CompareTag("Wall")) {
        if (gameCamera) gameCamera->BumpCamera();
        // A contact at or below the jellyfish's own height counts as ground and starts the resting
        // blend; a wall touched higher up just bumps the camera.
        if (collision.point().y <= thisTransform->LocalPosition().y) targetIdleState = 1.0f;
    } else if (collision.CompareTag("Toxic")) {
        Poison(true, kToxicContactDamage, Vector3(collision.point()));
    } else if (collision.CompareTag("LightZone")) {
        SpawnEffect(touchCrystalFX, Vector3(collision.point()), kEffectLifetime, SpawnPoolNames::Effects);
        AddEnergy(kCrystalEnergy);
        ClearParasites(false);
    }
}

void Jelly::OnCollisionExit2D(const engine::Collision2D& collision) {
    if (!isDead && collision.CompareTag("Wall")) targetIdleState = 0.0f;
}

void Jelly::OnTriggerEnter2D(engine::Collider2D& other) {
    if (isDead || !born) return;
    GameManager* hub = gameManager.Get();
    if (other.CompareTag("Deadly")) {
        if (isTeleporting) return;
        if (hub) {
            // For triggers the direct parent's name decides, where collisions look at the root.
            // With another parent or none, the cause stays unchanged.
            if (engine::Transform* parent = other.transform().Parent()) {
                if (parent->gameObject().name == "MonsterZone")
                    hub->causeOfDeath = DeathType::Monster;
                else if (parent->gameObject().name == "BobbitHideOut")
                    hub->causeOfDeath = DeathType::BobbitWorm;
            }
        }
        Die();
    } else if (other.CompareTag("LightZone")) {
        if (!isTeleporting) inLightZone = true;
    } else if (other.CompareTag("LevelExit")) {
        if (isTeleporting) return;
        // Must be set before ExitLevel, which aims its tweens at this position.
        exitPosition = other.transform().Position();
        ExitLevel();
    } else if (other.CompareTag("Zoom")) {
        // The trigger's own z is the zoom value, so a zone sets its own camera distance. Leaving
        // it returns to the fixed kZoomInValue.
        if (gameCamera) gameCamera->ZoomOut(other.transform().Position().z);
    } else if (other.CompareTag("Toxic")) {
        // Entering a toxic trigger poisons without the direct damage that a toxic collision adds.
        Poison(false, 0.0f, Vector3::zero());
    } else if (other.CompareTag("ChunkZone")) {
        if (!hub) return;
        // An empty currentChunk means that there is no previous chunk to remember, so lastChunk is
        // then left alone.
        if (!hub->currentChunk.empty()) hub->lastChunk = hub->currentChunk;
        hub->currentChunk = Lower(other.transform().Root().gameObject().name);
    } else if (other.CompareTag("TutorialCheckpoint")) {
        Checkpoint* checkpoint = other.GetComponent<Checkpoint>();
        // The checkpoint entered last is the one to return to, even if it was triggered before.
        // Score and stars are saved while checkpointTriggered is unset, so coming back through it
        // does not replace the saved values with later ones.
        lastTutorialCheckpoint = checkpoint;
        if (checkpoint && !checkpoint->checkpointTriggered) {
            checkpoint->savedScore = hub ? hub->curScore : 0;
            checkpoint->savedStars = Wallet::Stars();
            checkpoint->checkpointTriggered = true;
            if (hub && hub->debugMode) engine::Log::Info("Tutorial Checkpoint");
        }
    }
}

// Sets the flag again while the jellyfish stays in a zone. This covers a teleport that ends inside
// one, and leaving one of two overlapping zones, where the exit has cleared the flag.
void Jelly::OnTriggerStay2D(engine::Collider2D& other) {
    if (isDead || !born) return;
    if (other.CompareTag("LightZone")) inLightZone = true;
}

void Jelly::OnTriggerExit2D(engine::Collider2D& other) {
    if (isDead) return;
    if (other.CompareTag("LightZone"))
        inLightZone = false;
    else if (other.CompareTag("Zoom"))
        if (gameCamera) gameCamera->ZoomIn(kZoomInValue);
}

// --- neighbours ---

void Jelly::SpawnEffect(const std::string& name, Vector3 position, float lifetime, const char* pool) {
    if (name.empty()) return;
    engine::SpawnPool& p = engine::Pools::Get(world()).Pool(pool);
    engine::Ref<engine::SceneObject> fx = p.Spawn(name, position, engine::Quaternion::identity());
    // The delayed despawn returns the effect to its pool after its lifetime, so callers need not
    // keep track of it.
    if (fx) p.Despawn(fx.Get(), lifetime);
}

// --- star use ---

void Jelly::CheckUnlockedAbilities() {
    // Only unlocked abilities count, each once, within the usable slots: the window's own rule.
    AbilityManager::SlotNames names;
    if (gameSaver && gameManager)
        names = AbilityManager::ReadSlotAssignments(gameSaver->CurrentSavedGame(),
                                                    gameManager->GameDatabase().abilities, false);
    selectedAbility1 = names[0];
    selectedAbility2 = names[1];
    selectedAbility3 = names[2];
    // An ability counts from any of the three slots, so their order makes no difference.
    auto equipped = [this](const char* name) {
        return selectedAbility1 == name || selectedAbility2 == name || selectedAbility3 == name;
    };
    antiPoisonSelected = equipped("Antidote");
    speedBoostSelected = equipped("SpeedBoost");
    magnetSelected = equipped("Magnet");
    shockwaveSelected = equipped("Shockwave");
    stunSelected = equipped("Stun");
    supersenseSelected = equipped("Supersense");
    antiparasiteSelected = equipped("Antiparasite");
    // UseAbility takes a value above 25 as the sign that LightBoost is equipped, so the plain
    // value here and the threshold there must change together.
    lightBoost = equipped("LightBoost") ? 37.5f : 25.0f;
}

// One star fires all the equipped abilities together. abilitiesFired is cleared first and so lists
// the latest use alone, which the state snapshot reports beside the running count.
void Jelly::UseAbility() {
    ++starUses;
    abilitiesFired.clear();
    AddEnergy(lightBoost);
    if (lightBoost > 25.0f) abilitiesFired.emplace_back("LightBoost");
    if (speedBoostSelected) {
        // The boost acts from the next stroke, where Push multiplies by speedBoostForce. Another
        // use sets the five seconds anew and does not add to them.
        speedBoosting = true;
        speedBoostForce = 1.15f;
        speedBoostTimer = engine::Time::time() + 5.0f;
        abilitiesFired.emplace_back("SpeedBoost");
    }
    if (antiPoisonSelected) {
        // The poison does not end here: the next Update finds the time passed and calls Depoison.
        if (poisoned) depoisonTime = 0.0f;
        abilitiesFired.emplace_back("Antidote");
    }
    if (magnetSelected) {
        // Magnet and Shockwave are each told whether the other is equipped as well.
        StarUse::Magnet(*this, shockwaveSelected);
        abilitiesFired.emplace_back("Magnet");
    }
    if (shockwaveSelected) {
        StarUse::Shockwave(*this, magnetSelected);
        abilitiesFired.emplace_back("Shockwave");
    }
    if (stunSelected) {
        StarUse::Stun(*this);
        abilitiesFired.emplace_back("Stun");
    }
    if (supersenseSelected) {
        if (supersense) supersense->ActivateSupersense();
        abilitiesFired.emplace_back("Supersense");
    }
    if (antiparasiteSelected) {
        ClearParasites(false);
        abilitiesFired.emplace_back("Antiparasite");
    }
}

// Called by Push when the time is up and by Restart. A factor of 1 leaves the speed in Push
// unchanged. The effect is stopped here because TrailBubbles no longer attends to it while alive
// once speedBoosting is false.
void Jelly::EndSpeedBoost() {
    speedBoosting = false;
    speedBoostForce = 1.0f;
    speedBoostTimer = 0.0f;
    if (FX_speedBoost) FX_speedBoost->Stop();
}
