/*
 * Tests one flag, once, as the object wakes; nothing here switches the object on again afterwards.
 */
#include "game/LevelDesign/PlatformDisable.h"

#include "engine/core/SceneObject.h"

void PlatformDisable::Reflect(engine::TypeBuilder<PlatformDisable>& t) {
    t.Field("iOS", &PlatformDisable::iOS);
    t.Field("android", &PlatformDisable::android);
    t.Field("amazon", &PlatformDisable::amazon);
}

void PlatformDisable::Awake() {
    if (android) gameObject().SetActive(false);
}
