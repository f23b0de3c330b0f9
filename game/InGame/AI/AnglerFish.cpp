/*
 * Runs a hunting fish as a state machine in two layers. A state's routine wakes at its own tick,
 * reads the senses, picks the next state and sets swimSpeed, move and damping; Steer, called at
 * each physics step, smooths these into heading, tilt and force. The layers meet in aiState and
 * targetDirection: in the states that follow the player Steer finds the course itself, in the
 * others it keeps what was chosen before. ResetStates runs at each enable, so a reused fish starts
 * afresh. Being eaten stops the routines and leaves Steer to carry the fish.
 */
#include "game/InGame/AI/AnglerFish.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/InGame/AI/CreatureEncounters.h"
#include "game/InGame/AI/CreatureHubLinks.h"
#include "game/InGame/AI/CreaturePursuit.h"
#include "game/InGame/AI/CreatureSenses.h"
#include "game/InGame/AI/CreatureTally.h"
#include "game/InGame/AI/CreatureSteering.h"
#include "game/InGame/AI/Monster.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/Tools/UTools.h"

using Deeplume::AI::CreatureEncounters;
using Deeplume::AI::CreatureHubLinks;
using Deeplume::AI::CreaturePursuit;
using Deeplume::AI::CreatureSenses;
using Deeplume::AI::CreatureSteering;
using Deeplume::AI::StuckCounter;
using engine::SceneObject;
using engine::Vector2;
using engine::Vector3;

namespace {

constexpr float kSleepTick = 0.2f;
constexpr float kLethargicTick = 0.2f;
constexpr float kIdleTick = 1.0f;
constexpr float kWanderTick = 1.0f;
constexpr float kChaseTick = 0.3f;
constexpr float kEscapeTick = 0.5f;
constexpr float kGiveUpTick = 1.0f;
constexpr int kGiveUpTicks = 6;
constexpr int kPersistentLethargy = 8;
constexpr float kWanderRay = 2.5f;
constexpr int kWanderStuckTicks = 6;
// Stuck limits count rounds of their own loop, so changing a tick changes them too: 6 rounds span
// 6 s in Wander but 1.8 s in Chase, and 10 rounds span 5 s in Escape.
constexpr int kChaseStuckTicks = 6;
constexpr float kChaseSlowSpeed = 0.2f;
constexpr int kEscapeStuckTicks = 10;
// Compared with squared distances: 8 is about 2.8 units, and the 6 of kShakeDistSqr about 2.4.
constexpr float kScreenshotDistSqr = 8.0f;
constexpr float kScreenshotPause = 3.0f;
constexpr float kShakeDistSqr = 6.0f;
constexpr float kSwimFlowSpeed = 1.5f;
constexpr float kEulerSmoothing = 0.2f;

Vector3 Flat(Vector2 v) {
    return {v.x, v.y, 0.0f};
}

}  // namespace

const char* AnglerFish::StateName(AIState state) {
    switch (state) {
        case AIState::sleeping:
            return "sleeping";
        case AIState::lethargic:
            return "lethargic";
        case AIState::idle:
            return "idle";
        case AIState::wandering:
            return "wandering";
        case AIState::chasing:
            return "chasing";
        case AIState::attacking:
            return "attacking";
        case AIState::escaping:
            return "escaping";
        case AIState::stuck:
            return "stuck";
        case AIState::eaten:
            return "eaten";
        case AIState::dead:
            return "dead";
    }
    return "unknown";
}

void AnglerFish::OnWorldShift(engine::Vector3 offset) {
    // Path nodes are stored positions, so a shift of the world must move them too, or the fish
    // would steer for places from before the shift.
    CreaturePursuit::ShiftNodes(Follownodes, offset);
}

