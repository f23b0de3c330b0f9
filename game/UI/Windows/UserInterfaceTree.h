#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "game/UI/Windows/UserInterfaceSceneRefs.h"

// On the root of the window tree's template: the references the window controller takes when it is
// created (a scene cannot point into a template instance, so the tree names its own parts).
class UserInterfaceTree : public engine::Component {
public:
    UserInterfaceSceneRefs refs;

    static void Reflect(engine::TypeBuilder<UserInterfaceTree>& t);
};
