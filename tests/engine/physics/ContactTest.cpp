/*
 * Plays out small scenes of balls, boxes and walls and checks which contact hooks fire, on whose
 * object, in what order and at which step. A test places its objects, attaches recorders, advances
 * the world and compares the journal's text lines with an expected list. The journal is shared by
 * the whole process, so a test empties it midway when only the lines of its next action matter.
 * Creation order is part of the expectations: where both sides hear an event, the one created
 * first is told first. The layer tests at the end of this group need no scene and check name
 * parsing and mask values directly.
 */
#include <gtest/gtest.h>

#include "PhysicsFixture.h"
#include "engine/core/Log.h"
#include "engine/physics/EdgeCollider2D.h"
#include "tests/support/TestTypes.h"

using namespace engine;
using namespace phystest;

TEST_COMPONENTS(phystest::ContactRecorder);

namespace {

using Lines = std::vector<std::string>;

TEST_F(PhysicsTest, TriggerPassEntersStaysAndExitsOnBothSides) {
    // The ball's edge starts at -1.5 and the zone's face is at -0.5, so the overlap begins after
    // about 1 m, or 5 steps. It ends once the centre is past 1.0, after about 15 steps. The 30
    // steps carry the ball 6 m, well clear of the zone.
    SceneObject* ball = Ball("Ball", {-2, 0});
    ball->AddComponent<ContactRecorder>();
    SceneObject* zone = Box("Zone", {0, 0}, {1, 1}, true);
    zone->AddComponent<ContactRecorder>();
    ball->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});  // 0.2 m a step: through the zone in ~10 steps
    Step(30);
    Lines expected{"Ball.TriggerEnter(Zone)", "Zone.TriggerEnter(Ball)", "Ball.TriggerExit(Zone)",
                   "Zone.TriggerExit(Ball)"};
    EXPECT_EQ(Without("Stay"), expected);
    // Stays come between the enter and the exit, one per side and step, never in the enter's step.
    auto& j = Journal();
    // Two enters, two stays and two exits are the least that makes the indexes below valid. The
    // third line from the end is the last stay, just before the pair of exits.
    ASSERT_GE(j.size(), 6u);
    EXPECT_EQ(j[2], "Ball.TriggerStay(Zone)");
    EXPECT_EQ(j[3], "Zone.TriggerStay(Ball)");
    EXPECT_EQ(j[j.size() - 3], "Zone.TriggerStay(Ball)");
}

TEST_F(PhysicsTest, CollisionEnterCarriesContactPointNormalAndRelativeVelocity) {
    // The gap is 2 m, from the ball's edge at -1.5 to the wall's face at 0.5. At 5 m/s the ball
    // covers 0.1 m a step and hits after about 20 of the 40 steps, which is why the contact point
    // is expected at x = 0.5.
    SceneObject* ball = Ball("Ball", {-2, 0});
    auto* rec = ball->AddComponent<ContactRecorder>();
    SceneObject* wall = Box("Wall", {1, 0}, {1, 4});
    wall->tag = "Walls";
    wall->layer = 8;
    auto* wallRec = wall->AddComponent<ContactRecorder>();
    ball->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
    Step(40);
    // Only the first line is compared, so the test says nothing about a rebound or a later exit.
    ASSERT_EQ(Without("Stay").front(), "Ball.CollisionEnter(Wall)");
    // The recorder copies the collision on enter and not on stay or exit, so these values still
    // describe the impact although many steps may have passed since.
    const Collision2D& c = rec->last;
    EXPECT_EQ(c.tag(), "Walls");
    EXPECT_EQ(c.layer(), 8);
    EXPECT_EQ(&c.gameObject(), wall);
    EXPECT_EQ(c.rigidbody(), nullptr) << "a collider without a body has none";
    EXPECT_EQ(c.otherRigidbody(), ball->GetComponent<Rigidbody2D>());
    // Has to hold before GetContact(0) is read below.
    ASSERT_GE(c.contactCount(), 1);
    EXPECT_NEAR(c.GetContact(0).point.x, 0.5f, 0.02f);
    EXPECT_NEAR(c.GetContact(0).normal.x, -1.0f, 1e-3f) << "normal points from the wall to the ball";
    // The value is the other side's velocity minus one's own: 0 - 5 = -5 as the ball hears it, and
    // 5 - 0 = 5 as the wall hears it. The normal flips sign between the two sides in the same way.
    EXPECT_NEAR(c.relativeVelocity().x, -5.0f, 0.01f)
        << "the wall's velocity relative to the ball, before impact";
    EXPECT_NEAR(wallRec->last.relativeVelocity().x, 5.0f, 0.01f);
    EXPECT_NEAR(wallRec->last.GetContact(0).normal.x, 1.0f, 1e-3f);
}

