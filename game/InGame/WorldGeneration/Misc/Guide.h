#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

// An exit piece that shows either its open exit (holding a connector) or a dead end: by chance when
// `randomize` is set, and always the dead end beyond `limit` from the origin in the way it faces.
class Guide : public engine::Component {
public:
    static constexpr float kMinProbability = 0.05f;

    int orientation = 0;
    engine::Ref<engine::SceneObject> connecteur;
    engine::Ref<engine::SceneObject> deadEnd;
    bool randomize = false;
    float probability = 1.0f;
    float limit = 1000.0f;

    void Switch(bool withinLimits);

    static void Reflect(engine::TypeBuilder<Guide>& t);

    void Awake() override;
    void OnEnable() override;
};
