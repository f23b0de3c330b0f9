#pragma once
#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "engine/core/WorldSystem.h"

struct Mix_Chunk;

namespace engine {

class AudioRecorder;
class SceneObject;
class World;

// Sounds by name over SDL2_mixer. Sounds are the WAV files of a sound folder listed by its manifest
// (SoundManifest): each is an audio item of one or more parts, played one part per play in turn, in a
// category whose volume scales it ("Music" and "SFX" exist from the start). One channel is kept for
// music.
//
// Set-up, by the executable: SetSoundFolder(folder), then Open() (Open(true) forces SDL's dummy driver,
// for headless runs and tests). Either order works. Without a device, Open logs one line and the game
// runs silent: everything below still behaves the same (parts still advance, the music clock still
// runs), only nothing is heard, so a run plays out identically with or without sound.
//
// Unknown names are logged once each and skipped. Music timing follows the world's real-time clock and
// the lengths in the manifest, never the device, so that headless runs repeat exactly.
class AudioSystem : public WorldSystem {
public:
    static constexpr int kChannels = 32;  // channel 0 is the music channel

    // What a play did: the part played (-1: nothing, unknown name) and the mixer channel (-1: not
    // heard: no device, too far away, or the file could not be loaded).
    struct Played {
        int part = -1;
        int channel = -1;
    };

    AudioSystem();
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // The current world's system, created on first use; Current() does not create it.
    static AudioSystem& Get();
    static AudioSystem* Current();

    // Reads `folder`/sounds.json. A missing or damaged manifest is logged and leaves no sounds; single
    // bad entries are logged and left out. Returns whether the manifest could be read.
    bool SetSoundFolder(const std::filesystem::path& folder);
    const std::filesystem::path& soundFolder() const { return folder_; }
    bool Open(bool dummyDriver = false);
    void Close();
    bool isOpen() const { return open_; }

    // The index of a sound for the calls below that take one; -1 when unknown (not logged). Callers that
    // play often keep it instead of the name.
    int Find(std::string_view name) const;
    bool Has(std::string_view name) const { return Find(name) >= 0; }
    // 0 for an unknown name.
    int PartCount(std::string_view name) const;
    int PartCount(int sound) const;

    // The next play of the sound takes its first part.
    void Rewind(int sound);

    Played Play(std::string_view name, float volume = 1.0f);
    Played Play(int sound, float volume = 1.0f);
    // Quieter with the distance in the XY plane to the listener: full within the near distance, silent
    // beyond the far one, linear between, and panned to its side.
    Played PlayAt(std::string_view name, Vector3 position, float volume = 1.0f);
    Played PlayAt(int sound, Vector3 position, float volume = 1.0f);
    // Stops the channels playing that sound (looping ambiences); StopAll every effect, not the music.
    void Stop(std::string_view name);
    void StopAll();

    // Volumes from 0 to 1; an unknown category is created. They apply at once to what is playing.
    void SetCategoryVolume(std::string_view category, float volume);
    float CategoryVolume(std::string_view category) const;

    // The music channel: one sound at a time, replacing the previous one. `volume` multiplies the item's
    // volume and its category's (1: full volume); `delay` in real seconds.
    void PlayMusic(std::string_view name, float volume = 1.0f, float delay = 0.0f);
    void StopMusic();
    bool IsMusicPlaying() const;
    bool IsMusicPlaying(std::string_view name) const;
    // The name of the music playing or about to start; empty when none.
    const std::string& music() const;
    void SetMusicMuted(bool muted);
    bool musicMuted() const { return musicMuted_; }
    // Silences everything (the mixer keeps running).
    void SetMuted(bool muted);
    bool muted() const { return muted_; }

    // The listener of PlayAt: an object (followed while it lives) or a fixed point.
    void SetListener(SceneObject* listener);
    void SetListenerPosition(Vector3 position);
    void SetDistanceRange(float nearDistance, float farDistance);

    // Keeps everything played from now on, so that WriteRecording can mix it into a stereo WAV file
    // afterwards (headless runs too, which go faster than real time). Recording does not depend on a
    // device.
    void StartRecording();
    bool recording() const { return recorder_ != nullptr; }
    bool WriteRecording(const std::filesystem::path& file, std::string& error);

    void Audio() override;
    void OnApplicationPause(bool paused) override;

private:
    struct Item {
        std::string name;
        int category = 0;
        float volume = 1.0f;
        bool loop = false;
        std::vector<int> chunks;  // into files_, one per part
        std::vector<float> durations;
        int nextPart = 0;
    };
    struct File {
        std::string name;
        Mix_Chunk* chunk = nullptr;
        bool failed = false;
        int recorded = -1;  // its index in the recorder
    };
    struct Category {
        std::string name;
        float volume = 1.0f;
    };
    struct Channel {
        int item = -1;
        int category = 0;
        float base = 0.0f;  // item x call x distance
        int voice = -1;     // in the recorder
    };
    struct NameHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };

    int CategoryIndex(std::string_view name);
    int NextPart(Item& item);
    Played PlayPart(int sound, float gain, float pan);
    void WarnUnknown(std::string_view name);
    void LoadFiles();
    void FreeFiles();
    void ApplyVolume(int channel);
    void ApplyMusicVolume();
    void StartMusic();
    double Now() const;
    double MusicNow() const;
    Vector3 ListenerPosition() const;
    int RecordVoice(const Item& item, int sound, int part, float gain, float pan, bool music);

    World* world_;
    std::filesystem::path folder_;
    bool open_ = false;
    bool muted_ = false;
    bool musicMuted_ = false;
    std::vector<Item> items_;
    std::vector<File> files_;
    std::vector<Category> categories_;
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> index_;
    std::unordered_set<std::string, NameHash, std::equal_to<>> warned_;
    std::array<Channel, kChannels> channels_{};

    // Music: the item, its start (pending until then) and its end on the real-time clock.
    int musicItem_ = -1;
    float musicVolume_ = 1.0f;
    bool musicPending_ = false;
    double musicStart_ = 0.0;
    double musicEnd_ = 0.0;
    double pausedAt_ = -1.0;

    std::unique_ptr<AudioRecorder> recorder_;

    Ref<SceneObject> listener_;
    Vector3 listenerPosition_;
    float nearDistance_ = 4.0f;
    float farDistance_ = 20.0f;
};

}  // namespace engine
