#pragma once
#include <deque>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/InGame/Audio/AudioMood.h"

class GameManager;

// The music of the game scene, on the hub's object: the mood (from the run's events and the zones the
// player is in), the title music on the main menu, the ocean's ambience with its distant whales, and one
// note of the mood's phrase per swim stroke, so that swimming plays a melody.
class MusicController : public engine::Component {
public:
    static constexpr int kWanderPhrases = 12;
    static constexpr int kEscapePhrases = 2;
    static constexpr float kTitleMusicDelay = 5.0f;
    // Notes kept for --state, newest last.
    static constexpr size_t kNotesKept = 32;

    engine::Ref<GameManager> gameManager;
    AudioMood audioMood = AudioMood::unborn;
    std::vector<AudioMood> activeAudioMoodZones;
    std::vector<int> activeAudioMoodZonesCount;
    std::string selectedAudioItem;
    std::string wanderAudioItem;
    std::string escapeAudioItem;
    int remainingNotes = 0;
    int lastWanderAudioItem = 0;
    int lastEscapeAudioItem = 0;

    void ChangeAudioMood(AudioMood mood);
    void PlaySwimNote();
    void AddAudioMoodZone(AudioMood mood);
    void RemoveAudioMoodZone(AudioMood mood);

    // The notes played, as "item part" (the part counted from 0), newest last.
    const std::deque<std::string>& notesPlayed() const { return notesPlayed_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    static void Reflect(engine::TypeBuilder<MusicController>& t);

private:
    engine::Routine TitleMusic();
    engine::Routine OceanAmbience();
    void HandleNewGame();
    // The mood with the highest count above 0 (the first entered wins a tie); wander when none.
    AudioMood StrongestZoneMood() const;
    void SwitchTo(AudioMood mood);
    void RegisterState();

    std::deque<std::string> notesPlayed_;
    // Sound indices, looked up once.
    int wanderSounds_[kWanderPhrases] = {};
    int escapeSounds_[kEscapePhrases] = {};
    int escapeAccent_ = -1;
    int selectedSound_ = -1;
    bool subscribed_ = false;
};
