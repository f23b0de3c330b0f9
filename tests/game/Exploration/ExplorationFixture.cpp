/*
 * Builds and drives the scene that the exploration tests share. MakeScene starts the saved-game
 * service first, then the toast, the hub with its managers, the egg and the player, and wires them
 * together before the hub is switched on. The other helpers work on that scene, so they need
 * MakeScene to have run. Saved reads the record in memory, while LocalTextOnDisk reads what has
 * reached the preferences file.
 */
#include "ExplorationFixture.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Application.h"
#include "engine/core/SceneLoader.h"
#include "engine/input/GestureRecognizer.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/UIRoot.h"
#include "game/InGame/Exploration/Discovery.h"
#include "game/InGame/GameManager.h"
#include "game/InGame/Player/Egg.h"
#include "game/InGame/Player/Jelly.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/GameSaving/GameSaver.h"
#include "game/Services/Localization/Localizer.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Encyclopedia/DiscoveryNotification.h"
#include "game/UI/Windows/UserInterfaceController.h"

namespace fs = std::filesystem;
using namespace engine;
using Deeplume::Services::GameSaving::GameSaver;
using Deeplume::Services::GameSaving::SavedGame;

namespace exploration {

void ExplorationTest::SetUp() {
    Application::SetVersion("1.3.0");
    AchievementsIds::Load();
}

void ExplorationTest::TearDown() {
    // The fixture's raw pointers refer to objects of this world and are not reset, so nothing may
    // use them after this.
    world.reset();
}

void ExplorationTest::MakeScene(const std::string& storedRecord) {
    // The record has to be in the preferences before GameSaver starts, because that is when it is
    // looked for. An empty string leaves the preferences as they are.
    if (!storedRecord.empty()) {
        PlayerPrefs::SetString("Autosave_V2", storedRecord);
        ASSERT_TRUE(PlayerPrefs::Save());
    }
    world = std::make_unique<World>();
    SceneObject* service = world->CreateObject("GameSaver");
    // The object stays off while the component is added, so the service starts on activation and
    // not halfway through the setup.
    service->SetActive(false);
    saver = service->AddComponent<GameSaver>();
    service->SetActive(true);
    world->Step(kFrame);
    // One frame must be enough for the service to load; the next statement already writes to its
    // record.
    ASSERT_TRUE(saver->Ready());
    // A player past the intro tutorial, where discoveries count.
    saver->CurrentSavedGame().SaveTutorial("Intro");

    SceneObject* ui = world->CreateObject("Discovery UI");
    ui->AddComponent<UIRoot>();
    toastObject = world->Instantiate("DiscoveryNotification", {}, Quaternion::identity(), &ui->transform);
    ASSERT_NE(toastObject, nullptr);
    toast = toastObject->GetComponent<DiscoveryNotification>();

    SceneObject* hubObject = world->CreateObject("Manager");
    hubObject->tag = "GameManager";
    // Kept off until every component is added and every reference is set. Activating it earlier
    // would start the managers without toast, egg or player.
    hubObject->SetActive(false);
    tutorial = hubObject->AddComponent<TutorialManager>();
    hubObject->AddComponent<UserInterfaceController>();
    hubObject->AddComponent<Localizer>();
    hub = hubObject->AddComponent<GameManager>();
    // Open water: a start chunk's own plants and creatures would be discoveries of their own.
    hub->loadStartChunk = false;
    manager = hubObject->AddComponent<ExplorationManager>();
    manager->discoveryNotification = toast;
    manager->kohatoraAtlas = "Kohatora";
    // Only these four letters get an atlas here. A test that shows lifeforms with other initials
    // has to assign theirs itself.
    for (std::string* letter : {&manager->animalAtlases.LetterM, &manager->animalAtlases.LetterH,
                                &manager->animalAtlases.LetterK, &manager->animalAtlases.LetterA})
        *letter = "TestLifeforms";

    SceneObject* egg = world->Instantiate("JellyEgg");
    ASSERT_NE(egg, nullptr);
    hub->Egg = egg;
    player = world->Instantiate("Player");
    ASSERT_NE(player, nullptr);
    jelly = player->GetComponent<Jelly>();
    jelly->Egg = egg->GetComponent<Egg>();
    hub->Player = player;
    hub->PlayerScript = jelly;
    // Switched on last, now that the references are complete; the three frames after it let the
    // components start and settle.
    hubObject->SetActive(true);
    Frames(3);
}

// Passes an upward swipe straight to the player's handler, with no touch input involved, and waits
// 36 frames for the hatching. The player ends up pinned at the origin, wherever the swipe had
// carried it.
void ExplorationTest::Hatch() {
    SwipeGesture g;
    g.vector = {0.0f, 1.0f};
    jelly->OnSwipeEnd(g);
    Seconds(0.6f);
    PutPlayerAt({0.0f, 0.0f});
}

// Gravity and leftover velocity are cleared and the body made kinematic, so the player stays at
// the given point while frames run.
void ExplorationTest::PutPlayerAt(Vector2 at) {
    auto* body = player->GetComponent<Rigidbody2D>();
    body->SetGravityScale(0.0f);
    body->SetVelocity({0.0f, 0.0f});
    body->SetBodyType(RigidbodyType2D::Kinematic);
    player->transform.SetPosition({at.x, at.y, 0.0f});
}

Discovery* ExplorationTest::Marker(const std::string& lifeform, Vector2 at, int method, bool active) {
    SceneObject* o = world->CreateObject("Marker " + lifeform);
    o->transform.SetPosition({at.x, at.y, 0.0f});
    // The marker is set up while its object is off, so it never wakes without its lifeform and
    // method. With `active` false it stays off and the caller enables it later.
    o->SetActive(false);
    auto* marker = o->AddComponent<Discovery>();
    marker->selectedLifeform = lifeform;
    marker->discoveryMethod = static_cast<Discovery::DiscoveryMethod>(method);
    if (method == static_cast<int>(Discovery::DiscoveryMethod::Self)) o->layer = 3;
    if (active) o->SetActive(true);
    return marker;
}

// Returns a reference to the service's own record, so changes made through it affect the running
// game.
SavedGame& ExplorationTest::Saved() const {
    return saver->CurrentSavedGame();
}

std::string ExplorationTest::LocalTextOnDisk() const {
    std::ifstream in(dir / "preferences.json");
    std::stringstream s;
    s << in.rdbuf();
    if (s.str().empty()) return {};
    // With exceptions turned off, broken JSON gives a discarded value that is not an object, so it
    // ends as an empty string, just like a missing file or a missing key.
    nlohmann::json j = nlohmann::json::parse(s.str(), nullptr, false);
    return j.is_object() && j.contains("Autosave_V2") ? j["Autosave_V2"].get<std::string>() : std::string();
}

}  // namespace exploration
