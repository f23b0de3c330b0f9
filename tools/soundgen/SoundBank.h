#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Synth.h"
#include "engine/audio/SoundManifest.h"

namespace soundgen {

// Every sound of the game, synthesised into a folder as WAV files with the manifest that names them:
// soft, watery and calm, as the game's look. Each file is peak-normalised below -1 dBFS, at a level
// chosen for its place in the mix.
class SoundBank {
public:
    explicit SoundBank(std::filesystem::path folder) : folder_(std::move(folder)) {}

    bool Build(std::string& error);
    const engine::SoundManifest& manifest() const { return manifest_; }

private:
    using Maker = std::function<Buffer()>;

    // Makes and writes `file` unless it was written already (parts shared between items). A loop is
    // written as made, without the DC filter whose start would mark its seam.
    engine::SoundPart Part(const std::string& file, float peakDb, const Maker& make, bool loop = false);
    void Add(const std::string& name, const std::string& category, float volume, bool loop,
             std::vector<engine::SoundPart> parts);

    void Music();
    void Ambience();
    void Effects();
    void Interface();

    std::filesystem::path folder_;
    engine::SoundManifest manifest_;
    std::map<std::string, float> written_;
    std::string error_;
};

}  // namespace soundgen
