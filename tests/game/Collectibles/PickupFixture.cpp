/*
 * Builds a small running game for pickup tests and gives them helpers to drive it. SetUp works in
 * a fixed order: configuration and achievement ids, the world, sign-in, the saver, then the hub
 * with egg and player, and last the hatching. Tests then place or spawn pickups, step frames, and
 * read back the wallet, the hub and the achievement steps.
 */
#include "PickupFixture.h"

#include <optional>

#include "engine/core/Application.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/pool/Pools.h"
#include "engine/services/GameServices.h"
#include "game/InGame/Exploration/ExplorationManager.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Egg.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/Data/Wallet.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/Localization/Localizer.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceController.h"

using namespace engine;

namespace pickups {

void PickupTest::SetUp() {
    Application::SetVersion("1.3.0");
    ASSERT_TRUE(GameServices::LoadConfiguration());
    ASSERT_TRUE(AchievementsIds::Load());
    world = std::make_unique<World>();
    std::optional<GameServicesStatus> signedIn;
    GameServices::SignInInteractively([&](GameServicesStatus s) { signedIn = s; });

    SceneObject* service = world->CreateObject("GameSaver");
    service->SetActive(false);
    auto* saver = service->AddComponent<Deeplume::Services::GameSaving::GameSaver>();
    service->SetActive(true);
    Frames(1);
    // A player past the intro tutorial (a test that needs it sets the tutorial's flags itself).
    saver->CurrentSavedGame().SaveTutorial("Intro");
    // The sign-in answer must have arrived by the frame stepped above: an optional that is still
    // empty compares unequal to Success and fails here.
    ASSERT_EQ(signedIn, GameServicesStatus::Success);

    SceneObject* hubObject = world->CreateObject("Manager");
    hubObject->tag = "GameManager";
    // Kept inactive while components are added and references set, so the hub wakes with its
    // exploration manager, egg and player already in place.
    hubObject->SetActive(false);
    tutorial = hubObject->AddComponent<TutorialManager>();
    hubObject->AddComponent<UserInterfaceController>();
    hubObject->AddComponent<Localizer>();
    hub = hubObject->AddComponent<GameManager>();
    hub->loadStartChunk = false;
    exploration = hubObject->AddComponent<ExplorationManager>();
    hub->explorationManager = exploration;
    SceneObject* egg = world->Instantiate("JellyEgg");
    ASSERT_NE(egg, nullptr);
    hub->Egg = egg;
    player = world->Instantiate("Player");
    ASSERT_NE(player, nullptr);
    jelly = player->GetComponent<Jelly>();
    jelly->Egg = egg->GetComponent<Egg>();
    hub->Player = player;
    hub->PlayerScript = jelly;
    hubObject->SetActive(true);
    Frames(3);

    // An upward swipe hatches the player; 0.6 s is 36 frames, by the end of which born must be
    // set, or the test does not go on.
    SwipeGesture g;
    g.vector = {0.0f, 1.0f};
    jelly->OnSwipeEnd(g);
    Seconds(0.6f);
    ASSERT_TRUE(jelly->born);
    jelly->lightDoesNotDeplete = true;
    Park();
    SetStars(0);
}

void PickupTest::Launch(Vector2 at, Vector2 velocity) {
    auto* body = player->GetComponent<Rigidbody2D>();
    body->SetBodyType(RigidbodyType2D::Dynamic);
    body->SetGravityScale(0.0f);
    body->SetDrag(0.0f);
    body->SetPosition(at);
    body->SetVelocity(velocity);
}

// The star tests put their stars near the origin, so 50 units below it no real contact interferes
// with the touches they call by hand.
void PickupTest::Park() {
    Launch({0.0f, -50.0f}, {0.0f, 0.0f});
}

SceneObject* PickupTest::Place(const std::string& templateName, Vector2 at, float angle) {
    return world->Instantiate(templateName, {at.x, at.y, 0.0f}, Quaternion::Euler(0.0f, 0.0f, angle));
}

SceneObject* PickupTest::SpawnLoose(const std::string& templateName, Vector2 at, float angle) {
    return Pool("LooseElements")
        .Spawn(templateName, {at.x, at.y, 0.0f}, Quaternion::Euler(0.0f, 0.0f, angle))
        .Get();
}

SpawnPool& PickupTest::Pool(const char* name) const {
    return Pools::Get(*world).Pool(name);
}

void PickupTest::SetStars(int balance) const {
    // Spending the whole balance first makes the result independent of what an earlier case left.
    Wallet::ConsumeStars(Wallet::Stars());
    Wallet::AddStars(balance);
}

// Yields -1 when the service returns no achievement for the id, which keeps that apart from one
// with zero steps.
int PickupTest::AchievementSteps(const std::string& id) {
    auto achievement = GameServices::Achievement(id);
    return achievement ? achievement->currentSteps : -1;
}

}  // namespace pickups
