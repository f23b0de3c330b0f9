/*
 * Moves an object along the straight line between two local positions. Begin takes the object's
 * present position as the start, and OnUpdate places it for each eased factor.
 */
#include "engine/ui/TweenPosition.h"

namespace engine {

void TweenPosition::Reflect(TypeBuilder<TweenPosition>& t) {
    t.Field("from", &TweenPosition::from).Field("to", &TweenPosition::to);
    t.Field("method", &TweenPosition::method)
        .Field("style", &TweenPosition::style)
        .Field("duration", &TweenPosition::duration)
        .Field("delay", &TweenPosition::delay)
        .Field("ignoreTimeScale", &TweenPosition::ignoreTimeScale)
        .Field("onFinishedMessages", &TweenPosition::onFinishedMessages);
}

TweenPosition* TweenPosition::Begin(SceneObject& go, float duration, Vector3 position, UITweenMethod method) {
    TweenPosition* t = BeginOn<TweenPosition>(go, duration);
    t->from = go.transform.LocalPosition();
    t->to = position;
    t->method = method;
    t->FinishIfInstant();
    return t;
}

void TweenPosition::OnUpdate(float f, bool) {
    // Unclamped, so an easing factor beyond 1 carries the object past its goal: x from 0 to 100 at
    // f = 1.1 lands on 110.
    transform().SetLocalPosition(Vector3::LerpUnclamped(from, to, f));
}

}  // namespace engine
