#pragma once
#include "engine/core/Vector3.h"
#include "engine/ui/UITweener.h"

namespace engine {

// Tweens its object's local position from `from` to `to`.
class TweenPosition : public UITweener {
public:
    Vector3 from;
    Vector3 to;

    static TweenPosition* Begin(SceneObject& go, float duration, Vector3 position,
                                UITweenMethod method = UITweenMethod::Linear);
    static void Reflect(TypeBuilder<TweenPosition>& t);

protected:
    void OnUpdate(float eased, bool finished) override;
};

}  // namespace engine
