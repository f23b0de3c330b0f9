#pragma once
#include <cmath>

#include "engine/core/Color.h"
#include "engine/core/Vector3.h"
#include "engine/render/Matrix4x4.h"
#include "engine/render/RenderBatch.h"

namespace engine {

class Camera;

// The lighting that lit renderers apply at each vertex: the ambient colour plus the main point light,
// whose contribution falls smoothly from full at its position to nothing at its range:
// (1 - (d / range)^2)^2, with d the 3D distance, so farther (background) objects get less of it.
struct SceneLighting {
    Color ambient;
    Vector3 lightPos;
    Color lightColor;  // already times the intensity
    float invRangeSq = 0.0f;
    bool hasLight = false;

    Color Apply(Vector3 world, Color albedo) const {
        float r = ambient.r, g = ambient.g, b = ambient.b;
        if (hasLight) {
            float dx = world.x - lightPos.x, dy = world.y - lightPos.y, dz = world.z - lightPos.z;
            float t = 1.0f - (dx * dx + dy * dy + dz * dz) * invRangeSq;
            if (t > 0.0f) {
                t *= t;
                r += lightColor.r * t;
                g += lightColor.g * t;
                b += lightColor.b * t;
            }
        }
        return {albedo.r * r, albedo.g * g, albedo.b * b, albedo.a};
    }
};

// What a renderer needs to draw itself for one camera: the world-to-pixel mapping, the lighting and the
// batch to append triangles to.
struct RenderContext {
    const Camera* camera = nullptr;
    Matrix4x4 worldToPixel;  // divide by w afterwards (see Camera::WorldToPixelMatrix)
    Vector3 cameraPosition;
    bool orthographic = false;
    float nearClip = 0.3f;
    IntRect pixelRect;
    SceneLighting lighting;
    RenderBatch* batch = nullptr;
    float aaPixels = 1.0f;  // width of the soft edge that smooths shape outlines
};

}  // namespace engine
