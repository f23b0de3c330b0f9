/*
 * Tests what parasites clinging to the jellyfish do to it and how they come off. Each one added
 * through AddParasite slows the swimming, speeds up the drain and, if the model has a hood bone,
 * puts a pooled collider on that bone. Clearing undoes all of this, and TestParasite notes which
 * kind of release it was told of.
 */
#include <vector>

#include "PlayerFixture.h"
#include "engine/pool/Pools.h"

using namespace engine;
using playertest::PlayerTest;
using playertest::TestParasite;

namespace {

class ParasiteTest : public PlayerTest {
protected:
    // Makes a parasite and attaches it at `at`, measured from the hood bone. The world owns the
    // object, so the returned pointer is good only as long as the world.
    TestParasite* Latch(Vector3 at) {
        SceneObject* o = world->CreateObject("Parasite");
        auto* p = o->AddComponent<TestParasite>();
        jelly->AddParasite(o, at, {0.3f, 0.3f, 1.0f});
        return p;
    }
    // The hood colliders are drawn from this pool, so a count of zero means that all of them went
    // back.
    SpawnPool& System() { return Pools::Get(*world).Pool("System"); }
};

}  // namespace

TEST_F(ParasiteTest, ParasitesSlowAndDrainUntilALightCrystalShakesThemOff) {
    MakeScene("database");  // a model with its hood bone
    ASSERT_TRUE(jelly->hoodTransform);
    std::vector<TestParasite*> clinging = {Latch({0.1f, 0.0f, 0.0f}), Latch({-0.1f, 0.0f, 0.0f}),
                                           Latch({0.0f, 0.1f, 0.0f})};
    jelly->AddParasite(&clinging[0]->gameObject(), {}, Vector3::one());  // the same one again
    // Still three: a fourth entry would slow the swimming and raise the drain once more.
    EXPECT_EQ(jelly->parasites.size(), 3u);
    // Each parasite takes a tenth of the base speed, 6 x (1 - 3 x 0.1) = 4.2, and adds 1 to the
    // drain of 3.
    EXPECT_FLOAT_EQ(jelly->swimSpeed, 6.0f * 0.7f);
    EXPECT_FLOAT_EQ(jelly->lightDepletionRate, 3.0f + 3.0f);
    ASSERT_EQ(jelly->parasiteColliders.size(), 3u);
    for (const auto& c : jelly->parasiteColliders) {
        EXPECT_EQ(c->transform.Parent(), &jelly->hoodTransform->transform);
        EXPECT_EQ(c->transform.LocalScale(), (Vector3{0.3f, 0.3f, 1.0f}));
    }
    EXPECT_EQ(jelly->parasiteColliders[2]->transform.LocalPosition(), (Vector3{0.0f, 0.1f, 0.0f}));

    // A light crystal right above the egg: the hatching stroke runs into it.
    Collider("Crystal", "LightZone", {0.0f, 1.6f}, 0.4f, false);
    // Well below full, so the crystal's gain isn't cut off by the cap.
    jelly->curEnergy = 50.0f;
    Swipe(0.0f, 1.0f);
    Seconds(0.5f);
    EXPECT_TRUE(jelly->parasites.empty());
    EXPECT_TRUE(jelly->parasiteColliders.empty());
    EXPECT_EQ(System().SpawnedCount(), 0u);
    // Comparing whole vectors checks that Detach came exactly once and with `false`, the value for
    // a release outside a restart.
    for (TestParasite* p : clinging) EXPECT_EQ(p->detached, std::vector<bool>{false}) << "knocked off, alive";
    EXPECT_FLOAT_EQ(jelly->swimSpeed, 6.0f);
    EXPECT_FLOAT_EQ(jelly->lightDepletionRate, 3.0f);
    EXPECT_FLOAT_EQ(jelly->curEnergy, 55.0f);
}

TEST_F(ParasiteTest, RestartDespawnsActiveParasitesAndReleasesInactiveOnes) {
    // The template must exist before the pool is asked to spawn a "Leech" by name.
    WriteFile("templates/Leech.json",
              R"({"objects":[{"name":"Leech","components":[{"type":"TestParasite"}]}]})");
    MakeScene();
    Hatch();
    SpawnPool& wildlife = Pools::Get(*world).Pool("Wildlife");
    Ref<SceneObject> active = wildlife.Spawn("Leech");
    ASSERT_TRUE(active);
    SceneObject* resting = world->CreateObject("Resting Leech");
    auto* restingParasite = resting->AddComponent<TestParasite>();
    // Its inactive state is what sends this one down the other path: told to detach with `true`
    // instead of being despawned.
    resting->SetActive(false);
    jelly->AddParasite(active.Get(), {}, Vector3::one());
    jelly->AddParasite(resting, {}, Vector3::one());

    jelly->Restart();
    EXPECT_FALSE(wildlife.IsSpawned(active.Get()));
    // A despawned parasite gets no Detach at all; the object remains, so its notes can still be
    // read.
    EXPECT_TRUE(active->GetComponent<TestParasite>()->detached.empty());
    EXPECT_EQ(restingParasite->detached, std::vector<bool>{true});
    EXPECT_TRUE(jelly->parasites.empty());
    EXPECT_FLOAT_EQ(jelly->swimSpeed, 6.0f);
}

TEST_F(ParasiteTest, WithoutAHoodAParasiteCountsButHoldsNoCollider) {
    MakeScene();  // no model, so no hood bone
    Latch({});
    EXPECT_EQ(jelly->parasites.size(), 1u);
    EXPECT_TRUE(jelly->parasiteColliders.empty());
    // The slowdown doesn't depend on the collider: one parasite gives 6 x 0.9 = 5.4.
    EXPECT_FLOAT_EQ(jelly->swimSpeed, 6.0f * 0.9f);
}
