/*
 * Emits, ages and draws particles kept in one unordered list. Each frame's update turns the
 * emission rate into whole particles through a fractional carry, then moves the live ones and
 * removes the expired. Drawing rebuilds the mesh from what is left. In world space, particles
 * store world coordinates at birth; in local space, the object's matrix is applied at draw time.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

void ParticleSystem::Reflect(TypeBuilder<ParticleSystem>& t) {
    t.Base<Renderer>()
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("looping", &ParticleSystem::looping)
        .Field("duration", &ParticleSystem::duration, 0.0, kMaxDuration)
        .Field("startLifetime", &ParticleSystem::startLifetime, 0.0, kMaxLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("startColor2", &ParticleSystem::startColor2)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .Field("drag", &ParticleSystem::drag)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
        .Field("rateOverTime", &ParticleSystem::rateOverTime, 0.0, kMaxRate)
        .Field("maxParticles", &ParticleSystem::maxParticles, 0.0, kMaxParticles)
        .Field("shapeType", &ParticleSystem::shapeType)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("coneAngle", &ParticleSystem::coneAngle)
        .Field("emitFromEdge", &ParticleSystem::emitFromEdge)
        .Field("sizeOverLifetimeEnd", &ParticleSystem::sizeOverLifetimeEnd)
        .Field("colorOverLifetimeEnd", &ParticleSystem::colorOverLifetimeEnd)
        .Field("softParticles", &ParticleSystem::softParticles)
        .Field("unscaledTime", &ParticleSystem::unscaledTime);
}

void ParticleSystem::Awake() {
    // Clamped before the cast, because a negative count would turn into a huge size_t.
    particles_.reserve(static_cast<size_t>(std::clamp(maxParticles, 0, kMaxParticles)));
}

void ParticleSystem::OnEnable() {
    Renderer::OnEnable();
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Renderer::OnDisable();
    // A pooled effect comes back clean and plays again from its start.
    particles_.clear();
    playing_ = false;
    emitCarry_ = 0.0f;
    time_ = 0.0f;
}

void ParticleSystem::Play() {
    // Calling this while already playing does not restart the cycle; after a stop, time and carry
    // begin again from zero.
    if (!playing_) {
        time_ = 0.0f;
        emitCarry_ = 0.0f;
    }
    playing_ = true;
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    emitCarry_ = 0.0f;
    if (clear) Clear();
}

void ParticleSystem::Clear() {
    particles_.clear();
}

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    // Also bounds direct Emit calls: at the limit, further particles are dropped, not queued.
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    Vector2 local{}, dir{};
    constexpr float kTau = 6.28318530718f;
    switch (shapeType) {
        case ParticleShape::Point: {
            float a = Random::Range(0.0f, kTau);
            dir = {std::cos(a), std::sin(a)};
            break;
        }
        case ParticleShape::Circle: {
            float a = Random::Range(0.0f, kTau);
            dir = {std::cos(a), std::sin(a)};
            // The square root spreads particles evenly over the disc's area; a plain uniform
            // radius would crowd the centre.
            float r = emitFromEdge ? shapeRadius : shapeRadius * std::sqrt(Random::Value());
            local = dir * r;
            break;
        }
        case ParticleShape::Cone: {
            // The angle is measured to either side of the axis, so 25 gives a fan 50 degrees wide.
            float half = std::clamp(coneAngle, 0.0f, 180.0f) * Mathf::Deg2Rad;
            float a = Random::Range(-half, half);
            dir = {-std::sin(a), std::cos(a)};  // around local +y
            float r = emitFromEdge ? shapeRadius : shapeRadius * Random::Range(-1.0f, 1.0f);
            local = {r, 0.0f};
            break;
        }
    }
    // If the maximum is below the minimum, the range collapses to the minimum: (3, 1) gives 3.
    float speed = Random::Range(startSpeed.x, std::max(startSpeed.x, startSpeed.y));
    // Kept above zero because Draw divides age by lifetime.
    p.lifetime = std::max(1e-3f, Random::Range(startLifetime.x, std::max(startLifetime.x, startLifetime.y)));
    p.size = Random::Range(startSize.x, std::max(startSize.x, startSize.y));
    p.color =
        startColor2 != Color::clear() ? Color::Lerp(startColor, startColor2, Random::Value()) : startColor;
    p.age = 0.0f;
    if (simulationSpace == ParticleSimulationSpace::World) {
        Vector3 wp = transform().TransformPoint(Vector3(local));
        p.position = wp.xy();
        p.z = wp.z;
        // Only the direction goes through the transform; speed is multiplied in afterwards, in
        // world units.
        p.velocity = transform().TransformDirection(Vector3(dir)).xy() * speed;
    } else {
        p.position = local;
        p.z = 0.0f;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

void ParticleSystem::Update() {
    Simulate(unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime());
}

int ParticleSystem::TakeWholeParticles() {
    // A rate from a file may ask for more than an int holds; no more than the system has room for is
    // emitted, and the carry keeps only the fraction.
    if (!(emitCarry_ >= 1.0f)) {
        // NaN fails the comparison above and ends up here; unless reset, it would survive every
        // later addition and stop emission.
        if (!std::isfinite(emitCarry_)) emitCarry_ = 0.0f;
        return 0;
    }
    float whole = std::floor(emitCarry_);
    // A carry of 2.7 takes 2 and keeps 0.7. Whole particles that find no room are discarded, so no
    // burst follows when space frees up.
    emitCarry_ = std::isfinite(whole) ? emitCarry_ - whole : 0.0f;
    int room = std::max(0, maxParticles - particleCount());
    // Compared as floats first, since casting a float too large for int is undefined.
    return whole >= static_cast<float>(room) ? room : static_cast<int>(whole);
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    if (playing_) {
        time_ += dt;
        if (!looping && time_ >= duration) {
            // The last part of the cycle still emits, then emission ends.
            float inside = dt - (time_ - duration);
            // With duration 5, time 4.9 and dt 0.25, the clock reaches 5.15 and only the first 0.1
            // seconds emit.
            if (emissionEnabled && inside > 0) {
                emitCarry_ += rateOverTime * inside;
                Emit(TakeWholeParticles());
            }
            playing_ = false;
        } else if (emissionEnabled && rateOverTime > 0.0f) {
            emitCarry_ += rateOverTime * dt;
            Emit(TakeWholeParticles());
        }
    }
    Vector2 gravity{0.0f, -9.81f * gravityModifier};
    // Drag 2 with dt 0.1 keeps 0.8 of the velocity; the floor at zero stops a long step from
    // reversing it.
    float damp = std::max(0.0f, 1.0f - drag * dt);
    // Particles emitted in this step are already in the list, so they age and move by the full dt
    // too.
    for (size_t i = 0; i < particles_.size();) {
        Particle& p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            // The last particle fills the gap, which avoids shifting the rest but changes their
            // order. The index stays put so that the moved particle is also simulated in this
            // step.
            p = particles_.back();
            particles_.pop_back();
            continue;
        }
        // Velocity is updated before position, so the move uses the new velocity.
        p.velocity = (p.velocity + gravity * dt) * damp;
        p.position += p.velocity * dt;
        ++i;
    }
}

void ParticleSystem::Draw(RenderContext& ctx) {
    if (particles_.empty()) return;
    mesh_.Clear();
    constexpr int kRim = 6;
    static const float kCos[kRim] = {1.0f, 0.5f, -0.5f, -1.0f, -0.5f, 0.5f};
    static const float kSin[kRim] = {0.0f, 0.8660254f, 0.8660254f, 0.0f, -0.8660254f, -0.8660254f};
    for (const Particle& p : particles_) {
        // Stays below 1, because Simulate removes particles whose age has reached their lifetime.
        float t = p.age / p.lifetime;
        // Half the drawn size: size 0.2 with an end multiplier of 0.5 gives 0.075 at mid-life.
        float h = p.size * 0.5f * (1.0f + (sizeOverLifetimeEnd - 1.0f) * t);
        Color mul = Color::Lerp(Color::white(), colorOverLifetimeEnd, t);
        Color c = p.color * mul;
        if (softParticles) {
            // A soft dot is a six-triangle fan, opaque as its colour at the centre and transparent
            // at the rim. The modulo joins the last rim vertex to the first.
            int centre = mesh_.Add(p.position, c);
            Color rim = c.WithAlpha(0.0f);
            for (int k = 0; k < kRim; ++k) mesh_.Add(p.position + Vector2(kCos[k], kSin[k]) * h, rim);
            for (int k = 0; k < kRim; ++k) mesh_.Tri(centre, centre + 1 + k, centre + 1 + (k + 1) % kRim);
        } else {
            int a = mesh_.Add(p.position + Vector2(-h, -h), c);
            mesh_.Add(p.position + Vector2(h, -h), c);
            mesh_.Add(p.position + Vector2(h, h), c);
            mesh_.Add(p.position + Vector2(-h, h), c);
            mesh_.Quad(a, a + 1, a + 2, a + 3);
        }
    }
    // Culling uses the bounds from the origin: world-space particles are placed relative to (0, 0).
    Matrix4x4 M;
    // Positions are already in world space, so only depth is added, and the whole mesh shares the
    // first particle's z.
    if (simulationSpace == ParticleSimulationSpace::World)
        M.m[2][3] = particles_.front().z;
    else
        M = LocalToWorld(transform());
    EmitMesh(ctx, mesh_, M);
}

void ParticleSystem::ShiftParticles(Vector3 offset) {
    if (simulationSpace != ParticleSimulationSpace::World) return;
    for (Particle& p : particles_) {
        p.position += Vector2{offset.x, offset.y};
        p.z += offset.z;
    }
}

}  // namespace engine
