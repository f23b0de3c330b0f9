#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

// Follows its target along the chosen axes every `interval` seconds, keeping its own place on the
// others, with its height held between minMaxY's two values.
class TrackPosition : public engine::Component {
public:
    engine::Ref<engine::SceneObject> target;
    bool trackX = false;
    bool trackY = false;
    bool trackZ = false;
    engine::Vector2 minMaxY{-1e6f, 1e6f};
    float interval = 0.1f;
    engine::Vector3 startPos;

    static void Reflect(engine::TypeBuilder<TrackPosition>& t);
    void OnEnable() override;
    // The world moved: the kept place moves with it.
    void OnWorldShift(engine::Vector3 offset) { startPos += offset; }

private:
    engine::Routine Track();
};
