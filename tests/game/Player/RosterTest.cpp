/*
 * Tests how the roster picks a jellyfish, loads its model under the player and hands its
 * characteristics to `jelly`. The selection and the list of bought jellyfish are stored first,
 * because the roster reads them while MakeScene runs. Later tests switch models, use a roster with
 * broken entries, unlock a jellyfish and check that the database is shared. Results are read from
 * the roster, the player's children and the stored preferences.
 */
#include <string>
#include <vector>

#include "PlayerFixture.h"
#include "engine/anim/Animator.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "game/Services/Data/SharedGameDatabase.h"
#include "game/Services/GameSaving/GameSaver.h"

using namespace engine;
using Deeplume::Services::GameSaving::GameSaver;
using playertest::LogLines;
using playertest::PlayerTest;

namespace {

class RosterTest : public PlayerTest {
protected:
    void NewScene() {
        world.reset();
        // Clears the selection and the bought list together. Without it a jellyfish bought in one
        // case would still be owned in the next, and the "not bought" case would not fall back.
        PlayerPrefs::DeleteAll();
        world = std::make_unique<World>();
    }
    // The stored selection, and the jellyfish the saved game lists as bought.
    void Store(const std::string& selected, const std::vector<std::string>& unlocked) {
        // An empty name stands for a first start, where the key is absent rather than present with
        // an empty value.
        if (selected.empty())
            PlayerPrefs::DeleteKey("SelectedJellyfish");
        else
            PlayerPrefs::SetString("SelectedJellyfish", selected);
        for (const auto& name : unlocked) GameSaver::Instance()->SaveJellyfish(name, true);
    }
    SceneObject* Model(const std::string& name) const {
        // Returns null when the player has no child of that name, which is how a test sees that a
        // model was not loaded.
        Transform* t = player->transform.Find(name);
        return t ? &t->gameObject() : nullptr;
    }
};

}  // namespace

TEST_F(RosterTest, EachJellyfishBringsItsModelAndCharacteristics) {
    // A separate copy, read directly, supplies the expected values, so the checks follow the
    // database when its numbers change.
    GameDatabase db;
    ASSERT_TRUE(db.LoadFromContent("database"));
    for (const Jellyfish& j : db.jellyfishes) {
        SCOPED_TRACE(j.name);
        NewScene();
        // It must be listed as bought too, or the roster would fall back to the first jellyfish.
        Store(j.name, {j.name});
        MakeScene("database");
        ASSERT_NE(roster->selectedJellyfish, nullptr);
        EXPECT_EQ(roster->selectedJellyfish->name, j.name);

        // Characteristics are offsets around 0, where the jellyfish keeps the base values. A
        // lifetime of 0.5, for example, gives a drain of 3 - 1 = 2 and a poisoned drain of 6 - 1 =
        // 5; a resistance of 0.5 gives a damage factor of 0.75.
        float scale = 1.0f + 0.2f * j.size;
        EXPECT_NEAR(player->transform.LocalScale().x, scale, 1e-5f);
        EXPECT_FLOAT_EQ(jelly->swimSpeed, 6.0f + j.speed);
        EXPECT_FLOAT_EQ(jelly->jellyfishResistanceFactor, 1.0f - 0.5f * j.resistance);
        EXPECT_FLOAT_EQ(jelly->jellyfishLightRange, 7.0f + 2.0f * j.brightness);
        // Energy is still full at this point, so the lamp shows its whole range.
        EXPECT_FLOAT_EQ(jelly->pointLight->range, 7.0f + 2.0f * j.brightness);
        EXPECT_FLOAT_EQ(jelly->lightDepletionRate, 3.0f - 2.0f * j.lifetime);
        EXPECT_FLOAT_EQ(jelly->jellyfishPoisonLightDepletionRate, 6.0f - 2.0f * j.lifetime);
        EXPECT_EQ(jelly->poisonImmunity, j.poisonImmunity);
        EXPECT_FLOAT_EQ(jelly->thisCircleCollider2D->offset().y, j.name == "Manawanui" ? 0.18f : 0.05f);

        SceneObject* model = Model(j.name);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(jelly->jellyfish.Get(), model);
        EXPECT_EQ(jelly->animator.Get(), model->GetComponent<Animator>());
        ASSERT_TRUE(jelly->jellyfishRenderer);
        EXPECT_EQ(jelly->jellyfishRenderer->gameObject().name, "Jellyfish");
        ASSERT_TRUE(jelly->hoodTransform);
        EXPECT_EQ(jelly->hoodTransform->name, "Hood_Mid");
        const std::string parent = jelly->hoodTransform->transform.Parent()->gameObject().name;
        // The hood bone sits directly under the model's root in one jellyfish and under "Armature"
        // in the others, so the lookup has to cope with both layouts.
        EXPECT_EQ(parent, j.name == "Karumoana" ? j.name : std::string("Armature"));
    }
}

