#include <gtest/gtest.h>

#include <vector>

#include "LevelFixture.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Events/AchievementTrigger.h"
#include "game/InGame/Events/GenericTrigger.h"
#include "game/InGame/Events/ThresholdTrigger.h"
#include "game/InGame/Events/TriggerEvent.h"
#include "tests/support/TestTypes.h"

using namespace engine;

namespace {

// Notes every "Ping" it receives.
class Pinged : public Component {
public:
    int pings = 0;
    void Ping() { ++pings; }
    static void Reflect(TypeBuilder<Pinged>& t) { t.Message("Ping", &Pinged::Ping); }
};

}  // namespace

TEST_COMPONENTS(Pinged);

namespace {

class TriggersTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        MovePlayer({50, 0, 0});
    }
    // A trigger area of 2 x 2 m at the origin, inactive until the component has been set up.
    SceneObject* MakeArea() {
        SceneObject* o = MakeInactive("Area");
        auto* box = o->AddComponent<BoxCollider2D>();
        box->SetSize({2, 2});
        box->SetIsTrigger(true);
        return o;
    }
    void EnterAndLeave(Rigidbody2D& body) {
        Place(body, {0, 0});
        Frames(2);
        Place(body, {20, 20});
        Frames(2);
    }
};

template <typename T>
class MessageTriggerTest : public TriggersTest {};
using MessageTriggers = ::testing::Types<GenericTrigger, TriggerEvent>;
TYPED_TEST_SUITE(MessageTriggerTest, MessageTriggers);

TYPED_TEST(MessageTriggerTest, FiresOnceUnlessRepeatableAndIsArmedAgainWhenEnabled) {
    SceneObject* receiver = this->MakeObject("Receiver");
    auto* pinged = receiver->AddComponent<Pinged>();
    auto* hubPinged = this->hub->gameObject().template AddComponent<Pinged>();
    SceneObject* shown = this->MakeObject("Shown");
    SceneObject* hidden = this->MakeObject("Hidden");
    SceneObject* area = this->MakeArea();
    auto* t = area->AddComponent<TypeParam>();
    t->onlyPlayer = true;
    t->targetObject = receiver;
    t->targetFunction = "Ping";
    t->sendToGameManager = true;
    t->objectsToActivate.emplace_back(shown);
    t->objectsToDeactivate.emplace_back(hidden);
    area->SetActive(true);
    EXPECT_FALSE(shown->activeSelf()) << "switched to their waiting state when enabled";
    EXPECT_TRUE(hidden->activeSelf());

    Rigidbody2D* stranger = this->MakeBody("Stranger", {20, 20, 0});
    this->EnterAndLeave(*stranger);
    EXPECT_EQ(pinged->pings, 0) << "only the player sets it off";

    Rigidbody2D* playerBody = this->PlayerBody();
    this->EnterAndLeave(*playerBody);
    this->EnterAndLeave(*playerBody);
    EXPECT_EQ(pinged->pings, 1);
    EXPECT_EQ(hubPinged->pings, 1);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_FALSE(hidden->activeSelf());

    area->SetActive(false);
    area->SetActive(true);
    this->EnterAndLeave(*playerBody);
    EXPECT_EQ(pinged->pings, 2) << "armed again by its enabling";

    receiver->SendMessage("Reset");  // not the trigger's: nothing happens to it
    area->SendMessage("Reset");
    this->EnterAndLeave(*playerBody);
    EXPECT_EQ(pinged->pings, 3) << "armed again by the message";

    t->repeatable = true;
    area->SendMessage("Reset");
    this->EnterAndLeave(*playerBody);
    this->EnterAndLeave(*playerBody);
    EXPECT_EQ(pinged->pings, 5);
}

class ThresholdTest : public TriggersTest {
protected:
    ThresholdTrigger* MakeThreshold(int threshold) {
        SceneObject* area = MakeArea();
        auto* t = area->AddComponent<ThresholdTrigger>();
        t->threshold = threshold;
        t->targetObject = MakeObject("Receiver");
        pinged = t->targetObject->AddComponent<Pinged>();
        t->targetFunction = "Ping";
        area->SetActive(true);
        return t;
    }
    Pinged* pinged = nullptr;
};

