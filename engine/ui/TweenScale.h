#pragma once
#include "engine/core/Vector3.h"
#include "engine/ui/UITweener.h"

namespace engine {

// Tweens its object's local scale from `from` to `to`.
class TweenScale : public UITweener {
public:
    Vector3 from = Vector3::one();
    Vector3 to = Vector3::one();

    // Plays once from the object's current scale to `scale` in `duration` seconds (at once for 0).
    static TweenScale* Begin(SceneObject& go, float duration, Vector3 scale,
                             UITweenMethod method = UITweenMethod::Linear);
    static void Reflect(TypeBuilder<TweenScale>& t);

protected:
    void OnUpdate(float eased, bool finished) override;
};

}  // namespace engine
