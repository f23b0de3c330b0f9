/*
 * Tests how a World runs its objects: the order of component hooks, deferred destruction,
 * references, messages, lookups, reparenting and cloning. Recorder components write their hooks
 * into the Journal as "object.hook" lines, and the tests compare that list after activating,
 * destroying or stepping. The Journal is shared by the whole process, so the fixture clears it
 * before each test, while the World is new each time. Several tests add components to an inactive
 * object first, so that activation happens at one chosen moment.
 */
#include <gtest/gtest.h>

#include "TestComponents.h"
#include "engine/core/Log.h"

using namespace engine;
using coretest::Journal;
using coretest::Recorder;

namespace {
constexpr float kFrame = 1.0f / 60.0f;

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Journal::Clear(); }
    World world;
};
}  // namespace

TEST_F(LifecycleTest, HooksRunInEngineOrderParentsFirst) {
    SceneObject* parent = world.CreateObject("P");
    SceneObject* child = world.CreateObject("C", &parent->transform);
    // Switched off before the components are added, so both wait and are awoken together by one
    // SetActive.
    parent->SetActive(false);
    parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    EXPECT_TRUE(Journal::Lines().empty()) << "nothing is awoken on an inactive object";

    parent->SetActive(true);
    world.Step(kFrame);
    // Awake and OnEnable run as a pair for each object, parent before child. Start comes only
    // after the whole hierarchy is enabled, so a Start may rely on the other objects being awake.
    std::vector<std::string> expected{"P.Awake", "P.OnEnable", "C.Awake", "C.OnEnable", "P.Start", "C.Start"};
    EXPECT_EQ(Journal::Lines(), expected);

    Journal::Clear();
    world.Destroy(parent);
    EXPECT_TRUE(Journal::Lines().empty()) << "destruction waits for the end of the frame";
    world.Step(kFrame);
    // All objects are disabled before the first is destroyed, so an OnDisable still finds its
    // relatives in place.
    expected = {"P.OnDisable", "C.OnDisable", "P.OnDestroy", "C.OnDestroy"};
    EXPECT_EQ(Journal::Lines(), expected);
}

TEST_F(LifecycleTest, DeactivationDuringTraversalIsRespected) {
    SceneObject* parent = world.CreateObject("P");
    SceneObject* child = world.CreateObject("C", &parent->transform);
    parent->SetActive(false);
    auto* p = parent->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    // The parent's OnEnable switches its child off: the child must never be enabled.
    p->onEnable = [child](Recorder&) { child->SetActive(false); };
    parent->SetActive(true);
    std::vector<std::string> expected{"P.Awake", "P.OnEnable"};
    // The child gets no Awake either, not just no OnEnable: activation looks at its state again
    // after the parent's hook. No Step is needed, since these hooks run inside SetActive.
    EXPECT_EQ(Journal::Lines(), expected);
    EXPECT_FALSE(child->activeInHierarchy());
}

TEST_F(LifecycleTest, DisabledComponentGetsNoUpdateButIsAwoken) {
    SceneObject* o = world.CreateObject("O");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    // Disabled while the object is inactive, so the component is already off when it is awoken.
    // Awake depends on the object alone; OnEnable and updates also need the component to be
    // enabled.
    r->SetEnabled(false);
    o->SetActive(true);
    world.Step(kFrame);
    EXPECT_EQ(r->updates, 0);
    std::vector<std::string> expected{"O.Awake"};
    EXPECT_EQ(Journal::Lines(), expected);
    r->SetEnabled(true);
    world.Step(kFrame);
    EXPECT_EQ(r->updates, 1);
}

TEST_F(LifecycleTest, RefReadsEmptyOnlyAfterDestruction) {
    SceneObject* o = world.CreateObject("O");
    auto* r = o->AddComponent<Recorder>();
    Ref<SceneObject> ro(o);
    Ref<Recorder> rc(r);
    // Destroy only marks the object. Both references, to the object and to its component, turn
    // empty in the Step that follows.
    world.Destroy(o);
    EXPECT_TRUE(ro) << "still there until the end of the frame";
    world.Step(kFrame);
    EXPECT_FALSE(ro);
    EXPECT_FALSE(rc);
    // A new object reusing the slot must not revive the old reference.
    SceneObject* again = world.CreateObject("N");
    EXPECT_FALSE(ro);
    // Even if the new object takes over the same place in memory, the old reference must not lead
    // to it.
    EXPECT_NE(ro.Get(), again);
}

