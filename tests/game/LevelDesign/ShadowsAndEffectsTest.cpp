/*
 * Checks how the fake shadows turn with the player's position and when pooled effects return to
 * their pool. The shadow tests move the player, let a few frames pass and compare the shadow's
 * forward axis with the expected direction. The effect tests spawn from the world's "Effects" pool
 * and watch whether each object is still spawned after a reset event or after its own growth.
 */
#include <gtest/gtest.h>

#include "PropsFixture.h"
#include "engine/core/Quaternion.h"
#include "engine/pool/Pools.h"
#include "game/InGame/Effects/FakeGroundShadow.h"
#include "game/InGame/Effects/FakeWallShadow.h"
#include "game/InGame/Effects/LocalRotationFakeShadow.h"
#include "game/InGame/Effects/SpikeShadow.h"
#include "tovek/Events/EventGameReset.h"
#include "tovek/Events/EventManager.h"

using namespace engine;

namespace {
// The object's forward axis in the world.
Vector3 Forward(const SceneObject* o) {
    return o->transform.Rotation() * Vector3::forward();
}
}  // namespace

TEST_F(PropsTest, ASpikeShadowFallsAwayFromThePlayersGlow) {
    SceneObject* spike = MakeObject("Spike", {0, 0, 0});
    spike->AddComponent<SpikeShadow>();
    for (Vector3 at : {Vector3{5, 0, 0}, Vector3{0, -3, 0}, Vector3{-2, 2, 0}}) {
        MovePlayer(at);
        Seconds(0.1f);
        Vector3 toPlayer = at.Normalized();
        // Both vectors have length 1, so their dot product is 1 only when they point the same way;
        // the tolerance allows about 2.6 degrees. The positions lie on different sides, so a fixed
        // direction cannot pass.
        EXPECT_NEAR(Vector3::Dot(Forward(spike), toPlayer), 1.0f, 1e-3f) << at.x << "," << at.y;
    }
}

TEST_F(PropsTest, AGroundShadowTurnsEverySixHundredthsBySetDefault) {
    SceneObject* o = MakeObject("Rock", {0, 0, 0});
    o->SetActive(false);
    auto* shadow = o->AddComponent<FakeGroundShadow>();
    // Zero counts as unset and is replaced when the object is enabled, so it has to be written
    // while the object is still off.
    shadow->updateFreq = 0;
    o->SetActive(true);
    EXPECT_FLOAT_EQ(shadow->updateFreq, 0.06f);
    // Set on the transform because MovePlayer drops z, and this shadow turns towards a point in
    // depth. The 6 frames that follow cover one update at 0.06 s.
    player->transform.SetPosition({0, 0, 4});
    Seconds(0.1f);
    EXPECT_NEAR(Vector3::Dot(Forward(o), {0, 0, 1}), 1.0f, 1e-3f) << "turned about its vertical axis";
}

TEST_F(PropsTest, ALocalShadowRightAboveThePlayerKeepsItsLastTurn) {
    SceneObject* parent = MakeObject("Parent", {0, 0, 0});
    SceneObject* o = world->CreateObject("Shadow", &parent->transform);
    o->AddComponent<LocalRotationFakeShadow>();
    player->transform.SetPosition({3, 0, 0});
    Seconds(0.1f);
    Quaternion turned = o->transform.LocalRotation();
    EXPECT_NEAR(Vector3::Dot(o->transform.Rotation() * Vector3::forward(), {1, 0, 0}), 1.0f, 1e-3f);
    // Almost straight above: the 7 units of height do not count, and 0.005 sideways is too little
    // to give a direction. The earlier turn must stay exactly as it was, hence the plain equality.
    player->transform.SetPosition({0.005f, 7, 0});
    Seconds(0.1f);
    EXPECT_EQ(o->transform.LocalRotation(), turned);
}

TEST_F(PropsTest, AWallShadowWithoutScaleReferenceNeverScales) {
    SceneObject* o = MakeObject("Wall", {0, 0, 0});
    o->transform.SetLocalScale({2, 3, 1});
    auto* shadow = o->AddComponent<Deeplume::Gameplay::Visuals::Effects::FakeWallShadow>();
    EXPECT_FALSE(shadow->_updateScale);
    // Gives the shadow a player position to react to; the uneven scale of 2, 3 and 1 would show a
    // change on either axis.
    MovePlayer({4, 1, 0});
    Frames(3);
    EXPECT_EQ(o->transform.LocalScale(), (Vector3{2, 3, 1}));
}

TEST_F(PropsTest, PooledEffectsGoBackAtAResetAndAShockwaveAfterGrowing) {
    WriteContent("templates/Lingering.json",
                 R"({"objects":[{"name":"Lingering","components":[{"type":"DespawnEffectOnRestart"}]}]})");
    WriteContent("templates/Wave.json",
                 R"({"objects":[{"name":"Wave","components":[{"type":"Shockwave"}]}]})");
    SpawnPool& effects = Pools::Get(*world).Pool("Effects");
    SceneObject* lingering = effects.Spawn("Lingering").Get();
    SceneObject* wave = effects.Spawn("Wave").Get();
    ASSERT_NE(lingering, nullptr);
    ASSERT_NE(wave, nullptr);
    // Two frames are enough for the wave to start and too few for it to reach full size.
    Frames(2);
    EXPECT_LT(wave->transform.LocalScale().x, 1.0f) << "growing";
    // No frame runs between this call and the next check, so the lingering effect has to return
    // within the event itself.
    Tovek::Events::EventManager::Raise(Tovek::Events::EventGameReset());
    EXPECT_FALSE(effects.IsSpawned(lingering)) << "at once";
    // The wave goes back by itself once it has grown, within 18 more frames.
    Seconds(0.3f);
    EXPECT_FALSE(effects.IsSpawned(wave));
}