// A ball resting inside a trigger zone, then taken away in one of the ways objects leave play.
struct LeaveCase {
    const char* name;
    // Runs between two steps. The zone is passed in for the case that switches off its parent.
    std::function<void(World&, SceneObject* ball, SceneObject* zone)> leave;
    bool ballHearsExit;  // the ball's own object still active, so it is told too
    bool afterFrame;     // delivered at the end of the frame (deferred destruction)
};

// Runs one table of departures through the same scene. For a case, the two enters are confirmed
// first, then the departure happens, then the exits are compared, and two further steps must stay
// silent.
TEST_F(PhysicsTest, LeavingPlayDeliversTheExitsOwed) {
    std::vector<LeaveCase> cases = {
        {"disable collider",
         [](World&, SceneObject* b, SceneObject*) { b->GetComponent<Collider2D>()->SetEnabled(false); }, true,
         false},
        {"deactivate (despawn)", [](World&, SceneObject* b, SceneObject*) { b->SetActive(false); }, false,
         false},
        {"destroy", [](World& w, SceneObject* b, SceneObject*) { w.Destroy(b); }, false, true},
        {"destroy the collider",
         [](World& w, SceneObject* b, SceneObject*) { w.Destroy(b->GetComponent<Collider2D>()); }, true,
         true},
        // The collider stays, on a static body of its own, which no longer touches the static zone.
        {"disable the body",
         [](World&, SceneObject* b, SceneObject*) { b->GetComponent<Rigidbody2D>()->SetEnabled(false); },
         true, true},
        {"deactivate the zone's parent",
         [](World&, SceneObject*, SceneObject* z) { z->transform.Parent()->gameObject().SetActive(false); },
         true, false},
    };
    for (auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        // A fresh world per case keeps one departure from affecting the next. The fixture's SetUp
        // only prepared its own world, so gravity and the journal have to be reset here by hand.
        World w;
        w.System<Physics2D>().SetGravity({0, 0});
        Journal().clear();
        SceneObject* holder = w.CreateObject("Holder");
        // The zone hangs under a holder so that one case can deactivate it through its parent.
        // Neither object is moved after creation, so ball and zone overlap from the first step.
        SceneObject* zone = w.CreateObject("Zone", &holder->transform);
        zone->AddComponent<BoxCollider2D>()->SetIsTrigger(true);
        zone->AddComponent<ContactRecorder>()->recordStay = false;
        SceneObject* ball = w.CreateObject("Ball");
        ball->AddComponent<Rigidbody2D>();
        ball->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
        ball->AddComponent<ContactRecorder>()->recordStay = false;
        w.Step(w.time.fixedDeltaTime);
        // One enter for each side. Without them no exit would be owed and the rest of the case
        // would prove nothing.
        ASSERT_EQ(Journal().size(), 2u);
        Journal().clear();

        tc.leave(w, ball, zone);
        // Disabling the body is also in this group: the call itself delivers nothing, and the
        // exits arrive with the next step.
        if (tc.afterFrame) {
            EXPECT_TRUE(Journal().empty()) << "destruction waits for the end of the frame";
            w.Step(w.time.fixedDeltaTime);
        }
        // The case is recognised by the word "zone" in its name, which only the parent case
        // contains. A new case with that word in its name would take this branch, whatever it
        // does.
        bool zoneGone = std::string(tc.name).find("zone") != std::string::npos;
        Lines expected;
        if (zoneGone) {
            // The zone's own object is inactive here, so its recorder stays silent and only the
            // ball is told. The ballHearsExit flag is not consulted on this path.
            expected = {"Ball.TriggerExit(Zone)"};
        } else {
            // The zone's collider was created first: its side is told first.
            expected.push_back("Zone.TriggerExit(Ball)");
            if (tc.ballHearsExit) expected.push_back("Ball.TriggerExit(Zone)");
        }
        EXPECT_EQ(Journal(), expected);
        Journal().clear();
        w.Step(w.time.fixedDeltaTime);
        w.Step(w.time.fixedDeltaTime);
        EXPECT_TRUE(Journal().empty()) << "nothing more for a pair that has ended";
    }
}

