/*
 * Synthesises the game's sounds as 16-bit mono files and writes a manifest that says which files
 * make up each named sound. Build runs the four groups in turn; each hands recipes to Part, which
 * renders, normalises and writes a file, and passes the resulting parts to Add. Part remembers
 * finished files by name, so sounds can share one. A write error is kept while the rest is still
 * rendered, and the manifest is saved at the end if there was none. The noise uses fixed seeds, so
 * a recipe draws the same random values each time.
 */
#include "SoundBank.h"

#include <cmath>
#include <cstdio>

#include "Noise.h"
#include "engine/audio/WavFile.h"

namespace soundgen {

namespace {

constexpr float kPi = Synth::kPi;

// Pads with zeros, so 7 becomes "007" and names sort in numeric order up to 999.
std::string Three(int n) {
    char b[8];
    std::snprintf(b, sizeof b, "%03d", n);
    return b;
}

// Saw-like partials, rolled off so that pads stay soft.
std::vector<float> SoftSaw(int count, float rolloff) {
    std::vector<float> h;
    // The first partial stays at 1. A rolloff of 1 gives 1, 0.5, 0.33 as in a saw; 1.6 already
    // drops the second partial to 0.33.
    for (int n = 1; n <= count; ++n) h.push_back(1.0f / std::pow(static_cast<float>(n), rolloff));
    return h;
}

// An S-curve from 0 to 1 that is flat at both ends, so fades made of it start and stop without a
// corner. The clamp lets callers pass times outside the fade: 0.25 gives about 0.16, and 1.7 gives
// 1.
float Smooth(float x) {
    x = x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x);
    return x * x * (3.0f - 2.0f * x);
}

// A note of the swim phrases: a short soft bell with a plucked start and a long watery tail.
Buffer BellNote(int midi) {
    float hz = Synth::MidiToHz(static_cast<float>(midi));
    Buffer b = Synth::Bell(hz, 2.8f, midi < 64 ? 0.15f : 0.3f);
    Synth::LowPass(b, 3200.0f);
    // Appends silence before the reverb, so that its tail has room to ring after the note. Most
    // recipes below follow this order: pad, add the reverb, then fade the end.
    b.resize(Synth::Samples(3.6f), 0.0f);
    Synth::AddReverb(b, 0.75f, 0.5f, 0.35f);
    Synth::FadeOut(b, 0.5f);
    return b;
}

// A soft low drum of the escape pulse.
Buffer Drum(float hz, float decay, unsigned seed) {
    // The pitch starts at 2.6 times hz and drops with a time constant of 30 ms, which is heard as
    // the hit of the skin. A 55 Hz drum starts at 143 Hz and is near 58 Hz after 0.1 s.
    Buffer b = Synth::Tone(
        0.9f, [hz](float t) { return hz * (1.0f + 1.6f * std::exp(-t / 0.03f)); },
        [decay](float t) { return Synth::Strike(t, 0.002f, decay); }, {1.0f, 0.3f, 0.1f});
    Noise n(seed);
    // A very short noise click on top of the tone marks the moment of the stroke, which the low
    // tone alone would leave vague.
    Buffer click = Synth::Make(0.05f);
    for (size_t i = 0; i < click.size(); ++i)
        click[i] = n.White() * Synth::Strike(static_cast<float>(i) / Synth::kRate, 0.001f, 0.008f);
    Synth::LowPass(click, 1800.0f);
    Synth::Mix(b, click, 0.0f, 0.5f);
    Synth::SoftClip(b, 1.5f);
    Synth::LowPass(b, 2500.0f);
    b.resize(Synth::Samples(1.3f), 0.0f);
    Synth::AddReverb(b, 0.4f, 0.6f, 0.15f);
    Synth::FadeOut(b, 0.2f);
    return b;
}

// Noise under a strike envelope. The generator is local, so the seed alone fixes the noise: two
// bursts with the same seed share it, and recipes that should sound different need different
// seeds.
Buffer NoiseBurst(float seconds, float attack, float decay, unsigned seed) {
    Noise n(seed);
    Buffer b = Synth::Make(seconds);
    for (size_t i = 0; i < b.size(); ++i)
        b[i] = n.White() * Synth::Strike(static_cast<float>(i) / Synth::kRate, attack, decay);
    return b;
}

}  // namespace