void AnglerFish::Reflect(engine::TypeBuilder<AnglerFish>& t) {
    t.Message("OnWorldShift", &AnglerFish::OnWorldShift);
    t.Field("debugMode", &AnglerFish::debugMode);
    t.Field("persistent", &AnglerFish::persistent);
    t.Field("startAsleep", &AnglerFish::startAsleep);
    t.Field("animationTransform", &AnglerFish::animationTransform);
    t.Field("wanderSpeed", &AnglerFish::wanderSpeed);
    t.Field("chaseSpeed", &AnglerFish::chaseSpeed);
    t.Field("visionRange", &AnglerFish::visionRange);
    t.Field("predators", &AnglerFish::predators);
    t.Field("playerLayer", &AnglerFish::playerLayer);
    t.Field("wallLayer", &AnglerFish::wallLayer);
    t.Field("mouthPoint", &AnglerFish::mouthPoint);
    t.Field("mouthSize", &AnglerFish::mouthSize);
    t.Field("attackDistance", &AnglerFish::attackDistance);
    t.Field("minTimeBetweenAttacks", &AnglerFish::minTimeBetweenAttacks);
    t.Field("maxTimeBetweenAttacks", &AnglerFish::maxTimeBetweenAttacks);
    t.Field("playerDamage", &AnglerFish::playerDamage);
    t.Field("obstacleLayers", &AnglerFish::obstacleLayers);
    t.Field("collisionDetectionDistance", &AnglerFish::collisionDetectionDistance);
    t.Field("DistanceNodeChange", &AnglerFish::DistanceNodeChange);
    t.Field("fishBlockerLayer", &AnglerFish::fishBlockerLayer);
    t.Field("thisAnimation", &AnglerFish::thisAnimation);
    t.Field("maxEulerX", &AnglerFish::maxEulerX);
    t.Field("maxEulerY", &AnglerFish::maxEulerY);
    t.Field("swimFlowEffect", &AnglerFish::swimFlowEffect);
    // StartState names these routines by the strings given here, so renaming one means changing
    // its callers as well.
    t.Routine("Sleep", &AnglerFish::Sleep);
    t.Routine("Lethargic", &AnglerFish::Lethargic);
    t.Routine("Idle", &AnglerFish::Idle);
    t.Routine("Wander", &AnglerFish::Wander);
    t.Routine("Chase", &AnglerFish::Chase);
    t.Routine("Attack", &AnglerFish::Attack);
    t.Routine("Escape", &AnglerFish::Escape);
    t.Routine("GiveUp", &AnglerFish::GiveUp);
}

// --- life cycle ---

void AnglerFish::Awake() {
    thisTransform = &transform();
    thisRigidbody2D = GetComponent<engine::Rigidbody2D>();
    if (SceneObject* hub = world().FindWithTag("GameManager")) GManager = hub->GetComponent<GameManager>();
    if (GameManager* hub = GManager.Get()) player = hub->Player;
    if (auto* collider = GetComponent<engine::Collider2D>()) {
        Vector3 e = collider->bounds().extents;
        // Eight tenths of the larger half-extent: a body 1.0 by 0.6 has extents 0.5 and 0.3 and
        // gets 0.4. The sight lines are thus slightly slimmer than the body.
        castRadius = 0.8f * std::max(e.x, e.y);
    } else {
        // Sight lines as wide as a small body rather than none at all.
        engine::Log::Warning(gameObject().name +
                             ": an anglerfish without a collider; its sight lines are 0.5 wide.");
        castRadius = 0.5f;
    }
    if (persistent) {
        localStartPosition = thisTransform->LocalPosition();
        if (SceneObject* model = animationTransform.Get()) {
            startAnimLocalRot = model->transform.LocalRotation();
            Vector3 f = model->transform.Forward();
            // The model's forward points away from its swimming direction, hence the minus sign;
            // depth is dropped because steering is two-dimensional.
            startDirection = -Vector2{f.x, f.y}.Normalized();
        }
    }
    scan_.reserve(16);
    detectedPredators.reserve(8);
    safeDirections.reserve(8);
    Deeplume::AI::RegisterTally<AnglerFish>(GManager.Get(), "AnglerFish", "activeAnglerfish");
}

void AnglerFish::OnEnable() {
    if (GameManager* hub = GManager.Get(); hub && !persistent)
        CreatureHubLinks::JoinFauna(*hub, gameObject());
    ResetStates();
}

