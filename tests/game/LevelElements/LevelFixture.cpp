#include "LevelFixture.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "engine/ui/UILabel.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceController.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

void LevelTest::SetUp() {
    UseOwnContent({"database", "services", "animators", "physics"});
    LinkContentFiles("templates");
    world = std::make_unique<World>();
    SceneObject* manager = world->CreateObject("Manager");
    manager->tag = "GameManager";
    manager->SetActive(false);
    manager->AddComponent<TutorialManager>();
    auto* ui = manager->AddComponent<UserInterfaceController>();
    ui->SetEnabled(false);
    ui->scoreLbl = world->CreateObject("Score")->AddComponent<UILabel>();
    hub = manager->AddComponent<GameManager>();
    hub->loadStartChunk = false;
    manager->SetActive(true);
    player = world->Instantiate("Player");
    ASSERT_NE(player, nullptr);
    jelly = player->GetComponent<Jelly>();
    hub->Player = player;
    hub->PlayerScript = jelly;
    Frames(3);
    // A hatched jellyfish in the middle of a run, held still unless a test pushes it.
    jelly->gameStarted = true;
    jelly->born = true;
    jelly->curEnergy = 100.0f;
    jelly->lightDoesNotDeplete = true;
    PlayerBody()->SetBodyType(RigidbodyType2D::Dynamic);
    PlayerBody()->SetGravityScale(0.0f);
}

SceneObject* LevelTest::MakeObject(const std::string& name, Vector3 at) {
    SceneObject* o = world->CreateObject(name);
    o->transform.SetPosition(at);
    return o;
}

SceneObject* LevelTest::MakeInactive(const std::string& name, Vector3 at) {
    SceneObject* o = MakeObject(name, at);
    o->SetActive(false);
    return o;
}

Rigidbody2D* LevelTest::MakeBody(const std::string& name, Vector3 at, float radius) {
    SceneObject* o = MakeObject(name, at);
    auto* body = o->AddComponent<Rigidbody2D>();
    body->SetGravityScale(0.0f);
    body->SetDrag(0.0f);
    o->AddComponent<CircleCollider2D>()->SetRadius(radius);
    return body;
}

SceneObject* LevelTest::MakeWall(Vector3 at, Vector2 size) {
    SceneObject* o = MakeObject("Rock", at);
    o->tag = "Wall";
    o->layer = 8;
    o->AddComponent<BoxCollider2D>()->SetSize(size);
    return o;
}

Rigidbody2D* LevelTest::PlayerBody() const {
    return player->GetComponent<Rigidbody2D>();
}

void LevelTest::Place(Rigidbody2D& body, Vector2 at) {
    body.SetPosition(at);
    body.WakeUp();
}

void LevelTest::MovePlayer(Vector3 to) {
    PlayerBody()->SetVelocity({});
    Place(*PlayerBody(), {to.x, to.y});
    Frames(1);
}

void LevelTest::Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kFrame);
}

void LevelTest::Seconds(float s) {
    Frames(static_cast<int>(s / kFrame + 0.5f));
}

int LevelTest::CountSpawned(const char* pool, const std::string& prefix) const {
    int n = 0;
    for (const SceneObject* o : Pools::Get(*world).Pool(pool).Spawned())
        if (o->name.rfind(prefix, 0) == 0) ++n;
    return n;
}