// Switching a collider off and on between two steps must not cancel out. The exit and a second
// enter both have to appear, although the overlap looks unchanged from one step to the next.
TEST_F(PhysicsTest, ReenablingACollinderBeginsAgain) {
    SceneObject* zone = Box("Zone", {0, 0}, {2, 2}, true);
    zone->AddComponent<ContactRecorder>()->recordStay = false;
    // The ball has no recorder, so only the zone's side shows up in the journal.
    SceneObject* ball = Ball("Ball", {0, 0}, 0.2f);
    Step();
    auto* col = ball->GetComponent<Collider2D>();
    col->SetEnabled(false);
    col->SetEnabled(true);
    Step();
    Lines expected{"Zone.TriggerEnter(Ball)", "Zone.TriggerExit(Ball)", "Zone.TriggerEnter(Ball)"};
    EXPECT_EQ(Journal(), expected);
    EXPECT_TRUE(col->IsTouching(*zone->GetComponent<Collider2D>()));
}

TEST_F(PhysicsTest, HandlersMayChangeBodiesDuringDelivery) {
    // A dynamic ball meets a dynamic block; on the enter the ball turns kinematic (still colliding with a
    // dynamic body: the pair carries on without a spurious exit) and the block's handler makes itself
    // static (a static block and a kinematic ball no longer touch: one exit at the next step).
    SceneObject* ball = Ball("Ball", {-1.5f, 0}, 0.5f);
    auto* ballRec = ball->AddComponent<ContactRecorder>();
    SceneObject* block = Ball("Block", {0, 0}, 0.5f);
    auto* blockRec = block->AddComponent<ContactRecorder>();
    ball->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
    int kinematicSwitches = 0;
    // Changes the ball's body type while the event is still being delivered, before the block has
    // heard its own enter. The block must still get it, as the expected lines show.
    ballRec->onCollisionEnter = [&](ContactRecorder& r, const Collision2D&) {
        r.GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
        ++kinematicSwitches;
    };
    Step(25);
    // A count of one also shows that the type change did not make the ball hear a second enter.
    EXPECT_EQ(kinematicSwitches, 1);
    auto noStay = Without("Stay");
    Lines expected{"Ball.CollisionEnter(Block)", "Block.CollisionEnter(Ball)"};
    // Guards the iterator range below, which reads two entries.
    ASSERT_GE(noStay.size(), 2u);
    EXPECT_EQ(Lines(noStay.begin(), noStay.begin() + 2), expected) << "no exit when the pair still collides";

    Journal().clear();
    blockRec->onCollisionEnter = nullptr;
    // The pair is still touching when the block turns static. With the journal just cleared, the
    // two exits must be the only lines left once stays are filtered out.
    block->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Static);
    Step(3);
    expected = {"Ball.CollisionExit(Block)", "Block.CollisionExit(Ball)"};
    EXPECT_EQ(Without("Stay"), expected);
}

