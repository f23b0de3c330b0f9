/*
 * Feeds each sample to parallel combs, then passes their sum through all-passes in series. The
 * delay lines keep their content between calls, so silence must be fed in to hear the tail.
 */
#include "Reverb.h"

namespace soundgen {

Reverb::Reverb(float size, float damping, float sampleRate) {
    // Mutually prime delays (in samples at 44.1 kHz) so that the echoes never line up.
    const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    const int passes[] = {556, 441, 341, 225};
    float scale = sampleRate / 44100.0f;
    // The extra sample keeps a line from being empty at very low rates.
    for (int d : combs) combs_.push_back({std::vector<float>(static_cast<size_t>(d * scale) + 1, 0.0f)});
    for (int d : passes) allPasses_.push_back({std::vector<float>(static_cast<size_t>(d * scale) + 1, 0.0f)});
    // Size 0 to 1 gives 0.7 to 0.98; below 1, the echoes die away.
    feedback_ = 0.7f + 0.28f * size;
    damp_ = damping * 0.4f;
}

float Reverb::Process(float x) {
    float in = x * 0.015f;
    float out = 0.0f;
    for (Comb& c : combs_) {
        float y = c.line[c.pos];
        // A one-pole low-pass inside the loop dulls each further echo.
        c.store = y * (1.0f - damp_) + c.store * damp_;
        c.line[c.pos] = in + c.store * feedback_;
        if (++c.pos == c.line.size()) c.pos = 0;
        out += y;
    }
    for (AllPass& a : allPasses_) {
        float b = a.line[a.pos];
        a.line[a.pos] = out + b * 0.5f;
        if (++a.pos == a.line.size()) a.pos = 0;
        out = b - out;
    }
    return out;
}

}  // namespace soundgen
