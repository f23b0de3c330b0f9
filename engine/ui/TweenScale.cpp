/*
 * Resizes an object between two local scales, starting from the scale it has when Begin is called
 * and setting a new one for each eased factor.
 */
#include "engine/ui/TweenScale.h"

namespace engine {

void TweenScale::Reflect(TypeBuilder<TweenScale>& t) {
    t.Field("from", &TweenScale::from).Field("to", &TweenScale::to);
    t.Field("method", &TweenScale::method)
        .Field("style", &TweenScale::style)
        .Field("duration", &TweenScale::duration)
        .Field("delay", &TweenScale::delay)
        .Field("ignoreTimeScale", &TweenScale::ignoreTimeScale)
        .Field("onFinishedMessages", &TweenScale::onFinishedMessages);
}

TweenScale* TweenScale::Begin(SceneObject& go, float duration, Vector3 scale, UITweenMethod method) {
    TweenScale* t = BeginOn<TweenScale>(go, duration);
    t->from = go.transform.LocalScale();
    t->to = scale;
    t->method = method;
    // Must follow the assignments above, because a zero duration finishes here and uses them.
    t->FinishIfInstant();
    return t;
}

void TweenScale::OnUpdate(float f, bool) {
    transform().SetLocalScale(Vector3::LerpUnclamped(from, to, f));
}

}  // namespace engine
