#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "tovek/Events/GameEvent.h"

namespace Deeplume::WorldGeneration {

// Raised by the chunk loader after every unload. `Exception` is the chunk root the unload kept, empty
// when every chunk went.
class EventUnloadChunks : public Tovek::Events::GameEvent {
public:
    engine::Ref<engine::SceneObject> Exception;
};

}  // namespace Deeplume::WorldGeneration