void AnglerFish::OnDisable() {
    if (GameManager* hub = GManager.Get(); hub && !persistent)
        CreatureHubLinks::LeaveFauna(*hub, gameObject());
    states_.Reset();
}

// Brings the fish to a fresh state before its first routine starts: a persistent fish returns to
// its recorded place and direction, another keeps its place and takes a random direction. Smoothed
// values and their velocities are reset together, since a leftover velocity would push the new
// values off course.
void AnglerFish::ResetStates() {
    move = false;
    SceneObject* model = animationTransform.Get();
    if (persistent) {
        thisTransform->SetLocalPosition(localStartPosition);
        if (model) model->transform.SetLocalRotation(startAnimLocalRot);
        smoothDirection = targetDirection = startDirection;
    } else {
        if (model) model->transform.SetLocalRotation(engine::Quaternion::identity());
        smoothDirection = engine::Random::InsideUnitCircle().Normalized();
        if (smoothDirection.SqrMagnitude() == 0.0f) smoothDirection = Vector2::right();
        targetDirection = smoothDirection;
    }
    smoothedSwimSpeed = 0.0f;
    smoothedSwimSpeedVel = 0.0f;
    smoothedEuler = model ? model->transform.LocalEulerAngles() : Vector3{};
    Follownodes.clear();
    detectedPredators.clear();
    totalDetectedPredators = 0;
    predatorMouth = {};
    swallowedStepped_ = false;
    UTools::EmitParticles(swimFlowEffect.Get(), false);
    eulerVelocity = {};
    directionVelocity = {};
    trueVelocity = 0.0f;
    if (startAsleep) {
        aiState = AIState::sleeping;
        StartState("Sleep");
    } else {
        aiState = AIState::idle;
        StartState("Idle");
    }
}

// --- the state mechanism ---

void AnglerFish::StartState(const char* routineName) {
    states_.Start(*this, routineName);
}

// The state passed must be the one the routine enters; the call then does nothing when the fish is
// already in it.
void AnglerFish::StartUnless(AIState state, const char* routineName) {
    if (aiState != state) StartState(routineName);
}

// Each state routine calls this first, so aiState changes when the new routine runs rather than
// when it is asked for.
void AnglerFish::EnterState(AIState state, const char* word) {
    aiState = state;
    DebugLog(word);
}

void AnglerFish::DebugLog(const char* line) const {
    if (debugMode) engine::Log::Info(gameObject().name + ": " + line);
}

bool AnglerFish::Playing() const {
    GameManager* hub = GManager.Get();
    return hub && hub->playing;
}

// Gives a squared distance and relies on curPlayerPos, so callers refresh that first. A fish
// without a mouthPoint measures from its own position.
float AnglerFish::MouthDistSqr() const {
    Vector3 mouth = mouthPoint ? mouthPoint->transform.Position() : thisTransform->Position();
    return UTools::GetSqrDistXY(mouth, Flat(curPlayerPos));
}

void AnglerFish::CrossFade(const char* clip, float fade) {
    engine::Animation* a = thisAnimation.Get();
    if (a && !a->IsPlaying(clip)) a->CrossFade(clip, fade);
}

// Seconds over which the speed follows its target: 0.5 at difficulty 0, 0.3 at 60, and 0.1 from
// 120 upward, so a harder game gives a more responsive fish.
float AnglerFish::SwimSpeedSmoothTime(int difficulty) {
    return 0.5f - engine::Mathf::Clamp(static_cast<float>(difficulty) / 300.0f, 0.0f, 0.4f);
}

// One percent more speed per point of difficulty, up to 25: a chaseSpeed of 4 becomes 4.4 at 10
// and 5 from 25 on.
float AnglerFish::ChaseSpeedAt(int difficulty) const {
    return chaseSpeed * (1.0f + engine::Mathf::Clamp(static_cast<float>(difficulty) / 100.0f, 0.0f, 0.25f));
}

// --- states ---

