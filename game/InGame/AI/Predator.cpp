/*
 * Runs a hunting fish as three coroutines that talk through shared fields. `Activate` polls slowly
 * for the player and, once it is near, starts `Swim` and `UpdatePath` side by side. `UpdatePath`
 * refreshes the distance, sight flags and breadcrumbs and steers by them, `Swim` reads the flags
 * to decide on a burst, and `Update` adds turning on each frame while the player is visible.
 * `Activate` keeps running to recycle a fish left far behind.
 */
#include "game/InGame/AI/Predator.h"

#include <cmath>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/core/Mathf.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "game/Constants/SpawnPoolNames.h"
#include "game/InGame/AI/CreatureHubLinks.h"
#include "game/InGame/AI/CreaturePursuit.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Tools/UTools.h"

using Deeplume::AI::CreatureHubLinks;
using Deeplume::AI::CreaturePursuit;
using engine::Vector3;

// The routine names here must match the strings given to `StartRoutine`. The squared ranges are
// not registered because `Awake` derives them.
void Predator::Reflect(engine::TypeBuilder<Predator>& t) {
    t.Message("OnWorldShift", &Predator::OnWorldShift);
    t.Field("swimForce", &Predator::swimForce);
    t.Field("activationRange", &Predator::activationRange);
    t.Field("visionRange", &Predator::visionRange);
    t.Field("rotationSpeed", &Predator::rotationSpeed);
    t.Field("wallsLayer", &Predator::wallsLayer);
    t.Field("DistanceNodeChange", &Predator::DistanceNodeChange);
    t.Field("anim", &Predator::anim);
    t.Routine("Activate", &Predator::Activate);
    t.Routine("Swim", &Predator::Swim);
    t.Routine("UpdatePath", &Predator::UpdatePath);
}

// The hub must be found before the player, which is read from it. The ranges are squared once
// here, so changing `activationRange` or `visionRange` later has no effect on the distance tests.
void Predator::Awake() {
    if (engine::SceneObject* hub = world().Find("Manager")) gameManager = hub->GetComponent<GameManager>();
    if (GameManager* hub = gameManager.Get()) player = hub->Player;
    activationRangeSqr = activationRange * activationRange;
    visionRangeSqr = visionRange * visionRange;
}

void Predator::OnEnable() {
    StartRoutine("Activate");
    if (engine::Animation* a = anim.Get())
        a->Play("idleStart_" + std::to_string(engine::Random::Range(1, 5)));
    if (GameManager* hub = gameManager.Get()) CreatureHubLinks::JoinFauna(*hub, gameObject());
}

void Predator::OnDisable() {
    // Skips the hub bookkeeping while the application is quitting or pausing.
    if (GameManager::ApplicationIsQuittingOrPausing()) return;
    if (GameManager* hub = gameManager.Get()) CreatureHubLinks::LeaveFauna(*hub, gameObject());
}

void Predator::OnWorldShift(Vector3 offset) {
    CreaturePursuit::ShiftNodes(Follownodes, offset);
}

// When the player is gone its last known position stays, but the distance is still measured from
// where the fish is now.
void Predator::ReadPlayer() {
    if (engine::SceneObject* p = player.Get()) curPlayerPos = p->transform.Position();
    curDistSqr = UTools::GetSqrDistXY(curPlayerPos, transform().Position());
}

void Predator::ReturnToPool() {
    // A predator placed in a chunk scene belongs to its chunk, not to the pool.
    engine::SpawnPool& pool = engine::Pools::Get(world()).Pool(Deeplume::Constants::SpawnPoolNames::Wildlife);
    if (pool.IsSpawned(&gameObject())) pool.Despawn(&gameObject());
}

