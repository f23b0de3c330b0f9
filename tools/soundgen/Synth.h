#pragma once
#include <cstddef>
#include <functional>
#include <vector>

namespace soundgen {

using Buffer = std::vector<float>;

// Building blocks of the sounds: oscillators, envelopes, filters over whole buffers, mixing and levels.
// Times are in seconds, at one fixed sample rate.
class Synth {
public:
    static constexpr int kRate = 44100;
    static constexpr float kPi = 3.14159265358979f;

    static size_t Samples(float seconds);
    static float Seconds(const Buffer& b) { return static_cast<float>(b.size()) / kRate; }
    static Buffer Make(float seconds) { return Buffer(Samples(seconds), 0.0f); }
    static float MidiToHz(float note);

    // A tone whose pitch and loudness follow curves of time; `harmonics` are the amplitudes of the
    // partials 1, 2, 3, ...
    static Buffer Tone(float seconds, const std::function<float(float)>& hz,
                       const std::function<float(float)>& amp, const std::vector<float>& harmonics = {1.0f});
    // A soft struck bell: slightly inharmonic partials, the higher ones dying first, and a plucked
    // onset. `brightness` 0..1 lifts the upper partials.
    static Buffer Bell(float hz, float seconds, float brightness);
    // A plucked string (delay line with a damped average), for the onsets of notes.
    static Buffer Pluck(float hz, float seconds, float damping, unsigned seed);

    // Envelope of a struck sound: quick rise over `attack`, then exponential fall with time constant
    // `decay`.
    static float Strike(float t, float attack, float decay);

    static void Mix(Buffer& into, const Buffer& src, float at, float gain);
    static void LowPass(Buffer& b, float cutoff, float q = 0.707f);
    static void HighPass(Buffer& b, float cutoff, float q = 0.707f);
    static void BandPass(Buffer& b, float center, float q);
    // A filter whose cutoff follows a curve of time.
    static void LowPassSweep(Buffer& b, const std::function<float(float)>& cutoff, float q = 0.707f);
    static void BandPassSweep(Buffer& b, const std::function<float(float)>& center, float q);
    // Adds the room's tail (the buffer should end with room for it).
    static void AddReverb(Buffer& b, float size, float damping, float wet);
    static void FadeIn(Buffer& b, float seconds);
    static void FadeOut(Buffer& b, float seconds);
    static void SoftClip(Buffer& b, float drive);
    // Makes the first `loopSeconds` loop without a seam, crossfading the `fadeSeconds` that follow
    // into the start; the buffer is cut to the loop.
    static void MakeLoop(Buffer& b, float loopSeconds, float fadeSeconds);
    static float Peak(const Buffer& b);
    // Scales to a peak of `peakDb` dBFS (below 0, so that nothing clips). DC is removed first.
    // A loop keeps its DC filter off, so that the filter's start does not mark the seam.
    static void Normalize(Buffer& b, float peakDb, bool removeDc = true);
};

}  // namespace soundgen
