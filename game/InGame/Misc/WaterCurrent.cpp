/*
 * Pushes the bodies inside a trigger zone along a stream and, if asked, lets a boulder choke that
 * stream. The trigger callbacks keep the list of bodies, FixedUpdate applies curStreamForce to
 * each, and VerifyObstruction changes that force and the emission rate over time. Force and rate
 * are separate: the force is either full or 0, while the rate moves in steps.
 */
#include "game/InGame/Misc/WaterCurrent.h"

#include <algorithm>

#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/ParticleSystem.h"

using engine::Vector2;

void WaterCurrent::Reflect(engine::TypeBuilder<WaterCurrent>& t) {
    t.Field("streamForce", &WaterCurrent::streamForce)
        .Field("checkObstruction", &WaterCurrent::checkObstruction)
        .Field("boulderLayer", &WaterCurrent::boulderLayer)
        .Field("streamParticles", &WaterCurrent::streamParticles)
        .Field("exitBlocker", &WaterCurrent::exitBlocker)
        .Routine("VerifyObstruction", &WaterCurrent::VerifyObstruction);
}

void WaterCurrent::Awake() {
    // The direction is taken once, so turning the zone later does not turn the stream.
    streamDirection = transform().Up().Normalized();
    if (streamForce <= 0.0f) streamForce = 1.0f;
    // The emitter's starting rate is read before any choking lowers it, as it is the ceiling for
    // recovery.
    if (engine::ParticleSystem* ps = streamParticles.Get()) normalStreamRate = ps->rateOverTime;
    streamRate_ = normalStreamRate;
}

void WaterCurrent::OnEnable() {
    // Bodies listed before a disable are forgotten and have to enter again to be carried.
    triggered = false;
    creaturesInStream.clear();
    inside_.Clear();
    curStreamForce = streamForce;
    if (checkObstruction) StartRoutine("VerifyObstruction");
}

float WaterCurrent::StreamRate() const {
    const engine::ParticleSystem* ps = streamParticles.Get();
    return ps ? ps->rateOverTime : streamRate_;
}

void WaterCurrent::SetStreamRate(float rate) {
    // The copy lets StreamRate answer even when there is no emitter.
    streamRate_ = rate;
    if (engine::ParticleSystem* ps = streamParticles.Get()) ps->rateOverTime = rate;
}

void WaterCurrent::SetEmission(bool on) {
    emitting = on;
    if (engine::ParticleSystem* ps = streamParticles.Get()) ps->SetEmissionEnabled(on);
}

void WaterCurrent::OnTriggerEnter2D(engine::Collider2D& other) {
    engine::Rigidbody2D* body = other.attachedRigidbody();
    if (!body) return;
    triggered = true;
    // The body is listed only when Enter reports it as new; otherwise one with several colliders
    // would be pushed once for each.
    if (inside_.Enter(other)) creaturesInStream.emplace_back(body);
}

void WaterCurrent::OnTriggerExit2D(engine::Collider2D& other) {
    // The sweep also drops bodies that were destroyed while in the stream.
    if (engine::SceneObject* left = inside_.Exit(other))
        std::erase_if(creaturesInStream, [left](const auto& r) { return !r || &r->gameObject() == left; });
    if (creaturesInStream.empty()) triggered = false;
}

void WaterCurrent::FixedUpdate() {
    if (!triggered) return;
    engine::Vector3 at = transform().Position();
    Vector2 origin{at.x, at.y};
    Vector2 along{streamDirection.x, streamDirection.y};
    for (const auto& ref : creaturesInStream) {
        engine::Rigidbody2D* body = ref.Get();
        if (!body) continue;
        Vector2 o = body->position() - origin;
        // For an upward stream at (0, 0), a body at (1, 2) has a dot product of 2 and is pushed
        // up. One at (3, -4) has -4 and is drawn to the mouth along (-0.6, 0.8).
        if (Vector2::Dot(o, along) > 0.0f)
            body->AddForce(along * curStreamForce);
        else
            body->AddForce(-o.Normalized() * curStreamForce);
    }
}

engine::Routine WaterCurrent::VerifyObstruction() {
    SetEmission(true);
    if (exitBlocker) exitBlocker->SetActive(true);
    while (true) {
        co_await engine::Seconds(kCheckInterval);
        engine::Vector3 at = transform().Position();
        // Only the single point at the zone's own position is tested, so a boulder beside it does
        // not block.
        streamBlocked = engine::Physics2D::OverlapPoint({at.x, at.y}, boulderLayer) != nullptr;
        float rate = StreamRate();
        if (streamBlocked) {
            if (rate <= 0.1f) continue;
            // A rate of 10 falls to 7, 4 and 1 on successive blocked checks; the fourth stops the
            // stream, about 1.2 seconds after the first wait began. The rate stays at 1, so
            // recovery starts from there.
            if (rate - kChokeStep <= 0.0f) {
                SetEmission(false);
                curStreamForce = 0.0f;
                if (exitBlocker) exitBlocker->SetActive(false);
            } else {
                SetStreamRate(rate - kChokeStep);
            }
        } else if (rate <= normalStreamRate) {
            if (!emitting) {
                SetEmission(true);
                // The full force returns at the first clear check, while the visible rate climbs
                // back by kRecoverStep at a time.
                curStreamForce = streamForce;
                if (exitBlocker) exitBlocker->SetActive(true);
            }
            SetStreamRate(std::min(rate + kRecoverStep, normalStreamRate));
        }
    }
}
