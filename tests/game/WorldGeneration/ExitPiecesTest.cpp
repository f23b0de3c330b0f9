/*
 * Tests pieces that open or close a way through the world: a guide choosing between an exit and a
 * dead end, a maze door that shuts behind the player, and a fog wall that lifts. All are judged by
 * activeSelf on the objects they switch. Their state is set up when they are enabled, so the tests
 * assign the fields while the object is inactive, and disable and enable it again to stand for a
 * new visit or a return from the pool.
 */
#include <gtest/gtest.h>

#include "ChunkFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Misc/BlockingFog.h"
#include "game/InGame/WorldGeneration/Misc/Confuser.h"
#include "game/InGame/WorldGeneration/Misc/Guide.h"

using namespace engine;

namespace {

// A guide at a place, facing a way, with its open exit and its dead end.
struct GuidePiece {
    Guide* guide;
    SceneObject* exit;
    SceneObject* deadEnd;
};

GuidePiece MakeGuide(World& world, Vector2 at, float facing, bool randomize, float probability) {
    SceneObject* o = world.CreateObject("Guide");
    // Kept inactive until the references, randomize and probability are assigned, because the
    // guide makes its choice when it is enabled.
    o->SetActive(false);
    o->transform.SetPosition({at.x, at.y, 0});
    o->transform.SetEulerAngles({0, 0, facing});
    GuidePiece p{o->AddComponent<Guide>(), world.CreateObject("Exit", &o->transform),
                 world.CreateObject("Dead End", &o->transform)};
    p.guide->connecteur = p.exit;
    p.guide->deadEnd = p.deadEnd;
    p.guide->randomize = randomize;
    p.guide->probability = probability;
    o->SetActive(true);
    return p;
}

}  // namespace

TEST_F(ChunkTest, AGuideLeadsOnOnlyWithinItsLimitInTheWayItFaces) {
    struct Case {
        Vector2 at;
        float facing;
        bool open;
    };
    // Exactly 1000 is still open and 1000.5 is not. Only the axis the guide faces counts, and only
    // outwards: 0 is up, 90 left, 180 down and -90 right. At (0, -1000.5) facing 0 the way leads
    // back inside, so it is open.
    const Case cases[] = {
        {{0, 1000}, 0, true},       {{0, 1000.5f}, 0, false},    {{1000.5f, 0}, -90, false},
        {{-1000.5f, 0}, 90, false}, {{0, -1000.5f}, 180, false}, {{0, -1000.5f}, 0, true},
        {{1000.5f, 0}, 90, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.at.x << ", " << c.at.y << " facing " << c.facing);
        GuidePiece p = MakeGuide(*world, c.at, c.facing, false, 1.0f);
        EXPECT_EQ(p.exit->activeSelf(), c.open);
        EXPECT_EQ(p.deadEnd->activeSelf(), !c.open);
    }
}

TEST_F(ChunkTest, ARandomGuideIsOpenWithItsProbabilityAndAlmostNeverMeansAlways) {
    struct Case {
        float probability;
        int minOpen, maxOpen;  // of 200 enablings
    };
    // A probability of 0.04 is treated as always open, hence 200 of 200. For 0.5 about 100
    // openings are expected with a standard deviation near 7, so 70 to 130 leaves more than four
    // deviations on each side.
    const Case cases[] = {{0.04f, 200, 200}, {0.5f, 70, 130}, {1.0f, 200, 200}};
    // A fixed seed makes the counts the same at every run.
    Random::InitState(3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.probability);
        GuidePiece p = MakeGuide(*world, {0, 0}, 0, true, c.probability);
        int open = 0;
        for (int i = 0; i < 200; ++i) {
            // Each switch off and on makes the guide choose again, so one guide gives 200
            // independent samples.
            p.guide->gameObject().SetActive(false);
            p.guide->gameObject().SetActive(true);
            open += p.exit->activeSelf();
        }
        EXPECT_GE(open, c.minOpen);
        EXPECT_LE(open, c.maxOpen);
    }
}

