/*
 * Renders sounds as single-channel float buffers. The generators allocate a buffer from a length
 * in seconds, and the other steps edit one in place, so a sound is built by generating, mixing,
 * filtering and then setting its level. Nothing is kept between calls: each filter, reverb and
 * noise source lives for one call. Normalize belongs after the steps that change loudness, since
 * they would move the peak it sets.
 */
#include "Synth.h"

#include <algorithm>
#include <cmath>

#include "Biquad.h"
#include "Noise.h"
#include "Reverb.h"

namespace soundgen {

// Rounds to the nearest sample: 0.0001 s is 4.41 samples and gives 4. Negative times give 0.
size_t Synth::Samples(float seconds) {
    return static_cast<size_t>(std::max(0.0f, seconds) * kRate + 0.5f);
}

// Note 69 is 440 Hz and 12 steps double it, so 81 gives 880; fractional notes detune.
float Synth::MidiToHz(float note) {
    return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f);
}

Buffer Synth::Tone(float seconds, const std::function<float(float)>& hz,
                   const std::function<float(float)>& amp, const std::vector<float>& harmonics) {
    Buffer b = Make(seconds);
    double phase = 0.0;
    for (size_t i = 0; i < b.size(); ++i) {
        float t = static_cast<float>(i) / kRate;
        float f = hz(t);
        float a = amp(t);
        float s = 0.0f;
        for (size_t h = 0; h < harmonics.size(); ++h) {
            // The limit is 19845 Hz: at 5000 Hz partials 1 to 3 sound and the fourth, at 20000,
            // ends the loop.
            if (f * static_cast<float>(h + 1) > kRate * 0.45f) break;  // no aliasing partials
            s += harmonics[h] * std::sin(static_cast<float>(phase * static_cast<double>(h + 1)));
        }
        b[i] = s * a;
        // Summing the phase step by step keeps the wave continuous while the pitch glides;
        // computing it from f * t would make it jump.
        phase += 2.0 * kPi * f / kRate;
        // Dropping 1000 whole turns shifts every partial by whole turns too, so nothing clicks and
        // the float sine argument stays small enough to be precise.
        if (phase > 2.0 * kPi * 1000.0) phase -= 2.0 * kPi * 1000.0;
    }
    return b;
}

float Synth::Strike(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    float rise = attack > 0.0f ? std::min(1.0f, t / attack) : 1.0f;
    // Smoothstep rise times decay: halfway through the attack the rise factor is 0.5. The decay
    // already runs from t = 0, so the peak stays slightly under 1.
    return rise * rise * (3.0f - 2.0f * rise) * std::exp(-t / decay);
}

Buffer Synth::Pluck(float hz, float seconds, float damping, unsigned seed) {
    Buffer b = Make(seconds);
    Noise noise(seed * 2654435761u + 17u);
    // The delay length sets the pitch in whole samples: 440 Hz gives 100, which sounds near 441.
    // At least 2 keeps `next` distinct from `pos`.
    size_t period = std::max<size_t>(2, static_cast<size_t>(kRate / hz + 0.5f));
    std::vector<float> line(period);
    // A soft excitation: low-passed noise, so the string starts mellow.
    float lp = 0.0f;
    for (float& v : line) {
        lp += (noise.White() - lp) * 0.35f;
        v = lp;
    }
    size_t pos = 0;
    for (float& s : b) {
        size_t next = (pos + 1) % period;
        float v = line[pos];
        // Averaging neighbours dulls high partials faster on each pass round the line; `damping`
        // below 1 makes the whole string fade.
        line[pos] = (v + line[next]) * 0.5f * damping;
        s = v;
        pos = next;
    }
    return b;
}

Buffer Synth::Bell(float hz, float seconds, float brightness) {
    struct Partial {
        float ratio, amp, decay;
    };
    const Partial partials[] = {{1.0f, 1.0f, 1.4f},   {2.0f, 0.4f, 0.8f},    {2.76f, 0.22f, 0.55f},
                                {4.07f, 0.16f, 0.4f}, {5.43f, 0.08f, 0.25f}, {0.5f, 0.18f, 1.2f}};
    Buffer b = Make(seconds);
    for (const Partial& p : partials) {
        float f = hz * p.ratio;
        // Skips rather than stops, because the table is not sorted: the 0.5 ratio comes last.
        if (f > kRate * 0.45f) continue;
        // Brightness 0.5 leaves the table's level, 0 halves it and 1 gives 1.5 times; the
        // fundamental and the partial below it are unaffected.
        float amp = p.ratio > 1.0f ? p.amp * (0.5f + brightness) : p.amp;
        float w = 2.0f * kPi * f / kRate;
        for (size_t i = 0; i < b.size(); ++i) {
            float t = static_cast<float>(i) / kRate;
            b[i] += amp * Strike(t, 0.006f, p.decay) * std::sin(w * static_cast<float>(i));
        }
    }
    // Seeding from the pitch makes equal bells identical. At 0.6 s the 0.12 s decay has fallen to
    // under 1%, so the onset can end there.
    Buffer onset = Pluck(hz, std::min(seconds, 0.6f), 0.996f, static_cast<unsigned>(hz));
    for (size_t i = 0; i < onset.size(); ++i)
        onset[i] *= Strike(static_cast<float>(i) / kRate, 0.002f, 0.12f);
    Mix(b, onset, 0.0f, 0.35f);
    FadeOut(b, std::min(0.4f, seconds * 0.25f));  // never cut off while still ringing
    return b;
}