engine::Routine AnglerFish::Sleep() {
    EnterState(AIState::sleeping, "Sleeping");
    currentDirectionDamping = 1.0f;
    swimSpeed = wanderSpeed;
    if (engine::Animation* a = thisAnimation.Get(); a && !a->IsPlaying("idle")) a->Play("idle");
    wakeCounter_ = 0;
    while (aiState == AIState::sleeping) {
        co_await engine::Seconds(kSleepTick);
        // The state may have changed during the wait, and a routine that went on could override
        // the newer one.
        if (aiState != AIState::sleeping) co_return;
        // These values are current although Sleep detects nothing itself, because Steer runs
        // FindPath, and with it DetectPlayer, in this state too.
        if (Playing() && playerVisible && playerDistSqr <= kWakeDistanceSqr) {
            ++wakeCounter_;
            if (debugMode)
                engine::Log::Info(gameObject().name + ": Wake up call: " + std::to_string(wakeCounter_));
            StartState("Lethargic");
            co_return;
        }
    }
}

engine::Routine AnglerFish::Lethargic() {
    EnterState(AIState::lethargic, "Lethargic");
    move = true;
    currentDirectionDamping = 1.0f;
    swimSpeed = chaseSpeed * 0.7f;
    CrossFade("swim", 0.3f);
    int timer = 0;
    int limit = persistent ? kPersistentLethargy : engine::Random::Range(10, 50);
    while (aiState == AIState::lethargic) {
        co_await engine::Seconds(kLethargicTick);
        if (aiState != AIState::lethargic) co_return;
        // The timer is tested before it is raised, so a limit of 8 lasts nine waits, 1.8 s, and a
        // drawn limit of 10 lasts 2.2 s. While the game is not playing the count goes on but the
        // chase is held back.
        if (Playing() && (playerDistSqr > kWakeDistanceSqr || timer >= limit)) {
            StartUnless(AIState::chasing, "Chase");
            co_return;
        }
        ++timer;
    }
}

engine::Routine AnglerFish::Idle() {
    EnterState(AIState::idle, "Idling");
    swimSpeed = 0.0f;
    move = false;
    currentDirectionDamping = 1.0f;
    CrossFade("idle", 1.0f);
    while (aiState == AIState::idle) {
        // Danger comes before hunting and hunting before wandering; the first match leaves the
        // state, and with none the fish waits a tick and looks again.
        if (DetectPredators()) {
            StartUnless(AIState::escaping, "Escape");
            co_return;
        }
        GameManager* hub = GManager.Get();
        // Difficulty sets the odds of starting a hunt from rest: at 50 the urge is 0.5, so a draw
        // of 0.3 passes and one of 0.6 does not.
        float urge = hub ? static_cast<float>(hub->Difficulty) / 100.0f : 0.0f;
        if (Playing() && playerVisible && targetToFOV > 0.0f && urge > engine::Random::Value() + 0.1f) {
            StartUnless(AIState::chasing, "Chase");
            co_return;
        }
        if (PickWanderDirection()) {
            StartUnless(AIState::wandering, "Wander");
            co_return;
        }
        co_await engine::Seconds(kIdleTick);
    }
}

engine::Routine AnglerFish::Wander() {
    EnterState(AIState::wandering, "Wandering");
    move = true;
    currentDirectionDamping = 1.0f;
    swimSpeed = wanderSpeed;
    StuckCounter stuckTicks;
    CrossFade("swim", 0.8f);
    wanderDirectionTimeOut = engine::Time::time() + engine::Random::Range(3.0f, 6.0f);
    while (aiState == AIState::wandering) {
        if (DetectPredators()) {
            DebugLog("predator detected");
            StartUnless(AIState::escaping, "Escape");
            co_return;
        }
        if (DetectPlayer()) {
            StartUnless(AIState::chasing, "Chase");
            co_return;
        }
        // WanderTick works with this routine's timeout and counter and picks headings through the
        // callback. BoxedIn is the one result that ends the state; after any other the fish swims
        // on.
        auto step = Deeplume::AI::WanderTick(
            engine::Time::time(), FatRaycast(targetDirection, obstacleLayers), wanderDirectionTimeOut, 3.0f,
            10.0f, stuckTicks, trueVelocity, kWanderStuckTicks, [this] { return PickWanderDirection(); },
            [this](const char* words) { DebugLog(words); });
        if (step == Deeplume::AI::WanderStep::BoxedIn) {
            StartUnless(AIState::idle, "Idle");
            co_return;
        }
        co_await engine::Seconds(kWanderTick);
    }
}