TEST_F(PhysicsTest, AHandlerEndingThePairSkipsTheOtherSidesEnter) {
    SceneObject* zone = Box("Zone", {0, 0}, {2, 2}, true);  // created first: its side is told first
    auto* zoneRec = zone->AddComponent<ContactRecorder>();
    zoneRec->recordStay = false;
    SceneObject* ball = Ball("Ball", {0, 0}, 0.2f);
    ball->AddComponent<ContactRecorder>()->recordStay = false;
    // The ball is switched off halfway through the delivery, after the zone's enter and before the
    // ball's. The zone has heard an enter and so gets its exit, while the ball hears neither.
    zoneRec->onTriggerEnter = [](ContactRecorder&, Collider2D& other) {
        other.gameObject().SetActive(false);
    };
    Step(3);
    Lines expected{"Zone.TriggerEnter(Ball)", "Zone.TriggerExit(Ball)"};
    EXPECT_EQ(Journal(), expected) << "the ball never heard the enter, so it owes itself no exit";
}

TEST_F(PhysicsTest, EventsReachTheBodysObjectForChildColliders) {
    SceneObject* player = world.CreateObject("Player");
    player->AddComponent<Rigidbody2D>();
    // The recorder sits on the object with the body, while the collider sits on the child. The
    // lines must therefore name Player, and Hood must not appear.
    player->AddComponent<ContactRecorder>()->recordStay = false;
    SceneObject* hood = world.CreateObject("Hood", &player->transform);
    // Puts the circle at (0, 2), in the middle of the zone. The player at the origin is outside
    // the zone and has no collider of its own.
    hood->transform.SetLocalPosition({0, 2, 0});
    hood->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
    SceneObject* zone = Box("Zone", {0, 2}, {1, 1}, true);
    (void)zone;
    Step();
    Lines expected{"Player.TriggerEnter(Zone)"};
    EXPECT_EQ(Journal(), expected);
    Journal().clear();
    hood->SetActive(false);  // a despawned parasite collider
    // No step lies between the deactivation and this check, so the exit has to be delivered inside
    // SetActive.
    expected = {"Player.TriggerExit(Zone)"};
    EXPECT_EQ(Journal(), expected);
}

// Follows one circle through a chain of changes: no body, a body on the parent, a local move, a
// moving parent, a scaled parent, and finally no parent. The stages build on each other, so the
// probe points depend on the order.
TEST_F(PhysicsTest, ChildCollidersFollowTheirObjectAndTheirBody) {
    SceneObject* parent = world.CreateObject("Parent");
    SceneObject* child = world.CreateObject("Child", &parent->transform);
    child->transform.SetLocalPosition({2, 0, 0});
    auto* circle = child->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.25f);
    Step();
    EXPECT_EQ(circle->attachedRigidbody(), nullptr) << "no body yet: a static body of its own";
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), circle);

    // The circle is attached as soon as the component is added, without a step in between.
    auto* rb = parent->AddComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    EXPECT_EQ(circle->attachedRigidbody(), rb) << "a body added later adopts the colliders below it";

    // The first probe shows that the shape has left its old place, the second that it has arrived
    // at the new one.
    child->transform.SetLocalPosition({0, 3, 0});
    Step();
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 3}), circle);

    rb->SetVelocity({1, 0});
    Step(50);  // one second
    EXPECT_NEAR(parent->transform.Position().x, 1.0f, 1e-3f);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 3}), circle);

    // Doubling the scale moves the child from y = 3 to y = 6 and its radius from 0.25 to 0.5. The
    // probe at y = 6.4 lies 0.4 above the centre, so it hits only if the radius has grown as well
    // as the position moved.
    parent->transform.SetLocalScale({2, 2, 1});  // shapes follow the scale
    Step();
    EXPECT_EQ(Physics2D::OverlapPoint({1, 6.4f}), circle);
    EXPECT_NEAR(circle->bounds().size().x, 1.0f, 1e-3f);
    circle->SetEnabled(false);
    EXPECT_NEAR(circle->bounds().size().x, 1.0f, 1e-3f) << "the same box from the shape while not simulated";
    EXPECT_NEAR(circle->bounds().center.y, 6.0f, 1e-3f);
    circle->SetEnabled(true);

    // The same probe still hits afterwards, so the circle keeps its world position and its doubled
    // size when it loses its parent.
    child->transform.SetParent(nullptr);  // out from under the body
    Step();
    EXPECT_EQ(circle->attachedRigidbody(), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({1, 6.4f}), circle);
}

