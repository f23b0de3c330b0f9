#pragma once
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// The sound files of the game: RIFF WAVE, 16-bit signed PCM.
class WavFile {
public:
    // Samples in [-1, 1]; values beyond are clamped. Returns false with `error` when the file cannot be
    // written.
    static bool WriteMono16(const std::filesystem::path& file, const std::vector<float>& samples,
                            int sampleRate, std::string& error);

    // A 16-bit PCM file of one or two channels, samples interleaved and scaled to [-1, 1]. Anything else
    // (another encoding, a damaged or truncated file) is refused with `error`.
    struct Data {
        int channels = 0;
        int sampleRate = 0;
        std::vector<float> samples;
    };
    static bool Read16(const std::filesystem::path& file, Data& out, std::string& error);

    // The header of a 16-bit PCM file whose `frames` sample frames follow, for writers that stream.
    static std::vector<uint8_t> Header16(int channels, int sampleRate, uint32_t frames);
};

}  // namespace engine
