/*
 * Builds the small game scene that the player tests run in. SetUp prepares the content and an
 * empty world; a test then calls MakeScene, which wires camera, hub, egg, player and optional
 * roster together and steps the world until the life has started. The helpers that act on the
 * player work only after that.
 */
#include "PlayerFixture.h"

#include "engine/ui/UILabel.h"

#include "engine/anim/AnimatorController.h"
#include "engine/services/GameServices.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "tests/support/TestTypes.h"

namespace fs = std::filesystem;
using namespace engine;

namespace playertest {

TEST_COMPONENTS(TestDisplay, TestParasite);

void TestParasite::Reflect(TypeBuilder<TestParasite>& t) {
    // The message name has to match the one sent when parasites are cleared, or `detached` would
    // stay empty.
    t.Message("Detach", &TestParasite::Detach);
}

void PlayerTest::SetUp() {
    UseOwnContent({"database", "services", "animators", "physics"});
    // Templates are linked separately from the folders above, and tests add files of their own
    // beside them.
    LinkContentFiles("templates");
    AchievementsIds::Load();
    world = std::make_unique<World>();
}

void PlayerTest::TearDown() {
    // The hub's listeners capture this fixture, so the world goes while the fixture is still
    // whole.
    world.reset();
}

void PlayerTest::WriteFile(const fs::path& relative, const std::string& text) {
    WriteContent(relative, text);
}

void PlayerTest::MakeScene(const char* database) {
    SceneObject* cam = world->CreateObject("Main Camera");
    cam->tag = "MainCamera";
    cam->transform.SetPosition({0.0f, 0.0f, -10.0f});
    cam->AddComponent<Camera>();
    camera = cam->AddComponent<GameCamera>();

    SceneObject* manager = world->CreateObject("Manager");
    manager->tag = "GameManager";
    // Kept inactive until its components and the score label are in place, so that none starts
    // with a half-built hub.
    manager->SetActive(false);
    tutorial = manager->AddComponent<TutorialManager>();
    // The test's display first: the player asks the first one on the hub's object.
    display = manager->AddComponent<TestDisplay>();
    ui = manager->AddComponent<UserInterfaceController>();
    ui->SetEnabled(false);  // no windows: the player's tests drive the run themselves
    ui->scoreLbl = world->CreateObject("Score")->AddComponent<UILabel>();
    hub = manager->AddComponent<GameManager>();
    manager->SetActive(true);
    // Added before the first frame, so the new game that starts during the frames below is
    // counted.
    hub->OnNewGame.Add([this] { ++newGames; });
    hub->OnGameOver.Add([this] { ++gameOvers; });

    SceneObject* eggObject = world->Instantiate("JellyEgg");
    ASSERT_NE(eggObject, nullptr);
    hub->Egg = eggObject;
    egg = eggObject->GetComponent<Egg>();

    player = world->Instantiate("Player");
    ASSERT_NE(player, nullptr);
    jelly = player->GetComponent<Jelly>();
    hub->Player = player;
    hub->PlayerScript = jelly;

    // Without a database there is no roster, and the player keeps its default values and has no
    // model or hood bone.
    if (database) {
        SceneObject* r = world->CreateObject("Roster");
        // The roster picks a jellyfish when it starts, so the database name and the player must be
        // set before it is activated.
        r->SetActive(false);
        roster = r->AddComponent<JellyfishManager>();
        roster->gameDatabase.name = database;
        roster->playerScript = jelly;
        r->SetActive(true);
    }
    // Two frames start the life; the third lets every Start run.
    Frames(3);
}

void PlayerTest::FreeFloating() {
    // Leaves the present velocity alone; a test that wants the body at rest must also set that to
    // zero.
    body()->SetDrag(0.0f);
    body()->SetGravityScale(0.0f);
    body()->SetAngularDrag(0.0f);
}

SceneObject* PlayerTest::Collider(const std::string& name, const std::string& tag, Vector2 at, float radius,
                                  bool trigger, Transform* parent) {
    SceneObject* o = world->CreateObject(name, parent);
    o->tag = tag;
    // `at` is a world position, even when the object has a parent.
    o->transform.SetPosition({at.x, at.y, 0.0f});
    auto* c = o->AddComponent<CircleCollider2D>();
    c->SetRadius(radius);
    c->SetIsTrigger(trigger);
    return o;
}

}  // namespace playertest
