#pragma once
#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkSpawnpoints.h"

namespace Deeplume::WorldGeneration {

// The level tools read the names too, so the reading lives here, header-only.
namespace VariantNames {
inline std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// The first two parts of "a/b/..." as text; false when there is no "/".
inline bool SplitRange(std::string_view name, std::string_view& first, std::string_view& second) {
    size_t slash = name.find('/');
    if (slash == std::string_view::npos) return false;
    first = Trimmed(name.substr(0, slash));
    second = name.substr(slash + 1);
    // The zen marker may follow the range ("2/6_Z").
    second = Trimmed(second.substr(0, std::min(second.find('/'), second.find("_Z"))));
    return true;
}

// A whole decimal number and nothing else.
inline bool ReadInt(std::string_view s, int& v) {
    v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc()) v = 0;
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}
}  // namespace VariantNames

// One alternative group of a varying area. The level tools name each alternative after the difficulties
// it belongs to: "3/8" is difficulty 3 to 7, "4/0" from 4 on, a name without "/" any difficulty; a name
// with "_Z" belongs to zen mode.
struct ChunkVaryingAreaVariant {
    bool useDifficulty = false;
    bool useZen = false;
    int minDifficulty = 0;
    int maxDifficulty = 0;  // exclusive; 0: no upper bound
    ChunkSpawnpoints spawnableGroup;
    // Set when the authoring name had a range that does not read as two numbers ("3/", "a/5"): such a
    // variant never qualifies rather than standing for a range nobody wrote. Not stored.
    bool unreadableRange = false;

    ChunkVaryingAreaVariant() = default;
    ChunkVaryingAreaVariant(std::string_view name, ChunkSpawnpoints group);

    const ChunkSpawnpoints& SpawnableGroup() const { return spawnableGroup; }

    // False (and 0, 0) for a name without two parts around "/"; a range that is empty or reversed
    // becomes the single difficulty `min`. A part that is not a number reads 0 (see RangeIsReadable).
    static bool ParseDifficultyRange(std::string_view name, int& min, int& max);
    // False when the name has a "/" but its first two parts are not both whole decimal numbers.
    static bool RangeIsReadable(std::string_view name);
    static bool IsZen(std::string_view name) { return name.find("_Z") != std::string_view::npos; }

    bool CheckCondition(int currentDifficulty, bool zenModeActive) const {
        return CheckZen(zenModeActive) && CheckDifficulty(currentDifficulty);
    }
    bool CheckZen(bool zenModeActive) const { return !useZen || zenModeActive; }
    bool CheckDifficulty(int currentDifficulty) const;

    static void Fields(engine::StructFields<ChunkVaryingAreaVariant>& f) {
        f.Field("useDifficulty", &ChunkVaryingAreaVariant::useDifficulty)
            .Field("useZen", &ChunkVaryingAreaVariant::useZen)
            .Field("minDifficulty", &ChunkVaryingAreaVariant::minDifficulty)
            .Field("maxDifficulty", &ChunkVaryingAreaVariant::maxDifficulty)
            .Field("spawnableGroup", &ChunkVaryingAreaVariant::spawnableGroup);
    }
};

inline bool ChunkVaryingAreaVariant::ParseDifficultyRange(std::string_view name, int& min, int& max) {
    min = max = 0;
    std::string_view first, second;
    if (!VariantNames::SplitRange(name, first, second)) return false;
    VariantNames::ReadInt(first, min);
    VariantNames::ReadInt(second, max);
    if (max > 0 && min >= max) max = min + 1;
    return true;
}

inline bool ChunkVaryingAreaVariant::RangeIsReadable(std::string_view name) {
    std::string_view first, second;
    if (!VariantNames::SplitRange(name, first, second)) return true;
    int v;
    return VariantNames::ReadInt(first, v) && VariantNames::ReadInt(second, v);
}

}  // namespace Deeplume::WorldGeneration
