/*
 * Builds a small game scene for the chunk tests: it writes chunk scenes as JSON into the test's
 * own content folder, creates the hub and a player body, and advances the world in fixed frames.
 * SetUp makes the world, and a test then calls MakeHub and MakePlayer before using the helpers
 * that read the hub or move the player, since those pointers are not checked.
 */
#include "ChunkFixture.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkLoader.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Connector.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceController.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}  // namespace

std::string LogText(const LogCapture& log) {
    std::string text;
    for (const auto& [level, line] : log.Lines()) text += line + "\n";
    return text;
}

void ChunkTest::SetUp() {
    UseOwnContent({"database", "services", "physics", "templates"});
    // A fixed seed makes random choices repeat from run to run.
    Random::InitState(11);
    // This flag is static, so it would carry over from one test to the next.
    Deeplume::WorldGeneration::Connector::sceneActivating = false;
    world = std::make_unique<World>();
}

void ChunkTest::TearDown() {
    // The world goes first, so whatever its objects do to the flag while being destroyed is reset
    // afterwards.
    world.reset();
    Deeplume::WorldGeneration::Connector::sceneActivating = false;
}

void ChunkTest::WriteScene(const std::string& name, const std::string& json) {
    WriteContent("scenes/" + name + ".json", json);
}

// `extra` is pasted right after the boundaries array, so it must begin with a comma when it is not
// empty. In the chunk's own frame the entry trigger spans y 3 to 5 and the exit trigger 18.6 to
// 19.8, just short of the connector at 20.
void ChunkTest::WriteDirectionalChunk(const std::string& name, float facing, const std::string& extra,
                                      const std::string& chunkObjectName) {
    // "U3" gives "3"; an empty name would make substr throw.
    std::string number = chunkObjectName.empty() ? name.substr(1) : chunkObjectName;
    WriteScene(name, R"({"objects":[{"name":")" + name + R"(","components":[{"type":"ChunkActivator"}],
      "children":[{"name":")" +
                         number + R"(","active":false,"layer":11,"rotation":[0,0,)" + std::to_string(facing) +
                         R"(],
        "components":[{"type":"Chunk","chunkType":0,"chunkBoundaries":[-10,0,20,20])" +
                         extra + R"(},
                      {"type":"BoxCollider2D","isTrigger":true,"size":[5,2],"offset":[0,4]}],
        "children":[{"name":"Exit","layer":11,"position":[0,20,0],
                     "components":[{"type":"Connector"},
                                   {"type":"BoxCollider2D","isTrigger":true,"size":[5,1.2],"offset":[0,-0.8]}]}]}]}]})");
}

void ChunkTest::WriteStartChunk(const std::string& name) {
    WriteScene(name, R"({"objects":[{"name":")" + name + R"(","layer":11,
      "components":[{"type":"Chunk","chunkType":20}],
      "children":[{"name":"Exit","layer":11,"position":[0,10,0],
                   "components":[{"type":"Connector"},
                                 {"type":"BoxCollider2D","isTrigger":true,"size":[5,1.2],"offset":[0,-0.8]}]}]}]})");
}

void ChunkTest::MakeHub(bool mustPlayTutorial, bool startChunk) {
    SceneObject* o = world->CreateObject("Manager");
    o->tag = "GameManager";
    // Kept inactive while it is assembled, so the components wake together, with both options
    // already set.
    o->SetActive(false);
    tutorial = o->AddComponent<TutorialManager>();
    tutorial->MustPlayIntroTutorial = mustPlayTutorial;
    o->AddComponent<UserInterfaceController>();
    hub = o->AddComponent<GameManager>();
    hub->loadStartChunk = startChunk;
    o->SetActive(true);
    world->Step(kFrame);
}

SceneObject* ChunkTest::MakePlayer(Vector2 at) {
    player = world->CreateObject("Player");
    player->tag = "Player";
    player->layer = 9;
    player->transform.SetPosition({at.x, at.y, 0});
    auto* body = player->AddComponent<Rigidbody2D>();
    // Without gravity the body stays where a test puts it.
    body->SetGravityScale(0);
    player->AddComponent<CircleCollider2D>()->SetRadius(0.33f);
    return player;
}

void ChunkTest::MovePlayer(Vector2 to) {
    // Moves the body, not the transform, and then steps the world so that physics can notice the
    // new place.
    player->GetComponent<Rigidbody2D>()->SetPosition(to);
    Frames(2);
}

void ChunkTest::Frames(int n) {
    for (int i = 0; i < n; ++i) world->Step(kFrame);
}

void ChunkTest::Seconds(float s) {
    // Adding a half rounds to the nearest frame: a quotient just under 30 for 0.5 s still gives 30
    // frames, not 29.
    Frames(static_cast<int>(s / kFrame + 0.5f));
}

Deeplume::WorldGeneration::ChunkLoader& ChunkTest::loader() const {
    return *hub->ChunkLoader();
}

std::vector<std::string> ChunkTest::ActiveNames() const {
    std::vector<std::string> names;
    // Entries that no longer refer to an object are skipped, so the result can be shorter than the
    // loader's list.
    for (const auto& r : hub->ChunkLoader()->ActiveChunks)
        if (r) names.push_back(r->name);
    return names;
}
