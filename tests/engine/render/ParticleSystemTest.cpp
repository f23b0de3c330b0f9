/*
 * Drives one particle system through emission, ageing, stopping, capping, movement and drawing.
 * Most tests call Simulate with chosen time steps, so the counts follow from rate times time; two
 * go through World::Step to cover time scale and rendering. The fixture fixes the random seed and
 * gives particles a lifetime of exactly one second, which the expected counts rely on.
 */
#include <gtest/gtest.h>

#include "RenderTestUtil.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"

using namespace engine;

namespace {
struct Particles : ::testing::Test {
    World world;
    ParticleSystem* ps = nullptr;
    void SetUp() override {
        Random::InitState(7);
        SceneObject* o = world.CreateObject("Bubbles");
        // The object is inactive while the component is added and set up, so that playOnAwake is
        // already false when it becomes active. Otherwise the system could start before the test
        // calls Play.
        o->SetActive(false);
        ps = o->AddComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->startLifetime = {1.0f, 1.0f};
        ps->rateOverTime = 10.0f;
        o->SetActive(true);
    }
};
}  // namespace

TEST_F(Particles, EmissionFollowsRateInGameTime) {
    ps->Play();
    EXPECT_TRUE(ps->isPlaying());
    EXPECT_TRUE(ps->isEmitting());
    // 50 steps of 0.01 s make 0.5 s, and at 10 particles a second that gives 5. Each step alone is
    // worth 0.1 particle, so the fraction has to carry over between steps.
    for (int i = 0; i < 50; ++i) ps->Simulate(0.01f);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->SetEmissionEnabled(false);
    ps->Simulate(0.4f);
    EXPECT_EQ(ps->particleCount(), 5) << "emission off: no new particles";
    // 0.4 + 0.65 = 1.05 s have passed since emission ended, so even the youngest particle is past
    // its one second.
    ps->Simulate(0.65f);
    EXPECT_EQ(ps->particleCount(), 0) << "every particle lived its second";

    // Game time: a paused world (time scale 0) ages nothing.
    ps->Emit(3);
    world.time.timeScale = 0.0f;
    world.Step(0.5f);
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(Particles, StopEndsEmissionAndClearRemovesParticles) {
    ps->Play();
    ps->Simulate(0.5f);
    ASSERT_EQ(ps->particleCount(), 5);
    ps->Stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isStopped()) << "live particles finish their lives";
    ps->Simulate(0.2f);
    EXPECT_EQ(ps->particleCount(), 5);
    ps->Stop(true);
    EXPECT_TRUE(ps->isStopped());
    ps->Emit(4);
    EXPECT_EQ(ps->particleCount(), 4) << "Emit works on a stopped system";
    ps->Clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(Particles, NonLoopingSystemEmitsForItsDurationAndCapsCount) {
    ps->looping = false;
    ps->duration = 0.3f;
    ps->startLifetime = {10.0f, 10.0f};
    ps->Play();
    // One second is simulated, but emission ends after 0.3 s: 0.3 * 10 = 3 particles. The
    // ten-second lifetime keeps them all alive for the count.
    for (int i = 0; i < 10; ++i) ps->Simulate(0.1f);
    EXPECT_EQ(ps->particleCount(), 3);
    EXPECT_FALSE(ps->isPlaying());
    ps->maxParticles = 5;
    // Three particles are alive and the cap is 5, so two of the ten requested fit.
    ps->Emit(10);
    EXPECT_EQ(ps->particleCount(), 5);
}

TEST_F(Particles, AnyRateFillsTheSystemUpToItsCap) {
    ps->maxParticles = 50;
    for (bool looping : {true, false}) {
        SCOPED_TRACE(looping ? "looping" : "once");
        ps->Stop(true);
        ps->looping = looping;
        ps->duration = 0.01f;
        ps->rateOverTime = 1e12f;  // more per frame than an int holds
        ps->Play();
        // The looping pass asks for 1e12 * 0.02 = 2e10 particles, and the other for 1e10 within
        // its 0.01 s duration. Both must be limited to the cap before they are turned into an int.
        ps->Simulate(0.02f);
        EXPECT_EQ(ps->particleCount(), 50);
    }
}

TEST_F(Particles, WorldSpaceParticlesStayBehindAMovingEmitter) {
    ps->simulationSpace = ParticleSimulationSpace::World;
    ps->startSpeed = {0.0f, 0.0f};
    ps->transform().SetPosition({2, 0, 0});
    ps->Emit(1);
    ps->transform().SetPosition({10, 0, 0});
    ps->Simulate(0.1f);
    EXPECT_NEAR(ps->particles()[0].position.x, 2.0f, 1e-5f);

    ps->Clear();
    ps->simulationSpace = ParticleSimulationSpace::Local;
    ps->shapeType = ParticleShape::Cone;
    ps->coneAngle = 0.0f;
    ps->startSpeed = {2.0f, 2.0f};
    ps->Emit(1);
    // 2 units a second for 0.5 s gives the expected height of 1. The position is read in local
    // space, so the emitter standing at x = 10 does not show in it.
    ps->Simulate(0.5f);
    EXPECT_NEAR(ps->particles()[0].position.y, 1.0f, 1e-4f) << "a zero-angle cone shoots along local up";
    EXPECT_NEAR(ps->particles()[0].position.x, 0.0f, 1e-4f);
}

TEST_F(Particles, ParticlesAreDrawn) {
    auto& rs = world.System<RenderSystem>();
    rs.CreateOffscreenTarget(50, 50);
    SceneObject* cam = world.CreateObject("Cam");
    cam->transform.SetPosition({0, 0, -10});
    auto* c = cam->AddComponent<Camera>();
    c->orthographic = true;
    c->backgroundColor = Color::black();
    ps->lit = false;
    ps->blendMode = BlendMode::Additive;
    ps->startSize = {2.0f, 2.0f};
    ps->startSpeed = {0.0f, 0.0f};
    ps->startColor = Color(0.0f, 1.0f, 0.5f, 1.0f);
    ps->Emit(1);
    world.Step(1.0f / 60.0f);
    Image img;
    rs.target()->ReadPixels(img, false);
    EXPECT_GT(img.Pixel(25, 25)[1], 200);
    EXPECT_EQ(img.Pixel(2, 2)[1], 0);
}
