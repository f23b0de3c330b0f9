#pragma once
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"
#include "game/InGame/WorldGeneration/Wildlife/PlacedDecoration.h"

namespace Deeplume::Services::GameSaving {
class GameSaver;
}

// By chance, when its chunk is activated, places the giant anemone "Humenganui" from "FixedElements".
// The first anemone ever placed beside a hint statue shows that statue, which explains hiding in it;
// the hint is recorded at that moment, so it is never shown again.
class GiantAnemoneSpawner : public engine::Component {
public:
    static constexpr const char* kAnemone = "Humenganui";
    static constexpr const char* kHintRecord = "HideInAnemone";

    float probability = 0.5f;
    engine::Ref<engine::SceneObject> tutorialTiki;
    engine::Ref<Deeplume::Services::GameSaving::GameSaver> gameSaver;
    bool applicationQuitting = false;
    PlacedDecoration spawnedAnemone;

    static void Reflect(engine::TypeBuilder<GiantAnemoneSpawner>& t);
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnApplicationQuit() override;
};