// Renders a file once per Build and returns its name with its length in seconds. The file name is
// the only key: on a repeat, the level, the recipe and the loop flag are ignored, so one name must
// stand for one recipe. The recipe runs before this returns or not at all.
engine::SoundPart SoundBank::Part(const std::string& file, float peakDb, const Maker& make, bool loop) {
    if (auto it = written_.find(file); it != written_.end()) return {file, it->second};
    Buffer b = make();
    Synth::Normalize(b, peakDb, !loop);
    std::string error;
    // The write comes first in the condition, so it is tried even after an earlier failure. The
    // first message is kept, since later ones often follow from the same cause.
    if (!engine::WavFile::WriteMono16(folder_ / file, b, Synth::kRate, error) && error_.empty())
        error_ = error;
    float seconds = Synth::Seconds(b);
    // Recorded even when the write failed; Build then stops before a manifest could use the
    // length.
    written_[file] = seconds;
    return {file, seconds};
}

// Appends to the manifest in memory, in call order. The loop flag here is separate from the one
// given to Part, so a looping sound has to set both.
void SoundBank::Add(const std::string& name, const std::string& category, float volume, bool loop,
                    std::vector<engine::SoundPart> parts) {
    manifest_.items.push_back({name, category, volume, loop, std::move(parts)});
}

bool SoundBank::Build(std::string& error) {
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        error = "cannot create " + folder_.string() + ": " + ec.message();
        return false;
    }
    // Forgetting the finished files makes a second Build render them afresh, and clearing the
    // error keeps an old failure from deciding the new result.
    manifest_.items.clear();
    written_.clear();
    error_.clear();
    Music();
    Ambience();
    Effects();
    Interface();
    // Checked before saving, so this run does not write a manifest that names a file it failed to
    // write.
    if (!error_.empty()) {
        error = error_;
        return false;
    }
    return manifest_.Save(folder_ / engine::SoundManifest::kFileName, error);
}

// --- music: the swim phrases, the escape pulse and the title ---

