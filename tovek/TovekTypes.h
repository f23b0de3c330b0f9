#pragma once

namespace Tovek {

// Registers the framework's component types; call it after engine::RegisterEngineTypes().
void RegisterTovekTypes();

}  // namespace Tovek