engine::Routine AnglerFish::Chase() {
    EnterState(AIState::chasing, "Chasing");
    move = true;
    StuckCounter stuckTicks;
    currentDirectionDamping = 0.3f;
    GameManager* hub = GManager.Get();
    swimSpeed = ChaseSpeedAt(hub ? hub->Difficulty : 0);
    CrossFade("chase", 0.3f);
    while (aiState == AIState::chasing) {
        hub = GManager.Get();
        if (hub && hub->gameOver) {
            StartUnless(AIState::idle, "Idle");
            co_return;
        }
        if (DetectPredators()) {
            StartUnless(AIState::escaping, "Escape");
            co_return;
        }
        if (stuckTicks.Tick(trueVelocity, kChaseStuckTicks, kChaseSlowSpeed)) {
            DebugLog("Stuck... returning to idle");
            StartUnless(AIState::idle, "Idle");
            co_return;
        }
        if (player) curPlayerPos = player->transform.Position().xy();
        playerDistSqr = MouthDistSqr();
        float now = engine::Time::time();
        // There are two ways to strike. Touching range ignores the pause between attacks: with
        // mouthSize 0.5 the limit is 0.5 + 0.25 = 0.75 in squared units, about 0.87 units. Beyond
        // it the fish waits for lastAttackTime, and attackDistance is compared with a squared
        // distance too, so 9 means 3 units.
        if (playerDistSqr < mouthSize + mouthSize * mouthSize ||
            (playerDistSqr < attackDistance && now > lastAttackTime))
            StartUnless(AIState::attacking, "Attack");
        // The state is tested once more because the lines above may just have started Attack.
        if (now > screenshotCooldown && hub && !hub->gameOver && playerDistSqr < kScreenshotDistSqr &&
            aiState == AIState::chasing) {
            CreatureHubLinks::TakeDeathScreenshot(*hub);
            screenshotCooldown = now + kScreenshotPause;
        }
        co_await engine::Seconds(kChaseTick);
    }
}

engine::Routine AnglerFish::Attack() {
    EnterState(AIState::attacking, "Attacking");
    move = true;
    swimSpeed = chaseSpeed;
    currentDirectionDamping = 0.3f;
    // Holds the earliest time for the next attack from a distance, not the time of this one: at 20
    // s with limits 2 and 4 it lands between 22 and 24.
    lastAttackTime =
        engine::Time::time() + engine::Random::Range(minTimeBetweenAttacks, maxTimeBetweenAttacks);
    if (engine::Animation* a = thisAnimation.Get()) a->CrossFade(secondAttack ? "attack2" : "attack1", 0.1f);
    secondAttack = !secondAttack;
    Vector3 mouth = mouthPoint ? mouthPoint->transform.Position() : thisTransform->Position();
    GameManager* hub = GManager.Get();
    if (engine::Physics2D::OverlapCircle(mouth.xy(), mouthSize, playerLayer) && hub && hub->playing) {
        if (Jelly* jelly = hub->PlayerScript.Get()) jelly->Damage(playerDamage, DeathType::Anglerfish);
        // The kill ends its hunt: it swims on with its jaws shut until it is put away.
        StopAllRoutines();
        // aiState is left at attacking, so Steer goes on steering and pushing the fish with no
        // routine behind it.
        states_.Reset();
        co_return;
    }
    co_await engine::Seconds(0.2f);
    // The bite has missed and the player may have moved during the wait, so the distance is
    // measured anew before a near miss shakes the camera.
    if (player) curPlayerPos = player->transform.Position().xy();
    playerDistSqr = MouthDistSqr();
    if (playerDistSqr < kShakeDistSqr && hub) {
        if (engine::Camera* camera = hub->mainCamera.Get())
            camera->gameObject().SendMessage("ShakeCamera", {}, false);
    }
    co_await engine::Seconds(0.3f);
    // Half a second after the missed bite the hunt resumes, unless a blocker or a predator's mouth
    // changed the state meanwhile.
    if (aiState == AIState::attacking) StartState("Chase");
}