TEST_F(PhysicsTest, LayerMatrixAndMasksAboveBit15) {
    // Layers 17 and 20: beyond Box2D's 16 category bits.
    SceneObject* zone = Box("Zone", {0, 0}, {2, 2}, true);
    zone->layer = 17;
    zone->AddComponent<ContactRecorder>()->recordStay = false;
    SceneObject* ball = Ball("Ball", {0, 0}, 0.2f);
    ball->layer = 20;
    // The two shapes overlap from the start, so an empty journal can only come from the ignored
    // layer pair.
    physics().IgnoreLayerCollision(17, 20);
    Step(2);
    EXPECT_TRUE(Journal().empty());
    EXPECT_EQ(physics().GetLayerCollisionMask(17) & (1u << 20), 0u);

    ball->layer = 21;  // layers are read live: a changed layer is filtered again
    Step(2);
    Lines expected{"Zone.TriggerEnter(Ball)"};
    EXPECT_EQ(Journal(), expected);
    // Going back to the ignored layer ends an overlap that is under way, and that counts as an
    // exit although nothing has moved.
    ball->layer = 20;
    Step(2);
    expected.push_back("Zone.TriggerExit(Ball)");
    EXPECT_EQ(Journal(), expected);

    // The mask 131072 is 1 << 17, the zone's layer. Both shapes cover the origin, so the mask
    // alone decides which one is found.
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f, 131072), zone->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f, 1 << 20), ball->GetComponent<Collider2D>());
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.1f, 1 << 3), nullptr);
}

TEST(PhysicsLayersTest, ParsesNamesAndAsymmetricRowsAsTheirIntersection) {
    // Builds a document with 32 slots, of which three are named. The empty names may repeat
    // without counting as duplicates, and looking up an empty name gives -1.
    nlohmann::json doc = {{"layers", nlohmann::json::array()}};
    for (int i = 0; i < 32; ++i)
        doc["layers"].push_back(i == 0 ? "Default" : i == 17 ? "Blocker" : i == 9 ? "Player" : "");
    // A row may mix layer names and numbers, or be the word "all". Blocker lists itself and 9, and
    // Player takes everything.
    doc["collisions"] = {{"Blocker", {"Blocker", 9}}, {"Player", "all"}};
    PhysicsLayers p;
    std::string err;
    ASSERT_TRUE(PhysicsLayers::Parse(doc, p, err)) << err;
    EXPECT_EQ(p.Find("Blocker"), 17);
    EXPECT_EQ(p.Find(""), -1);
    EXPECT_TRUE(p.Collides(17, 9));
    EXPECT_TRUE(p.Collides(9, 17));
    EXPECT_FALSE(p.Collides(17, 0)) << "the blocker's row leaves Default out, whatever Default says";
    EXPECT_FALSE(p.Collides(0, 17));
    // Default has no row of its own, and that does not hold it back: Player's "all" is enough for
    // the pair to collide.
    EXPECT_TRUE(p.Collides(0, 9));

    struct Bad {
        const char* what;
        std::function<void(nlohmann::json&)> spoil;
    };
    std::vector<Bad> bad = {
        {"31 names", [](nlohmann::json& d) { d["layers"].erase(31); }},
        {"unknown row", [](nlohmann::json& d) { d["collisions"]["Nope"] = "all"; }},
        {"unknown column", [](nlohmann::json& d) { d["collisions"]["Player"] = {"Nope"}; }},
        {"bad value", [](nlohmann::json& d) { d["collisions"]["Player"] = 3; }},
        {"duplicate name", [](nlohmann::json& d) { d["layers"][5] = "Player"; }},
    };
    for (auto& b : bad) {
        // Each case spoils its own copy, so the parse fails for one reason only and the valid
        // document stays intact for the next.
        nlohmann::json d = doc;
        b.spoil(d);
        PhysicsLayers out;
        EXPECT_FALSE(PhysicsLayers::Parse(d, out, err)) << b.what;
    }
}

