#include <gtest/gtest.h>

#include <vector>

#include "LevelFixture.h"
#include "engine/core/Random.h"
#include "engine/pool/Pools.h"
#include "engine/render/ShapeRenderer.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Misc/ReplaceOnEnable.h"
#include "game/InGame/WorldGeneration/Misc/Spawner.h"
#include "game/InGame/WorldGeneration/Randomizing/MeshVariant.h"
#include "game/InGame/WorldGeneration/Randomizing/Obstacle.h"
#include "game/InGame/WorldGeneration/Randomizing/RandomEnableObject.h"
#include "game/InGame/WorldGeneration/Randomizing/RandomSwitcher.h"
#include "game/InGame/WorldGeneration/Randomizing/Randomizer.h"
#include "game/InGame/WorldGeneration/Randomizing/Rarity.h"
#include "game/InGame/WorldGeneration/Randomizing/SetRandomizer.h"

using namespace engine;

namespace {

class VariationTest : public LevelTest {
protected:
    // Enables the object again at each difficulty (as a new visit of its chunk would) and tells what it
    // shows then.
    template <typename F>
    void AtDifficulties(SceneObject& holder, std::initializer_list<int> difficulties, F check) {
        for (int d : difficulties) {
            hub->Difficulty = d;
            holder.SetActive(false);
            holder.SetActive(true);
            check(d);
        }
    }
    SceneObject* Child(SceneObject* parent, const char* name) {
        return world->CreateObject(name, &parent->transform);
    }
    static int CountActive(const std::vector<SceneObject*>& objects) {
        int n = 0;
        for (const SceneObject* o : objects) n += o->activeSelf() ? 1 : 0;
        return n;
    }
};

TEST_F(VariationTest, ARandomizerShowsAVariantWhoseWindowHoldsTheDifficultyBothEndsIncluded) {
    SceneObject* holder = MakeInactive("Randomizer");
    SceneObject* early = Child(holder, "Early");
    SceneObject* late = Child(holder, "Late");
    auto* r = holder->AddComponent<Randomizer>();
    r->variants = {{early, 0, 5}, {late, 3, 10}};
    holder->SetActive(true);
    EXPECT_EQ(r->minDifficulty, 0);
    EXPECT_EQ(r->maxDifficulty, 10);
    AtDifficulties(*holder, {0, 2, 4, 5, 6, 10, 11, 40}, [&](int d) {
        SCOPED_TRACE(d);
        EXPECT_EQ(CountActive({early, late}), d <= 10 ? 1 : 0);
        if (d <= 2) {
            EXPECT_TRUE(early->activeSelf());
        }
        if (d >= 6 && d <= 10) {
            EXPECT_TRUE(late->activeSelf());
        }
    });
}

TEST_F(VariationTest, ARandomizerWithAnUnboundedVariantNeverStopsByDifficulty) {
    SceneObject* holder = MakeInactive("Randomizer");
    SceneObject* always = Child(holder, "Always");
    auto* r = holder->AddComponent<Randomizer>();
    r->variants = {{always, 4, 0}};
    holder->SetActive(true);
    EXPECT_EQ(r->maxDifficulty, 0);
    AtDifficulties(*holder, {3, 4, 500}, [&](int d) { EXPECT_EQ(always->activeSelf(), d >= 4) << d; });
    holder->SetActive(false);
    EXPECT_FALSE(always->activeSelf()) << "hidden again when its chunk goes";
}

TEST_F(VariationTest, ARarityWindowExcludesItsMaximum) {
    SceneObject* holder = MakeInactive("Rarity");
    SceneObject* target = MakeObject("Target");
    auto* r = holder->AddComponent<Rarity>();
    r->targetObject = target;
    r->minDifficulty = 2;
    r->maxDifficulty = 5;
    r->rarity = 0.0f;
    holder->SetActive(true);
    AtDifficulties(*holder, {1, 2, 4, 5, 9},
                   [&](int d) { EXPECT_EQ(target->activeSelf(), d >= 2 && d < 5) << "difficulty " << d; });
}

TEST_F(VariationTest, RarityIsTheChanceOfAbsence) {
    struct Case {
        float rarity;
        double low, high;
    } cases[] = {{0.0f, 1.0, 1.0}, {1.0f, 0.0, 0.0}, {0.7f, 0.25, 0.35}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rarity);
        SceneObject* holder = MakeInactive("Rarity");
        SceneObject* target = MakeObject("Target");
        auto* r = holder->AddComponent<Rarity>();
        r->targetObject = target;
        r->rarity = c.rarity;
        int shown = 0;
        for (int i = 0; i < 2000; ++i) {
            holder->SetActive(true);
            shown += target->activeSelf() ? 1 : 0;
            holder->SetActive(false);
        }
        EXPECT_GE(shown / 2000.0, c.low);
        EXPECT_LE(shown / 2000.0, c.high);
    }
}