engine::Routine AnglerFish::Escape() {
    EnterState(AIState::escaping, "Escaping");
    move = true;
    swimSpeed = chaseSpeed;
    currentDirectionDamping = 0.3f;
    StuckCounter stuckTicks;
    CrossFade("chase", 0.3f);
    // Picks from the list the caller's DetectPredators has filled, and keeps this one predator for
    // the whole escape, even if another comes closer.
    engine::Ref<SceneObject> predator = GetClosestDetectedPredator();
    if (!predator) {
        if (debugMode)
            engine::Log::Info(gameObject().name + ": Trying to escape but no closest predator found.");
        StartUnless(AIState::idle, "Idle");
        co_return;
    }
    // Straight away from the predator: a fish at (3, 1) and a predator at (1, 1) give (1, 0).
    targetDirection = (thisTransform->Position().xy() - predator->transform.Position().xy()).Normalized();
    while (aiState == AIState::escaping) {
        GameManager* hub = GManager.Get();
        if (hub && hub->gameOver) {
            StartUnless(AIState::idle, "Idle");
            co_return;
        }
        if (stuckTicks.Tick(trueVelocity, kEscapeStuckTicks)) {
            StartUnless(AIState::idle, "Idle");
            co_return;
        }
        if (!DetectPredators() || !predator) {
            StartUnless(AIState::idle, "Idle");
            co_return;
        }
        CreaturePursuit::EscapeInput in;
        in.position = thisTransform->Position().xy();
        in.predatorPosition = predator->transform.Position().xy();
        in.obstacleLayers = obstacleLayers;
        in.predatorLayers = predators;
        in.castRadius = castRadius;
        in.probeLength = collisionDetectionDistance;
        in.holdCourse = true;
        auto outcome = CreaturePursuit::EscapeStep(in, targetDirection, safeEscapeDirection, safeDirections);
        // Cornered stops the fish without leaving the state, so a later Detour can set it swimming
        // again; other outcomes leave speed and clip alone.
        if (outcome == CreaturePursuit::EscapeOutcome::Cornered) {
            swimSpeed = 0.0f;
            CrossFade("idle", 0.3f);
        } else if (outcome == CreaturePursuit::EscapeOutcome::Detour) {
            swimSpeed = chaseSpeed;
            CrossFade("swim", 0.3f);
        }
        co_await engine::Seconds(kEscapeTick);
    }
}

engine::Routine AnglerFish::GiveUp() {
    // Speed and course stay as the last state left them, since Steer does not look for a path
    // while the fish is stuck.
    EnterState(AIState::stuck, "Stuck in bottleneck");
    move = true;
    for (int ticks = 0; aiState == AIState::stuck;) {
        co_await engine::Seconds(kGiveUpTick);
        if (aiState != AIState::stuck) co_return;
        if (++ticks >= kGiveUpTicks) {
            StartUnless(AIState::idle, "Idle");
            co_return;
        }
    }
}

// --- senses ---

bool AnglerFish::DetectPlayer() {
    if (!player) return playerVisible = false;
    curPlayerPos = player->transform.Position().xy();
    playerDistSqr = MouthDistSqr();
    Vector3 own = thisTransform->Position();
    // 1 means dead ahead, 0 abeam and -1 behind. It is measured against smoothDirection, where the
    // fish is heading now, not against the course it is turning to.
    targetToFOV = Vector2::Dot((curPlayerPos - own.xy()).Normalized(), smoothDirection);
    playerVisible = !FatLineCast2D({own.x, own.y, 0.0f}, Flat(curPlayerPos), obstacleLayers) && Playing();
    return playerVisible;
}

