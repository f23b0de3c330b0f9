/*
 * Keeps one current mood and lets it decide what sounds. Zones report entries and exits, the
 * counts pick the strongest mood, and SwitchTo passes it on unless the egg's mood holds.
 * ChangeAudioMood ends the running phrase, so the next swim stroke picks one that suits the new
 * mood. Start looks up the phrase sounds that PlaySwimNote later indexes by phrase number. Two
 * routines run beside this, one for the delayed title music and one for the ambience, and both
 * read the mood after their waits.
 */
#include "game/InGame/Audio/MusicController.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/core/StateSnapshot.h"
#include "engine/prefs/PlayerPrefs.h"
#include "game/Constants/SaveKey.h"
#include "game/InGame/GameManager.h"
#include "game/Services/Tutorial/TutorialManager.h"
#include "game/UI/Windows/UserInterfaceController.h"

namespace {
constexpr const char* kAmbience = "Ambience_Underwater";
constexpr const char* kWhale = "SFX_WhaleSinging";
constexpr const char* kTitleMusic = "AM_Unborn";
constexpr const char* kEscapeAccent = "Escape_000";
constexpr const char* kMusicCategory = "Music";

// Pads the number to three digits: "Wander_" and 7 give "Wander_007".
std::string PhraseName(const char* prefix, int number) {
    char digits[8];
    std::snprintf(digits, sizeof digits, "%03d", number);
    return prefix + std::string(digits);
}

// A phrase number in [0, count) other than the last one, so that the melody moves on.
int NextPhrase(int count, int last) {
    int n;
    // Draws again while the result repeats the last phrase. The count check ends the loop when
    // there is just one phrase, which would otherwise repeat forever.
    do n = engine::Random::Range(0, count);
    while (n == last && count > 1);
    return n;
}

nlohmann::json MoodName(AudioMood mood) {
    std::string_view name = Deeplume::EnumName(AudioMoodMembers, mood);
    // Zones store moods as integers, so a value without a name can turn up; it is then reported as
    // its number.
    if (name.empty()) return static_cast<int>(mood);
    return std::string(name);
}
}  // namespace

void MusicController::Reflect(engine::TypeBuilder<MusicController>& t) {
    t.Field("gameManager", &MusicController::gameManager);
    t.Field("audioMood", &MusicController::audioMood);
    t.Routine("TitleMusic", &MusicController::TitleMusic);
    t.Routine("OceanAmbience", &MusicController::OceanAmbience);
}

void MusicController::Awake() {
    if (!gameManager) gameManager = GetComponent<GameManager>();
    RegisterState();
}

void MusicController::Start() {
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    for (int i = 0; i < kWanderPhrases; ++i) wanderSounds_[i] = audio.Find(PhraseName("Wander_", i));
    for (int i = 0; i < kEscapePhrases; ++i) escapeSounds_[i] = audio.Find(PhraseName("EscapeDrum_", i));
    escapeAccent_ = audio.Find(kEscapeAccent);

    audio.SetCategoryVolume(kMusicCategory, engine::PlayerPrefs::GetFloat(SaveKey::MusicVolume, 0.0f));
    StartRoutine("OceanAmbience");
    // The mood is already unborn by default; the call is made for its side effect, which schedules
    // the title music.
    ChangeAudioMood(AudioMood::unborn);
    if (gameManager) {
        gameManager->OnNewGame.Add(this, &MusicController::HandleNewGame);
        subscribed_ = true;
    }
}

void MusicController::OnDestroy() {
    // The flag pairs this with the Add in Start, which is skipped when there is no game manager.
    if (subscribed_ && gameManager) gameManager->OnNewGame.Remove(this, &MusicController::HandleNewGame);
    subscribed_ = false;
}

void MusicController::HandleNewGame() {
    activeAudioMoodZones.clear();
    activeAudioMoodZonesCount.clear();
    // Calls ChangeAudioMood directly, because SwitchTo refuses to leave the unborn mood.
    ChangeAudioMood(AudioMood::wander);
}

// --- moods ---

void MusicController::ChangeAudioMood(AudioMood mood) {
    // Wandering is carried by the swim notes, so the music track stops. Moods other than wander
    // and unborn leave the music as it is.
    if (mood == AudioMood::wander) {
        engine::AudioSystem::Get().StopMusic();
    } else if (mood == AudioMood::unborn) {
        bool inTutorial =
            gameManager && gameManager->tutorialManager && gameManager->tutorialManager->inTutorial;
        if (!inTutorial) {
            StopRoutine("TitleMusic");  // a second reset within the wait starts it once
            StartRoutine("TitleMusic");
        }
    }
    // TitleMusic waits before it reads the mood, so setting it after the routine's start is early
    // enough.
    audioMood = mood;
    remainingNotes = 0;  // the next stroke starts a new phrase
}

engine::Routine MusicController::TitleMusic() {
    co_await engine::Seconds(kTitleMusicDelay);
    // The player may have left the egg or the main menu during the wait, so both are checked now
    // and not when the routine was started.
    if (audioMood != AudioMood::unborn) co_return;
    UserInterfaceController* ui = gameManager ? gameManager->userInterfaceController.Get() : nullptr;
    if (!ui || ui->activeMenu != UserInterfaceController::MenuType::main) co_return;
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    // A title track still playing from an earlier reset goes on without a restart.
    if (!audio.IsMusicPlaying(kTitleMusic)) audio.PlayMusic(kTitleMusic, 1.0f, 0.0f);
}

