#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"

// The giant jaws that ambush from a chunk's "MonsterZone". What the creatures it swallows need of it:
// the way its mouth faces (`monsterFront`) and the lower jaw they ride down (`lowerJawRef`). The jaws'
// own ambush is built on these fields.
class Monster : public engine::Component {
public:
    engine::Ref<engine::SceneObject> monsterFront;
    engine::Ref<engine::SceneObject> lowerJawRef;

    static void Reflect(engine::TypeBuilder<Monster>& t);
};
