/*
 * Builds the small world the prop tests share, with a hub object and a weightless player, and
 * steps it in fixed frames. Time passes only through Frames, which MovePlayer and Seconds call in
 * turn, so a test decides exactly how far the world has run.
 */
#include "PropsFixture.h"

#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceController.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

void PropsTest::SetUp() {
    UseOwnContent({"database", "services", "physics"});
    LinkContentFiles("templates");
    world = std::make_unique<World>();
    SceneObject* o = world->CreateObject("Manager");
    o->tag = "GameManager";
    // Off until its components are added and the hub knows the player, so that enabling finds them
    // all in place.
    o->SetActive(false);
    o->AddComponent<TutorialManager>();
    o->AddComponent<UserInterfaceController>();
    hub = o->AddComponent<GameManager>();
    hub->loadStartChunk = false;
    player = world->CreateObject("Player");
    player->tag = "Player";
    player->layer = 9;
    auto* body = player->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0);
    player->AddComponent<CircleCollider2D>()->SetRadius(0.33f);
    hub->Player = player;
    o->SetActive(true);
    // Assigned again after enabling, so that the hub holds this player whatever its start-up did
    // with the field.
    hub->Player = player;
    Frames(1);
}

SceneObject* PropsTest::MakeObject(const char* name, Vector3 at) {
    SceneObject* o = world->CreateObject(name);
    o->transform.SetPosition(at);
    return o;
}

void PropsTest::MovePlayer(Vector3 to) {
    // Goes through the body and drops z, then steps once so that the move takes effect. A test
    // that needs depth must set the transform itself.
    player->GetComponent<Rigidbody2D>()->SetPosition({to.x, to.y});
    Frames(1);
}

void PropsTest::Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kFrame);
}

void PropsTest::Seconds(float s) {
    // Rounds to the nearest whole frame: 1.1 s gives 66. Without the half, a quotient of 65.999
    // would be cut to 65.
    Frames(static_cast<int>(s / kFrame + 0.5f));
}
