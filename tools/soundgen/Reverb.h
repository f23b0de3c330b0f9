#pragma once
#include <cstddef>
#include <vector>

namespace soundgen {

// A mono room of parallel damped combs and serial all-passes: the long soft tail of deep water.
class Reverb {
public:
    // size 0..1 (tail length), damping 0..1 (darker tail with more).
    Reverb(float size, float damping, float sampleRate);
    // The wet signal only.
    float Process(float x);

private:
    struct Comb {
        std::vector<float> line;
        size_t pos = 0;
        float store = 0;
    };
    struct AllPass {
        std::vector<float> line;
        size_t pos = 0;
    };
    std::vector<Comb> combs_;
    std::vector<AllPass> allPasses_;
    float feedback_;
    float damp_;
};

}  // namespace soundgen
