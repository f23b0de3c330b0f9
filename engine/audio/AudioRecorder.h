#pragma once
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// What a run asked the mixer to play, kept on the audio clock (real time less the time spent in the
// background) and mixed afterwards into a 16-bit stereo WAV file. A headless run goes faster than real
// time, so the device's own output cannot be taken; this makes the same mix from the same events: each
// voice a sound file from its start to its stop (or its end), its gain scaled by its category's volume
// and the mute switches as they stood at each moment.
class AudioRecorder {
public:
    static constexpr int kRate = 44100;
    // A longer run writes only its first minutes, so that a forgotten flag cannot fill the disk.
    static constexpr double kMaxSeconds = 20.0 * 60.0;
    static constexpr double kForever = std::numeric_limits<double>::infinity();

    // `now` is the real time at which the recording starts; every later call passes the real time too.
    explicit AudioRecorder(double now);

    // A sound file by its path, for Begin.
    int File(const std::filesystem::path& path);

    // A voice starts; returns its id. `pan` -1 (left) to 1 (right).
    int Begin(int file, int item, int category, float gain, float pan, bool loop, bool music, double now);
    void End(int voice, double now);
    // Stops the voices of one item, every effect, or the music.
    void EndItem(int item, double now);
    void EndEffects(double now);
    void EndMusic(double now);

    void SetCategoryVolume(int category, float volume, double now);
    void SetMuted(bool muted, double now);
    void SetMusicMuted(bool muted, double now);
    // While paused the clock stands still, as the mixer does.
    void Pause(double now);
    void Resume(double now);

    double Clock(double now) const;
    size_t voiceCount() const { return voices_.size(); }

    // Mixes everything up to `now` into `file`. Files that cannot be read are reported in `problems`
    // and left silent.
    bool Write(const std::filesystem::path& file, double now, std::string& error,
               std::vector<std::string>& problems) const;

private:
    struct Voice {
        int file;
        int item;
        int category;
        float gain;
        float left, right;
        bool loop;
        bool music;
        double start;
        double stop = kForever;
    };
    enum class Change : uint8_t { Category, Muted, MusicMuted };
    struct Event {
        double clock;
        Change change;
        int category;
        float value;
    };

    double origin_;
    double pausedTotal_ = 0.0;
    double pausedAt_ = -1.0;
    std::vector<std::filesystem::path> files_;
    std::unordered_map<std::string, int> fileIndex_;
    std::vector<Voice> voices_;
    std::vector<Event> events_;
};

}  // namespace engine