void SoundBank::Music() {
    // Twelve wandering phrases in D dorian; each swim stroke plays the next note. Quiet, so that the long
    // tails of a fast swimmer's notes overlap without clipping.
    const std::vector<std::vector<int>> wander = {
        {62, 65, 69, 72, 69},     {69, 67, 65, 62},     {74, 72, 69, 67, 69, 65}, {60, 62, 65, 67},
        {72, 74, 77, 74, 72},     {65, 69, 67, 64, 62}, {57, 60, 62, 65, 62},     {76, 74, 72, 69, 67, 69},
        {62, 69, 67, 72, 69, 74}, {67, 65, 67, 69, 72}, {74, 77, 76, 72, 74},     {69, 65, 62, 60, 62, 57},
    };
    // Gives Wander_000 to Wander_011. Their 62 notes come from just 11 files, because Part renders
    // a pitch the first time it is asked for and then returns the stored entry.
    for (size_t i = 0; i < wander.size(); ++i) {
        std::vector<engine::SoundPart> parts;
        for (int note : wander[i])
            parts.push_back(
                Part("note_" + std::to_string(note) + ".wav", -12.0f, [note] { return BellNote(note); }));
        Add("Wander_" + Three(static_cast<int>(i)), "Music", 1.0f, false, std::move(parts));
    }

    // The escape pulse: low drum strokes, one per swim stroke.
    auto low = [this] { return Part("drum_low.wav", -8.0f, [] { return Drum(55.0f, 0.22f, 11); }); };
    auto mid = [this] { return Part("drum_mid.wav", -9.0f, [] { return Drum(73.0f, 0.18f, 12); }); };
    auto high = [this] { return Part("drum_high.wav", -10.0f, [] { return Drum(98.0f, 0.14f, 13); }); };
    // The helpers may be called as often as a pattern needs: the first low() renders the drum, and
    // later calls, also those of the next pattern, return the same file.
    Add("EscapeDrum_000", "Music", 1.0f, false, {low(), low(), mid(), low()});
    Add("EscapeDrum_001", "Music", 1.0f, false, {low(), mid(), low(), high(), mid(), low()});

    // The escape accent over each stroke: a dark swell of water with a low push.
    Add("Escape_000", "Music", 0.8f, false, {Part("escape_accent.wav", -11.0f, [] {
            // The band-pass centre falls from 900 Hz towards 250 Hz, and is near 490 Hz after 0.15
            // s, which turns plain noise into a swell that sinks. The 50 Hz tone mixed in below
            // gives it weight.
            Buffer b = NoiseBurst(0.8f, 0.06f, 0.2f, 21);
            Synth::BandPassSweep(
                b, [](float t) { return 250.0f + 650.0f * std::exp(-t / 0.15f); }, 1.4f);
            Buffer sub = Synth::Tone(
                0.8f, [](float) { return 50.0f; }, [](float t) { return Synth::Strike(t, 0.005f, 0.15f); });
            Synth::Mix(b, sub, 0.0f, 0.6f);
            b.resize(Synth::Samples(1.2f), 0.0f);
            Synth::AddReverb(b, 0.6f, 0.5f, 0.25f);
            Synth::FadeOut(b, 0.2f);
            return b;
        })});

    // The title music: a slow pad through Dm, Bb, F and C under a bell melody.
    Add("AM_Unborn", "Music", 0.9f, false, {Part("am_unborn.wav", -3.0f, [] {
            // Four chords of 8 s fill the 32 s; the 5 s beyond them hold the last bell's ring and
            // the reverb.
            const float length = 32.0f;
            Buffer b = Synth::Make(length + 5.0f);
            const std::vector<std::vector<int>> chords = {
                {50, 57, 62, 65, 69}, {46, 53, 58, 62, 65}, {53, 57, 60, 65, 69}, {48, 55, 60, 64, 67}};
            for (size_t c = 0; c < chords.size(); ++c) {
                float start = 8.0f * static_cast<float>(c);
                // Chords overlap for 1.5 s: the first sounds from 0 to 9.5 s and the second enters
                // at 8 s, one fading out while the other fades in. The S-curves of such a pair add
                // up to 1, so the pad keeps its level. The last chord has no successor; it ends at
                // 32 s after a 6 s fade.
                float in = c == 0 ? 4.0f : 1.5f, out = c + 1 == chords.size() ? 6.0f : 1.5f;
                float span = 8.0f + (c + 1 == chords.size() ? 0.0f : 1.5f);
                for (int note : chords[c]) {
                    // Two copies, 5 cents below and above the note, beat slowly against each other
                    // and widen the pad. At note 69, 440 Hz, they lie about 2.5 Hz apart.
                    for (float cents : {-5.0f, 5.0f}) {
                        float hz = Synth::MidiToHz(static_cast<float>(note) + cents / 100.0f);
                        Buffer v = Synth::Tone(
                            span,
                            [hz](float t) { return hz * (1.0f + 0.002f * std::sin(2.0f * kPi * 0.3f * t)); },
                            [in, out, span](float t) { return Smooth(t / in) * Smooth((span - t) / out); },
                            SoftSaw(8, 1.6f));
                        // The gain is low because the voices pile up: five notes in two tunings
                        // make 10 at a time, and 20 where chords overlap.
                        Synth::Mix(b, v, start, 0.05f);
                    }
                }
            }
            // The cutoff drifts between 450 and 950 Hz with a period of 16 s. It is applied before
            // the melody is mixed in, so the pad stays dark while the bells keep their brightness.
            Synth::LowPassSweep(b,
                                [](float t) { return 700.0f + 250.0f * std::sin(2.0f * kPi * t / 16.0f); });
            // Start time in seconds, then the MIDI note. The last bell starts at 30.5 s and may
            // ring past the end of the chords.
            const std::pair<float, int> melody[] = {
                {1.0f, 74},  {3.0f, 72},  {4.5f, 69},  {7.0f, 65},  {9.0f, 70},  {11.0f, 69},
                {12.5f, 65}, {15.0f, 62}, {17.0f, 72}, {19.0f, 69}, {20.5f, 72}, {23.0f, 77},
                {25.0f, 76}, {27.0f, 74}, {28.5f, 72}, {30.5f, 74},
            };
            for (const auto& [at, note] : melody)
                Synth::Mix(b, Synth::Bell(Synth::MidiToHz(static_cast<float>(note)), 3.0f, 0.25f), at, 0.3f);
            Synth::LowPass(b, 5000.0f);
            Synth::AddReverb(b, 0.92f, 0.5f, 0.45f);
            Synth::FadeOut(b, 3.0f);
            return b;
        })});
}

// --- the water around the player ---

