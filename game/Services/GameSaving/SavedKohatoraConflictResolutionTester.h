#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/TypeRegistry.h"

// Debug scenes only: merges the pieces of two saved games written in the scene and logs the outcome,
// to check a pair of records from the field without a device.
class SavedKohatoraConflictResolutionTester : public engine::Component {
public:
    engine::AssetRef gameDatabase{"database"};
    // Both saved games in their stored JSON form.
    std::string firstSavedGame;
    std::string secondSavedGame;

    void TestConflictResolution();
    static void Reflect(engine::TypeBuilder<SavedKohatoraConflictResolutionTester>& t);
};
