#pragma once
#include "engine/ui/UITweener.h"

namespace engine {

// Tweens the alpha of its object's widget, or of its panel when it has no widget.
class TweenAlpha : public UITweener {
public:
    float from = 1.0f;
    float to = 1.0f;

    static TweenAlpha* Begin(SceneObject& go, float duration, float alpha,
                             UITweenMethod method = UITweenMethod::Linear);
    static void Reflect(TypeBuilder<TweenAlpha>& t);

protected:
    void OnUpdate(float eased, bool finished) override;

private:
    static float CurrentAlpha(SceneObject& go);
};

}  // namespace engine
