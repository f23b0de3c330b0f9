#pragma once
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"

// The splash scene's only behaviour: after a second, the scene "Init" replaces it.
class SplashScreen : public engine::Component {
public:
    static constexpr const char* InitSceneName = "Init";
    static constexpr float kSplashSeconds = 1.0f;

    void Start() override;

    static void Reflect(engine::TypeBuilder<SplashScreen>& t);

private:
    engine::Routine GoToInit();
};
