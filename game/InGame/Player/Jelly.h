#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"
#include "engine/physics/LayerMask.h"
#include "engine/tween/Tween.h"
#include "game/InGame/CallbackList.h"
#include "game/Services/Data/DeathType.h"

namespace engine {
class Animator;
class CircleCollider2D;
class Light;
class ParticleSystem;
class Renderer;
class Rigidbody2D;
class UISprite;
struct SwipeGesture;
struct TapGesture;
}  // namespace engine
namespace Deeplume::Services::GameSaving {
class GameSaver;
}
class Checkpoint;
class Egg;
class Supersense;
class GameCamera;
class GameManager;
class IPlayerDisplay;
class MusicController;
struct Jellyfish;

// The player: the glowing jellyfish, on the object tagged "Player". It waits in its egg until the first
// swipe, then swims by strokes (one velocity set per accepted swipe, damped by the body), glows with a
// point light whose charge is its energy, drains in darkness, takes damage, poison and parasites from
// the world, and dies with a cause of death that it hands to the hub's game over. Others call its
// operations and read its public fields directly.
class Jelly : public engine::Component {
public:
    static constexpr float kFullEnergy = 100.0f;
    static constexpr float kStrokeLock = 0.5f;      // a stroke refuses further strokes this long
    static constexpr float kDeferWindow = 0.3f;     // a swipe this close to the lock's end waits for it
    static constexpr float kLowEnergy = 35.0f;      // the life bar's hint shows at or below this
    static constexpr float kFlickerEnergy = 25.0f;  // the light flickers below this
    static constexpr int kPushParticles = 8;

    // --- references ---
    engine::Ref<GameManager> gameManager;
    engine::Ref<MusicController> musicController;
    engine::Ref<Deeplume::Services::GameSaving::GameSaver> gameSaver;
    engine::Transform* thisTransform = nullptr;  // own transform
    engine::Ref<engine::Rigidbody2D> thisRigidbody;
    engine::Ref<engine::CircleCollider2D> thisCircleCollider2D;
    engine::Vector3 startPosition;
    engine::Ref<GameCamera> gameCamera;
    // The roster's model: its root, the renderer of its child "Jellyfish", its animator.
    engine::Ref<engine::SceneObject> jellyfish;
    engine::Ref<engine::Renderer> jellyfishRenderer;
    engine::Ref<engine::Animator> animator;
    // The model's hood bone, parent of the parasites' colliders; empty when the model has none.
    engine::Ref<engine::SceneObject> hoodTransform;
    engine::Ref<engine::Light> pointLight;
    engine::Ref<::Egg> Egg;
    engine::Ref<engine::SceneObject> starArrow;
    engine::Ref<engine::SceneObject> doubleTapHint;
    // The in-game star button's object; a double tap sends it "OnDoubleTap".
    engine::Ref<engine::SceneObject> starButton;
    engine::Ref<Checkpoint> lastTutorialCheckpoint;
    engine::Ref<engine::UISprite> energyBar;
    engine::Ref<engine::UISprite> energyBarBgrd;
    engine::Ref<engine::UISprite> energyBarHint;
    engine::Ref<engine::SceneObject> energyBarHintGO;
    engine::Ref<engine::ParticleSystem> PushParticles;
    engine::Ref<engine::ParticleSystem> bubbles;
    engine::Ref<engine::ParticleSystem> FX_speedBoost;
    engine::Ref<engine::ParticleSystem> poisonEffect;
    engine::Ref<engine::ParticleSystem> poisonTrail;
    engine::Ref<Supersense> supersense;

    // --- tuning and characteristics ---
    float baseSpeed = 6.0f;
    float jellyfishSpeed = 6.0f;
    float swimSpeed = 6.0f;
    float baseResistanceFactor = 1.0f;
    float jellyfishResistanceFactor = 1.0f;
    float baseLightIntensity = 2.0f;
    float jellyfishLightIntensity = 2.0f;
    float baseLightRange = 7.0f;
    float jellyfishLightRange = 7.0f;
    float baseLightDepletionRate = 3.0f;
    float jellyfishLightDepletionRate = 3.0f;
    float jellyfishPoisonLightDepletionRate = 6.0f;
    float lightDepletionRate = 3.0f;
    bool poisonImmunity = false;
    float poisonTime = 10.0f;
    float lightBoost = 25.0f;
    float speedBoostForce = 1.0f;
    float magnetForce = 16.0f;
    float shockwaveForce = 20.0f;
    engine::LayerMask magnetLayerMask;
    engine::LayerMask stunLayerMask;
    engine::LayerMask shockwaveLayerMask;
    engine::LayerMask shockwaveLayerMaskNoPrey;
    bool usingTouch = true;
    bool debug = false;
    bool lightDoesNotDeplete = false;
    std::string eatSFX = "Eat";
    std::string damageSFX = "SFX_Damage";
    std::string touchCrystalFX = "FX_TouchCrystal";
    std::string deathFX = "FX_JellyDeath";
    std::string poisonDamageFX = "FX_PoisonDamage";

