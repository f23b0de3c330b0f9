#pragma once

namespace Deeplume::WorldGeneration {

// Life state of a chunk from its set-up to its clean-up.
enum class ChunkState {
    Loaded = 0,
    Building = 1,
    Ready = 2,
    Clearing = 3,
    Cleared = 4,
    ApplicationQuitting = 5
};

}  // namespace Deeplume::WorldGeneration