TEST(PhysicsLayersTest, ContentFileNamesTheGameLayers) {
    // These numbers are fixed expectations: renumbering a layer breaks this test, as well as code
    // that uses literals such as 8 or 131072.
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Walls"), 8);
    EXPECT_EQ(LayerMask::NameToLayer("Player"), 9);
    EXPECT_EQ(LayerMask::GetMask("LifeformsBlocker"), 131072);
    // Several names are combined by OR: 1 << 8 is 256 and 1 << 9 is 512.
    EXPECT_EQ(LayerMask::GetMask("Walls", "Player"), 256 | 512);
    // The capture has to exist before the lookup, because the unknown name is reported during the
    // call. Such a name adds no bit to the mask.
    LogCapture log;
    EXPECT_EQ(LayerMask::GetMask("NoSuchLayer"), 0);
    EXPECT_TRUE(log.Contains("NoSuchLayer"));
    EXPECT_TRUE(LayerMask(-1).Contains(31)) << "bit 31 of a mask is layer 31";
}

TEST_F(PhysicsTest, WallsOfEdgesStopBodiesFromBothSides) {
    SceneObject* wall = world.CreateObject("Wall");
    // An edge has no inside, so both directions need a test. The balls come from opposite sides
    // and would travel 10 m in the 50 steps if nothing stopped them.
    wall->AddComponent<EdgeCollider2D>()->SetPoints({{0, -5}, {0, 5}});
    SceneObject* left = Ball("Left", {-2, 0}, 0.5f);
    SceneObject* right = Ball("Right", {2, 0}, 0.5f);
    left->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    right->GetComponent<Rigidbody2D>()->SetVelocity({-10, 0});
    Step(50);
    // Touching the line puts a ball's centre 0.5 from it. The limit of 0.45 allows 5 cm of
    // overlap.
    EXPECT_LT(left->transform.Position().x, -0.45f);
    EXPECT_GT(right->transform.Position().x, 0.45f);
}

}  // namespace

namespace {

TEST_F(PhysicsTest, SwitchingToTriggerEndsTheCollisionAndBeginsAnOverlap) {
    SceneObject* block = Box("Block", {0, 0}, {2, 2});
    block->AddComponent<ContactRecorder>()->recordStay = false;
    // The ball's edge is at 0.9 and the block's face at 1.0, so they already overlap by 0.1 and
    // the collision begins within the first steps.
    SceneObject* ball = Ball("Ball", {1.4f, 0}, 0.5f);  // resting against the block's side
    ball->GetComponent<Rigidbody2D>()->SetVelocity({-1, 0});
    Step(3);
    Lines expected{"Block.CollisionEnter(Ball)"};
    ASSERT_EQ(Journal(), expected);
    block->GetComponent<Collider2D>()->SetIsTrigger(true);
    // The exit is expected before another step runs, so SetIsTrigger itself must deliver it. The
    // matching trigger enter comes only with the next step.
    expected.push_back("Block.CollisionExit(Ball)");
    EXPECT_EQ(Journal(), expected) << "the collision it had ends at once";
    Step();
    expected.push_back("Block.TriggerEnter(Ball)");
    EXPECT_EQ(Journal(), expected);
    ball->GetComponent<Rigidbody2D>()->SetVelocity({-3, 0});  // the collision had stopped it
    // At 3 m/s, 60 steps cover 3.6 m, which takes the centre from about 1.5 to about -2.1, past
    // the block's far face at -1.
    Step(60);
    EXPECT_LT(ball->transform.Position().x, -1.0f) << "a trigger lets the ball through";
}

}  // namespace
