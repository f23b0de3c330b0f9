#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

// At every enable, shows `authenticatedObject` while the game services' player is signed in and
// `nonAuthenticatedObject` otherwise.
class SocialUserAuthSwitch : public engine::Component {
public:
    engine::Ref<engine::SceneObject> authenticatedObject;
    engine::Ref<engine::SceneObject> nonAuthenticatedObject;

    void OnEnable() override;
    static void Reflect(engine::TypeBuilder<SocialUserAuthSwitch>& t);
};