void SoundBank::Ambience() {
    // A 16-s loop: a drone whose partials complete whole cycles in the loop (so it repeats without a
    // seam) over crossfaded rumbling noise, and two far bubbles.
    Add("Ambience_Underwater", "SFX", 0.6f, true,
        {Part(
            "ambience_underwater.wav", -9.0f,
            [] {
                const float loop = 16.0f, fade = 2.0f;
                // Moves a frequency to the nearest multiple of 1/16 Hz, so that 16 s hold a whole
                // number of cycles. 55.07 Hz makes 881.12 cycles, is rounded to 881 and becomes
                // 55.0625 Hz; against the 55 Hz voice it beats exactly once per loop.
                auto cycles = [loop](float hz) { return std::round(hz * loop) / loop; };
                Buffer drone = Synth::Make(loop * 2.0f);
                struct Voice {
                    float hz, gain, lfo, phase;
                };
                // The lfo is a period in seconds. It has to divide the 16 s loop, as 8 and 16 do,
                // or the loudness would jump at the seam.
                const Voice voices[] = {{cycles(55.0f), 0.5f, 8.0f, 0.0f},
                                        {cycles(55.07f), 0.35f, 16.0f, 1.0f},
                                        {cycles(82.41f), 0.25f, 16.0f, 2.5f},
                                        {cycles(110.0f), 0.08f, 8.0f, 4.0f}};
                for (const Voice& v : voices) {
                    // The slow swell moves between half and the full gain of the voice, and the
                    // phases keep the voices from swelling together.
                    Buffer t = Synth::Tone(
                        loop * 2.0f, [v](float) { return v.hz; },
                        [v](float t) {
                            return v.gain * (0.75f + 0.25f * std::sin(2.0f * kPi * t / v.lfo + v.phase));
                        },
                        {1.0f, 0.25f, 0.08f});
                    Synth::Mix(drone, t, 0.0f, 1.0f);
                }
                // The room's tail reaches a steady state in the first loop; the second one repeats exactly.
                Synth::AddReverb(drone, 0.8f, 0.6f, 0.3f);
                // Keeps the second pass, whose start already carries the tail of the first. The
                // first pass starts from silence and would leave a gap in the reverb at each
                // repeat.
                Buffer out(drone.begin() + static_cast<long>(Synth::Samples(loop)), drone.end());

                Noise n(31);
                // One second to throw away, the loop itself, and two more seconds for the
                // crossfade.
                Buffer water = Synth::Make(1.0f + loop + fade);
                for (float& s : water) s = n.Brown();
                Synth::LowPassSweep(
                    water, [](float t) { return 380.0f + 180.0f * std::sin(2.0f * kPi * t / 11.0f); });
                Synth::HighPass(water, 30.0f);
                // Drops the first second, in which the brown noise climbs from zero and the
                // filters settle. This has to come before MakeLoop, or that weak start would
                // become part of the loop.
                water.erase(water.begin(), water.begin() + static_cast<long>(Synth::Samples(1.0f)));
                // Noise has no period to fit to the loop, and neither does the 11 s sweep above,
                // so the seam is hidden by a crossfade instead of by whole cycles as in the drone.
                Synth::MakeLoop(water, loop, fade);
                Synth::Mix(out, water, 0.0f, 1.2f);

                // Both bubbles end well inside the loop, the later one by 11.85 s, so neither is
                // cut at the seam. The time also picks the pitch: 420 Hz for the first and 560 Hz
                // for the second, each rising to 2.2 times that.
                for (float at : {4.3f, 11.7f}) {
                    Buffer bubble = Synth::Tone(
                        0.15f, [at](float t) { return (at < 8.0f ? 420.0f : 560.0f) * (1.0f + 8.0f * t); },
                        [](float t) { return Synth::Strike(t, 0.002f, 0.03f); });
                    Synth::Mix(out, bubble, at, 0.08f);
                }
                // Holds the buffer to one loop's samples, the length the drone's cycles were
                // fitted to.
                out.resize(Synth::Samples(loop));
                return out;
            },
            true)});

    // Far whale calls, three of them in turn.
    std::vector<engine::SoundPart> whales;
    for (int k = 0; k < 3; ++k) {
        whales.push_back(Part("whale_" + std::to_string(k) + ".wav", -5.0f, [k] {
            // The calls last 3, 3.5 and 4 s.
            const float dur = 3.0f + 0.5f * static_cast<float>(k);
            const float f0[] = {160.0f, 210.0f, 130.0f};
            auto contour = [k, dur, f = f0[k]](float t) {
                float x = t / dur;
                // With x running from 0 to 1, the first call rises from 160 to 216 Hz and returns,
                // the second climbs from 210 to about 285 Hz and sags to 273 Hz, and the third
                // falls from 195 to 130 Hz.
                float glide = k == 0   ? 1.0f + 0.35f * std::sin(kPi * x)
                              : k == 1 ? 1.0f + 0.6f * x - 0.3f * x * x * x * x
                                       : 1.5f - 0.5f * x;
                // The vibrato grows with x, from a steady start to 1.5 percent either way at the
                // end.
                float vibrato = 1.0f + 0.015f * x * std::sin(2.0f * kPi * 5.0f * t);
                return f * glide * vibrato;
            };
            Buffer b =
                Synth::Tone(dur, contour, [dur](float t) { return std::pow(std::sin(kPi * t / dur), 0.7f); },
                            {1.0f, 0.6f, 0.35f, 0.2f, 0.1f, 0.05f});
            Synth::LowPass(b, 1500.0f);
            b.resize(Synth::Samples(dur + 2.5f), 0.0f);
            Synth::AddReverb(b, 0.9f, 0.4f, 0.5f);
            Synth::FadeOut(b, 0.8f);
            return b;
        }));
    }
    Add("SFX_WhaleSinging", "SFX", 0.6f, false, std::move(whales));
}