TEST_F(RosterTest, TheLightShrinksWithTheEnergy) {
    MakeScene("database");
    Hatch();
    jelly->inLightZone = true;  // no drain while measuring
    Frames(1);
    EXPECT_FLOAT_EQ(jelly->pointLight->range, jelly->jellyfishLightRange);
    jelly->curEnergy = 50.0f;
    Frames(1);
    // Full darkness would take 3 units off the range, so half the light takes 1.5, whatever the
    // jellyfish's own range is.
    EXPECT_FLOAT_EQ(jelly->pointLight->range, jelly->jellyfishLightRange - 1.5f);
}

TEST_F(RosterTest, AnUnknownOrLockedSelectionFallsBackToTheFirstJellyfish) {
    struct Case {
        const char* what;
        std::string stored;
        std::vector<std::string> unlocked;
        std::string selected;
    };
    // The last case lists the unknown name as bought, so that only the database lookup can turn it
    // down. In the third, the name is known and only the purchase is missing.
    const Case cases[] = {
        {"first start", "", {}, "Karumoana"},
        {"a bought jellyfish", "Rimakopi", {"Rimakopi"}, "Rimakopi"},
        {"a jellyfish not bought (the saved game was replaced)", "Rimakopi", {}, "Karumoana"},
        {"a name the database does not know", "../Player", {"../Player"}, "Karumoana"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NewScene();
        Store(c.stored, c.unlocked);
        MakeScene("database");
        ASSERT_NE(roster->selectedJellyfish, nullptr);
        EXPECT_EQ(roster->selectedJellyfish->name, c.selected);
        // The fallback is also written back, replacing the stored name that could not be used.
        EXPECT_EQ(PlayerPrefs::GetString("SelectedJellyfish"), c.selected);
        // One model means that the choice was settled before loading, with no rejected jellyfish
        // loaded on the way.
        EXPECT_EQ(roster->loadedJellyfishes.size(), 1u);
        EXPECT_NE(Model(c.selected), nullptr);
    }
}

TEST_F(RosterTest, SwitchingBackAndForthLoadsEachModelOnce) {
    MakeScene("database");
    roster->SwitchJellyfish(std::string("Kirimiru"));
    // The new characteristics apply at once, without a frame in between: 6 + 0.7.
    EXPECT_FLOAT_EQ(jelly->swimSpeed, 6.7f);
    roster->SwitchJellyfish(*roster->GetJellyfishByName("Karumoana"));
    Frames(1);

    ASSERT_EQ(roster->loadedJellyfishes.size(), 2u);
    // Seven children in all: five emitters, the model loaded at the start and the one from the
    // first switch. Switching back must reuse the first model, or there would be eight.
    EXPECT_EQ(player->transform.ChildCount() - 5, 2) << "the emitters and two models";
    SceneObject* a = Model("Karumoana");
    SceneObject* b = Model("Kirimiru");
    ASSERT_TRUE(a && b);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    // Hiding the old model isn't enough: model, animator and renderer must all point into the
    // active one, or the player would go on driving a hidden jellyfish.
    EXPECT_EQ(jelly->jellyfish.Get(), a);
    EXPECT_EQ(jelly->animator.Get(), a->GetComponent<Animator>());
    EXPECT_EQ(&jelly->jellyfishRenderer->gameObject(), &a->transform.Find("Jellyfish")->gameObject());
    EXPECT_EQ(PlayerPrefs::GetString("SelectedJellyfish"), "Karumoana");
    EXPECT_FLOAT_EQ(jelly->swimSpeed, 6.0f);
}

TEST_F(RosterTest, AMissingModelOrRendererIsReportedAndThePlayerStillPlays) {
    // A roster whose first jellyfish has no model, and one whose model lacks its "Jellyfish" child.
    GameDatabase real;
    ASSERT_TRUE(real.LoadFromContent("database"));
    // Ghost comes first because, with nothing stored, the roster takes the first entry. The real
    // jellyfish follow with only their name and key.
    nlohmann::json list = nlohmann::json::array();
    list.push_back({{"name", "Ghost"}, {"localizationKey", "Jellyfish_Ghost"}});
    list.push_back({{"name", "Hollow"}, {"localizationKey", "Jellyfish_Hollow"}});
    for (const Jellyfish& j : real.jellyfishes)
        list.push_back({{"name", j.name}, {"localizationKey", j.localizationKey}});
    WriteFile("roster/jellyfishes.json", nlohmann::json{{"jellyfishes", list}}.dump());
    // The database is read as a whole folder, so the other files are linked in from the real one.
    // WriteFile has to come first, since creating a symlink doesn't create the folder it goes in.
    for (const char* f : {"abilities.json", "lifeforms.json", "kohatora.json"})
        std::filesystem::create_symlink(RealContent() / "database" / f, ContentDir() / "roster" / f);
    WriteFile(
        "templates/Jellyfish/Hollow.json",
        R"({"objects":[{"name":"Hollow","components":[{"type":"Animator","controller":"Jellyfish"}]}]})");

    // Must listen before MakeScene, because the missing model is reported while the scene starts.
    LogLines log;
    MakeScene("roster");
    EXPECT_TRUE(log.HasError("Jellyfish/Ghost")) << testing::PrintToString(log.errors);
    // The selection stands even though no model could be loaded for it, so a selected jellyfish
    // doesn't imply a model on the player.
    EXPECT_EQ(roster->selectedJellyfish->name, "Ghost");
    EXPECT_FALSE(jelly->jellyfish);
    Hatch();
    EXPECT_TRUE(jelly->born);
    EXPECT_GT(Velocity().y, 0.0f);

    roster->SwitchJellyfish(std::string("Hollow"));
    EXPECT_TRUE(log.HasError("No Jellyfish child on LoadJellyfish for Renderer."));
    // The missing child costs only what depends on it: the animator is found, while renderer and
    // hood stay null.
    EXPECT_TRUE(jelly->animator);
    EXPECT_FALSE(jelly->jellyfishRenderer);
    EXPECT_FALSE(jelly->hoodTransform);
    // These frames run the per-frame update without a renderer. The blow of 0, an instant kill,
    // then takes the death through the same state.
    Frames(5);
    jelly->Damage(0.0f, DeathType::Shark);
    Frames(5);
    EXPECT_TRUE(jelly->isDead);

    // Switching to a model that cannot load keeps the one the player wears.
    roster->SwitchJellyfish(std::string("Ghost"));
    // The worn model may be hidden only once its replacement has loaded; otherwise the player
    // would be left with none.
    EXPECT_TRUE(Model("Hollow")->activeSelf());
    EXPECT_EQ(jelly->jellyfish.Get(), Model("Hollow"));
}

TEST_F(RosterTest, UnlockingRecordsOnceAndAnnouncesOnce) {
    MakeScene("database");
    std::vector<std::string> announced;
    roster->OnJellyfishUnlocked.Add([&](const Jellyfish& j) { announced.push_back(j.name); });
    const Jellyfish& kirimiru = *roster->GetJellyfishByName("Kirimiru");
    EXPECT_FALSE(roster->IsJellyfishUnlocked("Kirimiru"));
    EXPECT_TRUE(roster->UnlockJellyfish(kirimiru, true));
    EXPECT_TRUE(roster->IsJellyfishUnlocked("Kirimiru"));
    EXPECT_TRUE(roster->IsJellyfishAvailable("Kirimiru"));
    // The return value tells whether this call made the change; a repeat gives false and must not
    // announce again.
    EXPECT_FALSE(roster->UnlockJellyfish(kirimiru, true)) << "the saved game already lists it";
    EXPECT_EQ(announced, std::vector<std::string>{"Kirimiru"});
}

// The hub and the roster read the database once between them and hold the one shared copy (which the
// saved-game service asks for too), across scenes as well.
TEST_F(RosterTest, HubAndRosterShareOneDatabaseReadOnce) {
    // Capturing starts before the first scene, so a read made while it is being built is counted.
    LogCapture log;
    MakeScene("database");
    // Wipes the world and the preferences but not the shared database, which the second scene must
    // find and use again.
    NewScene();
    MakeScene("database");
    // Compares addresses, not contents: two equal copies would fail.
    EXPECT_EQ(&hub->GameDatabase(), &roster->Database());
    EXPECT_EQ(&roster->Database(), &SharedGameDatabase::Get());
    int reads = 0;
    for (const auto& [level, line] : log.Lines())
        reads += line.find("GameDatabase: Loaded") != std::string::npos;
    EXPECT_EQ(reads, 1);
}
