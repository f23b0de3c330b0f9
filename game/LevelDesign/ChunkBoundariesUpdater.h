#pragma once
#include "engine/core/Component.h"
#include "engine/core/Rect.h"
#include "engine/core/TypeRegistry.h"

// Level-design aid placed under a chunk while it is authored: works out the rectangle the chunk covers
// from its entrance, its connectors and the extremes of its objects. The game itself never calls it.
class ChunkBoundariesUpdater : public engine::Component {
public:
    engine::Rect boundaries;

    void UpdateBoundaries();

    static void Reflect(engine::TypeBuilder<ChunkBoundariesUpdater>& t);
};