    // --- run state ---
    bool born = true;
    bool isDead = false;
    bool gameStarted = false;
    float curEnergy = 0.0f;
    bool inLightZone = false;
    bool exiting = false;
    bool poisoned = false;
    float depoisonTime = 0.0f;
    bool isTeleporting = false;
    std::vector<engine::Ref<engine::SceneObject>> parasites;
    std::vector<engine::Ref<engine::SceneObject>> parasiteColliders;
    float parasiteFactor = 1.0f;
    std::string selectedAbility1, selectedAbility2, selectedAbility3;
    bool antiPoisonSelected = false;
    bool speedBoostSelected = false;
    bool magnetSelected = false;
    bool shockwaveSelected = false;
    bool stunSelected = false;
    bool supersenseSelected = false;
    bool antiparasiteSelected = false;
    bool speedBoosting = false;
    float speedBoostTimer = 0.0f;
    // Star uses this run and the abilities the last one fired, for the state file.
    int starUses = 0;
    std::vector<std::string> abilitiesFired;
    bool isPushing = false;
    float lockTimer = 0.0f;
    bool deferSwipe = false;
    engine::Vector2 gestureVector;
    float additionalForce = 0.0f;
    engine::Vector3 previousDir{0.0f, 1.0f, 0.0f};
    engine::Vector3 offsetDir{0.0f, 1.0f, 0.0f};
    engine::Vector3 exitPosition;
    float targetIdleState = 0.0f;
    float smoothedIdleState = 0.0f;
    float idleSmoothDampVel = 0.0f;
    bool energyWarning = false;
    int maxEnergyBarWidth = 0;
    int barMinWidth = 0;
    float screenshotDelay = 0.0f;

    // Raised each time the player asks for its death picture (the screenshot controller's routine
    // "TakeDeathScreenshot" is started as well when the hub holds one).
    CallbackList OnDeathScreenshotRequested;

    float CurrentEnergy() const { return curEnergy; }
    float LightIntensity() const { return jellyfishLightIntensity; }
    float LightRange() const { return jellyfishLightRange; }

    // --- life cycle of a run ---
    // The hub's full reset, after it has put the player at the origin: back into the egg.
    void Restart();
    // Takes the selected jellyfish's characteristics; a missing record changes nothing.
    void RefreshCharacteristics(const Jellyfish* selected);
    void Teleconnect();
    void OnTeleconnectFinished();

    // --- input ---
    void OnSwipeEnd(const engine::SwipeGesture& gesture);
    void OnDoubleTap(const engine::TapGesture& gesture);
    // A stroke, or the hatching when still in the egg.
    void Swim();

    // --- energy, hazards and death ---
    void AddEnergy(float energy);
    void Damage(float damage, DeathType cause);
    void KnockBack(engine::Vector2 direction);
    void Poison(bool byContact, float contactDamage, engine::Vector3 contactPosition);
    void Depoison();
    void AddParasite(engine::SceneObject* parasite, engine::Vector3 attachPoint,
                     engine::Vector3 parasiteSize);
    void ClearParasites(bool despawn);
    void Die();
    void ExitLevel();

    // --- star use ---
    void UseAbility();
    void CheckUnlockedAbilities();

    // --- engine hooks ---
    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void OnDisable() override;
    void OnCollisionEnter2D(const engine::Collision2D& collision) override;
    void OnCollisionExit2D(const engine::Collision2D& collision) override;
    void OnTriggerEnter2D(engine::Collider2D& other) override;
    void OnTriggerStay2D(engine::Collider2D& other) override;
    void OnTriggerExit2D(engine::Collider2D& other) override;

    static void Reflect(engine::TypeBuilder<Jelly>& t);

private:
    engine::Routine Deplete();
    engine::Routine Blink();
    engine::Routine TrailBubbles();
    engine::Routine LoadCheckpoint();

    void Push();
    void StartLife();
    void StartTrail();
    void UpdateLifeBarWidth();
    void SetLifeBarColor(float r, float g, float b);
    void FlashLifeBar();
    void RestoreDrainRate();
    void EndSpeedBoost();
    void RequestDeathScreenshot();
    void SetRendererShown(bool shown);
    void PlayState(int stateHash);
    void SpawnEffect(const std::string& name, engine::Vector3 position, float lifetime, const char* pool);
    bool InTutorial() const;
    bool ControlsLocked() const;
    IPlayerDisplay* Display() const;
    void Subscribe();
    void Unsubscribe();
    void RegisterState();

    uint64_t swipeToken_ = 0;
    uint64_t doubleTapToken_ = 0;
    std::string jellyfishName_;
    engine::Tween flashTween_;  // the life bar's red flash back to white
};