TEST_F(ChunkTest, AMazeDoorClosesOnceThePlayerHasSwumOutOfItsPieceOncePerEnabling) {
    MakeHub(false, false);
    SceneObject* piece = world->CreateObject("Maze");
    piece->SetActive(false);
    piece->layer = 11;
    auto* trigger = piece->AddComponent<BoxCollider2D>();
    // The 4 by 4 area reaches 2 units from the centre, so positions at the origin are inside and
    // those 10 units away are outside.
    trigger->SetSize({4, 4});
    trigger->SetIsTrigger(true);
    Confuser* maze = piece->AddComponent<Confuser>();
    SceneObject* door = world->CreateObject("Door");
    maze->Door = door;
    piece->SetActive(true);
    Frames(1);
    EXPECT_FALSE(door->activeSelf()) << "open when the maze is enabled";
    EXPECT_EQ(maze->GManager.Get(), hub);

    // The fish starts inside and is moved out to x = 10, the same kind of exit that closes the
    // door for the player. Without gravity it stays where it is put.
    SceneObject* fish = world->CreateObject("Fish");
    fish->transform.SetPosition({0, 0, 0});
    fish->AddComponent<Rigidbody2D>()->SetGravityScale(0);
    fish->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    Frames(2);
    fish->GetComponent<Rigidbody2D>()->SetPosition({10, 0});
    Frames(2);
    EXPECT_FALSE(door->activeSelf()) << "only the player closes it";

    // The player is created outside, so that the entry and the exit are separate steps that can be
    // checked one by one.
    MakePlayer({10, 0});
    Frames(2);
    MovePlayer({0, 0});
    EXPECT_FALSE(door->activeSelf()) << "still inside";
    MovePlayer({0, 10});
    EXPECT_TRUE(door->activeSelf());
    EXPECT_TRUE(maze->buildDone);

    piece->SetActive(false);
    piece->SetActive(true);
    EXPECT_FALSE(door->activeSelf()) << "a new visit opens it again";
}

TEST_F(ChunkTest, AFogWallOpensAtOnceAndItsMurkLiftsAwayThenComesBackClosed) {
    SceneObject* fogWall = world->Instantiate("BlockingFog");
    ASSERT_NE(fogWall, nullptr);
    BlockingFog* fog = fogWall->GetComponent<BlockingFog>();
    ASSERT_TRUE(fog->colliderGO && fog->fog);
    fog->Unblock();
    EXPECT_FALSE(fog->colliderGO->activeSelf());
    // Half of the half-second lift, so the murk must be somewhere between its rest position and
    // the full distance, and still visible.
    Seconds(0.25f);
    float halfway = fog->fog->transform.LocalPosition().y;
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, BlockingFog::kLiftDistance);
    EXPECT_TRUE(fog->fogGO->activeSelf());
    // Brings the total to 0.55 seconds, just past the end of the lift. The murk is then hidden and
    // already back at its rest position.
    Seconds(0.3f);
    EXPECT_FALSE(fog->fogGO->activeSelf());
    EXPECT_EQ(fog->fog->transform.LocalPosition(), (Vector3{0, 0, 0}));

    // Taken back to the pool halfway through a lift, it comes out closed and stays so.
    fogWall->SetActive(false);
    fogWall->SetActive(true);
    fog->Unblock();
    Seconds(0.2f);
    fogWall->SetActive(false);
    fogWall->SetActive(true);
    // The interrupted lift had about 0.3 seconds left, so half a second is enough for a leftover
    // one to finish and hide the murk, which would fail the checks below.
    Seconds(0.5f);
    EXPECT_TRUE(fog->colliderGO->activeSelf());
    EXPECT_TRUE(fog->fogGO->activeSelf());
    EXPECT_EQ(fog->fog->transform.LocalPosition(), (Vector3{0, 0, 0}));
}
