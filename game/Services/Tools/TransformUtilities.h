#pragma once

#include "engine/core/Transform.h"
#include "engine/core/Vector3.h"

namespace Deeplume::Utilities {

// Four-way orientation of chunks and connectors: 0 up, 1 right, 2 down, 3 left.
class TransformUtilities {
public:
    static int GetOrientation(const engine::Transform& t) { return GetOrientation(t.Up()); }
    // The rule on an up vector: normalised, x and y rounded half to even; right wins, then down, then up.
    static int GetOrientation(engine::Vector3 up);
};

}  // namespace Deeplume::Utilities
