#pragma once
#include <charconv>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "game/InGame/WorldGeneration/Chunks/ChunkSpawnpoints.h"

namespace Deeplume::WorldGeneration {

// One alternative group of a varying area. The level tools name each alternative after the difficulties
// it belongs to: "3/8" is difficulty 3 to 7, "4/0" from 4 on, a name without "/" any difficulty; a name
// with "_Z" belongs to zen mode.
struct ChunkVaryingAreaVariant {
    bool useDifficulty = false;
    bool useZen = false;
    int minDifficulty = 0;
    int maxDifficulty = 0;  // exclusive; 0: no upper bound
    ChunkSpawnpoints spawnableGroup;

    ChunkVaryingAreaVariant() = default;
    ChunkVaryingAreaVariant(std::string_view name, ChunkSpawnpoints group)
        : spawnableGroup(std::move(group)) {
        useDifficulty = ParseDifficultyRange(name, minDifficulty, maxDifficulty);
        useZen = IsZen(name);
    }

    const ChunkSpawnpoints& SpawnableGroup() const { return spawnableGroup; }

    // False (and 0, 0) for a name without two parts around "/"; a range that is empty or reversed
    // becomes the single difficulty `min`. A part that is not a number reads 0.
    static bool ParseDifficultyRange(std::string_view name, int& min, int& max) {
        min = max = 0;
        size_t slash = name.find('/');
        if (slash == std::string_view::npos) return false;
        std::string_view second = name.substr(slash + 1);
        second = second.substr(0, second.find('/'));
        min = ReadInt(name.substr(0, slash));
        max = ReadInt(second);
        if (max > 0 && min >= max) max = min + 1;
        return true;
    }
    static bool IsZen(std::string_view name) { return name.find("_Z") != std::string_view::npos; }

    static void Fields(engine::StructFields<ChunkVaryingAreaVariant>& f) {
        f.Field("useDifficulty", &ChunkVaryingAreaVariant::useDifficulty)
            .Field("useZen", &ChunkVaryingAreaVariant::useZen)
            .Field("minDifficulty", &ChunkVaryingAreaVariant::minDifficulty)
            .Field("maxDifficulty", &ChunkVaryingAreaVariant::maxDifficulty)
            .Field("spawnableGroup", &ChunkVaryingAreaVariant::spawnableGroup);
    }

private:
    static int ReadInt(std::string_view s) {
        int v = 0;
        while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
        std::from_chars(s.data(), s.data() + s.size(), v);
        return v;
    }
};

}  // namespace Deeplume::WorldGeneration
