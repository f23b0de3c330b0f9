#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "LevelFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/pool/Pools.h"
#include "game/InGame/WorldGeneration/Wildlife/DecorationSpawner.h"
#include "game/InGame/WorldGeneration/Wildlife/GiantAnemoneSpawner.h"
#include "game/InGame/WorldGeneration/Wildlife/SpecialBotanicaSpawner.h"
#include "game/Services/GameSaving/GameSaver.h"

using namespace engine;
using Deeplume::Services::GameSaving::GameSaver;

namespace {

SpawnPool& Wildlife(World& w) {
    return Pools::Get(w).Pool("Wildlife");
}

class DecorationTest : public LevelTest {
protected:
    // A biome zone named after its biome, on the biome layer, 10 m across around `at`.
    void MakeBiomeZone(const char* biome, Vector3 at) {
        SceneObject* zone = MakeObject(biome, at);
        zone->layer = 18;
        auto* box = zone->AddComponent<BoxCollider2D>();
        box->SetSize({10, 10});
        box->SetIsTrigger(true);
    }
    DecorationSpawner* MakeDecorationSpawner(Vector3 at) {
        SceneObject* o = MakeInactive("Spot", at);
        auto* d = o->AddComponent<DecorationSpawner>();
        d->probability = 1.0f;
        o->SetActive(true);
        return d;
    }
    // The names of what "Wildlife" has out now.
    std::vector<std::string> Placed() const {
        std::vector<std::string> names;
        for (const SceneObject* o : Wildlife(*world).Spawned()) names.push_back(o->name);
        return names;
    }
};

TEST_F(DecorationTest, ADecorationComesFromTheBiomeUnderTheSpawner) {
    struct Case {
        const char* zone;  // none: outside every zone
        const char* prefix;
    } cases[] = {
        {nullptr, "Iatukuwetu"}, {"Arapoa", "Nagaratua"},
        {"Kore", "Nikaukau"},    {"Pokapango", "Ringamariko"},
        {"Kuiti", "Nenewiti"},   {"Wahitapu", "Mamaitapu"},
        {"Horo", nullptr},       {"Onepunui", nullptr},
    };
    float x = 0.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.zone ? c.zone : "no zone");
        x += 40.0f;
        if (c.zone) MakeBiomeZone(c.zone, {x, 0, 0});
        DecorationSpawner* d = MakeDecorationSpawner({x, 0, 0});
        Seconds(2.1f);
        std::vector<std::string> placed = Placed();
        if (!c.prefix) {
            EXPECT_TRUE(placed.empty()) << "no decoration in this biome";
        } else {
            ASSERT_EQ(placed.size(), 1u);
            EXPECT_EQ(placed[0].rfind(c.prefix, 0), 0u) << placed[0];
            float s = Wildlife(*world).Spawned()[0]->transform.LocalScale().x;
            EXPECT_GE(s, 0.8f);
            EXPECT_LE(s, 1.2f);
        }
        d->gameObject().SetActive(false);
        EXPECT_TRUE(Placed().empty()) << "given back with its chunk";
    }
}

TEST_F(DecorationTest, APlantSweptAwayAndReusedElsewhereIsNotTakenBack) {
    DecorationSpawner* d = MakeDecorationSpawner({0, 0, 0});
    Seconds(2.1f);
    ASSERT_EQ(Placed().size(), 1u);
    SceneObject* plant = Wildlife(*world).Spawned()[0];
    std::string name = plant->name;
    // The chunk's area sweep returns it first; another chunk takes the same instance.
    Wildlife(*world).Despawn(plant);
    SceneObject* again = Wildlife(*world).Spawn(name, {50, 0, 0}).Get();
    ASSERT_EQ(again, plant) << "the pool hands out the waiting instance";
    d->gameObject().SetActive(false);
    EXPECT_TRUE(Wildlife(*world).IsSpawned(plant)) << "the other chunk keeps its plant";
}

TEST_F(DecorationTest, ProbabilityZeroPlacesNothing) {
    SceneObject* o = MakeInactive("Spot");
    o->AddComponent<DecorationSpawner>()->probability = 0.0f;
    o->SetActive(true);
    Seconds(2.1f);
    EXPECT_TRUE(Placed().empty());
}

TEST_F(DecorationTest, ABotanicaSpawnerWithAnEmptyListDrawsNothingAndPlacesNothing) {
    Random::InitState(7);
    float expected = Random::Value();
    Random::InitState(7);
    SceneObject* o = MakeInactive("Spot");
    o->AddComponent<SpecialBotanicaSpawner>()->probability = 1.0f;
    o->SetActive(true);
    EXPECT_EQ(Random::Value(), expected) << "no random value taken";
    Seconds(2.1f);
    EXPECT_TRUE(Placed().empty());
}

TEST_F(DecorationTest, ABotanicaSpawnerPlacesOneOfItsPlantsAndGivesItBack) {
    SceneObject* o = MakeInactive("Spot", {3, 0, 0});
    auto* b = o->AddComponent<SpecialBotanicaSpawner>();
    b->probability = 1.0f;
    b->spawnables = {{"Ramapingore"}};
    o->SetActive(true);
    Seconds(1.9f);
    EXPECT_TRUE(Placed().empty()) << "after its delay";
    Seconds(0.2f);
    EXPECT_EQ(Placed(), std::vector<std::string>{"Ramapingore"});
    o->SetActive(false);
    EXPECT_TRUE(Placed().empty());
}

TEST_F(DecorationTest, TheAnemoneHintShowsTheFirstTimeOnlyAndIsRecordedAtOnce) {
    SpawnPool& fixed = Pools::Get(*world).Pool("FixedElements");
    struct Visit {
        float probability;
        bool anemone;
        bool hint;
    } visits[] = {
        {0.0f, false, false},  // no anemone: no hint, nothing recorded
        {1.0f, true, true},    // the first anemone shows its statue
        {1.0f, true, false},   // never again
    };
    SceneObject* o = MakeInactive("AnemoneSpot");
    SceneObject* tiki = world->CreateObject("Tiki", &o->transform);
    auto* a = o->AddComponent<GiantAnemoneSpawner>();
    a->tutorialTiki = tiki;
    for (const Visit& v : visits) {
        SCOPED_TRACE(v.probability);
        a->probability = v.probability;
        o->SetActive(true);
        EXPECT_EQ(fixed.SpawnedCount(), v.anemone ? 1u : 0u);
        EXPECT_EQ(tiki->activeSelf(), v.hint);
        const auto& done = GameSaver::Instance()->CurrentSavedGame().Tutorials;
        EXPECT_EQ(std::count(done.begin(), done.end(), "HideInAnemone"), v.probability > 0 ? 1 : 0);
        o->SetActive(false);
        EXPECT_EQ(fixed.SpawnedCount(), 0u) << "given back with its chunk";
    }
}

}  // namespace
