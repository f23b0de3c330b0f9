// One reset of the engine context brings every process-wide service back to how the process started it.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/EngineContext.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/StateSnapshot.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/services/GameServices.h"
#include "tests/support/Sandbox.h"

using namespace engine;

namespace {

class EngineContextTest : public testsupport::Sandbox {};

TEST_F(EngineContextTest, OneResetRestoresEveryService) {
    const std::filesystem::path startRoot = Resources::ContentRoot();
    // Taken before anything is changed, as the value to compare with after the reset. It has to be
    // the first draw since start-up, or the generator could not repeat it.
    const float firstDraw = Random::Value();
    const Color startAmbient = RenderSettings::ambientLight();
    const int tint = Shader::PropertyToID("_ContextTestTint");

    // Change each of them.
    UseOwnContent();
    WriteContent("templates/Spark.json", R"({"objects":[{"name":"Old"}]})");
    // Puts the old text into the template cache. The file is rewritten next without another Get,
    // so a cache that survived the reset would still answer "Old" at the end.
    ASSERT_NE(Templates::Get("Spark"), nullptr);
    WriteContent("templates/Spark.json", R"({"objects":[{"name":"New"}]})");
    Random::InitState(99);
    Random::Value();
    RenderSettings::SetAmbientLight(Color::white());
    Shader::SetGlobalFloat(tint, 3.0f);
    Atlas::Create("ContextTest");
    // Read after Create, so the later difference comes from the reset and not from adding this
    // atlas.
    const uint64_t atlasGeneration = Atlas::registryGeneration();
    StateSnapshot::Register("ContextTest", nullptr, [] { return nlohmann::json(1); });
    // The answer stays queued until something delivers it; the reset has to drop it, or a callback
    // from before would run afterwards.
    GameServices::SignInSilently([](GameServicesStatus) {});
    ASSERT_EQ(GameServices::PendingAnswers(), 1u);

    EngineContext::Reset();

    EXPECT_EQ(Resources::ContentRoot(), startRoot);
    EXPECT_EQ(Random::Value(), firstDraw) << "the generator starts again from its start-up seed";
    EXPECT_EQ(RenderSettings::ambientLight(), startAmbient);
    EXPECT_FALSE(Shader::HasGlobal(tint));
    // The reset clears the global's value but keeps the mapping from name to id.
    EXPECT_EQ(Shader::PropertyToID("_ContextTestTint"), tint) << "ids that callers cached stay valid";
    EXPECT_EQ(Atlas::Find("ContextTest"), nullptr);
    EXPECT_NE(Atlas::registryGeneration(), atlasGeneration) << "sprite users learn that the atlases went";
    EXPECT_FALSE(StateSnapshot::Collect().contains("ContextTest"));
    EXPECT_EQ(GameServices::PendingAnswers(), 0u);

    // The template cache went too: the file is read again.
    Resources::SetContentRoot(ContentDir());
    // The reset also restored the old content root, so the test's folder had to be set again for
    // this lookup to find the file.
    const nlohmann::json* spark = Templates::Get("Spark");
    ASSERT_NE(spark, nullptr);
    EXPECT_EQ((*spark)["objects"][0]["name"], "New");
}

}  // namespace
