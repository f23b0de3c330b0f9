/*
 * Checks that switching emission off and on changes only whether new particles appear: the system
 * keeps playing and the five live particles survive.
 */
#include <gtest/gtest.h>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/ParticleSystem.h"
#include "tovek/ExtensionMethods/ParticleSystemExtensions.h"

using Tovek::Extensions::ParticleSystemExtensions;

TEST(ParticleSystemExtensions, SwitchEmissionOnlyAndKeepLiveParticles) {
    engine::World world;
    auto* emitter = world.CreateObject("ink")->AddComponent<engine::ParticleSystem>();
    emitter->Play();
    emitter->Emit(5);
    ParticleSystemExtensions::DisableEmission(emitter);
    EXPECT_FALSE(emitter->isEmitting());
    EXPECT_TRUE(emitter->isPlaying());
    EXPECT_EQ(emitter->particleCount(), 5);
    ParticleSystemExtensions::EnableEmission(emitter);
    EXPECT_TRUE(emitter->isEmitting());
    // Both helpers accept null and do nothing, so a caller with an optional emitter needs no check
    // of its own.
    ParticleSystemExtensions::DisableEmission(nullptr);
    ParticleSystemExtensions::EnableEmission(nullptr);
}
