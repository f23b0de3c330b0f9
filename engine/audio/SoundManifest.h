#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One sound file of an audio item, with its length (kept here so that the game's timing of music does
// not depend on whether a device could load the file).
struct SoundPart {
    std::string file;  // a plain file name inside the sound folder
    float duration = 0.0f;
};

// A sound played by name: one part per play, taken in turn.
struct SoundItem {
    std::string name;
    std::string category = "SFX";
    float volume = 1.0f;  // 0 to 1
    bool loop = false;
    std::vector<SoundPart> parts;
};

// The list of sounds of a sound folder, "sounds.json", written by the sound tool and read by the audio
// system. A file that is not such a list is refused as a whole; single bad items (no name, no parts, a
// file name that is not a plain name in the folder, a volume out of range) are refused one by one.
class SoundManifest {
public:
    static constexpr const char* kFileName = "sounds.json";
    static constexpr int kFormat = 1;

    std::vector<SoundItem> items;

    // `problems` gets one line per refused item; false (with `error`) when nothing is usable.
    bool Parse(std::string_view text, std::string& error, std::vector<std::string>& problems);
    bool Load(const std::filesystem::path& file, std::string& error, std::vector<std::string>& problems);
    std::string ToJson() const;
    bool Save(const std::filesystem::path& file, std::string& error) const;

    // A name without folders, "." or "..", so that a manifest cannot point outside its folder.
    static bool IsPlainFileName(std::string_view name);
};

}  // namespace engine
