#pragma once
#include <cstdint>

namespace engine {

// 32-bit ARGB pixels (0xAARRGGBB) that the software rasteriser draws into and samples from.
struct SoftSurface {
    uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int pitch = 0;       // in pixels
    bool linear = true;  // bilinear sampling when used as a texture
};

}  // namespace engine
