#pragma once
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

class Ombrel;

// The tap rule both reward-advert buttons share. No advert is ever requested: an available button only
// notes the balance that the star labels count from, as a reward would; anything else shows the
// unavailable display and leaves the button unavailable.
struct AdRewardTap {
    static void Apply(bool& adAvailable, Ombrel* play,
                      const engine::Ref<engine::SceneObject>& availableDisplay,
                      const engine::Ref<engine::SceneObject>& unavailableDisplay);
    // Shows one display and hides the other.
    static void Show(bool available, const engine::Ref<engine::SceneObject>& availableDisplay,
                     const engine::Ref<engine::SceneObject>& unavailableDisplay);
};
