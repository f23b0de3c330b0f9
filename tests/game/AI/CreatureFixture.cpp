/*
 * Builds the small running game the creature tests share, and lets them pass time and place
 * obstacles. Setup goes from camera and managers to egg and player, then hatches the jellyfish
 * with a swipe and pins it at the origin with a run in progress. Frames advances the world in
 * fixed steps, and RunUntil is built on it, so results don't depend on real time.
 */
#include "tests/game/AI/CreatureFixture.h"

#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/render/Camera.h"
#include "game/InGame/Camera/GameCamera.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceController.h"

using namespace engine;

namespace testsupport {

void CreatureWorld::SetUp() {
    AchievementsIds::Load();
    engine::Resources::SetGeneratedRoot({});  // the fish swim in open water, not in a start chunk
    world = std::make_unique<World>();
    // A fixed seed gives each test the same random sequence, so timings and choices repeat.
    Random::InitState(11);

    SceneObject* cam = world->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.SetPosition({0, 0, -10});
    cam->AddComponent<Camera>();
    cam->AddComponent<GameCamera>();
    SceneObject* manager = world->CreateObject("Manager");
    manager->tag = "GameManager";
    // Inactive until all three components are attached, so that none starts before its siblings
    // exist.
    manager->SetActive(false);
    manager->AddComponent<TutorialManager>();
    // No windows: the tests hatch the jellyfish at once, without the main menu opening the controls.
    manager->AddComponent<UserInterfaceController>()->SetEnabled(false);
    hub = manager->AddComponent<GameManager>();
    manager->SetActive(true);
    SceneObject* egg = world->Instantiate("JellyEgg");
    ASSERT_NE(egg, nullptr);
    hub->Egg = egg;
    player = world->Instantiate("Player");
    ASSERT_NE(player, nullptr);
    jelly = player->GetComponent<Jelly>();
    // The hub is handed the egg, the player and its script by hand, before the first frame, so
    // code reached from the hub finds them.
    hub->Player = player;
    hub->PlayerScript = jelly;
    Frames(3);
    SwipeGesture up;
    up.vector = {0, 1};
    jelly->OnSwipeEnd(up);
    Seconds(0.6f);
    jelly->lightDoesNotDeplete = true;
    // Hatching can leave the jellyfish moving. Gravity, speed and position are cleared so that it
    // rests at the origin, from which the tests measure distances.
    Body(player)->SetGravityScale(0);
    Body(player)->SetVelocity({0, 0});
    player->transform.SetPosition({0, 0, 0});
    Frames(1);
    // A fatal failure in SetUp makes the framework skip the test body, so no test runs without a
    // game in play.
    ASSERT_TRUE(hub->playing);
}

void CreatureWorld::Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kFrame);
}

// Tests the condition before each step and once after the last, so one that already holds costs no
// time. A limit shorter than a frame only tests it. The condition may be called many times, so
// side effects in it repeat.
bool CreatureWorld::RunUntil(const std::function<bool()>& condition, float limit) {
    for (int i = 0; i < static_cast<int>(limit / kFrame); ++i) {
        if (condition()) return true;
        Frames(1);
    }
    return condition();
}

SceneObject* CreatureWorld::StaticCollider(Vector2 at, int layer, float radius, const std::string& tag,
                                           bool trigger, Transform* parent) {
    SceneObject* o = world->CreateObject("Collider", parent);
    o->layer = layer;
    // An empty tag becomes "Untagged".
    o->tag = tag.empty() ? "Untagged" : tag;
    o->transform.SetPosition({at.x, at.y, 0});
    auto* c = o->AddComponent<CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return o;
}

SceneObject* CreatureWorld::Wall(Vector2 at, Vector2 size) {
    SceneObject* o = world->CreateObject("Rock");
    // Creatures see this as rock only if their obstacle mask includes layer 8.
    o->layer = 8;
    o->tag = "Wall";
    o->transform.SetPosition({at.x, at.y, 0});
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
}

}  // namespace testsupport
