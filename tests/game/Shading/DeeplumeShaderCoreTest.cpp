/*
 * Checks which light and ambient values the shader core writes to the global shader properties,
 * and when. A test makes its lights first, then the core, then steps the world, and reads the
 * globals back. Lights get a DeeplumeLight that marks them as the main point light or as a member
 * of a linked list of vertex lights. Values are pushed once a frame and only when they have
 * changed enough, but a light going off writes black at once. The globals, the ambient light and
 * the core's static members are shared beyond one world, so the order of set-up and clean-up
 * matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "game/Shading/DeeplumeLight.h"
#include "game/Shading/DeeplumeShaderCore.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

const int kColor = Shader::PropertyToID("_deeplumePointLightColor");
const int kPos = Shader::PropertyToID("_deeplumePointLightPos");
const int kRange = Shader::PropertyToID("_deeplumePointLightRange");
const int kIntensity = Shader::PropertyToID("_deeplumePointLightIntensity");
const int kAmbient = Shader::PropertyToID("_deeplumeAmbientLightColor");
const int kAmbientF = Shader::PropertyToID("_deeplumeAmbientLightColorF");

// The channels differ, so a mix-up between them would show.
const Color kAmbientLight{0.1f, 0.2f, 0.3f, 1.0f};

class DeeplumeShaderCoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The ambient light is a global setting that outlives the world, so it is kept here and
        // put back in TearDown.
        savedAmbient = RenderSettings::ambientLight();
        RenderSettings::SetAmbientLight(kAmbientLight);
        Shader::ResetGlobals();
        world = std::make_unique<World>();
    }
    void TearDown() override {
        // The world goes first, because a light that goes off writes to the colour global; the
        // reset then clears whatever was written last.
        world.reset();
        Shader::ResetGlobals();
        RenderSettings::SetAmbientLight(savedAmbient);
    }

    // The object stays inactive until the fields are set, so the core starts with these values and
    // not with its defaults. The lights to be managed are made before this call.
    DeeplumeShaderCore* MakeCore(bool mainPointLight = true, bool engineLights = true) {
        SceneObject* o = world->CreateObject("Lighting");
        o->SetActive(false);
        auto* core = o->AddComponent<DeeplumeShaderCore>();
        core->MainPointLight = mainPointLight;
        core->EngineLights = engineLights;
        core->MainPointAdjust = 2.0f;
        core->AmbientLightAdjust = 0.5f;
        o->SetActive(true);
        return core;
    }
    Light* MakeLight(const std::string& name, Vector3 position, Color colour = {0.2f, 0.6f, 1.0f, 1.0f},
                     LightRenderMode mode = LightRenderMode::Auto, LightType type = LightType::Point) {
        SceneObject* o = world->CreateObject(name);
        o->transform.SetPosition(position);
        auto* light = o->AddComponent<Light>();
        light->color = colour;
        // With the core's adjustment of 2 this makes an intensity of 1, so the pushed colour
        // equals the light's own.
        light->intensity = 0.5f;
        light->range = 8.0f;
        light->renderMode = mode;
        light->type = type;
        return light;
    }
    void Frame() { world->Step(kFrame); }

    std::unique_ptr<World> world;
    Color savedAmbient;
};

TEST_F(DeeplumeShaderCoreTest, PushesTheMainLightAndAmbientThenNothingWhileUnchanged) {
    MakeLight("Glow", {1.0f, 2.0f, 0.5f});
    MakeCore();
    Frame();
    // Intensity 0.5 times the adjustment 2; the ambient times 0.5 on every channel.
    EXPECT_EQ(Shader::GetGlobalVector(kColor), Vector4(0.2f, 0.6f, 1.0f, 1.0f));
    EXPECT_EQ(Shader::GetGlobalVector(kPos), Vector4(1.0f, 2.0f, 0.5f, 1.0f));
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(kRange), 8.0f);
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(kIntensity), 1.0f);
    EXPECT_EQ(Shader::GetGlobalColor(kAmbient), kAmbientLight * 0.5f);
    EXPECT_EQ(Shader::GetGlobalColor(kAmbientF), kAmbientLight * 0.5f);

    // Comparing values could not reveal a needless write of the same value; the write count does.
    uint64_t writes = Shader::globalWriteCount();
    Frame();
    Frame();
    EXPECT_EQ(Shader::globalWriteCount(), writes);
}

TEST_F(DeeplumeShaderCoreTest, PushesAChangeOnlyAboveItsThreshold) {
    struct Case {
        const char* what;
        std::function<void(Light&)> change;
        int global;
        bool pushed;
    };
    // The limit for ambient, colour and position lies between the two steps tried, 0.0005 and
    // 0.002. The last case raises the intensity by 0.0001, or 0.0002 after the adjustment: the
    // intensity global goes out, while the colour vector, which carries the intensity in w, stays
    // as it was.
    const Case cases[] = {
        {"ambient +0.0005",
         [](Light&) { RenderSettings::SetAmbientLight(kAmbientLight + Color(0.0005f, 0, 0, 0)); }, kAmbient,
         false},
        {"ambient +0.002",
         [](Light&) { RenderSettings::SetAmbientLight(kAmbientLight + Color(0.002f, 0, 0, 0)); }, kAmbient,
         true},
        // Colour channels are times the adjusted intensity 1.
        {"colour +0.0005", [](Light& l) { l.color.g += 0.0005f; }, kColor, false},
        {"colour +0.002", [](Light& l) { l.color.g += 0.002f; }, kColor, true},
        {"position +0.0005",
         [](Light& l) {
             l.transform().Translate({0.0005f, 0, 0}, true);
         },
         kPos, false},
        {"position +0.002",
         [](Light& l) {
             // Moved along z this time: a change in depth counts as well.
             l.transform().Translate({0, 0, 0.002f}, true);
         },
         kPos, true},
        // Range and intensity go out at any change.
        {"range +0.0001", [](Light& l) { l.range += 0.0001f; }, kRange, true},
        {"intensity +0.0001", [](Light& l) { l.intensity += 0.0001f; }, kIntensity, true},
        {"intensity +0.0001 on the colour's w", [](Light& l) { l.intensity += 0.0001f; }, kColor, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ambient cases change this setting, and it would carry over into the next case with
        // the new world.
        RenderSettings::SetAmbientLight(kAmbientLight);
        Shader::ResetGlobals();
        world = std::make_unique<World>();
        Light* light = MakeLight("Glow", {1.0f, 2.0f, 0.0f});
        MakeCore();
        Frame();
        // Range and intensity are single floats, yet they are read as vectors too, so one
        // comparison serves for the whole table.
        Vector4 before = Shader::GetGlobalVector(c.global);
        c.change(*light);
        Frame();
        EXPECT_EQ(Shader::GetGlobalVector(c.global) != before, c.pushed);
    }
}

TEST_F(DeeplumeShaderCoreTest, TheLastPointLightFoundIsTheMainOne) {
    MakeLight("First", {1.0f, 0.0f, 0.0f});
    // Sits between the two point lights to show that a directional light is passed over.
    MakeLight("Directional", {7.0f, 0.0f, 0.0f}, Color::white(), LightRenderMode::Auto,
              LightType::Directional);
    Light* second = MakeLight("Second", {-3.0f, 4.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 1.0f});
    MakeCore();
    Frame();
    ASSERT_TRUE(DeeplumeShaderCore::_mainPointLight);
    // First was found earlier and has lost its place: position and colour below are those of
    // Second.
    EXPECT_EQ(DeeplumeShaderCore::_mainPointLight->uLight.Get(), second);
    EXPECT_EQ(DeeplumeShaderCore::_mainPointLight->type, DeeplumeLightType::MAIN_POINT);
    EXPECT_EQ(Shader::GetGlobalVector(kPos), Vector4(-3.0f, 4.0f, 0.0f, 1.0f));
    EXPECT_EQ(Shader::GetGlobalVector(kColor), Vector4(1.0f, 0.0f, 0.0f, 1.0f));
}

TEST_F(DeeplumeShaderCoreTest, MainLightOffIsBlackAtOnceAndIntensityZeroAtTheNextPush) {
    Light* glow = MakeLight("Glow", {0.0f, 0.0f, 0.0f});
    MakeCore();
    Frame();
    glow->gameObject().SetActive(false);
    // Read without a frame in between, so the black comes from the switching off itself. The
    // intensity keeps its old 1 until the next push.
    EXPECT_EQ(Shader::GetGlobalVector(kColor), Vector4(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(kIntensity), 1.0f);
    Frame();
    EXPECT_EQ(Shader::GetGlobalVector(kColor), Vector4(0, 0, 0, 0));
    EXPECT_FLOAT_EQ(Shader::GetGlobalFloat(kIntensity), 0.0f);
}

// A light going off writes black at once; the main light must not stay black once it shines again.
TEST_F(DeeplumeShaderCoreTest, TheMainLightGetsItsColourBackAfterALightGoesOff) {
    struct Case {
        const char* what;
        bool mainItself;  // else another managed light goes off while the main one stays on
    };
    for (const Case& c : {Case{"main light off and on within a frame", true},
                          Case{"another light off, main light on", false}}) {
        SCOPED_TRACE(c.what);
        Shader::ResetGlobals();
        world = std::make_unique<World>();
        // Made before Glow because the last point light found becomes the main one.
        Light* other = MakeLight("Other", {5.0f, 0.0f, 0.0f});
        Light* glow = MakeLight("Glow", {0.0f, 0.0f, 0.0f});
        MakeCore();
        Frame();
        const Vector4 lit = Shader::GetGlobalVector(kColor);
        ASSERT_EQ(lit, Vector4(0.2f, 0.6f, 1.0f, 1.0f));
        if (c.mainItself) {
            // Off and on again leaves the light's own values as they were at the last push. A
            // comparison with those values alone would find nothing to send, and the black would
            // stay.
            glow->gameObject().SetActive(false);
            glow->gameObject().SetActive(true);
        } else {
            other->gameObject().SetActive(false);
        }
        // The black is written even when the light that went off is not the main one, which is why
        // the main colour has to be pushed again.
        EXPECT_EQ(Shader::GetGlobalVector(kColor), Vector4(0, 0, 0, 0));
        Frame();
        EXPECT_EQ(Shader::GetGlobalVector(kColor), lit);
    }
}

TEST_F(DeeplumeShaderCoreTest, WithoutAMainPointLightOnlyTheSetUpsBlackIsWritten) {
    MakeLight("Glow", {1.0f, 2.0f, 0.0f});
    MakeCore(false);
    Frame();
    EXPECT_TRUE(Shader::HasGlobal(kColor));
    EXPECT_EQ(Shader::GetGlobalVector(kColor), Vector4(0, 0, 0, 0));
    EXPECT_FALSE(Shader::HasGlobal(kPos));
    // The ambient light goes out together with the main light, so it is not written either.
    EXPECT_FALSE(Shader::HasGlobal(kAmbient));
    uint64_t writes = Shader::globalWriteCount();
    // A change far above the threshold, to show that the core does not push at all in this mode.
    RenderSettings::SetAmbientLight(Color(0.9f, 0.9f, 0.9f, 1.0f));
    Frame();
    EXPECT_EQ(Shader::globalWriteCount(), writes);
    EXPECT_FALSE(DeeplumeShaderCore::_mainPointLight);
}

TEST_F(DeeplumeShaderCoreTest, VertexLightsFormAListInOrderAndLeaveIt) {
    Light* a = MakeLight("A", {1.0f, 0.0f, 0.0f}, Color::white(), LightRenderMode::ForceVertex);
    Light* b = MakeLight("B", {2.0f, 0.0f, 0.0f}, Color::white(), LightRenderMode::ForceVertex);
    Light* c = MakeLight("C", {3.0f, 0.0f, 0.0f}, Color::white(), LightRenderMode::ForceVertex);
    // Left on automatic mode, so it becomes the main light and stays out of the list.
    Light* glow = MakeLight("Glow", {0.0f, 0.0f, 0.0f});
    // Without the engine's own lights the shaders alone light the scene: the lights are switched off
    // and the main one is still pushed.
    MakeCore(true, false);
    Frame();
    // Finds the DeeplumeLight that was added to the light's object; the assertion below must hold
    // before the links are followed.
    auto dl = [](Light* l) { return l->gameObject().GetComponent<DeeplumeLight>(); };
    ASSERT_TRUE(dl(a) && dl(b) && dl(c));
    EXPECT_EQ(dl(a)->type, DeeplumeLightType::FOUR_POINT);
    EXPECT_EQ(DeeplumeShaderCore::_first.Get(), dl(a));
    EXPECT_EQ(DeeplumeShaderCore::_last.Get(), dl(c));
    EXPECT_EQ(dl(a)->next.Get(), dl(b));
    EXPECT_EQ(dl(b)->next.Get(), dl(c));
    EXPECT_EQ(dl(c)->prev.Get(), dl(b));
    EXPECT_FALSE(dl(c)->next);
    EXPECT_FALSE(glow->enabled());
    EXPECT_EQ(Shader::GetGlobalVector(kColor), Vector4(0.2f, 0.6f, 1.0f, 1.0f));

    // Taken from the middle: A and C are joined to each other, in both directions.
    b->gameObject().SetActive(false);
    EXPECT_EQ(dl(a)->next.Get(), dl(c));
    EXPECT_EQ(dl(c)->prev.Get(), dl(a));
    EXPECT_FALSE(dl(b)->inList);
    // Taken from the front: C is now the only member, so it becomes the first and has nothing
    // before it.
    a->gameObject().SetActive(false);
    EXPECT_EQ(DeeplumeShaderCore::_first.Get(), dl(c));
    EXPECT_FALSE(dl(c)->prev);
    // A light that comes back joins at the end and not in its old place, so the order is now C, B.
    b->gameObject().SetActive(true);
    EXPECT_EQ(DeeplumeShaderCore::_last.Get(), dl(b));
    EXPECT_EQ(dl(c)->next.Get(), dl(b));
}

}  // namespace