// --- events of a run ---

void SoundBank::Effects() {
    // Game over: a long tone falling two octaves and more into the deep.
    Add("Gameover", "SFX", 1.0f, false, {Part("gameover.wav", -3.0f, [] {
            Buffer b = Synth::Tone(
                3.2f,
                [](float t) {
                    // The fall is over after 2.6 s; the fmin holds the pitch there, at about 99
                    // Hz, while the tone dies away.
                    float x = std::fmin(t / 2.6f, 1.0f);
                    float vibrato = 1.0f + 0.03f * x * std::sin(2.0f * kPi * 5.0f * t);
                    return 523.25f * std::pow(2.0f, -2.4f * x) * vibrato;
                },
                [](float t) { return Synth::Strike(t, 0.02f, 1.4f); }, {1.0f, 0.5f, 0.25f, 0.12f});
            // The same fall an octave lower and without vibrato, so the low end stays steady.
            Buffer sub = Synth::Tone(
                3.2f, [](float t) { return 261.6f * std::pow(2.0f, -2.4f * std::fmin(t / 2.6f, 1.0f)); },
                [](float t) { return Synth::Strike(t, 0.05f, 1.2f); });
            Synth::Mix(b, sub, 0.0f, 0.4f);
            Synth::LowPass(b, 2500.0f);
            // Fades before the padding, so that the tone does not break off where the silence
            // starts. The second fade below is for the reverb's tail.
            Synth::FadeOut(b, 0.8f);
            b.resize(Synth::Samples(4.7f), 0.0f);
            Synth::AddReverb(b, 0.85f, 0.5f, 0.4f);
            Synth::FadeOut(b, 1.0f);
            return b;
        })});

    // Danger: a deep sting, a dark cluster a semitone apart whose filter shuts after the hit.
    Add("Danger2", "SFX", 1.0f, false, {Part("danger2.wav", -2.0f, [] {
            Buffer b = Synth::Make(2.4f);
            // The lower two beat about 4.4 times a second, which gives the sting its roughness;
            // their many strong partials leave the sweep below something to cut.
            for (float hz : {73.42f, 77.78f, 110.0f}) {
                Buffer v = Synth::Tone(
                    2.4f, [hz](float) { return hz; }, [](float t) { return Synth::Strike(t, 0.01f, 0.9f); },
                    SoftSaw(20, 1.0f));
                Synth::Mix(b, v, 0.0f, 0.3f);
            }
            // The cutoff falls from 2000 Hz towards 200 Hz, passing about 860 Hz after 0.25 s.
            Synth::LowPassSweep(
                b, [](float t) { return 200.0f + 1800.0f * std::exp(-t / 0.25f); }, 1.2f);
            Buffer sub = Synth::Tone(
                1.5f, [](float t) { return 36.7f * (1.0f + 0.5f * std::exp(-t / 0.05f)); },
                [](float t) { return Synth::Strike(t, 0.005f, 0.5f); });
            Synth::Mix(b, sub, 0.0f, 0.7f);
            Synth::SoftClip(b, 1.2f);
            Synth::FadeOut(b, 0.6f);
            b.resize(Synth::Samples(3.6f), 0.0f);
            Synth::AddReverb(b, 0.8f, 0.6f, 0.35f);
            Synth::FadeOut(b, 0.8f);
            return b;
        })});

    // A hatching, a find or an unlock: a quick rising arpeggio of bells with a shimmer.
    Add("Birth", "SFX", 1.0f, false, {Part("birth.wav", -6.0f, [] {
            Buffer b = Synth::Make(2.4f);
            const int notes[] = {74, 77, 81, 86};
            // The bells enter 60 ms apart and get softer as they rise, with gains of 0.5, 0.44,
            // 0.38 and 0.32, so the top note does not stick out.
            for (int i = 0; i < 4; ++i)
                Synth::Mix(b, Synth::Bell(Synth::MidiToHz(static_cast<float>(notes[i])), 1.8f, 0.6f),
                           0.06f * i, 0.5f - 0.06f * i);
            // An octave above the highest bell, trembling nine times a second between a fifth of
            // its level and all of it.
            Buffer shimmer = Synth::Tone(
                1.6f, [](float) { return 2349.3f; },
                [](float t) {
                    return Synth::Strike(t, 0.2f, 0.5f) * (0.6f + 0.4f * std::sin(2.0f * kPi * 9.0f * t));
                });
            Synth::Mix(b, shimmer, 0.15f, 0.06f);
            Synth::LowPass(b, 6000.0f);
            b.resize(Synth::Samples(3.4f), 0.0f);
            Synth::AddReverb(b, 0.8f, 0.4f, 0.4f);
            Synth::FadeOut(b, 0.6f);
            return b;
        })});

    // A discovery: two bells a fifth and more apart over a faint swell.
    Add("Discover", "SFX", 1.0f, false, {Part("discover.wav", -5.0f, [] {
            Buffer b = Synth::Make(2.6f);
            Synth::Mix(b, Synth::Bell(Synth::MidiToHz(81), 2.0f, 0.5f), 0.0f, 0.5f);
            Synth::Mix(b, Synth::Bell(Synth::MidiToHz(88), 2.0f, 0.5f), 0.15f, 0.45f);
            // Two octaves below the first bell. It rises for 0.6 s, holds until 0.8 s and is back
            // at zero at 2 s, where its buffer ends.
            Buffer swell = Synth::Tone(
                2.0f, [](float) { return Synth::MidiToHz(57); },
                [](float t) { return Smooth(t / 0.6f) * Smooth((2.0f - t) / 1.2f); }, SoftSaw(6, 1.8f));
            Synth::Mix(b, swell, 0.0f, 0.12f);
            b.resize(Synth::Samples(3.6f), 0.0f);
            Synth::AddReverb(b, 0.85f, 0.45f, 0.4f);
            Synth::FadeOut(b, 0.6f);
            return b;
        })});

    // Eating and picking up stars: a bright gulp of two rising blips.
    Add("Eat", "SFX", 1.0f, false, {Part("eat.wav", -5.0f, [] {
            Buffer b = Synth::Make(0.45f);
            for (int k = 0; k < 2; ++k) {
                float base = k == 0 ? 320.0f : 480.0f;
                // The pitch triples within 90 ms and then holds: 320 to 960 Hz, then 480 to 1440
                // Hz. The second blip starts after 60 ms, before the first has finished rising, so
                // the two are heard as one gulp.
                Buffer blip = Synth::Tone(
                    0.2f, [base](float t) { return base * std::pow(3.0f, std::fmin(t / 0.09f, 1.0f)); },
                    [](float t) { return Synth::Strike(t, 0.004f, 0.06f); }, {1.0f, 0.2f});
                Synth::Mix(b, blip, 0.06f * k, k == 0 ? 0.8f : 0.6f);
            }
            Synth::LowPass(b, 4000.0f);
            b.resize(Synth::Samples(0.7f), 0.0f);
            Synth::AddReverb(b, 0.5f, 0.5f, 0.2f);
            Synth::FadeOut(b, 0.15f);
            return b;
        })});

    // Hurt: a dull thud, a bruise of noise and a tone bending down a semitone.
    Add("SFX_Damage", "SFX", 1.0f, false, {Part("damage.wav", -3.0f, [] {
            // The thud sinks from 90 Hz towards 45 Hz.
            Buffer b = Synth::Tone(
                0.6f, [](float t) { return 45.0f + 45.0f * std::exp(-t / 0.08f); },
                [](float t) { return Synth::Strike(t, 0.002f, 0.12f); }, {1.0f, 0.4f});
            Buffer bruise = NoiseBurst(0.3f, 0.001f, 0.05f, 41);
            Synth::BandPass(bruise, 500.0f, 1.2f);
            Synth::Mix(b, bruise, 0.0f, 1.2f);
            // Slides from 311.1 to 277.1 Hz in 0.3 s and stays there, since Smooth holds at 1 past
            // the end of the slide.
            Buffer bend = Synth::Tone(
                0.6f, [](float t) { return 311.1f - 34.0f * Smooth(t / 0.3f); },
                [](float t) { return Synth::Strike(t, 0.01f, 0.18f); }, {1.0f, 0.5f, 0.3f});
            Synth::Mix(b, bend, 0.01f, 0.35f);
            // Clips the layers together after mixing; the low-pass that follows softens the
            // harmonics this adds.
            Synth::SoftClip(b, 1.8f);
            Synth::LowPass(b, 3000.0f);
            b.resize(Synth::Samples(0.9f), 0.0f);
            Synth::AddReverb(b, 0.5f, 0.6f, 0.2f);
            Synth::FadeOut(b, 0.2f);
            return b;
        })});

    // The shockwave: a boom sinking to the floor of hearing with water rushing away.
    Add("SFX_Shockwave", "SFX", 1.0f, false, {Part("shockwave.wav", -2.0f, [] {
            // The boom falls from 130 Hz towards 32 Hz, while the cutoff of the noise below falls
            // from 4000 to 150 Hz at a similar pace, so both layers seem to recede together.
            Buffer b = Synth::Tone(
                1.8f, [](float t) { return 32.0f + 98.0f * std::exp(-t / 0.2f); },
                [](float t) { return Synth::Strike(t, 0.003f, 0.45f); }, {1.0f, 0.35f, 0.15f});
            Buffer rush = NoiseBurst(1.8f, 0.01f, 0.35f, 51);
            Synth::LowPassSweep(rush, [](float t) { return 150.0f + 3850.0f * std::exp(-t / 0.18f); });
            Synth::Mix(b, rush, 0.0f, 0.8f);
            Synth::SoftClip(b, 1.3f);
            b.resize(Synth::Samples(2.8f), 0.0f);
            Synth::AddReverb(b, 0.85f, 0.5f, 0.35f);
            Synth::FadeOut(b, 0.8f);
            return b;
        })});

    // Boulders knocking on rock, three knocks in turn.
    std::vector<engine::SoundPart> knocks;
    const float knockHz[] = {170.0f, 230.0f, 140.0f};
    for (int k = 0; k < 3; ++k) {
        float hz = knockHz[k];
        knocks.push_back(Part("boulder_" + std::to_string(k) + ".wav", -4.0f, [hz, k] {
            // The seeds depend on k, 61 to 63 here and 71 to 73 for the crack, so the three knocks
            // differ in their noise as well as in pitch.
            Buffer b = NoiseBurst(0.3f, 0.001f, 0.06f, 61u + static_cast<unsigned>(k));
            Synth::BandPass(b, hz * 2.0f, 2.0f);
            // The thump drops to 0.6 of its pitch, from 170 to 102 Hz for the first knock, an
            // octave or more below the noise band at twice hz.
            Buffer thump = Synth::Tone(
                0.3f, [hz](float t) { return hz * (0.6f + 0.4f * std::exp(-t / 0.04f)); },
                [](float t) { return Synth::Strike(t, 0.001f, 0.09f); }, {1.0f, 0.5f});
            Synth::Mix(b, thump, 0.0f, 0.9f);
            Buffer crack = NoiseBurst(0.02f, 0.0005f, 0.004f, 71u + static_cast<unsigned>(k));
            Synth::HighPass(crack, 2000.0f);
            Synth::Mix(b, crack, 0.0f, 0.3f);
            Synth::LowPass(b, 3500.0f);
            b.resize(Synth::Samples(0.6f), 0.0f);
            Synth::AddReverb(b, 0.5f, 0.6f, 0.2f);
            Synth::FadeOut(b, 0.15f);
            return b;
        }));
    }
    Add("SFX_BoulderCollision", "SFX", 1.0f, false, std::move(knocks));

    // A statue speaking: a low voice babbling vowels in a stone hall.
    Add("TikiTalk", "SFX", 1.0f, false, {Part("tikitalk.wav", -4.0f, [] {
            const float dur = 2.0f;
            // The voice wanders between about 84 and 106 Hz. Its 30 partials give the formant
            // filters enough to pick from.
            Buffer voice = Synth::Tone(
                dur, [](float t) { return 95.0f * (1.0f + 0.12f * std::sin(2.0f * kPi * 1.3f * t)); },
                [dur](float t) {
                    // The squared sine dips five times a second, at 0, 0.2, 0.4 s and so on, which
                    // are the moments when the formants reach a table entry. The 0.35 keeps the
                    // voice from falling silent between syllables.
                    float syllable = std::sin(kPi * 5.0f * t);
                    return (0.35f + 0.65f * syllable * syllable) * Smooth(t / 0.08f) *
                           Smooth((dur - t) / 0.3f);
                },
                SoftSaw(30, 1.2f));
            // Vowel formants (first, second) for a o e u a i o, five syllables a second.
            const float f1[] = {750, 450, 500, 320, 750, 300, 450};
            const float f2[] = {1200, 800, 1700, 700, 1200, 2200, 800};
            // Makes a curve that glides from one vowel to the next and wraps after seven. At 0.3
            // s, x is 1.5, so f1 gives 475 Hz, halfway between 450 and 500. The curve holds just a
            // pointer, so the table must outlive it.
            auto formant = [](const float* table) {
                return [table](float t) {
                    float x = t * 5.0f;
                    int i = static_cast<int>(x) % 7, j = (i + 1) % 7;
                    return table[i] + (table[j] - table[i]) * Smooth(x - std::floor(x));
                };
            };
            // The two formants filter separate copies that are then added. One after the other,
            // each filter would remove the band the other one had kept.
            Buffer a = voice, b2 = voice;
            Synth::BandPassSweep(a, formant(f1), 4.0f);
            Synth::BandPassSweep(b2, formant(f2), 6.0f);
            Buffer b = a;
            Synth::Mix(b, b2, 0.0f, 0.6f);
            Synth::LowPass(b, 3000.0f);
            b.resize(Synth::Samples(dur + 1.5f), 0.0f);
            Synth::AddReverb(b, 0.75f, 0.5f, 0.35f);
            Synth::FadeOut(b, 0.5f);
            return b;
        })});

    // Bubbles, three in turn.
    std::vector<engine::SoundPart> bubbles;
    const float bubbleHz[] = {520.0f, 700.0f, 880.0f};
    for (int k = 0; k < 3; ++k) {
        float hz = bubbleHz[k];
        bubbles.push_back(Part("bubble_" + std::to_string(k) + ".wav", -10.0f, [hz] {
            // The pitch rises in a straight line, to three times hz at 0.12 s and four times at
            // the end: 520 Hz ends at 2080 Hz.
            Buffer b = Synth::Tone(
                0.18f, [hz](float t) { return hz * (1.0f + 2.0f * t / 0.12f); },
                [](float t) { return Synth::Strike(t, 0.001f, 0.03f); });
            Synth::LowPass(b, 4000.0f);
            b.resize(Synth::Samples(0.35f), 0.0f);
            Synth::AddReverb(b, 0.5f, 0.5f, 0.2f);
            Synth::FadeOut(b, 0.1f);
            return b;
        }));
    }
    Add("Bubble", "SFX", 1.0f, false, std::move(bubbles));
}

// --- the windows ---

void SoundBank::Interface() {
    // Returns a recipe for Part instead of a buffer. The inner function copies both pitches,
    // because it runs after this one has returned.
    auto pop = [](float from, float to) {
        return [from, to] {
            // Glides from one pitch to the other with a time constant of 30 ms. Pop falls from
            // 1210 towards 330 Hz and is near 654 Hz after 0.03 s; PopUp rises from 330 towards
            // 990 Hz.
            Buffer b = Synth::Tone(
                0.16f, [from, to](float t) { return to + (from - to) * std::exp(-t / 0.03f); },
                [](float t) { return Synth::Strike(t, 0.002f, 0.035f); }, {1.0f, 0.15f});
            Synth::LowPass(b, 5000.0f);
            b.resize(Synth::Samples(0.3f), 0.0f);
            Synth::AddReverb(b, 0.4f, 0.5f, 0.15f);
            Synth::FadeOut(b, 0.08f);
            return b;
        };
    };
    Add("Pop", "SFX", 1.0f, false, {Part("pop.wav", -8.0f, pop(1210.0f, 330.0f))});
    Add("PopUp", "SFX", 1.0f, false, {Part("popup.wav", -8.0f, pop(330.0f, 990.0f))});
}

}  // namespace soundgen
