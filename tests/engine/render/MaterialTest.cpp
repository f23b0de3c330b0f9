/*
 * Checks that material values and shader globals can be reached by name or by the integer id that
 * PropertyToID gives for it. A Material holds its own values, while the globals are static state
 * of Shader, so the second test resets them before it reads them.
 */
#include <gtest/gtest.h>

#include "engine/render/Material.h"
#include "engine/render/Shader.h"

using namespace engine;

TEST(Material, ValuesByNameAndByCachedId) {
    Material m;
    const int phase = Shader::PropertyToID("_SwimPhase");
    EXPECT_EQ(Shader::PropertyToID("_SwimPhase"), phase);
    EXPECT_NE(Shader::PropertyToID("_AttackState"), phase);
    m.SetFloat("_SwimPhase", 1.5f);
    EXPECT_EQ(m.GetFloat(phase), 1.5f);
    m.SetFloat(phase, 2.5f);
    EXPECT_EQ(m.GetFloat("_SwimPhase"), 2.5f);
    EXPECT_EQ(m.GetFloat("_TailPitch", -1.0f), -1.0f) << "missing values read as the fallback";
    m.SetColor("_TintColor", Color(1, 0, 0, 0.5f));
    EXPECT_EQ(m.GetColor("_TintColor"), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(m.GetColor("_Missing"), Color::white());

    // A second Material serves as a set of overrides: Apply copies its two floats over, so the
    // phase in m goes from 2.5 to 9.
    Material block;
    block.SetFloat(phase, 9.0f);
    block.SetFloat("_ZRotationAmplitude", 3.0f);
    m.Apply(block);
    EXPECT_EQ(m.GetFloat(phase), 9.0f);
    EXPECT_EQ(m.GetFloat("_ZRotationAmplitude"), 3.0f);
    EXPECT_EQ(m.GetColor("_TintColor").a, 0.5f) << "values the block lacks stay";
}

TEST(Shader, GlobalsAreCountedAndReset) {
    Shader::ResetGlobals();
    const int id = Shader::PropertyToID("_PointLightRange");
    EXPECT_FALSE(Shader::HasGlobal(id));
    EXPECT_EQ(Shader::GetGlobalFloat(id), 0.0f);
    // Compared as a difference, so the test does not depend on whether a reset also clears the
    // counter.
    uint64_t writes = Shader::globalWriteCount();
    Shader::SetGlobalFloat(id, 9.0f);
    Shader::SetGlobalVector("_PointLightPos", Vector4(1, 2, 3, 1));
    EXPECT_EQ(Shader::globalWriteCount(), writes + 2);
    EXPECT_EQ(Shader::GetGlobalFloat("_PointLightRange"), 9.0f);
    EXPECT_EQ(Shader::GetGlobalVector("_PointLightPos"), Vector4(1, 2, 3, 1));
    Shader::SetGlobalFloat(-5, 1.0f);  // an id never handed out: ignored
    Shader::ResetGlobals();
    EXPECT_FALSE(Shader::HasGlobal(id));
}
