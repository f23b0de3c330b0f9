#pragma once
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Mathf.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/RaycastHit2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/InGame/AI/CreatureHubLinks.h"
#include "game/InGame/GameManager.h"

namespace Deeplume::AI {

// The constants that tell one burrowing worm from the other.
struct WormTuning {
    float idleInterval;
    float rangeSqr;       // detection and give-up range (squared XY distance)
    float watchFirstMin;  // the first watch test comes a random time in [min, max] ...
    float watchFirstMax;
    float watchFirstExtra;  // ... and this long more after the watch begins
    float watchInterval;
    float attackTimeLimit;
    float retraction;  // force factor of the pull back into the burrow
    float clawTorque;
};

// The ambush of the burrowing worms, written once for both: each worm class keeps its own fields (of the
// same names) and its constants, and its routines and physics step call these. The worm's object lies in
// the burrow with its X axis pointing in; the mouth looks along the head's -X axis.
class WormBrain {
public:
    static constexpr float kIdleMouthRay = 1.3f;
    static constexpr float kAttackMouthRay = 0.8f;
    static constexpr float kProximityMouthRay = 1.1f;
    static constexpr float kAttackTick = 0.5f;
    static constexpr float kProximityTick = 0.1f;
    static constexpr float kHideTick = 0.2f;
    static constexpr float kEscapeDistSqr = 30.0f;
    static constexpr float kHiddenLocalX = -4.2f;
    static constexpr float kPullFactor = 5.0f;
    static constexpr float kScreenshotCooldown = 2.0f;

    // The head body's angle that points its mouth (-X) along `d`.
    static float MouthAngle(engine::Vector2 d);
    // What lies within `length` in front of the mouth, on `mask`.
    static engine::RaycastHit2D MouthRay(const engine::Transform& head, float length, int mask);
    // Whether a hit collider is the target's own, a child's of it, or on its body.
    static bool IsTarget(const engine::RaycastHit2D& hit, const engine::SceneObject* target);

    // The fields and routines both worm classes register under the same names.
    template <class W>
    static void Reflect(engine::TypeBuilder<W>& t) {
        t.Field("debugMode", &W::debugMode);
        t.Field("target", &W::target);
        t.Field("baseRigidbody", &W::baseRigidbody);
        t.Field("headRigidbody", &W::headRigidbody);
        t.Field("leftClawRigidbody", &W::leftClawRigidbody);
        t.Field("rightClawRigidbody", &W::rightClawRigidbody);
        t.Field("speed", &W::speed);
        t.Field("preyLayers", &W::preyLayers);
        t.Field("obstacleLayers", &W::obstacleLayers);
        t.Message("Bite", &W::Bite);
        t.Message("OpenMouth", &W::OpenMouth);
        t.Routine("Idle", &W::Idle);
        t.Routine("Watch", &W::Watch);
        t.Routine("Attack", &W::Attack);
        t.Routine("Hide", &W::Hide);
        t.Routine("ProximityWatch", &W::ProximityWatch);
    }

    template <class W>
    static void Enable(W& w) {
        w.aiState = W::AIState::idle;
        w.preyInMouth = w.targetInMouth = w.mouthClosed = false;
        Begin(w, "Idle");
    }

    template <class W>
    static void FixedStep(W& w, const WormTuning& k) {
        engine::Rigidbody2D* head = w.headRigidbody.Get();
        engine::SceneObject* target = w.target.Get();
        if (w.aiState == W::AIState::attacking) {
            if (head && target) {
                engine::Vector3 t = target->transform.Position();
                engine::Vector2 d = (engine::Vector2{t.x, t.y} - head->position()) * w.speed;
                head->AddForce(d);
                w.forceDirection = d;
                head->MoveRotation(MouthAngle(d));
            }
        } else {
            engine::Vector3 axis = w.thisTransform->Right();
            w.forceDirection = {axis.x, axis.y};
            if (engine::Rigidbody2D* base = w.baseRigidbody.Get())
                base->AddForce(w.forceDirection * (w.speed * k.retraction));
            // Only what the claws caught is dragged in, never a target that merely happens to be near.
            if (w.preyInMouth && w.targetInMouth && head && target)
                if (engine::Rigidbody2D* body = TargetBody(w)) {
                    engine::Vector2 pull = head->position() - body->position();
                    body->AddForce(pull * kPullFactor);
                }
        }
        const bool shut = w.mouthClosed || w.aiState == W::AIState::hiding;
        const float torque = shut ? k.clawTorque : -k.clawTorque;
        if (engine::Rigidbody2D* left = w.leftClawRigidbody.Get()) left->AddTorque(-torque);
        if (engine::Rigidbody2D* right = w.rightClawRigidbody.Get()) right->AddTorque(torque);
    }

    template <class W>
    static engine::Routine Idle(W& w, WormTuning k) {
        Say(w, "Idle");
        while (w.aiState == W::AIState::idle) {
            co_await engine::Seconds(k.idleInterval);
            if (w.aiState != W::AIState::idle) co_return;
            const engine::Transform* head = Head(w);
            if (!head || !w.target) continue;
            if (SqrDistXY(head->Position(), w.target->transform.Position()) < k.rangeSqr &&
                !MouthRay(*head, kIdleMouthRay, w.preyLayers)) {
                w.aiState = W::AIState::watching;
                Begin(w, "Watch");
                co_return;
            }
        }
    }

