#pragma once
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/InGame/WorldGeneration/Wildlife/PlacedDecoration.h"

// By chance, shortly after its chunk is activated, places a decoration plant of the biome it stands in
// (the biome zone under it, "Iatuku" outside every zone) from "Wildlife", and gives it back when disabled.
class DecorationSpawner : public engine::Component {
public:
    float probability = 0.5f;
    float spawnDelay = 2.0f;
    int biomeLayer = 262144;
    std::string biomeName;
    bool applicationQuitting = false;
    PlacedDecoration spawnedDecoration;

    // One of the decorations of a biome zone's name, drawn uniformly; empty for a biome without any.
    static std::string_view DecorationFor(std::string_view biome);

    static void Reflect(engine::TypeBuilder<DecorationSpawner>& t);
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    engine::Routine PlaceDecoration();
};
