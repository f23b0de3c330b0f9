#pragma once

namespace Deeplume::WorldGeneration {

// The teleport sequence started by an exit hole. Only its state is here so far: the hub's safe restart
// waits while a sequence has not finished. The sequence itself arrives with the teleport chain.
class Teleconnector {
public:
    enum class LoadState { Unloaded = 0, Loading = 1, Loaded = 2, Finished = 3 };

    LoadState currentLoadState = LoadState::Unloaded;

    bool IsStateFinished() const { return currentLoadState == LoadState::Finished; }
};

}  // namespace Deeplume::WorldGeneration
