/*
 * Checks the music controller by running the real hub object and audio system over a sound
 * manifest that the fixture writes to its sandbox folder. SetUp saves the manifest and then makes
 * a world. Each test calls MakeHub, raises OnNewGame when it needs to leave the egg's mood, and
 * then steps the world or plays strokes directly. Results are read from the controller's public
 * state, from its list of played notes and from the part index that a counted sound returns. The
 * zone tests at the end extend the same fixture with a trigger box and moving bodies, so that
 * moods change through physics contacts.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundManifest.h"
#include "engine/core/Application.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneLoader.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/services/GameServices.h"
#include "game/InGame/Audio/AudioMoodZone.h"
#include "game/InGame/Audio/MusicController.h"
#include "game/InGame/GameManager.h"
#include "game/Services/AchievementsLeaderboards/AchievementsIds.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceController.h"
#include "tests/support/Sandbox.h"

namespace fs = std::filesystem;
using namespace engine;
using Menu = UserInterfaceController::MenuType;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kCounted = 1000;  // parts of a counted sound: the next part played tells how often it played

// The game scene's hub object with the music controller, over sounds without a device: the audio system
// still takes the parts in turn and keeps the music clock, which is what these tests observe.
class MusicControllerTest : public testsupport::Sandbox {
protected:
    // The seed makes the random phrase choices repeat from run to run. The manifest has to be on
    // disk before NewWorld points the audio system at its folder, so the world comes last.
    void SetUp() override {
        UseOwnContent({"database", "services", "physics"});
        AchievementsIds::Load();
        Random::InitState(11);
        fs::create_directories(SoundDir());

        SoundManifest m;
        // Wander phrases of 3 to 5 notes, so that a phrase's length shows which one was chosen.
        for (int i = 0; i < MusicController::kWanderPhrases; ++i) {
            // The lengths cycle: phrase 0 has 3 notes, phrase 1 has 4, phrase 2 has 5 and phrase 3
            // has 3 again.
            std::vector<SoundPart> notes(static_cast<size_t>(3 + i % 3), SoundPart{"note.wav", 1.0f});
            // The number is padded to three digits, so 7 gives Wander_007 and 12 gives Wander_012.
            m.items.push_back({"Wander_0" + std::string(i < 10 ? "0" : "") + std::to_string(i), "Music", 1.0f,
                               false, notes});
        }
        // Two parts here and three in the next phrase let the escape test tell from the part
        // numbers where one phrase ends and the other starts.
        m.items.push_back({"EscapeDrum_000", "Music", 1.0f, false, {{"d.wav", 1.0f}, {"d.wav", 1.0f}}});
        m.items.push_back(
            {"EscapeDrum_001", "Music", 1.0f, false, {{"d.wav", 1.0f}, {"d.wav", 1.0f}, {"d.wav", 1.0f}}});
        m.items.push_back(Counted("Escape_000", "Music"));
        m.items.push_back(Counted("SFX_WhaleSinging", "SFX"));
        m.items.push_back(Counted("Ambience_Underwater", "SFX"));
        m.items.push_back({"AM_Unborn", "Music", 1.0f, false, {{"title.wav", 30.0f}}});
        m.items.push_back({"Gameover", "SFX", 1.0f, false, {{"g.wav", 1.0f}}});
        std::string error;
        // A fatal failure here ends SetUp before a world exists, and the framework then skips the
        // test body, so no test runs on a null world.
        ASSERT_TRUE(m.Save(SoundDir() / SoundManifest::kFileName, error)) << error;
        NewWorld();
    }
    // A new game scene in a new world (the old world goes first: one world is current at a time).
    void NewWorld() {
        // Assigning the new world directly would construct it while the old one still lives,
        // because make_unique runs before the old pointer is released.
        world.reset();
        world = std::make_unique<World>();
        AudioSystem::Get().SetSoundFolder(SoundDir());
    }
    void TearDown() override { world.reset(); }
    // The test's sounds, described only: no device plays them.
    fs::path SoundDir() const { return dir / "sounds"; }
    // Parts are taken in turn from 0, so the part returned by a play equals the number of plays
    // before it. After three plays PlaysOf returns 3, and a second reading returns 4. This holds
    // as long as a sound plays fewer than kCounted times.
    static SoundItem Counted(const char* name, const char* category) {
        return {name, category, 1.0f, false, std::vector<SoundPart>(kCounted, SoundPart{"c.wav", 1.0f})};
    }
    // How often a counted sound has played (this reading counts as one more play).
    static int PlaysOf(const char* name) { return AudioSystem::Get().Play(name).part; }

    // Builds the hub inactive, so that all its components exist and their fields are set before
    // any of them wakes. Activating it wakes them together, and the single step gives them their
    // first frame. Call it once after each NewWorld.
    void MakeHub(bool inTutorial = false) {
        SceneObject* o = world->CreateObject("Manager");
        o->tag = "GameManager";
        o->SetActive(false);
        tutorial = o->AddComponent<TutorialManager>();
        tutorial->inTutorial = inTutorial;
        tutorial->MustPlayIntroTutorial = inTutorial;
        ui = o->AddComponent<UserInterfaceController>();
        music = o->AddComponent<MusicController>();
        hub = o->AddComponent<GameManager>();
        hub->musicController = music;
        o->SetActive(true);
        world->Step(kFrame);
    }
    // Rounds to the nearest frame count. 0.7 s is 42 frames, but the float division can land just
    // below 42, and plain truncation would then lose a frame.
    void Seconds(float s) {
        for (int i = 0, n = static_cast<int>(s / kFrame + 0.5f); i < n; ++i) world->Step(kFrame);
    }
    // The notes the strokes played, "item part".
    std::vector<std::string> Strokes(int n) {
        // Each stroke is expected to append one entry, so the last n entries are the notes of
        // these strokes. If a stroke recorded nothing, the returned range would reach back into
        // earlier notes.
        for (int i = 0; i < n; ++i) music->PlaySwimNote();
        const auto& all = music->notesPlayed();
        return {all.end() - n, all.end()};
    }

    // The raw pointers below point into this world. NewWorld destroys what they refer to, so
    // MakeHub must run again before they are used.
    std::unique_ptr<World> world;
    GameManager* hub = nullptr;
    UserInterfaceController* ui = nullptr;
    TutorialManager* tutorial = nullptr;
    MusicController* music = nullptr;
};

}  // namespace

TEST_F(MusicControllerTest, RunEventsSetTheMood) {
    MakeHub();
    EXPECT_EQ(music->audioMood, AudioMood::unborn) << "in the egg";
    music->AddAudioMoodZone(AudioMood::danger);
    EXPECT_EQ(music->audioMood, AudioMood::unborn) << "a zone does not move the egg's mood";

    // The danger zone entered above must not carry over: with it still counted, the run would not
    // begin in the wander mood.
    hub->OnNewGame.Raise();
    EXPECT_EQ(music->audioMood, AudioMood::wander);
    EXPECT_TRUE(music->activeAudioMoodZones.empty()) << "the new game forgets the zones";

    hub->GameOver();
    hub->Restart();
    Seconds(0.7f);  // the windows fade to black, then the safe reset runs at the hub's next update
    EXPECT_EQ(music->audioMood, AudioMood::unborn) << "the reset returns to the egg's mood";
}

TEST_F(MusicControllerTest, TitleMusicOnTheMainMenuAfterFiveSeconds) {
    struct Case {
        const char* name;
        bool inTutorial;
        Menu menu;
        bool newGameAt2s;
        bool plays;
    };
    const Case cases[] = {
        {"main menu", false, Menu::main, false, true},
        {"intro tutorial", true, Menu::main, false, false},
        {"another window", false, Menu::options, false, false},
        {"hatched before", false, Menu::main, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A title still playing from the first case would fail the cases that expect silence, so
        // each one starts in a new world.
        NewWorld();
        MakeHub(c.inTutorial);
        Seconds(2.6f);  // the main menu has opened
        // The window is switched about halfway to the five seconds, so the case tests the state at
        // the moment the title is due and not the state at the start.
        ui->activeMenu = c.menu;
        if (c.newGameAt2s) hub->OnNewGame.Raise();
        EXPECT_FALSE(AudioSystem::Get().IsMusicPlaying("AM_Unborn")) << "not before 5 s";
        // The two halves add up to about 5.2 s, just past the moment at which the title may start.
        Seconds(2.6f);
        EXPECT_EQ(AudioSystem::Get().IsMusicPlaying("AM_Unborn"), c.plays);
    }
}

TEST_F(MusicControllerTest, TheHubStopsTheMusicAtGameOverAndTheNewGameStopsTheTitle) {
    MakeHub();
    Seconds(5.2f);
    ASSERT_TRUE(AudioSystem::Get().IsMusicPlaying("AM_Unborn"));
    hub->OnNewGame.Raise();
    EXPECT_FALSE(AudioSystem::Get().IsMusicPlaying()) << "wandering has no title music";

    // The title is started by hand because the new game has just stopped it. Without this line the
    // last check would pass on silence alone.
    AudioSystem::Get().PlayMusic("AM_Unborn");
    hub->GameOver();
    EXPECT_FALSE(AudioSystem::Get().IsMusicPlaying());
}

TEST_F(MusicControllerTest, EachStrokePlaysTheNextNoteOfThePhrase) {
    MakeHub();
    hub->OnNewGame.Raise();
    // The phrase is chosen by the stroke itself, so its name and length can be read only after the
    // first note. That note is put back in front of the others below, which makes the index in the
    // list equal the part number: a phrase of 4 notes gives parts 0, 1, 2 and 3.
    std::vector<std::string> first = Strokes(1);
    std::string phrase = music->selectedAudioItem;
    int length = AudioSystem::Get().PartCount(phrase);
    ASSERT_GE(length, 3);
    EXPECT_EQ(music->remainingNotes, length - 1);
    std::vector<std::string> rest = Strokes(length - 1);
    rest.insert(rest.begin(), first.front());
    for (int i = 0; i < length; ++i)
        EXPECT_EQ(rest[static_cast<size_t>(i)], phrase + " " + std::to_string(i));

    Strokes(1);
    EXPECT_NE(music->selectedAudioItem, phrase) << "a finished phrase is followed by another one";
    EXPECT_EQ(music->notesPlayed().back(), music->selectedAudioItem + " 0");

    // Cut short by a mood, a phrase chosen again later still starts on its first note.
    std::string cut = music->selectedAudioItem;
    // Asking for the mood that already holds still drops the current phrase, of which only the
    // first note has been played.
    music->ChangeAudioMood(AudioMood::wander);
    bool chosenAgain = false;
    // The choice is random, so the loop waits for the phrase to come up again. With at most 5
    // notes a phrase, 500 strokes cover at least 100 choices. The remaining count of length minus
    // one picks out the stroke that begins the phrase, so the loop stops exactly there.
    for (int i = 0; i < 500 && !chosenAgain; ++i) {
        Strokes(1);
        chosenAgain =
            music->selectedAudioItem == cut && music->remainingNotes == AudioSystem::Get().PartCount(cut) - 1;
    }
    ASSERT_TRUE(chosenAgain);
    EXPECT_EQ(music->notesPlayed().back(), cut + " 0");
}

TEST_F(MusicControllerTest, MoodsWithoutMusicKeepThePhraseWhichWraps) {
    MakeHub();
    hub->OnNewGame.Raise();
    Strokes(1);
    std::string phrase = music->selectedAudioItem;
    int length = AudioSystem::Get().PartCount(phrase);
    music->AddAudioMoodZone(AudioMood::danger);
    ASSERT_EQ(music->audioMood, AudioMood::danger);
    // Note 0 was played before the mood changed. For a phrase of 3 notes these 4 strokes therefore
    // play parts 1, 2, 0 and 1, and the wrap to part 0 sits at index length - 1.
    std::vector<std::string> notes = Strokes(length + 1);
    EXPECT_EQ(music->selectedAudioItem, phrase);
    EXPECT_EQ(notes[static_cast<size_t>(length - 1)], phrase + " 0") << "past its last note the phrase wraps";
    EXPECT_EQ(PlaysOf("Escape_000"), 0);
}

TEST_F(MusicControllerTest, EscapePlaysDrumPhrasesWithTheirAccent) {
    MakeHub();
    hub->OnNewGame.Raise();
    music->AddAudioMoodZone(AudioMood::escape);
    // Three strokes use up the three parts of the second drum phrase, so the fourth stroke below
    // has to begin a new one.
    std::vector<std::string> notes = Strokes(3);
    EXPECT_EQ(notes, (std::vector<std::string>{"EscapeDrum_001 0", "EscapeDrum_001 1", "EscapeDrum_001 2"}))
        << "the first escape phrase is always the second";
    EXPECT_EQ(Strokes(1).front(), "EscapeDrum_000 0") << "then they alternate";
    EXPECT_EQ(PlaysOf("Escape_000"), 4) << "one accent per stroke";
}

TEST_F(MusicControllerTest, ZonesPushTheStrongestMoodFirstEnteredWinningTies) {
    MakeHub();
    hub->OnNewGame.Raise();
    using M = AudioMood;
    struct Step {
        bool enter;
        M mood;
        M expected;
    };
    // The strength of a mood is the number of its zones entered and not yet left. Written as
    // discover and danger, the counts run 1 0, 1 1, 1 2, 1 1, 1 0, 0 0, 0 0, 0 1. The steps share
    // one controller, so their order matters.
    const Step steps[] = {
        {true, M::discover, M::discover}, {true, M::danger, M::discover},   // a tie: first entered
        {true, M::danger, M::danger},     {false, M::danger, M::discover},  // a tie again
        {false, M::danger, M::discover},  {false, M::discover, M::wander},
        {false, M::discover, M::wander},  // a count never drops below 0
        {true, M::danger, M::danger},
    };
    for (const Step& s : steps) {
        if (s.enter)
            music->AddAudioMoodZone(s.mood);
        else
            music->RemoveAudioMoodZone(s.mood);
        EXPECT_EQ(music->audioMood, s.expected)
            << (s.enter ? "enter " : "leave ") << static_cast<int>(s.mood);
    }
    // Discover keeps its first slot with a count of 0 after its last zone is left, and the extra
    // leave has not made it negative.
    EXPECT_EQ(music->activeAudioMoodZonesCount, (std::vector<int>{0, 1}));
}

TEST_F(MusicControllerTest, WhalesSingNowAndThenButNeverDuringAnEscape) {
    MakeHub();
    hub->OnNewGame.Raise();
    // The reading plays the sound once more itself, so a second reading would return 2.
    EXPECT_EQ(PlaysOf("Ambience_Underwater"), 1) << "the ambience starts with the scene and loops";
    Seconds(120.0f);
    EXPECT_GT(PlaysOf("SFX_WhaleSinging"), 3);

    NewWorld();
    MakeHub();
    hub->OnNewGame.Raise();
    // The zone is entered before any frame of the run passes, so the whole two minutes are spent
    // escaping.
    music->AddAudioMoodZone(AudioMood::escape);
    Seconds(120.0f);
    EXPECT_EQ(PlaysOf("SFX_WhaleSinging"), 0);
}

TEST_F(MusicControllerTest, StoredVolumesSetTheCategories) {
    struct Case {
        bool stored;
        float music, sfx;
        float expectMusic, expectSfx;
    };
    const Case cases[] = {
        {true, 0.0f, 0.6f, 0.0f, 0.6f}, {true, 0.8f, 0.0f, 0.8f, 0.0f}, {false, 0, 0, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        // Clearing the preferences first keeps values from an earlier case out of the last one,
        // where nothing is stored and both categories are expected at 0. The values are written
        // before MakeHub because the volumes are checked right after the hub's first frame.
        PlayerPrefs::DeleteAll();
        if (c.stored) {
            PlayerPrefs::SetFloat("MusicVolume", c.music);
            PlayerPrefs::SetFloat("SfxVolume", c.sfx);
        }
        NewWorld();
        MakeHub();
        EXPECT_FLOAT_EQ(AudioSystem::Get().CategoryVolume("Music"), c.expectMusic);
        EXPECT_FLOAT_EQ(AudioSystem::Get().CategoryVolume("SFX"), c.expectSfx);
    }
}

// --- zones, with the physics of the game ---

namespace {
class AudioMoodZoneTest : public MusicControllerTest {
protected:
    // The new game is raised before the zone exists, since zones do not move the egg's mood. With
    // no gravity, the bodies stay at the height where the zone is. The box is 4 wide around x = 10
    // and so reaches from 8 to 12.
    void SetUp() override {
        MusicControllerTest::SetUp();
        world->System<Physics2D>().SetGravity({0, 0});
        MakeHub();
        hub->OnNewGame.Raise();
        SceneObject* z = world->CreateObject("DangerZone");
        z->transform.SetPosition({10, 0, 0});
        z->AddComponent<BoxCollider2D>()->SetSize({4, 4});
        z->GetComponent<BoxCollider2D>()->SetIsTrigger(true);
        zone = z->AddComponent<AudioMoodZone>();
        zone->zoneAudioMood = AudioMood::danger;
    }
    // A body with a collider and one more on a child (as a latched parasite's).
    SceneObject* Swimmer(const char* name, const char* tag) {
        SceneObject* o = world->CreateObject(name);
        o->tag = tag;
        o->AddComponent<Rigidbody2D>();  // dynamic: only a moving body meets a trigger
        o->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        // The rider has no rigidbody and is not given the tag here, so it counts as the player
        // only through the body it hangs on.
        SceneObject* rider = world->CreateObject(std::string(name) + "Rider", &o->transform);
        rider->transform.SetLocalPosition({1.5f, 0, 0});
        rider->AddComponent<CircleCollider2D>()->SetRadius(0.3f);
        return o;
    }
    // Sets the body down at its new place without passing through what lies between, then runs 6
    // frames so that physics reports the contacts that began or ended.
    void MoveTo(SceneObject* o, float x) {
        o->GetComponent<Rigidbody2D>()->SetPosition({x, 0});
        Seconds(0.1f);
    }
    AudioMoodZone* zone = nullptr;
};
}  // namespace

TEST_F(AudioMoodZoneTest, ThePlayerCountsUntilItsLastColliderLeaves) {
    SceneObject* player = Swimmer("Player", "Player");
    Seconds(0.1f);
    // With the body at 7 its circle ends at 7.3, outside the box, while the rider at 8.5 is
    // inside. At 9 the two stand at 9 and 10.5, both inside, and at 20 both are out.
    MoveTo(player, 7.0f);  // only the rider reaches in
    EXPECT_EQ(zone->playerCollidersInside(), 1);
    EXPECT_EQ(music->audioMood, AudioMood::danger);
    MoveTo(player, 9.0f);  // both inside
    EXPECT_EQ(zone->playerCollidersInside(), 2);
    MoveTo(player, 7.0f);  // the body out again, the rider still in
    EXPECT_EQ(zone->playerCollidersInside(), 1);
    EXPECT_TRUE(zone->active);
    EXPECT_EQ(music->audioMood, AudioMood::danger) << "one collider left is not the player leaving";
    MoveTo(player, 20.0f);
    EXPECT_FALSE(zone->active);
    EXPECT_EQ(music->audioMood, AudioMood::wander);
}

TEST_F(AudioMoodZoneTest, CreaturesDoNotSetItOff) {
    SceneObject* fish = Swimmer("Fish", "Untagged");
    Seconds(0.1f);
    MoveTo(fish, 10.0f);
    EXPECT_FALSE(zone->active);
    EXPECT_EQ(music->audioMood, AudioMood::wander);
    SceneObject* player = Swimmer("Player", "Player");
    MoveTo(player, 10.0f);
    MoveTo(fish, 30.0f);
    EXPECT_EQ(music->audioMood, AudioMood::danger) << "a creature leaving does not end the player's stay";
}

TEST_F(AudioMoodZoneTest, ADisabledZoneIsLeft) {
    SceneObject* player = Swimmer("Player", "Player");
    MoveTo(player, 10.0f);
    ASSERT_EQ(music->audioMood, AudioMood::danger);
    // The player has not moved, so the zone has to withdraw its mood itself when it is switched
    // off. The collider count goes back to 0 with it.
    zone->gameObject().SetActive(false);  // its chunk unloaded
    EXPECT_EQ(music->audioMood, AudioMood::wander);
    EXPECT_EQ(zone->playerCollidersInside(), 0);
}
