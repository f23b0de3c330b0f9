/*
 * Instantiates the wildlife templates that the lifeform database calls for and checks that each
 * one is wired well enough to live in the game. Both tests walk the database, build a template
 * name from the lifeform's name and a variant number, and inspect the object the world returns.
 * The first takes the motile lifeforms and looks at their brain, model and tuning; the second
 * takes the rest and looks at their discovery marker. A log listener gathers errors during the
 * walk, so a template that loads with a complaint fails the test even when its fields look right.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/Renderer.h"
#include "game/InGame/AI/AnglerFish.h"
#include "game/InGame/AI/Fish.h"
#include "game/InGame/AI/FishModel.h"
#include "game/InGame/AI/Parasite.h"
#include "game/InGame/AI/WallCrawler.h"
#include "game/InGame/Exploration/Discovery.h"
#include "game/Services/Data/GameDatabase.h"
#include "tests/support/Sandbox.h"

using namespace engine;

namespace {

// Every swimming lifeform of the database that has the general brain comes as templates in the pool
// "Wildlife": one per variant, each loading cleanly, naming its lifeform, with a model that moves.
using WildlifeTemplates = testsupport::Sandbox;

TEST_F(WildlifeTemplates, EveryMotileLifeformHasAWorkingTemplatePerVariant) {
    GameDatabase database;
    ASSERT_TRUE(database.LoadFromContent());
    // The prey fish and the giant jaws have components of their own.
    const std::set<std::string> otherBrains = {"Mapura", "Mutamara"};
    // The hunters with a brain of their own.
    const std::map<std::string, std::function<bool(SceneObject&)>> ownBrains = {
        {"Nogohika",
         [](SceneObject& o) {
             auto* a = o.GetComponent<AnglerFish>();
             return a && a->mouthPoint && a->animationTransform && a->thisAnimation && a->startAsleep;
         }},
        {"Karapoga",
         [](SceneObject& o) {
             auto* c = o.GetComponent<WallCrawler>();
             // The tag matters as much as the collider: pincers without "Toxic" would fail here.
             return c && c->mouthCollider && c->mouthCollider->CompareTag("Toxic") && !c->passive;
         }},
        {"Piritaka",
         [](SceneObject& o) {
             auto* p = o.GetComponent<Parasite>();
             return p && p->thisAnimation && p->animationTransform && p->contactHurts;
         }},
    };
    std::vector<std::string> errors;
    // Registered before the world exists, so errors from its creation are caught as well. The
    // callback writes into the local errors list and must therefore be removed before that list
    // goes out of scope.
    int id = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    auto world = std::make_unique<World>();
    // A set, so many hunters sharing one cause of death count once towards the variety checked at
    // the end.
    std::set<DeathType> causes;
    int checked = 0;
    for (const auto& config : database.Lifeforms()) {
        if (config.SpawnType() != Deeplume::WorldGeneration::LifeformSpawnType::Motile ||
            otherBrains.count(config.LifeformName()))
            continue;
        int variants = config.NumberOfVariants();
        // A lifeform with no variants still has one template, under its bare name. With three
        // variants the names end in 0, 1 and 2, and the bare name is not tried.
        for (int v = 0; v < std::max(1, variants); ++v) {
            std::string name = config.LifeformName() + (variants > 0 ? std::to_string(v) : "");
            // Tags each failure below with the template being checked, since the assertions
            // themselves do not name it.
            SCOPED_TRACE(name);
            SceneObject* o = world->Instantiate(name);
            ASSERT_NE(o, nullptr);
            // Asked of the whole hierarchy, because the model may sit on a child; the brain must
            // be on the root.
            EXPECT_NE(o->GetComponentInChildren<FishModel>(), nullptr);
            if (auto own = ownBrains.find(config.LifeformName()); own != ownBrains.end()) {
                EXPECT_TRUE(own->second(*o)) << "its own brain, on its drawn model";
                ++checked;
                continue;
            }
            Fish* fish = o->GetComponent<Fish>();
            ASSERT_NE(fish, nullptr);
            // Compared with the plain lifeform name, without the variant number, so all variants
            // of a species report the same identity.
            EXPECT_EQ(fish->LifeformName(), config.LifeformName());
            EXPECT_TRUE(fish->animationTransform && fish->animationRenderer && fish->useVertexAnimation);
            EXPECT_TRUE(fish->thisAnimation || fish->animator) << "poses by clips or by an animator";
            EXPECT_GT(fish->wanderSpeed, 0.0f);
            EXPECT_GE(fish->chaseSpeed, fish->wanderSpeed);
            // Passive fish are excused from these: they need no mouth, damage or cause of death.
            if (!fish->passive) {
                EXPECT_TRUE(fish->mouthPoint);
                EXPECT_NE(fish->playerDeathType, DeathType::None) << "a hunter names the cause of its kills";
                EXPECT_GT(fish->playerDamage, 0.0f);
                causes.insert(fish->playerDeathType);
            }
            ++checked;
        }
    }
    // The world is torn down while the listener is still attached, so errors logged during
    // destruction count too.
    world.reset();
    Log::RemoveListener(id);
    // Guards against a hollow pass: with an empty or wrongly filtered database the loop would
    // check nothing and report no failure.
    EXPECT_GT(checked, 30);
    EXPECT_GE(causes.size(), 10u) << "the hunters kill under many names";
    // The message is evaluated only when the expectation fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
}

// Every lifeform that stands on the rock and lives somewhere has its templates too (the spawner would
// leave its points empty otherwise), each loading cleanly and marked for discovery under its own name.
TEST_F(WildlifeTemplates, EverySessileLifeformThatLivesSomewhereHasATemplatePerVariant) {
    GameDatabase database;
    ASSERT_TRUE(database.LoadFromContent());
    std::vector<std::string> errors;
    int id = Log::AddListener([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    auto world = std::make_unique<World>();
    int checked = 0;
    for (const auto& config : database.Lifeforms()) {
        // Lifeforms without a habitat are skipped, so a database entry that lives nowhere may lack
        // a template.
        if (config.SpawnType() == Deeplume::WorldGeneration::LifeformSpawnType::Motile ||
            config.Habitats().empty())
            continue;
        const int variants = config.NumberOfVariants();
        for (int v = 0; v < std::max(1, variants); ++v) {
            // Same naming as for the motile lifeforms: the bare name for zero variants, a number
            // from 0 otherwise.
            const std::string name = config.LifeformName() + (variants > 0 ? std::to_string(v) : "");
            SceneObject* o = world->Instantiate(name);
            ASSERT_NE(o, nullptr) << name;
            auto* marker = o->GetComponent<Discovery>();
            ASSERT_NE(marker, nullptr) << name;
            // The marker carries the species, not the variant, so finding variant 0 or variant 2
            // discovers the same lifeform.
            EXPECT_EQ(marker->selectedLifeform, config.LifeformName());
            ++checked;
        }
    }
    // As in the first test, destruction comes before the listener is removed.
    world.reset();
    Log::RemoveListener(id);
    EXPECT_GT(checked, 12) << "the plants, polyps, sponges and the sand worm";
    EXPECT_TRUE(errors.empty()) << errors.front();
}

}  // namespace
