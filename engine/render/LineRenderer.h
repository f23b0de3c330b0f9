#pragma once
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/render/Renderer.h"

namespace engine {

// A polyline drawn as a band whose width and colour go from the start values to the end values. Points
// are in world space (useWorldSpace) or the object's local space; their z is taken from the first point.
class LineRenderer : public Renderer {
public:
    static void Reflect(TypeBuilder<LineRenderer>& t);
    void Draw(RenderContext& ctx) override;

    std::vector<Vector3> positions;
    bool useWorldSpace = true;
    bool loop = false;
    float startWidth = 0.1f;
    float endWidth = 0.1f;
    Color startColor = Color::white();
    Color endColor = Color::white();

    void SetPositions(const std::vector<Vector3>& p) { positions = p; }
    int positionCount() const { return static_cast<int>(positions.size()); }

private:
    LocalMesh mesh_;
    std::vector<Vector2> pts_;
};

}  // namespace engine
