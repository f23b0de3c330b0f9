#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Vector2.h"

// One outline a MeshVariant may give its object's shape, with its weight in the draw.
struct MeshVariantEntry {
    std::vector<engine::Vector2> mesh;
    float weight = 1.0f;

    static void Fields(engine::StructFields<MeshVariantEntry>& f) {
        f.Field("mesh", &MeshVariantEntry::mesh).Field("weight", &MeshVariantEntry::weight);
    }
};

// Gives its object's polygon shape one of several outlines, drawn by weight, at the first enabling or
// at every one.
class MeshVariant : public engine::Component {
public:
    enum class InitializationTime { FirstEnable = 0, EveryEnable = 1 };

    std::vector<MeshVariantEntry> meshVariants;
    InitializationTime initializationTime = InitializationTime::FirstEnable;
    float totalWeight = 0.0f;
    bool isWeightCalculated = false;

    // The entry a draw r in [0, totalWeight] picks; r at the very top (or weights all 0) takes the
    // last entry. -1 for an empty list.
    int Pick(float r) const;

    static void Reflect(engine::TypeBuilder<MeshVariant>& t);
    void Awake() override;
    void OnEnable() override;

private:
    void ChooseMesh();
    bool chosen_ = false;
};
