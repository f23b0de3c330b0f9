/*
 * Spaces out the children that are switched on in a row, a column or a diagonal, skipping the
 * others so that they leave no gap.
 */
#include "game/UI/Tools/OrderChildren.h"

#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

void OrderChildren::Reflect(engine::TypeBuilder<OrderChildren>& t) {
    t.Field("horizontally", &OrderChildren::horizontally)
        .Field("vertically", &OrderChildren::vertically)
        .Field("spacing", &OrderChildren::spacing)
        .Field("offset", &OrderChildren::offset);
}

void OrderChildren::Start() {
    Order();
}

// Nothing here watches the children, so call this again after switching one on or off.
void OrderChildren::Order() {
    std::vector<engine::Transform*> activeChildren;
    for (engine::Transform* child : transform().Children())
        if (child->gameObject().activeSelf()) activeChildren.push_back(child);
    const float n = static_cast<float>(activeChildren.size());
    // n children have n - 1 gaps, so the line starts half its length before the offset: three
    // children 100 apart around 0 stand at -100, 0 and 100, and a single child stands on the
    // offset itself.
    float x = horizontally ? offset.x - spacing.x * (n - 1) / 2 : 0.0f;
    float y = vertically ? offset.y - spacing.y * (n - 1) / 2 : 0.0f;
    for (engine::Transform* child : activeChildren) {
        child->SetLocalPosition({x, y, 0.0f});
        if (horizontally) x += spacing.x;
        if (vertically) y += spacing.y;
    }
}
