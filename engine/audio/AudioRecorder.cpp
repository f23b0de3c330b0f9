/*
 * Records what was played as a list of voices and a list of volume and mute events, then replays
 * both into a stereo WAV file. Begin, the End calls and the setters only take notes, stamped by
 * Clock, which leaves out paused time; no sound file is opened until Write. Write mixes block by
 * block, applying events as it passes them. It walks the events once in the order they were added,
 * so callers must pass times that do not run backwards.
 */
#include "engine/audio/AudioRecorder.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#include "engine/audio/WavFile.h"

namespace engine {

namespace {
constexpr size_t kBlock = 4096;  // sample frames mixed at a time; volume changes apply per block

// NaN passes straight through std::clamp and would spoil every sample it touches, so non-finite
// values become 0.
float Clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}
}  // namespace

AudioRecorder::AudioRecorder(double now) : origin_(now) {}

// Started at 10 and paused from 15 to 18, the clock reads 5 at time 17 (held at the pause) and 20
// - 10 - 3 = 7 at time 20.
double AudioRecorder::Clock(double now) const {
    double at = pausedAt_ >= 0.0 ? pausedAt_ : now;
    return std::max(0.0, at - origin_ - pausedTotal_);
}

// A second Pause without a Resume is ignored, so the pause counts from the first. A negative
// pausedAt_ means running, so real times must not be negative.
void AudioRecorder::Pause(double now) {
    if (pausedAt_ < 0.0) pausedAt_ = now;
}

void AudioRecorder::Resume(double now) {
    if (pausedAt_ < 0.0) return;
    pausedTotal_ += std::max(0.0, now - pausedAt_);
    pausedAt_ = -1.0;
}

// The same path string gives the same index, and emplace changes nothing if it is already known.
// Paths are compared as text, so two spellings of one file count as two.
int AudioRecorder::File(const std::filesystem::path& path) {
    auto [it, added] = fileIndex_.emplace(path.string(), static_cast<int>(files_.size()));
    if (added) files_.push_back(path);
    return it->second;
}

int AudioRecorder::Begin(int file, int item, int category, float gain, float pan, bool loop, bool music,
                         double now) {
    // A pan of 0 leaves both sides at 1, and 0.5 gives left 0.5 and right 1. A non-finite pan is
    // centred.
    float p = std::isfinite(pan) ? std::clamp(pan, -1.0f, 1.0f) : 0.0f;
    // The mixer's panning: full on the near side, the far side turned down.
    voices_.push_back(
        {file, item, category, Clamp01(gain), Clamp01(1.0f - p), Clamp01(1.0f + p), loop, music, Clock(now)});
    // The id is the position in voices_; entries are not removed, so it stays valid after the
    // voice ends.
    return static_cast<int>(voices_.size() - 1);
}

// The earliest stop wins, so ending a voice again later changes nothing. That lets the group calls
// below run over voices that are already over. Unknown ids are ignored.
void AudioRecorder::End(int voice, double now) {
    if (voice < 0 || voice >= static_cast<int>(voices_.size())) return;
    Voice& v = voices_[static_cast<size_t>(voice)];
    v.stop = std::min(v.stop, Clock(now));
}

// Music is left playing even when it carries the same item number.
void AudioRecorder::EndItem(int item, double now) {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].item == item && !voices_[i].music) End(static_cast<int>(i), now);
}

void AudioRecorder::EndEffects(double now) {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].music) End(static_cast<int>(i), now);
}

void AudioRecorder::EndMusic(double now) {
    for (size_t i = 0; i < voices_.size(); ++i)
        if (voices_[i].music) End(static_cast<int>(i), now);
}

void AudioRecorder::SetCategoryVolume(int category, float volume, double now) {
    events_.push_back({Clock(now), Change::Category, category, Clamp01(volume)});
}

// Mute events store the switch as 1 or 0 in `value` and leave the category unused.
void AudioRecorder::SetMuted(bool muted, double now) {
    events_.push_back({Clock(now), Change::Muted, 0, muted ? 1.0f : 0.0f});
}

void AudioRecorder::SetMusicMuted(bool muted, double now) {
    events_.push_back({Clock(now), Change::MusicMuted, 0, muted ? 1.0f : 0.0f});
}