    template <class W>
    static engine::Routine Watch(W& w, WormTuning k) {
        Say(w, "Watching");
        co_await engine::Seconds(engine::Random::Range(k.watchFirstMin, k.watchFirstMax) + k.watchFirstExtra);
        while (w.aiState == W::AIState::watching) {
            const engine::Transform* head = Head(w);
            if (head && w.target) {
                engine::Vector3 h = head->Position(), t = w.target->transform.Position();
                if (!engine::Physics2D::Linecast({h.x, h.y}, {t.x, t.y}, w.obstacleLayers)) {
                    w.aiState = W::AIState::attacking;
                    Begin(w, "Attack");
                    co_return;
                }
                if (SqrDistXY(w.thisTransform->Position(), t) > k.rangeSqr) {
                    w.aiState = W::AIState::idle;
                    Begin(w, "Idle");
                    co_return;
                }
            }
            co_await engine::Seconds(k.watchInterval);
        }
    }

    template <class W>
    static engine::Routine Attack(W& w, WormTuning k) {
        Say(w, "Attacking");
        Begin(w, "ProximityWatch");
        const float limit = engine::Time::time() + k.attackTimeLimit;
        while (w.aiState == W::AIState::attacking) {
            co_await engine::Seconds(kAttackTick);
            if (w.aiState != W::AIState::attacking) co_return;
            const engine::Transform* head = Head(w);
            const float distSqr = head && w.target
                                      ? SqrDistXY(head->Position(), w.target->transform.Position())
                                      : kEscapeDistSqr + 1;
            const bool holding = head && w.mouthClosed && MouthRay(*head, kAttackMouthRay, w.preyLayers);
            if (holding || distSqr > kEscapeDistSqr || engine::Time::time() > limit) {
                w.aiState = W::AIState::hiding;
                Begin(w, "Hide");
                co_return;
            }
        }
    }

    // Keeps the mouth state current from the start of an attack; back in the burrow it goes on while
    // something is still held, so that the catch is dragged all the way in and a stale hold never pulls
    // a target from afar.
    template <class W>
    static engine::Routine ProximityWatch(W& w) {
        while (w.aiState != W::AIState::idle || w.preyInMouth) {
            co_await engine::Seconds(kProximityTick);
            const engine::Transform* head = Head(w);
            engine::RaycastHit2D hit =
                head ? MouthRay(*head, kProximityMouthRay, w.preyLayers) : engine::RaycastHit2D{};
            if (hit) {
                w.preyInMouth = true;
                w.targetInMouth = IsTarget(hit, w.target.Get());
                if (!w.mouthClosed) Bite(w);
            } else {
                w.preyInMouth = w.targetInMouth = false;
                if (w.mouthClosed) OpenMouth(w);
            }
        }
    }

    template <class W>
    static engine::Routine Hide(W& w) {
        Say(w, "Hiding");
        while (w.aiState == W::AIState::hiding) {
            co_await engine::Seconds(kHideTick);
            if (w.aiState != W::AIState::hiding) co_return;
            const engine::Transform* head = Head(w);
            if (!head || w.thisTransform->InverseTransformPoint(head->Position()).x > kHiddenLocalX) {
                w.aiState = W::AIState::idle;
                Begin(w, "Idle");
                co_return;
            }
        }
    }

    template <class W>
    static void Bite(W& w) {
        Say(w, "Biting");
        w.mouthClosed = true;
        GameManager* hub = w.GManager.Get();
        if (w.debugMode || !hub || hub->gameOver || engine::Time::time() <= w.screenshotCooldown) return;
        // A worm after something else cannot kill the jellyfish with this bite: no death picture.
        if (!w.target || w.target.Get() != hub->Player.Get()) return;
        CreatureHubLinks::TakeDeathScreenshot(*hub);
        w.screenshotCooldown = engine::Time::time() + kScreenshotCooldown;
    }

    template <class W>
    static void OpenMouth(W& w) {
        Say(w, "Opening mouth");
        w.mouthClosed = false;
    }

private:
    static float SqrDistXY(engine::Vector3 a, engine::Vector3 b) {
        const float dx = a.x - b.x, dy = a.y - b.y;
        return dx * dx + dy * dy;
    }
    template <class W>
    static const engine::Transform* Head(const W& w) {
        const engine::Rigidbody2D* head = w.headRigidbody.Get();
        return head ? &head->transform() : nullptr;
    }
    template <class W>
    static engine::Rigidbody2D* TargetBody(W& w) {
        engine::Rigidbody2D* body = w.target->template GetComponent<engine::Rigidbody2D>();
        if constexpr (requires { w.targetRigidbody2D; }) w.targetRigidbody2D = body;
        return body;
    }
    // A state hands over to the next by name; a routine of that name still waiting is replaced, so that
    // one state never runs twice.
    template <class W>
    static void Begin(W& w, const char* routine) {
        if (!w.isActiveAndEnabled()) return;
        w.StopRoutine(routine);
        w.StartRoutine(std::string_view(routine));
    }
    template <class W>
    static void Say(const W& w, const char* line) {
        if (w.debugMode) engine::Log::Info(line);
    }
};

}  // namespace Deeplume::AI
