/*
 * Translates layer names into bit masks through the default PhysicsLayers table and reads masks
 * from JSON. An unknown name is skipped with a log entry in GetMask but makes the JSON reader
 * fail, and v is assigned only once the whole input has been accepted.
 */
#include "engine/physics/LayerMask.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsLayers.h"

namespace engine {

int LayerMask::NameToLayer(std::string_view name) {
    return PhysicsLayers::Default().Find(name);
}

const std::string& LayerMask::LayerToName(int layer) {
    return PhysicsLayers::Default().Name(layer);
}

int LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    unsigned mask = 0;
    for (std::string_view n : names) {
        int layer = NameToLayer(n);
        if (layer < 0) {
            Log::Error("LayerMask.GetMask: unknown layer '" + std::string(n) + "'");
            continue;
        }
        // The unsigned 1 lets layer 31 set the top bit without signed overflow; layers 0 and 3
        // together give 9.
        mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

bool FieldCodec<LayerMask>::Read(const nlohmann::json& j, LayerMask& v, FieldContext&, std::string& err) {
    if (j.is_number_integer()) {
        long long raw = j.get<long long>();
        // Masks are 32 bits; an unsigned spelling of a mask with bit 31 (e.g. 4294967295) is accepted too.
        if (raw < INT32_MIN || raw > UINT32_MAX) return err = "layer mask out of 32-bit range", false;
        // Going through uint32_t keeps the bit pattern: 4294967295 becomes -1, the same mask as
        // kAllLayers.
        v.value = static_cast<int>(static_cast<uint32_t>(raw));
        return true;
    }
    if (!j.is_array()) return err = "expected a layer mask (integer or list of layer names)", false;
    // An empty list is accepted and gives mask 0, which contains no layer.
    unsigned mask = 0;
    for (auto& e : j) {
        if (!e.is_string()) return err = "expected layer names", false;
        int layer = LayerMask::NameToLayer(e.get<std::string>());
        if (layer < 0) return err = "unknown layer '" + e.get<std::string>() + "'", false;
        mask |= 1u << layer;
    }
    v.value = static_cast<int>(mask);
    return true;
}

}  // namespace engine
