#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector3.h"

// Puts its transforms back where they were made whenever its object is switched off, so that a pooled
// piece comes back as new; with `autoDisableTimer`, a spawned piece returns itself to its pool after
// that long.
class ResetTransforms : public engine::Component {
public:
    static constexpr float kMinAutoDisable = 0.1f;

    std::vector<engine::Ref<engine::SceneObject>> transforms;
    bool resetPositions = true;
    bool resetRotations = true;
    float autoDisableTimer = 0.0f;
    std::string spawnPool;

    static void Reflect(engine::TypeBuilder<ResetTransforms>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    engine::Routine ReturnLater();

    std::vector<engine::Vector3> positions_;
    std::vector<engine::Quaternion> rotations_;
    bool quitting_ = false;
};