bool AnglerFish::DetectPredators() {
    // Creatures eaten or put away since the last scan are no longer a threat.
    std::erase_if(detectedPredators,
                  [](const engine::Ref<SceneObject>& r) { return !r || !r->activeInHierarchy(); });
    totalDetectedPredators = static_cast<int>(detectedPredators.size());
    Vector3 own = thisTransform->Position();
    totalNearbyPredators = CreatureSenses::ScanAround(own.xy(), visionRange, predators, gameObject(), scan_);
    if (totalNearbyPredators == 0) {
        // A predator out of range stays listed until the scan comes back empty with two or more listed.
        if (totalDetectedPredators >= 2) {
            detectedPredators.clear();
            totalDetectedPredators = 0;
        }
        // One predator may still be listed at this point, yet the answer is no threat, which ends
        // an Escape.
        return false;
    }
    bool any = false;
    for (engine::Collider2D* c : scan_) {
        SceneObject* target = CreatureSenses::TargetOf(c);
        auto it = std::find_if(detectedPredators.begin(), detectedPredators.end(),
                               [target](const engine::Ref<SceneObject>& r) { return r.Get() == target; });
        // A wall in between hides a predator and takes it off the list, even one seen earlier.
        if (engine::Physics2D::Linecast(own.xy(), target->transform.Position().xy(), wallLayer)) {
            if (it != detectedPredators.end()) detectedPredators.erase(it);
        } else if (it == detectedPredators.end()) {
            detectedPredators.emplace_back(target);
        }
        totalDetectedPredators = static_cast<int>(detectedPredators.size());
        any = any || totalDetectedPredators > 0;
    }
    return any;
}

SceneObject* AnglerFish::GetClosestDetectedPredator() const {
    return CreatureSenses::ClosestTarget(detectedPredators, thisTransform->Position());
}

bool AnglerFish::FatLineCast2D(Vector3 from, Vector3 to, int mask) const {
    return CreatureSenses::FatLineCast2D(from, to, mask, castRadius);
}

bool AnglerFish::FatRaycast(Vector2 direction, int mask) const {
    return CreatureSenses::FatRaycast(thisTransform->Position().xy(), direction, targetDirection, mask,
                                      castRadius, collisionDetectionDistance);
}

bool AnglerFish::PickWanderDirection() {
    return CreatureSenses::PickFreeDirection(thisTransform->Position().xy(), targetDirection, obstacleLayers,
                                             0.0f, kWanderRay);
}

// Steer calls this at each physics step of the states that follow the player. DetectPlayer must
// come first: it supplies curPlayerPos for the search, and its other results serve the routines.
void AnglerFish::FindPath() {
    DetectPlayer();
    Deeplume::AI::PursuitInput in;
    in.position = thisTransform->Position();
    in.targetPosition = Flat(curPlayerPos);
    in.targetIsPlayer = true;
    // The jellyfish is all it hunts: it follows breadcrumbs whenever a wall hides it.
    in.prioritizePlayer = true;
    in.obstacleLayers = obstacleLayers;
    in.fishBlockerLayer = fishBlockerLayer;
    in.castRadius = castRadius;
    in.distanceNodeChange = DistanceNodeChange;
    // A failed search gives the player up for Idle, from whichever state it ran in.
    if (!CreaturePursuit::FindPath(in, Follownodes, targetDirection)) StartUnless(AIState::idle, "Idle");
}

// --- steering ---

void AnglerFish::FixedUpdate() {
    Steer(engine::Time::fixedDeltaTime());
}