// Returns false only when the output cannot be opened or written; an unusable sound file just adds
// a line to `problems`. The recording itself is not changed.
bool AudioRecorder::Write(const std::filesystem::path& file, double now, std::string& error,
                          std::vector<std::string>& problems) const {
    double seconds = std::min(Clock(now), kMaxSeconds);
    if (Clock(now) > kMaxSeconds)
        problems.push_back("the run is longer than " + std::to_string(static_cast<int>(kMaxSeconds / 60)) +
                           " minutes; only its start is written");
    auto frames = static_cast<size_t>(seconds * kRate);

    // The sounds, each read once; one that cannot be used stays silent.
    std::vector<std::vector<float>> sounds(files_.size());
    // Sounds keep the index File gave them, and an empty vector marks one to be skipped in the
    // mix.
    for (size_t i = 0; i < files_.size(); ++i) {
        WavFile::Data data;
        std::string why;
        if (!WavFile::Read16(files_[i], data, why)) {
            problems.push_back(files_[i].string() + ": " + why);
        } else if (data.channels != 1 || data.sampleRate != kRate) {
            problems.push_back(files_[i].string() + ": not mono at " + std::to_string(kRate) + " Hz");
        } else {
            sounds[i] = std::move(data.samples);
        }
    }

    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) return error = "cannot write " + file.string(), false;
    // The header goes out first with the final frame count, so the loop below must write exactly
    // that many frames.
    std::vector<uint8_t> header = WavFile::Header16(2, kRate, static_cast<uint32_t>(frames));
    out.write(reinterpret_cast<const char*>(header.data()), static_cast<std::streamsize>(header.size()));

    // Grows as volume events arrive; a category without one plays at full volume.
    std::vector<float> categories;
    bool muted = false, musicMuted = false;
    size_t nextEvent = 0;
    std::vector<float> mix(kBlock * 2);
    std::vector<uint8_t> pcm(kBlock * 4);
    for (size_t b0 = 0; b0 < frames; b0 += kBlock) {
        size_t b1 = std::min(frames, b0 + kBlock);
        double blockStart = static_cast<double>(b0) / kRate;
        // A change inside a block waits for the next block, at most 4096 / 44100 s or about 93 ms.
        for (; nextEvent < events_.size() && events_[nextEvent].clock <= blockStart; ++nextEvent) {
            const Event& e = events_[nextEvent];
            if (e.change == Change::Category) {
                if (static_cast<size_t>(e.category) >= categories.size())
                    categories.resize(static_cast<size_t>(e.category) + 1, 1.0f);
                categories[static_cast<size_t>(e.category)] = e.value;
            } else if (e.change == Change::Muted) {
                muted = e.value > 0.5f;
            } else {
                musicMuted = e.value > 0.5f;
            }
        }
        std::fill(mix.begin(), mix.end(), 0.0f);
        for (const Voice& v : voices_) {
            const std::vector<float>& s = sounds[static_cast<size_t>(v.file)];
            if (s.empty() || muted || (v.music && musicMuted)) continue;
            auto start = static_cast<size_t>(std::llround(v.start * kRate));
            // An infinite stop cannot be rounded to an integer, so a voice never ended runs to the
            // end of the recording.
            size_t stop = std::isfinite(v.stop) ? static_cast<size_t>(std::llround(v.stop * kRate)) : frames;
            if (!v.loop) stop = std::min(stop, start + s.size());
            // The part of the voice inside this block. A voice from frame 5000 to 9000 fills 5000
            // to 8192 of the second block and 8192 to 9000 of the third.
            size_t from = std::max(b0, start), to = std::min(b1, stop);
            if (from >= to) continue;
            float category = static_cast<size_t>(v.category) < categories.size()
                                 ? categories[static_cast<size_t>(v.category)]
                                 : 1.0f;
            float gain = v.gain * category;
            if (gain <= 0.0f) continue;
            float left = gain * v.left, right = gain * v.right;
            for (size_t i = from; i < to; ++i) {
                // Counted from the voice's start, not the block's, so the sound runs on across
                // block edges; the remainder wraps looping voices round.
                float x = s[(i - start) % s.size()];
                mix[2 * (i - b0)] += x * left;
                mix[2 * (i - b0) + 1] += x * right;
            }
        }
        // The last block may be shorter, so only its filled part is converted and written.
        size_t n = (b1 - b0) * 2;
        for (size_t i = 0; i < n; ++i) {
            // Clamped after all voices are summed, since together they can pass 1 and would
            // overflow 16 bits. Full scale maps to 32767 and -32767.
            auto v = static_cast<uint16_t>(
                static_cast<int16_t>(std::lrint(std::clamp(mix[i], -1.0f, 1.0f) * 32767.0f)));
            pcm[2 * i] = static_cast<uint8_t>(v & 0xff);  // little-endian, as the header says
            pcm[2 * i + 1] = static_cast<uint8_t>(v >> 8);
        }
        out.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(n * 2));
    }
    // A failed write leaves the stream in an error state, so this one check after flushing covers
    // the earlier writes too.
    if (!out.flush()) return error = "cannot write " + file.string(), false;
    return true;
}

}  // namespace engine
