#include "game/InGame/WorldGeneration/Chunks/ChunkSpawnpointPickerAndMerger.h"

namespace Deeplume::WorldGeneration {

// Until the content merge exists, a visit brings the chunk's fixed pieces only: nothing living, no stars.
ChunkSpawnReferencesQueues ChunkSpawnpointPickerAndMerger::PickAndMerge(
    int, bool, const ChunkSpawnpoints&, const std::vector<ChunkVaryingArea>&) {
    return {};
}

}  // namespace Deeplume::WorldGeneration
