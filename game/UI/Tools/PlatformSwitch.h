#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

// Shows the element of the platform the game is built for and hides the others, when created. The
// game is built for Android: its element shows everywhere, the desktop included.
class PlatformSwitch : public engine::Component {
public:
    engine::Ref<engine::SceneObject> iOsElement;
    engine::Ref<engine::SceneObject> androidElement;
    engine::Ref<engine::SceneObject> amazonElement;

    void Awake() override;
    static void Reflect(engine::TypeBuilder<PlatformSwitch>& t);
};