TEST_F(VariationTest, ASetRandomizerPairWithoutUpperBoundQualifiesAboveItsLowerOne) {
    struct Case {
        Vector2 pair;
        int difficulty;
        bool holds;
    } cases[] = {
        {{3, 0}, 3, false}, {{3, 0}, 4, true}, {{2, 6}, 2, true}, {{2, 6}, 6, true}, {{2, 6}, 7, false}};
    for (const Case& c : cases)
        EXPECT_EQ(SetRandomizer::SetHolds(c.pair, c.difficulty), c.holds)
            << "(" << c.pair.x << ", " << c.pair.y << ") at " << c.difficulty;

    SceneObject* holder = MakeInactive("Sets");
    SceneObject* a = Child(holder, "A");
    SceneObject* b = Child(holder, "B");
    auto* s = holder->AddComponent<SetRandomizer>();
    s->sets = {a, b};
    s->setDifficulties = {{0, 3}, {3, 0}};
    holder->SetActive(true);
    AtDifficulties(*holder, {0, 3, 4}, [&](int d) {
        EXPECT_EQ(CountActive({a, b}), 1) << d;
        if (d == 0) {
            EXPECT_TRUE(a->activeSelf());
        }
        if (d == 4) {
            EXPECT_TRUE(b->activeSelf());
        }
    });
}

TEST_F(VariationTest, AnObstacleShowsByChanceFromItsDifficultyAndWithinItsAngles) {
    SceneObject* holder = MakeInactive("Obstacle");
    SceneObject* a = Child(holder, "A");
    SceneObject* b = Child(holder, "B");
    auto* o = holder->AddComponent<Obstacle>();
    o->obstacles = {a, b};
    o->difficultyTrigger = 5;
    o->rarity = 0.7f;
    holder->SetActive(true);
    EXPECT_EQ(CountActive({a, b}), 0) << "below its difficulty";
    hub->Difficulty = 5;
    int shown = 0;
    for (int i = 0; i < 2000; ++i) {
        holder->SetActive(false);
        holder->SetActive(true);
        int n = CountActive({a, b});
        ASSERT_LE(n, 1);
        shown += n;
    }
    EXPECT_NEAR(shown / 2000.0, 0.3, 0.04);

    o->rarity = 0.0f;
    o->restrictAngle = true;
    o->minAngle = 80.0f;
    o->maxAngle = 100.0f;
    for (float angle : {90.0f, 270.0f, -270.0f}) {
        holder->transform.SetEulerAngles({0, 0, angle});
        holder->SetActive(false);
        holder->SetActive(true);
        EXPECT_EQ(CountActive({a, b}), angle == 270.0f ? 0 : 1) << "turned " << angle;
    }
}

