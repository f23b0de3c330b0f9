#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/core/FieldCodec.h"

namespace engine {

// A set of the 32 physics layers as a plain bit mask: bit n is layer n, so 131072 is layer 17 alone.
// Layer names come from content/physics/layers.json (PhysicsLayers).
struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}
    constexpr operator int() const { return value; }
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (static_cast<unsigned>(value) >> layer) & 1u;
    }

    // -1 for an unknown or empty name.
    static int NameToLayer(std::string_view name);
    // Empty for an unnamed or out-of-range layer.
    static const std::string& LayerToName(int layer);
    // The mask of the named layers; an unknown name is logged and adds nothing.
    static int GetMask(std::initializer_list<std::string_view> names);
    template <typename... N>
    static int GetMask(std::string_view first, N... rest) {
        return GetMask({first, std::string_view(rest)...});
    }
};

// Every layer; Physics2D's queries default to all layers but "Ignore Raycast" (layer 2).
inline constexpr int kAllLayers = -1;
inline constexpr int kDefaultRaycastLayers = ~(1 << 2);

// Layer masks in scenes and templates: an integer mask, or a list of layer names.
template <>
struct FieldCodec<LayerMask> {
    static const char* Name() { return "layermask"; }
    static bool Read(const nlohmann::json& j, LayerMask& v, FieldContext&, std::string& err);
};

}  // namespace engine
