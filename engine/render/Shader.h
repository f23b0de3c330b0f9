#pragma once
#include <cstdint>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/render/Vector4.h"

namespace engine {

// Global shader values by name, read by the lit renderers (the lighting core writes the point light and
// the ambient colour here). Names become ids once (PropertyToID); per-frame code keeps the ids. One set of
// values per process, main thread only.
class Shader {
public:
    static int PropertyToID(std::string_view name);

    static void SetGlobalFloat(int id, float value);
    static void SetGlobalVector(int id, Vector4 value);
    static void SetGlobalColor(int id, Color value) { SetGlobalVector(id, Vector4(value)); }
    static void SetGlobalFloat(std::string_view name, float v) { SetGlobalFloat(PropertyToID(name), v); }
    static void SetGlobalVector(std::string_view name, Vector4 v) { SetGlobalVector(PropertyToID(name), v); }
    static void SetGlobalColor(std::string_view name, Color v) { SetGlobalColor(PropertyToID(name), v); }

    // Unset values read as zero.
    static float GetGlobalFloat(int id);
    static Vector4 GetGlobalVector(int id);
    static Color GetGlobalColor(int id) { return GetGlobalVector(id).ToColor(); }
    static float GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }
    static Vector4 GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }
    static Color GetGlobalColor(std::string_view name) { return GetGlobalColor(PropertyToID(name)); }
    static bool HasGlobal(int id);

    // Counts every global write: lets tests see whether a frame wrote anything.
    static uint64_t globalWriteCount();
    // Forgets every value (ids stay valid); for tests and world restarts.
    static void ResetGlobals();
};

}  // namespace engine
