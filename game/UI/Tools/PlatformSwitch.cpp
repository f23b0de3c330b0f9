/*
 * Hides the three platform elements at creation, then shows the Android one again, so an object
 * assigned to more than one field still ends up visible.
 */
#include "game/UI/Tools/PlatformSwitch.h"

#include "engine/core/SceneObject.h"

void PlatformSwitch::Reflect(engine::TypeBuilder<PlatformSwitch>& t) {
    t.Field("iOsElement", &PlatformSwitch::iOsElement)
        .Field("androidElement", &PlatformSwitch::androidElement)
        .Field("amazonElement", &PlatformSwitch::amazonElement);
}

void PlatformSwitch::Awake() {
    for (engine::SceneObject* o : {iOsElement.Get(), androidElement.Get(), amazonElement.Get()})
        if (o) o->SetActive(false);
    if (engine::SceneObject* o = androidElement.Get()) o->SetActive(true);
}
