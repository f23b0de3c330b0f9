#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldCodec.h"
#include "engine/core/Routine.h"
#include "engine/core/TypeRegistry.h"
#include "game/InGame/WorldGeneration/Wildlife/PlacedDecoration.h"

// By chance, shortly after its chunk is activated, places one plant of its own list from "Wildlife", and
// gives it back when disabled.
class SpecialBotanicaSpawner : public engine::Component {
public:
    std::vector<engine::TemplateRef> spawnables;
    float probability = 0.5f;
    float spawnDelay = 2.0f;
    bool applicationQuitting = false;
    PlacedDecoration spawnedBotanica;

    static void Reflect(engine::TypeBuilder<SpecialBotanicaSpawner>& t);
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;

private:
    engine::Routine PlaceBotanica();
};
