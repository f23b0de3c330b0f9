/*
 * Drives a single alpha value between two ends and writes it to the object's Widget, or to its
 * UIPanel when there is no widget. Begin starts from the alpha shown at that moment, and OnUpdate
 * then applies each eased factor it is handed.
 */
#include "engine/ui/TweenAlpha.h"

#include "engine/core/Mathf.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/Widget.h"

namespace engine {

void TweenAlpha::Reflect(TypeBuilder<TweenAlpha>& t) {
    t.Field("from", &TweenAlpha::from).Field("to", &TweenAlpha::to);
    t.Field("method", &TweenAlpha::method)
        .Field("style", &TweenAlpha::style)
        .Field("duration", &TweenAlpha::duration)
        .Field("delay", &TweenAlpha::delay)
        .Field("ignoreTimeScale", &TweenAlpha::ignoreTimeScale)
        .Field("onFinishedMessages", &TweenAlpha::onFinishedMessages);
}

// Checks the widget before the panel, as OnUpdate does, so the start value is read from the
// component that will be written.
float TweenAlpha::CurrentAlpha(SceneObject& go) {
    if (auto* w = go.GetComponent<Widget>()) return w->alpha();
    if (auto* p = go.GetComponent<UIPanel>()) return p->alpha;
    return 1.0f;
}

TweenAlpha* TweenAlpha::Begin(SceneObject& go, float duration, float alpha, UITweenMethod method) {
    TweenAlpha* t = BeginOn<TweenAlpha>(go, duration);
    t->from = CurrentAlpha(go);
    t->to = alpha;
    t->method = method;
    t->FinishIfInstant();
    return t;
}

void TweenAlpha::OnUpdate(float f, bool) {
    // An overshooting factor is cut off here: from 0.2 to 1 at f = 1.1 gives 1.08, stored as 1.
    float a = Mathf::Clamp01(from + (to - from) * f);
    if (auto* w = GetComponent<Widget>())
        w->SetAlpha(a);
    else if (auto* p = GetComponent<UIPanel>())
        p->alpha = a;
}

}  // namespace engine
