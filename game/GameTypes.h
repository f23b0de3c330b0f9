#pragma once

// Registers every component type of the game so that scenes and templates can name them; call it after
// Tovek::RegisterTovekTypes(). Calling it again does nothing.
void RegisterGameTypes();
