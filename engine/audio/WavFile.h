#pragma once
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

// Writes sounds as the audio system loads them: RIFF WAVE, 16-bit signed PCM, mono.
class WavFile {
public:
    // Samples in [-1, 1]; values beyond are clamped. Returns false with `error` when the file cannot be
    // written.
    static bool WriteMono16(const std::filesystem::path& file, const std::vector<float>& samples,
                            int sampleRate, std::string& error);
};

}  // namespace engine
