#pragma once
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"

// Once at start, lines its active children up in child order, `spacing` apart and centred on `offset`,
// along the chosen axes; an axis that is off is set to 0 for every child.
class OrderChildren : public engine::Component {
public:
    bool horizontally = true;
    bool vertically = false;
    engine::Vector2 spacing;
    engine::Vector2 offset;

    void Order();

    void Start() override;
    static void Reflect(engine::TypeBuilder<OrderChildren>& t);
};