TEST_F(LifecycleTest, MessagesWithAndWithoutReceivers) {
    SceneObject* o = world.CreateObject("O");
    auto* r = o->AddComponent<Recorder>();
    LogCapture log;
    EXPECT_TRUE(o->SendMessage("Stun"));
    EXPECT_EQ(r->stunned, 1);
    EXPECT_TRUE(o->SendMessage("Push", 3));  // an int reaches a float parameter
    EXPECT_FLOAT_EQ(r->lastArg, 3.0f);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);

    // The last argument says whether a receiver is required. With false, a missing receiver is
    // only reported through the return value; by default it is also logged as an error.
    EXPECT_FALSE(o->SendMessage("Magnetize", {}, false));
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << "an optional message is silent";
    EXPECT_FALSE(o->SendMessage("Magnetize"));
    EXPECT_EQ(log.Count(LogLevel::Error), 1) << "a required message without receiver is an error";
    EXPECT_EQ(r->stunned, 1);
}

TEST_F(LifecycleTest, FindsByTagNameAndType) {
    SceneObject* a = world.CreateObject("A");
    a->tag = "Player";
    SceneObject* b = world.CreateObject("B");
    b->AddComponent<Recorder>();
    b->SetActive(false);
    EXPECT_EQ(world.FindWithTag("Player"), a);
    // Lookups skip inactive objects unless asked with true. The type lookup follows the same rule
    // for components on inactive objects.
    EXPECT_EQ(world.Find("B"), nullptr);
    EXPECT_EQ(world.Find("B", true), b);
    EXPECT_EQ(world.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(world.FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(LifecycleTest, TransformKeepsWorldPoseWhenReparented) {
    SceneObject* p = world.CreateObject("P");
    p->transform.SetPosition({10, 0, 2});
    p->transform.SetEulerAngles({0, 0, 90});
    SceneObject* c = world.CreateObject("C");
    c->transform.SetPosition({10, 5, 2});
    // Changes the local pose so that the world pose stays. The offset from the parent is (0, 5,
    // 0); undoing the parent's 90 degree turn about z gives the local position (5, 0, 0).
    c->transform.SetParent(&p->transform);
    Vector3 local = c->transform.LocalPosition();
    EXPECT_NEAR(local.x, 5.0f, 1e-4);
    EXPECT_NEAR(local.y, 0.0f, 1e-4);
    EXPECT_NEAR(local.z, 0.0f, 1e-4);
    // Moves the parent to the origin of the plane. The local (5, 0, 0), turned by 90 degrees, is
    // (0, 5, 0), so the child lands at (0, 5, 2).
    p->transform.SetPosition({0, 0, 2});
    Vector3 w = c->transform.Position();
    EXPECT_NEAR(w.x, 0.0f, 1e-4);
    EXPECT_NEAR(w.y, 5.0f, 1e-4);
    EXPECT_NEAR(w.z, 2.0f, 1e-4) << "z survives reparenting";
    EXPECT_NEAR(c->transform.EulerAngles().z, 0.0f, 1e-3) << "the world rotation is kept";
    // World 0 minus the parent's 90 is -90, which is reported as 270.
    EXPECT_NEAR(c->transform.LocalEulerAngles().z, 270.0f, 1e-3);
}

TEST_F(LifecycleTest, CloneCopiesFieldsAndRemapsInnerReferences) {
    SceneObject* outside = world.CreateObject("Outside");
    SceneObject* root = world.CreateObject("Root");
    SceneObject* child = world.CreateObject("Child", &root->transform);
    auto* r = root->AddComponent<Recorder>();
    auto* c = child->AddComponent<Recorder>();
    r->label = "tuned";
    // Three kinds of reference are set up: to an object inside the copied hierarchy, to a
    // component inside it, and from the child to an object outside it. The first two must move to
    // the copies; the third has no copy and stays.
    r->target = Ref<SceneObject>(child);
    r->peer = Ref<Recorder>(c);
    c->target = Ref<SceneObject>(outside);

    SceneObject* clone = world.Instantiate(*root, {1, 2, 0}, Quaternion::identity());
    ASSERT_NE(clone, nullptr);
    auto* rc = clone->GetComponent<Recorder>();
    SceneObject* cloneChild =
        clone->transform.Find("Child") ? &clone->transform.Find("Child")->gameObject() : nullptr;
    // Fatal, because the checks below dereference the cloned child.
    ASSERT_NE(cloneChild, nullptr);
    EXPECT_EQ(rc->label, "tuned");
    EXPECT_EQ(rc->target.Get(), cloneChild) << "a reference inside the original points into the clone";
    EXPECT_EQ(rc->peer.Get(), cloneChild->GetComponent<Recorder>());
    EXPECT_EQ(cloneChild->GetComponent<Recorder>()->target.Get(), outside) << "outside references are kept";
    EXPECT_EQ(clone->transform.Position(), Vector3(1, 2, 0));
}
