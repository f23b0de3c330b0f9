#pragma once
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Component.h"

namespace engine {
class Camera;
class SceneObject;
}  // namespace engine

// Distant rock silhouettes behind the play plane, in layers at increasing depth: the perspective camera
// makes the far ones smaller and slower, which gives the water its depth. Each layer's silhouettes fill a
// tile a little larger than the camera's view at that depth and wrap around it as the camera travels,
// so an endless world never runs out of them. They glow with the water's faint haze on their own; the
// lighting of the play plane does not reach that far.
class WaterBackdrop : public engine::Component {
public:
    std::vector<float> layerDepths{34.0f, 20.0f, 11.0f};  // z of each layer, far to near
    int silhouettesPerLayer = 5;
    engine::Color farColor{0.030f, 0.062f, 0.085f, 1.0f};
    engine::Color nearColor{0.018f, 0.040f, 0.058f, 1.0f};
    float viewMargin = 1.6f;

    // A closed rock outline of `pointCount` points, about `width` by `height`, from the random source.
    static std::vector<engine::Vector2> RockOutline(float width, float height, int pointCount);

    static void Reflect(engine::TypeBuilder<WaterBackdrop>& t);
    void Start() override;
    void LateUpdate() override;

private:
    struct Layer {
        float depth;
        engine::Vector2 tile;
        std::vector<engine::Ref<engine::SceneObject>> silhouettes;
    };
    void Build(engine::Camera& cam);

    engine::Ref<engine::Camera> camera_;
    std::vector<Layer> layers_;
    bool built_ = false;
};