TEST_F(VariationTest, ASpawnerPlacesItsObjectShortlyAfterItsChunkIsActivated) {
    struct Case {
        const char* what;
        bool checkDifficulty;
        int minD, maxD, difficulty;
        float rarity;
        bool spawns;
    } cases[] = {
        {"rarity 0 always", false, 0, 0, 0, 0.0f, true},     {"rarity 1 never", false, 0, 0, 0, 1.0f, false},
        {"no upper bound", true, 3, 0, 400, 0.0f, true},     {"below the window", true, 3, 8, 2, 0.0f, false},
        {"at its inclusive top", true, 3, 8, 8, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        hub->Difficulty = c.difficulty;
        SceneObject* o = MakeInactive("Spawner", {3, 4, 0});
        auto* s = o->AddComponent<Spawner>();
        s->poolName = "LooseElements";
        s->templateName = "Boulder_02";
        s->checkDifficulty = c.checkDifficulty;
        s->minDifficulty = c.minD;
        s->maxDifficulty = c.maxD;
        s->rarity = c.rarity;
        o->SetActive(true);
        Frames(6);
        EXPECT_EQ(CountSpawned("LooseElements", "Boulder_02"), 0) << "not before 0.2 s";
        Frames(12);
        EXPECT_EQ(CountSpawned("LooseElements", "Boulder_02"), c.spawns ? 1 : 0);
        Pools::Get(*world).Pool("LooseElements").DespawnAll();
        world->Destroy(o);
        Frames(1);
    }
}

TEST_F(VariationTest, MeshVariantsAreDrawnByWeightAndTheTopDrawTakesTheLast) {
    SceneObject* o = MakeInactive("Rock");
    auto* shape = o->AddComponent<ShapeRenderer>();
    auto* m = o->AddComponent<MeshVariant>();
    const std::vector<Vector2> small{{0, 0}, {1, 0}, {0, 1}};
    const std::vector<Vector2> large{{0, 0}, {3, 0}, {0, 3}};
    m->meshVariants = {{small, 1.0f}, {large, 3.0f}};
    m->initializationTime = MeshVariant::InitializationTime::EveryEnable;
    o->SetActive(true);
    EXPECT_FLOAT_EQ(m->totalWeight, 4.0f);
    struct Case {
        float r;
        int pick;
    } picks[] = {{0.0f, 0}, {0.99f, 0}, {1.0f, 1}, {3.99f, 1}, {4.0f, 1}};
    for (const Case& c : picks) EXPECT_EQ(m->Pick(c.r), c.pick) << "draw " << c.r;
    int large_ = 0;
    for (int i = 0; i < 4000; ++i) {
        o->SetActive(false);
        o->SetActive(true);
        large_ += shape->points == large ? 1 : 0;
    }
    EXPECT_NEAR(large_ / 4000.0, 0.75, 0.03);

    EXPECT_EQ(MakeInactive("Bare")->AddComponent<MeshVariant>()->Pick(0.0f), -1)
        << "an empty list picks none";
}

TEST_F(VariationTest, AMeshChosenAtTheFirstEnablingIsKept) {
    SceneObject* o = MakeInactive("Rock");
    auto* shape = o->AddComponent<ShapeRenderer>();
    auto* m = o->AddComponent<MeshVariant>();
    for (float i = 1; i <= 8; ++i) m->meshVariants.push_back({{{0, 0}, {i, 0}, {0, i}}, 1.0f});
    o->SetActive(true);
    const std::vector<Vector2> first = shape->points;
    ASSERT_EQ(first.size(), 3u);
    for (int i = 0; i < 20; ++i) {
        o->SetActive(false);
        o->SetActive(true);
        EXPECT_EQ(shape->points, first);
    }
}

TEST_F(VariationTest, SwitchersAndPickersChangeWhatIsShownAtEachEnabling) {
    // RandomSwitcher: one pair more each time, never reset.
    SceneObject* holder = MakeInactive("Switcher");
    std::vector<SceneObject*> special, standard;
    auto* s = holder->AddComponent<RandomSwitcher>();
    for (int i = 0; i < 3; ++i) {
        special.push_back(Child(holder, "Special"));
        standard.push_back(Child(holder, "Standard"));
        s->SpecialVariants.emplace_back(special.back());
        s->StandardVariants.emplace_back(standard.back());
    }
    holder->SetActive(true);
    EXPECT_EQ(CountActive(special), 1);
    EXPECT_EQ(CountActive(standard), 2);
    for (int i = 0; i < 10; ++i) {
        holder->SetActive(false);
        holder->SetActive(true);
    }
    EXPECT_GT(CountActive(special), 1) << "specials pile up over visits";
    for (size_t i = 0; i < special.size(); ++i)
        EXPECT_NE(special[i]->activeSelf(), standard[i]->activeSelf());

    // RandomEnableObject: exactly one of its objects.
    SceneObject* picker = MakeInactive("Picker");
    std::vector<SceneObject*> objects;
    auto* p = picker->AddComponent<Tovek::RandomEnableObject>();
    for (int i = 0; i < 4; ++i) {
        objects.push_back(Child(picker, "Choice"));
        p->objects.emplace_back(objects.back());
    }
    std::vector<int> seen(4, 0);
    for (int i = 0; i < 200; ++i) {
        picker->SetActive(false);
        picker->SetActive(true);
        ASSERT_EQ(CountActive(objects), 1);
        for (int k = 0; k < 4; ++k)
            seen[static_cast<size_t>(k)] += objects[static_cast<size_t>(k)]->activeSelf();
    }
    for (int k = 0; k < 4; ++k) EXPECT_GT(seen[static_cast<size_t>(k)], 20);

    // ReplaceOnEnable: what it replaces comes back when it goes.
    SceneObject* standIn = MakeInactive("StandIn");
    SceneObject* original = MakeObject("Original");
    standIn->AddComponent<ReplaceOnEnable>()->objectsToReplace.emplace_back(original);
    standIn->SetActive(true);
    EXPECT_FALSE(original->activeSelf());
    standIn->SetActive(false);
    EXPECT_TRUE(original->activeSelf());
}

}  // namespace
