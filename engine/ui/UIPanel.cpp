/*
 * Registers the panel with the UISystem while it is enabled, and works out its clip region and how
 * far content must move to fit it. ConstrainTargetToBounds measures the target in panel space,
 * gets the offset from CalculateConstrainOffset and converts it to the space of the target's
 * parent before moving it.
 */
#include "engine/ui/UIPanel.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"
#include "engine/ui/Widget.h"

namespace engine {

void UIPanel::Reflect(TypeBuilder<UIPanel>& t) {
    t.Field("depth", &UIPanel::depth)
        .Field("alpha", &UIPanel::alpha)
        .Field("clipping", &UIPanel::clipping)
        .Field("clipCenter", &UIPanel::clipCenter)
        .Field("clipSize", &UIPanel::clipSize)
        .Field("clipOffset", &UIPanel::clipOffset);
}

void UIPanel::OnEnable() {
    world().System<UISystem>().RegisterPanel(*this);
}
void UIPanel::OnDisable() {
    if (auto* s = world().FindSystem<UISystem>()) s->UnregisterPanel(*this);
}

Rect UIPanel::clipRect() const {
    Vector2 c = clipCenter + clipOffset;
    return {c.x - clipSize.x * 0.5f, c.y - clipSize.y * 0.5f, clipSize.x, clipSize.y};
}

Vector2 UIPanel::CalculateConstrainOffset(Vector2 mn, Vector2 mx) const {
    Rect r = clipRect();
    Vector2 amn = r.min(), amx = r.max();
    Vector2 offset;
    auto axis = [](float cmin, float cmax, float amin, float amax) {
        float content = cmax - cmin, area = amax - amin;
        // Oversized content widens the limits by the excess on both sides. For an area of 0 to 100
        // and content 150 long, the limits become -50 to 150: content at 0 to 150 stays, content
        // at -60 to 90 moves by 10.
        if (content > area) {
            float diff = content - area;
            amin -= diff;
            amax += diff;
        }
        float o = 0.0f;
        if (cmin < amin) o += amin - cmin;
        if (cmax > amax) o -= cmax - amax;
        return o;
    };
    offset.x = axis(mn.x, mx.x, amn.x, amx.x);
    offset.y = axis(mn.y, mx.y, amn.y, amx.y);
    return offset;
}

bool UIPanel::ConstrainTargetToBounds(Transform& target) {
    if (!clips()) return false;
    UIBounds b = Widget::CalculateRelativeBounds(transform(), target, false);
    Vector2 off = CalculateConstrainOffset(b.min.xy(), b.max.xy());
    // Offsets shorter than 0.001 count as no move.
    if (off.SqrMagnitude() < 1e-6f) return false;
    // The offset is in the panel's space; move the target in its parent's.
    Vector3 world = transform().TransformVector({off.x, off.y, 0});
    Vector3 local = target.Parent() ? target.Parent()->InverseTransformVector(world) : world;
    target.SetLocalPosition(target.LocalPosition() + Vector3{local.x, local.y, 0});
    return true;
}

}  // namespace engine