engine::Routine MusicController::OceanAmbience() {
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    const int whale = audio.Find(kWhale);
    audio.Play(kAmbience);
    while (true) {
        co_await engine::Seconds(engine::Random::Range(5.0f, 20.0f));
        // No whales while something hunts the jellyfish, and a quiet spell now and then.
        if (audioMood == AudioMood::escape || engine::Random::Value() <= 0.2f) continue;
        // The upper bound is excluded, so a group has 2 to 5 calls. The mood is not read again
        // inside the group: one that has begun finishes even if an escape starts.
        int calls = engine::Random::Range(2, 6);
        for (int i = 0; i < calls; ++i) {
            audio.Play(whale);
            co_await engine::Seconds(engine::Random::Range(0.3f, 2.0f));
        }
    }
}

// --- swim notes ---

void MusicController::PlaySwimNote() {
    engine::AudioSystem& audio = engine::AudioSystem::Get();
    // Counts the strokes left in the phrase. A phrase of 4 parts sets it to 4, four strokes bring
    // it to 0, and the fifth stroke chooses another phrase.
    if (remainingNotes <= 0) {
        bool choose = true;
        if (audioMood == AudioMood::escape) {
            lastEscapeAudioItem = NextPhrase(kEscapePhrases, lastEscapeAudioItem);
            escapeAudioItem = PhraseName("EscapeDrum_", lastEscapeAudioItem);
            selectedAudioItem = escapeAudioItem;
            selectedSound_ = escapeSounds_[lastEscapeAudioItem];
        } else if (audioMood == AudioMood::wander) {
            lastWanderAudioItem = NextPhrase(kWanderPhrases, lastWanderAudioItem);
            wanderAudioItem = PhraseName("Wander_", lastWanderAudioItem);
            selectedAudioItem = wanderAudioItem;
            selectedSound_ = wanderSounds_[lastWanderAudioItem];
        } else {
            // The counter keeps falling below 0 here, so the first stroke after a change to wander
            // or escape chooses a phrase at once.
            choose = false;  // other moods keep the last phrase
        }
        if (choose) {
            remainingNotes = audio.PartCount(selectedSound_);
            // A new phrase starts on its first note, even if an earlier one was cut short.
            audio.Rewind(selectedSound_);
        }
    }
    engine::AudioSystem::Played played = audio.Play(selectedSound_);
    // A negative part means that no note is recorded. Otherwise the oldest entry makes room once
    // the log is full.
    if (played.part >= 0) {
        if (notesPlayed_.size() == kNotesKept) notesPlayed_.pop_front();
        notesPlayed_.push_back(selectedAudioItem + " " + std::to_string(played.part));
    }
    if (audioMood == AudioMood::escape) audio.Play(escapeAccent_);
    remainingNotes--;
}

// --- zones ---

AudioMood MusicController::StrongestZoneMood() const {
    AudioMood best = AudioMood::wander;
    int bestCount = 0;
    for (size_t i = 0; i < activeAudioMoodZones.size(); ++i) {
        // Entries with a count of 0 never pass this test, so they need no erasing. Discover at 1
        // and escape at 2 give escape.
        if (activeAudioMoodZonesCount[i] > bestCount) {
            bestCount = activeAudioMoodZonesCount[i];
            best = activeAudioMoodZones[i];
        }
    }
    return best;
}

void MusicController::SwitchTo(AudioMood mood) {
    // In the egg the title's mood holds: a zone left at the reset (the player is carried back to the
    // start) must not silence the main menu; the new game clears the zones anyway.
    if (audioMood == AudioMood::unborn) return;
    // Changing to the same mood would reset the note counter and cut the current phrase short, as
    // when a second zone of that mood is entered.
    if (mood != audioMood) ChangeAudioMood(mood);
}

void MusicController::AddAudioMoodZone(AudioMood mood) {
    bool found = false;
    for (size_t i = 0; i < activeAudioMoodZones.size(); ++i) {
        if (activeAudioMoodZones[i] == mood) {
            // Overlapping zones of one mood share an entry, so leaving one of them does not end
            // the mood.
            activeAudioMoodZonesCount[i]++;
            found = true;
            break;
        }
    }
    if (!found) {
        activeAudioMoodZones.push_back(mood);
        activeAudioMoodZonesCount.push_back(1);
    }
    SwitchTo(StrongestZoneMood());
}

void MusicController::RemoveAudioMoodZone(AudioMood mood) {
    for (size_t i = 0; i < activeAudioMoodZones.size(); ++i) {
        if (activeAudioMoodZones[i] == mood) {
            // The entry stays in the list at 0, so a mood entered again keeps its old place when
            // counts tie.
            if (activeAudioMoodZonesCount[i] > 0) activeAudioMoodZonesCount[i]--;
            break;
        }
    }
    SwitchTo(StrongestZoneMood());
}

void MusicController::RegisterState() {
    // The lambda reads the fields when a snapshot is taken, not now. The audio system may be
    // absent then, which gives an empty music name.
    engine::StateSnapshot::Register("MusicController", this, [this] {
        nlohmann::json zones = nlohmann::json::array();
        for (size_t i = 0; i < activeAudioMoodZones.size(); ++i)
            zones.push_back(
                {{"mood", MoodName(activeAudioMoodZones[i])}, {"count", activeAudioMoodZonesCount[i]}});
        engine::AudioSystem* audio = engine::AudioSystem::Current();
        return nlohmann::json{{"audioMood", MoodName(audioMood)},
                              {"selectedAudioItem", selectedAudioItem},
                              {"remainingNotes", remainingNotes},
                              {"lastNote", notesPlayed_.empty() ? std::string() : notesPlayed_.back()},
                              {"notesPlayed", notesPlayed_},
                              {"music", audio ? audio->music() : std::string()},
                              {"activeAudioMoodZones", zones}};
    });
}
