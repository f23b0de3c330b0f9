#include "tovek/TovekTypes.h"

#include "engine/core/TypeRegistry.h"
#include "tovek/Debugging/EngineLogRecorder.h"
#include "tovek/Events/EventManager.h"

namespace Tovek {

void RegisterTovekTypes() {
    engine::RegisterComponent<Debugging::EngineLogRecorder>();
    engine::RegisterComponent<Events::EventManager>();
}

}  // namespace Tovek