TEST_F(ThresholdTest, FiresOnlyWithEnoughBodiesInsideAtOnce) {
    ThresholdTrigger* t = MakeThreshold(2);
    Rigidbody2D* a = MakeBody("A", {20, 0, 0});
    Rigidbody2D* b = MakeBody("B", {-20, 0, 0});
    EnterAndLeave(*a);
    Place(*b, {0.5f, 0});
    Frames(2);
    EXPECT_EQ(pinged->pings, 0) << "one at a time is not two";
    Place(*a, {-0.5f, 0});
    Frames(2);
    EXPECT_EQ(pinged->pings, 1);
    EXPECT_TRUE(t->triggered);
}

TEST_F(ThresholdTest, CountsBodiesNotCollidersAndABodyLeavesWithItsLastCollider) {
    ThresholdTrigger* t = MakeThreshold(2);
    // Two colliders on one body: one count.
    Rigidbody2D* twin = MakeBody("Twin", {20, 0, 0});
    SceneObject* tail = world->CreateObject("Tail", &twin->transform());
    tail->transform.SetLocalPosition({0.4f, 0, 0});
    tail->AddComponent<CircleCollider2D>()->SetRadius(0.2f);
    Place(*twin, {-0.3f, 0});
    Frames(2);
    EXPECT_EQ(t->enteredTransforms.size(), 1u);
    // Half of it leaves: it still counts.
    tail->SetActive(false);
    Frames(2);
    EXPECT_EQ(t->enteredTransforms.size(), 1u);

    // Two bodies under one parent: two counts.
    SceneObject* school = MakeObject("School", {20, 0, 0});
    for (float x : {-0.2f, 0.2f}) {
        SceneObject* fish = world->CreateObject("Fish", &school->transform);
        fish->transform.SetLocalPosition({x, 0, 0});
        fish->AddComponent<Rigidbody2D>()->SetGravityScale(0.0f);
        fish->AddComponent<CircleCollider2D>()->SetRadius(0.1f);
    }
    Place(*twin, {20, 20});
    Frames(2);
    EXPECT_TRUE(t->enteredTransforms.empty()) << "gone with its last collider";
    school->transform.SetPosition({0, 0.5f, 0});
    for (Transform* c : school->transform.Children()) {
        Vector3 p = c->Position();
        Place(*c->gameObject().GetComponent<Rigidbody2D>(), {p.x, p.y});
    }
    Frames(2);
    EXPECT_EQ(pinged->pings, 1);
}

TEST_F(TriggersTest, AnAchievementWatchReportsAfterItsFirstWaitNotAtOnce) {
    SceneObject* letter = MakeObject("Letter");
    letter->SetActive(false);
    SceneObject* area = MakeArea();
    auto* t = area->AddComponent<AchievementTrigger>();
    t->achievement = AchievementName::letterCleaner;
    t->ObjectsToDisable.emplace_back(letter);
    area->SetActive(true);
    Frames(2);
    EXPECT_FALSE(PlayerPrefs::GetBool("ALC")) << "not at once";
    Seconds(2.1f);
    EXPECT_TRUE(PlayerPrefs::GetBool("ALC")) << "after the first 2-s wait, kept for the next sign-in";
    EXPECT_FALSE(t->checkDisabledObjects);
}

TEST_F(TriggersTest, AnAchievementAreaReportsOnTheFirstEntryOnly) {
    SceneObject* area = MakeArea();
    auto* t = area->AddComponent<AchievementTrigger>();
    t->achievement = AchievementName::letterCleaner;
    area->SetActive(true);
    Rigidbody2D* anything = MakeBody("Anything", {20, 20, 0});
    EnterAndLeave(*anything);
    EXPECT_TRUE(t->triggered) << "any collider sets it off";
    EXPECT_TRUE(PlayerPrefs::GetBool("ALC"));
    PlayerPrefs::DeleteKey("ALC");
    EnterAndLeave(*anything);
    EXPECT_FALSE(PlayerPrefs::HasKey("ALC")) << "no second report";
}

}  // namespace
