/*
 * Checks what happens when positions jump: the whole world shifted back to the origin, and the
 * player moved across a border area or to a teleporter's drop point. The fixture puts a player at
 * the origin and offers chunks registered with the loader, and floating origins whose own timer is
 * pushed far back so that a test decides when to check. A counting component on a trigger zone
 * shows whether a shift disturbs contacts; the remaining tests compare coordinates.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "ChunkFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "game/InGame/AI/Fish.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Misc/BorderTeleporter.h"
#include "game/InGame/Misc/Teleporter.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "game/Services/Tools/FloatingOrigin.h"
#include "tests/support/TestTypes.h"

using namespace engine;

namespace {

// Counts the trigger events of its object.
class ContactCounter : public Component {
public:
    int enters = 0, exits = 0;
    std::vector<Vector2> kept;  // a world position of its own, moved by the shift
    void OnTriggerEnter2D(Collider2D&) override { ++enters; }
    void OnTriggerExit2D(Collider2D&) override { ++exits; }
    // Adds the shift to each kept point: (61, 82) with an offset of (-60, -81) gives (1, 1). The
    // points are plain values and not transforms, so moving the object alone would leave them
    // behind.
    void OnWorldShift(Vector3 offset) {
        for (Vector2& k : kept) k += offset.xy();
    }
    static void Reflect(TypeBuilder<ContactCounter>& t) {
        // OnWorldShift is sent by name and needs registering; the trigger handlers are virtual
        // overrides and do not.
        t.Message("OnWorldShift", &ContactCounter::OnWorldShift);
    }
};
TEST_COMPONENTS(ContactCounter);

class WorldShiftTest : public ChunkTest {
protected:
    void SetUp() override {
        ChunkTest::SetUp();
        MakeHub(false, false);
        MakePlayer({0, 0});
        hub->Player = player;
    }
    // A chunk root registered with the loader, holding a trigger zone around `at`.
    SceneObject* MakeChunk(Vector2 at, ContactCounter** counter) {
        SceneObject* root = world->CreateObject("Chunk");
        root->transform.SetPosition({at.x, at.y, 0});
        // The zone is a child of the root, so moving the root carries it and its 6 by 6 box along.
        SceneObject* zone = world->CreateObject("Zone", &root->transform);
        zone->AddComponent<BoxCollider2D>()->SetSize({6, 6});
        zone->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        *counter = zone->AddComponent<ContactCounter>();
        loader().ActiveChunks.emplace_back(root);
        return root;
    }
    FloatingOrigin* MakeOrigin(Vector3 at) {
        SceneObject* o = world->CreateObject("Origin");
        // Kept inactive until its place and delay are set, so the component does not start with
        // the default delay.
        o->SetActive(false);
        o->transform.SetPosition(at);
        auto* f = o->AddComponent<FloatingOrigin>();
        f->startDelay = 100;  // the tests call Check themselves
        o->SetActive(true);
        return f;
    }
};

}  // namespace

TEST_F(WorldShiftTest, TheFloatingOriginMovesEverythingTogetherOnlyBeyondItsThreshold) {
    ContactCounter* zone = nullptr;
    SceneObject* chunk = MakeChunk({60, 81}, &zone);
    zone->kept = {{61, 82}};
    MovePlayer({60, 81});
    Frames(2);
    ASSERT_EQ(zone->enters, 1) << "the player is inside the zone";

    // (60, 80) has a length of exactly 100 and (60, 81) one of about 100.8, so a single unit on y
    // separates staying from shifting.
    FloatingOrigin* exactly = MakeOrigin({60, 80, 0});
    EXPECT_FALSE(exactly->Check()) << "a length of exactly 100 stays";
    world->Destroy(&exactly->gameObject());

    FloatingOrigin* beyond = MakeOrigin({60, 81, 0});
    ASSERT_TRUE(beyond->Check());
    EXPECT_EQ(beyond->transform().Position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(chunk->transform.Position(), (Vector3{0, 0, 0}));
    EXPECT_EQ(player->transform.Position(), (Vector3{0, 0, 0}));
    ASSERT_EQ(zone->kept.size(), 1u);
    EXPECT_EQ(zone->kept[0], (Vector2{1, 1})) << "kept positions move with the world";
    // Several frames pass to give physics time to report a contact ending or beginning, in case
    // the zone and the player were moved apart even for one step.
    Frames(5);
    EXPECT_EQ(zone->enters, 1) << "no contact begins for the shift";
    EXPECT_EQ(zone->exits, 0) << "nor ends";
}

TEST_F(WorldShiftTest, TheFloatingOriginWaitsForLoadsAndStopsAfterTheGameOver) {
    // 150 is past the threshold, so the entry in ConnectorsLoading is what holds the shift back.
    FloatingOrigin* origin = MakeOrigin({150, 0, 0});
    loader().ConnectorsLoading.emplace_back(player);
    EXPECT_FALSE(origin->Check()) << "a chunk on its way would land in the old place";
    loader().ConnectorsLoading.clear();

    origin->startDelay = 0;
    origin->verificationInterval = 1;
    hub->showGameOver = true;
    // The first origin is switched off so that a shift could come only from the late one, which is
    // created after the game-over flag is set and runs on its own timer instead of being called.
    origin->gameObject().SetActive(false);
    SceneObject* late = world->CreateObject("Late");
    late->SetActive(false);
    late->transform.SetPosition({150, 0, 0});
    late->AddComponent<FloatingOrigin>()->startDelay = 0;
    late->SetActive(true);
    Seconds(2.5f);
    EXPECT_EQ(late->transform.Position(), (Vector3{150, 0, 0}))
        << "no shift once the game-over screen showed";
}

TEST_F(WorldShiftTest, ABorderAreaWrapsThePlayerOnTheAxesItIsSetTo) {
    struct Case {
        BorderTeleporter::TeleporterAxis axis;
        Vector2 leaveAt;
        Vector2 expected;
        bool scaled = false;  // a 1 m box scaled to 40 m, as the chunk layouts place it
    };
    // The area reaches from -20 to 20, so leaving at x = -20.5 adds 40 and arrives at 19.5. With
    // Vertical the same x is left alone, and y = 3 is inside, so nothing moves.
    const Case cases[] = {
        {BorderTeleporter::TeleporterAxis::Horizontal, {-20.5f, 3}, {19.5f, 3}},
        {BorderTeleporter::TeleporterAxis::Horizontal, {20.5f, 3}, {-19.5f, 3}},
        {BorderTeleporter::TeleporterAxis::Vertical, {-20.5f, 3}, {-20.5f, 3}},
        {BorderTeleporter::TeleporterAxis::Both, {-20.5f, 20.5f}, {19.5f, -19.5f}},
        {BorderTeleporter::TeleporterAxis::Both, {-20.5f, 20.5f}, {19.5f, -19.5f}, true},
    };
    for (const Case& c : cases) {
        SceneObject* area = world->CreateObject("Area");
        area->SetActive(false);
        area->AddComponent<BoxCollider2D>()->SetSize(c.scaled ? Vector2{1, 1} : Vector2{40, 40});
        if (c.scaled) area->transform.SetLocalScale({40, 40, 1});
        auto* border = area->AddComponent<BorderTeleporter>();
        border->teleporterAxis = c.axis;
        area->SetActive(true);
        Frames(1);
        Vector3 leave{c.leaveAt.x, c.leaveAt.y, 0};
        Vector3 arrive = leave + border->WrapOffset(leave);
        EXPECT_EQ(arrive, (Vector3{c.expected.x, c.expected.y, 0}));
        world->Destroy(area);
        Frames(1);
    }
}

TEST_F(WorldShiftTest, ATeleporterDropsThePlayerAtItsPointOrOneOfThem) {
    for (int points : {1, 3}) {
        SceneObject* pad = world->CreateObject("Pad");
        pad->SetActive(false);
        pad->transform.SetPosition({0, 10, 0});
        pad->layer = 11;
        pad->AddComponent<CircleCollider2D>()->SetRadius(1);
        pad->GetComponent<CircleCollider2D>()->SetIsTrigger(true);
        auto* teleporter = pad->AddComponent<Teleporter>();
        std::vector<Vector3> drops;
        for (int i = 0; i < points; ++i) {
            SceneObject* d = world->CreateObject("Drop");
            d->transform.SetPosition({30.0f + 10 * i, 10, 0});
            teleporter->dropPoints.emplace_back(d);
            drops.push_back(d->transform.Position());
        }
        pad->SetActive(true);
        std::set<float> landed;
        // If the three points are equally likely, the chance of all twenty tries landing on the
        // same one is 1 in 3 to the power of 19, so bad luck practically cannot fail the test.
        for (int tries = 0; tries < 20; ++tries) {
            MovePlayer({0, 10});
            Frames(1);
            Vector3 at = player->transform.Position();
            landed.insert(at.x);
            // Leaves the pad again, so that the next try is a new entry into the trigger.
            MovePlayer({0, 0});
        }
        if (points == 1)
            EXPECT_EQ(landed, std::set<float>{30.0f});
        else
            EXPECT_GT(landed.size(), 1u) << "a point drawn each time";
        world->Destroy(pad);
        Frames(1);
    }
}

// Crossing the area's border takes the creatures within 15 units of the player along, and no others.
TEST_F(WorldShiftTest, OnlyCreaturesNearThePlayerTravelAcrossABorder) {
    constexpr int kFishLayer = 24;
    auto makeFish = [&](Vector2 at) {
        SceneObject* o = world->CreateObject("Fish");
        o->layer = kFishLayer;
        o->transform.SetPosition({at.x, at.y, 0});
        o->SetActive(false);
        o->AddComponent<Rigidbody2D>()->SetGravityScale(0);
        o->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        Fish* fish = o->AddComponent<Fish>();
        // With no gravity and no wandering, a change of x beyond the tolerance has to come from
        // the border.
        fish->wanderSpeed = 0;
        o->SetActive(true);
        return o;
    };
    SceneObject* area = world->CreateObject("Area");
    area->SetActive(false);
    area->AddComponent<BoxCollider2D>()->SetSize({40, 40});
    area->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    auto* border = area->AddComponent<BorderTeleporter>();
    border->teleportableAnimals = 1 << kFishLayer;
    area->SetActive(true);
    MovePlayer({19, 0});
    Frames(2);
    SceneObject* near = makeFish({8, 3});  // 12.9 from where the player leaves
    SceneObject* far = makeFish({3, -2});  // 17.9 from it
    Frames(2);
    const float nearX = near->transform.Position().x, farX = far->transform.Position().x;
    // x = 21 is past the right edge at 20, so the player is wrapped by -40 to about -19. The near
    // fish goes from 8 to about -32. The far one at x = 3 is more than 15 units from the player's
    // new place as well, so it is out of reach on both sides.
    MovePlayer({21, 0});
    Frames(3);
    EXPECT_NEAR(player->transform.Position().x, -19.0f, 0.6f) << "wrapped to the other side";
    EXPECT_NEAR(near->transform.Position().x, nearX - 40.0f, 0.3f) << "within 15 units: travels along";
    EXPECT_NEAR(far->transform.Position().x, farX, 0.3f) << "beyond 15 units: stays";
}
