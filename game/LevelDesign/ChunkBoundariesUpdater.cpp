/*
 * Computes a rectangle in three steps: connectors in all loaded scenes give the edges, the
 * extremes of the sibling objects fill in edges still at zero, and the entrance's orientation
 * picks how the rectangle is laid out. The result is left in `boundaries`.
 */
#include "game/LevelDesign/ChunkBoundariesUpdater.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "game/InGame/WorldGeneration/Chunks/Connectors/Connector.h"
#include "game/Services/Tools/TransformUtilities.h"

using Deeplume::Utilities::TransformUtilities;

namespace {
// An edge this close to 0 counts as not given by a connector, even if a connector really lies
// there.
constexpr float kTolerance = 1e-5f;

// Widens the four running extremes by this object's position and those of all its descendants.
// Positions alone count, not the size of what is drawn.
void Extremes(const engine::Transform& t, float& maxX, float& minX, float& maxY, float& minY) {
    engine::Vector3 p = t.Position();
    maxX = std::max(maxX, p.x);
    minX = std::min(minX, p.x);
    maxY = std::max(maxY, p.y);
    minY = std::min(minY, p.y);
    for (const engine::Transform* child : t.Children()) Extremes(*child, maxX, minX, maxY, minY);
}
}  // namespace

void ChunkBoundariesUpdater::Reflect(engine::TypeBuilder<ChunkBoundariesUpdater>& t) {
    t.Field("boundaries", &ChunkBoundariesUpdater::boundaries);
    t.Message("UpdateBoundaries", &ChunkBoundariesUpdater::UpdateBoundaries);
}

void ChunkBoundariesUpdater::UpdateBoundaries() {
    const engine::SceneObject* entrance = world().Find("Entrance", true);
    // Without an entrance, -1 leads to the default layout below.
    int orientation = entrance ? TransformUtilities::GetOrientation(entrance->transform) : -1;
    engine::Log::Info("orientation : " + std::to_string(orientation));

    float top = 0, right = 0, bottom = 0, left = 0;
    std::vector<Deeplume::WorldGeneration::Connector*> connectors;
    for (const engine::Scene& scene : world().scenes().All()) {
        std::vector<engine::SceneObject*> roots;
        world().RootObjects(scene.handle, roots);
        for (engine::SceneObject* root : roots) root->GetComponentsInChildren(connectors, true);
    }
    for (auto* c : connectors) {
        engine::Vector3 p = c->transform().Position();
        // The orientation says which edge a connector marks: 0 top, 1 right, 2 bottom, 3 left.
        // With several on one side, the last one visited wins.
        switch (TransformUtilities::GetOrientation(c->transform())) {
            case 0:
                top = p.y;
                break;
            case 1:
                right = p.x;
                break;
            case 2:
                bottom = p.y;
                break;
            case 3:
                left = p.x;
                break;
            default:
                break;
        }
    }

    // Starting from 0 keeps the origin inside the extremes: objects between x 3 and x 8 give minX
    // 0 and maxX 8. Without a parent all four stay 0.
    float maxX = 0, minX = 0, maxY = 0, minY = 0;
    if (const engine::Transform* parent = transform().Parent())
        for (const engine::Transform* child : parent->Children()) Extremes(*child, maxX, minX, maxY, minY);
    if (std::fabs(top) < kTolerance) top = maxY;
    if (std::fabs(right) < kTolerance) right = maxX;
    if (std::fabs(bottom) < kTolerance) bottom = minY;
    if (std::fabs(left) < kTolerance) left = minX;

    // Orientations 0 and 2 measure the height from y 0, 1 measures the width from x 0, and 3 runs
    // from the left edge to x 0. With left -10, right 12 and top 20, case 0 gives x -10, y 0,
    // width 22, height 20.
    switch (orientation) {
        case 0:
            boundaries = {left, 0, right - left, top};
            break;
        case 1:
            boundaries = {0, top, right, -std::fabs(top - bottom)};
            break;
        case 2:
            boundaries = {left, 0, right - left, bottom};
            break;
        case 3:
            boundaries = {left, top, std::fabs(left), -std::fabs(top - bottom)};
            break;
        default:
            // The rectangle starts at the top edge, so its height is negative to run downwards:
            // top 15 and bottom -5 give -20.
            boundaries = {left, top, std::fabs(right - left), -std::fabs(top - bottom)};
            break;
    }
}
