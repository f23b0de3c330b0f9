#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

namespace engine {
class SceneObject;
}

// An editor-only capture setup (sound off, UI hidden, a good-looking score, high difficulty, a farther
// camera). Outside the editor, which is every build of this game, it does nothing at all.
class HighQualitySwitcher : public engine::Component {
public:
    bool disableAudio = false;
    bool hideUI = false;
    engine::Ref<engine::SceneObject> uiToDisable;
    bool randomizeScore = false;
    bool highDifficulty = false;
    bool changeCameraDistance = false;
    float cameraDistance = -20.0f;

    void Start() override;

    static void Reflect(engine::TypeBuilder<HighQualitySwitcher>& t);
};
