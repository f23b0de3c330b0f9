/*
 * Turns an object's shape into a polygon with an outline drawn by weight. Awake sums the weights,
 * which must happen before OnEnable scales a random value by that sum and Pick turns it into an
 * index.
 */
#include "game/InGame/WorldGeneration/Randomizing/MeshVariant.h"

#include "engine/core/Random.h"
#include "engine/render/ShapeRenderer.h"

void MeshVariant::Reflect(engine::TypeBuilder<MeshVariant>& t) {
    t.Field("meshVariants", &MeshVariant::meshVariants)
        .Field("initializationTime", &MeshVariant::initializationTime);
}

void MeshVariant::Awake() {
    totalWeight = 0.0f;
    for (const auto& e : meshVariants) totalWeight += e.weight;
    isWeightCalculated = true;
}

int MeshVariant::Pick(float r) const {
    const int count = static_cast<int>(meshVariants.size());
    for (int i = 0; i < count; ++i) {
        // Each weight is a stretch of the range: with weights 1 and 3, r = 2.5 passes the first,
        // becomes 1.5 and lands in the second.
        float w = meshVariants[static_cast<size_t>(i)].weight;
        if (r < w) return i;
        r -= w;
    }
    return count - 1;
}

void MeshVariant::OnEnable() {
    if (initializationTime == InitializationTime::EveryEnable || !chosen_) ChooseMesh();
}

void MeshVariant::ChooseMesh() {
    // Set before the shape is looked for, so with FirstEnable an object without one is not tried
    // again.
    chosen_ = true;
    auto* shape = GetComponent<engine::ShapeRenderer>();
    if (!shape) return;
    int pick = Pick(engine::Random::Value() * totalWeight);
    shape->shape = engine::ShapeType::Polygon;
    if (pick < 0)
        shape->points.clear();
    else
        shape->points = meshVariants[static_cast<size_t>(pick)].mesh;
}
