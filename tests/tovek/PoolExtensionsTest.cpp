/*
 * Exercises spawning from and returning to a pool, by single instance, by area and by list. The
 * fixture writes one small template and opens one pool, and the tests judge results by the pool's
 * own count and IsSpawned. InArea is tested alone first, since its edge rules explain which
 * instances the area despawns take.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/pool/Pools.h"
#include "tests/support/Sandbox.h"
#include "tovek/ExtensionMethods/PoolExtensions.h"

using Tovek::Extensions::PoolExtensions;
using namespace engine;

namespace {

class PoolExtensionsTest : public testsupport::Sandbox {
protected:
    void SetUp() override {
        UseOwnContent();
        // The scale differs from 1 so that a test can tell the template's own scale from a default
        // one.
        WriteContent("templates/Weed.json", R"({"objects":[{"name":"Weed","scale":[2,2,1]}]})");
    }
    Transform* At(float x, float y) { return PoolExtensions::TrySpawn(pool, "Weed", {x, y, 0}); }

    World world;
    // Members are built in the order they are declared, so world must stay above pool, which is
    // fetched from it.
    SpawnPool& pool = Pools::Get(world)["Wildlife"];
};

}  // namespace

TEST_F(PoolExtensionsTest, TrySpawnPlacesTheInstanceOrGivesNothing) {
    Transform* plain = PoolExtensions::TrySpawn(pool, "Weed", {1, 2, 3});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Position(), Vector3(1, 2, 3));
    // Without a scale argument the template's own scale stays.
    EXPECT_EQ(plain->LocalScale(), Vector3(2, 2, 1));

    Transform* scaled =
        PoolExtensions::TrySpawn(pool, "Weed", {4, 0, 0}, Quaternion::Euler(0, 0, 90), {0.5f, 0.5f, 1});
    ASSERT_NE(scaled, nullptr);
    // A given scale replaces the template's and is not multiplied with it, which would give 1, 1,
    // 1.
    EXPECT_EQ(scaled->LocalScale(), Vector3(0.5f, 0.5f, 1));
    EXPECT_NEAR(scaled->EulerAngles().z, 90.0f, 1e-3f);

    LogCapture log;
    EXPECT_EQ(PoolExtensions::TrySpawn(pool, "Missing", {0, 0, 0}), nullptr);
    EXPECT_EQ(PoolExtensions::TrySpawn(pool, "Missing", {0, 0, 0}, Quaternion::identity(), {1, 1, 1}),
              nullptr);
    // The two failed spawns must leave no half-made instance behind, so only plain and scaled
    // count.
    EXPECT_EQ(pool.SpawnedCount(), 2u);
}

TEST_F(PoolExtensionsTest, RectangleEdgesInEitherDirection) {
    struct Case {
        Rect area;
        float x, y;
        bool inside;
    };
    // A span starts at the corner, which belongs to it, and runs in the direction of its sign up
    // to an excluded far edge. A width of -10 from 0 therefore covers 0 down to just above -10.
    const Case cases[] = {
        {{0, 0, 10, 5}, 0, 0, true},    // the corner belongs to it
        {{0, 0, 10, 5}, 10, 2, false},  // the far edge does not
        {{0, 0, 10, 5}, 9.99f, 4.99f, true}, {{0, 0, 10, 5}, 5, 5, false},
        {{0, 0, -10, 5}, 0, 0, true},  // a negative width extends to the left from the corner
        {{0, 0, -10, 5}, -10, 1, false},     {{0, 0, -10, 5}, -9.99f, 1, true},
        {{0, 0, -10, 5}, 0.01f, 1, false},   {{0, 0, 10, -5}, 3, -5, false},
        {{0, 0, 10, -5}, 3, -4.99f, true},   {{0, 0, 0, 5}, 0, 1, false},  // an empty span holds nothing
    };
    for (const auto& c : cases)
        EXPECT_EQ(PoolExtensions::InArea(c.area, c.x, c.y), c.inside)
            << "(" << c.x << ", " << c.y << ") in x " << c.area.x << " w " << c.area.width << " h "
            << c.area.height;
}

TEST_F(PoolExtensionsTest, DespawnInAreaTakesBackWhatLiesInside) {
    Transform* corner = At(0, 0);
    Transform* farEdge = At(10, 1);
    Transform* inside = At(5, 2);
    Transform* outside = At(-1, 2);
    Transform* kept = At(6, 3);

    // corner, inside and kept lie within the area; kept survives only through the exception list.
    // farEdge sits at x = 10, on the excluded edge.
    PoolExtensions::DespawnInAreaExcept(pool, Rect(0, 0, 10, 5), {kept});
    // The transforms are still read after the despawn, which relies on the pool holding on to its
    // instances instead of destroying them.
    EXPECT_FALSE(pool.IsSpawned(&corner->gameObject()));
    EXPECT_FALSE(pool.IsSpawned(&inside->gameObject()));
    EXPECT_TRUE(pool.IsSpawned(&farEdge->gameObject()));
    EXPECT_TRUE(pool.IsSpawned(&outside->gameObject()));
    EXPECT_TRUE(pool.IsSpawned(&kept->gameObject()));

    PoolExtensions::DespawnInArea(pool, Rect(0, 0, 10, 5));
    EXPECT_FALSE(pool.IsSpawned(&kept->gameObject()));
    // farEdge and outside are left, as neither call's area contains them.
    EXPECT_EQ(pool.SpawnedCount(), 2u);
}

TEST_F(PoolExtensionsTest, DespawnListSkipsWhatIsGone) {
    Transform* a = At(0, 0);
    Transform* b = At(1, 0);
    Transform* c = At(2, 0);
    // The null in the middle must not stop the loop: a comes after it and has to be despawned too.
    PoolExtensions::DespawnList(pool, std::vector<Transform*>{b, nullptr, a});
    EXPECT_EQ(pool.SpawnedCount(), 1u);
    EXPECT_TRUE(pool.IsSpawned(&c->gameObject()));

    Ref<SceneObject> d(&At(3, 0)->gameObject());
    // The same rule for Ref handles: the empty one between c and d is skipped.
    std::vector<Ref<SceneObject>> refs{Ref<SceneObject>(&c->gameObject()), Ref<SceneObject>(), d};
    PoolExtensions::DespawnList(pool, refs);
    EXPECT_EQ(pool.SpawnedCount(), 0u);
}