engine::Routine Predator::Activate() {
    // Cleared on each start so that a reused fish has to wake again.
    activated = false;
    while (true) {
        co_await engine::Seconds(kActivationTick);
        if (!activated) {
            ReadPlayer();
            if (curDistSqr < activationRangeSqr) {
                // Set before the routines start, so later ticks of this loop cannot start a second
                // pair.
                activated = true;
                StartRoutine("Swim");
                StartRoutine("UpdatePath");
            }
        }
        // 2000 is a squared distance, about 44.7 units. After waking, this loop no longer calls
        // `ReadPlayer` and relies on `UpdatePath` to keep `curDistSqr` fresh.
        if (curDistSqr > kRecycleDistSqr) {
            ReturnToPool();
            co_return;
        }
    }
}

engine::Routine Predator::Swim() {
    while (true) {
        co_await engine::Seconds(engine::Random::Range(1.0f, 2.0f));
        // `startfollow` stays set after the first sighting, so a fish in range keeps bursting even
        // while a wall hides the player.
        if (!inRange || !startfollow) continue;
        Vector3 heading = transform().Right();
        // Replaces the velocity instead of adding to it, so bursts do not build up. The direction
        // is the fish's own right axis, which `TurnToward` aims.
        if (engine::Rigidbody2D* body = GetComponent<engine::Rigidbody2D>())
            body->SetVelocity(engine::Vector2{heading.x, heading.y} * swimForce);
        if (engine::Animation* a = anim.Get()) {
            a->Play("swim_" + std::to_string(curSwimAnim));
            a->CrossFadeQueued("idle");
        }
        // Cycles 1, 2, 3, 4 and back to 1, since 4 % 4 + 1 = 1.
        curSwimAnim = curSwimAnim % 4 + 1;
    }
}

engine::Routine Predator::UpdatePath() {
    startfollow = false;
    TargetVisible = false;
    while (true) {
        ReadPlayer();
        // Out of range only `inRange` drops; `startfollow` survives, so the chase resumes without
        // a new sighting.
        if (curDistSqr >= visionRangeSqr) {
            inRange = false;
        } else {
            inRange = true;
            Vector3 own = transform().Position();
            bool turn = true;
            // A hit means a wall stands between fish and player. Breadcrumbs are laid only after a
            // first sighting, so a fish that has never seen the player does not turn here.
            if (engine::Physics2D::Linecast({own.x, own.y}, {curPlayerPos.x, curPlayerPos.y}, wallsLayer)) {
                TargetVisible = false;
                if (startfollow)
                    CreaturePursuit::LayBreadcrumbs(Follownodes, own, curPlayerPos, wallsLayer,
                                                    DistanceNodeChange);
                else
                    turn = false;
            } else {
                TargetVisible = true;
                if (!startfollow) {
                    startfollow = true;
                    turn = false;
                } else {
                    // Seeing the player directly makes the old trail useless, and keeping it would
                    // send the fish back along it at the next wall.
                    Follownodes.clear();
                }
            }
            // Aims at the oldest end of the list, its front, only while the player is hidden and
            // crumbs exist; otherwise at the player's position.
            if (turn)
                TurnToward(!Follownodes.empty() && !TargetVisible ? Follownodes.front() : curPlayerPos, true);
        }
        co_await engine::Seconds(kPathTick);
    }
}

void Predator::Update() {
    if (TargetVisible) TurnToward(curPlayerPos, false);
}

// The angle is measured from the positive x axis, so an aim 3 right and 3 up gives 45 degrees.
// With `upright`, x and y tilt left by the blend is removed and only z is kept.
void Predator::TurnToward(Vector3 aim, bool upright) {
    engine::Transform& t = transform();
    Vector3 d = aim - t.Position();
    float angle = std::atan2(d.y, d.x) * engine::Mathf::Rad2Deg;
    engine::Quaternion goal = engine::Quaternion::Euler(0.0f, 0.0f, angle);
    t.SetRotation(engine::Quaternion::Slerp(t.Rotation(), goal, rotationSpeed * engine::Time::deltaTime()));
    if (upright) t.SetEulerAngles({0.0f, 0.0f, t.EulerAngles().z});
}