void Synth::Mix(Buffer& into, const Buffer& src, float at, float gain) {
    size_t off = Samples(at);
    // Grows the target with silence so that a late sound is not cut; a longer target keeps its
    // length.
    if (into.size() < off + src.size()) into.resize(off + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) into[off + i] += src[i] * gain;
}

void Synth::LowPass(Buffer& b, float cutoff, float q) {
    Biquad f(Biquad::Type::LowPass, cutoff, q, kRate);
    for (float& s : b) s = f.Process(s);
}

void Synth::HighPass(Buffer& b, float cutoff, float q) {
    Biquad f(Biquad::Type::HighPass, cutoff, q, kRate);
    for (float& s : b) s = f.Process(s);
}

void Synth::BandPass(Buffer& b, float center, float q) {
    Biquad f(Biquad::Type::BandPass, center, q, kRate);
    for (float& s : b) s = f.Process(s);
}

namespace {
void Sweep(Buffer& b, Biquad::Type type, const std::function<float(float)>& cutoff, float q) {
    Biquad f(type, cutoff(0.0f), q, Synth::kRate);
    for (size_t i = 0; i < b.size(); ++i) {
        // The curve is read every 32 samples, about 0.7 ms, to save recomputing the filter for
        // each one.
        if ((i & 31) == 0) f.Set(cutoff(static_cast<float>(i) / Synth::kRate), q);
        b[i] = f.Process(b[i]);
    }
}
}  // namespace

void Synth::LowPassSweep(Buffer& b, const std::function<float(float)>& cutoff, float q) {
    Sweep(b, Biquad::Type::LowPass, cutoff, q);
}

void Synth::BandPassSweep(Buffer& b, const std::function<float(float)>& center, float q) {
    Sweep(b, Biquad::Type::BandPass, center, q);
}

void Synth::AddReverb(Buffer& b, float size, float damping, float wet) {
    Reverb r(size, damping, kRate);
    for (float& s : b) s += wet * r.Process(s);
}

void Synth::FadeIn(Buffer& b, float seconds) {
    size_t n = std::min(b.size(), Samples(seconds));
    // A fade longer than the buffer spans all of it, and an empty one never reaches the division.
    for (size_t i = 0; i < n; ++i) b[i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Synth::FadeOut(Buffer& b, float seconds) {
    size_t n = std::min(b.size(), Samples(seconds));
    for (size_t i = 0; i < n; ++i) b[b.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

void Synth::SoftClip(Buffer& b, float drive) {
    float norm = std::tanh(drive);
    // Dividing by tanh(drive) keeps full scale at 1: with drive 2, an input of 0.5 becomes about
    // 0.79.
    for (float& s : b) s = std::tanh(s * drive) / norm;
}

void Synth::MakeLoop(Buffer& b, float loopSeconds, float fadeSeconds) {
    size_t n = Samples(loopSeconds), f = Samples(fadeSeconds);
    if (b.size() < n + f) b.resize(n + f, 0.0f);
    // Equal-power crossfade: the material is mostly uncorrelated noise and drone.
    for (size_t i = 0; i < f; ++i) {
        float x = static_cast<float>(i) / static_cast<float>(f);
        // At i = 0 the result is b[n], the natural successor of the loop's last sample b[n - 1],
        // so the wrap is continuous.
        b[i] = b[i] * std::sin(x * kPi * 0.5f) + b[n + i] * std::cos(x * kPi * 0.5f);
    }
    b.resize(n);
}

float Synth::Peak(const Buffer& b) {
    float p = 0.0f;
    for (float s : b) p = std::max(p, std::fabs(s));
    return p;
}

void Synth::Normalize(Buffer& b, float peakDb, bool removeDc) {
    // Filtering comes before measuring because it changes the peak.
    if (removeDc) HighPass(b, 20.0f);
    float p = Peak(b);
    // Silence has no peak to scale and would divide by zero.
    if (p <= 0.0f) return;
    // The target is capped at -1 dB: -6 gives a peak of about 0.5, while 0 gives 0.89.
    float g = std::pow(10.0f, std::min(peakDb, -1.0f) / 20.0f) / p;
    for (float& s : b) s *= g;
}

}  // namespace soundgen