void AnglerFish::Steer(float dt) {
    switch (aiState) {
        // These states aim at the player; the rest keep the targetDirection they have. A sleeping
        // fish may thus turn towards the player without swimming, as move is still off.
        case AIState::sleeping:
        case AIState::lethargic:
        case AIState::chasing:
        case AIState::attacking:
            FindPath();
            break;
        case AIState::eaten:
            if (!swallowedStepped_) {
                swallowedStepped_ = true;
                DebugLog("Eaten");
            }
            if (CreatureEncounters::RideJaw(*thisTransform, predatorMouth, predatorMouthOffset) ==
                CreatureEncounters::RideOutcome::Swallowed) {
                if (persistent)
                    gameObject().SetActive(false);
                else
                    CreatureEncounters::Despawn(gameObject());
                // Nothing below may run on a fish that has just been put away.
                return;
            }
            break;
        default:
            break;
    }
    engine::Rigidbody2D* body = thisRigidbody2D.Get();
    if (body) {
        curRigidbodyVelocity = body->velocity();
        trueVelocity = CreatureSteering::TrueVelocity(curRigidbodyVelocity);
    }
    UTools::EmitParticles(swimFlowEffect.Get(), trueVelocity > kSwimFlowSpeed);

    // A smaller damping turns faster: the routines use 0.3 for hunting and fleeing and 1 for the
    // calm states. directionVelocity carries the turn from step to step and is reset together with
    // the heading.
    smoothDirection = CreatureSteering::SmoothDirection(smoothDirection, targetDirection, directionVelocity,
                                                        currentDirectionDamping, dt);
    Deeplume::AI::TiltLimits limits{0.0f, 0.0f, maxEulerX, maxEulerY, false};
    Vector3 tilt = CreatureSteering::TiltTarget(smoothDirection, trueVelocity, limits);
    smoothedEuler = CreatureSteering::SmoothDamp(smoothedEuler, tilt, eulerVelocity, kEulerSmoothing,
                                                 engine::Physics2D::kInfinity, dt);
    if (SceneObject* model = animationTransform.Get()) model->transform.SetLocalEulerAngles(smoothedEuler);

    // A fish that is not moving still turns and tilts, but gets no force, and its smoothed speed
    // stays frozen until move is set.
    if (!move || !body) return;
    GameManager* hub = GManager.Get();
    smoothedSwimSpeed = engine::Mathf::SmoothDamp(smoothedSwimSpeed, swimSpeed, smoothedSwimSpeedVel,
                                                  SwimSpeedSmoothTime(hub ? hub->Difficulty : 0), dt);
    body->AddForce(smoothDirection * smoothedSwimSpeed);
}

// --- encounters ---

void AnglerFish::OnCollisionEnter2D(const engine::Collision2D& collision) {
    if (!Playing() || !collision.collider().CompareTag("Player")) return;
    RespondToPlayerInteraction();
}

void AnglerFish::RespondToPlayerInteraction() {
    // A bump rouses a fish that is idle or wandering; a sleeping one is not woken by it, and a
    // hunting or fleeing one carries on.
    if (aiState == AIState::idle || aiState == AIState::wandering) StartState("Chase");
}

void AnglerFish::OnTriggerEnter2D(engine::Collider2D& other) {
    // A fish already in a mouth must not be seized by a second one.
    if (aiState == AIState::eaten || aiState == AIState::dead) return;
    if (CreatureEncounters::IsSwallowingMouth(other)) {
        GetEaten(other.transform());
        return;
    }
    // Wandering fish ignore blockers, and a stuck one is left out so that a further contact does
    // not restart its wait.
    if (CreatureEncounters::IsBlocker(other) && aiState != AIState::wandering && aiState != AIState::stuck) {
        CrossFade("Stuck", 0.4f);
        stuckDirection = other.transform().Right();
        StartState("GiveUp");
    }
}

// Hands the fish from its routines to Steer. The state is set and the routines stopped before
// Seize, so no routine can start another state while the fish rides in the jaw; Seize is given the
// mouth and offset that RideJaw later follows. Without a Monster at the mouth nothing changes, and
// when Seize fails the fish is put away at once.
void AnglerFish::GetEaten(engine::Transform& mouth) {
    Monster* monster = CreatureEncounters::FindMonster(mouth);
    if (!monster) return;
    aiState = AIState::eaten;
    StopAllRoutines();
    states_.Reset();
    DebugLog("GetEaten");
    SceneObject* model = animationTransform.Get();
    swallowedStepped_ = false;
    if (!CreatureEncounters::Seize(*monster, *thisTransform, model ? &model->transform : nullptr,
                                   predatorMouth, predatorMouthOffset)) {
        if (persistent)
            gameObject().SetActive(false);
        else
            CreatureEncounters::Despawn(gameObject());
    }
}
